// The GDI family of renderers. Thin pens go straight into the picture's bits through the raster writer; wide
// pens, fills, TrueType text and every printer drawing go through QPainter, after clipping in doubles so that
// no coordinate handed to Qt is far outside the window.
#include "platform/geometry/PntCld.h"
#include "platform/render/CCloudSampler.h"
#include "platform/render/CLightsManager.h"
#include "platform/render/CPatternCursor.h"
#include "platform/render/CPicturePainters.h"
#include "platform/render/CRasterWriter.h"
#include "platform/render/Clipping.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "platform/render/ImageResampling.h"
#include "platform/render/StandardTables.h"
#include "platform/render/VectorFont.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPolygonF>
#include <QRegion>

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>
#include <mutex>
#include <optional>
#include <thread>

namespace render {

namespace {

using krt::geom::PNT_3D;
using krt::geom::RECT_2D;
using krt::geom::VECTOR_3D;

// Coordinates beyond this many pixels are cut before they reach integer or Qt arithmetic.
constexpr double kFar = 1.0e15;
// Pattern elements walked in one visible run before the pattern is drawn solid instead.
constexpr double kMaxDashes = 1.0e6;
// A pattern period shorter than this many pixels cannot show its dashes: it is drawn solid.
constexpr double kMinPeriodPixels = 2.0;
constexpr std::uint16_t kHighlightPattern = 0x0F0F;
// A cloud's leaves larger than a pixel give about this many points for each pixel they cover. Evenly spaced points
// do not fall one on each pixel: at one a pixel a cloud of a few points a pixel shows a tenth of its pixels dark,
// which reads as missing data; at three a leaf of up to three points a pixel gives all of them, and a denser one
// still lights all but a few pixels in a thousand of those its points light.
constexpr double kCloudPointsPerPixel = 3.0;

// A point in window pixels (fractions kept) with its depth in z.
using PixelF = krt::geom::PNT_3D;

// What the depth buffer compares: the view depth in a parallel projection; in a perspective z / (z + d), which
// orders points as their depth does and, unlike it, varies linearly across the picture of a plane, so that
// faces interpolated in window pixels meet where they meet in space.
class DepthKey
{
public:
    DepthKey() = default;
    explicit DepthKey(const IRendition& rendition)
        : m_distance(rendition.IsPerspective() ? rendition.GetProjSys().GetTargetDistance() : 0.0)
    {}
    double operator()(double z) const
    {
        if (!(m_distance > 0.0))
            return z;
        return std::isinf(z) ? (z > 0.0 ? 1.0 : z) : z / (z + m_distance);
    }

private:
    double m_distance = 0.0;
};

enum class Kind
{
    Buffered,
    Flat,
    FlatNoBuffer,
    Direct,
};

class CRendererGDI final : public IRenderer
{
public:
    explicit CRendererGDI(Kind kind) : m_kind(kind) {}

    bool IsFlat() const override { return m_kind == Kind::Flat || m_kind == Kind::FlatNoBuffer; }
    bool IsBuffered() const override { return m_kind == Kind::Buffered || m_kind == Kind::Flat; }
    bool IsOpenGL() const override { return false; }

    void Bind(IRendition& rendition) override { m_bound = &rendition; }
    IRendition* GetRendition() const override { return m_bound; }
    void SetViewportRect(IRendition&, const TPixelRect& rect) override { m_viewportRect = rect; }
    void SetLightsManager(const CLightsManager* lights) override { m_lights = lights; }

    void Clear(IRendition& rendition, const TPixelRect& rect) override
    {
        const QRect r = ToQRect(rect.IsEmpty() ? ViewportRect(rendition) : rect);
        const QColor bg = QColor::fromRgb(ColourToRgb(rendition.GetBkColor()));
        if (QPainter* printer = rendition.GetPainter()) {
            printer->fillRect(r, bg);
            return;
        }
        if (QImage* image = Target(rendition)) {
            // The background is laid without the pass's clip, by a painter of its own.
            CPicturePainters::End(image);
            QPainter p(image);
            p.setWorldTransform(
                QTransform::fromScale(1.0 / image->devicePixelRatio(), 1.0 / image->devicePixelRatio()));
            p.setCompositionMode(QPainter::CompositionMode_Source);
            p.fillRect(r, bg);
            NoteFront(rendition, RECT_2D(r.left(), r.top(), r.right(), r.bottom()));
        }
        if (IsFlat())
            ClearDepth(rendition);
    }

    void BeginPass(IRendition& rendition, const TPixelRect& rect) override
    {
        m_keepPainters = true;
        m_regions.clear();
        ++m_regionsVersion;
        m_passRect = rect;
        if (IsFlat())
            ClearDepth(rendition);
    }

    void AddClipRegion(IRendition& rendition, const RECT_2D& region, bool reset) override
    {
        // A slice that resumes a pass sets its regions again without beginning one.
        m_keepPainters = true;
        ++m_regionsVersion;
        if (reset)
            m_regions.clear();
        if (!region.validRegion())
            return;
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        const double x0 = std::floor(Clamp(vp.GetViewX(region.xmin)));
        const double x1 = std::ceil(Clamp(vp.GetViewX(region.xmax)));
        const double y0 = std::floor(Clamp(vp.GetViewY(region.ymax)));
        const double y1 = std::ceil(Clamp(vp.GetViewY(region.ymin)));
        m_regions.push_back({static_cast<std::int32_t>(std::clamp(x0, -1e9, 1e9)),
                             static_cast<std::int32_t>(std::clamp(y0, -1e9, 1e9)),
                             static_cast<std::int32_t>(std::clamp(x1, -1e9, 1e9)),
                             static_cast<std::int32_t>(std::clamp(y1, -1e9, 1e9))});
    }
    void ClearClipRegions(IRendition&) override
    {
        m_keepPainters = true;
        m_regions.clear();
        ++m_regionsVersion;
    }
    void SetSceneDepth(double depth) override { m_sceneDepth = depth; }
    bool EnableDisplayList(IRendition&, bool) override { return false; }

    void FinishBuffer(IRendition& rendition, const TPixelRect&) override
    {
        EndPass(rendition);
        rendition.FlushDamage();
    }
    void PresentBuffer(IRendition& rendition, const TPixelRect& rect) override
    {
        EndPass(rendition);
        // Buffered renderers fill the back picture; presenting shows it on the front. The others drew on the
        // front already: what they touched goes to the screen.
        if (IsBuffered())
            rendition.Present(rect.IsEmpty() ? ViewportRect(rendition) : rect);
        rendition.FlushDamage();
    }
    std::uint32_t GetDrawState() const override
    {
        std::uint32_t state = 0;
        if (m_xor)
            state |= DrawState::kXor;
        if (m_clipOff)
            state |= DrawState::kNoClip;
        if (!IsBuffered())
            state |= DrawState::kDirect;
        if (IsFlat() && m_flatShading)
            state |= DrawState::kFlat;
        return state;
    }
    void DiscardBuffers(IRendition&) override { m_depth.clear(); }
    void UpdateBuffer(IRendition& rendition, const TPixelRect& rect) override { PresentBuffer(rendition, rect); }
    void SetFixedInsertMode(bool on) override { m_fixedInsert = on; }
    bool IsFixedInsertMode() const override { return m_fixedInsert; }
    void SetCurrentEntity(const void* entity, const void*) override { m_entity = entity; }
    void SetVertexData(CVertexData*) override {}
    CVertexData* GetVertexData() const override { return nullptr; }
    void DrawVertexBuffers(IRendition&, const void*) override {}
    const void* GetCurrentEntity() const override { return m_entity; }
    void SetMode(bool xorMode) override { m_xor = xorMode; }
    void SetClippingOff(bool off) override { m_clipOff = off; }
    void SetFlatShading(IRendition&, bool on) override { m_flatShading = on; }

