#pragma once

#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/IMementable.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/IHandleObject.h"
#include "platform/model/core/ModelTypes.h"

#include <cstdint>
#include <memory>

namespace qor {

class CBlock;
class CData;
class CDrawing;
class CEntGroup;
class CEntTable;
class CLayer;
class CLtype;
class CObjectFactory;
class CQuorSourceEvent;
class IBlockQuery;
class IConstEntVisitor;
class IEntVisitor;

// A drawing entity: what every kind shares (layer, linetype, colour, line width, linetype scale, thickness
// and extrusion, selected mark, group, user type) and the life cycle that undo builds on.
//
// Membership: an entity lies in at most one entity table (a drawing's or a block's). It remembers the table
// it was last in, so that undo puts a removed entity back where it came from. The table holds one reference.
//
// Announcing: every setter of every kind announces "about to change" before it writes and "changed" after
// (a CModifyingEnt scope inside), through the document's source event, whether or not a bracket is open.
// Entities outside the model (clones, removed entities, entities of generated blocks) announce nothing.
//
// Mementos restore in place: the values of the kind, the common attributes and the owning drawing; never
// the selected mark. HasChanged compares values.
class CEnt : public IHandleObject, public krt::IMementable
{
public:
    CEnt& operator=(const CEnt&) = delete;

    virtual EntType GetType() const = 0;
    std::uint32_t GetTypeCode() const { return ToCode(GetType()); }

    virtual void Accept(IEntVisitor& visitor) = 0;
    virtual void Accept(IConstEntVisitor& visitor) const = 0;

    // A deep copy that lies in no table and announces nothing; it has no handle until it is added, and it
    // remembers the source's table so that Add without a table argument puts it beside the source.
    // keepUserType false gives the clone the default user type.
    krt::Ref<CEnt> Clone(CObjectFactory* factory = nullptr, bool keepUserType = true) const;
    template <class T>
    krt::Ref<T> CloneAs(CObjectFactory* factory = nullptr, bool keepUserType = true) const
    {
        return krt::Ref<T>(static_cast<T*>(Clone(factory, keepUserType).get()));
    }

    // --- where it lies
    bool IsInserted() const override { return (m_state & stateInserted) != 0; }
    // The table the entity is in, or was last in (null for a fresh entity).
    CEntTable* GetEntTable() const noexcept { return m_table; }
    // The drawing of that table; null for block entities and fresh entities.
    CDrawing* GetDrawing() const;
    CData* GetData() const;
    // Moves the entity into the entity table of another drawing (same position rules as Add); an entity
    // outside the model only remembers the drawing's table.
    void ChangeDrawing(CDrawing* drawing);
    // The source event through which this entity announces, or null when it announces nothing.
    CQuorSourceEvent* GetAnnouncer() const;

    // --- common attributes
    CLayer* GetLayer() const noexcept { return m_layer.get(); }
    void SetLayer(CLayer* layer);
    CLtype* GetLtype() const noexcept { return m_ltype.get(); }
    void SetLtype(CLtype* ltype);
    // Colour index: 0 by block, 1 to 255 palette, 256 by layer.
    std::int16_t GetColor() const noexcept { return m_color; }
    void SetColor(std::int16_t color);
    enumLineWidth GetLineWidth() const noexcept { return static_cast<enumLineWidth>(m_lineWidth); }
    void SetLineWidth(enumLineWidth width);
    double GetLtScale() const;
    void SetLtScale(double scale);
    // Thickness and extrusion form the extrusion record; an entity without one has thickness 0 and the
    // world Z axis. Setting the extrusion does not transform coordinates; (0, 0, -1) is an ordinary value.
    bool HasExtrusion() const;
    double GetThickness() const;
    void SetThickness(double thickness);
    const krt::geom::VECTOR_3D& GetExtrusion() const;
    void SetExtrusion(const krt::geom::VECTOR_3D& normal);
    // The entity's own coordinate system (arbitrary-axis rule on the extrusion).
    krt::geom::CEcs GetEcs() const;

    // The selected mark, kept in step with the controller's selection set; not announced, not in mementos.
    bool IsSelected() const noexcept { return (m_state & stateSelected) != 0; }
    void Select(bool selected) noexcept;
    // The line width is shown even when the view hides line widths.
    bool IsForcedLwVis() const noexcept { return (m_state & stateForcedLwVis) != 0; }
    void SetForcedLwVis(bool forced);

    // Drawn at a fixed size in pixels, whatever the zoom (fixed inserts).
    virtual bool IsEntFixed() const { return false; }
    // The block query of inserts, fixed inserts, hatches and dimensions; null for every other kind.
    virtual const IBlockQuery* GetBlockQuery() const { return nullptr; }

    // The ordered group the entity belongs to, or null.
    CEntGroup* GetGroup() const;

    std::uintptr_t GetUserData() const override;
    void SetUserData(std::uintptr_t data) override;

    // --- mementos
    krt::Ref<krt::IMemento> CreateMemento() const override;
    bool HasChanged(const krt::IMemento& memento) const override;
    // Same kind and same values, common attributes included (not handle, table, selection or user data).
    bool IsEqualTo(const CEnt& other) const;

protected:
    CEnt();
    // Copies values and common attributes; the copy is in no table, unselected and has no handle.
    CEnt(const CEnt& other);
    ~CEnt() override;

    void OnSetMemento(const krt::IMemento& memento) override;

    // The kind's part of copying, restoring and comparing (TEntKind implements them from the kind's values).
    virtual CEnt* NewCopy() const = 0;
    virtual void AssignKindValues(const CEnt& other) = 0;
    virtual bool HasSameKindValues(const CEnt& other) const = 0;
    // Adds delta to the use count of the table items the kind refers to beyond layer and linetype
    // (text style, block, dimension style) when the entity enters or leaves the model.
    virtual void CountKindUses(int delta) const;
    // The owner an attribute announces through; entities in tables announce themselves.
    virtual const CEnt* GetAnnouncingEnt() const { return this; }
    // Adds delta to the use count of every item the entity refers to.
    void CountUses(int delta) const;
    // True while the items the entity refers to count it as a user.
    bool CountsUses() const;

private:
    friend class CEntTable;
    friend class CEntGroup;
    friend class CEntBlockInsert;
    friend class CModifyingEnt;
    struct Extras; // the rarely set attributes: extrusion record, linetype scale, group, user data

    // Moves the entity into another table without announcing an addition or removal.
    void MoveToTable(CEntTable* table);
    Extras& MutableExtras();
    // The group's side of membership (CEntGroup::Add and Remove).
    void SetGroupLink(CEntGroup* group);
    void AssignCommon(const CEnt& other);
    bool SameCommon(const CEnt& other) const;

    static constexpr std::uint8_t stateInserted = 0x1;
    static constexpr std::uint8_t stateSelected = 0x2;
    static constexpr std::uint8_t stateForcedLwVis = 0x4;

    CEntTable* m_table = nullptr;
    CEnt* m_prev = nullptr; // links of the table's order
    CEnt* m_next = nullptr;
    krt::Ref<CLayer> m_layer;
    krt::Ref<CLtype> m_ltype;
    std::unique_ptr<Extras> m_extras;
    std::int16_t m_color = color::ByLayer;
    std::uint8_t m_lineWidth = lwByLayer;
    std::uint8_t m_state = 0;
};

} // namespace qor
