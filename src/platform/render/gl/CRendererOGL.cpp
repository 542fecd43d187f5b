// The OpenGL family of renderers. The buffered renderers collect a frame as a list of commands (clears,
// immediate primitives, replays of recorded drawings, pictures drawn by the raster family) and carry it out in
// a framebuffer object at FinishBuffer, whose pixels then become the rendition's back picture (its front one
// when drawing unbuffered). Primitives drawn while an entity is current are recorded in the vertex data under
// that entity and drawing, and replayed from there. The direct renderer draws marks and immediate feedback on
// the front picture with the raster family's code, so exclusive-or and the paint copy have one path.
#include "platform/geometry/PntCld.h"
#include "platform/render/CCloudSampler.h"
#include "platform/render/CLightsManager.h"
#include "platform/render/Clipping.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "platform/render/StandardTables.h"
#include "platform/render/VectorFont.h"
#include "platform/render/gl/CGLContext.h"
#include "platform/render/gl/CVertexData.h"

#include <QOpenGLExtraFunctions>
#include <QOpenGLFramebufferObject>
#include <QOpenGLShaderProgram>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <optional>
#include <unordered_map>
#include <utility>
#include <variant>

namespace render {

namespace {

using krt::geom::Matrix44;
using krt::geom::PNT_3D;
using krt::geom::RECT_2D;
using krt::geom::VECTOR_3D;

enum class Kind
{
    Buffered,
    Flat,
    FlatNoBuffer,
    Direct,
};

// A cloud's leaves larger than a pixel give about this many points for each pixel they cover (the raster
// family's rule, so that both draw the same points).
constexpr double kCloudPointsPerPixel = 3.0;
// A cloud that gives fewer points than the window's pixels over this goes in as vertices, else as a picture,
// whose upload and window-wide quad cost about as much as that many vertices.
constexpr std::size_t kPixelsPerCloudVertex = 32;
// Clouds whose last count is kept, before the counts start afresh.
constexpr std::size_t kCloudsRemembered = 64;

// The key of the immediate primitives of one stretch of a frame in the frame's own vertex data.
const void* SegmentKey(std::size_t n)
{
    return reinterpret_cast<const void*>(static_cast<std::uintptr_t>(n + 1));
}

// The matrix (row vectors) from view coordinates to clip coordinates of a picture of width x height pixels:
// whole pixel coordinates are pixel centres, y grows downwards in the picture and upwards in OpenGL, and the
// depth range [nearZ, farZ] of view depths (or their perspective keys) maps to [-1, 1].
Matrix44 ViewToClip(const krt::geom::CWndVpt& vp, const krt::geom::CProjSys& sys, int width, int height, double nearZ,
                    double farZ)
{
    double sx = 1.0, sy = 1.0;
    vp.GetScaleFactors(sx, sy);
    const RECT_2D& w = vp.GetWindowRect();
    const double ax = sx * 2.0 / width;
    const double bx = (-w.xmin * sx + 0.5) * 2.0 / width - 1.0;
    const double ay = sy * 2.0 / height;
    const double by = 1.0 - (w.ymax * sy + 0.5) * 2.0 / height;
    const double span = farZ > nearZ ? farZ - nearZ : 1.0;
    const double az = 2.0 / span;
    const double bz = -(farZ + nearZ) / span;
    const bool perspective = sys.IsPerspective() && sys.GetTargetDistance() > 0.0;
    const double inv = perspective ? 1.0 / sys.GetTargetDistance() : 0.0;
    Matrix44 m;
    m[0][0] = ax;
    m[0][1] = 0.0;
    m[0][2] = 0.0;
    m[0][3] = 0.0;
    m[1][0] = 0.0;
    m[1][1] = ay;
    m[1][2] = 0.0;
    m[1][3] = 0.0;
    m[2][0] = bx * inv;
    m[2][1] = by * inv;
    m[2][2] = az + bz * inv;
    m[2][3] = inv;
    m[3][0] = bx;
    m[3][1] = by;
    m[3][2] = bz;
    m[3][3] = 1.0;
    return m;
}

// A row-vector matrix as OpenGL takes a column-vector one: the same sixteen numbers.
std::array<float, 16> ToFloats(const Matrix44& m)
{
    std::array<float, 16> out{};
    for (std::size_t r = 0; r < 4; ++r)
        for (std::size_t c = 0; c < 4; ++c)
            out[r * 4 + c] = static_cast<float>(m[r][c]);
    return out;
}

class CRendererOGL final : public IRenderer
{
public:
    CRendererOGL(Kind kind, CVertexData* data) : m_kind(kind), m_data(data)
    {
        if (m_kind == Kind::Direct)
            m_raster = CreateRendererGDIDirect();
        else
            m_pictures = CreateRendererGDIDirect();
    }

    bool IsFlat() const override { return m_kind == Kind::Flat || m_kind == Kind::FlatNoBuffer; }
    bool IsBuffered() const override { return m_kind == Kind::Buffered || m_kind == Kind::Flat; }
    bool IsOpenGL() const override { return true; }

    void SetVertexData(CVertexData* data) override { m_data = data; }
    CVertexData* GetVertexData() const override { return m_data; }

    void Bind(IRendition& rendition) override
    {
        m_bound = &rendition;
        if (m_raster)
            m_raster->Bind(rendition);
    }
    IRendition* GetRendition() const override { return m_bound; }
    void SetViewportRect(IRendition& rendition, const TPixelRect& rect) override
    {
        m_viewportRect = rect;
        if (m_raster)
            m_raster->SetViewportRect(rendition, rect);
    }
    void SetLightsManager(const CLightsManager* lights) override
    {
        m_lights = lights;
        if (m_raster)
            m_raster->SetLightsManager(lights);
    }

    void Clear(IRendition& rendition, const TPixelRect& rect) override
    {
        if (m_raster) {
            m_raster->Clear(rendition, rect);
            return;
        }
        m_commands.push_back(ClearCommand{rect, ColourToRgb(rendition.GetBkColor())});
        CloseSegment();
    }

    void BeginPass(IRendition& rendition, const TPixelRect& rect) override
    {
        if (m_raster) {
            m_raster->BeginPass(rendition, rect);
            return;
        }
        m_regions.clear();
        m_commands.push_back(ClearCommand{{}, 0, true});
        CloseSegment();
    }

    void AddClipRegion(IRendition& rendition, const RECT_2D& region, bool reset) override
    {
        if (m_raster) {
            m_raster->AddClipRegion(rendition, region, reset);
            return;
        }
        if (reset)
            m_regions.clear();
        if (region.validRegion())
            m_regions.push_back(region);
    }
    void ClearClipRegions(IRendition& rendition) override
    {
        if (m_raster)
            m_raster->ClearClipRegions(rendition);
        m_regions.clear();
    }
    void SetSceneDepth(double depth) override { m_sceneDepth = depth; }
    bool EnableDisplayList(IRendition&, bool on) override { return std::exchange(m_displayList, on); }