    // --- pixel primitives -------------------------------------------------------------------------------

    void DrawPoints(IRendition& rendition, std::span<const TPixelPoint> points) override
    {
        Surface s = Open(rendition);
        for (const TPixelPoint& p : points)
            s.Dot({static_cast<double>(p.x), static_cast<double>(p.y), p.depth});
    }

    void DrawPolyline(IRendition& rendition, std::span<const TPixelPoint> points) override
    {
        if (points.empty())
            return;
        Surface s = Open(rendition);
        if (points.size() == 1) {
            s.Dot(ToF(points[0]));
            return;
        }
        const bool closed =
            points.size() > 2 && points.front().x == points.back().x && points.front().y == points.back().y;
        for (std::size_t i = 1; i < points.size(); ++i) {
            // Each vertex once: every segment but the last leaves out its end, and so does the last one
            // of a closed outline, whose end is the first vertex.
            const bool last = i + 1 == points.size();
            s.Segment(points[i - 1], points[i], !last || closed);
        }
    }

    void DrawPatternedPolyline(IRendition& rendition, std::uint32_t stdIndex, double scale,
                               std::span<const TPixelPoint> points) override
    {
        CPatternCursor cursor(StandardLinetypePattern(stdIndex), scale);
        if (cursor.IsSolid() || points.size() < 2) {
            DrawPolyline(rendition, points);
            return;
        }
        Surface s = Open(rendition);
        s.UseFlatCaps();
        const RECT_2D window = s.Frame();
        for (std::size_t i = 1; i < points.size(); ++i) {
            const PixelF a = ToF(points[i - 1]);
            const PixelF b = ToF(points[i]);
            WalkSegment(s, cursor, window, a, b, std::hypot(b.x - a.x, b.y - a.y), nullptr, i + 1 < points.size());
        }
    }

    void DrawFilledPolygon(IRendition& rendition, std::span<const TPixelPoint> points, const QImage* pattern,
                           QPoint anchor) override
    {
        std::vector<PixelF> poly;
        poly.reserve(points.size());
        for (const TPixelPoint& p : points)
            poly.push_back(ToF(p));
        FillPolygon(rendition, poly, rendition.GetPen().rgb, pattern, anchor);
    }

    // --- world primitives -------------------------------------------------------------------------------

    void DrawPoint3D(IRendition& rendition, const PNT_3D& point) override
    {
        PixelF p;
        if (Project(rendition, point, p))
            Open(rendition).Dot(p);
    }

    void DrawLine3D(IRendition& rendition, const PNT_3D& a, const PNT_3D& b) override
    {
        const PNT_3D pts[2] = {a, b};
        DrawPolyline3D(rendition, pts);
    }

    void DrawPolyline3D(IRendition& rendition, std::span<const PNT_3D> points) override
    {
        if (points.empty())
            return;
        Surface s = Open(rendition);
        if (points.size() == 1) {
            PixelF p;
            if (Project(rendition, points[0], p))
                s.Dot(p);
            return;
        }
        const bool closed = points.size() > 2 && points.front() == points.back();
        for (std::size_t i = 1; i < points.size(); ++i) {
            PixelF a, b;
            if (ProjectSegment(rendition, points[i - 1], points[i], a, b, nullptr))
                s.Segment(a, b, i + 1 < points.size() || closed);
        }
    }

    void DrawPatternedPolyline3D(IRendition& rendition, std::uint32_t stdIndex, double scale,
                                 std::span<const PNT_3D> points) override
    {
        CPatternCursor cursor(StandardLinetypePattern(stdIndex), scale);
        if (cursor.IsSolid() || points.size() < 2) {
            DrawPolyline3D(rendition, points);
            return;
        }
        Surface s = Open(rendition);
        s.UseFlatCaps();
        const RECT_2D window = s.Frame();
        for (std::size_t i = 1; i < points.size(); ++i) {
            const double length = points[i - 1].dist(points[i]);
            SegmentProjection proj;
            PixelF a, b;
            if (!ProjectSegment(rendition, points[i - 1], points[i], a, b, &proj)) {
                cursor.Skip(length);
                continue;
            }
            // The part cut at the front plane is walked over without drawing, so the phase stays the world's.
            cursor.Skip(proj.t0 * length);
            WalkSegment(s, cursor, window, a, b, (proj.t1 - proj.t0) * length, &proj,
                        i + 1 < points.size() && proj.t1 == 1.0);
            cursor.Skip((1.0 - proj.t1) * length);
        }
    }

    void DrawTriangle3D(IRendition& rendition, const PNT_3D& a, const PNT_3D& b, const PNT_3D& c) override
    {
        const PNT_3D pts[3] = {a, b, c};
        Face(rendition, pts);
    }

    void DrawFilledPolygon3D(IRendition& rendition, std::span<const PNT_3D> points) override
    {
        // Whole pixels, as a polygon of the display lists is filled.
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        std::vector<TPixelPoint> pixels;
        pixels.reserve(points.size());
        for (const PNT_3D& p : points) {
            PNT_3D q;
            if (rendition.ProjectPoint3D(p, q))
                pixels.push_back({vp.GetViewXInt(q.x), vp.GetViewYInt(q.y), q.z});
        }
        if (pixels.size() >= 3)
            DrawFilledPolygon(rendition, pixels, nullptr, {});
    }

    void DrawQuad3D(IRendition& rendition, const PNT_3D& a, const PNT_3D& b, const PNT_3D& c, const PNT_3D& d) override
    {
        const PNT_3D pts[4] = {a, b, c, d};
        Face(rendition, pts);
    }

    // --- texts ------------------------------------------------------------------------------------------

    void DrawVectorText(IRendition& rendition, const krt::String& text, const TTextVectInfos& infos) override
    {
        Surface s = Open(rendition);
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        WalkViewPlaneText(text, infos, vp.GetViewX(infos.origin.x), vp.GetViewY(infos.origin.y),
                          [&](const std::vector<PixelF>& stroke) { DrawStroke(s, stroke); });
    }

