/*
 * Grows one 2D polyline vertex by vertex, with straight or tangential arc segments and a width at
 * each end. doLButtonDown hands point 0, the last vertex, and point 1, the new one, to AddSegment,
 * which creates the polyline for the first segment, extends it for later ones and then makes the
 * new end point 0. SetDlgPromptNextState records point actions in m_history, from which Undo finds
 * the prompt and mode to return to. The tangent is a file-wide variable, so it outlasts a single
 * command.
 */
#include "commands/create/COperationPolyline2D.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/geometry/RefSys.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/CPolyValue.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntModifiers.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntTable.h"
#include "prompt/protocol/CPromptInterface.h"

#include <charconv>
#include <cmath>

namespace {

constexpr std::uint32_t kBackspace = 8;
constexpr std::uint16_t kLtGenFlag = 32;
constexpr TDoubleRange kWidthRange{0.0, std::numeric_limits<double>::max()};

// Shared by every 2D polyline command: the next polyline's first arc continues the last one's end.
krt::geom::VECTOR_2D g_tangent{1.0, 0.0};

krt::String WidthText(double width)
{
    // Fixed notation with six decimals, so 2.5 reads 2.500000; to_chars ignores the locale and
    // writes a point as the decimal mark.
    char digits[64];
    const auto end = std::to_chars(digits, digits + sizeof digits, width, std::chars_format::fixed, 6).ptr;
    return krt::String(qor::LoadStr(qor::Str::CurrentLineWidthIs).str() + std::string(digits, end));
}

// The prompts that take a width or a half width, typed or as a click's distance from the last vertex.
bool IsWidthValue(long id) noexcept
{
    using Action = COperationPolyline2D::Action;
    // Width and HalfWidth are left out because they only open the pair of prompts and take no
    // number themselves.
    return id == static_cast<long>(Action::StartWidth) || id == static_cast<long>(Action::EndWidth) ||
           id == static_cast<long>(Action::StartHalfWidth) || id == static_cast<long>(Action::EndHalfWidth);
}

} // namespace

// The start and end widths are copied from m_width, so m_width must stay declared before them in
// the class.
COperationPolyline2D::COperationPolyline2D(CQUOR* quor, std::int64_t param)
    : COperationGrowingPolyline(quor, kNumber, param, static_cast<long>(Action::StartPoint)),
      m_width(GetPLineWid(*quor)), m_startWidth(m_width), m_endWidth(m_width)
{
    m_counts = answer::kPoint2D;
}

krt::geom::VECTOR_2D COperationPolyline2D::GetTangent() noexcept
{
    return g_tangent;
}

bool COperationPolyline2D::AcceptAction(long id) const
{
    // Closing needs at least three vertices, which ClosePolyline relies on when it reads vertex n
    // - 2 without a check.
    if (id == static_cast<long>(Action::Close))
        return m_polyline && m_polyline->GetNoCtrlPnts() > 2;
    return id == action::kStart || id == 102 || (id >= 2 && id <= 14);
}

krt::geom::PNT_3D COperationPolyline2D::ToPlane(const krt::geom::PNT_3D& world) const
{
    if (m_polyline)
        return qor::CEntPolyline2DWorldConverter(*m_polyline).GetModelPos(world);
    // Before the polyline exists, the system is built from the UCS z axis, the same axis
    // AddSegment gives as extrusion, so points converted now also fit the polyline created from
    // them.
    return krt::geom::CEcs(GetCurUcsRefSys(GetQUOR()).GetZAxis()).ToRefSys(world);
}

// Needs a polyline, so callers use it after creation and before m_polyline is cleared.
krt::geom::PNT_3D COperationPolyline2D::ToWorld(const krt::geom::PNT_2D& plane) const
{
    return qor::CEntPolyline2DWorldConverter(*m_polyline).GetWorldPos(plane);
}

