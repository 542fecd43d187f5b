#include "CHostDocument.h"
#include "CMainFrame.h"
#include "DrawingFiles.h"
#include "HostTestApp.h"

#include <core/CQUOR.h>
#include <core/CQUORCommandTableGenerator.h>
#include <core/CSystemVars.h>
#include <core/api/DocumentSettings.h>
#include <core/api/EntityCreation.h>
#include <core/api/ViewApi.h>
#include <operations/base/IOperation.h>
#include <platform/kit/ICmdExecuted.h>
#include <platform/model/data/CData.h>
#include <platform/model/data/CDrawingManager.h>
#include <platform/model/data/CDrawingType.h>
#include <platform/model/entities/CEntLine.h>
#include <platform/model/tables/CLayer.h>
#include <platform/model/tables/TableFunctions.h>
#include <platform/window/GInput.h>
#include <platform/window/Messages.h>
#include <platform/window/ModalSeam.h>
#include <prompt/dyninput/CDynDlg.h>
#include <prompt/dyninput/CDynInput.h>
#include <prompt/dyninput/CDynWindowSet.h>
#include <prompt/protocol/CPromptState.h>
#include <view/CQUORView.h>

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QDir>
#include <QtCore/QFile>
#include <QtCore/QFileInfo>
#include <QtGui/QAction>
#include <QtGui/QKeyEvent>
#include <QtGui/QPaintEvent>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTabWidget>

#include <functional>
#include <memory>

namespace {

using namespace host;

void AddLine(CHostDocument& document)
{
    const krt::Ref<qor::CEntLine> line = CreateEntLine(document.Cad(), {{0, 0, 0}, {10, 0, 0}});
    qor::AddEnt(*document.Cad().GetData(), line.get());
}

TEST(HostDocument, AChangeMarksTheTitleUntilTheDocumentIsWritten)
{
    EXPECT_EQ(MarkedTitle("rilievo.dxf", false), "rilievo.dxf");
    EXPECT_EQ(MarkedTitle("rilievo.dxf", true), "rilievo.dxf *");

    CHostDocument document("/tmp/rilievo.dxf");
    EXPECT_EQ(document.DisplayName(), "rilievo.dxf");
    EXPECT_FALSE(document.IsModified());
    AddLine(document);
    EXPECT_TRUE(document.IsModified());
    document.SetWritten("/tmp/rilievo.dxf");
    EXPECT_FALSE(document.IsModified());
}

TEST(HostDocument, TheReadersApproximationIsWarnedOnceAtTheFirstSaveOverThatFile)
{
    CHostDocument document;
    EXPECT_TRUE(document.DisplayName().startsWith("Disegno "));
    document.SetRead("/tmp/a.dxf", "SPLINE: 2");
    EXPECT_TRUE(document.NeedsApproximationWarning("/tmp/a.dxf"));
    EXPECT_FALSE(document.NeedsApproximationWarning("/tmp/b.dxf")); // another name loses nothing
    document.SetWritten("/tmp/a.dxf");
    EXPECT_FALSE(document.NeedsApproximationWarning("/tmp/a.dxf"));

    document.SetRead("/tmp/a.dxf", "MTEXT: 1");
    document.SetWritten("/tmp/c.dxf"); // saved elsewhere: the document is now that file, whole
    EXPECT_FALSE(document.NeedsApproximationWarning("/tmp/c.dxf"));
    document.SetRead("/tmp/d.dxf", {});
    EXPECT_FALSE(document.NeedsApproximationWarning("/tmp/d.dxf"));
}

// The layer manager (27) and the text styles (28): Cancel leaves the document as it was, even after a change
// inside the dialog, which the dialog puts back; OK that changes a table marks it, and so does its undo.
TEST(HostDocument, ATableDialogMarksTheDocumentOnlyWhenItChangesSomething)
{
    test::App();
    CMainFrame frame;
    frame.OpenAtStart({"/tmp/strati-rilievo.dxf"});
    CHostDocument& document = *frame.ActiveDocument();
    for (const long command : {27L, 28L}) {
        SCOPED_TRACE(command);
        int runs = 0;
        {
            krt::ModalSeam::Scope answer([&](krt::ModalRequest& request) {
                runs += request.kind == krt::ModalRequest::Kind::Dialog;
                return krt::id::Cancel;
            });
            frame.OnCommand(CommandIdOfNumber(command));
        }
        EXPECT_EQ(runs, 1);
        EXPECT_FALSE(document.IsModified());
    }
    qor::CLayer* layer = qor::FindLayer(*document.Cad().GetData(), "0");
    ASSERT_NE(layer, nullptr);
    const std::int16_t colour = layer->GetColor();
    auto recolourAndAnswer = [&](int answer) {
        krt::ModalSeam::Scope scope([&](krt::ModalRequest& request) {
            if (request.kind == krt::ModalRequest::Kind::Dialog && request.round == 0)
                layer->SetColor(static_cast<std::int16_t>(colour % 255 + 1)); // as the colour column does
            return answer;
        });
        frame.OnCommand(CommandIdOfNumber(27));
    };
    recolourAndAnswer(krt::id::Cancel);
    EXPECT_EQ(layer->GetColor(), colour);
    EXPECT_FALSE(document.IsModified());
    EXPECT_FALSE(document.Transactions().CanUndo());

    recolourAndAnswer(krt::id::Ok);
    EXPECT_NE(layer->GetColor(), colour);
    EXPECT_TRUE(document.IsModified());
    document.SetWritten(document.Path());
    frame.OnCommand(CommandIdOfAction(Action::Undo));
    EXPECT_EQ(layer->GetColor(), colour);
    EXPECT_TRUE(document.IsModified());
}

// The file dialogs and message boxes of the window, answered: each file dialog takes the next path of the list.
struct Answers
{
    QStringList paths;
    QStringList messages;
    int box = krt::id::Ok;

