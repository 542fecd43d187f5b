/*
 * Stops the running command, if m_quor is set, then runs DoCADUndo or DoCADRedo.
 */
#include "core/undo/ICADCmdExecuted.h"

#include "core/CQUOR.h"

void ICADCmdExecuted::Undo()
{
    if (m_quor)
        m_quor->stopExecute();
    DoCADUndo();
}

void ICADCmdExecuted::Redo()
{
    if (m_quor)
        m_quor->stopExecute();
    DoCADRedo();
}