void COperationPolyline2D::SetDlgPromptNextState(int state)
{
    long id = state;
    // Only -1, the state for going on from the current action, adds to the history. A caller that
    // passes an explicit state asks a prompt again without recording a vertex.
    if (state == -1) {
        id = GetCurrentAction();
        if (id == static_cast<long>(Action::StartPoint) || id == static_cast<long>(Action::NextPoint) ||
            id == static_cast<long>(Action::ArcPoint))
            m_history.push_back(id);
    }
    if (id == action::kStart || (id >= 1 && id <= 4) || id == 11 || id == 12)
        AskMode(id);
    else if (id >= 5 && id <= 10)
        AskWidth(id);
    else if (id == static_cast<long>(Action::Undo))
        StepBackInPrompt();
    else
        COperationGrowingPolyline::SetDlgPromptNextState(state);
}

void COperationPolyline2D::AskMode(long id)
{
    // Remembered so that the width prompts can return to the line or arc prompt they were opened
    // from.
    if (id == 2 || id == 3 || id == 4 || id == 11 || id == 12)
        m_modeAction = id;
    m_counts = answer::kPoint2D;
    const bool more = IsPromptExecuted();
    std::vector<std::pair<long, qor::Str>> entries;
    const auto add = [&](Action a, qor::Str text) { entries.emplace_back(static_cast<long>(a), text); };
    if (id == action::kStart) {
        add(Action::StartPoint, qor::Str::SpecifyStartPoint);
    } else if (id == 11 || id == 12) {
        add(Action::ArcPoint, qor::Str::SpecifyArcSecondPoint);
        if (more)
            add(Action::HalfWidth, qor::Str::KwHalfWidth);
        add(Action::LineMode, qor::Str::KwLine);
        if (more)
            add(Action::Width, qor::Str::KwWidth);
        add(Action::Undo, qor::Str::KwUndo);
    } else {
        add(Action::NextPoint, qor::Str::SpecifyNextPoint);
        add(Action::ArcMode, qor::Str::KwArc);
        if (more)
            add(Action::HalfWidth, qor::Str::KwHalfWidth);
        add(Action::Undo, qor::Str::KwUndo);
        if (more)
            add(Action::Width, qor::Str::KwWidth);
    }
    // AcceptAction decides here too, so Close is offered only when DoAction would carry it out.
    if (id != action::kStart && AcceptAction(static_cast<long>(Action::Close)))
        add(Action::Close, qor::Str::KwClose);
    AskEntries(entries, m_counts, answer::kAnyNumber, false, false);
}

void COperationPolyline2D::AskWidth(long id)
{
    // Each width prompt offers what the width would stay at; after the end width the mode's prompt comes back.
    std::vector<TAction> actions;
    // The id is the prompt just answered and each case asks the one after it: Width asks for the
    // start width, StartWidth for the end width, and EndWidth falls to the default.
    switch (static_cast<Action>(id)) {
    case Action::Width:
        SetActionWithDouble(actions, static_cast<long>(Action::StartWidth), qor::Str::SpecifyStartWidth, m_width);
        break;
    case Action::StartWidth:
        SetActionWithDouble(actions, static_cast<long>(Action::EndWidth), qor::Str::SpecifyEndWidth, m_startWidth);
        break;
    case Action::HalfWidth:
        // Stored widths are full widths, so the half-width prompts offer half of them: a stored 4
        // is shown as 2.
        SetActionWithDouble(actions, static_cast<long>(Action::StartHalfWidth), qor::Str::SpecifyStartHalfWidth,
                            m_width / 2);
        break;
    case Action::StartHalfWidth:
        SetActionWithDouble(actions, static_cast<long>(Action::EndHalfWidth), qor::Str::SpecifyEndHalfWidth,
                            m_startWidth / 2);
        break;
    default:
        AskMode(m_modeAction);
        return;
    }
    SetNextState(actions, answer::kNumber, kWidthRange, true, true);
}

void COperationPolyline2D::StepBackInPrompt()
{
    // The last entry belongs to the vertex just taken back, and the one before it names the prompt
    // to return to. With 3, 4, 12 held, the arc point 12 is dropped, previous is 4, line mode
    // comes back and 3, 4 remain.
    const long previous = m_history.size() >= 2 ? m_history[m_history.size() - 2] : action::kStart;
    m_lineMode = m_history.size() < 3 || !m_polyline || previous == static_cast<long>(Action::NextPoint);
    if (!m_history.empty())
        m_history.pop_back();
    AskMode(m_polyline ? previous : action::kStart);
}

