// The polyline editor's work on the polyline itself: which actions are open when, the whole-polyline actions,
// the join and the vertex editing, written once for both kinds of polyline.
#include "commands/create/EditPolylineStates.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "dialogs/common/EntryDialogs.h"
#include "platform/entityops/PolylineJoin.h"
#include "platform/entityops/edit/CEntExploderVisitor.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/CPolyValue.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntModifiers.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"
#include "view/marks/Marks.h"
#include "view/projector/IProjector.h"

#include <string>

namespace {

using A = COperationEditPolyline::Action;
using S = COperationEditPolyline::State;
using krt::geom::PNT_3D;

// The distance within which OnPoint takes a picked point to be the current vertex itself.
constexpr double kSamePoint = 1e-12;
// The vertex searches return a signed int so that this value can stand for "no such vertex". Test
// for it before casting a result to the unsigned index type.
constexpr int kNone = -1;

// What differs between the two kinds.
struct Kind3D
{
    using Polyline = qor::CEntPolyline3D;
    using Modifier = qor::CEntPolyline3DModifier;
    static constexpr bool k2D = false;

    static PNT_3D World(const Polyline& p, std::uint32_t i) { return p.GetCtrlPntPos(i); }
    // A 3D polyline has one width for its whole length, so the vertex index is ignored and the
    // start and end widths are equal.
    static double StartWidth(const Polyline& p, std::uint32_t) { return p.GetWidth(); }
    static double EndWidth(const Polyline& p, std::uint32_t) { return p.GetWidth(); }
    static bool HasArcTraits(const Polyline&) { return false; }
    static double GlobalWidthDefault(const Polyline& p, const CQUOR&) { return p.GetWidth(); }
    static bool WidthChanged(const Polyline& p, double w) { return w != p.GetWidth(); }
    static void SetWidth(Polyline& p, double w) { p.DoSetWidth(w); }
    static void MoveVertex(Polyline& p, std::uint32_t i, const PNT_3D& world)
    {
        p.DoSetCtrlPnt(i, qor::CVertex3D::Create(world));
    }
    static void InsertVertex(Polyline& p, int base, const PNT_3D& world)
    {
        p.DoInsertCtrlPnt(static_cast<std::uint32_t>(base + 1), qor::CVertex3D::Create(world));
    }
};

// Offers the same static names as Kind3D, because the template calls them on either kind. Here
// positions are stored in the polyline's own plane and pass through the world converter in both
// directions, and each vertex carries its own widths and bulge.
struct Kind2D
{
    using Polyline = qor::CEntPolyline2D;
    using Modifier = qor::CEntPolyline2DModifier;
    static constexpr bool k2D = true;

