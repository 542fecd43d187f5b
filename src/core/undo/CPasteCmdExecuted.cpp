/*
 * Takes a snapshot of the destination before a paste, reduces it to real differences in Finish,
 * and replays those on undo and redo. The constructor gathers candidates by name, so it has to run
 * before the copy, and Finish has to run after it. Undo and redo then exchange saved states
 * instead of storing two of each: every swap leaves the replaced state behind for the opposite
 * direction. Undo works from users down to what they use, and redo takes the same steps in
 * reverse. Entity changes are left to the base class.
 */
#include "core/undo/CPasteCmdExecuted.h"

#include "core/VarId.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/tables/TableFunctions.h"
#include "view/CLightModel.h"

#include <algorithm>

namespace {

// The main tables in the order undo takes added items out: users before what they use.
std::vector<qor::CTableImp*> MainTables(const qor::CData& data)
{
    // The position in this list is also the index into m_itemsBefore and pairs a source table with
    // its destination table, so every call has to give the same order.
    return {qor::GetMainDimStyleTable(data), qor::GetMainLayerTable(data), qor::GetMainLtypeTable(data),
            qor::GetMainStyleTable(data),    qor::GetMainBlockTable(data), qor::GetMainUcsTable(data)};
}

} // namespace

// The frame is compared as well as the ucs pointer, so a moved frame counts as a change even when
// both states have the same pointer, or none.
bool CPasteCmdExecuted::Current::operator==(const Current& other) const
{
    return layer == other.layer && ltype == other.ltype && style == other.style && dimStyle == other.dimStyle &&
           color == other.color && ucs == other.ucs && ucsFrame.GetOrigin() == other.ucsFrame.GetOrigin() &&
           ucsFrame.GetXAxis() == other.ucsFrame.GetXAxis() && ucsFrame.GetYAxis() == other.ucsFrame.GetYAxis();
}

// The base constructor already starts listening for entity changes, so entities pasted after this
// point are recorded without further calls.
CPasteCmdExecuted::CPasteCmdExecuted(CQUOR* destination, const qor::CData& source)
    : CEntAutoCmdExecuted(destination), m_data(*destination->GetData())
{
    const std::vector<qor::CTableImp*> sourceTables = MainTables(source);
    const std::vector<qor::CTableImp*> tables = MainTables(m_data);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        auto& present = m_itemsBefore.emplace_back();
        for (qor::ITableItem* item = tables[t]->GetFirst(); item; item = qor::CTableImp::GetNext(item))
            present.insert(item);
        // The items the copy may overwrite: those named as a source item. Anonymous blocks are never
        // overwritten (they arrive under a free name).
        for (qor::ITableItem* item = sourceTables[t]->GetFirst(); item; item = qor::CTableImp::GetNext(item))
            if (!item->GetName().str().starts_with('*'))
                KeepBefore(tables[t]->Find(item->GetName().str()));
    }
    // Kept whether or not the source has a style of that name. If the loop above already took it,
    // KeepBefore ignores this second call.
    KeepBefore(qor::GetStyleStandard(m_data));
    const qor::CDrawingManager& drawings = m_data.GetDrawingManager();
    for (std::uint32_t pos = 0; pos < drawings.GetNoDrawings(); ++pos)
        m_drawingsBefore.push_back(drawings.GetDrawingAtPos(pos));
    const qor::CDrawingManager& sourceDrawings = source.GetDrawingManager();
    for (std::uint32_t pos = 0; pos < sourceDrawings.GetNoDrawings(); ++pos) {
        const qor::CDrawing* drawing = sourceDrawings.GetDrawingAtPos(pos);
        // Drawings are matched by type and name together; a source drawing without a counterpart
        // gives null, which KeepBefore skips.
        KeepBefore(drawings.FindDrawing(drawing->GetTypeId(), drawing->GetName().str()));
    }
    if (CLightModel* lights = destination->GetLightModel())
        m_lights = lights->CreateMemento();
    m_before = TakeCurrent();
}

CPasteCmdExecuted::~CPasteCmdExecuted() = default;

void CPasteCmdExecuted::KeepBefore(qor::ITableItem* item)
{
    // Null means that the destination has no such item. An item already kept retains its first
    // memento, so an item reached twice still has one entry, and SwapChanged exchanges it only
    // once.
    if (!item || std::any_of(m_changed.begin(), m_changed.end(), [&](const Changed& c) { return c.item == item; }))
        return;
    m_changed.push_back({krt::Ref<qor::ITableItem>(item), item->CreateMemento()});
}

// Turns the candidates into the final record. The lists of what was there before serve only for
// this comparison and are emptied once used.
void CPasteCmdExecuted::Finish()
{
    StopRecording();
    // Candidates that the copy left alone are dropped: with five kept and two overwritten, two
    // entries remain and undo touches only those.
    std::erase_if(m_changed, [](const Changed& c) { return !c.item->HasChanged(*c.other); });

    const std::vector<qor::CTableImp*> tables = MainTables(m_data);
    for (std::size_t t = 0; t < tables.size(); ++t) {
        std::vector<Added> added;
        for (qor::ITableItem* item = tables[t]->GetFirst(); item; item = qor::CTableImp::GetNext(item))
            if (!m_itemsBefore[t].count(item))
                added.push_back({tables[t], krt::Ref<qor::ITableItem>(item)});
        // A later block may insert an earlier one: the later goes first.
        if (tables[t] == qor::GetMainBlockTable(m_data))
            std::reverse(added.begin(), added.end());
        // Tables follow one another in the order of MainTables. If the paste added block A and
        // then B, the list holds B, A: undo removes B first, and redo, reading backwards, adds A
        // first.
        m_added.insert(m_added.end(), added.begin(), added.end());
    }
    m_itemsBefore.clear();

    const qor::CDrawingManager& drawings = m_data.GetDrawingManager();
    for (std::uint32_t pos = 0; pos < drawings.GetNoDrawings(); ++pos)
        if (qor::CDrawing* drawing = drawings.GetDrawingAtPos(pos);
            std::find(m_drawingsBefore.begin(), m_drawingsBefore.end(), drawing) == m_drawingsBefore.end())
            m_addedDrawings.emplace_back(drawing);
    m_drawingsBefore.clear();

    if (CLightModel* lights = GetQUOR()->GetLightModel(); lights && m_lights)
        m_lightsChanged = lights->HasChanged(*m_lights);
    m_after = TakeCurrent();
}

