/*
 * Fits a window of integer cells around a view rectangle and keeps it for as long as it still
 * serves. UpdateLocalOriginWindow is the usual entry: it tests the current window and rebuilds it
 * through SetLocalOriginWindow. Move shifts window and origin together and stacks the previous
 * pair, so pushes and pops have to balance.
 */
#include "displaylist/util/CLocalOriginStack.h"

namespace displaylist {

namespace {
constexpr double kEnlargement = 1000.0;
constexpr double kCellSteps = 2147483648.0; // 2^31
constexpr double kGuardCells = 2.0;
} // namespace

CLocalOriginStack::CLocalOriginStack(const CLocalOriginStack& other)
    : m_window(other.m_window), m_origin(other.m_origin), m_cellWidth(other.m_cellWidth),
      m_cellHeight(other.m_cellHeight), m_valid(other.m_valid)
{}

CLocalOriginStack& CLocalOriginStack::operator=(const CLocalOriginStack& other)
{
    if (this != &other) {
        m_window = other.m_window;
        m_origin = other.m_origin;
        m_cellWidth = other.m_cellWidth;
        m_cellHeight = other.m_cellHeight;
        m_valid = other.m_valid;
        // Runs inside the self-assignment test, since clearing would otherwise drop the object's
        // own saved records.
        m_saved.clear();
    }
    return *this;
}

void CLocalOriginStack::SetLocalOriginWindow(const krt::geom::RECT_2D& rect)
{
    const double w = rect.xmax - rect.xmin;
    const double h = rect.ymax - rect.ymin;
    const double cx = rect.xmin + w / 2.0;
    const double cy = rect.ymin + h / 2.0;
    // A view 2147483.648 units wide gives 2147483.648 * 1000 / 2^31 = 1.0 unit per cell.
    m_cellWidth = w * kEnlargement / kCellSteps;
    m_cellHeight = h * kEnlargement / kCellSteps;
    m_origin = {cx + m_cellWidth / 2.0, cy + m_cellHeight / 2.0};
    const double halfW = w * kEnlargement / 2.0;
    const double halfH = h * kEnlargement / 2.0;
    m_window.xmin = cx - halfW + kGuardCells * m_cellWidth;
    m_window.ymin = cy - halfH + kGuardCells * m_cellHeight;
    m_window.xmax = cx + halfW - kGuardCells * m_cellWidth;
    m_window.ymax = cy + halfH - kGuardCells * m_cellHeight;
}

bool CLocalOriginStack::IsOutsideLocalOriginWindow(const krt::geom::RECT_2D& rect, double px, double py) const
{
    // In a view 1000 pixels wide, a pixel starts about 2147 cells wide, so zooming in further than
    // that makes the cell coarser than the pixel.
    return !rect.inside(m_window) || m_cellWidth > px || m_cellHeight > py;
}

bool CLocalOriginStack::UpdateLocalOriginWindow(const krt::geom::RECT_2D& rect, double px, double py, bool allowReset,
                                                bool& reset)
{
    if (m_valid) {
        reset = false;
        if (!IsOutsideLocalOriginWindow(rect, px, py))
            return true;
        if (!allowReset)
            return false;
        SetLocalOriginWindow(rect);
        reset = true;
        return true;
    }
    // The first window is set even when allowReset is false, as there are no earlier cells to
    // keep.
    SetLocalOriginWindow(rect);
    m_valid = true;
    reset = true;
    return true;
}

void CLocalOriginStack::Move(krt::geom::PNT_2D& point, bool pop)
{
    if (pop) {
        if (m_saved.empty())
            return;
        m_window = m_saved.back().window;
        m_origin = m_saved.back().origin;
        m_saved.pop_back();
        return;
    }
    // Cell size is not saved because a move leaves it unchanged. With the origin at (10, 5),
    // moving to (110, 25) hands back (-100, -20).
    m_saved.push_back({m_window, m_origin});
    const double dx = point.x - m_origin.x;
    const double dy = point.y - m_origin.y;
    m_origin = point;
    m_window.xmin += dx;
    m_window.xmax += dx;
    m_window.ymin += dy;
    m_window.ymax += dy;
    point = {-dx, -dy};
}

} // namespace displaylist
