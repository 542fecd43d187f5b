#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/image/InterpMode.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "platform/render/RenderTypes.h"

#include <QImage>

#include <cstdint>
#include <span>
#include <vector>

namespace krt {
class CPntCld;
}
namespace pix {
class CImageLevels;
} // namespace pix

namespace render {

class IRendition;
class CLightsManager;
class CVertexData;

// A raster image placed in the world: pixel (0, 0) is its upper-left pixel; the lower-left corner of the
// picture lies at origin, and one pixel spans xStep along the picture's rows and yStep up its columns. An
// optional clip boundary (world points, a closed polygon in the picture's plane) limits what shows.
struct TRenderImage
{
    const pix::CImageLevels* levels = nullptr;
    krt::geom::PNT_3D origin;
    krt::geom::VECTOR_3D xStep{1.0, 0.0, 0.0};
    krt::geom::VECTOR_3D yStep{0.0, 1.0, 0.0};
    std::vector<krt::geom::PNT_3D> clip;
};

// A point cloud as the model holds it, with its tree, and the colour (0x00BBGGRR) its selected points are shown in.
struct TPointCloud
{
    const krt::CPntCld* cloud = nullptr;
    std::uint32_t selectedColour = 0x000000FF;
};

// A triangulated surface: vertices and index triples.
struct TTriangulation
{
    std::span<const krt::geom::PNT_3D> vertices;
    std::span<const std::uint32_t> triangles;
};

// Draws primitives into a rendition. Every operation takes the rendition first, so that one renderer can draw
// into several and several renderers into one. Pixel-point operations take window pixels with view depths (as
// the projector gives them); 3D operations take world points and project them through the rendition's
// projector and viewport. Buffered renderers draw on the rendition's back picture, the others on its front.
class IRenderer : public krt::IRefCounter
{
public:
    // Family and kind, as made by the factories.
    virtual bool IsFlat() const = 0;
    virtual bool IsBuffered() const = 0;
    virtual bool IsOpenGL() const = 0;

    // Binding and passes. The rendition bound is the one the renderer belongs to (its window's); the operations
    // may still draw into any.
    virtual void Bind(IRendition& rendition) = 0;
    virtual IRendition* GetRendition() const = 0;
    virtual void SetViewportRect(IRendition& rendition, const TPixelRect& rect) = 0;
    virtual void SetLightsManager(const CLightsManager* lights) = 0;
    // Fills the rectangle (the whole viewport when empty) with the background colour.
    virtual void Clear(IRendition& rendition, const TPixelRect& rect) = 0;
    // Starts a pass over the rectangle (whole viewport when empty): clip regions reset, depth buffer cleared.
    virtual void BeginPass(IRendition& rendition, const TPixelRect& rect) = 0;
    // Drawing is limited to the union of the regions added since the pass began (projection-plane rectangles).
    virtual void AddClipRegion(IRendition& rendition, const krt::geom::RECT_2D& region, bool reset) = 0;
    virtual void ClearClipRegions(IRendition& rendition) = 0;
    virtual void SetSceneDepth(double depth) = 0;
    // Display-list recording belongs to the OpenGL family; answers the previous state (always false for the
    // raster family).
    virtual bool EnableDisplayList(IRendition& rendition, bool on) = 0;
    // The vertex buffers an OpenGL renderer records entities into (none for the raster family).
    virtual void SetVertexData(CVertexData* data) = 0;
    virtual CVertexData* GetVertexData() const = 0;
    // Replays what was recorded for the drawing, in its place among what the pass draws (OpenGL family).
    virtual void DrawVertexBuffers(IRendition& rendition, const void* drawing) = 0;
    // Ends the drawing of the buffer (or of a rectangle of it) and shows it.
    virtual void FinishBuffer(IRendition& rendition, const TPixelRect& rect) = 0;
    virtual void PresentBuffer(IRendition& rendition, const TPixelRect& rect) = 0;
    virtual std::uint32_t GetDrawState() const = 0;
    virtual void DiscardBuffers(IRendition& rendition) = 0;
    virtual void UpdateBuffer(IRendition& rendition, const TPixelRect& rect) = 0;
    virtual void SetFixedInsertMode(bool on) = 0;
    virtual bool IsFixedInsertMode() const = 0;
    // The entity (and its drawing) that the primitives which follow belong to; a buffered OpenGL renderer with
    // vertex data records them under it, replacing what it had. Null: immediate primitives.
    virtual void SetCurrentEntity(const void* entity, const void* drawing) = 0;
    virtual const void* GetCurrentEntity() const = 0;
    // What follows of the current entity is laid across the view's line of sight, so holds for this direction
    // only: a renderer that keeps what it records records it again after a turn (nothing for the raster family).
    virtual void MarkFacing() {}
    // Exclusive-or drawing on or off; the rendition's clip rectangle off or on.
    virtual void SetMode(bool xorMode) = 0;
    virtual void SetClippingOff(bool off) = 0;
    virtual void SetFlatShading(IRendition& rendition, bool on) = 0;

