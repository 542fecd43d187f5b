#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "dialogs/dimstyle/CDimStyleCtrlDlg.h"
#include "dialogs/dimstyle/CDimStylePreview.h"

#include <QtWidgets/QLineEdit>

#include <memory>

class CPreviewFrame;
class CQUOR;
class CQUORView;
class QComboBox;
class QLabel;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;

// The editor of a style's name in the tree: Return and Escape end the edit instead of closing the dialog, Tab
// gives the focus back to the tree.
class GEatReturnEdit final : public QLineEdit
{
public:
    explicit GEatReturnEdit(QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};

// "Gestione stili di quota": the styles of the drawing in a tree, with the current style's local changes as
// its child, and a live preview of the selected one. Everything is edited in the model in memory and applied
// on OK as one undo step.
class CDlgDimStyMgr final : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10304,
        kCurrentLabel = 4500,
        kPreviewLabel = 4501,
        kTree = 4502,
        kFrame = 4503,
        kMakeCurrent = 4504,
        kNew = 4505,
        kModify = 4506,
        kOverride = 4507,
        kDelete = 4508,
    };

    CDlgDimStyMgr(CQUOR& document, QWidget* parent);
    ~CDlgDimStyMgr() override;

    CDimStyleCtrlDlg& Controller() const noexcept { return *m_controller; }
    CDimStylePreview& Preview() noexcept { return m_preview; }
    CQUORView* PreviewView() const noexcept { return m_view; }
    QTreeWidget& Tree() const noexcept { return *m_tree; }
    CDimStyleCtrlDlg::CItem* SelectedItem() const noexcept { return m_selected; }
    // The tree entry of an item.
    QTreeWidgetItem* Entry(const CDimStyleCtrlDlg::CItem& item) const;

    void setupWindow() override;
    void OnOK() override;
    bool PreTranslateMessage(krt::GMsg& msg) override;

    void MakeCurrent();
    void OnNew();
    void OnModify();
    void OnOverride();
    void OnDelete();
    // The end of a label edit with the typed text: a rename, refused when the name is taken.
    void OnEndLabelEdit(QTreeWidgetItem& entry, const QString& text);

private:
    void InsertEntry(CDimStyleCtrlDlg::CItem& item, QTreeWidgetItem* parent);
    void DeleteEntry(QTreeWidgetItem* entry);
    void OnSelChanged(QTreeWidgetItem* entry);
    void UpdateLabels();
    void ShowInPreview(const qor::TDimStyle& data);
    static CDimStyleCtrlDlg::CItem* ItemOf(const QTreeWidgetItem* entry);

    CQUOR& m_document;
    std::unique_ptr<CDimStyleCtrlDlg> m_controller;
    CDimStylePreview m_preview;
    CPreviewFrame* m_frame;
    CQUORView* m_view = nullptr;
    QTreeWidget* m_tree;
    QLabel* m_currentLabel;
    QLabel* m_previewLabel;
    QPushButton* m_currentButton;
    QPushButton* m_overrideButton;
    QTreeWidgetItem* m_selectedEntry = nullptr;
    CDimStyleCtrlDlg::CItem* m_selected = nullptr;
};

// "Creazione nuovo stile": the new style's name and the item it starts from. A name that is empty or taken by
// another item is refused and the dialog stays open.
class CDlgDimStyMgrNewName final : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10305,
        kName = 4540,
        kBase = 4541,
    };
    CDlgDimStyMgrNewName(CDimStyleCtrlDlg& controller, CDimStyleCtrlDlg::CItem* proposedBase, QWidget* parent);

    const krt::String& GetName() const noexcept { return m_name; }
    CDimStyleCtrlDlg::CItem* GetBase() const noexcept { return m_base; }
    // "Stile" with the smallest number that no item has as its name.
    static krt::String ProposedName(const CDimStyleCtrlDlg& controller);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    CDimStyleCtrlDlg& m_controller;
    CDimStyleCtrlDlg::CItem* m_proposedBase;
    QComboBox* m_combo;
    QLineEdit* m_edit;
    CDimStyleCtrlDlg::CItem* m_base = nullptr;
    krt::String m_name;
};

// Runs the manager over the view's document; true after OK (the changes are then applied).
bool ShowDimStyleMgrDlg(CQUORView& view);
