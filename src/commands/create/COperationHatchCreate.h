#pragma once
#include "commands/create/COperationCreate.h"
#include "platform/geometry/Point.h"
#include "platform/kit/Ref.h"

#include <vector>

class CPolylineSegmentMark;

// Hatches a boundary of picked points ("Tratteggio su poligono", op 46): each new point adds a side, shown as
// a segment mark, and "Tratteggia" (or Enter) asks the pattern and makes one hatch of the polygon at the first
// point's height. The points are kept in the entity system of the UCS Z axis, the hatch's own plane.
class COperationHatchCreate final : public COperationCreate
{
public:
    static constexpr long kNumber = 46;
    enum class Action : long
    {
        FirstPoint = 1,
        NextPoint = 2,
        Hatch = 3,
        Start = action::kStart,
    };

    explicit COperationHatchCreate(CQUOR* quor, std::int64_t param = 0);
    ~COperationHatchCreate() override;

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;

    const std::vector<krt::geom::PNT_2D>& BoundaryPoints() const noexcept { return m_points; }

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;

private:
    void MakeHatch();
    void RemoveMarks();

    std::vector<krt::Ref<CPolylineSegmentMark>> m_marks;
    std::vector<krt::geom::PNT_2D> m_points;
    double m_elevation = 0.0;
};