    void FinishBuffer(IRendition& rendition, const TPixelRect& rect) override
    {
        if (m_raster) {
            m_raster->FinishBuffer(rendition, rect);
            return;
        }
        Execute(rendition);
        rendition.FlushDamage();
    }
    void PresentBuffer(IRendition& rendition, const TPixelRect& rect) override
    {
        if (m_raster) {
            m_raster->PresentBuffer(rendition, rect);
            return;
        }
        if (IsBuffered())
            rendition.Present(rect.IsEmpty() ? ViewportRect(rendition) : rect);
        rendition.FlushDamage();
    }
    std::uint32_t GetDrawState() const override
    {
        if (m_raster)
            return m_raster->GetDrawState();
        std::uint32_t state = 0;
        if (m_clipOff)
            state |= DrawState::kNoClip;
        if (!IsBuffered())
            state |= DrawState::kDirect;
        if (IsFlat() && m_flatShading)
            state |= DrawState::kFlat;
        return state;
    }
    void DiscardBuffers(IRendition&) override
    {
        m_commands.clear();
        m_frame.ClearVertexBuffers(false);
        m_pictureBounds = {};
        m_segment = 0;
        m_fbo.reset();
    }
    void UpdateBuffer(IRendition& rendition, const TPixelRect& rect) override
    {
        if (m_raster) {
            m_raster->UpdateBuffer(rendition, rect);
            return;
        }
        FinishBuffer(rendition, rect);
        PresentBuffer(rendition, rect);
    }
    void SetFixedInsertMode(bool on) override { m_fixedInsert = on; }
    bool IsFixedInsertMode() const override { return m_fixedInsert; }
    void SetCurrentEntity(const void* entity, const void* drawing) override
    {
        m_entity = entity;
        m_drawing = drawing;
        m_recording = m_data != nullptr && entity != nullptr && !m_raster && !m_fixedInsert;
        if (m_recording)
            m_data->BeginEntity(drawing, entity);
    }
    const void* GetCurrentEntity() const override { return m_entity; }
    void MarkFacing() override
    {
        if (m_recording)
            m_data->MarkFacing();
    }
    void SetMode(bool xorMode) override
    {
        if (m_raster)
            m_raster->SetMode(xorMode);
    }
    void SetClippingOff(bool off) override
    {
        m_clipOff = off;
        if (m_raster)
            m_raster->SetClippingOff(off);
    }
    void SetFlatShading(IRendition& rendition, bool on) override
    {
        m_flatShading = on;
        if (m_raster)
            m_raster->SetFlatShading(rendition, on);
    }

    void DrawVertexBuffers(IRendition&, const void* drawing) override
    {
        if (m_raster || m_data == nullptr)
            return;
        m_commands.push_back(ReplayCommand{drawing});
        CloseSegment();
    }

    // --- pixel primitives -------------------------------------------------------------------------------

    // Points given in window pixels hold for this window only: an entity being recorded that draws them (dashes
    // walked in pixels, a curve or a text cut at the window's resolution) is only marked, and drawn again at
    // each frame over the replay, so that a zoom never shows the pixels of the zoom it was recorded at.
    bool DeferredPixels()
    {
        if (!m_recording || m_data == nullptr)
            return false;
        m_data->MarkViewDependent();
        return true;
    }

    void DrawPoints(IRendition& rendition, std::span<const TPixelPoint> points) override
    {
        if (m_raster)
            return m_raster->DrawPoints(rendition, points);
        if (DeferredPixels())
            return;
        std::vector<PNT_3D> world;
        world.reserve(points.size());
        for (const TPixelPoint& p : points)
            if (auto w = Unproject(rendition, p.x, p.y, p.depth))
                world.push_back(*w);
        Emit(rendition, GLPrimitive::Points, world, rendition.GetPen().rgb);
    }

    void DrawPolyline(IRendition& rendition, std::span<const TPixelPoint> points) override
    {
        if (m_raster)
            return m_raster->DrawPolyline(rendition, points);
        if (DeferredPixels())
            return;
        if (points.size() == 1)
            return DrawPoints(rendition, points);
        std::vector<PNT_3D> world;
        for (std::size_t i = 1; i < points.size(); ++i)
            ClippedPixelSegment(rendition, points[i - 1], points[i], world);
        Emit(rendition, GLPrimitive::Lines, world, rendition.GetPen().rgb);
    }

    void DrawPatternedPolyline(IRendition& rendition, std::uint32_t stdIndex, double scale,
                               std::span<const TPixelPoint> points) override
    {
        if (m_raster)
            return m_raster->DrawPatternedPolyline(rendition, stdIndex, scale, points);
        // The pattern is walked in window pixels by the raster family, which hands back plain dashes.
        DrawByRaster(rendition, [&](IRenderer& r) { r.DrawPatternedPolyline(rendition, stdIndex, scale, points); });
    }

    void DrawFilledPolygon(IRendition& rendition, std::span<const TPixelPoint> points, const QImage* pattern,
                           QPoint anchor) override
    {
        if (m_raster)
            return m_raster->DrawFilledPolygon(rendition, points, pattern, anchor);
        if (DeferredPixels())
            return;
        std::vector<PNT_3D> ring;
        for (const TPixelPoint& p : points)
            ring.push_back({static_cast<double>(p.x), static_cast<double>(p.y), p.depth});
        if (pattern != nullptr || !IsConvexPolygon(ring)) {
            DrawByRaster(rendition, [&](IRenderer& r) { r.DrawFilledPolygon(rendition, points, pattern, anchor); });
            return;
        }
        std::vector<PNT_3D> world;
        for (const PNT_3D& p : ring)
            if (auto w = Unproject(rendition, p.x, p.y, p.z))
                world.push_back(*w);
        FanTriangles(rendition, world, rendition.GetPen().rgb);
    }

    // --- world primitives -------------------------------------------------------------------------------

    void DrawPoint3D(IRendition& rendition, const PNT_3D& point) override
    {
        if (m_raster)
            return m_raster->DrawPoint3D(rendition, point);
        const PNT_3D p = ToWorld(rendition, point);
        Emit(rendition, GLPrimitive::Points, std::span<const PNT_3D>(&p, 1), rendition.GetPen().rgb);
    }

    void DrawLine3D(IRendition& rendition, const PNT_3D& a, const PNT_3D& b) override
    {
        const PNT_3D pts[2] = {a, b};
        DrawPolyline3D(rendition, pts);
    }

    void DrawPolyline3D(IRendition& rendition, std::span<const PNT_3D> points) override
    {
        if (m_raster)
            return m_raster->DrawPolyline3D(rendition, points);
        if (points.size() == 1)
            return DrawPoint3D(rendition, points[0]);
        std::vector<PNT_3D> world;
        world.reserve(2 * points.size());
        for (std::size_t i = 1; i < points.size(); ++i) {
            world.push_back(ToWorld(rendition, points[i - 1]));
            world.push_back(ToWorld(rendition, points[i]));
        }
        Emit(rendition, GLPrimitive::Lines, world, rendition.GetPen().rgb);
    }