void COperationPolyline2D::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    const Action a = static_cast<Action>(id);
    switch (a) {
    case Action::Close:
        ClosePolyline();
        return;
    case Action::LineMode:
        Prompt();
        m_lineMode = true;
        return;
    case Action::StartPoint:
    case Action::NextPoint:
        // Without a point from the prompt the command ends.
        if (!GetPntByDlgPrompt(m_counts.min, m_counts.max))
            Finish();
        return;
    case Action::Width:
    case Action::StartWidth:
    case Action::EndWidth:
    case Action::HalfWidth:
    case Action::StartHalfWidth:
    case Action::EndHalfWidth:
        SetWidth(a, nullptr);
        return;
    case Action::ArcMode:
        m_lineMode = false;
        cancel();
        Prompt();
        return;
    case Action::ArcPoint: {
        krt::CPolyValue value;
        // A value that is not an array of at least two numbers is ignored. Two numbers, such as 3
        // and 4, become (3, 4, 0).
        if (CPromptInterface::GetInstance().GetInputValue(value) && value.GetType() == krt::CPolyValue::DoubleArray &&
            value.GetNoArrayElements() >= 2) {
            const std::size_t n = value.GetNoArrayElements();
            InsertPoint({value.GetDoubleValue(0), value.GetDoubleValue(1), n > 2 ? value.GetDoubleValue(2) : 0.0},
                        AdjustAll);
        }
        return;
    }
    case Action::Undo:
        Undo();
        return;
    case Action::Start:
        COperationGrowingPolyline::DoAction(id);
        return;
    }
}

// A click passes its distance in given; with null the number is read from the prompt. Width and
// HalfWidth store no number and only choose how the following ones are read.
void COperationPolyline2D::SetWidth(Action id, const double* given)
{
    if (id == Action::Width || id == Action::HalfWidth) {
        m_halfWidth = id == Action::HalfWidth;
    } else {
        double value = 0.0;
        bool read = given != nullptr;
        if (given)
            value = *given;
        else
            read = GetDoubleByDlgPrompt(value);
        if (read) {
            // Half widths are doubled here for typed and clicked input alike: 1.5 is stored as 3.
            // A failed read leaves both widths as they were.
            if (m_halfWidth)
                value *= 2.0;
            (id == Action::StartWidth || id == Action::StartHalfWidth ? m_startWidth : m_endWidth) = value;
        }
    }
    // The end width becomes the current width and is saved through SetPLineWid, from whose setting
    // the constructor takes its starting width.
    m_width = m_endWidth;
    SetPLineWid(GetQUOR(), m_endWidth);
    Prompt();
}

bool COperationPolyline2D::GetClickedNumber(const krt::geom::PNT_3D& point, double& value) const
{
    // The distance is measured from the one point held, the last vertex. It is returned undoubled,
    // since SetWidth does the doubling.
    if (!IsWidthValue(GetCurrentAction()) || GetNoPntSelected() != 1)
        return false;
    // The distance is what the prompt asks, a width or a half width, as a typed number would be.
    value = GetPntSelected(0).dist(point);
    return true;
}

void COperationPolyline2D::doLButtonDown(IOperationAdjustment adjustment)
{
    const long current = GetCurrentAction();
    if (IsWidthValue(current)) {
        // A click in a width prompt gives the width as a distance.
        const double width = GetPntSelected(0).dist(GetPntSelected(1));
        // The click served only as a measure, so it is dropped once the distance is read and does
        // not stay behind as the end of a segment.
        rejectPoint();
        SetWidth(static_cast<Action>(current), &width);
        return;
    }
    // With a single point held there is no segment yet; the click only gave the start, and the
    // code goes on to the next prompt.
    if (GetNoPntSelected() >= 2) {
        if (IsClickOnLastPoint(adjustment)) {
            // A second click on the same spot takes the last vertex back.
            rejectPoint();
            Undo();
            return;
        }
        bool invalidArc = false;
        // For an invalid arc AddSegment leaves the point in place, and it is rejected here along
        // with a message.
        if (!AddSegment(invalidArc)) {
            if (invalidArc) {
                rejectPoint();
                CPromptInterface::GetInstance().ShowMessage(static_cast<std::uint32_t>(qor::Str::NotValid));
            } else {
                // Refused by the host: the point is asked for again. No segment was added, so the history, which
                // decides the mode a later "annulla" returns to, takes no entry for it.
                SetDlgPromptNextState(static_cast<int>(current));
                CPromptInterface::GetInstance().UpdatePrompt(true);
            }
            return;
        }
    }
    // The current width is shown once per command, the first time a click gets this far in line
    // mode.
    if (m_lineMode && IsPromptExecuted() && !m_widthShown) {
        CPromptInterface::GetInstance().ShowText(WidthText(m_width), false);
        m_widthShown = true;
    }
    if (current != static_cast<long>(Action::Close))
        Prompt();
}