    void DrawVectorText3D(IRendition& rendition, const krt::String& text, const TTextVectInfos& infos) override
    {
        Surface s = Open(rendition);
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        std::vector<PixelF> projected;
        WalkSpaceText(text, infos, [&](const std::vector<PNT_3D>& stroke) {
            projected.clear();
            for (const PNT_3D& w : stroke) {
                PNT_3D q;
                projected.push_back(rendition.ProjectPoint3D(w, q)
                                        ? PixelF{vp.GetViewX(q.x), vp.GetViewY(q.y), q.z}
                                        : PixelF{std::numeric_limits<double>::quiet_NaN(), 0.0, 0.0});
            }
            DrawStroke(s, projected);
        });
    }

    void DrawTrueTypeText(IRendition& rendition, const MAT2& glyph, const krt::String& text, const PNT_3D& base,
                          double scale, bool) override
    {
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        const double bx = vp.GetViewX(base.x) + rendition.GetFontOffset().x();
        const double by = vp.GetViewY(base.y) + rendition.GetFontOffset().y();
        if (!std::isfinite(bx) || !std::isfinite(by) || std::abs(bx) > 1e7 || std::abs(by) > 1e7)
            return;
        PainterScope p(*this, rendition);
        if (!p)
            return;
        const double k = scale > 0.0 ? scale : 1.0;
        // Fixed point to a factor, in doubles: the least fixed value has no negative in its own type.
        const auto factor = [k](std::int32_t fixed) { return fixed / 65536.0 * k; };
        // The glyph matrix is y-up; the window is y-down.
        const QTransform t(factor(glyph.eM11), -factor(glyph.eM12), -factor(glyph.eM21), factor(glyph.eM22), bx + 0.5,
                           by + 0.5);
        // A text flattened to a line has no face to draw, and the font's rasteriser cannot take it.
        if (!t.isInvertible())
            return;
        p.Turn(t);
        const QString string = QString::fromUtf8(text.c_str());
        const QRectF box = t.mapRect(QFontMetricsF(rendition.GetFont()).boundingRect(string)).adjusted(-1, -1, 1, 1);
        NoteFront(rendition, RECT_2D(box.left(), box.top(), box.right(), box.bottom()));
        p->setFont(rendition.GetFont());
        p->setPen(QColor::fromRgb(rendition.GetPen().rgb));
        p->drawText(QPointF(0.0, 0.0), string);
    }

    // --- clouds, triangulations, images -----------------------------------------------------------------

    std::size_t DrawPointCloud(IRendition& rendition, const TPointCloud& cloud, bool forceColour,
                               std::uint32_t colour) override
    {
        if (cloud.cloud == nullptr)
            return 0;
        const krt::CPntCld& points = *cloud.cloud;
        Surface s = Open(rendition);
        const RECT_2D bounds = s.Bounds();
        if (!bounds.validRegion())
            return 0;
        const TRenditionPen& pen = rendition.GetPen();
        // Point colours as the pen would make them: the lock colour wins, exclusive-or shows them on the background.
        const std::uint32_t xorWith = pen.xorMode ? ColourToRgb(rendition.GetBkColor()) : 0;
        const bool locked = rendition.IsColorLocked();
        auto penOf = [&](std::uint32_t value) { return locked ? pen.rgb : ColourToRgb(value & 0xFFFFFFu) ^ xorWith; };
        const std::uint32_t forced = penOf(colour);
        const auto colourOf = [&](const TCloudHit& hit) {
            return forceColour ? forced : hit.colour == krt::CPntCld::kNoColor ? pen.rgb : penOf(hit.colour);
        };
        // A wide pen's spot reaches into the bounds from a point outside them: a part drawn again must draw the
        // spots that cross its edge, as the whole draw around it drew them.
        RECT_2D sampled = bounds;
        if (!s.Writes())
            sampled.inflate(s.Width());
        std::size_t drawn = 0;
        if (s.Writes()) {
            // Each band of rows is written by the thread that walked it.
            drawn = m_cloudSampler.Visit(points, *rendition.GetProjector(), *rendition.GetWndVpt(), bounds,
                                         kCloudPointsPerPixel,
                                         [&](std::span<const TCloudHit> band) { s.Dots(band, colourOf); });
        } else {
            const std::span<const TCloudHit> hits = m_cloudSampler.Sample(
                points, *rendition.GetProjector(), *rendition.GetWndVpt(), sampled, kCloudPointsPerPixel);
            s.Dots(hits, colourOf);
            drawn = hits.size();
        }
        if (points.GetNumSelPnts() > 0) {
            // Few, and each must be seen among millions: all of them, over the rest, as three by three pixels.
            s.SetColour(penOf(cloud.selectedColour));
            std::uint32_t left = points.GetNumSelPnts();
            for (std::uint32_t i = 0; i < points.GetNumPnts() && left > 0; ++i) {
                if (!points.IsPntSelected(i))
                    continue;
                --left;
                PixelF p;
                if (!Project(rendition, points.GetPnt(i), p))
                    continue;
                const double x = std::floor(p.x + 0.5), y = std::floor(p.y + 0.5);
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (x + dx >= bounds.xmin && x + dx <= bounds.xmax && y + dy >= bounds.ymin &&
                            y + dy <= bounds.ymax)
                            s.Dot({x + dx, y + dy, p.z});
            }
        }
        return drawn;
    }

    void DrawImage(IRendition& rendition, const TRenderImage& image, pix::enumInterpMode mode, TPixelRect& out) override
    {
        ResampleImage(rendition, image, QPointF(0.0, 0.0), mode, out);
    }

    void DrawImageAligned(IRendition& rendition, const TRenderImage& image, QPointF offset, pix::enumInterpMode mode,
                          TPixelRect& out) override
    {
        ResampleImage(rendition, image, offset, mode, out);
    }

private:
    ~CRendererGDI() override
    {
        for (const QImage* image : m_painted)
            CPicturePainters::End(image);
    }

    // The pass is over (or paused until its next slice): the painters it kept are ended, so that nothing is left
    // open on the pictures while others draw on them, resize them or let them go.
    void EndPass(IRendition& rendition)
    {
        m_keepPainters = false;
        CPicturePainters::End(rendition.GetBackImage());
        CPicturePainters::End(rendition.GetFrontImage());
        for (const QImage* image : m_painted)
            CPicturePainters::End(image);
        m_painted.clear();
    }

    // The painter kept on the picture: the one open there (another renderer's in its pass, perhaps), else one
    // begun now while this renderer is in a pass; null outside a pass.
    CPicturePainters::TKept* KeptPainter(QImage& image)
    {
        if (CPicturePainters::TKept* kept = CPicturePainters::Find(&image))
            return kept;
        if (!m_keepPainters)
            return nullptr;
        CPicturePainters::TKept* kept = CPicturePainters::Open(image);
        if (kept && std::find(m_painted.begin(), m_painted.end(), &image) == m_painted.end())
            m_painted.push_back(&image);
        return kept;
    }