// Meaningful only after Finish: until then m_changed still holds untouched candidates and m_after
// is not yet taken.
bool CPasteCmdExecuted::HasChanges() const noexcept
{
    return SomethingHappened() || !m_changed.empty() || !m_added.empty() || !m_addedDrawings.empty() ||
           m_lightsChanged || !(m_before == m_after);
}

std::size_t CPasteCmdExecuted::GetMemSize() const
{
    return CEntAutoCmdExecuted::GetMemSize() + sizeof(*this) + m_changed.size() * sizeof(Changed) +
           m_added.size() * sizeof(Added) + m_addedDrawings.size() * sizeof(krt::Ref<qor::CDrawing>);
}

CPasteCmdExecuted::Current CPasteCmdExecuted::TakeCurrent() const
{
    const CQUOR& cad = *GetQUOR();
    return {krt::Ref<qor::CLayer>(GetCurLayer(cad)),
            krt::Ref<qor::CLtype>(GetCurLtype(cad)),
            krt::Ref<qor::CStyle>(GetCurStyle(cad)),
            GetCurDimStyle(cad),
            GetCurColor(cad),
            GetCurUcs(cad),
            GetCurUcsRefSys(cad)};
}

// A null layer, linetype or style leaves the present one in place. Without a ucs object the saved
// frame is set by its origin and axes, which brings back an unnamed system.
void CPasteCmdExecuted::PutCurrent(const Current& state)
{
    CQUOR& cad = *GetQUOR();
    SetCurColor(cad, state.color);
    if (state.layer)
        SetCurLayer(cad, state.layer.get());
    if (state.ltype)
        SetCurLtype(cad, state.ltype.get());
    if (state.style)
        SetCurStyle(cad, state.style.get());
    SetCurDimStyle(cad, state.dimStyle);
    if (state.ucs)
        SetCurUcs(cad, state.ucs);
    else
        SetCurUcs(cad, state.ucsFrame.GetOrigin(), state.ucsFrame.GetXAxis(), state.ucsFrame.GetYAxis());
}

// Its own inverse: if an item is in state new and the entry holds old, one call leaves the item
// old and the entry new, and the next call reverses that. Undo and redo must therefore alternate.
void CPasteCmdExecuted::SwapChanged()
{
    for (Changed& entry : m_changed) {
        krt::Ref<krt::IMemento> now = entry.item->CreateMemento();
        entry.item->SetMemento(*entry.other);
        entry.other = std::move(now);
    }
}

// Works like SwapChanged, for the lights. Without a recorded change or a light model it does
// nothing and sends no notification.
void CPasteCmdExecuted::SwapLights()
{
    CLightModel* lights = GetQUOR()->GetLightModel();
    if (!m_lightsChanged || !lights)
        return;
    krt::Ref<krt::IMemento> now = lights->CreateMemento();
    lights->SetMemento(*m_lights);
    m_lights = std::move(now);
    // Shaded views colour their faces by the lights: they hear of them as of the lights command.
    GetQUOR()->GetQuorSourceEvent()->NotifyVarChanged(static_cast<std::uint32_t>(VarId::Lights));
}

void CPasteCmdExecuted::DoCADUndo()
{
    // Lives until the function returns, so all the table changes below fall within one bracket of
    // the tables' events.
    krt::CEventBracket bracket(m_data.GetDataTables().GetDataTablesSourceEvent());
    // Comes before the removals, so that an added layer or style that the paste made current is no
    // longer current when it leaves its table.
    if (!(m_before == m_after))
        PutCurrent(m_before);
    // The added entities leave before the items and blocks they may refer to are removed or set
    // back.
    CEntAutoCmdExecuted::DoCADUndo();
    SwapChanged();
    for (const Added& entry : m_added)
        entry.table->Remove(entry.item.get());
    qor::CDrawingManager& drawings = m_data.GetDrawingManager();
    for (auto drawing = m_addedDrawings.rbegin(); drawing != m_addedDrawings.rend(); ++drawing)
        drawings.RemoveDrawing(drawing->get());
    SwapLights();
}

// Mirrors undo step by step: items return before the entities that may use them, and the current
// settings come last because they may name an added item.
void CPasteCmdExecuted::DoCADRedo()
{
    krt::CEventBracket bracket(m_data.GetDataTables().GetDataTablesSourceEvent());
    SwapLights();
    qor::CDrawingManager& drawings = m_data.GetDrawingManager();
    for (const krt::Ref<qor::CDrawing>& drawing : m_addedDrawings)
        drawings.AddDrawing(drawing.get());
    for (auto entry = m_added.rbegin(); entry != m_added.rend(); ++entry)
        entry->table->Add(entry->item.get());
    SwapChanged();
    CEntAutoCmdExecuted::DoCADRedo();
    if (!(m_before == m_after))
        PutCurrent(m_after);
}