bool COperationPolyline2D::AddSegment(bool& invalidArc)
{
    CQUOR& quor = GetQUOR();
    const krt::geom::PNT_3D p0 = ToPlane(GetPntSelected(0));
    const krt::geom::PNT_3D p1 = ToPlane(GetPntSelected(1));
    double bulge = 0.0;
    // The arc must leave p0 along g_tangent and end at p1. It is worked out before anything is
    // changed, so a failure leaves the polyline untouched. In line mode the bulge stays 0, which
    // means a straight segment.
    if (!m_lineMode) {
        qor::TPolyArcTrait arc;
        if (!qor::GetArcAndBulgeOfPolyTrait(p0.xy(), p1.xy(), g_tangent.x, g_tangent.y, arc, bulge)) {
            invalidArc = true;
            return false;
        }
    }
    if (!m_polyline) {
        krt::Ref<qor::CEntPolyline2D> polyline = CreateEntPolyline2D(quor, p0.z, IsPLineGen(quor) ? kLtGenFlag : 0, 0);
        if (!polyline)
            return false;
        polyline->SetExtrusion(GetCurUcsRefSys(quor).GetZAxis());
        // A vertex carries the bulge and widths of the segment that starts at it. With start width
        // 2 and end width 5 the first vertex gets 2 and 5, and the last gets 5 and 5 with no
        // bulge.
        polyline->SetCtrlPnts({qor::CVertex2D::Create(p0.xy(), bulge, m_startWidth, m_endWidth),
                               qor::CVertex2D::Create(p1.xy(), 0.0, m_endWidth, m_endWidth)});
        qor::CEntTable* table = GetTargetEntTable();
        // The notification comes before the table gets the polyline, so a refused one never enters
        // the drawing.
        if (!table || !GetEventNotify().entityCreate(*this, *polyline)) {
            rejectPoint();
            return false;
        }
        const krt::CEventBracket change(quor.GetQuorSourceEvent());
        table->Add(polyline.get(), true);
        // A plain pointer is kept because the local reference ends with this block; from here on
        // the table holds the polyline.
        m_polyline = polyline.get();
        SetGrown(m_polyline);
    } else {
        const std::uint32_t last = m_polyline->GetNoCtrlPnts() - 1;
        // A copy, not a reference, because the vertex is overwritten below and a refusal needs its
        // old bulge and widths.
        const qor::CVertex2D kept = m_polyline->GetCtrlPnt(last);
        {
            qor::CEntPolyline2DModifier modifier(*m_polyline);
            modifier.SetCtrlPnt(last, qor::CVertex2D::Create(kept.pos, bulge, m_startWidth, m_endWidth));
            modifier.InsertCtrlPnt(last + 1, qor::CVertex2D::Create(p1.xy(), 0.0, m_endWidth, m_endWidth));
        }
        if (!GetEventNotify().entityModify(*this, *m_polyline)) {
            qor::CEntPolyline2DModifier modifier(*m_polyline);
            // The new vertex goes first, then the old last vertex gets back its saved values,
            // which ends the polyline as it was before the click.
            modifier.RemoveCtrlPnt(last + 1);
            modifier.SetCtrlPnt(last, kept);
            rejectPoint();
            return false;
        }
    }
    // The next segment starts as wide as this one ended: after 2 to 5 it starts at 5.
    m_startWidth = m_width = m_endWidth;
    TangentFromLastSegment();
    // Taken from the stored vertex rather than the click, so the next segment is drawn from where
    // the polyline really ends.
    const krt::geom::PNT_3D end = ToWorld(m_polyline->GetCtrlPntPos(m_polyline->GetNoCtrlPnts() - 1));
    SetPntSelected(0, end);
    SetValuePoint(static_cast<int>(PointId::Current), end);
    // Leaves only point 0, the new last vertex, so that the next click becomes point 1 again.
    purgePoints(1);
    quor.SetLastDraw(end);
    return true;
}