    // The pens of wide strokes, kept from one primitive to the next: a pass uses few, and a pen made afresh for
    // each primitive costs an allocation and a comparison of every field when the painter takes it.
    const QPen& WidePen(std::uint32_t rgb, std::int32_t width, bool dashed, Qt::PenCapStyle cap)
    {
        for (const PenEntry& e : m_pens)
            if (e.rgb == rgb && e.width == width && e.dashed == dashed && e.cap == cap && e.used)
                return e.pen;
        PenEntry& e = m_pens[m_nextPen];
        m_nextPen = (m_nextPen + 1) % m_pens.size();
        e = {QPen(QColor::fromRgb(rgb), width, dashed ? Qt::DashLine : Qt::SolidLine, cap, Qt::RoundJoin),
             rgb,
             width,
             dashed,
             cap,
             true};
        return e.pen;
    }

    // A painter on the rendition's target for the duration of one primitive, drawing in device pixels.
    class PainterScope
    {
    public:
        PainterScope(CRendererGDI& renderer, IRendition& rendition)
        {
            if (QPainter* printer = rendition.GetPainter()) {
                m_painter = printer;
                printer->save();
                m_saved = true;
            } else if (QImage* image = renderer.Target(rendition)) {
                m_kept = renderer.KeptPainter(*image);
                if (m_kept) {
                    m_painter = &m_kept->painter;
                } else {
                    m_own.emplace(image);
                    m_painter = &*m_own;
                    m_painter->setWorldTransform(
                        QTransform::fromScale(1.0 / image->devicePixelRatio(), 1.0 / image->devicePixelRatio()));
                }
            }
            if (!m_painter)
                return;
            const ClipState& clip = renderer.Clip(rendition);
            if (m_kept) {
                // A kept painter has what the primitives before left it: each takes the mode and clip it needs.
                m_painter->setCompositionMode(rendition.GetPen().xorMode ? QPainter::RasterOp_SourceXorDestination
                                                                         : QPainter::CompositionMode_SourceOver);
                if (m_kept->clipStamp != clip.stamp) {
                    m_painter->setClipRegion(clip.region, Qt::ReplaceClip);
                    m_kept->clipStamp = clip.stamp;
                }
                return;
            }
            if (rendition.GetPen().xorMode)
                m_painter->setCompositionMode(QPainter::RasterOp_SourceXorDestination);
            m_painter->setClipRegion(clip.region, Qt::IntersectClip);
        }
        ~PainterScope()
        {
            if (m_saved)
                m_painter->restore();
            else if (m_turned)
                m_painter->setWorldTransform(m_kept->base);
        }
        // Turns what the primitive draws (a text); a kept painter goes back to device pixels afterwards.
        void Turn(const QTransform& t)
        {
            m_painter->setTransform(t, true);
            m_turned = m_kept != nullptr;
        }
        PainterScope(const PainterScope&) = delete;
        PainterScope& operator=(const PainterScope&) = delete;
        explicit operator bool() const { return m_painter != nullptr; }
        QPainter* operator->() const { return m_painter; }
        QPainter* get() const { return m_painter; }

    private:
        std::optional<QPainter> m_own;
        CPicturePainters::TKept* m_kept = nullptr;
        QPainter* m_painter = nullptr;
        bool m_saved = false;
        bool m_turned = false;
    };

    // Where one primitive draws: the raster writer for thin pens on a picture, else a painter.
    class Surface
    {
    public:
        Surface(CRendererGDI& renderer, IRendition& rendition) : m_renderer(renderer), m_rendition(rendition)
        {
            // The run's memory goes from one primitive to the next.
            m_run.swap(renderer.m_runMemory);
            m_front = !renderer.IsBuffered() && !rendition.GetPainter();
            const TRenditionPen& pen = rendition.GetPen();
            m_width = std::max(pen.width, 1);
            m_rgb = pen.rgb;
            const ClipState& clip = renderer.Clip(rendition);
            m_bounds = clip.bounds;
            const TPixelRect view = renderer.ViewportRect(rendition);
            m_frame = RECT_2D(view.left, view.top, view.right, view.bottom);
            m_depthKey = DepthKey(rendition);
            QImage* image = rendition.GetPainter() ? nullptr : renderer.Target(rendition);
            if (m_width == 1 && image && renderer.PrepareWriter(*image, clip)) {
                m_writer = &renderer.m_writer;
                m_writer->SetPen(m_rgb, pen.xorMode, pen.highlighted ? kHighlightPattern : 0xFFFF);
                // Each primitive starts its pattern afresh, so that drawing it again repeats it exactly.
                m_writer->SetPatternPhase(0);
                m_writer->SetDepthBuffer(renderer.IsFlat() && renderer.EnsureDepth(*image) ? renderer.m_depth.data()
                                                                                           : nullptr);
            } else {
                m_painter.emplace(renderer, rendition);
                m_dashed = pen.highlighted;
                ApplyPen();
            }
        }

        ~Surface()
        {
            FlushRun();
            m_run.swap(m_renderer.m_runMemory);
            if (!m_front || !m_touched.validRegion())
                return;
            RECT_2D r = m_touched;
            r.inflate(m_width);
            const RECT_2D cut = r.intersection(m_bounds);
            if (cut.validRegion())
                m_rendition.NoteDrawn({static_cast<std::int32_t>(cut.xmin), static_cast<std::int32_t>(cut.ymin),
                                       static_cast<std::int32_t>(cut.xmax), static_cast<std::int32_t>(cut.ymax)});
        }
        Surface(const Surface&) = delete;
        Surface& operator=(const Surface&) = delete;

        RECT_2D Bounds() const { return m_bounds; }
        // The pen's width in pixels.
        std::int32_t Width() const { return m_width; }
        // Where geometry is cut before it is drawn: the whole view, never the part being drawn. A segment or
        // polygon cut elsewhere starts from other rounded ends and may light other pixels; the clip keeps
        // what is drawn to the part.
        RECT_2D Frame() const { return m_frame; }

        // Dashes of a wide pen end square at their lengths, so that round ends do not fill the gaps.
        void UseFlatCaps()
        {
            m_cap = Qt::FlatCap;
            ApplyPen();
        }

        void SetColour(std::uint32_t rgb)
        {
            if (rgb == m_rgb)
                return;
            m_rgb = rgb;
            if (m_writer) {
                m_writer->SetPen(rgb, m_rendition.GetPen().xorMode, 0xFFFF);
            } else if (m_painter && *m_painter) {
                FlushRun();
                ApplyPen();
            }
        }

        void Dot(const PixelF& p)
        {
            if (!std::isfinite(p.x) || !std::isfinite(p.y))
                return;
            Touch(p);
            if (m_writer) {
                if (std::abs(p.x) < kFar && std::abs(p.y) < kFar)
                    m_writer->Pixel(std::llround(p.x), std::llround(p.y), m_depthKey(p.z));
                return;
            }
            if (!m_painter || !*m_painter || !Near(p))
                return;
            FlushRun();
            Spot(QPointF(p.x + 0.5, p.y + 0.5));
        }

        // Whether points go straight into the picture's bits; then Dots may be called from several threads at
        // once, each with pixels of its own.
        bool Writes() const { return m_writer != nullptr; }

