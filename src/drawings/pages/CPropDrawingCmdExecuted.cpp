/*
 * Undoes and redoes one confirmed run of the drawings page through a single routine, which both
 * directions call with the added and removed drawings exchanged. Inside one bracket of the
 * document's event it adds, removes, swaps states, orders and then sets the current drawings.
 */
#include "drawings/pages/CPropDrawingCmdExecuted.h"

#include "core/CQUOR.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"

void CPropDrawingCmdExecuted::DoCADUndo()
{
    DoUndoRedo(m_activeBefore, m_removed, m_added, m_orderBefore);
}

void CPropDrawingCmdExecuted::DoCADRedo()
{
    DoUndoRedo(m_activeAfter, m_added, m_removed, m_orderAfter);
}

void CPropDrawingCmdExecuted::DoUndoRedo(const std::vector<krt::Ref<qor::CDrawing>>& active,
                                         const qor::CHandleObjectVectorCollection& add,
                                         const qor::CHandleObjectVectorCollection& remove,
                                         const qor::CHandleObjectVectorCollection& order)
{
    CQUOR& quor = *GetQUOR();
    qor::CDrawingManager& manager = quor.GetData()->GetDrawingManager();
    const krt::CEventBracket bracket(quor.GetQuorSourceEvent());
    for (std::uint32_t i = 0; i < add.GetNoElems(); ++i)
        manager.AddDrawing(add.GetAs<qor::CDrawing>(i));
    for (std::uint32_t i = 0; i < remove.GetNoElems(); ++i)
        manager.RemoveDrawing(remove.GetAs<qor::CDrawing>(i));
    // The present state is captured before the stored one overwrites it, so the slot then holds
    // what the opposite direction needs.
    for (std::uint32_t k = 0; k < m_changed.GetNoElems(); ++k) {
        qor::CDrawing* drawing = m_changed.GetAs<qor::CDrawing>(k);
        krt::Ref<krt::IMemento> present = drawing->CreateMemento();
        drawing->SetMemento(*m_mementos[k]);
        m_mementos[k] = std::move(present);
    }
    std::vector<qor::CDrawing*> sequence;
    for (std::uint32_t i = 0; i < order.GetNoElems(); ++i) {
        qor::CDrawing* drawing = order.GetAs<qor::CDrawing>(i);
        // A drawing that the order lists but the manager lacks is added first, so ChangeOrder is
        // handed present drawings only.
        if (!manager.IsDrawingPresent(drawing))
            manager.AddDrawing(drawing);
        sequence.push_back(drawing);
    }
    manager.ChangeOrder(sequence);
    // Comes last because the search uses the names the drawings bear after the memento swap; a
    // null entry or a drawing not found is passed over.
    for (const krt::Ref<qor::CDrawing>& drawing : active)
        if (drawing)
            if (qor::CDrawing* found = manager.FindDrawing(drawing->GetTypeId(), drawing->GetName().view()))
                manager.SetActiveDrawing(found);
}
