/*
 * Maps a world window onto a pixel viewport and back, with y flipped because rows grow downwards.
 * The window, viewport size and isotropy are the inputs, and Update derives the scales from them,
 * widening the window itself where isotropy or a flat side demands it. Setters, zooms and pans
 * therefore change the inputs first and end in Update. Restoring a memento is the exception: it
 * copies the scales along with the rest.
 */
#include "platform/geometry/WndVpt.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace krt::geom {

namespace {

// The saved state of a viewport; the scales follow from it.
class CWndVptMemento final : public krt::IMemento
{
public:
    explicit CWndVptMemento(const CWndVpt& vpt) : state(vpt) {}
    CWndVpt state;
};

} // namespace

int RoundToPixel(double v)
{
    // Halves go up, so 2.5 gives 3 and -2.5 gives -2.
    const double r = std::floor(v + 0.5);
    // Written as a negation so that NaN lands here too. Both limits are tested before the cast,
    // which is undefined for values outside the int range.
    if (!(r >= std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (r > std::numeric_limits<int>::max())
        return std::numeric_limits<int>::max();
    return static_cast<int>(r);
}

CWndVpt::CWndVpt(const RECT_2D& window, int width, int height, bool isotropic)
    : m_window(window), m_width(width), m_height(height), m_isotropic(isotropic)
{
    Update();
}

void CWndVpt::SetWindowRect(const RECT_2D& window)
{
    // A single point gives no scale at all: a scaled viewport keeps its own and centres on the point.
    if (IsScaled() && window.validRegion() && window.xmin == window.xmax && window.ymin == window.ymax) {
        SetWindowCenter(window.center());
        return;
    }
    m_window = window;
    Update();
}

void CWndVpt::SetViewportSize(int width, int height)
{
    // Read before the size changes, since Update overwrites the scales. One scale is enough here
    // because Update leaves both equal in an isotropic viewport.
    const bool keepScale = m_isotropic && IsScaled();
    const double scale = m_sx;
    m_width = width;
    m_height = height;
    if (keepScale && width > 1 && height > 1) {
        const PNT_2D c = m_window.center();
        // At 2 pixels per unit, a new width of 101 gives a half width of 0.5 * 100 / 2 = 25 units.
        const double hw = 0.5 * (width - 1) / scale;
        const double hh = 0.5 * (height - 1) / scale;
        m_window = RECT_2D(c.x - hw, c.y - hh, c.x + hw, c.y + hh);
    }
    Update();
}

void CWndVpt::SetIsotropic(bool on)
{
    // Switching it off does not undo an earlier widening: the window stays as Update left it.
    m_isotropic = on;
    Update();
}

void CWndVpt::Update()
{
    // Cleared first, so that the early return below leaves the viewport unscaled.
    m_sx = m_sy = 0.0;
    const double w = m_window.xmax - m_window.xmin;
    const double h = m_window.ymax - m_window.ymin;
    if (!m_window.validRegion() || !(w > 0.0 || h > 0.0) || m_width < 2 || m_height < 2 || !std::isfinite(w) ||
        !std::isfinite(h))
        return;
    // The edges fall on the centres of the first and last pixel, hence width - 1 steps across the
    // window.
    m_sx = w > 0.0 ? (m_width - 1) / w : 0.0;
    m_sy = h > 0.0 ? (m_height - 1) / h : 0.0;
    // A window flat in one direction (a drawing of horizontal lines only) has no scale of its own there: it
    // takes the other direction's, whatever the isotropy, rather than leaving the viewport unscaled.
    const bool flat = !(m_sx > 0.0) || !(m_sy > 0.0);
    if (flat || (m_isotropic && m_sx != m_sy)) {
        // Widen the window in the direction that has room, about its centre.
        const double s = flat ? std::max(m_sx, m_sy) : std::min(m_sx, m_sy);
        const PNT_2D c = m_window.center();
        const double hw = 0.5 * (m_width - 1) / s;
        const double hh = 0.5 * (m_height - 1) / s;
        m_window = RECT_2D(c.x - hw, c.y - hh, c.x + hw, c.y + hh);
        m_sx = m_sy = s;
    }
}

double CWndVpt::GetPixelSize() const
{
    if (!IsScaled())
        return 0.0;
    return std::max(1.0 / m_sx, 1.0 / m_sy);
}

int CWndVpt::GetViewXInt(double x) const
{
    return RoundToPixel(GetViewX(x));
}

int CWndVpt::GetViewYInt(double y) const
{
    return RoundToPixel(GetViewY(y));
}

double CWndVpt::GetWorldX(double px) const
{
    return m_sx > 0.0 ? m_window.xmin + px / m_sx : m_window.xmin;
}

double CWndVpt::GetWorldY(double py) const
{
    return m_sy > 0.0 ? m_window.ymax - py / m_sy : m_window.ymax;
}

void CWndVpt::ZoomCenter(double factor)
{
    // The negated test also refuses NaN. Unlike ZoomPt, this needs no scale, so it works before
    // the viewport has a size.
    if (!(factor > 0.0) || !m_window.validRegion())
        return;
    const PNT_2D c = m_window.center();
    const double hw = 0.5 * (m_window.xmax - m_window.xmin) / factor;
    const double hh = 0.5 * (m_window.ymax - m_window.ymin) / factor;
    SetWindowRect(RECT_2D(c.x - hw, c.y - hh, c.x + hw, c.y + hh));
}

void CWndVpt::ZoomPt(double factor, double x, double y)
{
    if (!(factor > 0.0) || !IsScaled())
        return;
    // The world point under the pixel keeps its pixel: the window's edges move towards it by the factor.
    const double wx = GetWorldX(x);
    const double wy = GetWorldY(y);
    RECT_2D r;
    // With edges 0 and 100, the point at 20 and factor 2, the new edges are 10 and 60: the point
    // is still a fifth of the way across.
    r.xmin = wx - (wx - m_window.xmin) / factor;
    r.xmax = wx + (m_window.xmax - wx) / factor;
    r.ymin = wy - (wy - m_window.ymin) / factor;
    r.ymax = wy + (m_window.ymax - wy) / factor;
    SetWindowRect(r);
}

void CWndVpt::Pan(double dx, double dy)
{
    if (!m_window.validRegion())
        return;
    m_window.xmin += dx;
    m_window.xmax += dx;
    m_window.ymin += dy;
    m_window.ymax += dy;
    Update();
}

krt::Ref<krt::IMemento> CWndVpt::CreateMemento() const
{
    return krt::Ref<krt::IMemento>::Adopt(new CWndVptMemento(*this));
}

bool CWndVpt::HasChanged(const krt::IMemento& memento) const
{
    // The cast is unchecked, so the memento must come from CreateMemento of this class. Equality
    // leaves out the scales, which are derived.
    return !(static_cast<const CWndVptMemento&>(memento).state == *this);
}

void CWndVpt::OnSetMemento(const krt::IMemento& memento)
{
    const CWndVpt& saved = static_cast<const CWndVptMemento&>(memento).state;
    m_window = saved.m_window;
    m_width = saved.m_width;
    m_height = saved.m_height;
    m_isotropic = saved.m_isotropic;
    m_sx = saved.m_sx;
    m_sy = saved.m_sy;
}

void CWndVpt::SetWindowCenter(const PNT_2D& centre)
{
    const PNT_2D c = m_window.center();
    m_window = RECT_2D(m_window.xmin + centre.x - c.x, m_window.ymin + centre.y - c.y, m_window.xmax + centre.x - c.x,
                       m_window.ymax + centre.y - c.y);
    Update();
}

void CWndVpt::SetWindow(const PNT_2D& centre, double scaleX, double scaleY)
{
    if (!(scaleX > 0.0) || !(scaleY > 0.0) || m_width < 2 || m_height < 2)
        return;
    const double hw = 0.5 * (m_width - 1) / scaleX;
    const double hh = 0.5 * (m_height - 1) / scaleY;
    m_window = RECT_2D(centre.x - hw, centre.y - hh, centre.x + hw, centre.y + hh);
    Update();
}

void CWndVpt::SetRatioFactor(double factor)
{
    if (!(factor > 0.0) || !IsScaled())
        return;
    const PNT_2D c = m_window.center();
    // Solves (height - 1) / (2 hh) = m_sx * factor for hh.
    const double hh = 0.5 * (m_height - 1) / (m_sx * factor);
    m_window = RECT_2D(m_window.xmin, c.y - hh, m_window.xmax, c.y + hh);
    Update();
}

} // namespace krt::geom
