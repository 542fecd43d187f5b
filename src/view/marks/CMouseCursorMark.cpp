/*
 * Draws the view's cursor at a world position and takes it off again, either by inversion or by
 * saving the pixels under it. SelectShape turns cursor type and format into a drawer function,
 * which the mark keeps and Draw calls with the projected pixel position. The drawers go through
 * WithShape, which fetches the drawing manager and the cursor settings for each call. In the
 * saving variant the view's CViewRepository links two calls: Draw with MarkFlag::Draw fills it,
 * and Draw without that flag puts the square back, so they must come in pairs.
 */
#include "view/marks/CMouseCursorMark.h"

#include "core/CMouseCursorInfo.h"
#include "core/CSystemVars.h"
#include "platform/geometry/WndVpt.h"
#include "platform/render/CPicturePainters.h"
#include "platform/window/GDC.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/projector/IProjector.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

// The margin beyond the window within which a cursor is still drawn.
constexpr int kOffWindowMargin = 100;

// Shapes near the left or top edge have negative coordinates; the cast wraps them modulo 2^32, so
// -1 becomes 0xFFFFFFFF and the bits are kept.
std::uint32_t U(int v)
{
    return static_cast<std::uint32_t>(v);
}

// The values every shape is drawn with.
struct TShape
{
    CQuorViewDrawMgr& drawMgr;
    const CMouseCursorInfo& info;
    double ratio;

    void Colour(krt::GColor colour) const { drawMgr.DoSetColor(colour.Ref(), 0, false, false); }
    // A pixel line without its last pixel, as the shapes are laid out: the sides of a box and the arms that end
    // on it meet without a pixel drawn twice, which exclusive-or would take off again.
    void Line(int x1, int y1, int x2, int y2) const
    {
        const int dx = x2 - x1;
        const int dy = y2 - y1;
        const int steps = std::max(std::abs(dx), std::abs(dy));
        if (steps == 0)
            return;
        // Steps one pixel back along the line: from (0, 0) to (10, 4), steps is 10 and the line
        // drawn ends at (9, 4), as 4 / 10 rounds to 0.
        const int ex = x2 - static_cast<int>(std::lround(static_cast<double>(dx) / steps));
        const int ey = y2 - static_cast<int>(std::lround(static_cast<double>(dy) / steps));
        drawMgr.DoDrawLine(U(x1), U(y1), U(ex), U(ey));
    }
    void Box(int x, int y, int b) const
    {
        // The sides run round in one direction, so each starts on the corner pixel the previous
        // one left out. With b = 0 they have no length and nothing is drawn.
        Line(x - b, y - b, x + b, y - b);
        Line(x + b, y - b, x + b, y + b);
        Line(x + b, y + b, x - b, y + b);
        Line(x - b, y + b, x - b, y - b);
    }
    void Disc(int left, int top, int right, int bottom, krt::GColor colour) const
    {
        Colour(colour);
        drawMgr.DrawCircle(U(left), U(top), U(right), U(bottom), true);
    }
};

// The arm and disc sizes of the disc shapes, in the view's axis ratio.
struct TDiscSizes
{
    int L, h, w, Lx, g, gx, gy;

    explicit TDiscSizes(const TShape& s)
    {
        // Vertical sizes are divided by the ratio, which must not be 0, and horizontal ones
        // multiplied back from the truncated result. With ratio 0.5, pen weight 4 and aperture 3:
        // h = 8, w = 4, g = 6, gx = 3 + 4 = 7 and gy = 6 + 8 = 14.
        const double q = s.ratio;
        L = static_cast<int>(std::min<std::uint32_t>(s.info.GetSize(), CMouseCursorInfo::kMaxDiscSize) / q);
        h = static_cast<int>(s.info.GetPenWeight() / q);
        w = static_cast<int>(h * q);
        Lx = static_cast<int>(L * q);
        g = static_cast<int>(s.info.GetAperture() / q);
        gx = static_cast<int>(g * q) + w;
        gy = g + h;
    }
    // Arms run from the gap (gx, gy) out to (Lx, L); where the gap reaches that far they would
    // have no length or turn back inwards, so none are drawn.
    bool HasArms() const { return Lx - gx > 0 && L - gy > 0; }
};

