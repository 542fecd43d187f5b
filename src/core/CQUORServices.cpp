/*
 * Holds several services of the document controller: the selection filters, the isolated layers,
 * the marks shown in the views and the descriptions of entity types. Layer changes follow one
 * path: a memento goes into an undo record, the layer is altered inside an event bracket, and the
 * record is handed to AddChange if it holds anything. Marks are kept in m_marks and also sent to
 * the views through Notify. Entity type codes below kFirstUserType come from a fixed table, and
 * those from it upwards index m_userTypes.
 */
#include "core/CQUOR.h"

#include "core/CQuorViewNotifier.h"
#include "core/api/DocumentSettings.h"
#include "core/undo/CPropCmdExecuted.h"
#include "platform/kit/Prefetch.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"
#include "prompt/protocol/CPromptInterface.h"
#include "resources/strings/Str.h"
#include "select/filter/IEntSelectorStrategy.h"
#include "select/iter/CSelectedEntTable.h"
#include "view/IMark.h"

#include <algorithm>
#include <array>
#include <cstddef>
#include <vector>

namespace {

// The first code of the host's entity types.
constexpr int kFirstUserType = 23;

// The description of each built-in entity type code; Str{} for a code without one.
constexpr std::array<qor::Str, kFirstUserType> kEntityTypeNames{
    qor::Str{},
    qor::Str::EntTypePoint,
    qor::Str::EntTypeLine,
    qor::Str::EntTypeCircle,
    qor::Str::EntTypeArc,
    qor::Str::EntTypePolyline3D,
    qor::Str::EntTypeText,
    qor::Str::EntTypeAttribute,
    qor::Str::EntTypeInsert,
    qor::Str{},
    qor::Str::EntTypeHatch,
    qor::Str::EntType3DFace,
    qor::Str::EntTypePolyline2D,
    qor::Str::EntTypeEllipse,
    qor::Str::EntTypeSolid,
    qor::Str::EntTypeDimRotated,
    qor::Str::EntTypeDimAligned,
    qor::Str::EntTypeDimAngular3Pt,
    qor::Str::EntTypeFixedInsert,
    qor::Str::EntTypePolygon,
    qor::Str::EntTypeImage,
    qor::Str{},
    qor::Str{},
};

// Keeps an entity selected when a command starts.
constexpr std::uint32_t kKeepSelectedRight = 0x2000;

} // namespace

// --- selection filters

void CQUOR::PushSelectFilterStrategy(IEntSelectorStrategy* strategy)
{
    if (strategy)
        m_selectFilters.emplace_back(strategy);
}

void CQUOR::PopSelectFilterStrategy(IEntSelectorStrategy* strategy)
{
    // The strategy need not be the last one pushed. One that was pushed twice loses its earlier
    // entry and stays in the list once; an unknown one changes nothing.
    const auto found = std::find(m_selectFilters.begin(), m_selectFilters.end(), strategy);
    if (found != m_selectFilters.end())
        m_selectFilters.erase(found);
}

void CQUOR::DeselectUnmodifiableEnts(CQUOR& controller)
{
    // Refused entities are gathered first and removed afterwards, so the selection table is not
    // altered while it is being walked.
    qor::CEntCollection refused;
    {
        std::vector<qor::CEnt*> selected;
        selected.reserve(controller.GetSelectedEntTable().GetNoEnts());
        qor::CEntCollection::Walk walk(controller.GetSelectedEntTable());
        while (qor::CEnt* ent = walk.GetNext())
            selected.push_back(ent);
        // The entities of a large selection lie apart: each is asked for a few entities before its type is read.
        constexpr std::size_t kAhead = 8;
        for (std::size_t i = 0; i < selected.size(); ++i) {
            // With 20 entities, index 0 prefetches entity 8 and index 11 prefetches entity 19; the
            // last eight rounds prefetch nothing.
            if (i + kAhead < selected.size())
                krt::Prefetch(selected[i + kAhead]);
            qor::CEnt* ent = selected[i];
            const qor::CQuorUserType* type = ent->GetUserType();
            // An entity without a type is refused too. The null test has to come first, as the
            // other two go through the type.
            if (!type || !type->IsModifiable(*ent) || !type->CanPerform(kKeepSelectedRight))
                refused.Add(ent);
        }
    }
    if (refused.IsEmpty())
        return;
    qor::CEntCollection::Walk walk(refused);
    while (qor::CEnt* ent = walk.GetNext())
        if (ent->IsSelected())
            controller.GetSelectedEntTable().Remove(ent);
    // Sent once for the whole group, after the table has been updated, so a receiver that reads
    // the selection finds the refused entities gone.
    controller.GetQuorSourceEvent()->NotifySelectedEnts(refused, false);
}

// --- isolated layers

void CQUOR::SetIsolatedLayers(const std::vector<qor::CLayer*>& layers)
{
    // Replaces the earlier set, so an empty argument just clears it. Null entries are dropped,
    // which lets the other methods use the stored references without a test.
    m_isolatedLayers.clear();
    for (qor::CLayer* layer : layers)
        if (layer)
            m_isolatedLayers.emplace_back(layer);
}

std::vector<qor::CLayer*> CQUOR::GetIsolatedLayers() const
{
    std::vector<qor::CLayer*> layers;
    // The references keep a layer alive after it has left its table, so layers that are no longer
    // inserted are filtered out here.
    for (const krt::Ref<qor::CLayer>& layer : m_isolatedLayers)
        if (layer->IsInserted())
            layers.push_back(layer.get());
    return layers;
}

