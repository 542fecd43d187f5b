/*
 * Draws each kind of mark straight onto a view when Draw is called. Except for the image mark, a
 * draw opens a pass on the view's drawing manager, sets the pass's colour, sends its strokes or
 * text and closes the pass. CMarkPass ties opening and closing to a scope, so an early return
 * closes the pass too. The marks keep their geometry unchanged between draws and take projection
 * and scales anew from the view each time. The image mark makes its entity first and then opens
 * and closes the pass by hand.
 */
#include "view/marks/Marks.h"

#include "core/CQUOR.h"
#include "core/api/EntityCreation.h"
#include "platform/geometry/WndVpt.h"
#include "platform/image/CQUORImage.h"
#include "platform/model/entities/CEntImage.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/projector/IProjector.h"

#include <cmath>
#include <limits>
#include <numbers>

namespace {

// The angles of the cross mark are stored with this factor, not the full-precision one.
constexpr double kDegreesToRadians = 0.01745329251994;
// Goes together with kCircleStep: CCircleMark::Draw adds that step this many times to come back to
// its first point, 64 * 0.0981747704 = 6.2831853.
constexpr int kCircleChords = 64;
constexpr double kCircleStep = 0.09817477042468103; // 2 pi / 64
constexpr double kImageMarkSize = 0.25;

// One immediate pass of a mark: exclusive-or for an invertible mark; the mark's colour when drawing or
// inverting, the background when a plain mark is erased.
class CMarkPass
{
public:
    // Without a view or a drawing manager nothing is begun and the pass tests false; a caller has
    // to make that test before using operator->, which would give null.
    CMarkPass(CQUORView* view, std::uint32_t flags, std::uint32_t colour)
        : m_drawMgr(view ? view->GetViewDrawMgr() : nullptr)
    {
        if (!m_drawMgr)
            return;
        m_drawMgr->DoBeginDraw((flags & MarkFlag::Invertible) != 0, true, true);
        // Flags with neither Draw nor Invertible mean an erase. An invertible mark keeps its own
        // colour both times, because exclusive-or with the same value twice restores what was
        // there: 0x0F ^ 0x35 = 0x3A, and 0x3A ^ 0x35 = 0x0F.
        m_colour = (flags & (MarkFlag::Draw | MarkFlag::Invertible)) != 0 ? colour
                                                                          : view->GetQUOR().GetClrGrphWndBkGrnd().Ref();
    }
    ~CMarkPass()
    {
        if (m_drawMgr)
            m_drawMgr->DoEndDraw(true);
    }
    // A copy would end the same pass a second time.
    CMarkPass(const CMarkPass&) = delete;
    CMarkPass& operator=(const CMarkPass&) = delete;

    CQuorViewDrawMgr* operator->() const noexcept { return m_drawMgr; }
    explicit operator bool() const noexcept { return m_drawMgr != nullptr; }
    std::uint32_t Colour() const noexcept { return m_colour; }

private:
    CQuorViewDrawMgr* m_drawMgr;
    std::uint32_t m_colour = 0;
};

// Display-list recording switched on for one scope (the previous state put back).
class CRecording
{
public:
    // The call that switches recording on returns the state it replaced, so a scope opened while
    // recording is already on leaves it on.
    explicit CRecording(CQuorViewDrawMgr& drawMgr) : m_drawMgr(drawMgr), m_previous(drawMgr.DoEnableDisplayList(true))
    {}
    ~CRecording() { m_drawMgr.DoEnableDisplayList(m_previous); }
    CRecording(const CRecording&) = delete;
    CRecording& operator=(const CRecording&) = delete;

private:
    CQuorViewDrawMgr& m_drawMgr;
    bool m_previous;
};

krt::geom::PNT_2D Plan(const krt::geom::PNT_3D& p)
{
    return {p.x, p.y};
}

} // namespace

CLine2DMark::CLine2DMark(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, std::uint32_t lineWeight,
                         std::uint32_t colour)
    : m_a(a), m_b(b), m_lineWeight(lineWeight), m_colour(colour)
{}

// Sends x and y as they stand, with no use of the projector; CLineMark draws the same two members
// with their z.
void CLine2DMark::Draw(CQUORView* view, std::uint32_t flags)
{
    CMarkPass pass(view, flags, m_colour);
    if (!pass)
        return;
    pass->DoSetMarkColor(pass.Colour(), m_lineWeight, false);
    pass->DoDrawLine2D(Plan(m_a), Plan(m_b));
}

void CLineMark::Draw(CQUORView* view, std::uint32_t flags)
{
    CMarkPass pass(view, flags, m_colour);
    if (!pass)
        return;
    pass->DoSetMarkColor(pass.Colour(), m_lineWeight, false);
    // Declared after the pass and so destroyed before it: the recording state is put back while
    // the pass is still open.
    CRecording recording(*view->GetViewDrawMgr());
    pass->DrawLine3D(m_a, m_b);
}