    int operator()(krt::ModalRequest& request)
    {
        if (request.kind == krt::ModalRequest::Kind::FileDialog) {
            if (paths.isEmpty())
                return krt::id::Cancel;
            request.text = krt::String(paths.takeFirst().toStdString());
            return krt::id::Ok;
        }
        if (request.kind != krt::ModalRequest::Kind::MessageBox)
            return krt::id::Ok; // the reader's progress
        messages << QString::fromUtf8(request.text.c_str());
        return box;
    }

    // Runs a host action with these answers.
    void Run(CMainFrame& frame, Action action)
    {
        krt::ModalSeam::Scope scope(std::ref(*this));
        frame.OnCommand(CommandIdOfAction(action));
    }
};

TEST(HostDocument, FilesThatCannotBeReadOrWrittenSayWhyAndLoseNothing)
{
    test::App();
    QDir folder(QDir::temp().filePath(QStringLiteral("quor-files-%1").arg(QCoreApplication::applicationPid())));
    ASSERT_TRUE(folder.mkpath("."));
    const QString drawing = folder.filePath("linea.dxf");
    const QString broken = folder.filePath("rotto.dxf");
    {
        CHostDocument source;
        AddLine(source);
        ASSERT_TRUE(WriteDrawing(source.Cad(), drawing, false).ok);
        QFile file(broken);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnon un numero\n");
    }
    CMainFrame frame;
    frame.OpenAtStart({});
    CHostDocument& document = *frame.ActiveDocument();
    Answers answers;
    answers.paths = {broken, folder.filePath("manca.dxf")};
    answers.Run(frame, Action::Open);
    answers.Run(frame, Action::Open);
    EXPECT_EQ(frame.DocumentCount(), 1);
    ASSERT_EQ(answers.messages.size(), 2) << answers.messages.join(" / ").toStdString();
    for (const QString& message : answers.messages) {
        EXPECT_TRUE(message.startsWith(QStringLiteral("Impossibile aprire"))) << message.toStdString();
        EXPECT_GT(message.section(QStringLiteral("\n\n"), 1).size(), 5) << "no reason: " << message.toStdString();
    }

    // An import brings entities without an undo step: the document has changed all the same.
    answers.messages.clear();
    answers.paths = {drawing};
    answers.Run(frame, Action::Import);
    EXPECT_TRUE(answers.messages.isEmpty()) << answers.messages.join(' ').toStdString();
    qor::CEntCollection entities;
    qor::GetEntireEntCollection(*document.Cad().GetData(), entities);
    EXPECT_EQ(entities.GetNoElems(), 1u);
    EXPECT_TRUE(document.IsModified());

    // A save into a folder that does not exist fails, says so and leaves the document as it was.
    answers.paths = {folder.filePath("manca/rilievo.dxf")};
    answers.Run(frame, Action::Save);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].startsWith(QStringLiteral("Impossibile salvare")))
        << answers.messages[0].toStdString();
    EXPECT_TRUE(document.IsModified());
    EXPECT_TRUE(document.Path().isEmpty());
    folder.removeRecursively();
}

