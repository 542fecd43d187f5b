#pragma once

#include "dialogs/common/CQUORDialog.h"

class QLineEdit;

// Asks for one line of text under a caption and a prompt. OK writes a non-empty text (at most 511
// characters) into the value; an emptied field leaves the value as it was and still ends with OK.
class CGetStringDialog : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10267,
        kEdit = 3000,
        kPrompt = 4904
    };

    CGetStringDialog(QWidget* parent, const krt::String& caption, const krt::String& prompt, krt::String* value);

    void setupWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    krt::String m_prompt;
    krt::String* m_value;
    QLineEdit* m_edit = nullptr;
};