CCrossMark::CCrossMark(const krt::geom::PNT_3D& point, int size, double angle1Degrees, double angle2Degrees,
                       std::uint32_t colour)
    : m_point(point), m_angle1(angle1Degrees * kDegreesToRadians), m_angle2(angle2Degrees * kDegreesToRadians),
      m_size(size), m_colour(colour)
{}

void CCrossMark::Draw(CQUORView* view, std::uint32_t flags)
{
    CMarkPass pass(view, flags, m_colour);
    if (!pass)
        return;
    pass->DoSetMarkColor(pass.Colour(), 0, false);
    const IProjector* projector = view->GetProjector();
    krt::geom::PNT_2D projected;
    if (!projector || !projector->to2D(m_point, projected))
        return;
    const krt::geom::CWndVpt& viewport = *view->GetWndVpt();
    // The whole mark depends on its centre: with the point off the window, a stroke that would
    // reach in over the edge is not drawn either.
    if (!viewport.GetWindowRect().inside(projected))
        return;
    const int x = viewport.GetViewXInt(projected.x);
    const int y = viewport.GetViewYInt(projected.y);
    CRecording recording(*view->GetViewDrawMgr());
    // Both ends are offset from the same pixel, so a stroke is centred on the point and its length
    // does not follow the zoom. Size 10 at 45 degrees gives 10 * 0.7071 = 7.07, so dx = dy = 7 and
    // the stroke runs from (x - 7, y - 7) to (x + 7, y + 7).
    for (const double angle : {m_angle1, m_angle2}) {
        const int dx = krt::geom::RoundToPixel(m_size * std::cos(angle));
        const int dy = krt::geom::RoundToPixel(m_size * std::sin(angle));
        pass->DoDrawLine(static_cast<std::uint32_t>(x - dx), static_cast<std::uint32_t>(y - dy),
                         static_cast<std::uint32_t>(x + dx), static_cast<std::uint32_t>(y + dy));
    }
}

CCircleMark::CCircleMark(const krt::geom::CIRCLE_3D& circle, std::uint32_t lineWeight, std::uint32_t colour)
    : m_circle(circle), m_lineWeight(lineWeight), m_colour(colour)
{}

void CCircleMark::Draw(CQUORView* view, std::uint32_t flags)
{
    CMarkPass pass(view, flags, m_colour);
    if (!pass)
        return;
    pass->DoSetMarkColor(pass.Colour(), 0, false);
    const IProjector* projector = view->GetProjector();
    if (!projector)
        return;
    const krt::geom::PNT_3D& c = m_circle.centre;
    const double r = m_circle.radius;
    // The angle-sum formulas turn one point round the circle, so sine and cosine are computed once
    // instead of at each chord.
    const double stepCos = std::cos(kCircleStep);
    const double stepSin = std::sin(kCircleStep);
    double cosA = 1.0;
    double sinA = 0.0;
    krt::geom::PNT_2D previous;
    bool havePrevious = projector->to2D({c.x + r, c.y, c.z}, previous);
    for (int i = 1; i <= kCircleChords; ++i) {
        // Kept aside because the sine on the next line still needs the old cosA. The first step
        // takes (1, 0) to about (0.99518, 0.09802).
        const double nextCos = cosA * stepCos - sinA * stepSin;
        sinA = sinA * stepCos + cosA * stepSin;
        cosA = nextCos;
        krt::geom::PNT_2D next;
        const bool projected = projector->to2D({c.x + r * cosA, c.y + r * sinA, c.z}, next);
        // A chord needs both ends: a point that cannot be projected leaves out the two chords
        // meeting there, and the circle goes on after it.
        if (projected && havePrevious)
            pass->DoDrawLine2D(previous, next);
        previous = next;
        havePrevious = projected;
    }
}

CTextMark::CTextMark(const qor::TEXT_3D& text, bool fitToView, std::uint32_t colour)
    : m_text(text), m_fitToView(fitToView), m_colour(colour)
{}