    // Primitives in window pixels.
    virtual void DrawPoints(IRendition& rendition, std::span<const TPixelPoint> points) = 0;
    virtual void DrawPolyline(IRendition& rendition, std::span<const TPixelPoint> points) = 0;
    // A standard linetype (index 1..33, 0 solid) walked from the first point, pattern lengths times scale
    // giving pixels.
    virtual void DrawPatternedPolyline(IRendition& rendition, std::uint32_t stdIndex, double scale,
                                       std::span<const TPixelPoint> points) = 0;
    // A filled polygon; with a pattern image, the image tiles it from the anchor pixel.
    virtual void DrawFilledPolygon(IRendition& rendition, std::span<const TPixelPoint> points,
                                   const QImage* pattern = nullptr, QPoint anchor = {}) = 0;

    // Primitives in world points.
    virtual void DrawPoint3D(IRendition& rendition, const krt::geom::PNT_3D& point) = 0;
    virtual void DrawLine3D(IRendition& rendition, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b) = 0;
    virtual void DrawPolyline3D(IRendition& rendition, std::span<const krt::geom::PNT_3D> points) = 0;
    // A standard linetype along world segments, the pattern in world units times scale, its phase fixed to
    // the first point so that a pan does not move the dashes.
    virtual void DrawPatternedPolyline3D(IRendition& rendition, std::uint32_t stdIndex, double scale,
                                         std::span<const krt::geom::PNT_3D> points) = 0;
    virtual void DrawTriangle3D(IRendition& rendition, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b,
                                const krt::geom::PNT_3D& c) = 0;
    virtual void DrawQuad3D(IRendition& rendition, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b,
                            const krt::geom::PNT_3D& c, const krt::geom::PNT_3D& d) = 0;
    // A planar polygon filled in the pen's colour as it stands (no light of the renderer's own), at the
    // window pixels its corners project to, each with its depth.
    virtual void DrawFilledPolygon3D(IRendition& rendition, std::span<const krt::geom::PNT_3D> points) = 0;

    // Texts. Vector text in the view plane: origin on the projection plane, the glyph matrix and the height
    // (pixels for the font's cap height) shape it; or in space: origin, scales and rotation in world units in
    // the world XY plane, under the rendition's model matrix. TrueType text with the rendition's font, its base
    // on the projection plane, the 16.16 glyph matrix (y up) times scale turning it.
    virtual void DrawVectorText(IRendition& rendition, const krt::String& text, const TTextVectInfos& infos) = 0;
    virtual void DrawVectorText3D(IRendition& rendition, const krt::String& text, const TTextVectInfos& infos) = 0;
    virtual void DrawTrueTypeText(IRendition& rendition, const MAT2& glyph, const krt::String& text,
                                  const krt::geom::PNT_3D& base, double scale, bool fast) = 0;

    // A cloud at the detail of the view: of the points its tree picks for the window (about one a pixel where
    // they are dense, every one where the view is near) the first on each pixel is drawn; answers the points
    // drawn. With forceColour every point takes the colour (0x00BBGGRR), else its own, else the pen's. Selected points
    // are drawn over them all, three pixels wide, in the cloud's selected colour.
    virtual std::size_t DrawPointCloud(IRendition& rendition, const TPointCloud& cloud, bool forceColour,
                                       std::uint32_t colour) = 0;
    // Each triangle whose three indices lie among the vertices, as a 3D triangle; a triangle left incomplete at
    // the end is not drawn.
    virtual void DrawTriangulation(IRendition& rendition, const TTriangulation& tris);

    // Images: the general draw (any rotation, clipped) and the draw of an image whose axes are the window's,
    // moved by a pixel offset. out receives the window pixels covered.
    virtual void DrawImage(IRendition& rendition, const TRenderImage& image, pix::enumInterpMode mode,
                           TPixelRect& out) = 0;
    virtual void DrawImageAligned(IRendition& rendition, const TRenderImage& image, QPointF offset,
                                  pix::enumInterpMode mode, TPixelRect& out) = 0;

protected:
    ~IRenderer() override = default;
};

// The GDI family: buffered wireframe, flat shaded with a depth buffer (buffered or drawing on the front
// picture), and direct (front picture, for marks and immediate drawing).
krt::Ref<IRenderer> CreateRendererGDI();
krt::Ref<IRenderer> CreateRendererGDIFlat();
krt::Ref<IRenderer> CreateRendererGDIFlatNoBuffer();
krt::Ref<IRenderer> CreateRendererGDIDirect();
// The OpenGL family, recording into the vertex data given (it may be null): the same four kinds. They answer null
// without a usable OpenGL context, and the caller keeps to the GDI family.
krt::Ref<IRenderer> CreateRendererOGL(CVertexData* data);
krt::Ref<IRenderer> CreateRendererOGLFlat(CVertexData* data);
krt::Ref<IRenderer> CreateRendererOGLFlatNoBuffer(CVertexData* data);
krt::Ref<IRenderer> CreateRendererOGLDirect(CVertexData* data);

} // namespace render
