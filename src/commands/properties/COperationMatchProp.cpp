/*
 * Copies properties from one source entity to the entities picked after it, as far as the shared
 * match settings allow. The source comes from an existing selection of exactly one entity or from
 * the first single pick; TakeSource then moves the command to its destination step, which repeats
 * after each pick. Each pick with destinations goes through ApplyMatch, which runs the property
 * groups on every entity the host accepts and files the result as one change. The source is held
 * by reference and dropped when it is removed from the drawing, so the steps after TakeSource must
 * allow for its absence.
 */
#include "commands/properties/COperationMatchProp.h"

#include "core/AngleWrap.h"
#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "dialogs/common/EntityRules.h"
#include "dialogs/entity/CPropertyMatchDialog.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntModifiers.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/window/GWnd.h"
#include "platform/window/MessageBox.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"

#include <QtGui/QPainter>
#include <QtGui/QPixmap>

using F = CMatchPropSettings::Flag;
using qor::EntType;
using qor::Str;

namespace {

constexpr int kLight = 200;

// The match cursor: an arrow with a brush beside it, drawn in the colour that stands out on the background.
QCursor MatchCursor(bool darkBackground)
{
    QPixmap pixmap(32, 32);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QColor ink = darkBackground ? Qt::white : Qt::black;
    const QColor rim = darkBackground ? Qt::black : Qt::white;
    const QPointF arrow[] = {{0, 0}, {0, 15}, {4, 11}, {7, 17}, {9, 16}, {6, 10}, {11, 10}};
    painter.setPen(QPen(rim, 1));
    // The arrow is filled with the ink and outlined in the opposite colour, so it stays visible
    // over entities of either shade.
    painter.setBrush(ink);
    painter.drawPolygon(arrow, 7);
    painter.setPen(QPen(ink, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(16, 26), QPointF(24, 14));
    painter.setPen(Qt::NoPen);
    painter.drawRoundedRect(QRectF(22, 8, 8, 8), 2, 2);
    // The painter must let go of the pixmap before the cursor is made from it.
    painter.end();
    // The hot spot (0, 0) is the tip of the arrow, the first point of the polygon.
    return QCursor(pixmap, 0, 0);
}

// MatchTextProps relies on this test before it casts to CEntTextBase, so a type added here must
// derive from that class.
bool IsText(const qor::CEnt& ent)
{
    return ent.GetType() == EntType::Text || ent.GetType() == EntType::Attdef;
}

// The same holds for the cast to CEntDimension in MatchDimProps.
bool IsDimension(const qor::CEnt& ent)
{
    return ent.GetType() == EntType::DimLinear || ent.GetType() == EntType::DimAligned ||
           ent.GetType() == EntType::DimAngular3Pt;
}

} // namespace

COperationMatchProp::COperationMatchProp(CQUOR* quor, std::int64_t param)
    : IOperationSelect(quor, kNumber, param, static_cast<short>(State::Source), 1, DeselectAllAtEnd, false)
{
    const krt::GColor background = GetClrGrphWndBkGrnd(*quor);
    // One channel below 200 is enough to count as dark: (200, 200, 200) is light, while (255, 255,
    // 180) is dark and gets the white arrow.
    const bool dark = background.Red() < kLight || background.Green() < kLight || background.Blue() < kLight;
    m_cursorId = dark ? kDarkCursor : kLightCursor;
    m_cursor = MatchCursor(dark);
}

bool COperationMatchProp::AcceptAction(long id) const
{
    switch (static_cast<Action>(id)) {
    case Action::Source:
    case Action::Destination:
    case Action::Settings:
    case Action::Start:
        return true;
    default:
        return false;
    }
}

void COperationMatchProp::DoAction(long id)
{
    if (!AcceptAction(id)) {
        IOperation::DoAction(id);
        return;
    }
    // The other accepted actions need no work here: entities arrive through doLButtonDown, and the
    // prompts through SetDlgPromptNextState.
    if (static_cast<Action>(id) != Action::Settings)
        return;
    RunMatchSettingsDialog();
    SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

// Typed input goes first, and Enter acts on the command only if SubmitTypedInput returns true. It
// then ends the command before the destination step; in that step it opens the settings, the
// default option of the prompt.
void COperationMatchProp::OnEnter()
{
    if (!CPromptInterface::GetInstance().SubmitTypedInput(true))
        return;
    if (GetCurrentAction() != static_cast<long>(Action::Destination)) {
        Finish();
        return;
    }
    // The source may have been removed since it was picked. Enter then does nothing, as the dialog
    // needs a source.
    if (m_source) {
        RunMatchSettingsDialog();
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
    }
}

void COperationMatchProp::OnSetCursor(krt::GWnd* wnd, std::uint32_t hitTest, std::uint32_t message)
{
    if (wnd && GetNoState() == static_cast<short>(State::Destination) && !IsStatusMenuVisible())
        wnd->setCursor(m_cursor);
    else
        IOperationSelect::OnSetCursor(wnd, hitTest, message);
}

void COperationMatchProp::OnEntsRemoved(const qor::CEntCollection& removed)
{
    IOperationSelect::OnEntsRemoved(removed);
    // Forgetting the source leaves the command in its destination step, where doLButtonDown takes
    // the first entity of the next selection as the new source.
    if (m_source && removed.IsInserted(m_source.get()))
        m_source = nullptr;
}

void COperationMatchProp::SetDlgPromptNextState(int state)
{
    // -1 means to go on from the current action; any other value names the action to go on from.
    const long id = state == -1 ? GetCurrentAction() : state;
    std::vector<TAction> actions;
    if (id == static_cast<long>(Action::Start)) {
        const std::pair<long, Str> entry[] = {{static_cast<long>(Action::Source), Str::MatchSelectSource}};
        InsertInActionsVector(actions, entry);
    } else if (id >= static_cast<long>(Action::Source) && id <= static_cast<long>(Action::Settings)) {
        // Every step after the start leads to the destination prompt, including that prompt itself
        // and the settings, which is what lets the user match again and again.
        const std::pair<long, Str> entry[] = {{static_cast<long>(Action::Destination), Str::MatchSelectDestinations}};
        InsertInActionsVector(actions, entry);
        SetActionWithOptDef(actions, static_cast<long>(Action::Settings), Str::MatchSettingsKeyword,
                            static_cast<long>(Action::Settings));
    } else {
        IOperationSelect::SetDlgPromptNextState(state);
        return;
    }
    CQUOR& quor = GetQUOR();
    // Cleared on each call, so that the flag is set only while a source selected beforehand is
    // being taken over.
    m_sourcePreselected = false;
    if (id == static_cast<long>(Action::Start)) {
        // Exactly one selected entity serves as the source. Several are ambiguous, so the
        // selection is cleared and the user has to pick.
        const std::uint32_t selected = GetNoSelectedEnts(quor);
        if (selected == 1)
            m_sourcePreselected = true;
        else if (selected > 1)
            NtfyDeselectAll(quor);
    }
    SetNextState(actions, answer::kSelection, answer::kAnyNumber, true, false);
    // Must come before the source is taken: the call with -1 below reads the current action, and
    // finding Source there is what leads it to the destination prompt.
    SetCurrentAction(actions.front().id);
    if (m_sourcePreselected) {
        CPromptInterface::GetInstance().UpdatePrompt(true);
        qor::CEntCollection::Walk walk(GetSelectedEntCollection(quor));
        TakeSource(walk.GetNext());
        SetDlgPromptNextState(-1);
    }
}

// Holds the source by reference and switches to the destination state, which also changes the
// cursor.
void COperationMatchProp::TakeSource(qor::CEnt* source)
{
    m_source = krt::Ref<qor::CEnt>(source);
    SetState(static_cast<short>(State::Destination), 1);
    SetValueLong(static_cast<int>(ValueId::Command), 1);
    // After a pick, this method asks for the destinations itself. With a source selected
    // beforehand it is running inside SetDlgPromptNextState, which asks for them once this call
    // returns.
    if (!m_sourcePreselected) {
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
    }
    ShowMatchSettings();
}

void COperationMatchProp::doLButtonDown(IOperationAdjustment adjustment)
{
    // The base class handles the click first; the count below is the selection it leaves behind.
    IOperationSelect::doLButtonDown(adjustment);
    CQUOR& quor = GetQUOR();
    const std::uint32_t selected = GetNoSelectedEnts(quor);
    if (GetCurrentAction() == static_cast<long>(Action::Source)) {
        // A pick of several entities is no source.
        if (selected == 1) {
            qor::CEntCollection::Walk walk(GetSelectedEntCollection(quor));
            TakeSource(walk.GetNext());
        }
        return;
    }
    // An empty selection keeps the prompt as it is, so a click that selects nothing costs no step.
    if (GetCurrentAction() != static_cast<long>(Action::Destination) || selected == 0)
        return;
    std::vector<qor::CEnt*> destinations;
    qor::CEntCollection::Walk walk(GetSelectedEntCollection(quor));
    while (qor::CEnt* ent = walk.GetNext()) {
        // If the source is gone, the first entity selected takes its place and the rest become
        // destinations. The source may still be selected from its own pick, so it is skipped
        // rather than matched to itself.
        if (!m_source)
            m_source = krt::Ref<qor::CEnt>(ent);
        else if (ent != m_source.get())
            destinations.push_back(ent);
    }
    // The entities are gathered before any is changed, so the walk over the selection is finished
    // by the time ApplyMatch edits them.
    if (!destinations.empty()) {
        ApplyMatch(destinations);
        SetDlgPromptNextState(-1);
        CPromptInterface::GetInstance().UpdatePrompt(true);
    }
    // Cleared even when nothing was matched, so the next pick starts from an empty selection.
    NtfyDeselectAll(quor);
}

// Needs a source: the property methods dereference it without a check.
void COperationMatchProp::ApplyMatch(const std::vector<qor::CEnt*>& destinations)
{
    CQUOR& quor = GetQUOR();
    IEventNotify& host = quor.GetEventNotify();
    // Each destination keeps a reference while it changes: a change may move it between tables.
    std::vector<krt::Ref<qor::CEnt>> held(destinations.begin(), destinations.end());
    const krt::CEventBracket change(quor.GetQuorSourceEvent());
    // Created before the first edit so that it records them all. Its ownership ends in one of two
    // ways below: it is handed over by AddChange or disposed of by DiscardCmd.
    auto* record = new CEntAutoCmdExecuted(&quor);
    for (const krt::Ref<qor::CEnt>& destination : held) {
        // The host can refuse a single entity. That one is skipped with no entityModified call,
        // and the rest are still matched.
        if (!host.entityModify(*this, *destination))
            continue;
        MatchBasicProps(*destination);
        MatchTextProps(*destination);
        MatchDimProps(*destination);
        MatchHatchProps(*destination);
        MatchPolylineProps(*destination);
        host.entityModified(*this, *destination);
    }
    // Recording stops before the record is asked whether it holds anything. If the host refused
    // every destination, it is discarded and no empty change is filed.
    record->StopRecording();
    if (record->SomethingHappened())
        quor.AddChange(record);
    else
        record->DiscardCmd();
}

void COperationMatchProp::MatchBasicProps(qor::CEnt& destination)
{
    const CMatchPropSettings& settings = CMatchPropSettings::Instance();
    const qor::CEnt& source = *m_source;
    const krt::CEventBracket tables(&GetQUOR().GetData()->GetDataTables().GetDataTablesSourceEvent());
    // Each property only where the destination's user type lets it be changed.
    const auto may = [&](F flag, std::uint32_t right) { return settings[flag] && EntGrants(destination, right); };
    if (may(F::Color, qor::right::ColorRow))
        destination.SetColor(source.GetColor());
    // A source without a layer or linetype leaves the destination's own in place instead of
    // setting null.
    if (may(F::Layer, qor::right::LayerRow) && source.GetLayer())
        destination.SetLayer(source.GetLayer());
    if (may(F::Ltype, qor::right::LtypeRow) && source.GetLtype())
        destination.SetLtype(source.GetLtype());
    if (may(F::LtScale, qor::right::LtScaleRow))
        destination.SetLtScale(source.GetLtScale());
    if (may(F::LineWidth, qor::right::LineWidthRow))
        destination.SetLineWidth(source.GetLineWidth());
    if (may(F::Thickness, qor::right::ThicknessRow))
        destination.SetThickness(source.GetThickness());
}

// Texts and attribute definitions match each other in either direction; with any other type on one
// side nothing happens.
void COperationMatchProp::MatchTextProps(qor::CEnt& destination)
{
    if (!CMatchPropSettings::Instance()[F::Text] || !IsText(*m_source) || !IsText(destination))
        return;
    const qor::TEXT_3D& from = static_cast<const qor::CEntTextBase&>(*m_source).GetText();
    auto& text = static_cast<qor::CEntTextBase&>(destination);
    // Starts from the destination's own record, so whatever is not set below, such as its wording,
    // stays. The changes are made on this copy and go into the entity in one step.
    qor::TEXT_3D record = text.GetText();
    record.SetStyle(from.GetStyle());
    record.Context().SetHeight(from.Context().GetHeight());
    record.Context().SetWidthFactor(from.Context().GetWidthFactor());
    // The rotation is copied too, wrapped first; an angle WrapRadians gives no value for becomes
    // 0.
    record.Context().SetRotate(WrapRadians(from.Context().GetRotate()).value_or(0.0));
    record.Context().SetOblique(from.Context().GetOblique());
    const qor::CModifyingEnt scope(text);
    text.DoSetText(record);
}

void COperationMatchProp::MatchDimProps(qor::CEnt& destination)
{
    if (!CMatchPropSettings::Instance()[F::Dimension] || !IsDimension(*m_source) || !IsDimension(destination))
        return;
    const auto& from = static_cast<const qor::CEntDimension&>(*m_source);
    auto& dimension = static_cast<qor::CEntDimension&>(destination);
    qor::CObjectFactory* factory = GetQUOR().GetData()->GetObjectFactory();
    // The base style comes first and the source's style data is laid over it. A source without a
    // base style leaves the destination's base, but its data is still applied.
    if (from.GetBaseDimStyle())
        dimension.SetBaseDimStyle(factory, from.GetBaseDimStyle());
    dimension.OverrideDimStyle(factory, from.GetDimStyle().GetData());
}

void COperationMatchProp::MatchHatchProps(qor::CEnt& destination)
{
    if (!CMatchPropSettings::Instance()[F::Hatch] || m_source->GetType() != EntType::Hatch ||
        destination.GetType() != EntType::Hatch)
        return;
    const auto& from = static_cast<const qor::CEntHatch&>(*m_source);
    auto& hatch = static_cast<qor::CEntHatch&>(destination);
    bool cut = false;
    // Only the hatch type comes from the source; the destination keeps its own scale and angle.
    // The call reports through cut when the result was truncated, and the user is then warned.
    hatch.Redefine(GetQUOR().GetData(), hatch.GetScale(), hatch.GetAngle(), from.GetHatchType(), cut);
    if (cut)
        krt::MessageBox(GetActiveView(), qor::LoadStr(Str::HatchTruncated), qor::LoadStr(Str::Warning), 0x30);
}

void COperationMatchProp::MatchPolylineProps(qor::CEnt& destination)
{
    if (!CMatchPropSettings::Instance()[F::Polyline] || m_source->GetType() != EntType::Polyline2D ||
        destination.GetType() != EntType::Polyline2D)
        return;
    const auto& from = static_cast<const qor::CEntPolyline2D&>(*m_source);
    auto& polyline = static_cast<qor::CEntPolyline2D&>(destination);
    qor::CEntPolyline2DModifier modifier(polyline);
    // One width can be copied only if the source has the same width throughout. For a source of
    // varying width the destination keeps its widths and takes over just the linetype generation.
    if (from.IsWidthConstant())
        polyline.SetConstantWidth(from.GetConstantWidth());
    modifier.SetLtGen(from.IsLtGen());
    // Comes last, after both changes have been made.
    modifier.Notify();
}

void COperationMatchProp::ShowMatchSettings()
{
    const CMatchPropSettings& settings = CMatchPropSettings::Instance();
    static constexpr std::pair<F, Str> kWords[] = {
        {F::Color, Str::MatchWordColor},         {F::Layer, Str::MatchWordLayer},
        {F::Ltype, Str::MatchWordLtype},         {F::LtScale, Str::MatchWordLtScale},
        {F::LineWidth, Str::MatchWordLineWidth}, {F::Thickness, Str::MatchWordThickness},
        {F::Text, Str::MatchWordText},           {F::Dimension, Str::MatchWordDimension},
        {F::Hatch, Str::MatchWordHatch},         {F::Polyline, Str::MatchWordPolyline},
    };
    std::string text = qor::LoadStr(Str::MatchActiveSettings).str();
    // Words appear in table order, one for each setting that is on. The loop adds no separators,
    // so any spacing has to be in the loaded strings.
    for (const auto& [flag, word] : kWords)
        if (settings[flag])
            text += qor::LoadStr(word).str();
    CPromptInterface::GetInstance().ShowText(krt::String(text), false);
}

void COperationMatchProp::RunMatchSettingsDialog()
{
    if (!m_source)
        return;
    // The dialog gets the shared settings themselves, so what it changes there applies to the next
    // match; entities matched earlier are not touched.
    CPropertyMatchDialog dialog(&GetQUOR(), m_source.get(), GetActiveView(), &CMatchPropSettings::Instance());
    dialog.doModal();
}
