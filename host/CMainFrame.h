#pragma once

#include "CommandTable.h"

#include <QtCore/QPointer>
#include <QtWidgets/QMainWindow>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>

class CQUORView;
class QAction;
class QComboBox;
class QDockWidget;
class QLabel;
class QTabWidget;

namespace host {

class CHostDocument;
class CDocumentPage;

// The main window: documents in tabs, the menus and toolbars of the command table, the current layer, and a
// status bar with the cursor's coordinates and the drawing switches. Every menu entry, button, shortcut and
// typed host command arrives at OnCommand with its command id.
class CMainFrame final : public QMainWindow
{
    Q_OBJECT

public:
    CMainFrame();
    ~CMainFrame() override;

    // Opens each file in a tab; a name that does not exist yet starts a new drawing to be saved there. Without
    // files, one new drawing.
    void OpenAtStart(const QStringList& files);
    // A step run once, before the first document's page makes its view (a first start's OpenGL answer).
    void BeforeFirstView(std::function<void()> step) { m_beforeFirstView = std::move(step); }

    // --- the command routing of the main window
    bool IsCommandEnabled(std::uint32_t id) const;
    void OnCommand(std::uint32_t id);

    CHostDocument* ActiveDocument() const;
    int DocumentCount() const;
    QAction* ActionOf(std::uint32_t id) const;

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void BuildMenus();
    void BuildToolbars();
    void BuildStatusBar();
    void BuildDocks();

    CHostDocument& AddDocument(std::unique_ptr<CHostDocument> document);
    CDocumentPage* PageOf(const CHostDocument& document) const;
    bool OpenFile(const QString& path);
    void ImportFile();
    void InsertImage(CHostDocument& document);
    void LoadCloud(CHostDocument& document);
    bool Save(CHostDocument& document);
    bool SaveAs(CHostDocument& document);
    void SaveSelection(CHostDocument& document);
    bool WriteTo(CHostDocument& document, const QString& path);
    bool CloseDocument(int index);
    bool CloseAll();

    void RunAction(Action action);
    void ToggleRunningSnap(CHostDocument& document);
    void ToggleGrid(CQUORView& view);
    void ExportPicture(CHostDocument& document);
    void PrintPreview(CHostDocument& document);
    void PrintPdf(CHostDocument& document);
    void UpdateActions();
    void UpdateTitles();
    void UpdateLayers();
    void ShowCursor(double x, double y, double z);
    QString AskSavePath(const QString& title, const QString& proposed);

    QTabWidget* m_tabs = nullptr;
    QComboBox* m_layers = nullptr;
    QLabel* m_coordinates = nullptr;
    QDockWidget* m_commandDock = nullptr;
    QDockWidget* m_paletteDock = nullptr;
    std::map<std::uint32_t, QAction*> m_actions;
    bool m_updatingLayers = false;
    std::function<void()> m_beforeFirstView;
};

} // namespace host