    void DrawPatternedPolyline3D(IRendition& rendition, std::uint32_t stdIndex, double scale,
                                 std::span<const PNT_3D> points) override
    {
        if (m_raster)
            return m_raster->DrawPatternedPolyline3D(rendition, stdIndex, scale, points);
        // The dashes are cut in world units, so that they stay where they are under any later view.
        const std::span<const double> pattern = StandardLinetypePattern(stdIndex);
        double period = 0.0;
        for (double element : pattern)
            period += std::abs(element);
        if (pattern.empty() || !(period * scale > 0.0))
            return DrawPolyline3D(rendition, points);
        std::vector<PNT_3D> world;
        std::size_t element = 0;
        double left = std::abs(pattern[0]) * scale;
        for (std::size_t i = 1; i < points.size(); ++i) {
            const PNT_3D a = ToWorld(rendition, points[i - 1]);
            const PNT_3D b = ToWorld(rendition, points[i]);
            const double length = a.dist(b);
            double at = 0.0;
            // A pattern far denser than the segment would cut it into too many pieces: drawn solid.
            if (length / (period * scale) > 1.0e5) {
                world.push_back(a);
                world.push_back(b);
                continue;
            }
            while (at < length) {
                const double step = std::min(left, length - at);
                const double value = pattern[element];
                const auto lerp = [&](double t) {
                    return PNT_3D{a.x + (b.x - a.x) * t / length, a.y + (b.y - a.y) * t / length,
                                  a.z + (b.z - a.z) * t / length};
                };
                if (value > 0.0) {
                    world.push_back(lerp(at));
                    world.push_back(lerp(at + step));
                } else if (value == 0.0) {
                    world.push_back(lerp(at));
                    world.push_back(lerp(at));
                }
                at += step;
                left -= step;
                if (left <= 0.0) {
                    element = (element + 1) % pattern.size();
                    left = std::abs(pattern[element]) * scale;
                }
            }
        }
        Emit(rendition, GLPrimitive::Lines, world, rendition.GetPen().rgb);
    }

    void DrawTriangle3D(IRendition& rendition, const PNT_3D& a, const PNT_3D& b, const PNT_3D& c) override
    {
        const PNT_3D pts[3] = {a, b, c};
        Face(rendition, pts);
    }

    void DrawFilledPolygon3D(IRendition& rendition, std::span<const PNT_3D> points) override
    {
        if (m_raster)
            return m_raster->DrawFilledPolygon3D(rendition, points);
        // Recorded at its world corners, so that a later view shows it where it is; a concave outline goes in
        // as a picture, as a concave fill of pixels does.
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        std::vector<PNT_3D> world, ring;
        std::vector<TPixelPoint> pixels;
        bool whole = true;
        for (const PNT_3D& p : points) {
            PNT_3D q;
            if (!rendition.ProjectPoint3D(p, q)) {
                whole = false;
                continue;
            }
            world.push_back(ToWorld(rendition, p));
            ring.push_back({vp.GetViewX(q.x), vp.GetViewY(q.y), q.z});
            pixels.push_back({vp.GetViewXInt(q.x), vp.GetViewYInt(q.y), q.z});
        }
        if (world.size() < 3)
            return;
        // On a flat renderer the pen is the face's colour lit for this view.
        if (IsFlat() && m_flatShading && m_recording && m_data != nullptr)
            m_data->MarkLit();
        // A face partly behind the eye is what this view shows of it only: drawn anew at each frame.
        if (!whole || !IsConvexPolygon(ring)) {
            DrawByRaster(rendition, [&](IRenderer& r) { r.DrawFilledPolygon(rendition, pixels, nullptr, {}); });
            return;
        }
        FanTriangles(rendition, world, rendition.GetPen().rgb);
    }

    void DrawQuad3D(IRendition& rendition, const PNT_3D& a, const PNT_3D& b, const PNT_3D& c, const PNT_3D& d) override
    {
        const PNT_3D pts[4] = {a, b, c, d};
        Face(rendition, pts);
    }

    // --- texts ------------------------------------------------------------------------------------------

    void DrawVectorText(IRendition& rendition, const krt::String& text, const TTextVectInfos& infos) override
    {
        if (m_raster)
            return m_raster->DrawVectorText(rendition, text, infos);
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        std::vector<PNT_3D> world;
        WalkViewPlaneText(text, infos, vp.GetViewX(infos.origin.x), vp.GetViewY(infos.origin.y),
                          [&](const std::vector<PNT_3D>& stroke) { StrokeToWorld(rendition, stroke, true, world); });
        Emit(rendition, GLPrimitive::Lines, world, rendition.GetPen().rgb);
    }

    void DrawVectorText3D(IRendition& rendition, const krt::String& text, const TTextVectInfos& infos) override
    {
        if (m_raster)
            return m_raster->DrawVectorText3D(rendition, text, infos);
        std::vector<PNT_3D> world;
        WalkSpaceText(text, infos,
                      [&](const std::vector<PNT_3D>& stroke) { StrokeToWorld(rendition, stroke, false, world); });
        Emit(rendition, GLPrimitive::Lines, world, rendition.GetPen().rgb);
    }

    void DrawTrueTypeText(IRendition& rendition, const MAT2& glyph, const krt::String& text, const PNT_3D& base,
                          double scale, bool fast) override
    {
        if (m_raster)
            return m_raster->DrawTrueTypeText(rendition, glyph, text, base, scale, fast);
        // Glyph outlines are the font engine's: the raster family draws them, the picture goes in as a texture.
        DrawByRaster(rendition, [&](IRenderer& r) { r.DrawTrueTypeText(rendition, glyph, text, base, scale, fast); });
    }

    // --- clouds, triangulations, images -----------------------------------------------------------------

    std::size_t DrawPointCloud(IRendition& rendition, const TPointCloud& cloud, bool forceColour,
                               std::uint32_t colour) override
    {
        if (m_raster)
            return m_raster->DrawPointCloud(rendition, cloud, forceColour, colour);
        if (cloud.cloud == nullptr)
            return 0;
        // A cloud is not kept in the buffers: each frame draws the points its tree picks for the view (about one
        // a pixel when far, every one when near), so that it holds no memory beside the model's and a far view
        // draws no more points than it has pixels. Few points go in as vertices on the centres of their pixels;
        // many as a picture of the window, one point a pixel, a texture where millions of vertices would cost
        // the frame far more. Both give the raster family's pixels, so the choice is only a guess from the
        // cloud's last draw: a cloud that gave few points is sampled here first, and drawn as a picture only
        // when it turns out to give many.
        // Recorded, it is only marked: the frame draws it over the replay, as every later frame does.
        if (m_recording && m_data != nullptr) {
            m_data->MarkViewDependent();
            return 0;
        }
        const krt::CPntCld& points = *cloud.cloud;
        const TPixelRect r = ViewportRect(rendition);
        const RECT_2D bounds(r.left, r.top, r.right, r.bottom);
        const std::size_t few = static_cast<std::size_t>(std::max(0, r.right - r.left + 1)) *
                                std::max(0, r.bottom - r.top + 1) / kPixelsPerCloudVertex;
        if (m_cloudPoints.size() > kCloudsRemembered)
            m_cloudPoints.clear();
        std::size_t& last = m_cloudPoints[&points];
        std::span<const TCloudHit> hits;
        // Round spots of a wide pen, exclusive-or and clip regions of several rectangles are the raster
        // family's own: without a depth test such a cloud is always its picture.
        const TRenditionPen& pen = rendition.GetPen();
        const bool rasterOnly = (!IsFlat() || !m_flatShading) && (pen.width > 1 || pen.xorMode || m_regions.size() > 1);
        if (last <= few && !rasterOnly) {
            hits = m_cloudSampler.Sample(points, *rendition.GetProjector(), *rendition.GetWndVpt(), bounds,
                                         kCloudPointsPerPixel);
            if (hits.size() <= few) {
                last = hits.size();
                CloudVertices(rendition, cloud, hits, forceColour, colour);
                return hits.size();
            }
        }
        if (!IsFlat() || !m_flatShading) {
            // Without a depth test the raster family draws the picture.
            DrawByRaster(rendition, [&](IRenderer& raster) {
                last = raster.DrawPointCloud(rendition, cloud, forceColour, colour);
            });
            return last;
        }
        last = CloudDepthPicture(rendition, cloud, hits, forceColour, colour);
        return last;
    }

