/*
 * Runs the main window: documents in tabs, with menus, toolbars, docks and a status bar that show
 * the state of the active one. Menu rows, buttons and typed commands share one set of ids, and
 * each id goes through OnCommand, which checks IsCommandEnabled and then hands it to the document
 * or to RunAction. Documents enter through AddDocument and leave through CloseDocument or the
 * destructor. Signals from the tabs and documents lead to UpdateActions, UpdateTitles and
 * UpdateLayers, which read the state afresh instead of tracking it. The actions have to be built
 * before the toolbars and the status bar, which look them up by id.
 */
#include "CMainFrame.h"

#include "CDocumentPage.h"
#include "CHostDocument.h"
#include "CSettingsDialog.h"
#include "DrawingFiles.h"
#include "ImageFiles.h"
#include "Pictures.h"
#include "SpaceData.h"

#include <core/CQUOR.h>
#include <core/CQUORCommandTableGenerator.h>
#include <core/CQUORMetaClass.h>
#include <core/CSystemVars.h>
#include <core/api/DocumentApi.h>
#include <core/api/DocumentSettings.h>
#include <core/api/DrawMgrApi.h>
#include <core/api/PickZoomSelect.h>
#include <core/api/ViewApi.h>
#include <palette/window/CDlgPropertyEx.h>
#include <platform/model/data/CData.h>
#include <platform/model/tables/CLayer.h>
#include <platform/window/GFileDialog.h>
#include <platform/window/GWnd.h>
#include <platform/window/MessageBox.h>
#include <platform/window/Messages.h>
#include <platform/window/ModalSeam.h>
#include <prompt/cmdline/CDlgPrompt.h>
#include <view/CQUORView.h>
#include <view/ICoordConverter.h>
#include <view/grid/CGrid.h>

#include <QtCore/QDir>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QClipboard>
#include <QtGui/QCloseEvent>
#include <QtGui/QFontDatabase>
#include <QtGui/QKeyEvent>
#include <QtPrintSupport/QPrintPreviewDialog>
#include <QtPrintSupport/QPrinter>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDockWidget>
#include <QtWidgets/QFileDialog>
#include <QtWidgets/QLabel>
#include <QtWidgets/QMenuBar>
#include <QtWidgets/QStatusBar>
#include <QtWidgets/QTabWidget>
#include <QtWidgets/QToolBar>
#include <QtWidgets/QToolButton>
#include <QtWidgets/QVBoxLayout>

#include <map>
#include <utility>

namespace host {

namespace {

// The window the command line lives in: the typed commands it finds are asked about and run as the frame's
// menu commands are.
class CCommandLineHolder final : public krt::GWnd
{
public:
    CCommandLineHolder(CMainFrame& frame, QWidget* parent) : krt::GWnd(parent), m_frame(frame) {}

