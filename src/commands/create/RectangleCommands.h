#pragma once
#include "commands/create/COperationPointSequence.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"

#include <array>
#include <span>

// The corners of a rectangle with sides along the UCS axes, from two opposite corners, in world coordinates and
// in drawing order; all at the UCS height of the first corner.
std::array<krt::geom::PNT_3D, 4> RectangleCorners(const krt::geom::CRefSys& ucs, const krt::geom::PNT_3D& a,
                                                  const krt::geom::PNT_3D& b);
// The corners of the parallelogram of three corners, the fourth completing it, at the UCS height of the first.
std::array<krt::geom::PNT_3D, 4> ParallelogramCorners(const krt::geom::CRefSys& ucs, const krt::geom::PNT_3D& p0,
                                                      const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& p2);

// A closed four-vertex 3D polyline in a plane parallel to the UCS, from picked corners; the command ends after
// one outline.
class COperationQuadrilateral : public COperationPointSequence
{
protected:
    using COperationPointSequence::COperationPointSequence;

    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

    // The corners with the current point as the last one picked.
    virtual std::array<krt::geom::PNT_3D, 4> Corners() const = 0;
};

// From two opposite corners, sides along the UCS axes ("_rect", op 11); ortho does not hold the second corner.
class COperationRect final : public COperationQuadrilateral
{
public:
    static constexpr long kNumber = 11;
    explicit COperationRect(CQUOR* quor, std::int64_t param = 0);

protected:
    std::array<krt::geom::PNT_3D, 4> Corners() const override;
};

// From three corners ("_parallelogram", op 12).
class COperationParallelogramma final : public COperationQuadrilateral
{
public:
    static constexpr long kNumber = 12;
    explicit COperationParallelogramma(CQUOR* quor, std::int64_t param = 0);

protected:
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    std::array<krt::geom::PNT_3D, 4> Corners() const override;
};
