/*
 * Holds a document's drawings in display order and, beside that list, at most one active drawing
 * per type. When a drawing enters or leaves, its reference in m_drawings and its m_inManager flag
 * change together, and a drawing that brings or takes entities along has their uses counted in or
 * out as well. The active slot of a type is filled by its first drawing, replaced by
 * SetActiveDrawing and handed on by RemoveDrawing. Lookups are linear scans that return borrowed
 * pointers, with null or -1 for no match.
 */
#include "platform/model/data/CDrawingManager.h"

#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/entities/CEntCollection.h"

#include <algorithm>

namespace qor {

CDrawingManager::CDrawingManager(CData& data) : m_data(data) {}

CDrawingManager::~CDrawingManager()
{
    // Out of the manager first, so that what the entities give up announces nothing while the document goes.
    for (const krt::Ref<CDrawing>& drawing : m_drawings) {
        drawing->m_inManager = false;
        drawing->GetEntTable().CountAllUses(-1);
    }
}

CDrawingType* CDrawingManager::AddDrawingType(CDrawingType* type)
{
    if (!type)
        return nullptr;
    // For an id that is already registered the caller's object is not stored, so callers must go
    // on with the returned pointer.
    if (CDrawingType* present = FindDrawingType(type->GetId()))
        return present;
    m_types.emplace_back(type);
    return type;
}

CDrawingType* CDrawingManager::FindDrawingType(std::uint32_t typeId) const
{
    for (const krt::Ref<CDrawingType>& type : m_types)
        if (type->GetId() == typeId)
            return type.get();
    return nullptr;
}

CDrawingType* CDrawingManager::TypeForNewDrawing(std::uint32_t typeId)
{
    // A drawing keeps the type it was made with even when the host has not registered that type (a file from
    // a host with more types, a script): the callers find drawings again by type id (undo of the drawings
    // page, reloading a file) and expect AddDrawing to give a drawing, so it is neither refused nor folded into
    // type 0. The stand-in type has default rights and gets its own active drawing; it is not offered as a
    // registered type.
    if (CDrawingType* type = FindDrawingType(typeId))
        return type;
    for (const krt::Ref<CDrawingType>& type : m_standInTypes)
        if (type->GetId() == typeId)
            return type.get();
    m_standInTypes.push_back(krt::Ref<CDrawingType>::Adopt(new CDrawingType(typeId, krt::String())));
    return m_standInTypes.back().get();
}

std::int32_t CDrawingManager::GetDrawingPos(const CDrawing* drawing) const
{
    // The list holds no null, so a null pointer gives -1 like a stranger does; RemoveDrawing and
    // ChangeOrder rely on this instead of testing for null themselves.
    const auto found = std::find(m_drawings.begin(), m_drawings.end(), drawing);
    return found == m_drawings.end() ? -1 : static_cast<std::int32_t>(found - m_drawings.begin());
}

CDrawing* CDrawingManager::AddDrawing(std::uint32_t typeId, const krt::String& name, bool visible, bool locked,
                                      bool activate, bool announce)
{
    if (CDrawing* present = FindDrawing(typeId, name.view())) {
        if (activate)
            SetActiveDrawing(present);
        return present;
    }
    krt::Ref<CDrawing> drawing = krt::Ref<CDrawing>::Adopt(new CDrawing(
        name, &m_data, m_data.GetHandleGestor(), m_data.GetTableFlags(), TypeForNewDrawing(typeId), false));
    // Set before the drawing joins the list and gets its flag, so that an addition with announce
    // false can stay silent.
    drawing->SetVisible(visible);
    drawing->SetLocked(locked);
    m_drawings.push_back(drawing);
    drawing->m_inManager = true;
    // The first drawing of a type becomes active even when activate is false, so a type with
    // drawings has one to receive new entities.
    if (activate || !GetActiveDrawing(typeId))
        SetActiveDrawing(drawing.get());
    if (announce)
        m_data.GetSourceEvent()->NotifyChangedDrawing(drawing.get());
    return drawing.get();
}

bool CDrawingManager::AddDrawing(CDrawing* drawing)
{
    // Presence is judged by pointer here, not by type and name as in the other overload.
    if (!drawing || IsDrawingPresent(drawing))
        return false;
    m_drawings.emplace_back(drawing);
    drawing->m_inManager = true;
    // A drawing that comes back still holds its entities; this restores the uses that
    // RemoveDrawing counted out.
    drawing->GetEntTable().CountAllUses(+1);
    if (!GetActiveDrawing(drawing->GetTypeId()))
        SetActiveDrawing(drawing);
    m_data.GetSourceEvent()->NotifyChangedDrawing(drawing);
    return true;
}

bool CDrawingManager::RemoveDrawing(CDrawing* drawing)
{
    const std::int32_t pos = GetDrawingPos(drawing);
    if (pos < 0)
        return false;
    // The manager's references are dropped below while the drawing is still needed. Declared
    // before the bracket, this one is also released after it, so the drawing is alive when the
    // bracket closes.
    krt::Ref<CDrawing> keep(drawing);
    krt::CEventBracket bracket(m_data.GetSourceEvent());
    m_data.GetSourceEvent()->NotifyChangedDrawing(drawing);
    drawing->GetEntTable().CountAllUses(-1);
    m_drawings.erase(m_drawings.begin() + pos);
    drawing->m_inManager = false;
    const auto active = std::find(m_active.begin(), m_active.end(), drawing);
    if (active != m_active.end()) {
        m_active.erase(active);
        // The successor is the first remaining drawing of the type in display order, and it goes
        // to the end of m_active. With drawings A (type 1), B (type 2), C (type 1) and active A,
        // B, removing A leaves active B, C. Without a successor the type has no active drawing.
        for (const krt::Ref<CDrawing>& other : m_drawings)
            if (other->GetTypeId() == drawing->GetTypeId()) {
                m_active.push_back(other);
                break;
            }
    }
    return true;
}

void CDrawingManager::ChangeOrder(const std::vector<CDrawing*>& order)
{
    // Builds a permutation of m_drawings: strangers, nulls and repeats in the order are skipped,
    // and what it leaves out is appended, so no drawing is lost or doubled. With A, B, C, D and
    // the order C, A, C the result is C, A, B, D. An unchanged result announces nothing.
    std::vector<krt::Ref<CDrawing>> sorted;
    for (CDrawing* drawing : order)
        if (IsDrawingPresent(drawing) && std::find(sorted.begin(), sorted.end(), drawing) == sorted.end())
            sorted.emplace_back(drawing);
    for (const krt::Ref<CDrawing>& drawing : m_drawings)
        if (std::find(sorted.begin(), sorted.end(), drawing) == sorted.end())
            sorted.push_back(drawing);
    if (sorted == m_drawings)
        return;
    m_drawings = std::move(sorted);
    m_data.GetSourceEvent()->NotifyChangedDrawingOrder();
}

CDrawing* CDrawingManager::FindDrawing(std::uint32_t typeId, std::string_view name) const
{
    for (const krt::Ref<CDrawing>& drawing : m_drawings)
        if (drawing->GetTypeId() == typeId && drawing->GetName().EqualsIgnoreCase(name))
            return drawing.get();
    return nullptr;
}

std::vector<CDrawing*> CDrawingManager::GetAllDrawingsForType(std::uint32_t typeId) const
{
    std::vector<CDrawing*> drawings;
    for (const krt::Ref<CDrawing>& drawing : m_drawings)
        if (drawing->GetTypeId() == typeId)
            drawings.push_back(drawing.get());
    return drawings;
}

krt::String CDrawingManager::GetNewSuitableName(const CDrawingType* type, const std::vector<krt::String>& taken) const
{
    // Besides the taken names, the drawings of the type that the manager holds are avoided. For a
    // type named "Road" with "road 1" taken and a drawing "Road 2" present, the answer is "Road
    // 3". A null type uses the base name here and is checked against type 0.
    const krt::String base = type ? type->GetName() : krt::String("Strato");
    auto isTaken = [&](const krt::String& name) {
        if (std::any_of(taken.begin(), taken.end(), [&](const krt::String& t) { return t.EqualsIgnoreCase(name); }))
            return true;
        return FindDrawing(type ? type->GetId() : 0, name) != nullptr;
    };
    for (long long number = 1;; ++number) {
        krt::String name = base + " " + krt::String::ValueOf(number);
        if (!isTaken(name))
            return name;
    }
}

CDrawing* CDrawingManager::GetActiveDrawing(std::uint32_t typeId) const
{
    for (const krt::Ref<CDrawing>& drawing : m_active)
        if (drawing->GetTypeId() == typeId)
            return drawing.get();
    return nullptr;
}

void CDrawingManager::SetActiveDrawing(CDrawing* drawing)
{
    if (!drawing)
        return;
    // Overwriting the slot in place keeps one entry per type, which GetActiveDrawing depends on. A
    // null drawing is ignored, so this cannot clear a slot, and membership in m_drawings is not
    // checked.
    for (krt::Ref<CDrawing>& active : m_active)
        if (active->GetTypeId() == drawing->GetTypeId()) {
            active = krt::Ref<CDrawing>(drawing);
            return;
        }
    m_active.emplace_back(drawing);
}

std::vector<CDrawing*> CDrawingManager::GetActiveDrawings() const
{
    std::vector<CDrawing*> drawings;
    for (const krt::Ref<CDrawing>& drawing : m_active)
        drawings.push_back(drawing.get());
    return drawings;
}

void CDrawingManager::CollectEnts(CEntCollection& out) const
{
    for (const krt::Ref<CDrawing>& drawing : m_drawings) {
        CEntTable::Walk walk(drawing->GetEntTable());
        while (CEnt* ent = walk.GetNext())
            out.Add(ent);
    }
}

} // namespace qor
