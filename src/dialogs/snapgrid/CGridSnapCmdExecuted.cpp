#include "dialogs/snapgrid/CGridSnapCmdExecuted.h"

#include "core/CQUOR.h"
#include "core/api/ViewApi.h"
#include "dialogs/snapgrid/CSnapGridDialog.h"
#include "view/CQUORView.h"

CGridSnapCmdExecuted::CGridSnapCmdExecuted(CQUORView& view, krt::Ref<krt::IMemento> memento)
    : ICADCmdExecuted(&view.GetQUOR()), m_window(&view), m_view(&view), m_memento(std::move(memento))
{}

void CGridSnapCmdExecuted::Swap()
{
    if (!m_window || !m_memento)
        return;
    krt::Ref<krt::IMemento> now = m_view->CreateMemento();
    m_view->SetMemento(*m_memento);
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
    document.AddChange(new CGridSnapCmdExecuted(*view, view->CreateMemento()));
    SetViewGrid(*view, dialog.Grid());
    return 1;
}