// The outline and the main disc of shapes 3 to 6, centred slightly up and left.
void TwoDiscs(const TShape& s, const TDiscSizes& d, int x, int y)
{
    // The alternate colour goes first and one pixel wider on each side, leaving a rim round the
    // main disc. The main colour is set last and stays in force for the arms drawn next.
    s.Disc(x - d.w - 2, y - d.h - 2, x + d.w + 1, y + d.h + 1, s.info.GetAlterColor());
    s.Disc(x - d.w - 1, y - d.h - 1, x + d.w, y + d.h, s.info.GetColor());
}

template <class Body>
void WithShape(CQUORView& view, Body body)
{
    // Without a drawing manager the shape is silently left out. body runs before this returns, so
    // the drawers' lambdas may capture by reference.
    if (CQuorViewDrawMgr* drawMgr = view.GetViewDrawMgr())
        body(TShape{*drawMgr, GetMouseCursorInfo(), view.GetMouseCursorAxisRatio()});
}

void CrossArms(const TShape& s, CQUORView& view, int x, int y, int extra)
{
    const int size = static_cast<int>(s.info.GetSize());
    if (s.info.IsAllScreen()) {
        const QRect client = view.getClientRect();
        s.Line(x, 0, x, client.bottom());
        s.Line(0, y, client.right(), y);
    } else {
        // Line leaves out the last pixel: for x = 50 and size = 10, extra 0 covers 40 to 59, and
        // extra 1 covers 40 to 60, the same reach on both sides.
        s.Line(x - size, y, x + size + extra, y);
        s.Line(x, y - size, x, y + size + extra);
    }
}

} // namespace

// --- the save-under store

void CMouseCursorMark::CViewRepository::Save(CQUORView& view, int x, int y, int radius)
{
    // The store is 128 pixels wide, so the radius is capped at 63 and the side of the square at
    // 127.
    m_halfSide = std::clamp(radius, 0, (kSide - 1) / 2);
    m_side = 2 * m_halfSide + 1;
    m_x = x;
    m_y = y;
    QPainter painter(&m_pixels);
    painter.setCompositionMode(QPainter::CompositionMode_Source);
    painter.drawImage(QPoint(0, 0), view.Surface().Front(), QRect(x - m_halfSide, y - m_halfSide, m_side, m_side));
}

void CMouseCursorMark::CViewRepository::Restore(CQUORView& view) const
{
    // Nothing has been saved yet. A restore does not empty the store, so a second one puts the
    // same pixels back.
    if (m_side == 0)
        return;
    const QRect target(m_x - m_halfSide, m_y - m_halfSide, m_side, m_side);
    krt::GSurface& surface = view.Surface();
    {
        // The picture takes one painter at a time: a renderer's kept one is ended first.
        render::CPicturePainters::End(&surface.Front());
        QPainter painter(&surface.Front());
        painter.setCompositionMode(QPainter::CompositionMode_Source);
        painter.drawImage(target.topLeft(), m_pixels, QRect(0, 0, m_side, m_side));
    }
    surface.Damage(target.intersected(surface.Rect()));
}

// --- the mark

CMouseCursorMark::ShapeDrawer CMouseCursorMark::SelectShape(std::uint32_t cursorType, std::uint32_t format,
                                                            bool& inverted)
{
    const std::uint32_t kind = cursorType & CursorKind::Mask;
    inverted = true;
    // The pick box is chosen before the format is looked at, so a disc setting does not change it.
    if (kind == CursorKind::PickBox)
        return &CursorShapes::PickBox;
    switch (static_cast<CursorFormat>(format)) {
    case CursorFormat::CrossHair:
        if (kind == CursorKind::Snapping)
            return &CursorShapes::SnappingCrossHair;
        if (kind == CursorKind::CrossHairWithBox)
            return &CursorShapes::CrossHairWithPickBox;
        return &CursorShapes::PlainCrossHair;
    case CursorFormat::Disc:
        inverted = false;
        return &CursorShapes::Disc;
    case CursorFormat::DiscArms:
        inverted = false;
        return &CursorShapes::DiscArms;
    case CursorFormat::DiscDiagonalArms:
        inverted = false;
        return &CursorShapes::DiscDiagonalArms;
    case CursorFormat::DiscRing:
        inverted = false;
        return &CursorShapes::DiscRing;
    case CursorFormat::DiscBrackets:
        inverted = false;
        return &CursorShapes::DiscBrackets;
    }
    return nullptr;
}

