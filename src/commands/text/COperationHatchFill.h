#pragma once
#include "operations/select/IOperationSelect.h"
#include "platform/kit/Ref.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/IEntVisitor.h"
#include "select/filter/IEntSelectorStrategy.h"

class CQUOR;

// The fill hatch's selection filter: closed outlines only (circles, closed 2D and 3D polylines, or open ones
// of four vertices or more whose ends meet), and none reached inside an insert.
class COperationHatchFilterStrategy final : public IEntSelectorStrategy
{
public:
    bool CanProcess(const qor::CEntInsertStackState& state, const qor::CEnt* ent,
                    const qor::CEntInsertStackState& bestState, const qor::CEnt* bestEnt) override;
    static bool IsClosedOutline(const qor::CEnt& ent);
};

// The hatch that fills one closed outline: a circle, or the visible vertices of a polyline, the arcs of a 2D
// polyline followed with 65 points each; null for any other entity.
class CFillHatchVisitor final : public qor::IConstEntVisitor
{
public:
    CFillHatchVisitor(CQUOR& quor, const qor::CHatchType& pattern, double scale, double angle)
        : m_quor(quor), m_pattern(pattern), m_scale(scale), m_angle(angle)
    {}

    void visit(const qor::CEntCircle& ent) override;
    void visit(const qor::CEntPolyline3D& ent) override;
    void visit(const qor::CEntPolyline2D& ent) override;

    krt::Ref<qor::CEntHatch> TakeHatch() { return std::move(m_hatch); }

private:
    CQUOR& m_quor;
    const qor::CHatchType& m_pattern;
    double m_scale;
    double m_angle;
    krt::Ref<qor::CEntHatch> m_hatch;
};

// Fills each selected closed outline with a hatch ("_bhatch", op 47): the pattern is asked once, and every
// hatch is its own undo step, all in one change.
class COperationHatchFill final : public IOperationSelect
{
public:
    static constexpr long kNumber = 47;
    enum class Action : long
    {
        Select = 1,
        Start = action::kStart,
    };

    explicit COperationHatchFill(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override;

protected:
    void SetDlgPromptNextState(int state) override;

private:
    void Fill();
};