    static PNT_3D World(const Polyline& p, std::uint32_t i)
    {
        return qor::CEntPolyline2DWorldConverter(p).GetCtrlPntWorldPos(i);
    }
    static double StartWidth(const Polyline& p, std::uint32_t i)
    {
        // The index may lie past the end: the current vertex is reset to 0 even for a polyline
        // that has no vertices.
        return i < p.GetNoCtrlPnts() ? p.GetCtrlPnt(i).startWidth : 0.0;
    }
    static double EndWidth(const Polyline& p, std::uint32_t i)
    {
        return i < p.GetNoCtrlPnts() ? p.GetCtrlPnt(i).endWidth : 0.0;
    }
    static bool HasArcTraits(const Polyline& p) { return p.HasArcTraits(); }
    static double GlobalWidthDefault(const Polyline& p, const CQUOR& quor)
    {
        // A polyline of varying width has no single value to offer, so the default then comes from
        // the drawing's setting.
        return p.IsWidthConstant() && p.GetNoCtrlPnts() > 0 ? p.GetCtrlPnt(0).startWidth : GetPLineWid(quor);
    }
    static bool WidthChanged(const Polyline& p, double w)
    {
        // Varying widths count as changed whatever the value. With widths 2 and 3, an answer of 2
        // must still be applied to make both 2.
        return !p.IsWidthConstant() || p.GetNoCtrlPnts() == 0 || p.GetCtrlPnt(0).startWidth != w;
    }
    static void SetWidth(Polyline& p, double w)
    {
        // The widths live in two places, in each vertex and as the constant width, and both are
        // written so that they agree.
        std::vector<qor::CVertex2D> vertices = p.GetCtrlPnts();
        for (qor::CVertex2D& v : vertices)
            v.startWidth = v.endWidth = w;
        p.SetCtrlPnts(std::move(vertices));
        p.SetConstantWidth(w);
    }
    static void MoveVertex(Polyline& p, std::uint32_t i, const PNT_3D& world)
    {
        // Changing a copy of the vertex keeps its bulge and widths. The converted point's height
        // above the polyline's plane is dropped by xy().
        qor::CVertex2D v = p.GetCtrlPnt(i);
        v.pos = qor::CEntPolyline2DWorldConverter(p).GetModelPos(world).xy();
        p.DoSetCtrlPnt(i, v);
    }
    static void InsertVertex(Polyline& p, int base, const PNT_3D& world)
    {
        const krt::geom::PNT_2D pos = qor::CEntPolyline2DWorldConverter(p).GetModelPos(world).xy();
        qor::CVertex2D v = qor::CVertex2D::Create(pos);
        // The new vertex goes in at base + 1 and takes the bulge and start width of the vertex at
        // base. Its end width is that of the following vertex, or the start width again when base
        // is the last one. With base -1 it becomes the first vertex, has no predecessor, and stays
        // as Create made it.
        if (base >= 0) {
            const qor::CVertex2D& from = p.GetCtrlPnt(static_cast<std::uint32_t>(base));
            const bool last = static_cast<std::uint32_t>(base) + 1 >= p.GetNoCtrlPnts();
            v = qor::CVertex2D::Create(pos, from.bulge, from.startWidth,
                                       last ? from.startWidth : p.GetCtrlPnt(base + 1).endWidth);
        }
        p.DoInsertCtrlPnt(static_cast<std::uint32_t>(base + 1), v);
    }
};

// The editing state for one kind of polyline. DoAction checks an action with AcceptAction,
// collects the wanted result in a Changes and lets Apply write it, while picked and typed points
// both end in OnPoint. What is allowed depends on the operation's state number, so the state must
// be set before the methods that read it are called. The polyline is held by plain pointer and the
// operation by reference, so the operation must outlive this object.
template <class K>
class TOperationEditPolyline final : public COperationEditPolyline::IOperationState
{
    using Polyline = typename K::Polyline;

public:
    explicit TOperationEditPolyline(COperationEditPolyline& op)
        : m_op(op), m_quor(op.GetQUOR()), m_prompt(CPromptInterface::GetInstance())
    {}

    qor::CEnt* GetEnt() const override { return m_polyline; }
    bool HasEnt() const override { return m_polyline != nullptr; }
    bool IsClosed() const override { return m_polyline && m_polyline->IsClosed(); }
    int GetCurveType() const override { return m_polyline ? qor::CurveKindOf(m_polyline->GetCurve()) : 0; }
    bool HasArcTraits() const override { return m_polyline && K::HasArcTraits(*m_polyline); }
    double GetStartWidth() const override { return m_polyline ? K::StartWidth(*m_polyline, m_current) : 0.0; }
    double GetEndWidth() const override { return m_polyline ? K::EndWidth(*m_polyline, m_current) : 0.0; }
    bool Is2D() const override { return K::k2D; }
    void SetEnt(qor::CEnt* ent) override
    {
        // Null or an entity of the other kind leaves the pointer null, HasEnt then answers false
        // and AcceptAction refuses everything.
        m_polyline = dynamic_cast<Polyline*>(ent);
        m_current = 0;
    }