    std::intptr_t OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override
    {
        if (message == krt::wm::QueryCommandEnabled)
            return m_frame.IsCommandEnabled(static_cast<std::uint32_t>(wParam)) ? 1 : 0;
        if (message == krt::wm::Command) {
            // OnCommand asks IsCommandEnabled again, so a command that was switched off since the
            // query does not run.
            m_frame.OnCommand(static_cast<std::uint32_t>(wParam));
            return 0;
        }
        return krt::GWnd::OnMessage(message, wParam, lParam);
    }

private:
    CMainFrame& m_frame;
};

// The low eleven bits, 0x1 to 0x400, where the masks from SnapEnd to SnapNearest lie. The masks
// from 0x10000 up (free, coordinates, none) fall outside, so ToggleRunningSnap does not take them
// for a chosen kind.
constexpr std::uint32_t kSnapKindBits = 0x7FF;
// End point, midpoint, intersection, centre and node: the running snap F3 switches on when none was chosen.
constexpr std::uint32_t kDefaultRunningSnap = 0x1 | 0x2 | 0x4 | 0x10 | 0x200;
const QString kDxfFilter = QStringLiteral("Disegni DXF (*.dxf);;Tutti i file (*)");

QString FromUtf8(const krt::String& text)
{
    return QString::fromUtf8(text.c_str());
}

QString PlainLabel(const char* label)
{
    // The ampersand marks the menu's access key and would show up as a plain character in a tip:
    // "&Apri" becomes "Apri".
    return QString::fromUtf8(label).remove(QLatin1Char('&'));
}

// A library command's menu text: the Italian label, then the name it is typed with.
QString LabelOf(const CommandRow& row)
{
    QString text = QString::fromUtf8(row.label);
    // A library command's typed name is looked up by its number, the host's own stands in the row.
    // A row with neither shows its label alone.
    if (row.IsLibraryCommand()) {
        const std::string typed = TypedNameOf(row.number);
        if (!typed.empty())
            text += QStringLiteral("  (%1)").arg(QString::fromStdString(typed));
    } else if (row.typed) {
        text += QStringLiteral("  (%1)").arg(QString::fromUtf8(row.typed));
    }
    return text;
}

// The one-shot snap of a typed transparent name.
std::optional<std::uint32_t> OneShotMask(Action action)
{
    // This also decides what counts as a one-shot snap: the default branches of IsCommandEnabled
    // and RunAction both rely on the empty result for other actions. A new snap action needs its
    // case here, or it stays disabled.
    switch (action) {
    case Action::SnapEnd:
        return 0x1;
    case Action::SnapMid:
        return 0x2;
    case Action::SnapIntersection:
        return 0x4;
    case Action::SnapCentre:
        return 0x10;
    case Action::SnapQuadrant:
        return 0x20;
    case Action::SnapTangent:
        return 0x40;
    case Action::SnapPerpendicular:
        return 0x80;
    case Action::SnapInsertion:
        return 0x100;
    case Action::SnapNode:
        return 0x200;
    case Action::SnapNearest:
        return 0x400;
    case Action::SnapFree:
        return 0x10000;
    case Action::SnapCoordinates:
        return 0x20000;
    case Action::SnapNone:
        return 0x8000000;
    default:
        return std::nullopt;
    }
}

bool IsSwitch(Action action)
{
    // Decides which menu entries carry a check mark. An action added here also needs its state
    // shown, which UpdateActions does through its check helper.
    return action == Action::RunningSnap || action == Action::Grid || action == Action::Ortho ||
           action == Action::DynamicInput || action == Action::NorthOriented || action == Action::CommandLine ||
           action == Action::Palette || action == Action::DetailView || action == Action::PaperPanel;
}

// A file dialog of the window, through the modal seam like every modal run of the program: the chosen files, none
// when cancelled. An answerer gives its one file in the request's text.
QStringList AskFiles(QWidget* parent, const QString& title, const QString& proposed, const QString& filter, bool save,
                     bool many = false, const QString& suffix = {})
{
    QFileDialog dialog(parent, title, proposed, filter);
    // Qt's own dialog is an ordinary widget, which FitFileDialog and the modal request below are
    // both handed.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setAcceptMode(save ? QFileDialog::AcceptSave : QFileDialog::AcceptOpen);
    // Saving accepts a name that does not exist yet, opening only existing files; many has no
    // effect when saving.
    dialog.setFileMode(save ? QFileDialog::AnyFile : many ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    // Qt adds the suffix when the typed name has none: with "dxf", "rilievo" comes back as
    // "rilievo.dxf".
    if (!suffix.isEmpty())
        dialog.setDefaultSuffix(suffix);
    krt::FitFileDialog(dialog);
    krt::ModalRequest request;
    request.kind = krt::ModalRequest::Kind::FileDialog;
    request.widget = &dialog;
    request.text = krt::String(proposed.toUtf8().constData());
    request.type = save ? 1 : 0;
    QStringList chosen;
    // The list is filled only if the dialog itself runs and is accepted. An answerer that replies
    // in its place leaves it empty, and the request's text is read instead further down.
    const int code = krt::ModalSeam::Run(request, [&] {
        if (dialog.exec() != QDialog::Accepted)
            return int(krt::id::Cancel);
        chosen = dialog.selectedFiles();
        return int(krt::id::Ok);
    });
    if (code != krt::id::Ok)
        return {};
    // The text started as the proposed name, so an OK that leaves it unchanged accepts the
    // proposal.
    if (chosen.isEmpty() && !request.text.IsEmpty())
        chosen << FromUtf8(request.text);
    return chosen;
}

QString AskFile(QWidget* parent, const QString& title, const QString& proposed, const QString& filter, bool save,
                const QString& suffix = {})
{
    const QStringList chosen = AskFiles(parent, title, proposed, filter, save, false, suffix);
    // Cancelling gives an empty string, which callers test before doing anything.
    return chosen.isEmpty() ? QString() : chosen.constFirst();
}

int Ask(QWidget* parent, const QString& text, std::uint32_t type)
{
    return krt::MessageBox(parent, krt::String(text.toUtf8().constData()), {}, type);
}

} // namespace

CMainFrame::CMainFrame()
{
    setWindowTitle(QStringLiteral("quor"));
    setWindowIcon(QIcon(QStringLiteral(":/icons/quor.svg")));
    m_tabs = new QTabWidget;
    m_tabs->setDocumentMode(true);
    m_tabs->setTabsClosable(true);
    m_tabs->setMovable(true);
    setCentralWidget(m_tabs);
    connect(m_tabs, &QTabWidget::currentChanged, this, [this] {
        // The windows outside the documents follow the document of the tab at once, before its view has the focus.
        if (CHostDocument* document = ActiveDocument())
            CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&document->Cad(), true, false);
        // These three also run when the last tab has gone: the layer list empties, commands that
        // need a document turn grey and the title falls back to "quor".
        UpdateLayers();
        UpdateActions();
        UpdateTitles();
    });
    connect(m_tabs, &QTabWidget::tabCloseRequested, this, [this](int index) { CloseDocument(index); });

    // The order matters. BuildMenus fills m_actions, from which the toolbars and the status bar
    // take their actions, and the UpdateActions call at the end uses both docks without testing
    // them, so BuildDocks must have run by then.
    BuildMenus();
    BuildToolbars();
    BuildDocks();
    BuildStatusBar();
    // On the application object the filter sees the events of all its widgets, including those of
    // dialogs; eventFilter therefore checks which window a widget belongs to.
    qApp->installEventFilter(this);
    // Paste follows what other programs put on the clipboard.
    connect(QGuiApplication::clipboard(), &QClipboard::dataChanged, this, &CMainFrame::UpdateActions);
    UpdateActions();
}

CMainFrame::~CMainFrame()
{
    // Taken off before the teardown, so that events sent while the pages go no longer pass through
    // this frame.
    qApp->removeEventFilter(this);
    // The documents go with their pages, views first.
    while (m_tabs->count() > 0) {
        auto* page = static_cast<CDocumentPage*>(m_tabs->widget(0));
        // The library is told while the controller still exists, since it is given its address.
        CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&page->Document().Cad(), false, true);
        // removeTab takes the page out of the tabs without deleting it; the delete that follows
        // frees the page, its views and its document. In between, the currentChanged handler can
        // already run for the next tab.
        m_tabs->removeTab(0);
        delete page;
    }
    // The command line and the dynamic input go before the windows they live in.
    CCoolDialogBarCommands::Destroy();
    CCoolDialogBarCommands::DestroyDynamicInput();
}

// --- building

