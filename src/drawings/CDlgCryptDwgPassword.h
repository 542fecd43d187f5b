#pragma once
#include "platform/kit/String.h"
#include "platform/window/GDlg.h"

#include <cstdint>

class QLineEdit;

// The password of a protected drawing: typed masked, in capitals; OK is open until something has been typed,
// then only while the password is not empty.
class CDlgCryptDwgPassword final : public krt::GDlg
{
public:
    static constexpr std::uint32_t kTemplate = 10567;
    static constexpr std::uint32_t kPasswordEdit = 4779;

    explicit CDlgCryptDwgPassword(QWidget* parent);
    const krt::String& GetPassword() const noexcept { return m_password; }
    void OnOK() override;

private:
    void UpdateData();

    krt::String m_password;
    QLineEdit* m_edit;
};

// Runs the password dialog over the parent: true and the typed password on OK; false, the password untouched,
// on Cancel.
bool RunCryptDwgPasswordDialog(QWidget* parent, krt::String& password);
// Asks over the parent whether to try again after a wrong password; true on "Sì".
bool AskRetryDwgPassword(QWidget* parent);
