#pragma once
#include "drawings/pages/CDrawingsState.h"
#include "platform/window/GPropertySheet.h"
#include "resources/strings/Str.h"

#include <QtWidgets/QTreeWidget>

#include <cstdint>
#include <vector>

class CDrawingsPage;
class QAction;
class QLineEdit;
class QToolBar;

// The list of the drawings page: a tree of six columns whose colour column is painted (swatch and name),
// whose names are edited in place only when the page allows it, and whose keys (F2, Delete, moving the
// selection) go to the page.
class CDrawingTreeListCtrl final : public QTreeWidget
{
public:
    CDrawingTreeListCtrl(CDrawingsPage& page, const CQUOR& quor);

    const CQUOR& GetQUOR() const noexcept { return m_quor; }
    CDrawingsPage& Page() const noexcept { return m_page; }

    // Where a colour cell shows its swatch, and its colour's name beside it, in a row of that rectangle.
    static QRect SwatchRect(const QRect& cell, const QRect& row);
    static QRect ColourNameRect(const QRect& cell, const QRect& row);

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    CDrawingsPage& m_page;
    const CQUOR& m_quor;
};

// The page of the drawings dialog: the document's drawings in a list, flat (one row per drawing, in drawing
// order: the first row is drawn first) or grouped by drawing type, with a toolbar to add, delete, group and
// move them. Every change goes to the state model; the drawing model changes only at OK.
class CDrawingsPage final : public krt::GPropertyPage
{
public:
    // Command ids of the toolbar and its popup.
    enum Command : std::uint32_t
    {
        kNew = 600,
        kDelete = 602,
        kMoveUp = 604,
        kMoveDown = 605,
        kToolbar = 606,
        kNewGraphic = 609,
        kNewNamed = 610,
        kTreeView = 40132,
        kListView = 40133,
        kNewTerrain = 40134,
        kNewRoad = 40135,
        kList = 100,
    };
    enum Column : int
    {
        kColName = 0,
        kColOn = 1,
        kColLocked = 2,
        kColCurrent = 3,
        kColUseColor = 4,
        kColColor = 5,
    };
    // Item data: a drawing row's record, a type row's type id, each cell's image index and a type-row
    // cell's mark (whether the value it shows is on).
    static constexpr int kRecordRole = Qt::UserRole;
    static constexpr int kTypeRole = Qt::UserRole + 1;
    static constexpr int kImageRole = Qt::UserRole + 2;
    static constexpr int kMarkRole = Qt::UserRole + 3;

    explicit CDrawingsPage(CQUOR* quor, QWidget* parent = nullptr);
    ~CDrawingsPage() override;

    CDrawingsState& State() noexcept { return m_state; }
    const CDrawingsState& State() const noexcept { return m_state; }
    CDrawingTreeListCtrl& List() const noexcept { return *m_list; }
    QAction* Action(std::uint32_t command) const;
    // The view mode, process-wide: the dialog opens in the mode last chosen, for any document.
    static bool IsTreeViewRemembered() noexcept;

    // --- commands (the toolbar, its popup and the keys)
    void OnNewDrawing(std::uint32_t typeId);
    void OnDelete();
    void OnMove(bool up);
    void BuildFlatList();
    void BuildTreeList();
    bool CanDeleteSelected() const;
    // Enables the toolbar's commands by the present selection and view.
    void UpdateCommands();

    // --- the list's notifications
    void OnCellClick(QTreeWidgetItem* item, int column);
    // Whether a name edit of the item may start; counts the clicks on a row.
    bool OnBeginLabelEdit(QTreeWidgetItem* item);
    void OnEndLabelEdit(QTreeWidgetItem* item, const QString* text);
    void OnKeyboardSelection(QTreeWidgetItem* item);
    void OnKeyF2();
    // Starts editing the row's name (column 0) when the page allows it.
    void EditName(QTreeWidgetItem* item);
    bool IsEditingName() const noexcept { return m_editing; }
    // Ends the name edit with its text (the sheet's OK while a name is edited), or drops it.
    void CommitNameEdit();
    void CancelNameEdit();
    // The in-place editor of the name being edited, or null.
    QLineEdit* NameEditor() const;

    // --- OK and Cancel of the sheet
    void OnOK();
    void OnCancel();

    // --- rows
    CDrawingRecord* RecordOf(const QTreeWidgetItem* item) const;
    bool IsTypeRow(const QTreeWidgetItem* item) const;
    // The row of a record, or null.
    QTreeWidgetItem* FindRow(const CDrawingRecord* record) const;
    // The colour a row's swatch shows, 0 for none.
    std::uint32_t RowColor(const QTreeWidgetItem* item) const;

private:
    void CreateToolbar();
    QAction* AddCommand(std::uint32_t command, qor::Str tip, const QIcon& icon);
    void OnNewPopup();

    void FillRecordRow(QTreeWidgetItem* item, CDrawingRecord* record);
    QTreeWidgetItem* InsertRecordRow(CDrawingRecord* record, QTreeWidgetItem* parent, int index);
    QTreeWidgetItem* InsertTypeRow(std::int32_t typeId, const krt::String& name, const void* icon, int index);
    QTreeWidgetItem* InsertRecordUnderType(CDrawingRecord* record);
    void RefreshTypeCell(QTreeWidgetItem* typeRow, std::int64_t reference, int column);
    void RefreshTypeRow(QTreeWidgetItem* typeRow);
    void SetCell(QTreeWidgetItem* item, int column, int image);
    int GetIconImage(const void* icon);
    QIcon Image(int index) const;
    void CollectRows();
    void Remember(QTreeWidgetItem* item);
    void SelectRow(QTreeWidgetItem* item);
    void ForgetRemembered();
    bool IsTreeView() const noexcept { return m_state.GetTreeView(); }
    void StartEdit(QTreeWidgetItem* item);
    void SendKeyToEditor(int key);

    CQUOR* m_quor;
    CDrawingsState m_state;
    QToolBar* m_toolbar = nullptr;
    CDrawingTreeListCtrl* m_list = nullptr;
    std::vector<QAction*> m_actions;
    std::vector<QIcon> m_images; // the cell images, then the type icons met
    std::vector<std::pair<const void*, int>> m_iconCache;
    std::vector<CDrawingRecord*> m_hidden; // live records of hidden drawings: never listed
    std::vector<CDrawingRecord*> m_order;  // the listed records in drawing order
    QTreeWidgetItem* m_remembered = nullptr;
    std::uint32_t m_clicks = 1;
    bool m_editing = false;
    QTreeWidgetItem* m_editItem = nullptr;
    bool m_editCancelled = false;
};