void CMainFrame::BuildMenus()
{
    std::map<Menu, QMenu*> menus;
    std::map<std::pair<Menu, std::string>, QMenu*> submenus;
    // Menus are made in the order of the enum's values from File to Help. A menu outside that
    // range would get no entry, and a command row naming it would find a null pointer in the map
    // below.
    for (int m = static_cast<int>(Menu::File); m <= static_cast<int>(Menu::Help); ++m)
        menus[static_cast<Menu>(m)] = menuBar()->addMenu(QString::fromUtf8(MenuTitle(static_cast<Menu>(m))));

    for (const CommandRow& row : CommandRows()) {
        QMenu* menu = menus[row.menu];
        if (row.submenu) {
            // A reference to the map's slot, so the first row that names a submenu creates it and
            // later rows reuse it, even when they are not adjacent. The key includes the menu, so
            // two menus can each have a submenu of the same title.
            QMenu*& sub = submenus[{row.menu, row.submenu}];
            if (!sub)
                sub = menu->addMenu(QString::fromUtf8(row.submenu));
            menu = sub;
        }
        // A separator asked for by the first row of a menu is dropped, so that no menu opens with
        // a line.
        if (row.separatorBefore && !menu->isEmpty())
            menu->addSeparator();
        // Library commands and host actions are mapped to ids in one space. The toolbars and
        // OnCommand work with the id alone and turn it back into a number or an action only when
        // needed.
        const std::uint32_t id = row.IsLibraryCommand() ? CommandIdOfNumber(row.number) : CommandIdOfAction(row.action);
        auto* action = new QAction(LabelOf(row), this);
        if (row.icon)
            action->setIcon(QIcon(QStringLiteral(":/icons/%1.svg").arg(QString::fromUtf8(row.icon))));
        if (row.shortcut)
            action->setShortcut(QKeySequence(QString::fromUtf8(row.shortcut)));
        QString tip = PlainLabel(row.label);
        if (const std::string typed = row.IsLibraryCommand() ? TypedNameOf(row.number) : std::string(); !typed.empty())
            tip += QStringLiteral(" (%1)").arg(QString::fromStdString(typed));
        if (row.shortcut)
            tip += QStringLiteral(" — %1").arg(action->shortcut().toString(QKeySequence::NativeText));
        action->setToolTip(tip);
        action->setStatusTip(tip);
        // Library commands are never checkable; they run once and keep no state in the menu.
        action->setCheckable(!row.IsLibraryCommand() && IsSwitch(row.action));
        connect(action, &QAction::triggered, this, [this, id] { OnCommand(id); });
        menu->addAction(action);
        addAction(action); // shortcuts work wherever the focus is in the window
        m_actions[id] = action;
    }
}

void CMainFrame::BuildToolbars()
{
    for (const ToolbarDef& def : Toolbars()) {
        QToolBar* bar = addToolBar(QString::fromUtf8(def.title));
        bar->setObjectName(QString::fromUtf8(def.title));
        bar->setIconSize(QSize(24, 24));
        for (std::uint32_t id : def.ids) {
            // An id of 0 in the definition stands for a separator. An id that has no menu row
            // finds no action and is left out of the bar.
            if (id == 0)
                bar->addSeparator();
            else if (QAction* action = ActionOf(id))
                bar->addAction(action);
        }
    }
    QToolBar* layers = addToolBar(QStringLiteral("Layer"));
    layers->setObjectName(QStringLiteral("Layer"));
    layers->setIconSize(QSize(24, 24));
    if (QAction* manager = ActionOf(CommandIdOfNumber(27)))
        layers->addAction(manager);
    m_layers = new QComboBox;
    m_layers->setMinimumContentsLength(18);
    m_layers->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_layers->setToolTip(QStringLiteral("Layer corrente"));
    layers->addWidget(m_layers);
    // Qt emits activated for a choice by the user and not for setCurrentIndex, so refilling the
    // list does not switch layers; m_updatingLayers covers the refill as well.
    connect(m_layers, &QComboBox::activated, this, [this](int index) {
        CHostDocument* document = ActiveDocument();
        if (!document || m_updatingLayers)
            return;
        // The entry holds the bare address that UpdateLayers put there. It is good only as long as
        // the list is rebuilt whenever the active document announces a change or another tab comes
        // forward.
        auto* layer = static_cast<qor::CLayer*>(m_layers->itemData(index).value<void*>());
        // Choosing the layer that is already current does nothing, so it causes no change in the
        // document.
        if (layer && layer != GetCurLayer(document->Cad()))
            SetCurLayer(document->Cad(), layer);
    });
}

void CMainFrame::BuildStatusBar()
{
    m_coordinates = new QLabel;
    m_coordinates->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    // Room for 52 digits in the fixed-width font, so the buttons beside the label do not shift as
    // the coordinates grow and shrink.
    m_coordinates->setMinimumWidth(m_coordinates->fontMetrics().horizontalAdvance(QString(52, QLatin1Char('0'))));
    m_coordinates->setToolTip(QStringLiteral("Coordinate del cursore"));
    statusBar()->addPermanentWidget(m_coordinates);
    struct Switch
    {
        Action action;
        const char* text;
    };
    constexpr Switch kSwitches[] = {
        {Action::RunningSnap, "SNAP"},
        {Action::Grid, "GRIGLIA"},
        {Action::Ortho, "ORTO"},
        {Action::DynamicInput, "DIN"},
    };
    for (const Switch& s : kSwitches) {
        // The action is used without a test, so each switch in the list above must have a row in
        // the command table.
        QAction* action = ActionOf(CommandIdOfAction(s.action));
        auto* button = new QToolButton;
        button->setText(QString::fromUtf8(s.text));
        button->setCheckable(true);
        button->setAutoRaise(true);
        button->setToolTip(action->toolTip());
        // The button shows the switch; the action, shared with the menu and the key, does the work.
        connect(button, &QToolButton::clicked, action, [action, button] {
            // A click has already flipped the button, so it is first put back to the action's
            // state. With the snap off, the click turns the button on, this turns it off again,
            // and the trigger then switches the action on, which brings the button along through
            // the changed signal.
            button->setChecked(action->isChecked());
            action->trigger();
        });
        connect(action, &QAction::changed, button, [action, button] {
            button->setChecked(action->isChecked());
            button->setEnabled(action->isEnabled());
        });
        statusBar()->addPermanentWidget(button);
    }
    // Fills the label before the first mouse move. No document exists yet, so it reads "X 0.000
    // Y 0.000   Z 0.000".
    ShowCursor(0, 0, 0);
}