// A drawing the reader had to approximate: the first save over it warns, and "No" saves under another name,
// leaving the original file as it was.
TEST(HostDocument, TheFirstSaveOverAnApproximatedFileWarnsAndOffersAnotherName)
{
    test::App();
    QDir folder(QDir::temp().filePath(QStringLiteral("quor-approx-%1").arg(QCoreApplication::applicationPid())));
    ASSERT_TRUE(folder.mkpath("."));
    const QString original = folder.filePath("colori.dxf");
    const QByteArray content = "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n420\n16711680\n10\n0\n20\n0\n30\n0\n"
                               "11\n5\n21\n0\n31\n0\n0\nENDSEC\n0\nEOF\n";
    {
        QFile file(original);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write(content);
    }
    CMainFrame frame;
    frame.OpenAtStart({original});
    ASSERT_EQ(frame.DocumentCount(), 1);
    CHostDocument& document = *frame.ActiveDocument();
    ASSERT_FALSE(document.Approximated().isEmpty());

    Answers answers;
    answers.box = krt::id::No;
    answers.paths = {folder.filePath("copia.dxf")};
    answers.Run(frame, Action::Save);
    ASSERT_EQ(answers.messages.size(), 1);
    EXPECT_TRUE(answers.messages[0].contains(QStringLiteral("omessi o approssimati")))
        << answers.messages[0].toStdString();
    EXPECT_EQ(document.Path(), folder.filePath("copia.dxf"));
    EXPECT_TRUE(QFileInfo(folder.filePath("copia.dxf")).size() > 0);
    QFile file(original);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), content);

    // The copy holds the document whole: saving over it asks nothing.
    answers.messages.clear();
    answers.Run(frame, Action::Save);
    EXPECT_TRUE(answers.messages.isEmpty());
    folder.removeRecursively();
}

TEST(HostDocument, RegistersTheFourDrawingTypes)
{
    CHostDocument document;
    const qor::CDrawingManager& drawings = document.Cad().GetData()->GetDrawingManager();
    ASSERT_EQ(drawings.GetNoDrawingTypes(), 4u);
    for (std::uint32_t id : {0u, 1u, 2u, 4u})
        EXPECT_NE(drawings.FindDrawingType(id), nullptr) << id;
}

