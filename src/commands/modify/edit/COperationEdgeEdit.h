#pragma once
#include "operations/select/IOperationSelect.h"

#include <initializer_list>
#include <vector>

namespace qor {
enum class EntType : std::uint32_t;
}

// Extend and trim: the boundaries (cutting edges) are selected first and confirmed, then each click edits
// the entity under it, one at a time, in its own undo step, until Enter or Esc. A boundary cannot itself be
// edited.
class COperationEdgeEdit : public IOperationSelect
{
public:
    enum class State : short
    {
        Pick = 1,
        SecondCorner = 2,
        Edit = 10,
    };
    enum class Action : long
    {
        Confirm = 1,
        Edit = 2,
        Start = action::kStart,
    };

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    bool IsASelectingState(short logical, short physical) const override;
    std::uint32_t GetCursorType() const override;
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override;

protected:
    COperationEdgeEdit(CQUOR* quor, long number, std::int64_t param, std::vector<qor::EntType> edges,
                       std::vector<qor::EntType> targets, qor::Str editPrompt);

    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;
    // Edits the picked entity at the click, seen in the view.
    virtual void EditAt(qor::CEnt& ent, const krt::geom::PNT_2D& pick) = 0;

private:
    void Confirm();
    // The entity under a view point that the filter lets through, within the mouse's search box.
    qor::CEnt* PickUnder(const krt::geom::PNT_2D& pick, IEntSelectorStrategy* filter) const;

    std::vector<qor::EntType> m_edges;
    std::vector<qor::EntType> m_targets;
    qor::Str m_editPrompt;
};

// Lengthens lines, arcs and open polylines up to the selected boundaries, at the end nearer to the click
// ("_extend", "estendi", op 40).
class COperationExtend final : public COperationEdgeEdit
{
public:
    static constexpr long kNumber = 40;
    explicit COperationExtend(CQUOR* quor, std::int64_t param = 0);

protected:
    void EditAt(qor::CEnt& ent, const krt::geom::PNT_2D& pick) override;

private:
    // The two ends of an open line, arc or polyline, in the world.
    class CGetExtremesVisitor;
};

// Cuts lines, circles, arcs and polylines at the selected cutting edges, removing the part clicked
// ("_trim", "taglia", op 41).
class COperationTrim final : public COperationEdgeEdit
{
public:
    static constexpr long kNumber = 41;
    explicit COperationTrim(CQUOR* quor, std::int64_t param = 0);

protected:
    void EditAt(qor::CEnt& ent, const krt::geom::PNT_2D& pick) override;

private:
    // Trims the entity it visits at the click: the pieces to add, and whether the entity itself goes.
    class CTrimEntVisitor;
};

// Splits a line, arc or polyline in two at a point: the first click picks it, the second gives the break
// point ("_break", "spezza", op 42). The second part goes to the target table.
class COperationBreak final : public IOperationSelect
{
public:
    static constexpr long kNumber = 42;
    enum class State : short
    {
        Pick = 1,
        BreakPoint = 10,
    };
    enum class Action : long
    {
        Nothing = 1,
        BreakPoint = 2,
        Start = action::kStart,
    };

    explicit COperationBreak(CQUOR* quor, std::int64_t param = 0);

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    std::uint32_t GetCursorType() const override;
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override;

protected:
    void SetDlgPromptNextState(int state) override;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    // Breaks the entity it visits at the point: the entity keeps one part, the other is new.
    class CBreakVisitor;

    void Break();

    qor::CEnt* m_ent = nullptr; // the entity being broken; the selection holds it
};
