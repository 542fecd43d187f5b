// The one OpenGL context that every OpenGL view draws with: core profile, on an off-screen surface, so that a
// view's picture is drawn in a framebuffer object and read back into the window's image, where marks,
// exclusive-or drawing and the paint copy work as for the raster family.
#pragma once

#include <cstdint>
#include <memory>

class QOpenGLContext;
class QOffscreenSurface;
class QOpenGLExtraFunctions;
class QOpenGLShaderProgram;

namespace render::gl {

class CGLContext
{
public:
    // The shared context, made current; null when no usable context can be had (no platform support, a
    // version below 3.3, a shader that does not compile, or a failure forced for a test).
    static CGLContext* Get();
    // The context when one was made and is still there, made current; never makes one (for releasing).
    static CGLContext* Existing();
    // While set, Get answers null, as on a machine without OpenGL; an existing context is dropped.
    static void ForceFailure(bool on);

    ~CGLContext();
    CGLContext(const CGLContext&) = delete;
    CGLContext& operator=(const CGLContext&) = delete;

    bool MakeCurrent();
    QOpenGLExtraFunctions& Functions() const { return *m_functions; }
    // Positions (three floats) and colours (four bytes) under one matrix; what lies on the negative side of the
    // plane frontPlane (in the positions' own coordinates) is cut, through clip distance 0.
    QOpenGLShaderProgram& ColourProgram() const { return *m_colour; }
    // The same for lines wider than a pixel or dashed, which cut at frontPlane themselves: uniforms viewport,
    // lineWidth and dashed.
    QOpenGLShaderProgram& WideLineProgram() const { return *m_wide; }
    // A picture of the window laid over the framebuffer, from the quad array.
    QOpenGLShaderProgram& TextureProgram() const { return *m_texture; }
    // A picture of points, opaque where there is one, with the view depth of each in a float texture: uniforms
    // picture, depth, and depthMap, which turns a view depth into the depth of the clip space.
    QOpenGLShaderProgram& DepthPictureProgram() const { return *m_depthPicture; }
    unsigned QuadArray() const { return m_quadArray; }

    // Bytes handed to buffer objects since the start: what a redraw uploaded is the difference.
    std::uint64_t UploadedBytes() const { return m_uploaded; }
    void CountUpload(std::uint64_t bytes) { m_uploaded += bytes; }

private:
    CGLContext() = default;
    bool Create();

    std::unique_ptr<QOffscreenSurface> m_surface;
    std::unique_ptr<QOpenGLContext> m_context;
    QOpenGLExtraFunctions* m_functions = nullptr;
    std::unique_ptr<QOpenGLShaderProgram> m_colour;
    std::unique_ptr<QOpenGLShaderProgram> m_texture;
    std::unique_ptr<QOpenGLShaderProgram> m_depthPicture;
    std::unique_ptr<QOpenGLShaderProgram> m_wide;
    unsigned m_quadArray = 0;
    unsigned m_quadBuffer = 0;
    std::uint64_t m_uploaded = 0;
};

} // namespace render::gl
