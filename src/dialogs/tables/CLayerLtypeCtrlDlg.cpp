/*
 * Carries out the layer and linetype manager's edits for one run, from the snapshot taken in the
 * constructor to a single closing call. Edits change the drawing's items and tables directly,
 * while the new current layer, current linetype and linetype scale wait in members until Apply
 * hands them to the document. The added and removed lists and the start mementos together describe
 * what a run did: Apply turns them into one undo record, and Revert plays them backwards.
 * Whichever runs first sets m_ended, which makes both do nothing from then on. Code that adds or
 * removes a table item here must also keep those lists up to date.
 */
#include "dialogs/tables/CLayerLtypeCtrlDlg.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/io/FaultMessages.h"
#include "core/undo/CPropCmdExecuted.h"
#include "platform/exchange/templates/LayerTemplate.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/Numbers.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"
#include "resources/strings/Str.h"

#include <memory>

using qor::CLayer;
using qor::CLtype;
using qor::Str;

namespace {

// Every warning of the manager: an exclamation icon (and the caption "Avvertimento").
constexpr std::uint32_t kExclamation = 0x30;

// Copies a live collection into the vector form that the undo record's constructor takes, in
// snapshot order.
qor::CHandleObjectVectorCollection ToVector(const qor::CHandleObjectCollection& items)
{
    qor::CHandleObjectVectorCollection out;
    for (qor::IHandleObject* item : items.Snapshot())
        out.Add(item);
    return out;
}

} // namespace

// --- start states

template <class Item>
void CLayerLtypeCtrlDlg::StartStates<Item>::Keep(Item* item)
{
    // The index is taken before the push, so size() is the position the new state is about to get:
    // 0 for the first item, 1 for the second. Positions are stored rather than pointers because a
    // growing vector moves its elements. The raw pointer used as key stays valid because the Ref
    // in the state keeps the item alive.
    m_index.emplace(item, m_states.size());
    m_states.push_back({krt::Ref<Item>(item), item->CreateMemento(), item->GetName()});
}

template <class Item>
auto CLayerLtypeCtrlDlg::StartStates<Item>::Find(const qor::ITableItem* item) -> Start<Item>*
{
    // Null means that the item did not exist when the run began. A returned pointer leads into the
    // vector, so another Keep could leave it dangling; here Keep is called only from the
    // constructor.
    const auto found = m_index.find(item);
    return found == m_index.end() ? nullptr : &m_states[found->second];
}

template <class Item>
auto CLayerLtypeCtrlDlg::StartStates<Item>::Find(const qor::ITableItem* item) const -> const Start<Item>*
{
    const auto found = m_index.find(item);
    return found == m_index.end() ? nullptr : &m_states[found->second];
}

// --- the run

CLayerLtypeCtrlDlg::CLayerLtypeCtrlDlg(CQUOR& document)
    : m_document(&document), m_data(document.GetData()), m_layers(qor::GetMainLayerTable(*m_data)),
      m_ltypes(qor::GetMainLtypeTable(*m_data)), m_currentLayer(GetCurLayer(document)),
      m_currentLtype(GetCurLtype(document)), m_startScale(GetLtypeScale(document)), m_newScale(m_startScale)
{
    // The initializer of m_newScale reads m_startScale, which works only while the header declares
    // m_startScale first. All layers and linetypes get their memento here, before any edit can
    // reach them; an item without a start state is therefore one made or loaded during the run.
    qor::CData::CLayerIterator layers(*m_data);
    while (CLayer* layer = layers.GetNext())
        m_layerStarts.Keep(layer);
    // Every linetype of the table, the special ones included, so that whatever a run touches can be reverted.
    qor::CData::CLtypeIterator ltypes(*m_data);
    while (CLtype* ltype = ltypes.GetNext())
        m_ltypeStarts.Keep(ltype);
}

