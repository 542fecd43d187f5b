#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "dialogs/space/ucs/UcsRows.h"
#include "platform/window/GPropertySheet.h"

class CQUOR;
class CUcsPropertySheet;
class QLabel;
class QListWidget;
class QPushButton;

// One page of the UCS manager: its rows in a list that marks the current one, the current row's name, and the
// buttons that make the selected row current, show its details and (named page) delete it.
class CUcsPropertyPage : public krt::GPropertyPage
{
public:
    static constexpr std::uint32_t kTemplate = 10286;
    static constexpr std::uint32_t kCurrentName = 3760, kList = 3761, kCurrent = 3762, kDetails = 3763, kDelete = 3764;

    CUcsPropertyPage(CUcsPropertySheet& sheet, CQUOR& document, UcsRows rows, qor::Str title, bool named);

    const UcsRows& Rows() const noexcept { return m_rows; }
    TUcsItem* SelectedRow() const;
    // Shows the current row's name and draws the rows again.
    void Refresh();
    void OnSetActive() override { Refresh(); }

    void OnCurrent();
    void OnDetails();

protected:
    void AddItem(TUcsItem& row);

    CUcsPropertySheet& m_sheet;
    CQUOR& m_document;
    UcsRows m_rows;
    QLabel* m_currentName = nullptr;
    QListWidget* m_list = nullptr;
    QPushButton* m_delete = nullptr;

private:
    friend class CUcsListDelegate;
    bool m_named;
    krt::String m_editedName; // the display name when an in-place edit started
};

// The page of World, the unnamed current system and the named UCSs: rows can be renamed in place and deleted;
// what was deleted is kept until the rows are applied.
class CNamedUcsPropertyPage final : public CUcsPropertyPage
{
public:
    CNamedUcsPropertyPage(CUcsPropertySheet& sheet, CQUOR& document);

    void OnDelete();
    // The document's new UCSs from the rows: the undo record of the change.
    std::unique_ptr<CUcsCmdExecuted> ApplyChanges();

private:
    UcsRows m_deleted;
};

// The page of the six orthographic systems.
class CPredefinedUcsPropertyPage final : public CUcsPropertyPage
{
public:
    CPredefinedUcsPropertyPage(CUcsPropertySheet& sheet, CQUOR& document);
};

// "Ucs": the UCS manager, a sheet of the named and the orthographic page with one current row for both. Nothing
// reaches the document before OK.
class CUcsPropertySheet final : public CQUORDialog
{
public:
    CUcsPropertySheet(QWidget* parent, CQUOR& document, qor::Str title, int startPage);

    TUcsItem* GetCurUcsItem() const noexcept { return m_current; }
    // Makes the row current; the previous one is returned.
    TUcsItem* SetCurUcsItem(TUcsItem* row);
    CNamedUcsPropertyPage& NamedPage() const noexcept { return *m_named; }
    CPredefinedUcsPropertyPage& PredefinedPage() const noexcept { return *m_predefined; }

    void setupWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;
    // A row's name being edited in place takes Enter and Esc itself, rather than closing the sheet.
    bool PreTranslateMessage(krt::GMsg& msg) override;

private:
    CQUOR& m_document;
    int m_startPage;
    krt::GPropertySheet* m_sheet = nullptr;
    CNamedUcsPropertyPage* m_named = nullptr;
    CPredefinedUcsPropertyPage* m_predefined = nullptr;
    TUcsItem* m_current = nullptr;
};

// Dialog command 73: the manager on the document; OK applies it as one undo step, also when nothing changed.
void RunUcsManager(CQUOR& document, QWidget* parent);