    void DrawImage(IRendition& rendition, const TRenderImage& image, pix::enumInterpMode mode, TPixelRect& out) override
    {
        if (m_raster)
            return m_raster->DrawImage(rendition, image, mode, out);
        DrawByRaster(rendition, [&](IRenderer& r) { r.DrawImage(rendition, image, mode, out); });
    }

    void DrawImageAligned(IRendition& rendition, const TRenderImage& image, QPointF offset, pix::enumInterpMode mode,
                          TPixelRect& out) override
    {
        if (m_raster)
            return m_raster->DrawImageAligned(rendition, image, offset, mode, out);
        DrawByRaster(rendition, [&](IRenderer& r) { r.DrawImageAligned(rendition, image, offset, mode, out); });
    }

private:
    ~CRendererOGL() override
    {
        // The framebuffer goes with the context current, or with the context when that is gone already.
        gl::CGLContext::Existing();
    }

    struct ClearCommand
    {
        TPixelRect rect;
        std::uint32_t rgb = 0;
        bool depthOnly = false;
    };
    struct SegmentCommand
    {
        std::size_t segment = 0;
    };
    struct ReplayCommand
    {
        const void* drawing = nullptr;
    };
    struct PictureCommand
    {
        std::shared_ptr<QImage> picture;
    };
    // Points of the window, opaque where there is one, and the view depth of each, rows top first.
    struct DepthPicture
    {
        QImage picture;
        std::vector<float> depth;
    };
    struct DepthPictureCommand
    {
        std::shared_ptr<const DepthPicture> layer;
    };
    using Command = std::variant<ClearCommand, SegmentCommand, ReplayCommand, PictureCommand, DepthPictureCommand>;

    TPixelRect ViewportRect(IRendition& rendition) const
    {
        if (!m_viewportRect.IsEmpty())
            return m_viewportRect;
        int w = 0, h = 0;
        rendition.GetWndVpt()->GetViewportSize(w, h);
        return {0, 0, w - 1, h - 1};
    }

    QImage* TargetImage(IRendition& rendition) const
    {
        return IsBuffered() ? rendition.GetBackImage() : rendition.GetFrontImage();
    }

    // Where a primitive goes: the current entity's record, or the open stretch of the frame. A stretch counts
    // its vertices from the world point at the window's centre, as the records count theirs from the local
    // origin, so that what is drawn anew at each frame (grid, icon, fixed inserts) does not jitter at map
    // coordinates either.
    CVertexData& Target(IRendition& rendition)
    {
        if (m_recording && m_data != nullptr)
            return *m_data;
        if (!m_segmentOpen) {
            const krt::geom::PNT_2D centre = rendition.GetWndVpt()->GetWindowRect().center();
            m_frame.SetOrigin(rendition.GetProjSys().ToWorld({centre.x, centre.y, 0.0}));
            m_frame.BeginEntity(SegmentKey(m_segment), SegmentKey(m_segment));
            m_commands.push_back(SegmentCommand{m_segment});
            m_segmentOpen = true;
        }
        return m_frame;
    }

    void CloseSegment()
    {
        if (m_segmentOpen)
            ++m_segment;
        m_segmentOpen = false;
    }

    void Emit(IRendition& rendition, GLPrimitive primitive, std::span<const PNT_3D> world, std::uint32_t rgb)
    {
        if (world.empty())
            return;
        const TRenditionPen& pen = rendition.GetPen();
        const TGLStyle style{primitive, primitive == GLPrimitive::Fills ? 1 : std::max(pen.width, 1),
                             primitive == GLPrimitive::Lines && pen.highlighted};
        Target(rendition).Add(style, world, rgb);
    }

    // A point as the world has it: through the model matrix in force (block inserts, previews).
    static PNT_3D ToWorld(IRendition& rendition, const PNT_3D& p)
    {
        const C3DRndProjector& projector = *rendition.GetProjector();
        return projector.GetMatrixDepth() == 0 ? p : projector.GetModelMatrix().Transform(p);
    }

    // The world point that a window pixel with a view depth shows.
    static std::optional<PNT_3D> Unproject(IRendition& rendition, double x, double y, double depth)
    {
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        const krt::geom::CProjSys& sys = rendition.GetProjSys();
        double px = vp.GetWorldX(x), py = vp.GetWorldY(y);
        if (sys.IsPerspective() && sys.GetTargetDistance() > 0.0) {
            const double d = sys.GetTargetDistance();
            // A pixel is drawn whatever its depth, as the raster family draws it: one nearer than the front
            // plane's cut is put on it, on the same pixel.
            depth = std::max(depth, C3DRndProjector::NearestShownDepth(sys));
            if (!(d + depth > 0.0))
                return std::nullopt;
            px *= (d + depth) / d;
            py *= (d + depth) / d;
        }
        const std::optional<Matrix44> inverse = sys.GetToRefSysMatrix().Inverse();
        if (!inverse)
            return std::nullopt;
        return inverse->Transform({px, py, depth});
    }

    // A pixel segment cut to the neighbourhood of the window before it becomes world points, so that no far
    // coordinate reaches the float buffers.
    void ClippedPixelSegment(IRendition& rendition, const TPixelPoint& a, const TPixelPoint& b,
                             std::vector<PNT_3D>& out) const
    {
        const TPixelRect vp = ViewportRect(rendition);
        const RECT_2D frame(vp.left - 8.0, vp.top - 8.0, vp.right + 8.0, vp.bottom + 8.0);
        double t0 = 0.0, t1 = 1.0;
        if (!ClipSegmentParams(frame, a.x, a.y, b.x, b.y, t0, t1))
            return;
        const auto at = [&](double t) {
            return PNT_3D{a.x + t * (static_cast<double>(b.x) - a.x), a.y + t * (static_cast<double>(b.y) - a.y),
                          a.depth + t * (b.depth - a.depth)};
        };
        const PNT_3D p = at(t0), q = at(t1);
        auto wp = Unproject(rendition, p.x, p.y, p.z);
        auto wq = Unproject(rendition, q.x, q.y, q.z);
        if (wp && wq) {
            out.push_back(*wp);
            out.push_back(*wq);
        }
    }

    void StrokeToWorld(IRendition& rendition, const std::vector<PNT_3D>& stroke, bool pixels,
                       std::vector<PNT_3D>& out) const
    {
        const auto map = [&](const PNT_3D& p) -> std::optional<PNT_3D> {
            if (pixels)
                return Unproject(rendition, p.x, p.y, p.z);
            return ToWorld(rendition, p);
        };
        if (stroke.size() == 1) {
            if (auto p = map(stroke[0])) {
                out.push_back(*p);
                out.push_back(*p);
            }
            return;
        }
        for (std::size_t i = 1; i < stroke.size(); ++i) {
            auto p = map(stroke[i - 1]);
            auto q = map(stroke[i]);
            if (p && q) {
                out.push_back(*p);
                out.push_back(*q);
            }
        }
    }

