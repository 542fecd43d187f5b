#pragma once
#include "core/undo/ICADCmdExecuted.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"
#include "platform/model/core/CHandleObjectCollection.h"

#include <vector>

namespace qor {
class CDrawing;
}

// One confirmed run of the drawings page: the drawings it added and removed, the properties it changed (as
// mementos that each undo or redo swaps with the present state), the drawing order and the current drawings,
// before and after. Every drawing type is treated alike: undo takes added drawings out and brings removed
// ones back, whatever their type.
class CPropDrawingCmdExecuted final : public ICADCmdExecuted
{
public:
    explicit CPropDrawingCmdExecuted(CQUOR* quor) : ICADCmdExecuted(quor) {}

    std::size_t GetMemSize() const override { return 240; }

protected:
    void DoCADUndo() override;
    void DoCADRedo() override;

private:
    friend class CDrawingsState;

    void DoUndoRedo(const std::vector<krt::Ref<qor::CDrawing>>& active, const qor::CHandleObjectVectorCollection& add,
                    const qor::CHandleObjectVectorCollection& remove, const qor::CHandleObjectVectorCollection& order);

    std::vector<krt::Ref<qor::CDrawing>> m_activeBefore;
    std::vector<krt::Ref<qor::CDrawing>> m_activeAfter;
    qor::CHandleObjectVectorCollection m_changed;
    qor::CHandleObjectVectorCollection m_added;
    qor::CHandleObjectVectorCollection m_removed;
    qor::CHandleObjectVectorCollection m_orderBefore;
    qor::CHandleObjectVectorCollection m_orderAfter;
    std::vector<krt::Ref<krt::IMemento>> m_mementos; // the k-th belongs to the k-th changed drawing
};
