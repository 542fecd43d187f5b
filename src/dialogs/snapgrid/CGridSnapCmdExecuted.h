#pragma once

#include "core/undo/ICADCmdExecuted.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"

#include <QtCore/QPointer>

class CQUORView;
namespace krt {
class GWnd;
}

// The undo step of a snap and grid change: the view's snap and grid from before (a grid memento). Undo and
// redo swap them with the view's present ones, leaving its zoom alone; once the view is closed the step does
// nothing.
class CGridSnapCmdExecuted final : public ICADCmdExecuted
{
public:
    CGridSnapCmdExecuted(CQUORView& view, krt::Ref<krt::IMemento> memento);

    std::size_t GetMemSize() const override { return sizeof(*m_memento) + 32; }

protected:
    void DoCADUndo() override { Swap(); }
    void DoCADRedo() override { Swap(); }

private:
    void Swap();

    QPointer<krt::GWnd> m_window; // the view's window, to know whether the view still lives
    CQUORView* m_view;
    krt::Ref<krt::IMemento> m_memento;
};

// Runs "Snap e griglia" on the view: 1 when OK changed its settings (recorded as one undo step), else 0.
int RunSnapGridDialog(CQUORView* view);
