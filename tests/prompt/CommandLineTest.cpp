#include "core/CQUOR.h"
#include "core/CQUORCommandTableGenerator.h"
#include "core/CQUORMetaClass.h"
#include "core/CQuorIniFile.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "operations/base/IOperation.h"
#include "platform/exchange/linetypes/SupportFiles.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/ISingleton.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/window/GFocus.h"
#include "platform/window/GInput.h"
#include "prompt/cmdline/CDlgPrompt.h"
#include "prompt/cmdline/CEditCommand.h"
#include "prompt/protocol/CPromptInterface.h"
#include "prompt/protocol/CPromptState.h"
#include "select/snap/ISnapperStrategy.h"
#include "support/QtApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <QtGui/QClipboard>
#include <QtGui/QTextCursor>
#include <QtGui/QTextDocument>
#include <QtWidgets/QApplication>
#include <QtWidgets/QPlainTextEdit>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using krt::geom::PNT_3D;
using testing::ElementsAre;

// Command ids: the frame receives them and the operation is created with them. They also decide
// which first prompt the operation asks.
constexpr long kLineCommand = 2;
constexpr long kAskNumber = 7;
// Action ids, given to SetNextState with their prompt or keyword and handed back to DoAction when
// that entry is answered.
constexpr long kFirstPoint = 1, kNextPoint = 3, kUndo = 102, kNumber = 5;

// A command for the tests: it asks for a first point, then for next points (with "annulla"), and records what
// reached it. A number command asks once for a positive number. All it knows of the prompt is the protocol.
class RecordingOperation final : public IOperation
{
public:
    RecordingOperation(CQUOR* quor, long number) : IOperation(quor, number, 0, 0, 0, 0) {}

    void SetDlgPromptNextState(int) override { AskFirst(); }
    // The id is logged before the value is read, so an answer whose value cannot be read still
    // leaves a trace in log but none in points or numbers. After a point the next-point prompt is
    // asked again, so the command goes on until Enter or Esc ends it.
    void DoAction(long id) override
    {
        log.push_back(id);
        // A keyword has no value to read, so it is handled before GetInputValue. The recorded
        // points stay as they are; the prompt is merely asked again.
        if (id == kUndo) {
            Ask(kNextPoint, "Specificare punto successivo", {{kUndo, "annulla"}});
            return;
        }
        krt::CPolyValue value;
        if (!CPromptInterface::GetInstance().GetInputValue(value))
            return;
        if (id == kNumber) {
            numbers.push_back(value.GetDoubleValue(0));
            SetFinished();
            return;
        }
        const std::size_t n = value.GetNoArrayElements();
        // A third coordinate is read when the answer has exactly three; otherwise z is 0.
        const PNT_3D p{value.GetDoubleValue(0), value.GetDoubleValue(1), n == 3 ? value.GetDoubleValue(2) : 0.0};
        if (!points.empty() || id == kNextPoint)
            lines.push_back({points.back(), p});
        // Pushed after the segment is recorded, because points.back() must still be the previous
        // point there. Answers 1,5 and 2,5,3 give one segment, from (1,5,0) to (2,5,3).
        points.push_back(p);
        components.push_back(n);
        GetQUOR().SetLastDraw(p);
        Ask(kNextPoint, "Specificare punto successivo", {{kUndo, "annulla"}});
    }
    void OnEnter() override
    {
        // Counted before the base class handles the Enter, which ends the command.
        ++enters;
        IOperation::OnEnter();
    }

    // What the first prompt accepts. Both options are read when the first state is set, so they
    // must be assigned before the operation is started.
    TShortRange firstCounts = answer::kPoint;
    bool acceptEmpty = false;
    std::vector<long> log;
    std::vector<PNT_3D> points;
    // How many coordinates each answer arrived with, kept because points pads a missing z with 0
    // and so hides the difference.
    std::vector<std::size_t> components;
    std::vector<std::pair<PNT_3D, PNT_3D>> lines;
    std::vector<double> numbers;
    int enters = 0;

private:
    // The first state: the controller shows it (UpdatePrompt) after this.
    void AskFirst()
    {
        if (GetNoOperation() == kAskNumber)
            SetNextState({{kNumber, "Specificare la quantità"}}, answer::kNumber, answer::kPositive, false, false);
        else
            SetNextState({{kFirstPoint, "Specificare primo punto"}}, firstCounts, answer::kAnyNumber, false,
                         acceptEmpty);
    }
    // Sets a state in mid-command and shows it at once, unlike AskFirst. The prompt must be the
    // first action and the keywords follow it: {3, "Specificare punto successivo"} with {102,
    // "annulla"} is shown as "Specificare punto successivo o [Annulla]: ".
    void Ask(long id, const char* prompt, std::vector<TAction> keywords, TShortRange counts,
             TDoubleRange range = answer::kAnyNumber, bool empty = false)
    {
        std::vector<TAction> actions{{id, prompt}};
        actions.insert(actions.end(), keywords.begin(), keywords.end());
        SetNextState(actions, counts, range, false, empty);
        CPromptInterface::GetInstance().UpdatePrompt(true);
    }
    void Ask(long id, const char* prompt, std::vector<TAction> keywords)
    {
        Ask(id, prompt, std::move(keywords), answer::kPoint);
    }
};

