#include "platform/render/gl/CGLContext.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QOffscreenSurface>
#include <QOpenGLContext>
#include <QOpenGLExtraFunctions>
#include <QOpenGLShaderProgram>
#include <QSurfaceFormat>

namespace render::gl {

namespace {

constexpr const char* kColourVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
uniform mat4 matrix;
uniform float pointSize;
uniform vec4 frontPlane;
out vec4 fragmentColour;
void main()
{
    gl_Position = matrix * vec4(position, 1.0);
    gl_ClipDistance[0] = dot(frontPlane, vec4(position, 1.0));
    gl_PointSize = pointSize;
    fragmentColour = colour;
}
)";

constexpr const char* kColourFragment = R"(#version 330 core
in vec4 fragmentColour;
out vec4 result;
void main()
{
    result = fragmentColour;
}
)";

// A picture of the window laid over the framebuffer: texel rows top first.
constexpr const char* kTextureVertex = R"(#version 330 core
layout(location = 0) in vec2 position;
layout(location = 2) in vec2 texel;
out vec2 fragmentTexel;
void main()
{
    gl_Position = vec4(position, 0.0, 1.0);
    fragmentTexel = texel;
}
)";

// Premultiplied texels, blended over what is there.
constexpr const char* kTextureFragment = R"(#version 330 core
in vec2 fragmentTexel;
uniform sampler2D picture;
out vec4 result;
void main()
{
    result = texture(picture, fragmentTexel);
}
)";

// A picture of points with their view depths beside it (a float texture): each point lands at the depth its
// vertex would have had, (z a + b) / (z c + 1) for depthMap (a, b, c), and meets the depth test there; the
// pixels without a point leave what is there.
constexpr const char* kDepthPictureFragment = R"(#version 330 core
in vec2 fragmentTexel;
uniform sampler2D picture;
uniform sampler2D depth;
uniform vec3 depthMap;
out vec4 result;
void main()
{
    vec4 colour = texture(picture, fragmentTexel);
    if (colour.a == 0.0)
        discard;
    float z = texture(depth, fragmentTexel).r;
    float ndc = (z * depthMap.x + depthMap.y) / (z * depthMap.z + 1.0);
    gl_FragDepth = clamp(ndc * 0.5 + 0.5, 0.0, 1.0);
    result = colour;
}
)";

// Wide and dashed lines: each segment becomes a band of the pen's width in window pixels, with square ends
// half the width beyond its points, and carries its position along its direction for the dashes. A segment is
// cut at the front plane before it is divided by its depth, so that its part before the viewer stays.
constexpr const char* kWideVertex = R"(#version 330 core
layout(location = 0) in vec3 position;
layout(location = 1) in vec4 colour;
uniform mat4 matrix;
uniform vec4 frontPlane;
out vec4 vertexColour;
out float vertexFront;
void main()
{
    gl_Position = matrix * vec4(position, 1.0);
    vertexFront = dot(frontPlane, vec4(position, 1.0));
    vertexColour = colour;
}
)";

constexpr const char* kWideGeometry = R"(#version 330 core
layout(lines) in;
layout(triangle_strip, max_vertices = 4) out;
uniform vec2 viewport;
uniform float lineWidth;
in vec4 vertexColour[];
in float vertexFront[];
out vec4 fragmentColour;
out float along;
void main()
{
    vec4 a = gl_in[0].gl_Position;
    vec4 b = gl_in[1].gl_Position;
    float fa = vertexFront[0];
    float fb = vertexFront[1];
    if (fa < 0.0 && fb < 0.0)
        return;
    if (fa < 0.0)
        a = mix(a, b, fa / (fa - fb));
    else if (fb < 0.0)
        b = mix(a, b, fa / (fa - fb));
    if (a.w <= 0.0 || b.w <= 0.0)
        return;
    vec2 pa = a.xy / a.w * viewport * 0.5;
    vec2 pb = b.xy / b.w * viewport * 0.5;
    vec2 d = pb - pa;
    float len = length(d);
    vec2 dir = len > 0.0 ? d / len : vec2(1.0, 0.0);
    float half_ = max(lineWidth, 1.0) * 0.5;
    vec2 n = vec2(-dir.y, dir.x) * half_;
    vec2 e = dir * half_;
    vec2 corners[4] = vec2[](pa - e + n, pa - e - n, pb + e + n, pb + e - n);
    float depth[4] = float[](a.z / a.w, a.z / a.w, b.z / b.w, b.z / b.w);
    // Dashes are measured along the segment's direction from the window centre, not from the segment's start,
    // so that the short pieces of an arc, a curve or a glyph continue one pattern instead of each starting it.
    float from = dot(pa, dir);
    float at[4] = float[](from - half_, from - half_, from + len + half_, from + len + half_);
    for (int i = 0; i < 4; ++i) {
        gl_Position = vec4(corners[i] * 2.0 / viewport, depth[i], 1.0);
        fragmentColour = vertexColour[i < 2 ? 0 : 1];
        along = at[i];
        EmitVertex();
    }
    EndPrimitive();
}
)";

