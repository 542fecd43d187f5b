/*
 * Implements what all entities share: layer, line type, colour, line width, rarely used extras,
 * membership in a drawing's table, and mementos for undo. Setters return early when nothing
 * changes and otherwise open a CModifyingEnt scope before they write. Layer and line type changes
 * also move use counts, but only while the entity's table counts them. Mementos hold a detached
 * copy, and restoring one moves the entity back to its table before its values are assigned.
 */
#include "platform/model/entities/CEnt.h"

#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntGroup.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"

#include <algorithm>

namespace qor {

// Allocated on the first write that needs it, so a plain entity carries only a null pointer. A new
// value field must go into both SameValues and AssignValues, or undo would miss it; group and
// userData stay out of both.
struct CEnt::Extras
{
    bool hasExtrusion = false;
    krt::geom::VECTOR_3D extrusion = krt::geom::VECTOR_3D::VctZAxis;
    double thickness = 0.0;
    double ltScale = 1.0;
    krt::Ref<CEntGroup> group; // not a value: copies and mementos leave it alone
    std::uintptr_t userData = 0;

    bool SameValues(const Extras& other) const
    {
        return hasExtrusion == other.hasExtrusion && extrusion == other.extrusion && thickness == other.thickness &&
               ltScale == other.ltScale;
    }
    void AssignValues(const Extras& other)
    {
        hasExtrusion = other.hasExtrusion;
        extrusion = other.extrusion;
        thickness = other.thickness;
        ltScale = other.ltScale;
    }
};

namespace {

// The values of an entity without extras.
const struct DefaultExtras
{
    // Must match the initial values in Extras: getters answer from here until extras exist, and
    // from there afterwards.
    bool hasExtrusion = false;
    krt::geom::VECTOR_3D extrusion = krt::geom::VECTOR_3D::VctZAxis;
    double thickness = 0.0;
    double ltScale = 1.0;
} kDefaults;

// A memento of an entity: a detached copy of its values and the table it belonged to.
class CEntMemento final : public krt::IMemento
{
public:
    explicit CEntMemento(krt::Ref<CEnt> copy) : m_copy(std::move(copy)) {}
    const CEnt& Copy() const { return *m_copy; }

private:
    krt::Ref<CEnt> m_copy;
};

} // namespace

CEnt::CEnt() = default;

// The copy names the same table without being linked into it; the memento uses that to remember
// where the entity was. Of the state bits only the forced line width is taken, so a copy does not
// start out selected.
CEnt::CEnt(const CEnt& other)
    : IHandleObject(other), krt::IMementable(other), m_table(other.m_table), m_layer(other.m_layer),
      m_ltype(other.m_ltype), m_color(other.m_color), m_lineWidth(other.m_lineWidth),
      m_state(other.m_state & stateForcedLwVis)
{
    if (other.m_extras) {
        m_extras = std::make_unique<Extras>();
        m_extras->AssignValues(*other.m_extras);
    }
}

CEnt::~CEnt()
{
    // The group's member list points back at this entity without keeping it alive, so the entry
    // has to go before the object does.
    if (m_extras && m_extras->group) {
        auto& members = m_extras->group->m_members;
        members.erase(std::remove(members.begin(), members.end(), this), members.end());
    }
}

krt::Ref<CEnt> CEnt::Clone(CObjectFactory* factory, bool keepUserType) const
{
    (void)factory; // clones get their handle when they are added
    krt::Ref<CEnt> copy = krt::Ref<CEnt>::Adopt(NewCopy());
    if (!keepUserType)
        copy->SetUserType(nullptr);
    return copy;
}

// Answers through the announcing entity, so one that is announced by another reports that one's
// drawing. A recorded table is enough here, whereas GetAnnouncer and CountsUses also require the
// owner to be inserted.
CDrawing* CEnt::GetDrawing() const
{
    const CEnt* owner = GetAnnouncingEnt();
    return owner->m_table ? owner->m_table->GetDrawing() : nullptr;
}

CData* CEnt::GetData() const
{
    const CEnt* owner = GetAnnouncingEnt();
    return owner->m_table ? owner->m_table->GetData() : nullptr;
}

CQuorSourceEvent* CEnt::GetAnnouncer() const
{
    const CEnt* owner = GetAnnouncingEnt();
    return owner->IsInserted() ? owner->m_table->GetAnnouncer() : nullptr;
}

bool CEnt::CountsUses() const
{
    const CEnt* owner = GetAnnouncingEnt();
    return owner->IsInserted() && owner->m_table->CountsUses();
}

// Adds delta to everything this entity uses, so calls with -1 and +1 must come in pairs around a
// change of table.
void CEnt::CountUses(int delta) const
{
    if (m_layer)
        m_layer->AddUse(delta);
    if (m_ltype)
        m_ltype->AddUse(delta);
    CountKindUses(delta);
}

void CEnt::CountKindUses(int delta) const
{
    (void)delta;
}

void CEnt::MoveToTable(CEntTable* table)
{
    if (table == m_table)
        return;
    // An entity that is not linked anywhere only records the table; nothing is counted or
    // announced.
    if (!IsInserted() || !table) {
        m_table = table;
        return;
    }
    CEntTable* from = m_table;
    // Each table decides for itself whether uses count. If a layer has 5 uses, moving between two
    // counting tables takes it to 4 and back to 5; moving to a table that does not count leaves it
    // at 4.
    const bool counted = from->CountsUses();
    const bool counts = table->CountsUses();
    // Counted out of the one table and into the other: some uses (an image among its drawing's) are the
    // table's own.
    if (counted)
        CountUses(-1);
    from->Unlink(this);
    table->Link(this, nullptr);
    if (counts)
        CountUses(+1);
    // The lists of both drawings are rebuilt: the entity left one and joined the other.
    if (CQuorSourceEvent* announcer = from->GetAnnouncer())
        announcer->NotifyChangedDrawing(from->GetDrawing());
    if (CQuorSourceEvent* announcer = table->GetAnnouncer())
        announcer->NotifyChangedDrawing(table->GetDrawing());
}

void CEnt::ChangeDrawing(CDrawing* drawing)
{
    if (!drawing || &drawing->GetEntTable() == m_table)
        return;
    CModifyingEnt scope(*this);
    MoveToTable(&drawing->GetEntTable());
}

void CEnt::SetLayer(CLayer* layer)
{
    if (layer == m_layer.get())
        return;
    CModifyingEnt scope(*this);
    // Both counts are changed while m_layer still holds the old layer, because the assignment
    // below may release the last reference to it. An entity whose uses are not counted just swaps
    // the reference.
    if (CountsUses()) {
        if (m_layer)
            m_layer->AddUse(-1);
        if (layer)
            layer->AddUse(+1);
    }
    m_layer = krt::Ref<CLayer>(layer);
}

void CEnt::SetLtype(CLtype* ltype)
{
    if (ltype == m_ltype.get())
        return;
    CModifyingEnt scope(*this);
    // Same order as in SetLayer: the old line type must still be held when its use is taken away.
    if (CountsUses()) {
        if (m_ltype)
            m_ltype->AddUse(-1);
        if (ltype)
            ltype->AddUse(+1);
    }
    m_ltype = krt::Ref<CLtype>(ltype);
}

void CEnt::SetColor(std::int16_t color)
{
    if (color == m_color)
        return;
    CModifyingEnt scope(*this);
    m_color = color;
}

void CEnt::SetLineWidth(enumLineWidth width)
{
    if (width == m_lineWidth)
        return;
    CModifyingEnt scope(*this);
    m_lineWidth = width;
}

CEnt::Extras& CEnt::MutableExtras()
{
    if (!m_extras)
        m_extras = std::make_unique<Extras>();
    return *m_extras;
}

double CEnt::GetLtScale() const
{
    return m_extras ? m_extras->ltScale : kDefaults.ltScale;
}

void CEnt::SetLtScale(double scale)
{
    // Compared with the effective value, so setting 1.0 on an entity without extras neither
    // allocates nor opens a scope.
    if (scale == GetLtScale())
        return;
    CModifyingEnt scope(*this);
    MutableExtras().ltScale = scale;
}

bool CEnt::HasExtrusion() const
{
    return m_extras && m_extras->hasExtrusion;
}

double CEnt::GetThickness() const
{
    return m_extras ? m_extras->thickness : kDefaults.thickness;
}

void CEnt::SetThickness(double thickness)
{
    // The flag is tested too, because setting a value also turns the extrusion on:
    // SetThickness(0.0) on a plain entity is a real change, although GetThickness already returns
    // 0.0. SetExtrusion follows the same rule.
    if (HasExtrusion() && thickness == GetThickness())
        return;
    CModifyingEnt scope(*this);
    Extras& extras = MutableExtras();
    extras.hasExtrusion = true;
    extras.thickness = thickness;
}

const krt::geom::VECTOR_3D& CEnt::GetExtrusion() const
{
    return m_extras ? m_extras->extrusion : kDefaults.extrusion;
}

void CEnt::SetExtrusion(const krt::geom::VECTOR_3D& normal)
{
    if (HasExtrusion() && normal == GetExtrusion())
        return;
    CModifyingEnt scope(*this);
    Extras& extras = MutableExtras();
    extras.hasExtrusion = true;
    extras.extrusion = normal;
}

krt::geom::CEcs CEnt::GetEcs() const
{
    return krt::geom::CEcs(GetExtrusion());
}

// Selection is not a value of the entity: no scope is opened, and comparisons and mementos ignore
// it.
void CEnt::Select(bool selected) noexcept
{
    if (selected)
        m_state |= stateSelected;
    else
        m_state &= static_cast<std::uint8_t>(~stateSelected);
}

void CEnt::SetForcedLwVis(bool forced)
{
    if (forced == IsForcedLwVis())
        return;
    CModifyingEnt scope(*this);
    if (forced)
        m_state |= stateForcedLwVis;
    else
        m_state &= static_cast<std::uint8_t>(~stateForcedLwVis);
}

CEntGroup* CEnt::GetGroup() const
{
    return m_extras ? m_extras->group.get() : nullptr;
}

void CEnt::SetGroupLink(CEntGroup* group)
{
    // Sets only the entity's side of the link; the group's member list is not touched here.
    MutableExtras().group = krt::Ref<CEntGroup>(group);
}

std::uintptr_t CEnt::GetUserData() const
{
    return m_extras ? m_extras->userData : 0;
}

void CEnt::SetUserData(std::uintptr_t data)
{
    // No scope, since user data is not part of undo. Storing 0 on an entity without extras
    // allocates nothing.
    if (data != GetUserData())
        MutableExtras().userData = data;
}

void CEnt::AssignCommon(const CEnt& other)
{
    // Layer and line type go through their setters to keep the use counts right. The remaining
    // fields are written directly, so the caller must already have a scope open, as OnSetMemento
    // does.
    SetLayer(other.m_layer.get());
    SetLtype(other.m_ltype.get());
    m_color = other.m_color;
    m_lineWidth = other.m_lineWidth;
    m_state = static_cast<std::uint8_t>((m_state & ~stateForcedLwVis) | (other.m_state & stateForcedLwVis));
    // When the other entity has no extras, the values here are reset rather than the block freed,
    // because the block also holds this entity's group and user data.
    if (other.m_extras)
        MutableExtras().AssignValues(*other.m_extras);
    else if (m_extras)
        m_extras->AssignValues(Extras());
}

bool CEnt::SameCommon(const CEnt& other) const
{
    // Stands in for missing extras, so an entity without them equals one whose extras hold only
    // default values.
    static const Extras plain;
    const Extras& mine = m_extras ? *m_extras : plain;
    const Extras& theirs = other.m_extras ? *other.m_extras : plain;
    return m_layer == other.m_layer && m_ltype == other.m_ltype && m_color == other.m_color &&
           m_lineWidth == other.m_lineWidth && IsForcedLwVis() == other.IsForcedLwVis() && mine.SameValues(theirs);
}

bool CEnt::IsEqualTo(const CEnt& other) const
{
    return GetType() == other.GetType() && SameCommon(other) && HasSameKindValues(other);
}

krt::Ref<krt::IMemento> CEnt::CreateMemento() const
{
    return krt::Ref<krt::IMemento>::Adopt(new CEntMemento(krt::Ref<CEnt>::Adopt(NewCopy())));
}

bool CEnt::HasChanged(const krt::IMemento& memento) const
{
    // The cast is unchecked: the memento must come from CreateMemento of an entity. A different
    // table alone counts as a change, which lets undo reverse a ChangeDrawing that altered no
    // value.
    const CEnt& saved = static_cast<const CEntMemento&>(memento).Copy();
    return saved.m_table != m_table || !IsEqualTo(saved);
}

void CEnt::OnSetMemento(const krt::IMemento& memento)
{
    const CEnt& saved = static_cast<const CEntMemento&>(memento).Copy();
    if (!HasChanged(memento))
        return;
    CModifyingEnt scope(*this);
    // The move comes first, so that the uses changed below are counted against the table the
    // entity ends up in; whether they count is asked only afterwards.
    MoveToTable(saved.m_table);
    // Kind values first: an insert's block changes its use counts with its own setter rules.
    const bool counted = CountsUses();
    // The kind's uses are taken out under the old values and put back under the restored ones;
    // counting after the assignment alone would leave the old ones behind.
    if (counted)
        CountKindUses(-1);
    AssignKindValues(saved);
    if (counted)
        CountKindUses(+1);
    // Left outside the counting above because SetLayer and SetLtype adjust their own counts; a
    // full CountUses around it would count those twice.
    AssignCommon(saved);
}

} // namespace qor
