#pragma once
#include "operations/select/IOperationSelect.h"

namespace qor {
class CEntLine;
}

// Joins two lines at their crossing in plan: each is cut back or lengthened so that the part on the side where
// it was picked ends there ("cima", op 43). Pair after pair, until Enter or Esc.
class COperationCima final : public IOperationSelect
{
public:
    static constexpr long kNumber = 43;
    enum class State : short
    {
        FirstLine = 1,
        SecondLine = 10,
    };
    enum class Action : long
    {
        First = 1,
        Second = 2,
        Start = action::kStart,
    };

    explicit COperationCima(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override;

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void Corner(qor::CEntLine& second);
    void Reset();

    qor::CEntLine* m_first = nullptr; // held by the selection
    krt::geom::PNT_3D m_firstPick;
};

// Replaces the corner where two lines meet at an end of each by a tangent arc of a radius, or of a distance
// from the corner to the tangent points ("_fillet", "raccorda", op 99). One fillet ends it.
class COperationFillet final : public IOperationSelect
{
public:
    static constexpr long kNumber = 99;
    enum class State : short
    {
        FirstLine = 1,
        SecondLine = 10,
    };
    enum class Action : long
    {
        First = 1,
        Second = 2,
        Distance = 3,
        RadiusKeyword = 4,
        Radius = 5,
        Start = action::kStart,
    };

    explicit COperationFillet(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    std::uint32_t GetCursorType() const override;
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override;
    bool GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const override;

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;
    // While the value is asked, a construction line from the lines' meeting point to the cursor.
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperationSelect::OnDrawOperationSkeleton;

private:
    bool IsValueAsked() const;
    // Both lines as they are picked now; false unless the selection holds exactly the two lines.
    bool Lines(qor::CEntLine*& first, qor::CEntLine*& second) const;
    void SecondPicked();
    // Fillets with the value (a distance while the distance is asked): true when done.
    bool Compute();
    void RunDialog();
    void StartOver();

    qor::CEntLine* m_first = nullptr;
    krt::geom::PNT_3D m_firstPick;
    krt::geom::PNT_3D m_secondPick;
    krt::geom::PNT_3D m_intersection;
    double m_value = 1e100;
    bool m_dialogUsed = false;
};
