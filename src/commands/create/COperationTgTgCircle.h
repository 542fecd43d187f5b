#pragma once
#include "commands/create/COperationCreate.h"
#include "platform/geometry/Line.h"
#include "select/snap/CTgTgRadiusSnapper.h"

// Draws a circle of a given radius tangent to two lines picked with the command's own snapper ("_circletan",
// op 7): a point on each line marks the side, then the radius is typed or asked in a dialog.
class COperationTgTgCircle final : public COperationCreate, private CTgTgRadiusSnapper::ISnapNotifier
{
public:
    static constexpr long kNumber = 7;
    enum class Action : long
    {
        FirstTangent = 17,
        SecondTangent = 18,
        Radius = 19,
        Start = action::kStart,
    };

    explicit COperationTgTgCircle(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    std::uint32_t AcceptTemporayOSnapper(std::uint32_t mask) const override;
    void Init(CQUORView* view) override;

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void OnSegmentSnapped(const qor::CEnt* ent, const krt::geom::LINE_3D& segment) override;
    void OnNothingSnapped() override;
    // Makes the circle of the radius, if the lines have one, and ends.
    void MakeCircle(double radius);
    void Prompt();

    krt::geom::LINE_3D m_first;
    krt::geom::LINE_3D m_second;
    qor::CEnt* m_snapped = nullptr; // not owned
    bool m_found = false;
};
