// The window of view-plane cells in which display entities store their projected vertices as 32-bit integers:
// a window a thousand times the view's, about a local origin, so that cells stay small and exact at map
// coordinates. Saved windows let block display lists count cells from a block's own origin.
#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"

#include <vector>

namespace displaylist {

class CLocalOriginStack
{
public:
    CLocalOriginStack() = default;
    // A copy takes the window, origin, cell size and validity, but none of the saved records.
    CLocalOriginStack(const CLocalOriginStack& other);
    CLocalOriginStack& operator=(const CLocalOriginStack& other);

    // Centres the window on the rectangle, a thousand times as large, with cells that span it in 2^31 steps.
    void SetLocalOriginWindow(const krt::geom::RECT_2D& rect);
    // Keeps the window while the rectangle lies inside it and a pixel (px, py view-plane units) is no finer
    // than a cell; else sets it afresh when allowed (reset true: stored cells are stale) or answers false.
    bool UpdateLocalOriginWindow(const krt::geom::RECT_2D& rect, double px, double py, bool allowReset, bool& reset);
    bool IsOutsideLocalOriginWindow(const krt::geom::RECT_2D& rect, double px, double py) const;
    void SetUnset() { m_valid = false; }
    bool IsValid() const { return m_valid; }

    void GetCellSize(double& width, double& height) const
    {
        width = m_cellWidth;
        height = m_cellHeight;
    }
    const krt::geom::RECT_2D& GetWindow() const { return m_window; }
    const krt::geom::PNT_2D& GetOrigin() const { return m_origin; }

    // pop false: saves window and origin, moves the origin (and the window with it) to point, and leaves in
    // point the move back. pop true: restores the last saved window and origin (point unused; ignored when
    // nothing is saved).
    void Move(krt::geom::PNT_2D& point, bool pop);
    std::size_t GetSavedCount() const { return m_saved.size(); }

private:
    struct Saved
    {
        krt::geom::RECT_2D window;
        krt::geom::PNT_2D origin;
    };

    krt::geom::RECT_2D m_window;
    krt::geom::PNT_2D m_origin{0.0, 0.0};
    std::vector<Saved> m_saved;
    double m_cellWidth = 0.0;
    double m_cellHeight = 0.0;
    bool m_valid = false;
};

} // namespace displaylist
