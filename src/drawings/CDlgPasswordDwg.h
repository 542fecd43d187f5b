#pragma once
#include "platform/exchange/FileReaderInterfaces.h"

class QWidget;

// How the DWG readers ask for a protected drawing's password: the password dialog and the question whether
// to try again, both over the load progress dialog. The password is kept nowhere else.
class CDlgPasswordDwg final : public qor::IFileReaderPasswordRequest
{
public:
    explicit CDlgPasswordDwg(QWidget* parent) : m_parent(parent) {}
    bool RequestPassword(krt::String& password) override;
    bool AskRetryPassword() override;

private:
    QWidget* m_parent;
};