    int GetNextVisibleVertex() const override { return GetFirstVisibleVertex(m_current + 1); }
    int GetPrevVisibleVertex() const override
    {
        // Counts down in a signed int. With the unsigned index type, i >= 0 would always hold and
        // the loop would run past vertex 0.
        for (int i = static_cast<int>(m_current) - 1; i >= 0; --i)
            if (IsVisible(static_cast<std::uint32_t>(i)))
                return i;
        return kNone;
    }

    bool AcceptAction(long id) const override;
    void DoAction(long id) override;
    void JoinSelection() override;
    void OnPoint(const PNT_3D& point) override;
    void AddVertexMark() override
    {
        if (!m_polyline || m_current >= m_polyline->GetNoCtrlPnts())
            return;
        auto mark = krt::MakeRef<CCrossMark>(K::World(*m_polyline, m_current), 10, 45.0, -45.0, 0xffffffu);
        m_op.SetVertexMark(mark);
    }

private:
    // The state the polyline should have after Apply. The first three fields must start from its
    // present values, since closed and ltGen are written back each time. A negative width means
    // "leave it alone".
    struct Changes
    {
        bool closed;
        int curve;
        bool ltGen;
        double globalWidth = -1;
        double startWidth = -1;
        double endWidth = -1;
        bool straighten = false;
        bool closing = false; // this action closes an open polyline
    };

    int GetFirstVisibleVertex(std::uint32_t from) const
    {
        if (!m_polyline)
            return kNone;
        for (std::uint32_t i = from; i < m_polyline->GetNoCtrlPnts(); ++i)
            if (IsVisible(i))
                return static_cast<int>(i);
        return kNone;
    }
    // A vertex is visible when it can be projected and falls inside the window rectangle. Walking
    // through the vertices skips the others, so the answer changes with zoom and pan.
    bool IsVisible(std::uint32_t i) const
    {
        const IProjector* projector = m_op.GetProjector();
        const krt::geom::CWndVpt* viewport = m_op.GetViewport();
        krt::geom::PNT_2D at;
        return projector && viewport && projector->to2D(K::World(*m_polyline, i), at) &&
               viewport->GetWindowRect().inside(at);
    }
    short State() const { return m_op.GetNoState(); }
    std::uint32_t Count() const { return m_polyline->GetNoCtrlPnts(); }

    void Apply(const Changes& changes);
    bool GlobalWidth(Changes& changes);
    bool VertexWidth(bool start, Changes& changes);
    bool TypedPoint(PNT_3D& point) const;
    void Explode();
    // Every segment straight: each vertex keeps its position and widths and loses its bulge (2D only).
    void StraightenSegments();
    // The id handed over becomes the prompt's next state before the prompt is refreshed. Actions
    // that don't name one pass -1.
    void Prompt(int next)
    {
        m_op.SetDlgPromptNextState(next);
        m_prompt.UpdatePrompt(true);
    }

