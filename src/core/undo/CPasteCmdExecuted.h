#pragma once
#include "core/undo/CEntAutoCmdExecuted.h"
#include "platform/geometry/RefSys.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"
#include "platform/model/tables/CDimStyle.h"

#include <cstdint>
#include <unordered_set>
#include <vector>

namespace qor {
class CData;
class CDrawing;
class CLayer;
class CLtype;
class CStyle;
class CTableImp;
class CUcs;
class ITableItem;
} // namespace qor

// The undo record of a paste: besides the entities it adds, a paste copies a whole document into this one,
// overwriting same-named layers, styles and blocks, adding items, drawings and lights and changing the current
// settings. Made before the copy, it keeps the state of everything the copy may touch; Finish, after the copy,
// keeps what did change. Undo puts all of it back, redo does it again.
class CPasteCmdExecuted final : public CEntAutoCmdExecuted
{
public:
    // Records the entities added from now on, and keeps the destination's items that the source's names reach.
    CPasteCmdExecuted(CQUOR* destination, const qor::CData& source);
    ~CPasteCmdExecuted() override;

    // Ends the recording and keeps what changed; called once, after the copy.
    void Finish();
    // Something to undo: an entity, an item, a drawing, a light or a current setting.
    bool HasChanges() const noexcept;

    std::size_t GetMemSize() const override;

protected:
    void DoCADUndo() override;
    void DoCADRedo() override;

private:
    struct Current
    {
        krt::Ref<qor::CLayer> layer;
        krt::Ref<qor::CLtype> ltype;
        krt::Ref<qor::CStyle> style;
        qor::COverriddenDimStyle dimStyle;
        std::int16_t color = 0;
        const qor::CUcs* ucs = nullptr;
        krt::geom::CRightRefSys ucsFrame;
        bool operator==(const Current& other) const;
    };
    struct Changed
    {
        krt::Ref<qor::ITableItem> item;
        krt::Ref<krt::IMemento> other; // the state to put back next
    };
    struct Added
    {
        qor::CTableImp* table;
        krt::Ref<qor::ITableItem> item;
    };

    Current TakeCurrent() const;
    void PutCurrent(const Current& state);
    void KeepBefore(qor::ITableItem* item);
    void SwapChanged();
    void SwapLights();

    qor::CData& m_data;
    // Before Finish: every item of the main tables, and the touched items with their mementos.
    std::vector<std::unordered_set<const qor::ITableItem*>> m_itemsBefore;
    std::vector<Changed> m_changed;
    std::vector<Added> m_added; // in the order undo removes them
    std::vector<const qor::CDrawing*> m_drawingsBefore;
    std::vector<krt::Ref<qor::CDrawing>> m_addedDrawings;
    krt::Ref<krt::IMemento> m_lights;
    bool m_lightsChanged = false;
    Current m_before;
    Current m_after;
};