// The controller with its operation switch reachable, as the host's command handler reaches it.
class TestQUOR final : public CQUOR
{
public:
    using CQUOR::CQUOR;
    void Start(krt::Ref<IOperation> op) { initOperation1(std::move(op)); }
};

// The host's frame: it enables the commands it knows and runs them when the command line sends them.
class HostFrame final : public krt::GWnd
{
public:
    // The command line first asks whether a command is enabled and then sends it. A disabled id is
    // answered with 0, and the tests expect no Command message after that.
    std::intptr_t OnMessage(std::uint32_t message, std::uintptr_t wParam, std::intptr_t lParam) override
    {
        if (message == krt::wm::QueryCommandEnabled)
            return disabled.count(static_cast<long>(wParam)) ? 0 : 1;
        if (message == krt::wm::Command && onCommand) {
            // Recorded before the callback runs, so ids that the callback ignores are listed too.
            sent.push_back(static_cast<long>(wParam));
            onCommand(static_cast<long>(wParam));
            return 0;
        }
        return krt::GWnd::OnMessage(message, wParam, lParam);
    }
    std::function<void(long)> onCommand;
    std::set<long> disabled;
    std::vector<long> sent;
};

// A window standing in for the drawing view: it hands its keys to the current operation, as the view does.
class ViewStandIn final : public krt::GWnd
{
public:
    explicit ViewStandIn(CQUOR& quor, QWidget* parent) : krt::GWnd(parent), m_quor(quor) {}
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override
    {
        // The local reference holds the operation for the whole call, since a key such as Esc can
        // end it inside its own handler.
        const krt::Ref<IOperation> op(m_quor.GetActiveOperation());
        op->OnKeyDown(key, repeat, flags);
    }
    void OnChar(std::uint32_t ch, std::uint32_t repeat, std::uint32_t flags) override
    {
        const krt::Ref<IOperation> op(m_quor.GetActiveOperation());
        op->OnChar(ch, repeat, flags);
    }

private:
    CQUOR& m_quor;
};

// The host's key handler, which may refuse keys.
class KeySink final : public IEventNotify
{
public:
    bool OnKeyDown(CQUORView*, IOperation*, std::uint32_t key, std::uint32_t, std::uint32_t) override
    {
        return key != refused;
    }
    // Compared with the virtual key code, which for digits equals the character. 0 matches none of
    // the keys typed here, so by default they all pass.
    std::uint32_t refused = 0;
};