// The header only forward-declares CLayer and CLtype; here both are complete when the Refs to them
// are destroyed. The destructor is private, so the object cannot live on the stack and ends
// through its reference count.
CLayerLtypeCtrlDlg::~CLayerLtypeCtrlDlg() = default;

void CLayerLtypeCtrlDlg::ShowMessage(std::uint32_t captionId, std::uint32_t textId, std::uint32_t flags) const
{
    // Without a sink the text is dropped silently, so callers report a refusal through their
    // return value or by leaving the state as it was, not through the message alone.
    if (m_sink)
        m_sink->ShowMessage(qor::LoadStr(static_cast<Str>(captionId)), qor::LoadStr(static_cast<Str>(textId)), flags);
}

void CLayerLtypeCtrlDlg::Warn(Str text) const
{
    ShowMessage(static_cast<std::uint32_t>(Str::Warning), static_cast<std::uint32_t>(text), kExclamation);
}

void CLayerLtypeCtrlDlg::ShowMessage(const krt::String& text) const
{
    if (m_sink)
        m_sink->ShowMessage(qor::LoadStr(Str::Warning), text, kExclamation);
}

void CLayerLtypeCtrlDlg::Apply()
{
    // The flag is set before any work, so a call that comes in while the tables are changing
    // returns at once.
    if (m_ended)
        return;
    m_ended = true;
    // Held until the function returns, so all table changes of the closing step fall inside one
    // bracket.
    krt::CEventBracket bracket(m_data->GetDataTables().GetDataTablesSourceEvent());
    // A deleted item is recorded, and comes back on undo, as it was when the run started.
    for (qor::IHandleObject* item : m_removedLayers.Snapshot())
        if (Start<CLayer>* start = m_layerStarts.Find(static_cast<CLayer*>(item)); start && start->memento) {
            // Resetting the memento marks the item as dealt with: the loop over all start states
            // below skips it, and an item that was edited and then deleted is recorded as removed
            // only, not as changed too. Items in this list come from the table of the start, since
            // deleting one added in the run just takes it off the added list.
            start->item->SetMemento(*start->memento);
            start->memento.reset();
        }
    for (qor::IHandleObject* item : m_removedLtypes.Snapshot())
        if (Start<CLtype>* start = m_ltypeStarts.Find(static_cast<CLtype*>(item)); start && start->memento) {
            start->item->SetMemento(*start->memento);
            start->memento.reset();
        }
    // A scale of zero or less counts as no change. With a start of 1.0 and an entry of -2.0,
    // m_newScale becomes 1.0 again and the SetLtypeScale call below is skipped.
    if (m_newScale <= 0.0)
        m_newScale = m_startScale;

    // The record is built while the document still has its old current layer, linetype and scale;
    // these are switched only afterwards.
    auto record = std::make_unique<CPropLayerLtypeCmdExecuted>(
        m_document, m_currentLayer.get(), m_currentLtype.get(), m_startScale, ToVector(m_addedLayers),
        ToVector(m_removedLayers), ToVector(m_addedLtypes), ToVector(m_removedLtypes));
    SetCurLayer(*m_document, m_currentLayer.get());
    // Moving the memento out of the state uses it up, whether or not the item changed. Only items
    // that differ from their start go into the record, and the record then owns the memento it
    // needs for undo.
    for (Start<CLayer>& start : m_layerStarts.All())
        if (krt::Ref<krt::IMemento> memento = std::move(start.memento); memento && start.item->HasChanged(*memento))
            record->Changed(start.item.get(), std::move(memento));
    SetCurLtype(*m_document, m_currentLtype.get());
    if (m_newScale != m_startScale)
        SetLtypeScale(*m_document, m_newScale);
    for (Start<CLtype>& start : m_ltypeStarts.All())
        if (krt::Ref<krt::IMemento> memento = std::move(start.memento); memento && start.item->HasChanged(*memento))
            record->Changed(start.item.get(), std::move(memento));
    // release() gives up the unique_ptr's ownership, so from here on the document is responsible
    // for the record.
    m_document->AddChange(record.release());
}