TEST(HostDocument, ClosingAChangedDocumentAsksAndCancelKeepsIt)
{
    test::App();
    CMainFrame frame;
    frame.OpenAtStart({"/tmp/nuovo-rilievo.dxf"});
    ASSERT_EQ(frame.DocumentCount(), 1);
    CHostDocument& document = *frame.ActiveDocument();
    EXPECT_EQ(document.Path(), "/tmp/nuovo-rilievo.dxf");
    AddLine(document);
    EXPECT_EQ(frame.windowTitle(), "nuovo-rilievo.dxf * — quor");
    EXPECT_EQ(frame.findChild<QTabWidget*>()->tabText(0), "nuovo-rilievo.dxf *");

    int asked = 0;
    {
        krt::ModalSeam::Scope answer([&](krt::ModalRequest& request) {
            ++asked;
            EXPECT_EQ(request.kind, krt::ModalRequest::Kind::MessageBox);
            return krt::id::Cancel;
        });
        frame.OnCommand(CommandIdOfAction(Action::Close));
    }
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(frame.DocumentCount(), 1);
    {
        krt::ModalSeam::Scope answer([](krt::ModalRequest&) { return krt::id::No; });
        frame.OnCommand(CommandIdOfAction(Action::Close));
    }
    EXPECT_EQ(frame.DocumentCount(), 0);
}

// A step that changes nothing, for the undo history.
class CNoChange final : public krt::ICmdExecuted
{
public:
    void Undo() override {}
    void Redo() override {}
};

// Undo and redo show the history of the document in front, and nothing once the last one is closed.
TEST(HostDocument, UndoAndRedoFollowTheActiveDocumentAndGoWithTheLast)
{
    test::App();
    CMainFrame frame;
    frame.OpenAtStart({});
    CHostDocument& first = *frame.ActiveDocument();
    first.Transactions().Add(std::make_unique<CNoChange>());
    first.Transactions().Add(std::make_unique<CNoChange>());
    frame.OnCommand(CommandIdOfAction(Action::Undo));
    const QAction* undo = frame.ActionOf(CommandIdOfAction(Action::Undo));
    const QAction* redo = frame.ActionOf(CommandIdOfAction(Action::Redo));
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());

    frame.OnCommand(CommandIdOfAction(Action::New));
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
    krt::ModalSeam::Scope answer([](krt::ModalRequest&) { return krt::id::No; });
    frame.OnCommand(CommandIdOfAction(Action::Close));
    ASSERT_EQ(frame.ActiveDocument(), &first);
    EXPECT_TRUE(undo->isEnabled());
    EXPECT_TRUE(redo->isEnabled());
    frame.OnCommand(CommandIdOfAction(Action::Close));
    ASSERT_EQ(frame.DocumentCount(), 0);
    EXPECT_FALSE(undo->isEnabled());
    EXPECT_FALSE(redo->isEnabled());
}

// A new drawing has nothing to fit yet: its view shows the drawing's limits, the A3 sheet of a new document;
// a drawing with something in it is fitted to that.
TEST(HostDocument, ANewDrawingShowsItsLimitsAndAFullOneItsExtents)
{
    test::App();
    CMainFrame frame;
    frame.resize(1200, 800);
    frame.show();
    frame.OpenAtStart({});
    const auto settle = [] {
        for (int i = 0; i < 5; ++i)
            QCoreApplication::processEvents();
    };
    settle();
    CQUORView* view = frame.ActiveDocument()->Cad().GetActiveView();
    ASSERT_NE(view, nullptr);
    const krt::geom::RECT_2D sheet = GetViewWndVpt(*view).GetWindowRect();
    EXPECT_TRUE(krt::geom::RECT_2D(0, 0, 420, 297).inside(sheet))
        << sheet.xmin << " " << sheet.ymin << " " << sheet.xmax << " " << sheet.ymax;
    EXPECT_LT(std::max(sheet.xmax - sheet.xmin, sheet.ymax - sheet.ymin), 2 * 420.0);

    AddLine(*frame.ActiveDocument());
    frame.resize(1100, 750);
    settle();
    const krt::geom::RECT_2D fitted = GetViewWndVpt(*view).GetWindowRect();
    EXPECT_TRUE(krt::geom::RECT_2D(0, 0, 10, 0).inside(fitted));
    EXPECT_LT(fitted.xmax - fitted.xmin, 20.0);
}