// Holds one document with its frame, prompt pane and view. Typing a command name runs the frame's
// callback, which replaces op, so op is the operation started last and is null until a command has
// run.
class CommandLine : public testing::Test
{
protected:
    void SetUp() override
    {
        // Singletons go first and the files after them, so that neither memory nor disk carries
        // settings or aliases over from an earlier test.
        krt::ISingleton::DestroyAll();
        std::filesystem::remove_all(CQuorIniFile().GetPath());
        std::filesystem::remove(AliasFile());
        // The command line alone: the dynamic input, on by default, would take the prompts over.
        CSystemVars::GetInstance().SetDynamicInput(false);
        // Host commands, sent to the frame: "_line" and, for a number, the name of operation 7.
        const TMenu2QUORCommand commands[] = {{2, kLineCommand}, {7, kAskNumber}};
        CQUOR::AddQUORCommands(2, commands, nullptr); // host commands: sent to the frame
        Open();
    }
    // The order matters. The prompt windows were created on the frame, so they go before it. The
    // view is a child widget of the frame but owned by its own pointer: deleting the frame first
    // would delete the view through Qt and then a second time here. The view and the operation
    // both refer to the controller, so it goes after them.
    void TearDown() override
    {
        CCoolDialogBarCommands::Destroy();
        CCoolDialogBarCommands::DestroyDynamicInput();
        view.reset();
        frame.reset();
        op.reset();
        quor.reset();
        transactions.FreeUndoList();
        std::filesystem::remove(AliasFile());
        krt::ISingleton::DestroyAll();
    }
    static std::filesystem::path AliasFile()
    {
        return std::filesystem::path(qor::GetSpecialFolderSubDirPath(1, qor::kAliasFile).str());
    }
    // The prompt pane is created before the document is announced, because the announcement is
    // what makes the command line show the document's state.
    void Open()
    {
        const auto event = qor::CQuorSourceEvent::Create(&transactions);
        const auto data = qor::CData::Create("Grafica", event.get(), nullptr, nullptr);
        const auto snappers = CDefaultSnapperStrategyFactory::Create();
        quor = std::make_unique<TestQUOR>(data.get(), &transactions, sink, snappers.get(), nullptr);
        frame = std::make_unique<HostFrame>();
        frame->resize(640, 240);
        // Stands for the host's command handler: "_circletan" typed and sent arrives here as id 7
        // and starts an operation that asks for a number.
        frame->onCommand = [this](long id) {
            if (id != kLineCommand && id != kAskNumber)
                return; // a transparent host command: the host's own business
            op = krt::MakeRef<RecordingOperation>(quor.get(), id);
            // Both options are copied before Start, since the operation builds its first prompt
            // from them.
            op->acceptEmpty = acceptEmpty;
            op->firstCounts = firstCounts;
            quor->Start(op);
            quor->NotifyDlgPrompt(static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(id));
        };
        prompt = CCoolDialogBarCommands::Create(frame.get());
        // The pane takes the lower 200 pixels of the 240 pixel high frame and the view the upper
        // 40, so the two do not overlap.
        prompt->GetPane()->setGeometry(0, 40, 640, 200);
        view = std::make_unique<ViewStandIn>(*quor, frame.get());
        view->setGeometry(0, 0, 640, 40);
        frame->show();
        CQUORMetaClass::GetInstance().NotifyCurrentCadChange(quor.get(), true, false);
        Edit().TakeFocus();
    }

