#pragma once
#include "dialogs/common/CQUORDialog.h"

class CDrawingsPage;
class CQUOR;

// "Gestione strati grafici": the drawings page on a sheet of its own, with OK and Cancel. OK writes the page's
// drawings into the document as one undo step; Cancel puts everything back. While a name is being edited,
// OK ends the edit with its text and Cancel drops the edit: the sheet stays open either way.
class CDrawingsSheet final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10592;

    CDrawingsSheet(CQUOR* quor, QWidget* parent = nullptr);

    CDrawingsPage& Page() const noexcept { return *m_page; }

    void OnOK() override;
    void OnCancel() override;
    // While a name is being edited, Enter and Escape belong to its editor.
    bool PreTranslateMessage(krt::GMsg& msg) override;

private:
    CDrawingsPage* m_page;
};

// The dialog command of the drawings page.
void RunDrawingsDialog(CQUOR& document, QWidget* parent);