    void FanTriangles(IRendition& rendition, const std::vector<PNT_3D>& ring, std::uint32_t rgb)
    {
        if (ring.size() < 3)
            return;
        std::vector<PNT_3D> tris;
        tris.reserve(3 * (ring.size() - 2));
        for (std::size_t i = 1; i + 1 < ring.size(); ++i) {
            tris.push_back(ring[0]);
            tris.push_back(ring[i]);
            tris.push_back(ring[i + 1]);
        }
        Emit(rendition, GLPrimitive::Fills, tris, rgb);
    }

    // A planar face: lit and depth-tested on a flat renderer, its outline otherwise.
    void Face(IRendition& rendition, std::span<const PNT_3D> pts)
    {
        if (m_raster) {
            if (pts.size() == 3)
                m_raster->DrawTriangle3D(rendition, pts[0], pts[1], pts[2]);
            else
                m_raster->DrawQuad3D(rendition, pts[0], pts[1], pts[2], pts[3]);
            return;
        }
        std::vector<PNT_3D> ring;
        for (const PNT_3D& p : pts)
            ring.push_back(ToWorld(rendition, p));
        if (!IsFlat() || !m_flatShading) {
            std::vector<PNT_3D> edges;
            for (std::size_t i = 0; i < ring.size(); ++i) {
                edges.push_back(ring[i]);
                edges.push_back(ring[(i + 1) % ring.size()]);
            }
            Emit(rendition, GLPrimitive::Lines, edges, rendition.GetPen().rgb);
            return;
        }
        if (m_recording && m_data != nullptr)
            m_data->MarkLit();
        VECTOR_3D normal = (ring[1] - ring[0]).Cross(ring[2] - ring[0]);
        if (ring.size() == 4 && normal.Norm2() == 0.0)
            normal = (ring[2] - ring[0]).Cross(ring[3] - ring[0]);
        PNT_3D centre{0, 0, 0};
        for (const PNT_3D& p : ring)
            centre = {centre.x + p.x / ring.size(), centre.y + p.y / ring.size(), centre.z + p.z / ring.size()};
        const std::uint32_t base = rendition.GetPen().rgb;
        FanTriangles(rendition, ring, m_lights ? m_lights->Shade(base, normal, centre) : base);
    }

    // Cloud point colours as the raster family gives them: the lock colour wins, a point without a colour of its
    // own takes the pen's, exclusive-or shows it on the background. Taken from the rendition once a draw.
    struct CloudRgb
    {
        explicit CloudRgb(IRendition& rendition)
            : pen(rendition.GetPen().rgb), locked(rendition.IsColorLocked()),
              xorWith(rendition.GetPen().xorMode ? ColourToRgb(rendition.GetBkColor()) : 0u)
        {}
        std::uint32_t operator()(std::uint32_t value) const
        {
            return locked || value == krt::CPntCld::kNoColor ? pen : ColourToRgb(value & 0xFFFFFFu) ^ xorWith;
        }

        std::uint32_t pen;
        bool locked;
        std::uint32_t xorWith;
    };

    // A cloud's sampled points as vertices on the centres of their pixels, at their depths; the selected points
    // over them.
    void CloudVertices(IRendition& rendition, const TPointCloud& cloud, std::span<const TCloudHit> hits,
                       bool forceColour, std::uint32_t colour)
    {
        const krt::CPntCld& points = *cloud.cloud;
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        const krt::geom::CProjSys& sys = rendition.GetProjSys();
        const std::optional<Matrix44> toWorld = sys.GetToRefSysMatrix().Inverse();
        if (!toWorld)
            return;
        const bool perspective = sys.IsPerspective() && sys.GetTargetDistance() > 0.0;
        const double d = sys.GetTargetDistance();
        const CloudRgb rgbOf(rendition);
        const std::uint32_t forced = rgbOf(colour);
        m_cloudWorld.clear();
        m_cloudRgb.clear();
        for (const TCloudHit& hit : hits) {
            double px = vp.GetWorldX(hit.x), py = vp.GetWorldY(hit.y);
            if (perspective) {
                px *= (d + hit.depth) / d;
                py *= (d + hit.depth) / d;
            }
            m_cloudWorld.push_back(toWorld->Transform({px, py, static_cast<double>(hit.depth)}));
            m_cloudRgb.push_back(forceColour ? forced : rgbOf(hit.colour));
        }
        const bool recording = std::exchange(m_recording, false);
        CVertexData& frame = Target(rendition);
        // The cloud's pages count from its reference point, so that the floats stay small at map coordinates.
        const PNT_3D origin = frame.GetOrigin();
        frame.SetOrigin(points.GetRefPnt());
        frame.AddPoints(m_cloudWorld, m_cloudRgb, std::max(rendition.GetPen().width, 1));
        AddSelectedCloudPoints(rendition, cloud, frame);
        frame.SetOrigin(origin);
        m_recording = recording;
    }

    // Few, and each must be seen among millions: all of them, over the rest, three pixels wide.
    void AddSelectedCloudPoints(IRendition& rendition, const TPointCloud& cloud, CVertexData& frame)
    {
        const krt::CPntCld& points = *cloud.cloud;
        if (points.GetNumSelPnts() == 0)
            return;
        m_cloudWorld.clear();
        for (std::uint32_t i = 0; i < points.GetNumPnts() && m_cloudWorld.size() < points.GetNumSelPnts(); ++i)
            if (points.IsPntSelected(i))
                m_cloudWorld.push_back(points.GetPnt(i));
        m_cloudRgb.assign(m_cloudWorld.size(), CloudRgb(rendition)(cloud.selectedColour));
        frame.AddPoints(m_cloudWorld, m_cloudRgb, 3);
    }

    // A cloud's points as a picture with the view depth of each pixel beside it, which lands each point where
    // its vertex would have been in depth. From hits when they were sampled already, else sampled here, each
    // band written by the thread that walked it, straight into the bits. Returns the number of points.
    std::size_t CloudDepthPicture(IRendition& rendition, const TPointCloud& cloud, std::span<const TCloudHit> hits,
                                  bool forceColour, std::uint32_t colour)
    {
        QImage* target = TargetImage(rendition);
        if (target == nullptr || target->isNull())
            return 0;
        const krt::CPntCld& points = *cloud.cloud;
        auto layer = std::make_shared<DepthPicture>();
        QImage& picture = layer->picture;
        picture = QImage(target->width(), target->height(), QImage::Format_ARGB32_Premultiplied);
        picture.fill(Qt::transparent);
        layer->depth.assign(static_cast<std::size_t>(picture.width()) * picture.height(), 0.0f);
        QRgb* const bits = reinterpret_cast<QRgb*>(picture.bits());
        const qsizetype stride = picture.bytesPerLine() / 4;
        const int width = picture.width(), height = picture.height();
        float* const depth = layer->depth.data();
        const CloudRgb rgbOf(rendition);
        const std::uint32_t forced = rgbOf(colour);
        const auto put = [&](std::span<const TCloudHit> band) {
            for (const TCloudHit& hit : band) {
                if (hit.x < 0 || hit.y < 0 || hit.x >= width || hit.y >= height)
                    continue;
                bits[hit.y * stride + hit.x] = 0xFF000000u | (forceColour ? forced : rgbOf(hit.colour));
                depth[static_cast<std::size_t>(hit.y) * width + hit.x] = hit.depth;
            }
        };
        std::size_t drawn = hits.size();
        if (!hits.empty()) {
            put(hits);
        } else {
            const TPixelRect r = ViewportRect(rendition);
            drawn = m_cloudSampler.Visit(points, *rendition.GetProjector(), *rendition.GetWndVpt(),
                                         RECT_2D(r.left, r.top, r.right, r.bottom), kCloudPointsPerPixel, put);
        }
        m_commands.push_back(DepthPictureCommand{std::move(layer)});
        CloseSegment();
        // The depth range of the frame takes the cloud in, as it would its vertices.
        const krt::geom::RECT_3D box = points.GetBdry();
        if (box.validRegion()) {
            m_pictureBounds.updateRegion(box.minPnt());
            m_pictureBounds.updateRegion(box.maxPnt());
        }
        if (points.GetNumSelPnts() > 0) {
            const bool recording = std::exchange(m_recording, false);
            CVertexData& frame = Target(rendition);
            const PNT_3D origin = frame.GetOrigin();
            frame.SetOrigin(points.GetRefPnt());
            AddSelectedCloudPoints(rendition, cloud, frame);
            frame.SetOrigin(origin);
            m_recording = recording;
        }
        return drawn;
    }