// Highlighted lines show four pixels of every eight.
constexpr const char* kWideFragment = R"(#version 330 core
in vec4 fragmentColour;
in float along;
uniform int dashed;
out vec4 result;
void main()
{
    if (dashed != 0 && mod(floor(along), 8.0) >= 4.0)
        discard;
    result = fragmentColour;
}
)";

CGLContext* g_context = nullptr;
bool g_tried = false;
bool g_gone = false; // the application has ended: no context is made again
bool g_forcedFailure = false;

void DropContext()
{
    delete g_context;
    g_context = nullptr;
    g_tried = false;
}

// At the end of the application the context is left to the process's end: by then Qt may have dropped the
// thread data a context needs to be made current, and the driver frees everything with the process.
void EndContext()
{
    g_gone = true;
}

std::unique_ptr<QOpenGLShaderProgram> Link(const char* vertex, const char* fragment, const char* geometry = nullptr)
{
    auto program = std::make_unique<QOpenGLShaderProgram>();
    if (!program->addShaderFromSourceCode(QOpenGLShader::Vertex, vertex) ||
        (geometry && !program->addShaderFromSourceCode(QOpenGLShader::Geometry, geometry)) ||
        !program->addShaderFromSourceCode(QOpenGLShader::Fragment, fragment) || !program->link())
        return nullptr;
    return program;
}

} // namespace

CGLContext* CGLContext::Get()
{
    if (g_forcedFailure || g_gone || !qobject_cast<QGuiApplication*>(QCoreApplication::instance()))
        return nullptr;
    if (!g_tried) {
        g_tried = true;
        auto context = std::unique_ptr<CGLContext>(new CGLContext);
        if (context->Create()) {
            g_context = context.release();
            qAddPostRoutine(EndContext);
        }
    }
    if (g_context && !g_context->MakeCurrent())
        return nullptr;
    return g_context;
}

CGLContext* CGLContext::Existing()
{
    return g_context && !g_gone && g_context->MakeCurrent() ? g_context : nullptr;
}

void CGLContext::ForceFailure(bool on)
{
    g_forcedFailure = on;
    if (on)
        DropContext();
}

CGLContext::~CGLContext()
{
    if (m_context && MakeCurrent()) {
        m_colour.reset();
        m_texture.reset();
        m_depthPicture.reset();
        m_wide.reset();
        if (m_quadArray != 0)
            m_functions->glDeleteVertexArrays(1, &m_quadArray);
        if (m_quadBuffer != 0)
            m_functions->glDeleteBuffers(1, &m_quadBuffer);
        m_context->doneCurrent();
    }
}

bool CGLContext::Create()
{
    QSurfaceFormat format;
    format.setRenderableType(QSurfaceFormat::OpenGL);
    format.setVersion(3, 3);
    format.setProfile(QSurfaceFormat::CoreProfile);
    format.setDepthBufferSize(24);
    format.setStencilBufferSize(8);
    m_context = std::make_unique<QOpenGLContext>();
    m_context->setFormat(format);
    if (!m_context->create())
        return false;
    const QSurfaceFormat got = m_context->format();
    if (got.renderableType() != QSurfaceFormat::OpenGL || got.version() < qMakePair(3, 3))
        return false;
    m_surface = std::make_unique<QOffscreenSurface>();
    m_surface->setFormat(got);
    m_surface->create();
    if (!m_surface->isValid() || !m_context->makeCurrent(m_surface.get()))
        return false;
    m_functions = m_context->extraFunctions();
    m_colour = Link(kColourVertex, kColourFragment);
    m_texture = Link(kTextureVertex, kTextureFragment);
    m_depthPicture = Link(kTextureVertex, kDepthPictureFragment);
    m_wide = Link(kWideVertex, kWideFragment, kWideGeometry);
    if (!m_functions || !m_colour || !m_texture || !m_depthPicture || !m_wide)
        return false;
    // The window quad: positions, then texels with the picture's top row at the top.
    const float quad[] = {-1, -1, 0, 1, 1, -1, 1, 1, -1, 1, 0, 0, 1, 1, 1, 0};
    QOpenGLExtraFunctions& f = *m_functions;
    f.glGenVertexArrays(1, &m_quadArray);
    f.glGenBuffers(1, &m_quadBuffer);
    f.glBindVertexArray(m_quadArray);
    f.glBindBuffer(GL_ARRAY_BUFFER, m_quadBuffer);
    f.glBufferData(GL_ARRAY_BUFFER, sizeof(quad), quad, GL_STATIC_DRAW);
    f.glEnableVertexAttribArray(0);
    f.glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float), nullptr);
    f.glEnableVertexAttribArray(2);
    f.glVertexAttribPointer(2, 2, GL_FLOAT, GL_FALSE, 4 * sizeof(float),
                            reinterpret_cast<const void*>(2 * sizeof(float)));
    f.glBindVertexArray(0);
    f.glBindBuffer(GL_ARRAY_BUFFER, 0);
    return f.glGetError() == GL_NO_ERROR;
}

bool CGLContext::MakeCurrent()
{
    if (QOpenGLContext::currentContext() == m_context.get())
        return true;
    return m_context && m_surface && m_context->makeCurrent(m_surface.get());
}

} // namespace render::gl