void COperationPolyline2D::TangentFromLastSegment()
{
    const std::uint32_t n = m_polyline ? m_polyline->GetNoCtrlPnts() : 0;
    // Without a segment the tangent keeps its value, which is why Undo resets it before calling
    // this.
    if (n < 2)
        return;
    const qor::CVertex2D& from = m_polyline->GetCtrlPnt(n - 2);
    double dx = 0.0;
    double dy = 0.0;
    // The bulge of the segment's first vertex decides the direction at its end; when none can be
    // found, the old tangent stays.
    if (qor::GetDxDyOfPolyTrait(from.pos, m_polyline->GetCtrlPntPos(n - 1), from.bulge, dx, dy))
        g_tangent = {dx, dy};
}

void COperationPolyline2D::TakeBackLastVertex()
{
    CQUOR& quor = GetQUOR();
    // Three cases: without a polyline the held start point is dropped; with three or more vertices
    // the last one goes; with two the whole polyline is removed but its start stays held as point
    // 0.
    if (!m_polyline) {
        purgePoints(0);
    } else if (m_polyline->GetNoCtrlPnts() >= 3) {
        {
            qor::CEntPolyline2DModifier modifier(*m_polyline);
            const std::uint32_t last = m_polyline->GetNoCtrlPnts() - 1;
            modifier.RemoveCtrlPnt(last);
            // The new last vertex ends the polyline: an arc it started is gone with the segment.
            qor::CVertex2D end = m_polyline->GetCtrlPnt(last - 1);
            end.bulge = 0.0;
            modifier.SetCtrlPnt(last - 1, end);
        }
        GetEventNotify().entityModify(*this, *m_polyline);
        const krt::geom::PNT_3D end = ToWorld(m_polyline->GetCtrlPntPos(m_polyline->GetNoCtrlPnts() - 1));
        SetPntSelected(0, end);
        SetValuePoint(static_cast<int>(PointId::Current), end);
        quor.SetLastDraw(end);
        purgePoints(1);
    } else {
        GetEventNotify().entityModify(*this, *m_polyline);
        GetEventNotify().entityDelete(*this, *m_polyline);
        // Read while m_polyline is still set, since ToWorld converts through it.
        const krt::geom::PNT_3D start = ToWorld(m_polyline->GetCtrlPntPos(0));
        SetPntSelected(0, start);
        SetValuePoint(static_cast<int>(PointId::Current), start);
        quor.ClearLastDraw();
        if (qor::CEntTable* table = m_polyline->GetEntTable()) {
            const krt::CEventBracket change(quor.GetQuorSourceEvent());
            table->Remove(m_polyline, true, false);
        }
        // Cleared only after the removal, which still needs the pointer, and cleared for the base
        // too so that neither keeps a polyline that has left the table.
        m_polyline = nullptr;
        SetGrown(nullptr);
        purgePoints(1);
    }
    // With no segment left there is no earlier mode to return to, so drawing starts again with
    // lines.
    if (!m_polyline) {
        m_lineMode = true;
        m_history.clear();
    }
}