    // Draws a primitive with the raster family onto a transparent picture of the window, which the frame then
    // lays over what came before.
    template <class Draw>
    void DrawByRaster(IRendition& rendition, Draw draw)
    {
        // An entity being recorded is only marked: the frame that records it draws it again over the replay of
        // the buffers, as every later frame does, so that a redraw never changes which of two entities is on top.
        if (m_recording && m_data != nullptr) {
            m_data->MarkViewDependent();
            return;
        }
        QImage* target = TargetImage(rendition);
        if (target == nullptr)
            return;
        // Pictures drawn one after the other share one layer.
        std::shared_ptr<QImage> picture;
        if (!m_commands.empty())
            if (const auto* last = std::get_if<PictureCommand>(&m_commands.back()))
                picture = last->picture;
        const bool fresh = picture == nullptr;
        if (fresh) {
            picture = std::make_shared<QImage>(target->size(), QImage::Format_ARGB32_Premultiplied);
            picture->setDevicePixelRatio(target->devicePixelRatio());
            picture->fill(Qt::transparent);
        }
        QImage* back = rendition.GetBackImage();
        QImage* front = rendition.GetFrontImage();
        const double dpr = rendition.GetDevicePixelRatio();
        rendition.SetTarget(picture.get(), picture.get(), dpr);
        m_pictures->Bind(rendition);
        m_pictures->SetViewportRect(rendition, m_viewportRect);
        m_pictures->BeginPass(rendition, {});
        for (const RECT_2D& region : m_regions)
            m_pictures->AddClipRegion(rendition, region, false);
        m_pictures->SetClippingOff(m_clipOff);
        draw(*m_pictures);
        rendition.SetTarget(back, front == back ? nullptr : front, dpr);
        rendition.FlushDamage();
        if (fresh)
            m_commands.push_back(PictureCommand{std::move(picture)});
        CloseSegment();
    }

    // --- the frame --------------------------------------------------------------------------------------

    // The depth range of the frame: the view depths of the recorded and immediate boxes.
    std::pair<double, double> DepthRange(IRendition& rendition) const
    {
        const krt::geom::CProjSys& sys = rendition.GetProjSys();
        const Matrix44 toView = sys.GetToRefSysMatrix();
        double nearZ = std::numeric_limits<double>::infinity(), farZ = -nearZ;
        const auto grow = [&](const krt::geom::RECT_3D& box) {
            if (!box.validRegion())
                return;
            PNT_3D corners[8];
            box.corners(corners);
            for (const PNT_3D& c : corners) {
                double z = toView.Transform(c).z;
                if (sys.IsPerspective() && sys.GetTargetDistance() > 0.0) {
                    const double d = sys.GetTargetDistance();
                    z = std::max(z, std::max(sys.GetFrontPlane(), -d * (1.0 - 1e-6)));
                    z = d * z / (d + z);
                }
                nearZ = std::min(nearZ, z);
                farZ = std::max(farZ, z);
            }
        };
        if (m_data != nullptr)
            grow(m_data->Bounds());
        grow(m_frame.Bounds());
        grow(m_pictureBounds);
        if (!(nearZ <= farZ))
            return {-1.0, 1.0};
        const double pad = std::max(1.0, (farZ - nearZ) * 0.01);
        return {nearZ - pad, farZ + pad};
    }