void CMainFrame::BuildDocks()
{
    // The library's command line, docked at the bottom, and its property palette on the right; both follow the
    // current document by themselves.
    m_commandDock = new QDockWidget(QStringLiteral("Riga di comando"), this);
    m_commandDock->setObjectName(QStringLiteral("CommandLine"));
    m_commandDock->setAllowedAreas(Qt::TopDockWidgetArea | Qt::BottomDockWidgetArea);
    auto* holder = new CCommandLineHolder(*this, m_commandDock);
    auto* fill = new QVBoxLayout(holder);
    fill->setContentsMargins(0, 0, 0, 0);
    // If no command line is created, the dock still gets its holder, only empty.
    if (CDlgPrompt* commandLine = CCoolDialogBarCommands::Create(holder))
        fill->addWidget(commandLine->GetPane());
    // Keeps at least eight text lines of height for the command line.
    holder->setMinimumHeight(fontMetrics().height() * 8);
    m_commandDock->setWidget(holder);
    addDockWidget(Qt::BottomDockWidgetArea, m_commandDock);
    m_paletteDock = new QDockWidget(QStringLiteral("Proprietà"), this);
    m_paletteDock->setObjectName(QStringLiteral("Palette"));
    m_paletteDock->setWidget(CCoolDialogBarProperty::Create(m_paletteDock));
    addDockWidget(Qt::RightDockWidgetArea, m_paletteDock);
    // Wide enough for a label and a value with its picture (a linetype, a line width) side by side; the layout
    // takes dock sizes only once the window stands, so the width is set when the event loop first runs.
    QMetaObject::invokeMethod(
        this, [this] { resizeDocks({m_paletteDock}, {fontMetrics().averageCharWidth() * 60}, Qt::Horizontal); },
        Qt::QueuedConnection);
}

// --- documents

CHostDocument& CMainFrame::AddDocument(std::unique_ptr<CHostDocument> document)
{
    // Taken before the pointer is moved into the page. The document itself stays where it is in
    // memory, so this reference and the connections below remain good for as long as the page
    // lives.
    CHostDocument& made = *document;
    // The listener holds this frame. That is sound because the frame's destructor deletes the
    // pages, and with them the documents, before the frame's own parts go.
    made.Sink().SetCursorListener([this](double x, double y, double z) { ShowCursor(x, y, z); });
    // Unlike changed below, this is heard from background tabs too, since their titles also carry
    // the " *" mark.
    connect(&made, &CHostDocument::modifiedChanged, this, [this] {
        UpdateTitles();
        UpdateActions();
    });
    connect(&made, &CHostDocument::pathChanged, this, &CMainFrame::UpdateTitles);
    connect(&made, &CHostDocument::changed, this, [this, document = &made] {
        // Changes in a background tab are passed over here; the currentChanged handler refreshes
        // everything when that tab comes forward.
        if (document == ActiveDocument()) {
            UpdateLayers();
            UpdateActions();
        }
    });
    // Runs once, before the first page exists. The member is emptied before the call, so a
    // document added from inside the hook would not start it again.
    if (m_beforeFirstView)
        std::exchange(m_beforeFirstView, nullptr)();
    auto* page = new CDocumentPage(std::move(document));
    const int index = m_tabs->addTab(page, MarkedTitle(made.DisplayName(), made.IsModified()));
    // The page is current from here on but has no view yet. The caller has to call ShowDrawing on
    // it afterwards, and the handlers that run in between must cope with a document without a
    // view.
    m_tabs->setCurrentIndex(index);
    UpdateTitles();
    return made;
}

CDocumentPage* CMainFrame::PageOf(const CHostDocument& document) const
{
    // Finds the page by the document's address. The cast relies on AddDocument putting nothing but
    // CDocumentPage widgets in the tabs. Callers use the result without a test, so they may only
    // pass a document that is in a tab.
    for (int i = 0; i < m_tabs->count(); ++i)
        if (auto* page = static_cast<CDocumentPage*>(m_tabs->widget(i)); &page->Document() == &document)
            return page;
    return nullptr;
}

CHostDocument* CMainFrame::ActiveDocument() const
{
    auto* page = static_cast<CDocumentPage*>(m_tabs->currentWidget());
    // Null when no tab is open; callers check for it or rely on IsCommandEnabled having done so.
    return page ? &page->Document() : nullptr;
}

int CMainFrame::DocumentCount() const
{
    return m_tabs->count();
}

QAction* CMainFrame::ActionOf(std::uint32_t id) const
{
    const auto it = m_actions.find(id);
    return it == m_actions.end() ? nullptr : it->second;
}

void CMainFrame::OpenAtStart(const QStringList& files)
{
    for (const QString& file : files) {
        if (QFileInfo::exists(file)) {
            OpenFile(file);
        } else {
            // The document carries its path from the start although the file does not exist, so
            // the first save writes there without asking for a name.
            PageOf(AddDocument(std::make_unique<CHostDocument>(file)))->ShowDrawing();
            statusBar()->showMessage(QStringLiteral("Nuovo disegno, sarà salvato in %1").arg(file), 8000);
        }
    }
    // Reached when no file was given or when every read failed: the window then starts with an
    // untitled drawing instead of no tab at all.
    if (m_tabs->count() == 0)
        PageOf(AddDocument(std::make_unique<CHostDocument>()))->ShowDrawing();
}

bool CMainFrame::OpenFile(const QString& path)
{
    // The strings are compared as they are, so callers pass absolute paths. A drawing that is
    // already open only comes to the front; it is not read again, and its unsaved changes stay.
    for (int i = 0; i < m_tabs->count(); ++i)
        if (static_cast<CDocumentPage*>(m_tabs->widget(i))->Document().Path() == path) {
            m_tabs->setCurrentIndex(i);
            return true;
        }
    // The file is read into a document of its own, which joins the tabs only when the read succeeded.
    auto document = std::make_unique<CHostDocument>(path);
    const FileOutcome outcome = ReadDrawing(document->Cad(), path, ReadMode::Load);
    if (!outcome.ok) {
        Ask(this, QStringLiteral("Impossibile aprire «%1».\n\n%2").arg(path, outcome.reason),
            krt::mb::Ok | krt::mb::IconError);
        return false;
    }
    // Done before the document joins the tabs: it records the path and what was approximated, and
    // clears any modified mark left by taking in the entities, so the tab starts without a " *".
    document->SetRead(path, outcome.approximate);
    CHostDocument& made = AddDocument(std::move(document));
    PageOf(made)->ShowDrawing();
    // A warning of an earlier read (an image not found) does not stay over a drawing that read whole.
    if (outcome.approximate.isEmpty())
        statusBar()->clearMessage();
    else
        statusBar()->showMessage(
            QStringLiteral("Elementi omessi o approssimati nella lettura: %1").arg(outcome.approximate));
    return true;
}