CMouseCursorMark::CMouseCursorMark(ShapeDrawer drawer, const krt::geom::PNT_3D& position)
    : m_position(position), m_drawer(drawer)
{}

void CMouseCursorMark::Draw(CQUORView* view, std::uint32_t flags)
{
    CQuorViewDrawMgr* drawMgr = view ? view->GetViewDrawMgr() : nullptr;
    const IProjector* projector = view ? view->GetProjector() : nullptr;
    krt::geom::PNT_2D projected;
    if (!drawMgr || !projector || !projector->to2D(m_position, projected))
        return;
    const bool recording = drawMgr->DoEnableDisplayList(true);
    const CMouseCursorInfo& info = GetMouseCursorInfo();
    const krt::geom::CWndVpt& viewport = *view->GetWndVpt();
    int width = 0;
    int height = 0;
    viewport.GetViewportSize(width, height);
    const double vx = viewport.GetViewX(projected.x);
    const double vy = viewport.GetViewY(projected.y);
    // For size 20, search size 5 and a window 800 wide the margin is 120, and vx must lie between
    // -120 and 920. The test uses the double values, so far-off positions are not turned into
    // integers.
    const double margin = std::max(info.GetSize(), info.GetSearchSize()) + kOffWindowMargin;
    if (-margin < vx && vx < width + margin && -margin < vy && vy < height + margin) {
        const int x = viewport.GetViewXInt(projected.x);
        const int y = viewport.GetViewYInt(projected.y);
        if ((flags & MarkFlag::Invertible) != 0) {
            // Exclusive-or undoes itself: the same call draws the cursor and, made again at the
            // same place, removes it, so the Draw flag is not looked at.
            drawMgr->DoBeginDraw(true, true, true);
            m_drawer(*view, nullptr, x, y);
            drawMgr->DoEndDraw(true);
        } else if ((flags & MarkFlag::Draw) != 0) {
            // Saving has to come before drawing, or the store would hold the cursor itself and
            // Restore would bring it back.
            view->GetCursorMarkViewRepository().Save(*view, x, y, static_cast<int>(info.GetSize()));
            drawMgr->DoBeginDraw(false, true, true);
            m_drawer(*view, drawMgr->GetDC(), x, y);
            drawMgr->DoEndDraw(true);
        } else {
            view->GetCursorMarkViewRepository().Restore(*view);
        }
    }
    drawMgr->DoEnableDisplayList(recording);
}

// --- the shapes