    void Execute(IRendition& rendition)
    {
        if (m_commands.empty())
            return;
        QImage* target = TargetImage(rendition);
        gl::CGLContext* context = gl::CGLContext::Get();
        if (target == nullptr || target->isNull() || context == nullptr) {
            m_commands.clear();
            return;
        }
        QOpenGLExtraFunctions& f = context->Functions();
        const int width = target->width(), height = target->height();
        if (!m_fbo || m_fbo->size() != QSize(width, height)) {
            QOpenGLFramebufferObjectFormat format;
            format.setAttachment(QOpenGLFramebufferObject::CombinedDepthStencil);
            m_fbo = std::make_unique<QOpenGLFramebufferObject>(width, height, format);
            // A new buffer starts as the picture stands.
            m_fboFresh = true;
        }
        if (!m_fbo->isValid()) {
            m_commands.clear();
            return;
        }
        m_fbo->bind();
        f.glViewport(0, 0, width, height);
        f.glEnable(GL_DEPTH_CLAMP);
        f.glEnable(GL_PROGRAM_POINT_SIZE);
        f.glDisable(GL_BLEND);
        f.glDisable(GL_CULL_FACE);
        const bool depthTest = IsFlat() && m_flatShading;
        if (depthTest) {
            f.glEnable(GL_DEPTH_TEST);
            f.glDepthFunc(GL_LEQUAL);
        } else {
            f.glDisable(GL_DEPTH_TEST);
        }
        if (m_fboFresh) {
            UploadPicture(f, *target);
            m_fboFresh = false;
        }
        ApplyScissor(f, rendition, height);

        const auto [nearZ, farZ] = DepthRange(rendition);
        const Matrix44 viewToClip =
            ViewToClip(*rendition.GetWndVpt(), rendition.GetProjSys(), width, height, nearZ, farZ);
        const krt::geom::CProjSys& sys = rendition.GetProjSys();
        const Matrix44 toView = sys.GetToRefSysMatrix();
        const bool perspective = sys.IsPerspective() && sys.GetTargetDistance() > 0.0;
        // A perspective shows nothing nearer than the raster family's cut (the front plane, never the eye): the
        // primitives are cut there, not squeezed into the depth range.
        const double nearest = perspective ? C3DRndProjector::NearestShownDepth(sys) : 0.0;
        const double cutTolerance = 1e-7 * std::max({1.0, std::abs(nearest), sys.GetTargetDistance()});
        const auto drawPages = [&](const std::vector<CVertexData::TPageView>& pages) {
            QOpenGLShaderProgram& program = context->ColourProgram();
            program.bind();
            for (const CVertexData::TPageView& page : pages) {
                // The page origin joins the translation in doubles, so the floats stay small.
                Matrix44 m = toView;
                const PNT_3D shifted = toView.Transform(page.origin);
                m[3][0] = shifted.x;
                m[3][1] = shifted.y;
                m[3][2] = shifted.z;
                const Matrix44 toClip = m * viewToClip;
                const std::size_t drawn = page.count;
                const std::array<float, 16> values = ToFloats(toClip);
                // The view depth of a page vertex less the nearest depth shown: negative is cut. In parallel
                // nothing is.
                const std::array<float, 4> front =
                    perspective ? std::array<float, 4>{static_cast<float>(m[0][2]), static_cast<float>(m[1][2]),
                                                       static_cast<float>(m[2][2]),
                                                       static_cast<float>(m[3][2] - nearest + cutTolerance)}
                                : std::array<float, 4>{0.0f, 0.0f, 0.0f, 1.0f};
                f.glUniformMatrix4fv(program.uniformLocation("matrix"), 1, GL_FALSE, values.data());
                f.glUniform1f(program.uniformLocation("pointSize"), static_cast<float>(page.style.width));
                f.glUniform4fv(program.uniformLocation("frontPlane"), 1, front.data());
                f.glBindVertexArray(page.vertexArray);
                const auto count = static_cast<GLsizei>(drawn);
                // The wide-line program cuts its segments itself.
                const bool wide =
                    page.style.primitive == GLPrimitive::Lines && (page.style.width > 1 || page.style.highlighted);
                if (wide)
                    f.glDisable(GL_CLIP_DISTANCE0);
                else
                    f.glEnable(GL_CLIP_DISTANCE0);
                switch (page.style.primitive) {
                case GLPrimitive::Fills:
                    f.glDrawArrays(GL_TRIANGLES, 0, count);
                    break;
                case GLPrimitive::Lines:
                    DrawLines(*context, page, count, width, height, values, front);
                    program.bind();
                    break;
                case GLPrimitive::Points:
                    f.glDrawArrays(GL_POINTS, 0, count);
                    break;
                }
            }
            f.glDisable(GL_CLIP_DISTANCE0);
            f.glBindVertexArray(0);
        };
        for (const Command& command : m_commands) {
            if (const auto* clear = std::get_if<ClearCommand>(&command)) {
                if (clear->depthOnly) {
                    f.glClear(GL_DEPTH_BUFFER_BIT);
                    continue;
                }
                const TPixelRect r = clear->rect.IsEmpty() ? ViewportRect(rendition) : clear->rect;
                f.glEnable(GL_SCISSOR_TEST);
                f.glScissor(r.left, height - 1 - r.bottom, r.right - r.left + 1, r.bottom - r.top + 1);
                f.glClearColor(((clear->rgb >> 16) & 0xFF) / 255.0f, ((clear->rgb >> 8) & 0xFF) / 255.0f,
                               (clear->rgb & 0xFF) / 255.0f, 1.0f);
                f.glClear(GL_COLOR_BUFFER_BIT | GL_DEPTH_BUFFER_BIT);
                ApplyScissor(f, rendition, height);
            } else if (const auto* segment = std::get_if<SegmentCommand>(&command)) {
                drawPages(m_frame.Prepare(*context, SegmentKey(segment->segment)));
            } else if (const auto* replay = std::get_if<ReplayCommand>(&command)) {
                if (m_data != nullptr)
                    drawPages(m_data->Prepare(*context, replay->drawing));
            } else if (const auto* picture = std::get_if<PictureCommand>(&command)) {
                DrawPicture(*context, *picture->picture);
            } else if (const auto* points = std::get_if<DepthPictureCommand>(&command)) {
                DrawDepthPicture(*context, *points->layer, viewToClip);
            }
        }
        f.glDisable(GL_SCISSOR_TEST);
        ReadBack(f, *target);
        m_fbo->release();
        m_commands.clear();
        m_frame.ClearVertexBuffers(false);
        m_pictureBounds = {};
        m_segment = 0;
        m_segmentOpen = false;
        if (!IsBuffered())
            rendition.NoteDrawn({0, 0, width - 1, height - 1});
    }

    void ApplyScissor(QOpenGLExtraFunctions& f, IRendition& rendition, int height) const
    {
        if (m_clipOff || m_regions.empty()) {
            f.glDisable(GL_SCISSOR_TEST);
            return;
        }
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        double x0 = 1e9, y0 = 1e9, x1 = -1e9, y1 = -1e9;
        for (const RECT_2D& r : m_regions) {
            x0 = std::min(x0, std::floor(vp.GetViewX(r.xmin)));
            x1 = std::max(x1, std::ceil(vp.GetViewX(r.xmax)));
            y0 = std::min(y0, std::floor(vp.GetViewY(r.ymax)));
            y1 = std::max(y1, std::ceil(vp.GetViewY(r.ymin)));
        }
        const auto clampInt = [](double v) { return static_cast<int>(std::clamp(v, -1.0e6, 1.0e6)); };
        f.glEnable(GL_SCISSOR_TEST);
        f.glScissor(clampInt(x0), clampInt(height - 1 - y1), std::max(0, clampInt(x1 - x0 + 1)),
                    std::max(0, clampInt(y1 - y0 + 1)));
    }

    void DrawLines(gl::CGLContext& context, const CVertexData::TPageView& page, GLsizei count, int width, int height,
                   const std::array<float, 16>& matrix, const std::array<float, 4>& front)
    {
        QOpenGLExtraFunctions& f = context.Functions();
        if (page.style.width <= 1 && !page.style.highlighted) {
            f.glDrawArrays(GL_LINES, 0, count);
            return;
        }
        QOpenGLShaderProgram& program = context.WideLineProgram();
        program.bind();
        f.glUniformMatrix4fv(program.uniformLocation("matrix"), 1, GL_FALSE, matrix.data());
        f.glUniform2f(program.uniformLocation("viewport"), static_cast<float>(width), static_cast<float>(height));
        f.glUniform1f(program.uniformLocation("lineWidth"), static_cast<float>(page.style.width));
        f.glUniform1i(program.uniformLocation("dashed"), page.style.highlighted ? 1 : 0);
        f.glUniform4fv(program.uniformLocation("frontPlane"), 1, front.data());
        f.glDrawArrays(GL_LINES, 0, count);
    }

    // The picture into the texture bound now, pixel for pixel (rows as the image lays them out).
    static void FillPictureTexture(QOpenGLExtraFunctions& f, const QImage& picture)
    {
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        f.glPixelStorei(GL_UNPACK_ROW_LENGTH, static_cast<GLint>(picture.bytesPerLine() / 4));
        f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, picture.width(), picture.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                       picture.constBits());
        f.glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
    }