void CLayerLtypeCtrlDlg::Revert()
{
    if (m_ended)
        return;
    m_ended = true;
    krt::CEventBracket bracket(m_data->GetDataTables().GetDataTablesSourceEvent());
    // Added items leave before removed ones return. If layer "A" was deleted and a new "A" made in
    // the same run, the name is free again when the old one comes back.
    for (qor::IHandleObject* item : m_addedLayers.Snapshot())
        m_layers->Remove(static_cast<CLayer*>(item));
    for (qor::IHandleObject* item : m_addedLtypes.Snapshot())
        m_ltypes->Remove(static_cast<CLtype*>(item));
    // Linetypes return before layers, so a restored layer finds its linetype in the table again.
    for (qor::IHandleObject* item : m_removedLtypes.Snapshot())
        m_ltypes->Add(static_cast<CLtype*>(item));
    for (qor::IHandleObject* item : m_removedLayers.Snapshot())
        m_layers->Add(static_cast<CLayer*>(item));
    // Runs after the tables are complete again, so removed items get their start values back along
    // with those that were only edited. The pending current layer and linetype need no undoing, as
    // the document is given them only in Apply.
    for (Start<CLayer>& start : m_layerStarts.All())
        if (const krt::Ref<krt::IMemento> memento = std::move(start.memento))
            start.item->SetMemento(*memento);
    for (Start<CLtype>& start : m_ltypeStarts.All())
        if (const krt::Ref<krt::IMemento> memento = std::move(start.memento))
            start.item->SetMemento(*memento);
    m_selectedLayers.RemoveAll();
    m_selectedLtype.reset();
}

// --- layer selection

void CLayerLtypeCtrlDlg::AddSelectedLayer(CLayer* layer)
{
    m_selectedLayers.Add(layer);
}

void CLayerLtypeCtrlDlg::RemoveSelectedLayer(CLayer* layer)
{
    m_selectedLayers.Remove(layer);
}

void CLayerLtypeCtrlDlg::ClearSelectedLayers()
{
    m_selectedLayers.RemoveAll();
}

CLayer* CLayerLtypeCtrlDlg::GetSelectedLayer(std::uint32_t index) const
{
    // The collection hands out handle objects; the cast holds because AddSelectedLayer accepts
    // nothing but layers. An index past the end gives null.
    return index < m_selectedLayers.GetNoElems() ? static_cast<CLayer*>(m_selectedLayers.GetObjectNo(index)) : nullptr;
}

template <class Change>
void CLayerLtypeCtrlDlg::ForEachSelected(Change&& change) const
{
    // The callback gets a modifiable layer although the method is const, since the layers are not
    // part of this object. A return inside a callback skips just that layer, which
    // SetSelectedFrozen relies on.
    qor::CHandleObjectCollection::Walk walk(m_selectedLayers);
    while (qor::IHandleObject* item = walk.GetNext())
        change(*static_cast<CLayer*>(item));
}

bool CLayerLtypeCtrlDlg::GetCommonColor(std::uint16_t& colour) const
{
    if (m_selectedLayers.IsEmpty())
        return false;
    // The first layer's colour is written even when the result is false, so callers must test the
    // result; with an empty selection the argument is left untouched. The cast keeps the 16 bits,
    // so a colour of -1 would arrive as 65535.
    const std::int16_t first = GetSelectedLayer(0)->GetColor();
    colour = static_cast<std::uint16_t>(first);
    bool common = true;
    ForEachSelected([&](const CLayer& layer) { common = common && layer.GetColor() == first; });
    return common;
}

bool CLayerLtypeCtrlDlg::GetCommonLtype(CLtype*& ltype) const
{
    // Unlike the colour and line width queries, this one gives null whenever the selection is
    // mixed or empty.
    ltype = nullptr;
    if (m_selectedLayers.IsEmpty())
        return false;
    CLtype* const first = GetSelectedLayer(0)->GetLtype();
    bool common = true;
    ForEachSelected([&](const CLayer& layer) { common = common && layer.GetLtype() == first; });
    if (common)
        ltype = first;
    return common;
}