namespace CursorShapes {

void PlainCrossHair(CQUORView& view, krt::GDC*, int x, int y)
{
    WithShape(view, [&](const TShape& s) {
        s.Colour(s.info.GetColor());
        CrossArms(s, view, x, y, 0);
    });
}

void SnappingCrossHair(CQUORView& view, krt::GDC*, int x, int y)
{
    WithShape(view, [&](const TShape& s) {
        s.Colour(s.info.GetColor());
        const int size = static_cast<int>(s.info.GetSize());
        const int b = static_cast<int>(s.info.GetSearchSize());
        int left = x - size;
        int top = y - size;
        int right = x + size + 1;
        int bottom = y + size + 1;
        if (s.info.IsAllScreen()) {
            const QRect client = view.getClientRect();
            left = 0;
            top = 0;
            right = client.right();
            bottom = client.bottom();
        }
        // The left, right and upper arms end on a box side, whose pixel Line leaves out for the
        // box to draw; the lower arm runs outward and so starts one pixel below its side.
        s.Line(left, y, x - b, y);
        s.Line(right, y, x + b, y);
        s.Line(x, top, x, y - b);
        s.Line(x, y + b + 1, x, bottom);
        s.Box(x, y, b);
    });
}

void PickBox(CQUORView& view, krt::GDC*, int x, int y)
{
    WithShape(view, [&](const TShape& s) {
        s.Colour(s.info.GetColor());
        s.Box(x, y, static_cast<int>(s.info.GetSearchSize()));
    });
}

void CrossHairWithPickBox(CQUORView& view, krt::GDC*, int x, int y)
{
    WithShape(view, [&](const TShape& s) {
        s.Colour(s.info.GetColor());
        CrossArms(s, view, x, y, 1);
        s.Box(x, y, static_cast<int>(s.info.GetSearchSize()));
    });
}

void Disc(CQUORView& view, krt::GDC*, int x, int y)
{
    WithShape(view, [&](const TShape& s) {
        const TDiscSizes d(s);
        s.Disc(x - d.w - 1, y - d.h - 1, x + d.w + 2, y + d.h + 2, s.info.GetAlterColor());
        s.Disc(x - d.w, y - d.h, x + d.w + 1, y + d.h + 1, s.info.GetColor());
        s.drawMgr.DoDrawPixel(x, y);
    });
}

void DiscArms(CQUORView& view, krt::GDC*, int x, int y)
{
    WithShape(view, [&](const TShape& s) {
        const TDiscSizes d(s);
        TwoDiscs(s, d, x, y);
        if (d.HasArms()) {
            // Every arm runs outward, so Line leaves out the outermost pixel on all four sides and
            // the cross stays symmetric: with gx = 7 and Lx = 20 it covers x + 7 to x + 19 and x -
            // 7 to x - 19.
            s.Line(x + d.gx, y, x + d.Lx, y);
            s.Line(x, y + d.gy, x, y + d.L);
            s.Line(x - d.gx, y, x - d.Lx, y);
            s.Line(x, y - d.gy, x, y - d.L);
        }
        s.drawMgr.DoDrawPixel(x, y);
    });
}

void DiscDiagonalArms(CQUORView& view, krt::GDC*, int x, int y)
{
    WithShape(view, [&](const TShape& s) {
        const TDiscSizes d(s);
        TwoDiscs(s, d, x, y);
        if (d.HasArms()) {
            s.Line(x + d.gx + 1, y + d.gy + 1, x + d.Lx - 1, y + d.L - 1);
            s.Line(x - d.gx - 1, y + d.gy + 1, x - d.Lx + 1, y + d.L - 1);
            s.Line(x - d.gx - 1, y - d.gy - 1, x - d.Lx + 1, y - d.L + 1);
            s.Line(x + d.gx + 1, y - d.gy - 1, x + d.Lx - 1, y - d.L + 1);
        }
        s.drawMgr.DoDrawPixel(x, y);
    });
}

void DiscRing(CQUORView& view, krt::GDC*, int x, int y)
{
    WithShape(view, [&](const TShape& s) {
        const TDiscSizes d(s);
        TwoDiscs(s, d, x, y);
        // The same condition as HasArms, written out: the first term is Lx - gx, the second L -
        // gy. A ring that does not reach beyond the gap is left out.
        if (d.Lx - static_cast<int>(d.g * s.ratio) - d.w > 0 && d.L - d.g - d.h > 0)
            s.drawMgr.DrawCircle(U(x - d.Lx), U(y - d.L), U(x + d.Lx), U(y + d.L), false);
        s.drawMgr.DoDrawPixel(x, y);
    });
}

void DiscBrackets(CQUORView& view, krt::GDC*, int x, int y)
{
    WithShape(view, [&](const TShape& s) {
        const TDiscSizes d(s);
        TwoDiscs(s, d, x, y);
        if (d.HasArms()) {
            const int L = d.L;
            const int Lx = d.Lx;
            // Two lines meet at each corner, and at least one of them starts there; otherwise Line
            // would leave the corner pixel empty. The top left pixel is drawn twice, which would
            // matter only under inversion, and SelectShape reports this shape as not inverted.
            s.Line(x - Lx, y - L, x - d.gx, y - L);
            s.Line(x - Lx, y - L, x - Lx, y - d.gy);
            s.Line(x - Lx, y + d.gy, x - Lx, y + L);
            s.Line(x - Lx, y + L, x - d.gx, y + L);
            s.Line(x + d.gx, y + L, x + Lx, y + L);
            s.Line(x + Lx, y + L, x + Lx, y + d.gy);
            s.Line(x + d.gx, y - L, x + Lx, y - L);
            s.Line(x + Lx, y - L, x + Lx, y - d.gy);
        }
        s.drawMgr.DoDrawPixel(x, y);
    });
}

} // namespace CursorShapes