void CTextMark::Draw(CQUORView* view, std::uint32_t flags)
{
    CMarkPass pass(view, flags, m_colour);
    if (!pass)
        return;
    pass->DoSetMarkColor(pass.Colour(), 0, false);
    if (!m_fitToView) {
        pass->DoDrawText(m_text);
        return;
    }
    // A viewport whose x and y scales differ would distort the text: the copy is corrected for it.
    double sx = 0.0;
    double sy = 0.0;
    view->GetWndVpt()->GetScaleFactors(sx, sy);
    // Written as negations so that a NaN scale also takes this way out; a zero scale would be a
    // divisor below.
    if (!(sx > 0.0) || !(sy > 0.0)) {
        pass->DoDrawText(m_text);
        return;
    }
    // The height is divided by the scale, so it holds on screen at any zoom. With sx = 2, sy = 1
    // and no rotation, r = 0.5, stretch = 1, width = (h/2)^2 / (h^2/2) = 0.5 and the height is
    // (h/2) / 0.5 = h. With equal scales the rotation stays, the width factor is 1 and the height
    // is h / sx.
    const double r = sy / sx;
    const double h = m_text.Context().GetHeight();
    const double a = m_text.Context().GetRotate();
    const double s = std::sin(a);
    const double c = std::cos(a);
    double rotation = std::atan2(s / r, c);
    if (rotation < 0.0)
        rotation += 2.0 * std::numbers::pi;
    const double stretch = (s * s) / (r * r) + c * c;
    const double width = stretch * (h / sx) * (h / sx) / (h * h / (sx * sy));
    // The correction goes into a copy, since the next draw must start again from the original
    // height and rotation. The width factor and oblique angle of the text are replaced, not
    // combined.
    qor::TEXT_3D fitted = m_text;
    fitted.Context().SetRotate(rotation);
    fitted.Context().SetWidthFactor(width);
    fitted.Context().SetHeight(std::sqrt(stretch * (h / sx) * (h / sx)) / width);
    fitted.Context().SetOblique(0.0);
    pass->DoDrawText(fitted);
}

CImageMark::CImageMark(const krt::geom::PNT_3D& point, krt::String bitmapName)
    : m_point(point), m_bitmapName(std::move(bitmapName))
{}

// Defined here, where CEntImage is a complete type; the header just declares it, and the reference
// held has to release it.
CImageMark::~CImageMark() = default;

void CImageMark::Draw(CQUORView* view, std::uint32_t flags)
{
    m_image.reset();
    CQuorViewDrawMgr* drawMgr = view ? view->GetViewDrawMgr() : nullptr;
    if (!drawMgr)
        return;
    double sx = 0.0;
    double sy = 0.0;
    view->GetWndVpt()->GetScaleFactors(sx, sy);
    // These returns come before DoBeginDraw, so no pass is left open by them.
    if (!(sx > 0.0))
        return;
    // The size shrinks as the scale grows, which keeps the picture the same on screen: 0.25 / 0.5
    // = 0.5 units at scale 0.5, but 0.25 / 5 = 0.05 at scale 5.
    m_image = CreateEntImage(view->GetQUOR(), m_bitmapName, m_point, krt::geom::VECTOR_3D::VctXAxis,
                             krt::geom::VECTOR_3D::VctYAxis, kImageMarkSize / sx, true);
    if (!m_image)
        return;
    const bool xorMode = (flags & MarkFlag::Invertible) != 0;
    drawMgr->DoBeginDraw(xorMode, true, true);
    // Inside the direct pass the current renderer is the direct one of the view's family.
    drawMgr->DrawImageInView(nullptr, dynamic_cast<CQUORImage*>(m_image->GetImage()), m_image.get());
    drawMgr->DoEndDraw(true);
}

CPolylineSegmentMark::CPolylineSegmentMark(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, double width,
                                           std::uint32_t colour)
    : m_width(width), m_a(a), m_b(b), m_colour(colour)
{}

void CPolylineSegmentMark::Draw(CQUORView* view, std::uint32_t flags)
{
    CMarkPass pass(view, flags, m_colour);
    if (!pass)
        return;
    CRecording recording(*view->GetViewDrawMgr());
    pass->DoSetMarkColor(pass.Colour(), 0, false);
    // Measured in plan, without z, because the band is widened level; each end keeps its own z, so
    // a sloping segment gives a sloping band.
    const double length = std::hypot(m_b.x - m_a.x, m_b.y - m_a.y);
    // Ends that share x and y give no plan direction to widen along: the axis alone.
    if (!(m_width > 0.0) || !(length > 0.0)) {
        pass->DrawLine3D(m_a, m_b);
        return;
    }
    // The axis direction turned by a quarter and scaled to the width. From (0, 0) to (10, 0) with
    // width 2, ox = 0 and oy = 2, so the corners are (0, 2), (0, -2), (10, -2) and (10, 2), a band
    // 4 across.
    const double ox = m_width * (m_b.y - m_a.y) / length;
    const double oy = m_width * (m_b.x - m_a.x) / length;
    const krt::geom::PNT_3D corners[4] = {{m_a.x - ox, m_a.y + oy, m_a.z},
                                          {m_a.x + ox, m_a.y - oy, m_a.z},
                                          {m_b.x + ox, m_b.y - oy, m_b.z},
                                          {m_b.x - ox, m_b.y + oy, m_b.z}};
    for (int i = 0; i < 4; ++i)
        pass->DrawLine3D(corners[i], corners[(i + 1) % 4]);
}
