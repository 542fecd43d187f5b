/*
 * Holds the snap and grid settings, saves and restores them through mementos, and applies them to
 * points. SnapCoord and OrthoTransform share one scheme: take the point relative to a base,
 * express it along axes turned by the snap angle, change it there and turn it back. Both leave z
 * alone.
 */
#include "view/grid/CGrid.h"

#include <cmath>

// Compares doubles exactly, so settings that differ by a rounding error count as different. The
// same nine fields appear in the memento's constructor, HasChanged and OnSetMemento; a new setting
// has to be added to all of them.
bool CGrid::operator==(const CGrid& other) const
{
    return snapBase.x == other.snapBase.x && snapBase.y == other.snapBase.y && snapSpacingX == other.snapSpacingX &&
           snapSpacingY == other.snapSpacingY && snapAngle == other.snapAngle && gridSpacingX == other.gridSpacingX &&
           gridSpacingY == other.gridSpacingY && gridOn == other.gridOn && snapOn == other.snapOn;
}

void CGrid::GetSnap(double& baseX, double& baseY, double& spacingX, double& spacingY, double& angle) const noexcept
{
    baseX = snapBase.x;
    baseY = snapBase.y;
    spacingX = snapSpacingX;
    spacingY = snapSpacingY;
    angle = snapAngle;
}

void CGrid::GetGrid(double& spacingX, double& spacingY) const noexcept
{
    spacingX = gridSpacingX;
    spacingY = gridSpacingY;
}

void CGrid::SetSnap(bool on, double baseX, double baseY, double spacingX, double spacingY, double angle) noexcept
{
    snapOn = on;
    snapBase = {baseX, baseY};
    // SnapCoord divides by the spacings, so a near-zero one is replaced by 1; a negative one is
    // kept as given.
    snapSpacingX = IsNearZero(spacingX) ? 1.0 : spacingX;
    snapSpacingY = IsNearZero(spacingY) ? 1.0 : spacingY;
    snapAngle = angle;
}

void CGrid::SetGrid(bool on, double spacingX, double spacingY) noexcept
{
    gridOn = on;
    // The replacement by 1 applies only while the grid is on; with the grid off, a zero is stored
    // as it is.
    gridSpacingX = on && IsNearZero(spacingX) ? 1.0 : spacingX;
    gridSpacingY = on && IsNearZero(spacingY) ? 1.0 : spacingY;
}

void CGrid::SetGridBySnap() noexcept
{
    // SetGrid cannot produce this state, as it turns near-zero spacings into 1 when the grid is
    // on, so two zeros with gridOn set stay distinct from an ordinary grid.
    gridOn = true;
    gridSpacingX = 0.0;
    gridSpacingY = 0.0;
}

CGridMemento::CGridMemento(const CGrid& grid)
    : snapBase(grid.snapBase), snapSpacingX(grid.snapSpacingX), snapSpacingY(grid.snapSpacingY),
      snapAngle(grid.snapAngle), gridSpacingX(grid.gridSpacingX), gridSpacingY(grid.gridSpacingY), gridOn(grid.gridOn),
      snapOn(grid.snapOn)
{}

krt::Ref<krt::IMemento> CGrid::CreateMemento() const
{
    return krt::Ref<krt::IMemento>::Adopt(new CGridMemento(*this));
}

bool CGrid::HasChanged(const krt::IMemento& memento) const
{
    // The cast is unchecked: the memento must be a CGridMemento, as CreateMemento makes it. The
    // same holds for OnSetMemento.
    const auto& m = static_cast<const CGridMemento&>(memento);
    return snapBase.x != m.snapBase.x || snapBase.y != m.snapBase.y || snapSpacingX != m.snapSpacingX ||
           snapSpacingY != m.snapSpacingY || snapAngle != m.snapAngle || gridSpacingX != m.gridSpacingX ||
           gridSpacingY != m.gridSpacingY || gridOn != m.gridOn || snapOn != m.snapOn;
}

void CGrid::OnSetMemento(const krt::IMemento& memento)
{
    const auto& m = static_cast<const CGridMemento&>(memento);
    snapBase = m.snapBase;
    snapSpacingX = m.snapSpacingX;
    snapSpacingY = m.snapSpacingY;
    snapAngle = m.snapAngle;
    gridSpacingX = m.gridSpacingX;
    gridSpacingY = m.gridSpacingY;
    gridOn = m.gridOn;
    snapOn = m.snapOn;
}

namespace {

// The nearest multiple of the step, halves rounding up.
double RoundToStep(double value, double step)
{
    // With step 5, 7.4 becomes 5 and 7.5 becomes 10, while -7.5 goes up to -5.
    return std::floor(value / step + 0.5) * step;
}

} // namespace

void SnapCoord(const CGrid& grid, krt::geom::PNT_3D& point)
{
    if (!grid.snapOn)
        return;
    const krt::geom::PNT_2D& b = grid.snapBase;
    if (grid.snapAngle == 0.0) {
        point.x = RoundToStep(point.x - b.x, grid.snapSpacingX) + b.x;
        point.y = RoundToStep(point.y - b.y, grid.snapSpacingY) + b.y;
        return;
    }
    const double dx = point.x - b.x;
    const double dy = point.y - b.y;
    const double c = std::cos(grid.snapAngle);
    const double n = std::sin(grid.snapAngle);
    // u and v are the distances along and across the snap direction. With base (0, 0), a quarter
    // turn and steps of 10, the point (12, 3) has u = 3 and v = -12, rounded to 0 and -10, which
    // turns back into (10, 0).
    const double u = RoundToStep(n * dy + c * dx, grid.snapSpacingX);
    const double v = RoundToStep(c * dy - n * dx, grid.snapSpacingY);
    point.x = u * c + b.x - v * n;
    point.y = u * n + b.y + v * c;
}

// Forces the point onto one of the two axes through base, keeping the larger displacement. It
// follows the snap angle even when snapOn is false.
void OrthoTransform(const CGrid& grid, const krt::geom::PNT_3D& base, krt::geom::PNT_3D& point)
{
    if (grid.snapAngle == 0.0) {
        // From base (0, 0), the point (5, 3) becomes (5, 0); on a tie x gives way, so (4, 4)
        // becomes (0, 4).
        if (std::fabs(base.x - point.x) > std::fabs(base.y - point.y))
            point.y = base.y;
        else
            point.x = base.x;
        return;
    }
    const double dx = point.x - base.x;
    const double dy = point.y - base.y;
    const double c = std::cos(grid.snapAngle);
    const double n = std::sin(grid.snapAngle);
    double u = n * dy + c * dx;
    double v = c * dy - n * dx;
    // At 45 degrees from base (0, 0), the point (4, 2) has u of about 4.24 and v of about -1.41; v
    // is dropped and the result is (3, 3).
    if (std::fabs(u) > std::fabs(v))
        v = 0.0;
    else
        u = 0.0;
    point.x = u * c + base.x - v * n;
    point.y = u * n + base.y + v * c;
}