    COperationEditPolyline& m_op;
    CQUOR& m_quor;
    CPromptInterface& m_prompt;
    // Not owned here. Explode sets it to null once the polyline has left its table.
    Polyline* m_polyline = nullptr;
    // Index of the vertex being edited. Inserting and deleting shift the vertices behind it, so
    // both adjust it along with the polyline.
    std::uint32_t m_current = 0;
    qor::CEntCollection m_joined;
};

// The gate for every action, to be asked before DoAction's work as well as for enabling commands.
// It needs a modifiable polyline and then decides by state, and an id without a case of its own is
// refused.
template <class K>
bool TOperationEditPolyline<K>::AcceptAction(long id) const
{
    if (!m_polyline || !IsEntModifiable(m_polyline))
        return false;
    const short state = State();
    const bool menu = state == S::Menu;
    const bool vertexMenu = state == S::VertexMenu;
    switch (static_cast<A>(id)) {
    case A::Close:
        return menu && !IsClosed();
    case A::Open:
        return menu && IsClosed();
    case A::Spline:
        // Curving needs at least four vertices and a curve type other than the requested one. A
        // polyline of three vertices is refused here, and DoAction then shows the message.
        return menu && GetCurveType() != 1 && Count() >= 4;
    case A::Curve:
        return menu && GetCurveType() != 2 && Count() >= 4;
    case A::Straighten:
        // Straightening applies to a curved polyline and also to an uncurved one that contains
        // arcs, which only the 2D kind can report.
        return menu && (GetCurveType() != 0 || HasArcTraits());
    case A::Width:
    case A::Explode:
    case A::Join:
    case A::LtGen:
    case A::Reverse:
    case A::WidthAnswer:
        return menu;
    case A::EditVertices:
        // Vertex editing starts on a visible vertex of an uncurved polyline. DoAction relies on
        // this check when it casts the search result to an index.
        return menu && GetCurveType() == 0 && GetFirstVisibleVertex(0) != kNone;
    case A::Next:
        return vertexMenu && GetNextVisibleVertex() != kNone;
    case A::Previous:
        return vertexMenu && GetPrevVisibleVertex() != kNone;
    case A::Move:
    case A::Insert:
    case A::Append:
        // Only from the vertex menu: elsewhere there is no current vertex to start from.
        return vertexMenu && m_current < Count();
    case A::Delete:
        // Two vertices must remain two: with Count() at 3 a delete is allowed and leaves 2, after
        // which it is refused.
        return vertexMenu && Count() > 2;
    case A::MovePoint:
        // A typed point is accepted straight from the vertex menu too, without the Move action
        // first. DoAction then sets the state itself.
        return vertexMenu || state == S::Moving;
    case A::InsertPoint:
        return vertexMenu || state == S::Inserting;
    case A::AppendPoint:
        return vertexMenu || state == S::Appending;
    case A::VertexWidth:
    case A::StartWidth:
    case A::EndWidth:
        return K::k2D && vertexMenu;
    case A::Exit:
        return vertexMenu || state == S::Moving;
    default:
        return false;
    }
}

template <class K>
void TOperationEditPolyline<K>::DoAction(long id)
{
    // Refused actions end here without a new prompt. Spline and Curve also tell the user,
    // including when the polyline already has that curve.
    if (!AcceptAction(id)) {
        if (id == static_cast<long>(A::Spline) || id == static_cast<long>(A::Curve))
            m_prompt.ShowText(qor::LoadStr(qor::Str::CannotCurvePolyline), false);
        return;
    }
    Changes changes{m_polyline->IsClosed(), GetCurveType(), m_polyline->IsLtGen()};
    int next = -1;
    switch (static_cast<A>(id)) {
    case A::Close:
    case A::Open:
        // This must come before the flip on the next line, as it reads the old value. For an open
        // polyline closing becomes true and then closed true; for a closed one both become false.
        changes.closing = !changes.closed;
        changes.closed = !changes.closed;
        Apply(changes);
        break;
    case A::Spline:
        changes.curve = 1;
        Apply(changes);
        break;
    case A::Curve:
        changes.curve = 2;
        Apply(changes);
        break;
    case A::Straighten:
        changes.curve = 0;
        changes.straighten = true;
        Apply(changes);
        break;
    case A::Width:
    case A::VertexWidth:
        break;
    case A::Explode:
        // The operation is cancelled while the polyline still exists, and ended after it has been
        // replaced. This path returns early because there is nothing left to prompt for.
        m_op.BaseCancel();
        Explode();
        m_op.EndCommand();
        return;
    case A::Join:
        m_op.BaseSuspend();
        m_op.SetStateOf(S::Joining);
        m_op.BaseResume();
        break;
    case A::WidthAnswer:
        // False means there was no answer, and the prompt is left as it is. True without a usable
        // width still leads to a fresh prompt: an unchanged or negative value doesn't reach Apply.
        if (!GlobalWidth(changes))
            return;
        if (changes.globalWidth >= 0)
            Apply(changes);
        break;
    case A::LtGen:
        changes.ltGen = !changes.ltGen;
        Apply(changes);
        break;
    case A::Reverse:
        // The reversal is done on the polyline directly. Apply then runs with unchanged values for
        // its marking of the change and its notification.
        m_polyline->ReversePnts();
        Apply(changes);
        break;
    case A::EditVertices: {
        m_op.BaseSuspend();
        m_current = static_cast<std::uint32_t>(GetFirstVisibleVertex(0));
        m_op.Purge(0);
        m_op.SetStateOf(S::VertexMenu);
        AddVertexMark();
        m_op.BaseResume();
        break;
    }
    case A::Next:
    case A::Previous: {
        m_op.BaseSuspend();
        m_op.RemoveVertexMark();
        // AcceptAction has just found a visible vertex in this direction, so neither search can
        // return kNone here.
        m_current = static_cast<std::uint32_t>(id == static_cast<long>(A::Next) ? GetNextVisibleVertex()
                                                                                : GetPrevVisibleVertex());
        AddVertexMark();
        m_op.BaseResume();
        break;
    }
    case A::Move:
    case A::Insert:
    case A::Append: {
        static constexpr S kStates[] = {S::Moving, S::Inserting, S::Appending};
        m_op.BaseSuspend();
        m_op.SetPicked(K::World(*m_polyline, m_current));
        m_op.Purge(1);
        // The index is chosen by literal ids, 12 for Moving, 13 for Inserting and otherwise
        // Appending. Renumbering the Action enum means changing these too, and likewise 19 and 20
        // in the typed-point case below.
        m_op.SetStateOf(kStates[id == 12 ? 0 : id == 13 ? 1 : 2]);
        m_op.BaseResume();
        break;
    }
    case A::Delete: {
        m_op.BaseSuspend();
        m_op.RemoveVertexMark();
        m_op.SetStateOf(S::Deleting);
        // The neighbour is looked up before the removal, while the indices still match the current
        // vertex. The next visible vertex is preferred, then the previous one.
        int after = GetNextVisibleVertex();
        if (after == kNone)
            after = GetPrevVisibleVertex();
        {
            const qor::CModifyingEnt scope(*m_polyline);
            m_polyline->DoRemoveCtrlPnt(m_current);
        }
        m_op.MarkChanged();
        if (after == kNone) {
            // Nothing left to walk to: back to the main menu, on a vertex that exists.
            m_current = 0;
            m_op.SetStateOf(S::Menu);
            next = static_cast<int>(A::MainMenu);
        } else {
            // A later neighbour moves down by one with the removal, an earlier one keeps its
            // index. Deleting vertex 2 with vertex 4 as the next visible gives 3; with vertex 1 as
            // the fallback it stays 1.
            m_current = static_cast<int>(m_current) < after ? static_cast<std::uint32_t>(after - 1)
                                                            : static_cast<std::uint32_t>(after);
            m_op.SetStateOf(S::VertexMenu);
            AddVertexMark();
            next = static_cast<int>(A::EditVertices);
        }
        m_op.BaseResume();
        break;
    }
    case A::Exit:
        m_op.BaseSuspend();
        m_op.SetStateOf(S::Menu);
        m_op.RemoveVertexMark();
        m_op.BaseResume();
        break;
    case A::MovePoint:
    case A::InsertPoint:
    case A::AppendPoint: {
        PNT_3D point;
        // Without a usable point nothing has been touched yet, neither state nor polyline.
        if (!TypedPoint(point))
            return;
        static constexpr S kStates[] = {S::Moving, S::Inserting, S::Appending};
        // OnPoint decides by the state what to do with the point, so the state is set first.
        // OnPoint also prompts, hence the return in place of the common ending.
        m_op.SetStateOf(kStates[id == 19 ? 0 : id == 20 ? 1 : 2]);
        OnPoint(point);
        return;
    }
    case A::StartWidth:
    case A::EndWidth:
        if (!VertexWidth(id == static_cast<long>(A::StartWidth), changes))
            return;
        if (changes.startWidth >= 0 || changes.endWidth >= 0)
            Apply(changes);
        break;
    default:
        return;
    }
    Prompt(next);
}

// Takes the width from a dialog when the prompt is hidden, otherwise from the prompt's answer. An
// answer that isn't a single number falls back on the default, which for a 2D polyline of varying
// width can itself be a change.
template <class K>
bool TOperationEditPolyline<K>::GlobalWidth(Changes& changes)
{
    double value = K::GlobalWidthDefault(*m_polyline, m_quor);
    if (!m_prompt.IsPromptVisible()) {
        // Cancel leaves the width as it is: the prompt holds no answer to fall back on.
        if (DlgGetDouble(m_op.GetActiveView(), qor::LoadStr(qor::Str::PolylineWidthTitle), &value, false, true, true) !=
            1)
            return false;
    } else {
        krt::CPolyValue answer;
        if (!m_prompt.GetInputValue(answer))
            return false;
        if (answer.GetType() == krt::CPolyValue::DoubleArray && answer.GetNoArrayElements() == 1)
            value = answer.GetDoubleValue(0);
    }
    if (K::WidthChanged(*m_polyline, value))
        changes.globalWidth = value;
    return true;
}

// Returns false only when the prompt has no input. An answer of another form, or one equal to the
// present width, returns true with nothing recorded, so DoAction prompts again without applying
// anything.
template <class K>
bool TOperationEditPolyline<K>::VertexWidth(bool start, Changes& changes)
{
    krt::CPolyValue answer;
    if (!m_prompt.GetInputValue(answer))
        return false;
    if (answer.GetType() != krt::CPolyValue::DoubleArray || answer.GetNoArrayElements() != 1)
        return true;
    const double value = answer.GetDoubleValue(0);
    if (start && value != GetStartWidth())
        changes.startWidth = value;
    if (!start && value != GetEndWidth())
        changes.endWidth = value;
    return true;
}

template <class K>
bool TOperationEditPolyline<K>::TypedPoint(PNT_3D& point) const
{
    krt::CPolyValue answer;
    if (!m_prompt.GetInputValue(answer))
        return false;
    const std::size_t n = answer.GetType() == krt::CPolyValue::DoubleArray ? answer.GetNoArrayElements() : 0;
    if (n != 2 && n != 3)
        return false;
    // Two numbers are a point at height 0: the answer 3, 4 becomes (3, 4, 0). Any count other than
    // two or three has been turned away above.
    point = {answer.GetDoubleValue(0), answer.GetDoubleValue(1), n == 3 ? answer.GetDoubleValue(2) : 0.0};
    return true;
}

// Writes a Changes to the polyline through one modifier, so that listeners are notified once after
// all parts are in place. The modifier's block closes before the vertex mark is put back.
template <class K>
void TOperationEditPolyline<K>::Apply(const Changes& changes)
{
    // The mark is taken down for the duration of the change and restored only if there was one, so
    // actions from the main menu don't produce a mark.
    const bool marked = m_op.RemoveVertexMark();
    {
        typename K::Modifier modifier(*m_polyline);
        if constexpr (K::k2D) {
            const std::uint32_t n = Count();
            // Closing after an arc: the closing segment continues it, in the polyline's own plane.
            if (changes.closing && n >= 2 && m_polyline->GetCtrlPnt(n - 2).bulge != 0.0) {
                // A vertex's bulge describes the segment that starts there. Vertex n - 2 therefore
                // holds the last drawn arc, and the closing segment's bulge belongs in vertex n -
                // 1.
                const qor::CVertex2D& before = m_polyline->GetCtrlPnt(n - 2);
                qor::CVertex2D last = m_polyline->GetCtrlPnt(n - 1);
                double dx = 1.0;
                double dy = 0.0;
                double bulge = 0.0;
                qor::TPolyArcTrait arc;
                // The first call gives the arc's direction at its end, the second the bulge that
                // leads from there to vertex 0. If either fails, the bulge is 0 and the polyline
                // closes with a straight segment.
                if (qor::GetDxDyOfPolyTrait(before.pos, last.pos, before.bulge, dx, dy) &&
                    !qor::GetArcAndBulgeOfPolyTrait(last.pos, m_polyline->GetCtrlPntPos(0), dx, dy, arc, bulge))
                    bulge = 0.0;
                last.bulge = bulge;
                modifier.SetCtrlPnt(n - 1, last);
            }
        }
        modifier.Close(changes.closed);
        if (changes.globalWidth >= 0)
            K::SetWidth(*m_polyline, changes.globalWidth);
        if constexpr (K::k2D) {
            if (changes.startWidth >= 0 || changes.endWidth >= 0) {
                qor::CVertex2D v = m_polyline->GetCtrlPnt(m_current);
                if (changes.startWidth >= 0)
                    v.startWidth = changes.startWidth;
                if (changes.endWidth >= 0)
                    v.endWidth = changes.endWidth;
                modifier.SetCtrlPnt(m_current, v);
            }
        }
        // A quadratic spline read from a file stays one through the actions that leave its kind alone.
        if (changes.curve != GetCurveType())
            modifier.SetCurve(qor::CurveOfKind(changes.curve));
        modifier.SetLtGen(changes.ltGen);
        if constexpr (K::k2D) {
            if (changes.straighten && m_polyline->HasArcTraits())
                StraightenSegments();
        }
        m_op.MarkChanged();
        modifier.Notify();
    }
    if (marked)
        AddVertexMark();
}

template <class K>
void TOperationEditPolyline<K>::StraightenSegments()
{
    // The 3D kind has no bulges, and the compile-time test keeps this body out of its
    // instantiation, where the vertex types wouldn't match.
    if constexpr (K::k2D) {
        std::vector<qor::CVertex2D> vertices = m_polyline->GetCtrlPnts();
        for (qor::CVertex2D& v : vertices)
            v.bulge = 0.0;
        m_polyline->SetCtrlPnts(std::move(vertices));
    }
}

// Replaces the polyline by its pieces in the same table. Without a table or data, or when the
// exploder reports a non-zero result, it returns before anything in the drawing has changed.
template <class K>
void TOperationEditPolyline<K>::Explode()
{
    qor::CEntTable* table = m_polyline->GetEntTable();
    qor::CData* data = m_polyline->GetData();
    if (!table || !data)
        return;
    const krt::geom::CWndVpt* viewport = m_op.GetViewport();
    qor::CEntExploderVisitor exploder(*data, viewport ? viewport->GetPixelSize() : 1.0, false, false, false, false,
                                      true);
    if (exploder.Explode(*m_polyline) != 0)
        return;
    const krt::CEventBracket change(m_quor.GetQuorSourceEvent());
    // The polyline is deselected while it is still in its table, and the pieces are added before
    // it is removed.
    NtfyDeselectedEnt(m_quor, m_polyline);
    const qor::CEntCollection& pieces = exploder.GetResult();
    for (std::uint32_t i = 0; i < pieces.GetNoEnts(); ++i)
        table->Add(pieces.GetEnt(i), true);
    table->Remove(m_polyline, true, true);
    // From here on HasEnt is false and the accessors give their empty values, so nothing reaches
    // the removed entity through this object.
    m_polyline = nullptr;
    m_op.MarkChanged();
}

// Joins the other selected entities to the polyline, removes those that were used from their
// tables and reports the number of added segments. With nothing else selected it changes nothing
// and reports 0.
template <class K>
void TOperationEditPolyline<K>::JoinSelection()
{
    std::uint32_t count = 0;
    // The selection is copied first, because it is cleared before the join runs. The polyline
    // itself is left out, so it can't be joined to itself.
    std::vector<qor::CEnt*> candidates;
    const qor::CEntCollection& selection = GetSelectedEntCollection(m_quor);
    for (std::uint32_t i = 0; i < selection.GetNoElems(); ++i)
        if (qor::CEnt* ent = selection.GetObjectNo(i); ent != m_polyline)
            candidates.push_back(ent);
    if (!candidates.empty()) {
        const krt::CEventBracket change(m_quor.GetQuorSourceEvent());
        NtfyDeselectAll(m_quor);
        // The join works on the uncurved polyline. Dropping the curve is a change of its own and
        // is marked even if no candidate turns out to fit.
        if (m_polyline->GetCurve() != qor::PolyCurve::None) {
            m_polyline->SetCurve(qor::PolyCurve::None);
            m_op.MarkChanged();
        }
        const qor::TPolylineJoin join = qor::JoinToPolyline(*m_polyline, candidates);
        for (qor::CEnt* ent : join.joined) {
            m_joined.Add(ent);
            if (qor::CEntTable* table = ent->GetEntTable())
                table->Remove(ent, true, true);
        }
        count = join.segments;
        if (count != 0)
            m_op.MarkChanged();
        NtfySelectedEnt(m_quor, m_polyline);
    }
    Prompt(-1);
    // The message text carries a %d that is replaced by hand; a text without it is shown
    // unchanged.
    std::string text = qor::LoadStr(qor::Str::SegmentsAddedToPolyline).str();
    if (const std::size_t at = text.find("%d"); at != std::string::npos)
        text.replace(at, 2, std::to_string(count));
    m_prompt.ShowText(krt::String(text), false);
}

// Carries out a move, insert or append with the point for the current vertex, then returns to the
// vertex menu. In other states the point is ignored.
template <class K>
void TOperationEditPolyline<K>::OnPoint(const PNT_3D& point)
{
    const short state = State();
    if (!m_polyline || m_current >= Count())
        return;
    const PNT_3D here = K::World(*m_polyline, m_current);
    if (state == S::Moving) {
        // A move onto the same place changes nothing but still finishes the step and goes back to
        // the menu.
        if (!krt::geom::IsEqualPnt3D(point, here, kSamePoint)) {
            m_op.MarkChanged();
            m_op.RemoveVertexMark();
            const qor::CModifyingEnt scope(*m_polyline);
            K::MoveVertex(*m_polyline, m_current, point);
        }
        AddVertexMark();
    } else if (state == S::Inserting || state == S::Appending) {
        // Here the same place would create a segment of no length, so the point is ignored and the
        // state stays open for another one.
        if (krt::geom::IsEqualPnt3D(point, here, kSamePoint))
            return;
        m_op.MarkChanged();
        m_op.RemoveVertexMark();
        // Base is taken before m_current moves on. Inserting at vertex 2 gives base 1, and the new
        // vertex becomes 2; appending gives base 2, and the new vertex becomes 3. Either way
        // m_current ends on the new vertex.
        const int base = state == S::Inserting ? static_cast<int>(m_current) - 1 : static_cast<int>(m_current);
        if (state == S::Appending)
            ++m_current;
        {
            const qor::CModifyingEnt scope(*m_polyline);
            K::InsertVertex(*m_polyline, base, point);
        }
        AddVertexMark();
    } else {
        return;
    }
    m_op.Purge(0);
    m_op.SetStateOf(S::VertexMenu);
    Prompt(-1);
}

} // namespace

// The state keeps a reference to the operation and asks it for its CQUOR while being constructed,
// so the operation must be able to answer by then.
std::unique_ptr<COperationEditPolyline::IOperationState> MakeEditPolylineState3D(COperationEditPolyline& op)
{
    return std::make_unique<TOperationEditPolyline<Kind3D>>(op);
}

std::unique_ptr<COperationEditPolyline::IOperationState> MakeEditPolylineState2D(COperationEditPolyline& op)
{
    return std::make_unique<TOperationEditPolyline<Kind2D>>(op);
}