void COperationPolyline2D::Undo()
{
    cancel();
    // A second point that has not become a segment is dropped by itself; otherwise the last vertex
    // goes.
    if (GetNoPntSelected() >= 2)
        rejectPoint();
    else
        TakeBackLastVertex();
    // Back to the x axis first, so that no direction from a removed segment survives when fewer
    // than two vertices are left.
    g_tangent = {1.0, 0.0};
    TangentFromLastSegment();
    // Makes Undo the current action, so the -1 below leads to StepBackInPrompt and adds nothing to
    // the history.
    SetCurrentAction(static_cast<long>(Action::Undo));
    if (m_polyline) {
        SetDlgPromptNextState(-1);
    } else if (GetNoPntSelected() > 0) {
        // The first segment taken back leaves its start point held: the next point draws from it, so the prompt
        // asks for that point (with "annulla" to drop the start too), as after the start point was first given.
        m_history.assign(1, static_cast<long>(Action::StartPoint));
        SetDlgPromptNextState(static_cast<int>(Action::StartPoint));
    } else {
        SetDlgPromptNextState(static_cast<int>(action::kStart));
    }
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

void COperationPolyline2D::ClosePolyline()
{
    const std::uint32_t n = m_polyline->GetNoCtrlPnts();
    {
        qor::CEntPolyline2DModifier modifier(*m_polyline);
        // Vertex n - 2 starts the last segment drawn, so its bulge tells whether that segment is
        // an arc.
        if (m_polyline->GetCtrlPnt(n - 2).bulge != 0.0) {
            // After an arc the closing segment is an arc too, continuing it.
            qor::CVertex2D last = m_polyline->GetCtrlPnt(n - 1);
            qor::TPolyArcTrait arc;
            double bulge = 0.0;
            // The closing segment starts at the last vertex, so that vertex takes the bulge. When
            // no arc can be made, its bulge stays as it was and the polyline is closed all the
            // same.
            if (qor::GetArcAndBulgeOfPolyTrait(last.pos, m_polyline->GetCtrlPntPos(0), g_tangent.x, g_tangent.y, arc,
                                               bulge)) {
                last.bulge = bulge;
                modifier.SetCtrlPnt(n - 1, last);
            }
        }
        modifier.Close(true);
    }
    Prompt();
    Finish();
}

void COperationPolyline2D::OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags)
{
    // The single-key shortcuts work only while the prompt is hidden; otherwise the characters go
    // on to the base.
    if (!CPromptInterface::GetInstance().IsPromptVisible()) {
        if (ch == kBackspace) {
            DoAction(static_cast<long>(Action::Undo));
            return;
        }
        if ((ch == 'A' || ch == 'a') && m_lineMode) {
            DoAction(static_cast<long>(Action::ArcMode));
            return;
        }
        if ((ch == 'L' || ch == 'l') && !m_lineMode) {
            DoAction(static_cast<long>(Action::LineMode));
            return;
        }
        // The letter of the mode already in use is swallowed here instead of reaching the base.
        if (ch == 'A' || ch == 'a' || ch == 'L' || ch == 'l')
            return;
    }
    COperationGrowingPolyline::OnChar(ch, repeat, flags);
}

void COperationPolyline2D::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    if (GetNoPntSelected() == 0)
        return;
    const krt::geom::PNT_3D& current = GetCurrentPoint();
    // The straight line is drawn in arc mode as well, where it is the chord and remains the only
    // preview when no arc can be made.
    mark->AddConstructionLine(GetPntSelected(0), current);
    if (m_lineMode)
        return;
    const krt::geom::PNT_3D p0 = ToPlane(GetPntSelected(0));
    const krt::geom::PNT_3D p1 = ToPlane(current);
    qor::TPolyArcTrait trait;
    double bulge = 0.0;
    // The same calculation as in AddSegment, from the same tangent, so the preview shows the arc a
    // click would add.
    if (!qor::GetArcAndBulgeOfPolyTrait(p0.xy(), p1.xy(), g_tangent.x, g_tangent.y, trait, bulge))
        return;
    // Before the first segment there is no polyline to give an elevation, so the start point's
    // height in the plane system is used, as AddSegment does on creation.
    const double elevation = m_polyline ? m_polyline->GetElevation() : p0.z;
    const krt::geom::ARC_3D arc({trait.center.x, trait.center.y, elevation}, trait.radius, trait.startAngle,
                                trait.endAngle);
    if (const krt::Ref<qor::CEntArc> preview = CreateConstructionEntArc(GetQUOR(), arc))
        mark->AddEntity(*preview, false);
}
