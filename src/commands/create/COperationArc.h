#pragma once
#include "commands/create/COperationCreate.h"

// Draws a circular arc from three points: centre, start on the radius (or at the end of a diameter) and end
// direction, or three points on the arc in the UCS plane or in their own ("_arc", ops 8, 9, 10, 81; keywords
// switch between them). Ortho does not hold its points.
class COperationArc final : public COperationCreate
{
public:
    enum class Action : long
    {
        CentreRadius = 8,
        CentreDiameter = 9,
        ThreePointsUcs = 10,
        RadiusFirst = 11,
        DiameterFirst = 12,
        ThreePointsFirst = 13,
        NoUcsFirst = 14,
        RadiusSecond = 15,
        DiameterSecond = 16,
        NoUcsSecond = 17,
        ThreePointsSecond = 18,
        FirstPoint = 19,
        SecondPoint = 20,
        ThirdPoint = 21,
        ThreePoints = 81,
        Start = action::kStart,
    };

    COperationArc(CQUOR* quor, long number, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    bool IsCentreVariant() const noexcept;

    long m_variant;
};