    // Lays a picture of the window (premultiplied) over the framebuffer.
    void DrawPicture(gl::CGLContext& context, const QImage& picture)
    {
        QOpenGLExtraFunctions& f = context.Functions();
        GLuint texture = 0;
        f.glGenTextures(1, &texture);
        f.glBindTexture(GL_TEXTURE_2D, texture);
        FillPictureTexture(f, picture);
        context.CountUpload(static_cast<std::uint64_t>(picture.sizeInBytes()));
        f.glDisable(GL_DEPTH_TEST);
        f.glEnable(GL_BLEND);
        f.glBlendFunc(GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
        QOpenGLShaderProgram& program = context.TextureProgram();
        program.bind();
        f.glUniform1i(program.uniformLocation("picture"), 0);
        f.glBindVertexArray(context.QuadArray());
        f.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        f.glBindVertexArray(0);
        f.glDisable(GL_BLEND);
        if (IsFlat() && m_flatShading)
            f.glEnable(GL_DEPTH_TEST);
        f.glBindTexture(GL_TEXTURE_2D, 0);
        f.glDeleteTextures(1, &texture);
    }

    // Lays points over the framebuffer at the depths their vertices would have had, through the depth test.
    void DrawDepthPicture(gl::CGLContext& context, const DepthPicture& layer, const Matrix44& viewToClip)
    {
        QOpenGLExtraFunctions& f = context.Functions();
        const QImage& picture = layer.picture;
        GLuint textures[2] = {0, 0};
        f.glGenTextures(2, textures);
        f.glActiveTexture(GL_TEXTURE1);
        f.glBindTexture(GL_TEXTURE_2D, textures[1]);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
        f.glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
        f.glPixelStorei(GL_UNPACK_ALIGNMENT, 4);
        f.glTexImage2D(GL_TEXTURE_2D, 0, GL_R32F, picture.width(), picture.height(), 0, GL_RED, GL_FLOAT,
                       layer.depth.data());
        f.glActiveTexture(GL_TEXTURE0);
        f.glBindTexture(GL_TEXTURE_2D, textures[0]);
        FillPictureTexture(f, picture);
        context.CountUpload(static_cast<std::uint64_t>(picture.sizeInBytes()) + layer.depth.size() * sizeof(float));
        // A view depth z lands at clip depth z m22 + m32 over w = z m23 + 1: the view's x and y add nothing to
        // either.
        QOpenGLShaderProgram& program = context.DepthPictureProgram();
        program.bind();
        f.glUniform1i(program.uniformLocation("picture"), 0);
        f.glUniform1i(program.uniformLocation("depth"), 1);
        f.glUniform3f(program.uniformLocation("depthMap"), static_cast<float>(viewToClip[2][2]),
                      static_cast<float>(viewToClip[3][2]), static_cast<float>(viewToClip[2][3]));
        f.glBindVertexArray(context.QuadArray());
        f.glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        f.glBindVertexArray(0);
        f.glActiveTexture(GL_TEXTURE1);
        f.glBindTexture(GL_TEXTURE_2D, 0);
        f.glActiveTexture(GL_TEXTURE0);
        f.glBindTexture(GL_TEXTURE_2D, 0);
        f.glDeleteTextures(2, textures);
    }

    // The picture as it stands goes into a new framebuffer, so that a frame that clears nothing keeps it.
    void UploadPicture(QOpenGLExtraFunctions& f, const QImage& target)
    {
        const QImage argb = target.convertToFormat(QImage::Format_ARGB32);
        std::vector<std::uint32_t> rows(static_cast<std::size_t>(argb.width()) * argb.height());
        for (int y = 0; y < argb.height(); ++y)
            std::memcpy(&rows[static_cast<std::size_t>(argb.height() - 1 - y) * argb.width()], argb.constScanLine(y),
                        static_cast<std::size_t>(argb.width()) * 4);
        GLuint texture = 0;
        f.glGenTextures(1, &texture);
        f.glBindTexture(GL_TEXTURE_2D, texture);
        f.glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, argb.width(), argb.height(), 0, GL_BGRA, GL_UNSIGNED_BYTE,
                       rows.data());
        f.glBindTexture(GL_TEXTURE_2D, 0);
        GLuint read = 0;
        f.glGenFramebuffers(1, &read);
        f.glBindFramebuffer(GL_READ_FRAMEBUFFER, read);
        f.glFramebufferTexture2D(GL_READ_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, texture, 0);
        f.glBindFramebuffer(GL_DRAW_FRAMEBUFFER, m_fbo->handle());
        f.glBlitFramebuffer(0, 0, argb.width(), argb.height(), 0, 0, argb.width(), argb.height(), GL_COLOR_BUFFER_BIT,
                            GL_NEAREST);
        f.glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
        f.glDeleteFramebuffers(1, &read);
        f.glDeleteTextures(1, &texture);
        m_fbo->bind();
    }

    // The framebuffer's rows, bottom first, into the picture's, top first.
    void ReadBack(QOpenGLExtraFunctions& f, QImage& target)
    {
        const int width = target.width(), height = target.height();
        f.glPixelStorei(GL_PACK_ALIGNMENT, 4);
        if (target.format() == QImage::Format_RGB32 || target.format() == QImage::Format_ARGB32 ||
            target.format() == QImage::Format_ARGB32_Premultiplied) {
            std::vector<std::uint32_t> rows(static_cast<std::size_t>(width) * height);
            f.glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, rows.data());
            for (int y = 0; y < height; ++y) {
                auto* line = reinterpret_cast<std::uint32_t*>(target.scanLine(y));
                const std::uint32_t* from = &rows[static_cast<std::size_t>(height - 1 - y) * width];
                for (int x = 0; x < width; ++x)
                    line[x] = from[x] | 0xFF000000u;
            }
            return;
        }
        QImage picture(width, height, QImage::Format_ARGB32);
        f.glReadPixels(0, 0, width, height, GL_BGRA, GL_UNSIGNED_BYTE, picture.bits());
        const double dpr = target.devicePixelRatio();
        target = picture.mirrored().convertToFormat(target.format());
        target.setDevicePixelRatio(dpr);
    }

    Kind m_kind;
    CVertexData* m_data = nullptr;
    krt::Ref<IRenderer> m_raster;   // the direct renderer's drawing
    krt::Ref<IRenderer> m_pictures; // draws what goes in as pictures
    IRendition* m_bound = nullptr;
    TPixelRect m_viewportRect;
    const CLightsManager* m_lights = nullptr;
    std::vector<RECT_2D> m_regions;
    double m_sceneDepth = 0.0;
    bool m_displayList = false;
    bool m_fixedInsert = false;
    bool m_clipOff = false;
    bool m_flatShading = false;
    bool m_recording = false;
    const void* m_entity = nullptr;
    const void* m_drawing = nullptr;
    std::vector<Command> m_commands;
    CVertexData m_frame;
    krt::geom::RECT_3D m_pictureBounds; // the world box of the frame's points that went in as pictures
    CCloudSampler m_cloudSampler;
    std::unordered_map<const krt::CPntCld*, std::size_t> m_cloudPoints; // points each cloud gave at its last draw
    std::vector<PNT_3D> m_cloudWorld; // a frame's cloud points and colours, kept for the next frame
    std::vector<std::uint32_t> m_cloudRgb;
    std::size_t m_segment = 0;
    bool m_segmentOpen = false;
    std::unique_ptr<QOpenGLFramebufferObject> m_fbo;
    bool m_fboFresh = false;
};

krt::Ref<IRenderer> Make(Kind kind, CVertexData* data)
{
    if (gl::CGLContext::Get() == nullptr)
        return {};
    return krt::Ref<IRenderer>::Adopt(new CRendererOGL(kind, data));
}

} // namespace

krt::Ref<IRenderer> CreateRendererOGL(CVertexData* data)
{
    return Make(Kind::Buffered, data);
}

krt::Ref<IRenderer> CreateRendererOGLFlat(CVertexData* data)
{
    return Make(Kind::Flat, data);
}

krt::Ref<IRenderer> CreateRendererOGLFlatNoBuffer(CVertexData* data)
{
    return Make(Kind::FlatNoBuffer, data);
}

krt::Ref<IRenderer> CreateRendererOGLDirect(CVertexData* data)
{
    return Make(Kind::Direct, data);
}

} // namespace render
