// quor-mini: the least desktop host of the drawing library, and a command of its own.
//
//     quor-mini
//
// One document, one view and the command line. The library's drawing commands are typed by their names
// ("_line", "_circle", "_erase", ...); the host adds two of its own: "_numera" writes a number beside each
// selected point, as one undo step, and "_annulla" undoes the last step. Select points with clicks or a window
// in the view, then type "_numera" and Enter.
//
// Everything here goes through the library's installed headers; the program is built against the installed
// package, as any outside host would be.

#include "core/CQUOR.h"
#include "core/CQUORCommandTableGenerator.h"
#include "core/CQUORMetaClass.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/QuorModule.h"
#include "core/api/ViewApi.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/ISingleton.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/window/GWnd.h"
#include "platform/window/Messages.h"
#include "prompt/cmdline/CDlgPrompt.h"
#include "view/CQUORView.h"

#include <QtWidgets/QApplication>
#include <QtWidgets/QSplitter>
#include <QtWidgets/QVBoxLayout>

#include <memory>
#include <string>
#include <vector>

namespace {

// The library's commands are answered under their operation number plus this offset; the host's own commands
// have ids of their own above them.
constexpr std::uint32_t kLibraryCommandBase = 1000;
constexpr std::uint32_t kNumberPoints = 2000;
constexpr std::uint32_t kUndo = 2001;

// The operation numbers of the library's commands this host offers by name.
constexpr std::uint32_t kTypeable[] = {
    1,  // _point
    2,  // _line
    3,  // _circle
    8,  // _arc
    15, // _text
    22, // _zoomall
    23, // _zoomex
    35, // _erase
    36, // _copy
    37, // _move
    39, // _rotate
};

// The kind of drawing ("strato") that holds what commands draw.
constexpr std::uint32_t kGraphicDrawing = 0;

constexpr double kLabelHeight = 2.5;
constexpr double kLabelOffset = 1.0;

// The typed names: the library's commands under their offset ids, then the host's own. The library keeps the
// pairs' address as the table's key, so they live as long as the process.
void RegisterTypedCommands()
{
    static const std::vector<TMenu2QUORCommand> pairs = [] {
        std::vector<TMenu2QUORCommand> made;
        for (std::uint32_t number : kTypeable)
            made.push_back({number, kLibraryCommandBase + number});
        return made;
    }();
    CQUOR::AddQUORCommands(static_cast<std::uint32_t>(pairs.size()), pairs.data(), nullptr);
    const TCommand own[] = {{krt::String("_numera"), kNumberPoints}, {krt::String("_annulla"), kUndo}};
    CQUOR::AddUserCommands(static_cast<std::uint32_t>(std::size(own)), own);
}

// "_numera": a text "1", "2", ... above and to the right of each selected point, in the current layer and
// style, all of them one undo step.
void NumberSelectedPoints(CQUOR& cad, krt::CChangeTransactionManager& transactions)
{
    qor::CDrawing* drawing = cad.GetData()->GetDrawingManager().GetActiveDrawing(kGraphicDrawing);
    if (!drawing)
        return;
    qor::CEntTable& table = drawing->GetEntTable();
    std::vector<krt::geom::PNT_3D> points;
    const qor::CEntCollection& selected = GetSelectedEntCollection(cad);
    for (std::uint32_t i = 0; i < selected.GetNoEnts(); ++i)
        if (const auto* point = dynamic_cast<const qor::CEntPnt*>(selected.GetEnt(i)))
            points.push_back(point->GetPnt());
    if (points.empty())
        return;

    const krt::CUndoTransaction step(transactions, krt::String("Numera punti"));
    // One change notice for all the texts: the views and the palette follow once.
    const krt::CEventBracket change(*cad.GetQuorSourceEvent());
    for (std::size_t i = 0; i < points.size(); ++i) {
        const krt::geom::PNT_3D at{points[i].x + kLabelOffset, points[i].y + kLabelOffset, points[i].z};
        const qor::TEXT_3D label(qor::CTextContext(krt::String(std::to_string(i + 1)), kLabelHeight), GetCurStyle(cad),
                                 at);
        const krt::Ref<qor::CEntText> text = CreateEntText(cad, label);
        table.Add(text.get(), true);
        cad.AddChange(new CCreateCmdExecuted(&cad, text.get()));
    }
}

// The window that holds the command line: the command line asks it whether a typed command may run and then
// sends the command to it.
class CCommandHolder final : public krt::GWnd
{
public:
    CCommandHolder(CQUOR& cad, krt::CChangeTransactionManager& transactions, QWidget* parent)
        : krt::GWnd(parent), m_cad(cad), m_transactions(transactions)
    {}

