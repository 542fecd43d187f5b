#pragma once
#include "commands/create/COperationPolyline3D.h"
#include "platform/geometry/Point.h"

// Draws a 3D outline with square corners ("_psqr3d", op 84): the 3D polyline command whose cursor is squared to
// the reference axis in the UCS while the square mode is on, whose small height changes are flattened, and
// which, in flat-roof mode, turns a larger one into a vertical step.
class COperationPSQR3D final : public COperationPolyline3D
{
public:
    static constexpr long kNumber = 84;

    explicit COperationPSQR3D(CQUOR* quor, std::int64_t param = 0);

    void DoAction(long id) override;
    void OnEnter() override;
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override;

protected:
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    bool AdjustCurrentPosition(krt::geom::PNT_3D& current) const override;
    // Adds the step vertex first when the height changes by a step, and takes the reference direction from
    // the first segment.
    bool AddSegment() override;

private:
    void CloseOutline();
    // The vertical step under the point reached from the last vertex, in world coordinates, when there is one.
    std::optional<krt::geom::PNT_3D> StepTo(const krt::geom::PNT_3D& from, const krt::geom::PNT_3D& to) const;

    krt::geom::VECTOR_2D m_reference; // UCS x and y
    mutable krt::geom::PNT_3D m_step; // world
    mutable bool m_stepShown = false;
};