// The window may take its final size after the fit of its size before was queued: the view is fitted at the
// size it has before it draws, so that no complete picture is drawn at a zoom the fit leaves at once.
TEST(HostDocument, AViewResizedJustBeforeItDrawsIsFittedAtItsNewSizeFirst)
{
    test::App();
    CMainFrame frame;
    frame.resize(1200, 800);
    frame.show();
    frame.OpenAtStart({});
    AddLine(*frame.ActiveDocument());
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
    CQUORView* view = frame.ActiveDocument()->Cad().GetActiveView();
    ASSERT_NE(view, nullptr);

    view->resize(view->width() / 3, view->height());
    QPaintEvent paint(view->rect());
    QCoreApplication::sendEvent(view, &paint);
    const krt::geom::RECT_2D fitted = GetViewWndVpt(*view).GetWindowRect();
    EXPECT_TRUE(krt::geom::RECT_2D(0, 0, 10, 0).inside(fitted))
        << fitted.xmin << " " << fitted.ymin << " " << fitted.xmax << " " << fitted.ymax;
    EXPECT_LT(fitted.xmax - fitted.xmin, 20.0);
}

TEST(HostDocument, SwitchesFollowTheActiveDocument)
{
    test::App();
    CMainFrame frame;
    frame.OpenAtStart({});
    CQUOR& cad = frame.ActiveDocument()->Cad();
    ASSERT_FALSE(cad.IsOSnapperOn());
    frame.OnCommand(CommandIdOfAction(Action::RunningSnap));
    EXPECT_TRUE(cad.IsOSnapperOn());
    EXPECT_EQ(cad.GetOSnapperMask(), 0x1u | 0x2u | 0x4u | 0x10u | 0x200u); // none chosen yet: the usual five
    EXPECT_TRUE(frame.ActionOf(CommandIdOfAction(Action::RunningSnap))->isChecked());
    frame.OnCommand(CommandIdOfAction(Action::RunningSnap));
    EXPECT_FALSE(cad.IsOSnapperOn());

    frame.OnCommand(CommandIdOfAction(Action::Ortho));
    EXPECT_TRUE(IsOrtho(cad));
    EXPECT_TRUE(frame.ActionOf(CommandIdOfAction(Action::Ortho))->isChecked());
    // A one-shot snap is for a command that asks for a point; at the idle prompt there is none.
    EXPECT_FALSE(frame.IsCommandEnabled(CommandIdOfAction(Action::SnapEnd)));
}

// The window's shortcuts come before an edit's own, wherever the focus is, as long as they have something to do.
TEST(HostDocument, ShortcutsComeBeforeAnEditsOwnWhileTheyAreEnabled)
{
    test::App();
    CMainFrame frame;
    frame.OpenAtStart({});
    auto* edit = new QLineEdit(&frame);
    auto overridden = [&](QKeyCombination keys) {
        QKeyEvent event(QEvent::ShortcutOverride, keys.key(), keys.keyboardModifiers());
        return QCoreApplication::sendEvent(edit, &event) && !event.isAccepted();
    };
    EXPECT_TRUE(overridden(Qt::CTRL | Qt::Key_N));
    EXPECT_TRUE(overridden(QKeyCombination(Qt::Key_F3)));
    // Nothing to undo, nothing of a drawing to paste: the edit keeps its own.
    EXPECT_FALSE(overridden(Qt::CTRL | Qt::Key_Z));
    EXPECT_FALSE(overridden(Qt::CTRL | Qt::Key_V));
    EXPECT_TRUE(overridden(Qt::CTRL | Qt::Key_S));
}