void CQUOR::UndoIsolatedLayers()
{
    // Owned here until AddChange takes it over; a record without changes is destroyed on return
    // and leaves no undo step.
    std::unique_ptr<CPropLayerLtypeCmdExecuted> record(CreateLLCmdExecutedForOnlyModify(this, nullptr, nullptr));
    qor::CLayerTable* table = qor::GetMainLayerTable(*m_data);
    {
        krt::CEventBracket bracket(m_data->GetDataTables().GetDataTablesSourceEvent());
        for (const krt::Ref<qor::CLayer>& layer : m_isolatedLayers) {
            // Only a layer the table still holds under its name: one that was purged or renamed is left alone.
            if (!table || table->Find(layer->GetName().view()) != layer.get() || !layer->IsOff())
                continue;
            // The memento must be taken before SetOff, or the record would hold the new state and
            // undo would restore nothing.
            record->Changed(layer.get(), layer->CreateMemento());
            layer->SetOff(false);
        }
    }
    // The set is forgotten even if no layer was switched on, so a second call in a row finds
    // nothing and shows the message.
    m_isolatedLayers.clear();
    if (record->HasChanges()) {
        AddChange(record.release());
        return;
    }
    CPromptInterface::GetInstance().ShowText(qor::LoadStr(qor::Str::NoIsolatedLayers), false);
}

void CQUOR::AllLayersOnOrThaw(bool on)
{
    std::unique_ptr<CPropLayerLtypeCmdExecuted> record(CreateLLCmdExecutedForOnlyModify(this, nullptr, nullptr));
    {
        krt::CEventBracket bracket(m_data->GetDataTables().GetDataTablesSourceEvent());
        qor::CData::CLayerIterator walk(*m_data);
        while (qor::CLayer* layer = walk.GetNext()) {
            // With on true this picks the layers that are off, otherwise the frozen ones. A layer
            // both off and frozen therefore needs two calls, one for each state.
            if (layer->IsPrivate() || !(on ? layer->IsOff() : layer->IsFrozen()))
                continue;
            record->Changed(layer, layer->CreateMemento());
            if (on)
                layer->SetOff(false);
            else
                layer->SetFrozen(false);
        }
    }
    if (record->HasChanges())
        AddChange(record.release());
}

// --- marks

void CQUOR::AddMark(IMark* mark, std::uint32_t flags)
{
    if (!mark)
        return;
    // The views are told before the mark enters m_marks, so during the notification the list does
    // not hold this entry yet.
    CMarkNotification add(mark, flags, true);
    Notify(add);
    m_marks.push_back({krt::Ref<IMark>(mark), flags});
}

void CQUOR::RemoveMark(IMark* mark)
{
    if (!mark)
        return;
    // Held to the end of the method, since the views and the list entry may drop the last other
    // references to the mark.
    const krt::Ref<IMark> keep(mark);
    CMarkNotification remove(mark, 0, false);
    Notify(remove);
    // The views are told to remove the mark even if the list has no entry for it. One entry is
    // erased per call.
    const auto found =
        std::find_if(m_marks.begin(), m_marks.end(), [&](const TMARKINFO& info) { return info.mark == mark; });
    if (found != m_marks.end())
        m_marks.erase(found);
}

void CQUOR::RemoveAllMarks()
{
    // The list is emptied before the views are told, so a call back into the controller meets an
    // empty list, while the local copy keeps the marks alive during the loop.
    std::vector<TMARKINFO> marks = std::exchange(m_marks, {});
    for (const TMARKINFO& info : marks) {
        CMarkNotification remove(info.mark.get(), 0, false);
        Notify(remove);
    }
    m_polyDirMark = nullptr;
}

// --- entity types

int CQUOR::RegisterUserType(const char* description)
{
    const std::string_view text = description ? description : "";
    for (std::size_t i = 0; i < m_userTypes.size(); ++i)
        if (m_userTypes[i].IsEmpty() || m_userTypes[i].view() == text) {
            if (m_userTypes[i].IsEmpty())
                m_userTypes[i] = krt::String(text);
            return kFirstUserType + static_cast<int>(i);
        }
    m_userTypes.emplace_back(text);
    // A code is the first user code plus the slot: the third description lands in slot 2 and gets
    // 23 + 3 - 1 = 25.
    return kFirstUserType + static_cast<int>(m_userTypes.size()) - 1;
}

void CQUOR::RenameUserType(int code, const char* description)
{
    const int index = code - kFirstUserType;
    // Codes of built-in types give a negative index (22 gives -1) and are ignored, as are codes
    // beyond the last slot.
    if (index >= 0 && static_cast<std::size_t>(index) < m_userTypes.size())
        m_userTypes[static_cast<std::size_t>(index)] = krt::String(description);
}

void CQUOR::RemoveUserType(int code)
{
    // The slot is emptied, not erased: erasing it would shift the later slots and change the codes
    // already given out. RegisterUserType can hand out the empty slot again.
    RenameUserType(code, "");
}

krt::String CQUOR::GetRegisteredDesc(int code) const
{
    if (code >= kFirstUserType) {
        const auto index = static_cast<std::size_t>(code - kFirstUserType);
        return index < m_userTypes.size() ? m_userTypes[index] : krt::String();
    }
    // The range test guards the table access. Codes 0, 9, 21 and 22 have no description and give
    // an empty string.
    if (code < 0 || kEntityTypeNames[static_cast<std::size_t>(code)] == qor::Str{})
        return {};
    return qor::LoadStr(kEntityTypeNames[static_cast<std::size_t>(code)]);
}