bool CLayerLtypeCtrlDlg::GetCommonLineWidth(qor::enumLineWidth& width) const
{
    if (m_selectedLayers.IsEmpty())
        return false;
    const qor::enumLineWidth first = GetSelectedLayer(0)->GetLineWidth();
    width = first;
    bool common = true;
    ForEachSelected([&](const CLayer& layer) { common = common && layer.GetLineWidth() == first; });
    return common;
}

void CLayerLtypeCtrlDlg::GetSelectedFlags(std::uint32_t& all, std::uint32_t& any) const
{
    // All bits set is the neutral start for the AND. With flags 1 and 3 the result is all = 1 and
    // any = 3; bit 2 is in any but not in all, which marks it as mixed.
    all = m_selectedLayers.IsEmpty() ? 0 : ~std::uint32_t(0);
    any = 0;
    ForEachSelected([&](const CLayer& layer) {
        all &= layer.GetFlags();
        any |= layer.GetFlags();
    });
}

// --- changes of the selected layers

void CLayerLtypeCtrlDlg::SetSelectedColor(std::int16_t colour)
{
    ForEachSelected([&](CLayer& layer) { layer.SetColor(colour); });
}

void CLayerLtypeCtrlDlg::SetSelectedLtype(CLtype* ltype)
{
    // A null linetype is ignored, so the layers keep the one they have.
    if (ltype)
        ForEachSelected([&](CLayer& layer) { layer.SetLtype(ltype); });
}

void CLayerLtypeCtrlDlg::SetSelectedLineWidth(qor::enumLineWidth width)
{
    ForEachSelected([&](CLayer& layer) { layer.SetLineWidth(width); });
}

void CLayerLtypeCtrlDlg::SetSelectedLocked(bool locked)
{
    ForEachSelected([&](CLayer& layer) { layer.SetLocked(locked); });
}

void CLayerLtypeCtrlDlg::SetSelectedOff(bool off)
{
    // Turning off the pending current layer is allowed and only warned about, whereas freezing it
    // is refused. Both compare with m_currentLayer, not with the document's current layer.
    ForEachSelected([&](CLayer& layer) {
        if (off && &layer == m_currentLayer.get())
            Warn(Str::LayerCurrentTurnedOff);
        layer.SetOff(off);
    });
}

bool CLayerLtypeCtrlDlg::SetSelectedFrozen(bool frozen)
{
    // The refusal is remembered and reported once, after the walk, when the other layers have
    // already been changed.
    bool refused = false;
    ForEachSelected([&](CLayer& layer) {
        if (frozen && &layer == m_currentLayer.get()) {
            refused = true;
            return;
        }
        layer.SetFrozen(frozen);
    });
    if (refused)
        Warn(Str::LayerCannotFreezeCurrent);
    return !refused;
}

// --- the layer table

bool CLayerLtypeCtrlDlg::MakeSelectedLayerCurrent()
{
    // Returns false so that each check below can warn and leave in one statement.
    const auto warn = [this](Str text) {
        Warn(text);
        return false;
    };
    if (m_selectedLayers.IsEmpty())
        return warn(Str::LayerSelectToMakeCurrent);
    if (m_selectedLayers.GetNoElems() > 1)
        return warn(Str::LayerManyNotCurrent);
    CLayer* layer = GetSelectedLayer(0);
    if (layer->IsFrozen() || layer->IsXRef() || !layer->CanBeCurrent())
        return warn(Str::LayerCannotBeCurrent);
    // Only the pending choice changes; SetCurLayer follows in Apply. From now on this layer is the
    // one protected from freezing and deletion.
    m_currentLayer = krt::Ref<CLayer>(layer);
    return true;
}

