/*
 * Passes the reader's two password questions to the dialog functions, with m_parent as parent.
 */
#include "drawings/CDlgPasswordDwg.h"

#include "drawings/CDlgCryptDwgPassword.h"

bool CDlgPasswordDwg::RequestPassword(krt::String& password)
{
    return RunCryptDwgPasswordDialog(m_parent, password);
}

bool CDlgPasswordDwg::AskRetryPassword()
{
    return AskRetryDwgPassword(m_parent);
}