void CMainFrame::ImportFile()
{
    CHostDocument* document = ActiveDocument();
    if (!document)
        return;
    const QString path = AskFile(this, QStringLiteral("Importa"), QString(), kDxfFilter, false);
    if (path.isEmpty())
        return;
    // Import adds to the active document, which keeps its own path. SetRead is not called, so what
    // the import left out is shown in the status bar but not remembered for the warning at saving.
    const FileOutcome outcome = ReadDrawing(document->Cad(), path, ReadMode::Import);
    if (!outcome.ok) {
        Ask(this, QStringLiteral("Impossibile importare «%1».\n\n%2").arg(path, outcome.reason),
            krt::mb::Ok | krt::mb::IconError);
        return;
    }
    // The reader announces its whole batch as a new model and files no undo step: the document took it in.
    document->SetModified(true);
    if (!outcome.approximate.isEmpty())
        statusBar()->showMessage(
            QStringLiteral("Elementi omessi o approssimati nella lettura: %1").arg(outcome.approximate));
}

void CMainFrame::InsertImage(CHostDocument& document)
{
    const QString path = AskFile(this, QStringLiteral("Inserisci immagine"), QString(), ImageOpenFilter(), false);
    if (path.isEmpty())
        return;
    QString reason;
    if (!InsertImageFile(document.Cad(), path, reason))
        Ask(this, QStringLiteral("Impossibile inserire l'immagine «%1».\n\n%2").arg(path, reason),
            krt::mb::Ok | krt::mb::IconError);
}

void CMainFrame::LoadCloud(CHostDocument& document)
{
    const QString path = AskFile(this, QStringLiteral("Carica nuvola di punti"), QString(),
                                 QStringLiteral("Punti x y z (*.txt *.xyz);;Tutti i file (*)"), false);
    if (path.isEmpty())
        return;
    QString reason;
    if (!LoadCloudFile(document.Cad(), path, reason))
        Ask(this, QStringLiteral("Impossibile caricare la nuvola di punti «%1».\n\n%2").arg(path, reason),
            krt::mb::Ok | krt::mb::IconError);
    else if (CQUORView* view = document.Cad().GetActiveView())
        ZoomExtents(*view);
}

QString CMainFrame::AskSavePath(const QString& title, const QString& proposed)
{
    return AskFile(this, title, proposed, kDxfFilter, true, QStringLiteral("dxf"));
}

bool CMainFrame::Save(CHostDocument& document)
{
    // A drawing without a file yet goes through SaveAs. The result is true only once something was
    // written, which CloseDocument needs to know before it drops the document.
    if (document.Path().isEmpty())
        return SaveAs(document);
    return WriteTo(document, document.Path());
}

bool CMainFrame::SaveAs(CHostDocument& document)
{
    const QString path = AskSavePath(QStringLiteral("Salva con nome"), document.Path());
    // A cancelled dialog gives an empty path and ends here, with nothing written.
    return !path.isEmpty() && WriteTo(document, path);
}

bool CMainFrame::WriteTo(CHostDocument& document, const QString& path)
{
    // Asked only when the target is the very file that was read with omissions and has not been
    // written over since; saving under another name raises no question.
    if (document.NeedsApproximationWarning(path)) {
        const int answer = Ask(this,
                               QStringLiteral("Nella lettura di «%1» alcuni elementi sono stati omessi o approssimati "
                                              "(%2).\nSalvando sopra questo file andranno persi.\n\n"
                                              "Sì: salva comunque sopra il file.\nNo: scegli un altro nome.")
                                   .arg(document.DisplayName(), document.Approximated()),
                               krt::mb::YesNoCancel | krt::mb::IconWarning | krt::mb::DefButton2);
        // SaveAs leads back into this method with the new path. If the same file is chosen again
        // the question returns, because only a completed write counts the warning as given.
        if (answer == krt::id::No)
            return SaveAs(document);
        if (answer != krt::id::Yes)
            return false;
    }
    // The last argument limits the write to the selection: false here for the whole drawing, true
    // in SaveSelection.
    const FileOutcome outcome = WriteDrawing(document.Cad(), path, false);
    if (!outcome.ok) {
        Ask(this, QStringLiteral("Impossibile salvare «%1».\n\n%2").arg(path, outcome.reason),
            krt::mb::Ok | krt::mb::IconError);
        return false;
    }
    // Only after a successful write. When the write fails, the path, the modified mark and the
    // pending warning stay as they were, so the save can be tried again.
    document.SetWritten(path);
    statusBar()->showMessage(QStringLiteral("Salvato in %1").arg(path), 5000);
    return true;
}

void CMainFrame::SaveSelection(CHostDocument& document)
{
    const QString path = AskSavePath(QStringLiteral("Salva la selezione"), QString());
    if (path.isEmpty())
        return;
    // Writing part of the drawing over its own file would lose everything that is not selected.
    if (path == document.Path()) {
        Ask(this, QStringLiteral("La selezione non può sostituire il disegno da cui proviene."),
            krt::mb::Ok | krt::mb::IconWarning);
        return;
    }
    // SetWritten is not called afterwards: the document keeps its path and its modified mark,
    // because the new file holds only a part of it.
    const FileOutcome outcome = WriteDrawing(document.Cad(), path, true);
    if (!outcome.ok)
        Ask(this, QStringLiteral("Impossibile salvare «%1».\n\n%2").arg(path, outcome.reason),
            krt::mb::Ok | krt::mb::IconError);
}