        // Points on whole pixels of the bounds, one a pixel, each of its own colour (colourOf of the hit): the
        // writer takes them straight, the painter one by one.
        template <class ColourOf>
        void Dots(std::span<const TCloudHit> hits, ColourOf colourOf)
        {
            if (hits.empty())
                return;
            if (!m_writer) {
                for (const TCloudHit& hit : hits) {
                    SetColour(colourOf(hit));
                    Dot({static_cast<double>(hit.x), static_cast<double>(hit.y), hit.depth});
                }
                return;
            }
            std::int32_t x0 = hits.front().x, x1 = x0, y0 = hits.front().y, y1 = y0;
            for (const TCloudHit& hit : hits) {
                m_writer->Dot(hit.x, hit.y, colourOf(hit), m_depthKey(hit.depth));
                x0 = std::min(x0, hit.x), x1 = std::max(x1, hit.x);
                y0 = std::min(y0, hit.y), y1 = std::max(y1, hit.y);
            }
            const std::lock_guard lock(m_touchLock);
            Touch({static_cast<double>(x0), static_cast<double>(y0), 0.0});
            Touch({static_cast<double>(x1), static_cast<double>(y1), 0.0});
        }

        void Segment(const PixelF& a, const PixelF& b, bool skipLast)
        {
            if (!std::isfinite(a.x) || !std::isfinite(a.y) || !std::isfinite(b.x) || !std::isfinite(b.y))
                return;
            Touch(a);
            Touch(b);
            if (m_writer) {
                PixelF p = a, q = b;
                if (!CutFar(p, q))
                    return;
                m_writer->Line(std::llround(p.x), std::llround(p.y), std::llround(q.x), std::llround(q.y),
                               m_depthKey(p.z), m_depthKey(q.z),
                               skipLast && p.x == a.x && p.y == a.y && q.x == b.x && q.y == b.y);
                return;
            }
            if (!m_painter || !*m_painter)
                return;
            // Cut to the view grown by the pen, so Qt never sees far coordinates.
            RECT_2D r = m_frame;
            r.inflate(m_width + 2.0);
            // Most segments lie inside, where the cut would keep them whole (0 and 1).
            double t0 = 0.0, t1 = 1.0;
            const bool inside = r.inside(a) && r.inside(b);
            if (!inside && !ClipSegmentParams(r, a.x, a.y, b.x, b.y, t0, t1))
                return;
            const QPointF p(a.x + t0 * (b.x - a.x) + 0.5, a.y + t0 * (b.y - a.y) + 0.5);
            const QPointF q(a.x + t1 * (b.x - a.x) + 0.5, a.y + t1 * (b.y - a.y) + 0.5);
            // Segments that join are stroked as one polyline, so that a wide exclusive-or pen does not cancel
            // itself where its round ends overlap.
            if (m_run.isEmpty() || m_run.back() != p) {
                FlushRun();
                m_run << p;
            }
            // A segment of no length adds nothing to a solid stroke but its work (at a small scale most vertices
            // of a curve fall on the pixel of the one before): only a run of nothing else keeps one. A dashed pen
            // keeps them all, as its dashes are counted along the run.
            if (!m_dashed && m_run.size() == 2 && m_run[0] == m_run[1])
                m_run[1] = q;
            else if (m_dashed || q != m_run.back() || m_run.size() == 1)
                m_run << q;
        }

        // Strokes the pending run of joined segments.
        // A run of one place only (the segments of a curve too small to leave its pixel) is a round spot, as a
        // thin pen draws it a pixel: stroked, it would vanish. Dashes end flat and keep nothing of no length.
        void FlushRun()
        {
            if (m_run.size() >= 2 && m_painter && *m_painter) {
                if (m_cap != Qt::FlatCap &&
                    std::all_of(m_run.begin() + 1, m_run.end(), [&](const QPointF& p) { return p == m_run.front(); }))
                    Spot(m_run.front());
                else
                    (*m_painter)->drawPolyline(m_run);
            }
            m_run.clear();
        }

        // Whole pixels need no rounding and always fit the writer.
        void Segment(const TPixelPoint& a, const TPixelPoint& b, bool skipLast)
        {
            if (!m_writer) {
                Segment(ToF(a), ToF(b), skipLast);
                return;
            }
            Touch(ToF(a));
            Touch(ToF(b));
            m_writer->Line(a.x, a.y, b.x, b.y, m_depthKey(a.depth), m_depthKey(b.depth), skipLast);
        }

    private:
        // A dot of a wide pen is a round spot, also among dashes.
        void Spot(const QPointF& at)
        {
            QPainter& painter = *m_painter->get();
            if (m_cap == Qt::FlatCap) {
                painter.setPen(m_renderer.WidePen(m_rgb, m_width, m_dashed, Qt::RoundCap));
                painter.drawPoint(at);
                ApplyPen();
                return;
            }
            painter.drawPoint(at);
        }
        void ApplyPen()
        {
            if (m_painter && *m_painter)
                (*m_painter)->setPen(m_renderer.WidePen(m_rgb, m_width, m_dashed, m_cap));
        }
        void Touch(const PixelF& p)
        {
            if (!m_front || !m_bounds.validRegion())
                return;
            // Clamped at once: only the window part of a far point matters.
            m_touched.updateRegion(krt::geom::PNT_2D{std::clamp(p.x, m_bounds.xmin, m_bounds.xmax),
                                                     std::clamp(p.y, m_bounds.ymin, m_bounds.ymax)});
        }
        bool Near(const PixelF& p) const
        {
            return p.x >= m_bounds.xmin - m_width && p.x <= m_bounds.xmax + m_width && p.y >= m_bounds.ymin - m_width &&
                   p.y <= m_bounds.ymax + m_width;
        }
        // Cuts a segment to a frame far outside the window, only so that its ends fit 64-bit integers.
        static bool CutFar(PixelF& a, PixelF& b)
        {
            if (std::abs(a.x) < kFar && std::abs(a.y) < kFar && std::abs(b.x) < kFar && std::abs(b.y) < kFar)
                return true;
            double t0, t1;
            if (!ClipSegmentParams(RECT_2D(-kFar, -kFar, kFar, kFar), a.x, a.y, b.x, b.y, t0, t1))
                return false;
            const PixelF p{a.x + t0 * (b.x - a.x), a.y + t0 * (b.y - a.y), a.z + t0 * (b.z - a.z)};
            const PixelF q{a.x + t1 * (b.x - a.x), a.y + t1 * (b.y - a.y), a.z + t1 * (b.z - a.z)};
            a = p;
            b = q;
            return true;
        }

        CRendererGDI& m_renderer;
        IRendition& m_rendition;
        std::int32_t m_width = 1;
        bool m_dashed = false;
        Qt::PenCapStyle m_cap = Qt::RoundCap;
        std::uint32_t m_rgb = 0;
        RECT_2D m_bounds;
        RECT_2D m_frame;
        RECT_2D m_touched;
        DepthKey m_depthKey;
        std::mutex m_touchLock; // dots come from several threads
        bool m_front = false;
        QPolygonF m_run;
        CRasterWriter* m_writer = nullptr;
        std::optional<PainterScope> m_painter;
    };