    CEditCommand& Edit() const { return *prompt->GetCommandEdit(); }
    // The whole edit line, prompt included, so an idle line reads "Comando: ".
    std::string Line() const { return Edit().GetText().str(); }
    std::string History() const { return prompt->GetHistoryEdit()->GetText().str(); }
    // The history as the document keeps it. Its lines are separated by "\r\n" where the window's
    // text has "\n", so one side must be converted before the two are compared.
    std::string State() const { return quor->GetDlgPromptState().historyText.str(); }
    // Real key events to the window with the keyboard; "⏎" is Enter, "⎋" Esc, "↑" Up, "⌫" Backspace.
    static void Type(std::string_view text)
    {
        // Space and Tab are in the table because they are sent as keys: at these prompts they end
        // an answer just as Enter does.
        const std::pair<std::string_view, std::uint32_t> named[] = {
            {"⏎", krt::vk::Return}, {"⎋", krt::vk::Escape}, {"↑", krt::vk::Up},
            {"↓", krt::vk::Down},   {"⌫", krt::vk::Back},   {"⇤", krt::vk::Home},
            {"←", krt::vk::Left},   {"\t", krt::vk::Tab},   {" ", krt::vk::Space}};
        // Each round takes one key or one character off the front. "7.⏎" becomes the character 7,
        // the character "." and the Return key, whose glyph is three bytes long.
        while (!text.empty()) {
            bool done = false;
            for (const auto& [glyph, key] : named)
                if (text.starts_with(glyph)) {
                    krt::GInput::Key(key);
                    text.remove_prefix(glyph.size());
                    done = true;
                    break;
                }
            if (done)
                continue;
            std::size_t n = 1;
            // Bytes of the form 10xxxxxx continue a UTF-8 character, so "à", which is two bytes,
            // is typed as one character and not as two broken halves.
            while (n < text.size() && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
                ++n;
            krt::GInput::Type(text.substr(0, n));
            text.remove_prefix(n);
        }
    }

    // The transactions and the sink are declared before the controller that is given them, so they
    // are destroyed after it even if TearDown does not run.
    krt::CChangeTransactionManager transactions;
    KeySink sink;
    std::unique_ptr<TestQUOR> quor;
    std::unique_ptr<HostFrame> frame;
    std::unique_ptr<ViewStandIn> view;
    // Not owned here: CCoolDialogBarCommands creates it and its Destroy frees it, after which this
    // pointer must not be used.
    CDlgPrompt* prompt = nullptr;
    krt::Ref<RecordingOperation> op;
    // These two are copied into the next operation when it starts, so a test sets them before it
    // types the command.
    bool acceptEmpty = false;
    TShortRange firstCounts = answer::kPoint;
};

TEST_F(CommandLine, StartsAtTheCommandPrompt)
{
    EXPECT_EQ(Line(), "Comando: ");
    EXPECT_TRUE(Edit().isEnabled());
    EXPECT_TRUE(Edit().HasKeyboard());
    EXPECT_EQ(History(), "");
    // Enter at the bare command prompt leaves no trace.
    Type("⏎");
    EXPECT_EQ(History(), "");
    EXPECT_EQ(Line(), "Comando: ");
}

TEST_F(CommandLine, RefusalsAndRecall)
{
    Type("_line⏎");
    ASSERT_TRUE(op);
    EXPECT_EQ(Line(), "Specificare primo punto: ");
    // None of the three is a point: "7." and "12" are single numbers and "4,+2" has a sign that is
    // not accepted. After each refusal the same prompt is asked again, and DoAction records no
    // point.
    Type("7.⏎4,+2⏎12⏎");
    EXPECT_TRUE(op->points.empty());
    const std::string refused = "È richiesto un punto 3D o la parola chiave di un'opzione.";
    EXPECT_EQ(History(), "Comando: _line\n"
                         "Specificare primo punto: 7.\n" +
                             refused + "\nSpecificare primo punto: 4,+2\n" + refused +
                             "\nSpecificare primo punto: 12\n" + refused);
    // The space ends the first answer and the tab the second. The comma separates coordinates and
    // is no decimal sign, so "1,5" is the point (1,5,0).
    Type("1,5 2,5,3\t");
    ASSERT_EQ(op->lines.size(), 1u);
    EXPECT_EQ(op->lines[0].first, (PNT_3D{1, 5, 0}));
    EXPECT_EQ(op->lines[0].second, (PNT_3D{2, 5, 3}));
    EXPECT_EQ(Line(), "Specificare punto successivo o [Annulla]: ");
    Type("⎋");
    EXPECT_TRUE(quor->isCurOpDefault());
    EXPECT_THAT(History(), testing::EndsWith("\nSpecificare punto successivo o [Annulla]: *Annulla*"));
    EXPECT_EQ(Line(), "Comando: ");
    // The first Up brings back the newest text, "2,5,3", and the second the one before it, "1,5".
    Type("↑↑");
    EXPECT_EQ(Line(), "Comando: 1,5");
    // The window's text and the document's history are one text.
    EXPECT_EQ(State(), QString::fromStdString(History()).replace("\n", "\r\n").toStdString());
}

TEST_F(CommandLine, AnswerEndsTheCommandBeforeTheKeyIsReleased)
{
    Type("_circletan⏎");
    ASSERT_EQ(Line(), "Specificare la quantità: ");
    krt::GInput::Type("25");
    // The key is pressed but not yet released: the press alone must deliver the answer, end the
    // command and bring the command prompt back.
    krt::GInput::KeyDown(krt::vk::Return);
    // The prompt holds "à": counted in characters, the answer keeps its first digit.
    EXPECT_THAT(op->numbers, ElementsAre(25.0));
    EXPECT_TRUE(quor->isCurOpDefault());
    EXPECT_EQ(Line(), "Comando: ");
    // The release belongs to an answer already given, so it must not act on the new prompt.
    krt::GInput::KeyUp(krt::vk::Return);
    EXPECT_EQ(Line(), "Comando: ");
}

TEST_F(CommandLine, KeysFromTheViewReachTheCommandEdit)
{
    krt::GFocus::Set(view.get());
    ASSERT_EQ(krt::GFocus::Current(), view.get());
    Type("_line ");
    ASSERT_TRUE(op);
    // The keyboard is given to the view again, so that the second answer also starts there,
    // whatever starting the command did to the focus.
    krt::GFocus::Set(view.get());
    Type("3,4\t");
    EXPECT_THAT(op->points, ElementsAre(PNT_3D{3, 4, 0}));
    EXPECT_EQ(Line(), "Specificare punto successivo o [Annulla]: ");
}

TEST_F(CommandLine, NoEditTouchesThePrompt)
{
    // Two digits and three Backspaces: the third meets the end of the prompt and deletes nothing.
    Type("_circletan⏎12⌫⌫⌫");
    EXPECT_EQ(Line(), "Specificare la quantità: ");
    // With nothing typed, Left cannot enter the prompt, so 9 lands right after it. Home stops at
    // the start of the typed text, so 8 goes in front of the 9 and the line reads 89.
    Type("←←9⇤8");
    EXPECT_EQ(Line(), "Specificare la quantità: 89");
    // A selection that reaches into the prompt takes no typing, deleting, cutting or pasting.
    QApplication::clipboard()->setText(QStringLiteral("77"));
    // Ctrl+A selects the prompt as well, so Ctrl+X would cut it and Ctrl+V would put 77 in its
    // place. Both must leave the line as it was.
    for (const std::uint32_t key : {std::uint32_t{'X'}, std::uint32_t{'V'}}) {
        krt::GInput::Key(krt::vk::KeyA, Qt::ControlModifier);
        krt::GInput::Key(key, Qt::ControlModifier);
        EXPECT_EQ(Line(), "Specificare la quantità: 89");
    }
    krt::GInput::Key(krt::vk::KeyA, Qt::ControlModifier);
    Type("5⌫");
    krt::GInput::Key(krt::vk::Delete);
    EXPECT_EQ(Line(), "Specificare la quantità: 89");
    // A drop into the prompt is refused too.
    QTextCursor cursor = Edit().Field().textCursor();
    // Position 3 lies inside the word "Specificare", so the insertion that follows aims at the
    // prompt itself.
    cursor.setPosition(3);
    Edit().Field().setTextCursor(cursor);
    Edit().Field().insertPlainText(QStringLiteral("0"));
    EXPECT_EQ(Line(), "Specificare la quantità: 89");
    // Moves the cursor out of the prompt and behind the typed text before the answer is sent. 89
    // then arrives whole, untouched by the refused edits.
    krt::GInput::Key(krt::vk::End);
    Type("⏎");
    EXPECT_THAT(op->numbers, ElementsAre(89.0));
}

// The characters whose codes are those of Home, Left, Up and Down are typed like any other.
TEST_F(CommandLine, CharactersSharingCodesWithMovingKeysAreTyped)
{
    // The codes are 0x24 for "$" and Home, 0x25 for "%" and Left, 0x26 for "&" and Up, 0x28 for
    // "(" and Down. A handler that took a character for a key code would move the cursor or recall
    // a text here.
    Type("_circletan⏎$%&(");
    EXPECT_EQ(Line(), "Specificare la quantità: $%&(");
}

// The line holds at most 345 characters, prompt included; "à" counts as one.
TEST_F(CommandLine, LineHoldsAtMost345Characters)
{
    // The prompt is 25 characters long, so 320 of the 400 digits fit and the rest are dropped.
    Type("_circletan⏎" + std::string(400, '1'));
    const QString line = QString::fromStdString(Line());
    // Counted in code points: in UTF-8 the same line has 346 bytes, because "à" takes two.
    EXPECT_EQ(line.toUcs4().size(), 345);
    EXPECT_TRUE(line.startsWith(QStringLiteral("Specificare la quantità: 111")));
}

TEST_F(CommandLine, HostMayRefuseAKey)
{
    // With the digit key refused, "17,0,2" reaches the line as "1,0,2".
    sink.refused = '7';
    Type("_line⏎17,0,2⏎");
    EXPECT_THAT(op->points, ElementsAre(PNT_3D{1, 0, 2}));
    EXPECT_THAT(op->components, ElementsAre(3u));
}

TEST_F(CommandLine, KeywordsAndMessages)
{
    Type("_line⏎0,0⏎");
    ASSERT_EQ(op->points.size(), 1u);
    // "a" is enough to choose the keyword "annulla", so DoAction gets its id, 102, and no value.
    Type("a⏎");
    EXPECT_THAT(op->log, ElementsAre(kFirstPoint, kUndo));
    Type("xyz⏎");
    EXPECT_THAT(History(), testing::EndsWith("Specificare punto successivo o [Annulla]: xyz\n"
                                             "È richiesto un punto 3D o la parola chiave di un'opzione."));
    // An empty answer the state does not accept is the command's OnEnter, which ends it.
    Type("⏎");
    EXPECT_EQ(op->enters, 1);
    EXPECT_TRUE(quor->isCurOpDefault());
    EXPECT_EQ(Line(), "Comando: ");
}

TEST_F(CommandLine, NumbersOutsideTheRangeAreRefused)
{
    Type("_circletan⏎0⏎-3⏎");
    EXPECT_TRUE(op->numbers.empty());
    EXPECT_THAT(op->log, ElementsAre(kNumber, kNumber)); // told, but its read of the answer fails
    EXPECT_THAT(History(), testing::EndsWith("Specificare la quantità: -3\nIl valore deve essere positivo."));
    // Two numbers are not a number out of range but an answer of the wrong kind, so the message
    // differs from the one for 0 and -3.
    Type("2,3⏎");
    EXPECT_THAT(History(), testing::EndsWith("È richiesta una distanza numerica o secondo punto."));
    Type("0.5⏎");
    EXPECT_THAT(op->numbers, ElementsAre(0.5));
}

TEST_F(CommandLine, EmptyAnswerContinuesFromTheLastPointWithItsHeight)
{
    acceptEmpty = true;
    // The second Enter is an empty answer. The state accepts it, but the document has no last
    // point yet, so it is refused with a message and the command keeps waiting.
    Type("_line⏎⏎");
    EXPECT_TRUE(op->points.empty());
    EXPECT_THAT(History(), testing::EndsWith("Specificare primo punto: \nNessuna linea o arco da continuare."));
    // With a last point set, the same empty answer yields that point, its z of 5 included.
    quor->SetLastDraw({1, 2, 5});
    Type("⏎");
    EXPECT_THAT(op->points, ElementsAre(PNT_3D{1, 2, 5}));
}

TEST_F(CommandLine, TypedPointsAreWorldPointsOfTheCurrentUcs)
{
    // A UCS whose y is world Z: a 2D answer keeps its world z, and the elevation is kept.
    firstCounts = answer::kPoint2D;
    // The UCS has world X as its x axis and world Z as its y axis, so 10,20 becomes 10 along X and
    // 20 along Z: (10,0,20).
    SetCurUcs(*quor, {0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    Type("_line⏎10,20⏎");
    ASSERT_THAT(op->points, ElementsAre(PNT_3D{10, 0, 20}));
    // Two coordinates were typed and a 2D point was asked for, yet the answer arrives with three,
    // since the world point needs its z.
    EXPECT_THAT(op->components, ElementsAre(3u));
    // Relative to the last picked point, in the UCS; polar in grads clockwise from north.
    Type("@0,5⏎@10<100⏎");
    ASSERT_EQ(op->points.size(), 3u);
    EXPECT_EQ(op->points[1], (PNT_3D{10, 0, 25}));
    EXPECT_NEAR(op->points[2].x, 20, 1e-9);
    EXPECT_NEAR(op->points[2].z, 25, 1e-9);
    Type("⎋");

    // In the world UCS a 2D answer stands at the elevation.
    SetCurUcs(*quor, {0, 0, 0}, {1, 0, 0}, {0, 1, 0});
    SetElevation(*quor, 5);
    Type("_line⏎10,20⏎");
    // The command was started anew, so op is a fresh operation and counts its points from zero.
    ASSERT_EQ(op->points.size(), 1u);
    EXPECT_EQ(op->points[0], (PNT_3D{10, 20, 5}));
}

TEST_F(CommandLine, CommandsAliasesAndTheirFailures)
{
    Type("foo⏎");
    // The unknown name is given in the message and not after the prompt, which stands empty in the
    // history.
    EXPECT_EQ(History(), "Comando: \nComando sconosciuto \"foo\".");
    // "l" leads to a real command, while "a" and "b" lead to each other and never reach one.
    quor->SetAliasList({{"l", "_line"}, {"a", "b"}, {"b", "a"}});
    // An alias is found whatever its case, and both the typed text and the command it stands for
    // are written to the history.
    Type("L⏎");
    ASSERT_TRUE(op);
    EXPECT_THAT(History(), testing::EndsWith("\nComando: L\nComando: _line"));
    Type("⎋a⏎");
    // Each step of the chain a, b, a, b is echoed before the cycle is reported. The typed name is
    // then treated as an unknown command.
    EXPECT_THAT(History(), testing::EndsWith("Comando: a\nComando: b\nComando: a\nComando: b\n"
                                             "Errore : Alias ciclici.\nComando: \nComando sconosciuto \"a\"."));
    frame->disabled.insert(kLineCommand);
    // Taken before the disabled command is typed: the name is still echoed, but nothing may be
    // sent to the frame.
    const std::size_t sent = frame->sent.size();
    Type("_line⏎");
    EXPECT_THAT(History(), testing::EndsWith("\nComando: _line\nComando disabilitato."));
    EXPECT_EQ(frame->sent.size(), sent);
    EXPECT_EQ(Line(), "Comando: ");
    // The aliases went to the alias file.
    std::ifstream in(AliasFile(), std::ios::binary);
    // Read in binary so that the line ends are compared exactly as written: one alias per line,
    // name and command separated by a space.
    const std::string written((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(written, "l _line\na b\nb a\n");
}

TEST_F(CommandLine, RecallMovesThroughTypedTexts)
{
    Type("↑");
    EXPECT_EQ(Line(), "Comando: ");
    Type("_line⏎1,1⏎2,2⏎⎋");
    // Three texts were entered, so the first three presses reach "_line" and the other two have
    // nowhere to go.
    Type("↑↑↑↑↑");
    EXPECT_EQ(Line(), "Comando: _line"); // the oldest stays
    // The first press shows "1,1", the second "2,2", and the remaining two go past the newest text
    // without changing the line.
    Type("↓↓↓↓");
    EXPECT_EQ(Line(), "Comando: 2,2");
    Type("↓");
    EXPECT_EQ(Line(), "Comando: 2,2"); // past the newest the line stays
    // Going past the newest text moved the position although the line stayed, so Up returns to
    // "2,2" and does not skip to "1,1".
    Type("↑");
    EXPECT_EQ(Line(), "Comando: 2,2");
}

TEST_F(CommandLine, KeysTypedInTheHistoryGoToTheCommandLine)
{
    Type("_line⏎");
    krt::GFocus::Set(prompt->GetHistoryEdit());
    Type("4,4⏎");
    EXPECT_THAT(op->points, ElementsAre(PNT_3D{4, 4, 0}));
    prompt->GetHistoryEdit()->View().selectAll();
    // The keyboard is handed back to the history first, because the copy must come from its
    // selection and not from the command line.
    krt::GFocus::Set(prompt->GetHistoryEdit());
    // A shortcut that copies is kept by the history, while plain typing there is passed on to the
    // command line.
    krt::GInput::Key('C', Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text().toStdString(), History());
}

TEST_F(CommandLine, TransparentHostCommandLeavesThePromptWaiting)
{
    constexpr std::uint32_t kEndPointSnap = 500;
    const TCommand snap[] = {{"_ptFin", kEndPointSnap}};
    CQUOR::AddUserCommands(1, snap);
    // The user command is matched without regard to case and goes to the frame as id 500. The
    // callback ignores that id, so the line operation keeps running.
    Type("_line⏎_PTFIN⏎");
    EXPECT_EQ(frame->sent.back(), static_cast<long>(kEndPointSnap));
    // The command name was not taken as an answer to the waiting point prompt.
    EXPECT_TRUE(op->log.empty());
    EXPECT_FALSE(quor->isCurOpDefault());
    Type("⎋");
}

TEST_F(CommandLine, WrappedTextGrowsTheEditUpward)
{
    const QRect oneLine = Edit().geometry();
    // The prompt and 150 digits are wider than the 640 pixel pane, so the text wraps.
    Type("_line⏎" + std::string(150, '1'));
    const QRect grown = Edit().geometry();
    EXPECT_GT(grown.height(), oneLine.height());
    // The bottom edge stays put and the added height goes upward, at the expense of the history
    // above.
    EXPECT_EQ(grown.bottom(), oneLine.bottom());
    EXPECT_LT(grown.top(), oneLine.top());
    // Back to one line when the typed text goes.
    for (int i = 0; i < 150; ++i)
        krt::GInput::Key(krt::vk::Back);
    EXPECT_EQ(Edit().geometry(), oneLine);
    EXPECT_EQ(Line(), "Specificare primo punto: ");
}

TEST_F(CommandLine, SwitchingDocumentsKeepsEachLine)
{
    Type("_line⏎1,2");
    const auto event = qor::CQuorSourceEvent::Create(&transactions);
    const auto data = qor::CData::Create("Grafica", event.get(), nullptr, nullptr);
    const auto snappers = CDefaultSnapperStrategyFactory::Create();
    TestQUOR other(data.get(), &transactions, sink, snappers.get(), nullptr);
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&other, true, false);
    EXPECT_EQ(Line(), "Comando: ");
    EXPECT_EQ(History(), "");
    // Leaving a document saves its line whole, prompt and unsent text together, so that returning
    // can restore it.
    EXPECT_EQ(quor->GetDlgPromptState().savedLineText, "Specificare primo punto: 1,2");
    // The first document's command ends meanwhile; coming back writes its line as cancelled.
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(quor.get(), true, false);
    EXPECT_EQ(Line(), "Specificare primo punto: 1,2");
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&other, true, false);
    // The command ends while the other document is shown, so the saved line belongs to a command
    // that no longer runs. On return it goes to the history marked as cancelled, and the command
    // prompt follows.
    quor->stopExecute();
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(quor.get(), true, false);
    EXPECT_THAT(History(), testing::EndsWith("\nSpecificare primo punto: 1,2*Annulla*"));
    EXPECT_EQ(Line(), "Comando: ");
    // The local document is announced as closing before it is destroyed at the end of this scope.
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&other, false, true);
}

// A history grows for as long as the host runs: coming back to the document shown before (or after a moment
// with none) shows its history again as it was kept, without laying it out anew; any other text is laid out.
TEST_F(CommandLine, SwitchingBackShowsTheKeptHistory)
{
    const auto event = qor::CQuorSourceEvent::Create(&transactions);
    const auto data = qor::CData::Create("Grafica", event.get(), nullptr, nullptr);
    const auto snappers = CDefaultSnapperStrategyFactory::Create();
    TestQUOR other(data.get(), &transactions, sink, snappers.get(), nullptr);
    const auto show = [](CQUOR* doc, bool active, bool closing) {
        CQUORMetaClass::GetInstance().NotifyCurrentCadChange(doc, active, closing);
    };
    const auto shown = [this] { return &prompt->GetHistoryEdit()->View(); };
    const auto expected = [](TestQUOR& doc) {
        return QString::fromStdString(doc.GetDlgPromptState().historyText.str()).replace("\r\n", "\n").toStdString();
    };
    Type("foo⏎_line⏎1,2⏎⎋");
    const std::string first = History();
    ASSERT_EQ(first, expected(*quor));
    const QTextDocument* kept = shown()->document();
    // QTextDocument raises its revision when its content is edited, so the same document object
    // with the same revision shows that the text was not written again.
    const int revision = kept->revision();
    // Two ways of leaving: to another document, and to a moment in which no document is active.
    for (const auto& away : std::vector<std::function<void()>>{
             [&] { show(&other, true, false); },
             [&] { show(quor.get(), false, false); },
         }) {
        away();
        EXPECT_EQ(History(), "");
        show(quor.get(), true, false);
        EXPECT_EQ(History(), first);
        EXPECT_EQ(shown()->document(), kept);
        EXPECT_EQ(shown()->document()->revision(), revision) << "the history was laid out again";
    }
    // Each document's lines written since go on with its own history.
    Edit().TakeFocus();
    Type("bar⏎");
    show(&other, true, false);
    Edit().TakeFocus();
    Type("baz⏎");
    EXPECT_EQ(History(), expected(other));
    EXPECT_THAT(History(), testing::EndsWith("\"baz\"."));
    show(quor.get(), true, false);
    EXPECT_EQ(History(), expected(*quor));
    EXPECT_THAT(History(), testing::StartsWith(first));
    EXPECT_THAT(History(), testing::EndsWith("\"bar\"."));
    show(&other, true, false);
    EXPECT_EQ(History(), expected(other));
    show(&other, false, true);
    show(quor.get(), true, false);
    EXPECT_EQ(History(), expected(*quor));
}

TEST_F(CommandLine, CommandsWriteIntoTheHistory)
{
    CPromptInterface& prompts = CPromptInterface::GetInstance();
    Type("_line⏎");
    // The text is added to the waiting prompt's line. The prompt already ends with a space and one
    // more is put in between, hence the two spaces expected.
    prompts.AppendToPrompt("(nessun punto)", false);
    EXPECT_THAT(History(), testing::EndsWith("\nSpecificare primo punto:  (nessun punto)"));
    // With true as the second argument the command line is emptied and disabled as well, and stays
    // so until the resume message brings back the prompt that was waiting.
    prompts.ShowText("Lunghezza = 5.000", true);
    EXPECT_THAT(History(), testing::EndsWith("\nLunghezza = 5.000"));
    EXPECT_FALSE(Edit().isEnabled());
    EXPECT_EQ(Line(), "");
    // A disabled line takes no typing.
    Edit().TakeFocus();
    Type("12");
    EXPECT_EQ(Line(), "");
    prompts.ShowResumeMessage(kLineCommand);
    EXPECT_THAT(History(), testing::EndsWith("\nRipresa del comando _line."));
    EXPECT_TRUE(Edit().isEnabled());
    EXPECT_EQ(Line(), "Specificare primo punto: ");
    prompts.ShowMessage(static_cast<std::uint32_t>(qor::Str::PromptNoLastPoint));
    EXPECT_THAT(History(), testing::EndsWith("\nNessuna linea o arco da continuare."));
    Edit().TakeFocus();
    Type("⎋");
    // Writes the command's name to the history as if it had been typed; no operation is started.
    prompts.EchoCommand(kLineCommand);
    EXPECT_THAT(History(), testing::EndsWith("\nComando: _line"));
}

TEST_F(CommandLine, CancelAfterARefusalDoesNotRepeatTheMessage)
{
    // The refusal of "12" has already written its message, so Esc adds just the repeated prompt
    // with its cancel mark.
    Type("_line⏎12⏎⎋");
    EXPECT_THAT(History(), testing::EndsWith("Specificare primo punto: 12\n"
                                             "È richiesto un punto 3D o la parola chiave di un'opzione.\n"
                                             "Specificare primo punto: *Annulla*"));
    EXPECT_TRUE(quor->isCurOpDefault());
}

} // namespace