    std::intptr_t OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override
    {
        const auto id = static_cast<std::uint32_t>(wParam);
        if (message == krt::wm::QueryCommandEnabled)
            // The host's commands wait until the running command ends; the library decides about its own.
            return id < kNumberPoints || m_cad.isCurOpDefault() ? 1 : 0;
        if (message == krt::wm::Command) {
            Run(id);
            return 0;
        }
        return krt::GWnd::OnMessage(message, wParam, lParam);
    }

private:
    void Run(std::uint32_t id)
    {
        if (id == kNumberPoints)
            NumberSelectedPoints(m_cad, m_transactions);
        else if (id == kUndo)
            m_transactions.Undo();
        else if (id > kLibraryCommandBase)
            m_cad.execute(static_cast<long>(id - kLibraryCommandBase), 0, -1);
    }

    CQUOR& m_cad;
    krt::CChangeTransactionManager& m_transactions;
};

// The host's answers to the library. The library only tells that a view got the keyboard; making it the
// active view, the one the commands work in, is the host's call. The defaults of every other notice will do.
class CSink final : public IEventNotify
{
public:
    bool OnActivateView(CQUORView* view, IOperation* op, int state) override
    {
        if (view && state == 1)
            view->ActivateView(true);
        return IEventNotify::OnActivateView(view, op, state);
    }
};

// The document with its undo history and its one view above the command line.
class CMiniWindow final : public QWidget
{
public:
    CMiniWindow() : m_cad(CreateQUOR(&m_transactions, &m_sink, nullptr, nullptr, this, false))
    {
        setWindowTitle(QStringLiteral("quor-mini"));
        resize(1200, 800);
        auto* layout = new QVBoxLayout(this);
        layout->setContentsMargins(0, 0, 0, 0);
        auto* split = new QSplitter(Qt::Vertical, this);
        layout->addWidget(split);

        // A document starts with one graphic drawing, where commands put their entities.
        m_cad->GetData()->GetDrawingManager().AddDrawing(kGraphicDrawing, "Grafica", true, false, true, false);

        // The command line first: the view shows it its document as it is made.
        auto* holder = new CCommandHolder(*m_cad, m_transactions, split);
        auto* lines = new QVBoxLayout(holder);
        lines->setContentsMargins(0, 0, 0, 0);
        if (CDlgPrompt* commandLine = CCoolDialogBarCommands::Create(holder))
            lines->addWidget(commandLine->GetPane());

        auto* area = new krt::GWnd(split);
        auto* fill = new QVBoxLayout(area);
        fill->setContentsMargins(0, 0, 0, 0);
        // The view holds the display lists as one of their users; this reference goes at the end of the scope.
        const auto lists = krt::Ref<CDisplayListManager>::Adopt(CreateDLMgr(*m_cad, false, 1.0, 0));
        m_view = CreateNewView(*m_cad, lists.get(), nullptr, false, area, nullptr, 0, false, false);
        fill->addWidget(m_view);
        split->addWidget(area);
        split->addWidget(holder);
        split->setSizes({640, 160});
        // The command line, the dynamic input and the palette follow the current document.
        CQUORMetaClass::GetInstance().NotifyCurrentCadChange(m_cad.get(), true, false);
        m_view->SetKeyboardFocus();
    }

    ~CMiniWindow() override
    {
        // The document stops being current, its view goes before it, and the command line and the dynamic
        // input before the window they live in.
        CQUORMetaClass::GetInstance().NotifyCurrentCadChange(m_cad.get(), false, true);
        delete m_view;
        CCoolDialogBarCommands::Destroy();
        CCoolDialogBarCommands::DestroyDynamicInput();
    }

private:
    krt::CChangeTransactionManager m_transactions;
    CSink m_sink;
    std::unique_ptr<CQUOR> m_cad;
    CQUORView* m_view = nullptr;
};

} // namespace

int main(int argc, char** argv)
{
    int result = 0;
    {
        QApplication application(argc, argv);
        RegisterTypedCommands();
        {
            CMiniWindow window;
            window.show();
            result = QApplication::exec();
        }
        // Every view and document is gone; then the library, then its settings, written as they go.
        freeQUOR();
        krt::ISingleton::DestroyAll();
    }
    return result;
}