    // The depth-clipped part of a world segment and the depths of its projected ends, so that a point of the
    // screen segment can be taken back to the world segment's parameter.
    struct SegmentProjection
    {
        double t0 = 0.0, t1 = 1.0;
        double hA = 1.0, hB = 1.0; // perspective divisors (z + d) / d of the ends; 1 in parallel
    };

    Surface Open(IRendition& rendition) { return Surface(*this, rendition); }

    QImage* Target(IRendition& rendition) const
    {
        return IsBuffered() ? rendition.GetBackImage() : rendition.GetFrontImage();
    }

    TPixelRect ViewportRect(IRendition& rendition) const
    {
        if (!m_viewportRect.IsEmpty())
            return m_viewportRect;
        int w = 0, h = 0;
        rendition.GetWndVpt()->GetViewportSize(w, h);
        if (w <= 0 || h <= 0) {
            if (QImage* image = rendition.GetPainter() ? nullptr : const_cast<CRendererGDI*>(this)->Target(rendition)) {
                w = image->width();
                h = image->height();
            }
        }
        return {0, 0, w - 1, h - 1};
    }

    // Tells the rendition what a primitive drew on the front picture (nothing for buffered renderers).
    void NoteFront(IRendition& rendition, const RECT_2D& drawn)
    {
        if (IsBuffered() || rendition.GetPainter() || !drawn.validRegion())
            return;
        const RECT_2D cut = drawn.intersection(Clip(rendition).bounds);
        if (cut.validRegion())
            rendition.NoteDrawn(
                {static_cast<std::int32_t>(std::floor(cut.xmin)), static_cast<std::int32_t>(std::floor(cut.ymin)),
                 static_cast<std::int32_t>(std::ceil(cut.xmax)), static_cast<std::int32_t>(std::ceil(cut.ymax))});
    }

    static QRect ToQRect(const TPixelRect& r) { return QRect(QPoint(r.left, r.top), QPoint(r.right, r.bottom)); }

    // The pixels a primitive may touch: viewport, rendition clip rectangle (unless clipping is off), the pass
    // rectangle and the union of the clip regions. Kept until one of them changes, as every primitive asks.
    struct ClipState
    {
        const IRendition* rendition = nullptr;
        TPixelRect viewport, clipRect, pass;
        std::uint64_t regionsVersion = ~0ull;
        bool clipOff = false;
        QRegion region;
        std::vector<CRasterWriter::Rect> rects;
        RECT_2D bounds;
        std::uint64_t stamp = 0; // new at each change, for the painters kept with this clip
    };

    const ClipState& Clip(IRendition& rendition)
    {
        ClipState& c = m_clip;
        const TPixelRect viewport = ViewportRect(rendition);
        if (c.rendition == &rendition && c.viewport == viewport && c.clipRect == rendition.GetClipRect() &&
            c.pass == m_passRect && c.regionsVersion == m_regionsVersion && c.clipOff == m_clipOff)
            return c;
        c.rendition = &rendition;
        c.viewport = viewport;
        c.clipRect = rendition.GetClipRect();
        c.pass = m_passRect;
        c.regionsVersion = m_regionsVersion;
        c.clipOff = m_clipOff;
        QRect base = ToQRect(viewport);
        if (!m_clipOff && !c.clipRect.IsEmpty())
            base &= ToQRect(c.clipRect);
        if (!m_passRect.IsEmpty())
            base &= ToQRect(m_passRect);
        if (m_regions.empty()) {
            c.region = QRegion(base);
        } else {
            c.region = QRegion();
            for (const TPixelRect& r : m_regions)
                c.region += ToQRect(r) & base;
        }
        c.rects.clear();
        for (const QRect& r : c.region)
            c.rects.push_back({r.left(), r.top(), r.right(), r.bottom()});
        const QRect b = c.region.boundingRect();
        c.bounds = b.isEmpty() ? RECT_2D() : RECT_2D(b.left(), b.top(), b.right(), b.bottom());
        c.stamp = CPicturePainters::NewClipStamp();
        m_writerBits = nullptr; // the writer's rectangles are stale
        return c;
    }

    // Points the shared raster writer at the picture and the clip; false when the picture cannot be written.
    bool PrepareWriter(QImage& image, const ClipState& clip)
    {
        // bits() also detaches a picture shared with a copy, so the pointer tells whether to bind again; a
        // picture reallocated in place may reuse the address with another size.
        const uchar* bits = image.bits();
        if (bits != m_writerBits || m_writerImage != &image || image.width() != m_writer.Width() ||
            image.height() != m_writer.Height()) {
            if (!m_writer.Bind(&image))
                return false;
            m_writerBits = bits;
            m_writerImage = &image;
            if (clip.rects.empty()) {
                const CRasterWriter::Rect none{0, 0, -1, -1};
                m_writer.SetClipRects(std::span(&none, 1));
            } else {
                m_writer.SetClipRects(clip.rects);
            }
        }
        return true;
    }

    bool EnsureDepth(const QImage& image)
    {
        const std::size_t n = static_cast<std::size_t>(image.width()) * static_cast<std::size_t>(image.height());
        if (m_depth.size() != n || m_depthWidth != image.width()) {
            m_depth.assign(n, std::numeric_limits<double>::infinity());
            m_depthWidth = image.width();
        }
        return n > 0;
    }
    void ClearDepth(IRendition& rendition)
    {
        if (QImage* image = rendition.GetPainter() ? nullptr : Target(rendition)) {
            EnsureDepth(*image);
            std::fill(m_depth.begin(), m_depth.end(), std::numeric_limits<double>::infinity());
        }
    }

    static double Clamp(double v) { return std::clamp(v, -kFar, kFar); }
    static PixelF ToF(const TPixelPoint& p) { return {static_cast<double>(p.x), static_cast<double>(p.y), p.depth}; }

    static bool Project(IRendition& rendition, const PNT_3D& world, PixelF& out)
    {
        PNT_3D q;
        if (!rendition.ProjectPoint3D(world, q))
            return false;
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        out = {vp.GetViewX(q.x), vp.GetViewY(q.y), q.z};
        return std::isfinite(out.x) && std::isfinite(out.y);
    }

    static bool ProjectSegment(IRendition& rendition, const PNT_3D& a, const PNT_3D& b, PixelF& pa, PixelF& pb,
                               SegmentProjection* proj)
    {
        PNT_3D p, q;
        double t0 = 0.0, t1 = 1.0;
        if (!rendition.GetProjector()->ProjectLine3DTo2D(a, b, p, q, &t0, &t1))
            return false;
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        pa = {vp.GetViewX(p.x), vp.GetViewY(p.y), p.z};
        pb = {vp.GetViewX(q.x), vp.GetViewY(q.y), q.z};
        if (proj) {
            proj->t0 = t0;
            proj->t1 = t1;
            const krt::geom::CProjSys& sys = rendition.GetProjSys();
            if (sys.IsPerspective()) {
                const double d = sys.GetTargetDistance();
                proj->hA = (p.z + d) / d;
                proj->hB = (q.z + d) / d;
            }
        }
        return true;
    }