bool CMainFrame::CloseDocument(int index)
{
    auto* page = static_cast<CDocumentPage*>(m_tabs->widget(index));
    // An index without a page, such as -1 when no tab is open, counts as closed.
    if (!page)
        return true;
    CHostDocument& document = page->Document();
    if (document.IsModified()) {
        // Brings the drawing to the front so that the user sees which one the question is about.
        m_tabs->setCurrentIndex(index);
        const int answer = Ask(this, QStringLiteral("Salvare le modifiche a «%1»?").arg(document.DisplayName()),
                               krt::mb::YesNoCancel | krt::mb::IconQuestion);
        // A save that fails or is cancelled keeps the tab open just as Cancel does. Only No goes
        // on without writing, and the changes are dropped.
        if (answer == krt::id::Cancel || (answer == krt::id::Yes && !Save(document)))
            return false;
    }
    // The same order as in the destructor: first the notice, while the controller exists, then the
    // tab, then the page with its document.
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&document.Cad(), false, true);
    m_tabs->removeTab(index);
    delete page;
    UpdateActions();
    UpdateTitles();
    return true;
}

bool CMainFrame::CloseAll()
{
    // Goes from the last tab to the first. Cancel stops the run but brings nothing back: with
    // three tabs, cancelling at the second question asked leaves the first two open and the third
    // closed.
    while (m_tabs->count() > 0)
        if (!CloseDocument(m_tabs->count() - 1))
            return false;
    return true;
}

void CMainFrame::closeEvent(QCloseEvent* event)
{
    // Quit in the menu also ends up here through close(), so both ways out ask about unsaved
    // drawings.
    if (CloseAll())
        event->accept();
    else
        event->ignore();
}

