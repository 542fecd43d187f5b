#pragma once
#include "commands/create/COperationCreate.h"

// Draws a circle by centre and radius or diameter, two ends of a diameter, or three points in the UCS plane or
// in their own ("_circle", ops 3, 4, 5, 6, 80; keywords switch between them). The last radius is remembered for
// the whole process and offered as the next circle's default.
class COperationCircle final : public COperationCreate
{
public:
    enum class Action : long
    {
        CentreRadius = 3,
        CentreDiameter = 4,
        TwoPoints = 5,
        ThreePointsUcs = 6,
        Centre = 7,
        Radius = 8,
        Diameter = 9,
        RadiusKeyword = 10,
        DiameterKeyword = 11,
        FirstOnCircle = 12,
        SecondOnCircle = 13,
        ThirdOnCircle = 14,
        FirstDiameterEnd = 15,
        SecondDiameterEnd = 16,
        ThreePoints = 80,
        Start = action::kStart,
    };

    COperationCircle(CQUOR* quor, long number, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    bool GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const override;

    // The radius of the last circle made or typed, in any document; none (1.7e200) at start.
    static double GetRememberedRadius() noexcept;
    static void SetRememberedRadius(double radius) noexcept;

protected:
    void SetDlgPromptNextState(int state) override;
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    long Variant() const noexcept { return m_variant; }
    void AskNumber(Action asked, qor::Str text, bool withDefault);
    // The second point at the typed distance from the centre along the UCS X axis.
    void InsertAtDistance(double distance);

    long m_variant;
};