CLayer* CLayerLtypeCtrlDlg::NewLayer()
{
    const krt::String name = m_layers->GetProgName("Layer");
    // A single selected layer serves as the model; with none or several selected it is the pending
    // current layer. White and Continuous apply only if there is no such layer either.
    const CLayer* model = m_selectedLayers.GetNoElems() == 1 ? GetSelectedLayer(0) : m_currentLayer.get();
    krt::Ref<CLayer> layer =
        model ? CLayer::Create(name, model->GetColor(), model->GetLtype(), model->GetLineWidth(), model->GetFlags())
              : CLayer::Create(name, qor::color::White, m_data->GetLtypeContinuous());
    m_layers->Add(layer.get());
    // Listing the layer as added is what lets Revert take it out again and Apply record it.
    m_addedLayers.Add(layer.get());
    return layer.get();
}

bool CLayerLtypeCtrlDlg::IsLayerDeletable(const CLayer& layer) const
{
    // A layer must pass all four tests: no references, not layer 0, not external, and not the
    // pending current layer.
    return layer.GetNoRef() <= 0 && !layer.IsLayer0() && !layer.IsXRef() && &layer != m_currentLayer.get();
}

void CLayerLtypeCtrlDlg::DeleteSelectedLayers()
{
    if (m_selectedLayers.IsEmpty()) {
        Warn(Str::LayerSelectToDelete);
        return;
    }
    // Counted before the selection is cleared, because the message needs both numbers.
    const std::uint32_t selected = m_selectedLayers.GetNoElems();
    std::uint32_t kept = 0;
    for (qor::IHandleObject* item : m_selectedLayers.Snapshot()) {
        CLayer* layer = static_cast<CLayer*>(item);
        if (!IsLayerDeletable(*layer)) {
            ++kept;
            continue;
        }
        // Keeps the layer alive while the lists and the table let go of it.
        const krt::Ref<CLayer> keep(layer);
        // A layer made in this run simply drops off the added list, so creating and deleting it
        // leaves no trace. One from the start goes to the removed list, for undo or Revert.
        if (!m_addedLayers.Remove(layer))
            m_removedLayers.Add(layer);
        m_layers->Remove(layer);
    }
    m_selectedLayers.RemoveAll();
    if (kept == 0)
        return;
    // Three wordings: one layer selected and kept gets the plain message, one kept out of three
    // the singular format with 1 and 3, and two kept out of three the plural format with 2 and 3.
    if (kept == 1 && selected == 1) {
        Warn(Str::LayerNotDeleted);
        return;
    }
    const Str format = kept == 1 ? Str::LayersOneNotDeleted : Str::LayersManyNotDeleted;
    ShowMessage(
        krt::krt_sprintf(qor::LoadStr(format).view(), kept, selected, qor::LoadStr(Str::LayersNotDeletedReasons)));
}

bool CLayerLtypeCtrlDlg::IsLayerNameChanged(std::string_view name) const
{
    if (m_selectedLayers.GetNoElems() != 1)
        return false;
    // Compares with the name at the start, not the present one, so typing the old name back counts
    // as unchanged.
    const Start<CLayer>* start = m_layerStarts.Find(GetSelectedLayer(0));
    return !start || start->name.view() != name;
}

std::uint32_t CLayerLtypeCtrlDlg::CountLayersNamed(std::string_view name) const
{
    std::uint32_t count = 0;
    // Case is ignored, so "WALL" and "wall" count as the same name. The count includes the
    // selected layer itself if it already bears the name.
    qor::CData::CLayerIterator layers(*m_data);
    while (const CLayer* layer = layers.GetNext())
        if (layer->GetName().EqualsIgnoreCase(name))
            ++count;
    return count;
}

// --- linetypes

void CLayerLtypeCtrlDlg::SetSelectedLtypeItem(CLtype* ltype)
{
    // Null clears the selection.
    m_selectedLtype = krt::Ref<CLtype>(ltype);
}

bool CLayerLtypeCtrlDlg::IsLtypeEditable(const CLtype* ltype)
{
    return ltype && ltype->IsPattern() && !ltype->IsXRef();
}