bool CMainFrame::eventFilter(QObject* watched, QEvent* event)
{
    // An edit inside the window would take Ctrl+Z, Ctrl+V and the like for itself; the window's own shortcuts
    // come first, wherever the focus is in it, while they have something to do (with nothing to undo in the
    // drawing, Ctrl+Z takes back what was typed in the command line).
    if (event->type() == QEvent::ShortcutOverride) {
        auto* widget = qobject_cast<QWidget*>(watched);
        auto* key = static_cast<QKeyEvent*>(event);
        // Dialogs are windows of their own, so their edits keep keys such as Ctrl+Z.
        if (widget && widget->window() == this) {
            const QKeySequence pressed(key->keyCombination());
            // Returning true keeps the event from the edit, which would otherwise accept it and
            // claim the key; Qt then goes on to handle the key as a shortcut. The test reads the
            // actions' enabled state, so it is only as current as the last UpdateActions.
            for (const auto& [id, action] : m_actions)
                if (action->isEnabled() && !action->shortcut().isEmpty() && action->shortcut() == pressed)
                    return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// --- commands

bool CMainFrame::IsCommandEnabled(std::uint32_t id) const
{
    CHostDocument* document = ActiveDocument();
    if (const std::optional<long> number = NumberOfCommandId(id)) {
        // A library command needs an open document and a row in the command table; a number
        // without a row is refused even when it is typed.
        if (!document || !FindRow(*number))
            return false;
        // Command 156 is the one library command with a further condition: it also waits for
        // something that can be pasted.
        return *number != 156 || IsPasteEnabled();
    }
    const std::optional<Action> action = ActionOfCommandId(id);
    if (!action)
        return false;
    switch (*action) {
    case Action::New:
    case Action::Quit:
    case Action::About:
    case Action::DynamicInput:
    case Action::Open:
        return true;
    case Action::Import:
    case Action::InsertImage:
    case Action::LoadCloud:
    case Action::Save:
    case Action::SaveAs:
    case Action::ExportPicture:
    case Action::PrintPreview:
    case Action::PrintPdf:
    case Action::PaperPanel:
    case Action::Close:
    case Action::Settings:
    case Action::RunningSnap:
    case Action::Ortho:
        // RunAction uses the document in these cases without testing it, so an action moved out of
        // this group must bring its own check.
        return document != nullptr;
    case Action::SaveSelection:
    case Action::MakeTriangulation:
        return document && GetNoSelectedEnts(document->Cad()) > 0;
    case Action::Undo:
        return document && document->Transactions().CanUndo();
    case Action::Redo:
        return document && document->Transactions().CanRedo();
    case Action::Grid:
    case Action::NorthOriented:
    case Action::DetailView:
        // The grid and north switches use the active view unchecked in RunAction, so the test for
        // a view belongs here.
        return document && document->Cad().GetActiveView();
    case Action::CommandLine:
        return m_commandDock && m_commandDock->widget();
    case Action::Palette:
        return m_paletteDock && m_paletteDock->widget();
    case Action::QuickSelect:
        // The palette must be showing this very document; while it is attached to another one, or
        // to none, the quick selection stays off.
        return document && CCoolDialogBarProperty::GetDialog() &&
               CCoolDialogBarProperty::GetDialog()->GetDocument() == &document->Cad();
    default:
        // The one-shot snaps, while a command asks for a point.
        return OneShotMask(*action) && document && !document->Cad().isCurOpDefault();
    }
}

void CMainFrame::OnCommand(std::uint32_t id)
{
    // Commands also arrive from the command line, and the state may have changed since the menus
    // were last refreshed. A refused command refreshes them so that they show it as off.
    if (!IsCommandEnabled(id)) {
        UpdateActions();
        return;
    }
    if (const std::optional<long> number = NumberOfCommandId(id))
        ActiveDocument()->Execute(*number);
    else if (const std::optional<Action> action = ActionOfCommandId(id))
        RunAction(*action);
    // Snap, ortho and dock switches need not announce a document change, so the check marks are
    // read again after each command.
    UpdateActions();
}

void CMainFrame::RunAction(Action action)
{
    // This can be null for New, Open, Quit and the other actions allowed without a document. The
    // cases that use it unchecked rely on OnCommand having asked IsCommandEnabled first.
    CHostDocument* document = ActiveDocument();
    switch (action) {
    case Action::New:
        PageOf(AddDocument(std::make_unique<CHostDocument>()))->ShowDrawing();
        break;
    case Action::Open: {
        const QStringList paths = AskFiles(this, QStringLiteral("Apri"), QString(), kDxfFilter, false, true);
        // Each file gets a tab of its own. One that cannot be read shows its error and the loop
        // goes on with the next.
        for (const QString& path : paths)
            OpenFile(QFileInfo(path).absoluteFilePath());
        break;
    }
    case Action::Import:
        ImportFile();
        break;
    case Action::InsertImage:
        InsertImage(*document);
        break;
    case Action::LoadCloud:
        LoadCloud(*document);
        break;
    case Action::MakeTriangulation: {
        QString reason;
        if (!MakeTrisOfSelectedFaces(document->Cad(), reason))
            Ask(this, reason, krt::mb::Ok | krt::mb::IconWarning);
        break;
    }
    case Action::Save:
        Save(*document);
        break;
    case Action::SaveAs:
        SaveAs(*document);
        break;
    case Action::SaveSelection:
        SaveSelection(*document);
        break;
    case Action::Close:
        CloseDocument(m_tabs->currentIndex());
        break;
    case Action::Quit:
        close();
        break;
    case Action::Undo:
        document->Transactions().Undo();
        break;
    case Action::Redo:
        document->Transactions().Redo();
        break;
    case Action::ExportPicture:
        ExportPicture(*document);
        break;
    case Action::PrintPreview:
        PrintPreview(*document);
        break;
    case Action::PrintPdf:
        PrintPdf(*document);
        break;
    case Action::PaperPanel:
        if (CQUORView* view = document->Cad().GetActiveView()) {
            // Works as a switch: a paper area that is set is removed, otherwise one is taken from
            // the view as it stands now.
            document->SetPaper(document->Paper() ? std::nullopt
                                                 : std::optional<krt::geom::RECT_2D>(PaperOfView(*view)));
            // SetPaper only stores the rectangle; the panel appears or goes with the next
            // painting, which this asks for.
            RedrawView(*view);
        }
        break;
    case Action::RunningSnap:
        ToggleRunningSnap(*document);
        break;
    case Action::Grid:
        ToggleGrid(*document->Cad().GetActiveView());
        break;
    case Action::DetailView:
        PageOf(*document)->ToggleDetailView();
        break;
    case Action::Ortho:
        SetOrtho(document->Cad(), !IsOrtho(document->Cad()));
        break;
    case Action::DynamicInput: {
        // This setting lives in one object for the whole program, so it holds for all the open
        // documents.
        CSystemVars& settings = CSystemVars::GetInstance();
        settings.SetDynamicInput(!settings.HasDynamicInput());
        break;
    }
    case Action::NorthOriented:
        SetViewNordOriented(*document->Cad().GetActiveView(), ActionOf(CommandIdOfAction(action))->isChecked());
        break;
    case Action::CommandLine:
        m_commandDock->setVisible(!m_commandDock->isVisible());
        break;
    case Action::Palette:
        m_paletteDock->setVisible(!m_paletteDock->isVisible());
        break;
    case Action::QuickSelect:
        // The dialog can exist while its dock is hidden, so the dock is shown before the selection
        // starts.
        m_paletteDock->show();
        CCoolDialogBarProperty::GetDialog()->OnQuickSelect();
        break;
    case Action::Settings:
        if (EditDocumentSettings(document->Cad(), this))
            document->SetModified(true);
        break;
    case Action::About:
        krt::MessageBox(this,
                        krt::String(QStringLiteral("quor %1\nIl disegno interattivo per il rilievo.")
                                        .arg(QStringLiteral(QUOR_VERSION))
                                        .toUtf8()
                                        .constData()),
                        "Informazioni su quor", krt::mb::Ok | krt::mb::IconInformation);
        break;
    default:
        // The remaining actions are the one-shot snaps; anything without a mask is ignored.
        if (const std::optional<std::uint32_t> mask = OneShotMask(action))
            document->Cad().SetTemporayOSnapper(*mask);
        break;
    }
}

void CMainFrame::ToggleGrid(CQUORView& view)
{
    // Works on a local grid object that takes effect only with SetViewGrid. The spacing is read
    // and put back unchanged, so switching the grid off and on again keeps it.
    CGrid grid = GetViewGrid(view);
    double x = 0.0;
    double y = 0.0;
    grid.GetGrid(x, y);
    grid.SetGrid(!grid.IsGridActive(), x, y);
    SetViewGrid(view, grid);
    RedrawView(view);
}

void CMainFrame::ExportPicture(CHostDocument& document)
{
    CQUORView* view = document.Cad().GetActiveView();
    if (!view)
        return;
    // completeBaseName drops only the last extension: "piazza.v2.dxf" proposes "piazza.v2.png". An
    // untitled drawing proposes "vista.png".
    const QString base =
        document.Path().isEmpty() ? QStringLiteral("vista") : QFileInfo(document.Path()).completeBaseName();
    const QString path =
        AskFile(this, QStringLiteral("Esporta la vista come immagine"), base + QStringLiteral(".png"),
                QStringLiteral("Immagini PNG (*.png);;Immagini JPEG (*.jpg);;Immagini TIFF (*.tif)"), true);
    if (path.isEmpty())
        return;
    if (!ExportViewPicture(document.Cad(), *view, path))
        Ask(this, QStringLiteral("Impossibile scrivere l'immagine %1.").arg(QDir::toNativeSeparators(path)),
            krt::mb::Ok | krt::mb::IconError);
}

void CMainFrame::PrintPreview(CHostDocument& document)
{
    CQUORView* view = document.Cad().GetActiveView();
    if (!view)
        return;
    QPrinter printer(QPrinter::HighResolution);
    // The page follows the shape of the view: 1200 by 800 pixels gives landscape, 800 by 1200
    // portrait, and a square view landscape.
    printer.setPageOrientation(view->width() >= view->height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    QPrintPreviewDialog preview(&printer, this);
    preview.setWindowTitle(QStringLiteral("Anteprima di stampa"));
    // The preview can ask for its pages again, for instance after a change of page setup, and each
    // time the current paper area is looked up. The captured document and view are needed only
    // while exec below is running.
    connect(&preview, &QPrintPreviewDialog::paintRequested, this, [&document, view](QPrinter* target) {
        PrintView(document.Cad(), *view, *target, document.Paper() ? &*document.Paper() : nullptr);
    });
    preview.resize(size() * 4 / 5);
    preview.exec();
}

void CMainFrame::PrintPdf(CHostDocument& document)
{
    CQUORView* view = document.Cad().GetActiveView();
    if (!view)
        return;
    const QString base =
        document.Path().isEmpty() ? QStringLiteral("disegno") : QFileInfo(document.Path()).completeBaseName();
    const QString path = AskFile(this, QStringLiteral("Stampa su PDF"), base + QStringLiteral(".pdf"),
                                 QStringLiteral("Documenti PDF (*.pdf)"), true, QStringLiteral("pdf"));
    if (path.isEmpty())
        return;
    QPrinter printer(QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::PdfFormat);
    printer.setOutputFileName(path);
    printer.setPageSize(QPageSize(QPageSize::A4));
    printer.setPageOrientation(view->width() >= view->height() ? QPageLayout::Landscape : QPageLayout::Portrait);
    // With a paper area set, its rectangle goes along to the printing; without one a null pointer
    // does.
    PrintView(document.Cad(), *view, printer, document.Paper() ? &*document.Paper() : nullptr);
    if (!QFileInfo(path).isFile())
        Ask(this, QStringLiteral("Impossibile scrivere il documento %1.").arg(QDir::toNativeSeparators(path)),
            krt::mb::Ok | krt::mb::IconError);
}

void CMainFrame::ToggleRunningSnap(CHostDocument& document)
{
    CQUOR& cad = document.Cad();
    const bool on = !cad.IsOSnapperOn();
    std::uint32_t mask = cad.GetOSnapperMask();
    // Switching on with no kind chosen would snap to nothing. A mask of 0 becomes 0x217, the sum
    // of the default bits. Switching off passes the mask on as it is, so the chosen kinds come
    // back next time.
    if (on && (mask & kSnapKindBits) == 0)
        mask = kDefaultRunningSnap;
    cad.SetOSnapper(on, mask);
}

// --- state shown

void CMainFrame::UpdateActions()
{
    CHostDocument* document = ActiveDocument();
    // Menus, toolbars and the status bar share these actions, so one pass sets them all, by the
    // same rule that OnCommand applies before running anything.
    for (const auto& [id, action] : m_actions)
        action->setEnabled(IsCommandEnabled(id));
    auto check = [this](Action action, bool on) {
        // setChecked does not emit triggered, so showing a state here does not run the command
        // behind it.
        if (QAction* a = ActionOf(CommandIdOfAction(action)))
            a->setChecked(on);
    };
    check(Action::RunningSnap, document && document->Cad().IsOSnapperOn());
    check(Action::Ortho, document && IsOrtho(document->Cad()));
    CQUORView* view = document ? document->Cad().GetActiveView() : nullptr;
    check(Action::Grid, view && GetViewGrid(*view).IsGridActive());
    check(Action::DetailView, document && PageOf(*document)->HasDetailView());
    check(Action::PaperPanel, document && document->Paper());
    check(Action::DynamicInput, CSystemVars::GetInstance().HasDynamicInput());
    check(Action::CommandLine, m_commandDock->isVisible());
    check(Action::Palette, m_paletteDock->isVisible());
}

void CMainFrame::UpdateTitles()
{
    for (int i = 0; i < m_tabs->count(); ++i) {
        const CHostDocument& document = static_cast<CDocumentPage*>(m_tabs->widget(i))->Document();
        // Rewrites every tab and not only the active one, because a background document can change
        // its name or its mark too.
        m_tabs->setTabText(i, MarkedTitle(document.DisplayName(), document.IsModified()));
        m_tabs->setTabToolTip(i, document.Path());
    }
    const CHostDocument* document = ActiveDocument();
    setWindowTitle(document
                       ? QStringLiteral("%1 — quor").arg(MarkedTitle(document->DisplayName(), document->IsModified()))
                       : QStringLiteral("quor"));
}

void CMainFrame::UpdateLayers()
{
    // Stays set until the list is complete, so that the combo box handler ignores anything that
    // comes in during the refill.
    m_updatingLayers = true;
    m_layers->clear();
    if (CHostDocument* document = ActiveDocument()) {
        const CQUOR& cad = document->Cad();
        const qor::CLayer* current = GetCurLayer(cad);
        qor::CData::CLayerIterator layers(*cad.GetData());
        while (qor::CLayer* layer = layers.GetNext()) {
            // Private layers are kept out of the list. If the current layer is one of them, no
            // entry is selected for it here.
            if (layer->IsPrivate())
                continue;
            m_layers->addItem(FromUtf8(layer->GetName()), QVariant::fromValue(static_cast<void*>(layer)));
            if (layer == current)
                m_layers->setCurrentIndex(m_layers->count() - 1);
        }
    }
    // Greyed when there is nothing to choose, as when no document is open.
    m_layers->setEnabled(m_layers->count() > 0);
    m_updatingLayers = false;
}

void CMainFrame::ShowCursor(double x, double y, double z)
{
    CHostDocument* document = ActiveDocument();
    // With a document its own unit converter writes the numbers; without one they appear with
    // three decimals.
    const ICoordConverter* units = document ? GetUnitConverter(document->Cad()) : nullptr;
    auto text = [units](double value) {
        return units ? FromUtf8(units->ToString(value)) : QString::number(value, 'f', 3);
    };
    m_coordinates->setText(QStringLiteral("X %1   Y %2   Z %3").arg(text(x), text(y), text(z)));
    // Each cursor position is also offered to the page, which moves its detail view only while the
    // plan view is driving it.
    if (document)
        PageOf(*document)->FollowCursor(x, y);
}

} // namespace host
