#pragma once
#include "operations/select/IOperationSelect.h"
#include "platform/geometry/Point.h"

#include <memory>

class CCrossMark;
class CEntAutoCmdExecuted;

// The polyline editor ("_editpline", op 32): pick a 2D or 3D polyline (a line or an arc is first offered for
// conversion), then close or open it, fit a curve or straighten it, give it one width, switch the linetype
// generation, reverse it, join lines, arcs and polylines to it, or walk and edit its vertices. Everything the
// command changes is one undo step, filed however the command ends.
class COperationEditPolyline final : public IOperationSelect
{
public:
    static constexpr long kNumber = 32;
    enum class Action : long
    {
        Close = 1,
        Open = 2,
        Spline = 3,
        Curve = 4,
        Straighten = 5,
        Width = 6,
        Explode = 7,
        Join = 8,
        EditVertices = 9,
        Next = 10,
        Previous = 11,
        Move = 12,
        Insert = 13,
        Delete = 14,
        VertexWidth = 15,
        Exit = 16,
        End = 17,
        MainMenu = 18,
        MovePoint = 19,
        InsertPoint = 20,
        StartWidth = 21,
        EndWidth = 22,
        WidthAnswer = 23,
        LtGen = 24,
        Reverse = 25,
        Append = 26,
        AppendPoint = 27,
        Start = action::kStart,
    };
    // The command's states; logical and physical are always equal. Joining uses the selection's pick state.
    enum State : short
    {
        Joining = 1,
        Picking = 10,
        Menu = 11,
        VertexMenu = 12,
        Moving = 13,
        Inserting = 14,
        Deleting = 15,
        Appending = 16,
    };

    // The work on the polyline of one kind: a 3D and a 2D polyline each have their own.
    class IOperationState
    {
    public:
        virtual ~IOperationState() = default;
        virtual qor::CEnt* GetEnt() const = 0;
        virtual bool HasEnt() const = 0;
        virtual bool IsClosed() const = 0;
        virtual int GetPrevVisibleVertex() const = 0;
        virtual int GetNextVisibleVertex() const = 0;
        virtual int GetCurveType() const = 0;
        virtual bool HasArcTraits() const = 0;
        virtual double GetStartWidth() const = 0;
        virtual double GetEndWidth() const = 0;
        virtual bool AcceptAction(long id) const = 0;
        virtual void DoAction(long id) = 0;
        virtual void JoinSelection() = 0;
        virtual void OnPoint(const krt::geom::PNT_3D& point) = 0;
        virtual bool Is2D() const = 0;
        // Takes the polyline to edit (null: none).
        virtual void SetEnt(qor::CEnt* ent) = 0;
        // The current vertex's world position; its mark.
        virtual void AddVertexMark() = 0;
    };

    COperationEditPolyline(CQUOR* quor, long number = kNumber, std::int64_t param = 0);
    ~COperationEditPolyline() override;

    void SetValueEnt(int id, qor::CEnt* ent) override;
    void SetDlgPromptNextState(int state) override;
    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void OnEnter() override;
    void OperationReplaced() override;
    // Repeatable: the record is filed or dropped once, and forgotten.
    void Finish() override;
    bool IsASelectingState(short logical, short physical) const override;
    std::uint32_t GetCursorType() const override;
    krt::Ref<IEntSelectorStrategy> GetSelectFilterStrategy() const override;

    // Takes a picked or given entity as the polyline to edit; lines and arcs are converted first (ask: the arc's
    // question is asked).
    void SetEditedEnt(qor::CEnt* ent, bool ask);
    // The prompt of the vertex menu.
    void SetVertexMenu();

    // --- what the state objects reach
    void MarkChanged() noexcept { m_changed = true; }
    bool IsForward() const noexcept { return m_forward; }
    void SetForward(bool forward) noexcept { m_forward = forward; }
    void SetVertexMark(krt::Ref<CCrossMark> mark);
    // Removes the vertex mark; true when there was one.
    bool RemoveVertexMark();
    void SetStateOf(short state) { SetState(state); }
    void Purge(long count) { purgePoints(count); }
    void SetPicked(const krt::geom::PNT_3D& point) { SetPntSelected(0, point); }
    void BaseSuspend() { Suspend(); }
    void BaseResume() { Resume(); }
    void BaseCancel() { cancel(); }
    void EndCommand() { Finish(); }
    using IOperation::GetProjector;
    using IOperation::GetViewport;

protected:
    void OnDrawOperationSkeleton(COperationSkeletonMark* mark) override;
    using IOperationSelect::OnDrawOperationSkeleton;
    void doLButtonDown(IOperationAdjustment adjustment) override;

private:
    void PickPolyline();
    // The conversion of the held line or arc: 0 2D polyline, 1 3D polyline.
    void ConvertHeld(int kind);
    void AskMainMenu();

    krt::Ref<qor::CEnt> m_heldLine;
    krt::Ref<qor::CEnt> m_heldArc;
    krt::Ref<CCrossMark> m_vertexMark;
    bool m_changed = false;
    bool m_forward = true;
    CEntAutoCmdExecuted* m_record = nullptr;
    std::unique_ptr<IOperationState> m_state3D;
    std::unique_ptr<IOperationState> m_state2D;
    IOperationState* m_state = nullptr;
};
