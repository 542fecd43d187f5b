/*
 * Swaps a view's snap and grid settings with a saved memento for undo and redo, and runs the
 * dialog that creates such a step.
 */
#include "dialogs/snapgrid/CGridSnapCmdExecuted.h"

#include "core/CQUOR.h"
#include "core/api/ViewApi.h"
#include "dialogs/snapgrid/CSnapGridDialog.h"
#include "view/CQUORView.h"
#include "view/grid/CGrid.h"

CGridSnapCmdExecuted::CGridSnapCmdExecuted(CQUORView& view, krt::Ref<krt::IMemento> memento)
    : ICADCmdExecuted(&view.GetQUOR()), m_window(&view), m_view(&view), m_memento(std::move(memento))
{}

void CGridSnapCmdExecuted::Swap()
{
    // The raw view pointer is used only while the guarded window pointer is still set.
    if (!m_window || !m_memento)
        return;
    // The snap and grid only: zooms, pans and the shading chosen since are not this step's to take back.
    CGrid grid = GetViewGrid(*m_view);
    // Captured before SetMemento overwrites the grid, or the opposite step would have nothing to
    // return to.
    krt::Ref<krt::IMemento> now = grid.CreateMemento();
    grid.SetMemento(*m_memento);
    SetViewGrid(*m_view, grid);
    m_memento = std::move(now);
}

int RunSnapGridDialog(CQUORView* view)
{
    if (!view)
        return 0;
    CQUOR& document = view->GetQUOR();
    CSnapGridDialog dialog(view, document, GetViewGrid(*view));
    if (dialog.doModal() != krt::id::Ok || dialog.Grid() == GetViewGrid(*view))
        return 0;
    // The memento must be taken before SetViewGrid replaces the old settings.
    document.AddChange(new CGridSnapCmdExecuted(*view, GetViewGrid(*view).CreateMemento()));
    SetViewGrid(*view, dialog.Grid());
    return 1;
}