    // Walks the cursor along the screen segment a-b that stands for `length` pattern units, drawing only the
    // part inside the window; the rest is skipped arithmetically.
    // A stretch that reaches the end of a segment joined by the next one leaves out the shared vertex's pixel,
    // which the next segment draws.
    void WalkSegment(Surface& s, CPatternCursor& cursor, const RECT_2D& window, const PixelF& a, const PixelF& b,
                     double length, const SegmentProjection* proj, bool joinsNext)
    {
        if (!(length > 0.0)) {
            return;
        }
        RECT_2D r = window;
        r.inflate(2.0);
        double s0, s1;
        if (!r.validRegion() || !ClipSegmentParams(r, a.x, a.y, b.x, b.y, s0, s1)) {
            cursor.Skip(length);
            return;
        }
        // Screen parameter s and pattern parameter u (fraction of length) differ only in perspective.
        const double hA = proj ? proj->hA : 1.0, hB = proj ? proj->hB : 1.0;
        auto toU = [&](double sp) { return sp * hA / ((1.0 - sp) * hB + sp * hA); };
        auto toS = [&](double u) { return u * hB / ((1.0 - u) * hA + u * hB); };
        const double u0 = toU(s0), u1 = toU(s1);
        const double visible = (u1 - u0) * length;
        const double pixelsPerUnit = std::hypot(b.x - a.x, b.y - a.y) / length;
        if (visible / cursor.Period() > kMaxDashes || cursor.Period() * pixelsPerUnit < kMinPeriodPixels) {
            cursor.Skip(length);
            s.Segment(Lerp(a, b, s0), Lerp(a, b, s1), joinsNext && s1 == 1.0);
            return;
        }
        cursor.Skip(u0 * length);
        const bool endsAtVertex = joinsNext && s1 == 1.0;
        cursor.Walk(
            visible,
            [&](double from, double to) {
                s.Segment(Lerp(a, b, toS(u0 + from / length)), Lerp(a, b, toS(u0 + to / length)),
                          endsAtVertex && to >= visible);
            },
            [&](double at) { s.Dot(Lerp(a, b, toS(u0 + at / length))); });
        cursor.Skip((1.0 - u1) * length);
    }

    static PixelF Lerp(const PixelF& a, const PixelF& b, double t)
    {
        return {a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), a.z + t * (b.z - a.z)};
    }

    static void DrawStroke(Surface& s, const std::vector<PixelF>& stroke)
    {
        if (stroke.size() == 1) {
            s.Dot(stroke[0]);
            return;
        }
        for (std::size_t i = 1; i < stroke.size(); ++i)
            s.Segment(stroke[i - 1], stroke[i], i + 1 < stroke.size());
    }

    // The part of a polygon in view coordinates that a perspective shows: in front of the eye and beyond the
    // front plane.
    static std::vector<PNT_3D> ClipPolygonToDepth(const std::vector<PNT_3D>& poly, const krt::geom::CProjSys& sys)
    {
        const double limit = std::max(sys.GetFrontPlane(), -sys.GetTargetDistance() * (1.0 - 1e-9));
        std::vector<PNT_3D> out;
        out.reserve(poly.size() + 1);
        for (std::size_t i = 0; i < poly.size(); ++i) {
            const PNT_3D& a = poly[i];
            const PNT_3D& b = poly[(i + 1) % poly.size()];
            const bool ia = a.z >= limit;
            if (ia)
                out.push_back(a);
            if (ia != (b.z >= limit)) {
                const double t = (limit - a.z) / (b.z - a.z);
                out.push_back({a.x + t * (b.x - a.x), a.y + t * (b.y - a.y), limit});
            }
        }
        return out;
    }

    // A planar face: lit and depth-buffered on a flat renderer, its outline otherwise.
    void Face(IRendition& rendition, std::span<const PNT_3D> pts)
    {
        if (!IsFlat() || !m_flatShading) {
            // Wireframe: the outline, each edge cut at the front plane on its own.
            std::vector<PNT_3D> ring(pts.begin(), pts.end());
            ring.push_back(pts[0]);
            DrawPolyline3D(rendition, ring);
            return;
        }
        // Shaded: the face is cut at the front plane as a polygon, in view coordinates, then projected.
        const C3DRndProjector& projector = *rendition.GetProjector();
        std::vector<PNT_3D> view;
        view.reserve(pts.size());
        for (const PNT_3D& p : pts)
            view.push_back(projector.ToView(p));
        if (projector.IsPerspective())
            view = ClipPolygonToDepth(view, projector.GetProjSys());
        if (view.size() < 3)
            return;
        std::vector<PixelF> screen;
        screen.reserve(view.size());
        const krt::geom::CWndVpt& vp = *rendition.GetWndVpt();
        for (const PNT_3D& v : view) {
            PNT_3D q;
            if (!projector.ViewToPlane(v, q))
                return;
            screen.push_back({vp.GetViewX(q.x), vp.GetViewY(q.y), q.z});
        }
        VECTOR_3D normal = (pts[1] - pts[0]).Cross(pts[2] - pts[0]);
        if (pts.size() == 4 && normal.Norm2() == 0.0)
            normal = (pts[2] - pts[0]).Cross(pts[3] - pts[0]);
        PNT_3D centre{0, 0, 0};
        for (const PNT_3D& p : pts)
            centre = {centre.x + p.x / pts.size(), centre.y + p.y / pts.size(), centre.z + p.z / pts.size()};
        const std::uint32_t base = rendition.GetPen().rgb;
        const std::uint32_t rgb =
            m_lights && !rendition.GetPen().xorMode ? m_lights->Shade(base, normal, centre) : base;
        FillPolygon(rendition, screen, rgb, nullptr, {});
    }