// The transparent names typed while the line asks for a point: the snap ones become the command's one-shot snap,
// and the command goes on asking.
TEST(HostDocument, TypedSnapNamesGiveTheRunningCommandItsOneShotSnap)
{
    test::App();
    RegisterTypedCommands();
    CMainFrame frame;
    frame.OpenAtStart({});
    CQUOR& cad = frame.ActiveDocument()->Cad();
    frame.OnCommand(CommandIdOfNumber(2));
    const IOperation* line = cad.GetActiveOperation();
    ASSERT_FALSE(cad.isCurOpDefault());
    const struct
    {
        const char* name;
        std::uint32_t mask;
    } snaps[] = {{"_ptFin", 0x1}, {"_PTMED", 0x2}, {"_inters", 0x4}, {"_centro", 0x10}, {"_collPt", 0x200}};
    for (const auto& snap : snaps) {
        frame.OnCommand(static_cast<std::uint32_t>(FindCommandId(snap.name)));
        EXPECT_EQ(cad.GetActiveOperation(), line) << snap.name;
        EXPECT_EQ(line->GetTemporarySnapMask(), snap.mask) << snap.name;
        EXPECT_NE(line->GetTemporarySnapper(), nullptr) << snap.name;
    }
    cad.stopExecute();
}

// A one-shot snap name typed at a point prompt, and ended with Enter, sets the command's one-shot snap and leaves
// the prompt asking with nothing typed, whether the command line or the fields beside the cursor have the keys.
TEST(HostDocument, TypedSnapNamesAtAPointPromptSetTheOneShotSnap)
{
    test::App();
    RegisterTypedCommands();
    const struct
    {
        const char* name;
        std::uint32_t mask;
    } snaps[] = {{"_ptFin", 0x1}, {"_quadr", 0x20}, {"_near", 0x400}, {"_libc", 0x8000000}, {"_disegno", 0x10000}};
    for (const bool dynamic : {false, true}) {
        SCOPED_TRACE(dynamic ? "dynamic input" : "command line");
        CSystemVars::GetInstance().SetDynamicInput(dynamic);
        CMainFrame frame;
        frame.OpenAtStart({});
        frame.show();
        CQUOR& cad = frame.ActiveDocument()->Cad();
        CQUORView* view = cad.GetActiveView();
        ASSERT_NE(view, nullptr);
        view->SetKeyboardFocus();
        const auto type = [](std::string_view keys) {
            krt::GInput::Type(keys);
            krt::GInput::Key(krt::vk::Return);
            QCoreApplication::processEvents();
        };
        type("_line");
        const IOperation* line = cad.GetActiveOperation();
        ASSERT_FALSE(cad.isCurOpDefault());
        for (const auto& snap : snaps) {
            type(snap.name);
            EXPECT_EQ(cad.GetActiveOperation(), line) << snap.name;
            EXPECT_EQ(line->GetTemporarySnapMask(), snap.mask) << snap.name;
            const CPromptState& state = cad.GetDlgPromptState();
            EXPECT_EQ(state.lineText.str(), "Specificare primo punto: ") << snap.name;
            EXPECT_FALSE(state.messageShown) << snap.name;
        }
        if (dynamic) {
            const CDynDlgEditDouble& field = CDynInput::GetInstance()->Windows().FirstEdit();
            EXPECT_EQ(field.GetText().str().find('_'), std::string::npos) << field.GetText().str();
            EXPECT_FALSE(field.IsTyped());
            EXPECT_FALSE(field.IsInvalid());
        }
        type("3,4");
        EXPECT_EQ(line->GetNoPntSelected(), 1u);
        // At the next point, where the fields beside the cursor measure from the first one.
        type("_ptFin");
        EXPECT_EQ(line->GetTemporarySnapMask(), 0x1u);
        EXPECT_EQ(cad.GetDlgPromptState().lineText.str(), "Specificare punto successivo o [Annulla]: ");
        cad.stopExecute();
    }
    CSystemVars::GetInstance().SetDynamicInput(false);
}

} // namespace