bool CLayerLtypeCtrlDlg::MakeSelectedLtypeCurrent()
{
    if (!m_selectedLtype) {
        Warn(Str::LtypeSelectToMakeCurrent);
        return false;
    }
    if (m_selectedLtype->IsXRef()) {
        Warn(Str::LtypeXrefNotCurrent);
        return false;
    }
    // Pending only, like the current layer; Apply passes it to the document.
    m_currentLtype = m_selectedLtype;
    return true;
}

bool CLayerLtypeCtrlDlg::DeleteSelectedLtype()
{
    CLtype* ltype = m_selectedLtype.get();
    if (!ltype) {
        Warn(Str::LtypeSelectToDelete);
        return false;
    }
    if (ltype->GetNoRef() > 0 || !ltype->IsPattern() || ltype->IsXRef() || ltype == m_currentLtype.get()) {
        Warn(Str::LtypeNotDeleted);
        return false;
    }
    // Holds the linetype until the function returns, past the reset of m_selectedLtype below.
    const krt::Ref<CLtype> keep(ltype);
    if (!m_addedLtypes.Remove(ltype))
        m_removedLtypes.Add(ltype);
    m_ltypes->Remove(ltype);
    m_selectedLtype.reset();
    return true;
}

void CLayerLtypeCtrlDlg::AddLoadedLtype(CLtype* ltype)
{
    if (!ltype)
        return;
    // A linetype redefined in place is not listed as added: if it was there at the start, its
    // memento already covers the change, and if it came in during the run, it is on the list
    // already.
    if (CLtype* existing = m_ltypes->Find(ltype->GetName())) {
        // The special linetypes have no editable definition, and by layer and by block not even a start state
        // worth reverting to: a file of the same name must not redefine them.
        if (IsLtypeEditable(existing))
            existing->Copy(*ltype);
        return;
    }
    m_ltypes->Add(ltype);
    m_addedLtypes.Add(ltype);
}

bool CLayerLtypeCtrlDlg::IsLtypeNameChanged(std::string_view name) const
{
    if (!m_selectedLtype)
        return false;
    const Start<CLtype>* start = m_ltypeStarts.Find(m_selectedLtype.get());
    return !start || start->name.view() != name;
}

// --- layer templates

CLayerLtypeCtrlDlg::FileOutcome CLayerLtypeCtrlDlg::ImportLayers(std::string_view path)
{
    qor::LayerTemplate read;
    // A failed read returns before this function has touched either table.
    if (const qor::LayerTemplateResult result = qor::LoadLayers(*m_data, path, read); !result)
        return {false, qor::FaultMessage(*result.fault)};
    // Linetypes first, so that the template's layers find them.
    for (const krt::Ref<CLtype>& ltype : read.ltypes) {
        // Linetypes are added without a lookup by name, unlike the layers below.
        m_ltypes->Add(ltype.get());
        m_addedLtypes.Add(ltype.get());
    }
    for (const krt::Ref<CLayer>& layer : read.layers) {
        if (CLayer* existing = qor::FindLayer(*m_data, layer->GetName())) {
            // An existing layer is overwritten in place, so references to it stay valid and its
            // start memento can undo the import.
            existing->SetLayer(layer->GetName(), layer->GetFlags(), layer->GetColor(), layer->GetLtype(),
                               layer->GetLineWidth());
        } else {
            m_layers->Add(layer.get());
            m_addedLayers.Add(layer.get());
        }
    }
    return {};
}

CLayerLtypeCtrlDlg::FileOutcome CLayerLtypeCtrlDlg::ExportLayers(std::string_view path) const
{
    // Edits go straight into the drawing, so the exported layers include those not yet confirmed
    // by Apply.
    if (const qor::LayerTemplateResult result = qor::SaveLayers(*m_data, path); !result)
        return {false, qor::FaultMessage(*result.fault)};
    return {};
}