    // Fills a polygon of window pixels: triangles into the depth buffer on a flat renderer drawing a picture,
    // else a painter polygon clipped to the window first.
    void FillPolygon(IRendition& rendition, std::vector<PixelF> poly, std::uint32_t rgb, const QImage* pattern,
                     QPoint anchor)
    {
        if (poly.size() >= 2 && poly.front().x == poly.back().x && poly.front().y == poly.back().y)
            poly.pop_back();
        if (poly.size() < 3)
            return;
        if (!Clip(rendition).bounds.validRegion())
            return;
        // Cut at the frame of the whole view, never at the part being drawn: the painter rounds the vertices it
        // is given, so an edge cut elsewhere may light another pixel; the clip keeps the fill to the part.
        const TPixelRect view = ViewportRect(rendition);
        RECT_2D frame(view.left, view.top, view.right, view.bottom);
        frame.inflate(4.0);
        poly = ClipPolygonToRect(poly, frame);
        if (poly.size() < 3)
            return;
        const bool xorMode = rendition.GetPen().xorMode;
        RECT_2D drawn;
        for (const PixelF& v : poly)
            drawn.updateRegion(krt::geom::PNT_2D{v.x, v.y});
        NoteFront(rendition, drawn);
        QImage* image = rendition.GetPainter() ? nullptr : Target(rendition);
        if (IsFlat() && !pattern && image && IsConvexPolygon(poly)) {
            const ClipState& clip = Clip(rendition);
            if (clip.rects.empty())
                return;
            if (PrepareWriter(*image, clip)) {
                CRasterWriter& writer = m_writer;
                writer.SetPen(rgb, xorMode);
                writer.SetDepthBuffer(EnsureDepth(*image) ? m_depth.data() : nullptr);
                for (std::size_t i = 1; i + 1 < poly.size(); ++i) {
                    const double x[3] = {poly[0].x, poly[i].x, poly[i + 1].x};
                    const double y[3] = {poly[0].y, poly[i].y, poly[i + 1].y};
                    const DepthKey key(rendition);
                    const double z[3] = {key(poly[0].z), key(poly[i].z), key(poly[i + 1].z)};
                    writer.Triangle(x, y, z);
                }
                return;
            }
        }
        PainterScope p(*this, rendition);
        if (!p)
            return;
        // The writer samples a pixel at its integer coordinate and keeps a sample on the left or top edge,
        // Qt samples at the pixel's middle and keeps one on the right or bottom edge: a shift just short of half
        // a pixel makes both fill the same pixels, a rectangle from its first to before its last coordinate.
        constexpr double kToPainter = 0.5 - 1.0 / 1024.0;
        QPolygonF qpoly;
        for (const PixelF& v : poly)
            qpoly << QPointF(v.x + kToPainter, v.y + kToPainter);
        p->setPen(Qt::NoPen);
        if (pattern && !pattern->isNull()) {
            QBrush brush(*pattern);
            p->setBrushOrigin(anchor);
            p->setBrush(brush);
        } else {
            p->setBrush(QColor::fromRgb(rgb));
        }
        p->drawPolygon(qpoly);
    }

    // Draws a placed picture by inverse mapping: every window pixel inside the projected picture (and inside
    // its clip boundary) samples the level that suits the zoom.
    void ResampleImage(IRendition& rendition, const TRenderImage& image, QPointF offset, pix::enumInterpMode mode,
                       TPixelRect& out)
    {
        out = TPixelRect{};
        if (!image.levels || image.levels->IsNull())
            return;
        const int W = image.levels->Width(), H = image.levels->Height();
        // Picture pixel corners (u right, v down) to world: lower-left is the origin.
        auto world = [&](double u, double v) {
            return PNT_3D{image.origin.x + u * image.xStep.x + (H - v) * image.yStep.x,
                          image.origin.y + u * image.xStep.y + (H - v) * image.yStep.y,
                          image.origin.z + u * image.xStep.z + (H - v) * image.yStep.z};
        };
        const QPointF src[4] = {{0, 0}, {double(W), 0}, {double(W), double(H)}, {0, double(H)}};
        QPolygonF quad;
        for (const QPointF& c : src) {
            PixelF p;
            if (!Project(rendition, world(c.x(), c.y()), p))
                return;
            quad << QPointF(p.x + offset.x(), p.y + offset.y());
        }
        QTransform toWindow;
        if (!QTransform::quadToQuad(QPolygonF({src[0], src[1], src[2], src[3]}), quad, toWindow))
            return;
        bool invertible = false;
        const QTransform toImage = toWindow.inverted(&invertible);
        if (!invertible)
            return;
        const RECT_2D bounds = Clip(rendition).bounds;
        if (!bounds.validRegion())
            return;
        // The window pixels whose centres (whole coordinates) may fall inside the picture.
        const QRectF box = quad.boundingRect();
        const auto x0 = static_cast<std::int64_t>(std::max(std::ceil(box.left()), bounds.xmin));
        const auto x1 = static_cast<std::int64_t>(std::min(std::ceil(box.right()) - 1.0, bounds.xmax));
        const auto y0 = static_cast<std::int64_t>(std::max(std::ceil(box.top()), bounds.ymin));
        const auto y1 = static_cast<std::int64_t>(std::min(std::ceil(box.bottom()) - 1.0, bounds.ymax));
        if (x0 > x1 || y0 > y1)
            return;
        // The clip boundary as a window polygon.
        QPolygonF clip;
        for (const PNT_3D& c : image.clip) {
            PixelF p;
            if (Project(rendition, c, p))
                clip << QPointF(p.x + offset.x(), p.y + offset.y());
        }
        const ClipState& clipState = Clip(rendition);
        QImage tile(static_cast<int>(x1 - x0 + 1), static_cast<int>(y1 - y0 + 1), QImage::Format_ARGB32_Premultiplied);
        const bool any = ResampleTile(*image.levels, tile, QPoint(static_cast<int>(x0), static_cast<int>(y0)), toImage,
                                      mode, clip, clipState.rects.size() > 1 ? &clipState.region : nullptr);
        if (!any)
            return;
        out = {static_cast<std::int32_t>(x0), static_cast<std::int32_t>(y0), static_cast<std::int32_t>(x1),
               static_cast<std::int32_t>(y1)};
        NoteFront(rendition, RECT_2D(out.left, out.top, out.right, out.bottom));
        PainterScope p(*this, rendition);
        if (p)
            p->drawImage(QPointF(static_cast<double>(x0), static_cast<double>(y0)), tile);
    }

    Kind m_kind;
    IRendition* m_bound = nullptr;
    const CLightsManager* m_lights = nullptr;
    TPixelRect m_viewportRect;
    TPixelRect m_passRect;
    std::vector<TPixelRect> m_regions;
    std::uint64_t m_regionsVersion = 0;
    ClipState m_clip;
    CRasterWriter m_writer;
    CCloudSampler m_cloudSampler;
    const uchar* m_writerBits = nullptr;
    const QImage* m_writerImage = nullptr;
    std::vector<double> m_depth;
    int m_depthWidth = 0;
    double m_sceneDepth = 0.0;
    bool m_xor = false;
    bool m_clipOff = false;
    bool m_fixedInsert = false;
    bool m_flatShading = true;
    const void* m_entity = nullptr;
    // Between the beginning of a pass and its end, painters are kept on the pictures drawn on (m_painted).
    bool m_keepPainters = false;
    std::vector<const QImage*> m_painted;
    struct PenEntry
    {
        QPen pen;
        std::uint32_t rgb = 0;
        std::int32_t width = 0;
        bool dashed = false;
        Qt::PenCapStyle cap = Qt::RoundCap;
        bool used = false;
    };
    std::array<PenEntry, 4> m_pens;
    std::size_t m_nextPen = 0;
    QPolygonF m_runMemory;
};

} // namespace

krt::Ref<IRenderer> CreateRendererGDI()
{
    return krt::Ref<IRenderer>::Adopt(new CRendererGDI(Kind::Buffered));
}
krt::Ref<IRenderer> CreateRendererGDIFlat()
{
    return krt::Ref<IRenderer>::Adopt(new CRendererGDI(Kind::Flat));
}
krt::Ref<IRenderer> CreateRendererGDIFlatNoBuffer()
{
    return krt::Ref<IRenderer>::Adopt(new CRendererGDI(Kind::FlatNoBuffer));
}
krt::Ref<IRenderer> CreateRendererGDIDirect()
{
    return krt::Ref<IRenderer>::Adopt(new CRendererGDI(Kind::Direct));
}
} // namespace render
