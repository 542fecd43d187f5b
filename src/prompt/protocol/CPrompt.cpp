/*
 * Drives a command line that belongs to whichever document is attached: commands set a prompt and
 * the answers they accept, and typed text is turned into an option, a number, a point or a new
 * command. Lasting state sits in the attached CPromptState, so switching documents means
 * AttachDocument followed by ShowDocument. An Enter passes from OnEnter through LookupCommand or
 * ProcessTypedInput to the controller, and the running command then fetches its answer with
 * GetInputValue. The line is a single string, prompt first and typed text after it, split at
 * promptLength. Flags such as lineInHistory, messageShown and valueReady link the steps, so the
 * order in which they are set matters.
 */
#include "prompt/protocol/CPrompt.h"

#include "core/CQUOR.h"
#include "core/CQUORCommandTableGenerator.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "operations/base/IOperation.h"
#include "operations/default/COperationDefault.h"
#include "operations/grips/IGrip.h"
#include "platform/geometry/RefSys.h"
#include "platform/window/GWnd.h"
#include "prompt/cmdline/CEditCommand.h"
#include "prompt/protocol/CPromptInterface.h"
#include "prompt/protocol/CPromptState.h"
#include "prompt/protocol/TypedInput.h"
#include "resources/strings/Str.h"
#include "view/CQUORView.h"

#include <algorithm>
#include <array>
#include <limits>

namespace {

using krt::geom::PNT_3D;

// A coordinate at or above this is no value (the marker 1.7e200).
constexpr double kValidLimit = 8.5e199;
// UseLastPoint writes this into z to make PointValue drop the third component.
constexpr double kNoCoordinate = 1.7e200;

// The host's commands that run while a command prompts: object-snap overrides, coordinate entry and the like.
constexpr std::array<std::string_view, 13> kTransparentHostCommands = {
    "_disegno", "_collPt", "_ptMed", "_ptFin", "_perp",  "_inters", "_centro",
    "_quadr",   "_tang",   "_ins",   "_near",  "_coord", "_libc"};

// Marks a command typed on the line as starting, for as long as its start takes (starts may nest).
class StartingCommand
{
public:
    explicit StartingCommand(bool& flag) : m_flag(flag), m_before(flag) { m_flag = true; }
    // Not copyable, because a second object would write the saved flag back at its own end.
    StartingCommand(const StartingCommand&) = delete;
    StartingCommand& operator=(const StartingCommand&) = delete;
    ~StartingCommand() { m_flag = m_before; }

private:
    bool& m_flag;
    bool m_before;
};

krt::String Text(qor::Str id)
{
    return qor::LoadStr(id);
}

krt::String Text(std::uint32_t id)
{
    return qor::LoadStr(static_cast<qor::Str>(id));
}

// A point with as many components as are valid: 3 when z is, else 2 when y is, else 1.
krt::CPolyValue PointValue(const PNT_3D& p)
{
    // For example (10, 20, 1.7e200) has no valid z, so it becomes the two components {10, 20}.
    const std::size_t n = p.z < kValidLimit ? 3 : p.y < kValidLimit ? 2 : 1;
    const double all[3] = {p.x, p.y, p.z};
    return krt::CPolyValue(std::vector<double>(all, all + n));
}

// A value that is not an array of doubles counts as 0 components, so callers test with one number
// both that a value exists and that it has the right size.
std::size_t Components(const krt::CPolyValue& value)
{
    return value.GetType() == krt::CPolyValue::DoubleArray ? value.GetNoArrayElements() : 0;
}

// Both ends of the range must be 2 or 3. A range of 1 to 3 also takes a plain number, so it does
// not count as a point prompt.
bool IsPointPrompt(const TShortRange& counts) noexcept
{
    const auto point = [](short n) { return n == 2 || n == 3; };
    return point(counts.min) && point(counts.max);
}

// The operation stays alive through the call; one that finished in it is ended as a view ends it after a handler.
template <class Call>
void CallOperation(CQUOR& controller, Call&& call)
{
    const krt::Ref<IOperation> op(controller.GetActiveOperation());
    if (!op)
        return;
    call(*op);
    // The call may have started another operation. Comparing with the active one keeps stopExecute
    // from ending that newcomer in place of the finished operation.
    if (op->IsFinished() && controller.GetActiveOperation() == op.get())
        controller.stopExecute();
}

// The sink the host hears the command line through: the last view's, else the controller's.
IEventNotify& HostSink(const CQUOR& controller)
{
    const std::uint32_t views = controller.GetNoViews();
    return views > 0 ? controller.GetView(views - 1)->GetEventNotify() : controller.GetEventNotify();
}

} // namespace

CPrompt::CPrompt(krt::GWnd* parent) : m_parent(parent) {}

CPrompt::~CPrompt() = default;

// Only the pointers are stored. Null stands for no document, which the public entry points check
// before they use the state.
void CPrompt::AttachDocument(CQUOR* controller, CPromptState* state) noexcept
{
    m_controller = controller;
    m_state = state;
}

// The prompt without the typed text. With promptLength 9, "Command: LINE" gives "Command: ".
// Assigning the result to lineText is how other methods discard what was typed.
krt::String CPrompt::PromptPart() const
{
    return m_state ? m_state->lineText.Left(m_state->promptLength) : krt::String();
}

krt::String CPrompt::CommandPrompt() const
{
    return m_state ? Text(m_state->promptStringId) + ": " : krt::String();
}

// --- the protocol

void CPrompt::ResetAnswerState()
{
    if (!m_state)
        return;
    CPromptState& s = *m_state;
    // A fresh default option survives one reset, the one made by the SetNextState that follows its
    // setting. The next new state clears it to -1. OnEnter sets newState to false before it
    // resets, so the default is still there when ProcessTypedInput parses the answer.
    if (s.defaultOptionFresh)
        s.defaultOptionFresh = false;
    else if (s.newState)
        s.defaultOption = -1;
    s.historyIndex = -1;
    s.valueReady = false;
    s.commandTyped = false;
    s.messageShown = false;
}

void CPrompt::SetNextState(const std::vector<TAction>& actions, const TShortRange& counts, const TDoubleRange& range,
                           bool zeroAllowed, bool acceptEmpty)
{
    if (!m_controller || !m_state)
        return;
    CPromptState& s = *m_state;
    s.newState = true;
    ResetAnswerState();
    s.acceptEmpty = acceptEmpty;
    s.zeroAllowed = zeroAllowed;
    // Setting the idle state leaves the line alone; the state of a command cuts it back to its
    // prompt.
    if (!actions.empty() && static_cast<std::uint32_t>(actions.front().id) != s.idleCommand)
        s.lineText = PromptPart();
    if (!IsEnabled()) {
        s.inputEnabled = true;
        Enable(true);
        // The 2 covers the ": " that CommandPrompt puts after the text. PromptPart depends on this
        // length, so it is set before the state is shown.
        s.promptLength = static_cast<std::uint32_t>(Text(s.promptStringId).Length() + 2);
        ShowState(false);
    }
    s.actions = actions;
    s.countRange = counts;
    s.valueRange = range;
}

// Brings the state in line with the operation that is active now. With showing set, the answered
// line also goes into the history, unless lineInHistory says that some other path has already
// written it.
void CPrompt::UpdateState(bool showing)
{
    if (!m_controller || !m_state)
        return;
    CPromptState& s = *m_state;
    // The line was answered to the command that asked: when that answer ended it, the line still goes into the
    // history.
    const bool answeredCommand = s.IsCommandRunning();
    s.lineText = PromptPart();
    const IOperation* op = m_controller->GetActiveOperation();
    // From here on IsCommandRunning speaks of the new command, which is why the earlier result was
    // saved above.
    s.currentCommand = op ? static_cast<std::uint32_t>(op->GetNoOperation()) : s.idleCommand;
    if (showing && !s.lineInHistory)
        AddAnsweredLine(answeredCommand);
    s.lineInHistory = false;
    if (s.IsCommandRunning())
        s.stateUnanswered = true;
    if (IsEnabled())
        ShowState(false);
}

// Switches the prompt over to the given command. The checks before currentCommand is assigned
// concern the command that was prompting, those after it the new one, so the assignment cannot be
// moved without changing which command each check means.
void CPrompt::NotifyDlgPrompt(std::uint32_t command)
{
    if (!m_controller || !m_state)
        return;
    CPromptState& s = *m_state;
    if (s.IsCommandRunning())
        s.actions.clear();
    // After a typed command the whole line, name included, becomes the prompt part.
    // SubmitTypedInput then finds nothing typed after it.
    if (s.commandTyped)
        s.promptLength = static_cast<std::uint32_t>(s.lineText.Length());
    if (s.IsCommandRunning() && !s.lineInHistory)
        AddHistoryLine(s.lineText, 0);
    s.currentCommand = command;
    s.lineInHistory = false;
    // A default number or point lasts for the command that gave it (or whose answer it was): another command's
    // prompt would show it and take it for an empty answer.
    s.numberValue = krt::CPolyValue();
    s.pointValue = krt::CPolyValue();
    // A command started by other means than typing has no name on the line yet, so the name is put
    // there and, unless executeMode is 0, added to the commands that RecallHistory steps through.
    if (s.IsCommandRunning() && !s.commandTyped) {
        krt::String name;
        GetCommandName(command, name);
        SetLineText(&name);
        if (s.executeMode != 0)
            s.AddToCommandHistory(name);
    }
    s.inputEnabled = true;
    Enable(true);
    ShowState(s.IsCommandRunning());
}

// Returns true when no typed text is waiting and false when there is some. With submit set,
// waiting text is first sent through the Enter key handler (key code 13).
bool CPrompt::SubmitTypedInput(bool submit)
{
    if (!m_controller || !m_state || !IsPromptVisible())
        return true;
    // While a command typed here starts, the line still holds its name: that is no answer to the command (a
    // command that takes an Enter as it starts, such as a cancelled coordinate dialog, would start itself again).
    if (m_startingCommand)
        return true;
    krt::String text;
    GetLineText(text);
    const bool nothingTyped = text == PromptPart();
    if (!nothingTyped && submit) {
        OnKeyDown(13, 0, 0);
        return false;
    }
    return nothingTyped;
}

// Loads the attached document's history, line and enabled state into the windows, or empties and
// disables them when no document is attached. It must run after AttachDocument, since it reads the
// pointers stored there.
void CPrompt::ShowDocument()
{
    CEditCommandHistory* history = CPromptInterface::GetInstance().GetHistoryWindow();
    if (!m_controller || !m_state) {
        if (history) {
            history->SetWholeText({});
            history->enableWindow(false);
        }
        krt::String empty;
        std::uint32_t whole = 0;
        SetEditText(empty, whole);
        Enable(false);
        return;
    }
    CPromptState& s = *m_state;
    if (history) {
        history->SetWholeText(s.historyText);
        history->enableWindow(true);
    }
    const IOperation* op = m_controller->GetActiveOperation();
    // An absent operation counts as the idle command, the same rule as in UpdateState, so the
    // comparison below detects a real change only.
    const std::uint32_t current = op ? static_cast<std::uint32_t>(op->GetNoOperation()) : s.idleCommand;
    if (current != s.currentCommand) {
        // The command that was prompting ended while another document was current.
        if (CPromptInterface::GetInstance().HasCommandLine())
            AddHistoryLine(s.savedLineText + Text(qor::Str::PromptCancelled), 0);
        s.currentCommand = current;
        SetLineText(nullptr);
        s.savedLineText = CommandPrompt();
    }
    Enable(s.inputEnabled);
    ShowLine(s.inputEnabled ? s.savedLineText : krt::String(), nullptr);
    // No actions means the document has never been given a prompt state, or that NotifyDlgPrompt
    // cleared them, so the idle prompt is built here.
    if (s.actions.empty()) {
        const std::vector<TAction> idle{{static_cast<long>(s.idleCommand), Text(s.promptStringId)}};
        SetNextState(idle, answer::kKeywords, answer::kAnyNumber, true, false);
        NotifyDlgPrompt(s.idleCommand);
    } else if (s.inputEnabled && s.lineText.IsEmpty()) {
        // The registry tells the two prompts in no order of theirs: when the dynamic input showed this document
        // first, it built the idle state without composing its line (it shows no prompt at the command field).
        // The line is composed here, so that the state holds its prompt and the command line shows it.
        ShowState(false);
    }
}

// --- answers

void CPrompt::ProcessTypedInput(const krt::String& typed)
{
    if (!m_controller || !m_state)
        return;
    CPromptState& s = *m_state;
    TParsedInput input = ParseTypedInput(typed, s.actions, s.defaultOption != -1, GetAngleConverter(*m_controller));
    int r = static_cast<int>(input.result);
    // One number (1), invalid text (-2) and an ambiguous option (-3) might each be a command name
    // or an alias. Text with a comma is taken as coordinates and never looked up.
    const bool maybeCommand = (r == 1 || r == -2 || r == -3) && HasNoComma(typed);
    if (maybeCommand) {
        bool cyclic = false;
        krt::String line = typed;
        // The lookup takes its word from lineText and may rewrite that line when an alias matches.
        // The typed text itself stays as it was, because only the copy is passed.
        const std::uint32_t id = LookupCommand(line, cyclic);
        if (id == s.idleCommand) {
            if (cyclic) {
                ShowCyclicAliasError();
                return;
            }
        } else {
            s.commandTyped = true;
            if (!CQUORCommandTableGenerator::GetInstance().HasTableKey()) {
                if (IsTransparentHostCommand(KeepLastWord(typed))) {
                    // Copied before the call because the host's command may change the line. An
                    // equal line afterwards shows that the prompt was left untouched and can be
                    // offered again.
                    const krt::String asked = s.lineText;
                    ExecuteCommandById(typed, id);
                    // The command goes on asking: the name stays in the history after its prompt, and the prompt
                    // waits again with nothing typed.
                    if (m_state && m_state->IsCommandRunning() && m_state->lineText == asked) {
                        if (!HistoryEndsWith(asked))
                            AddHistoryLine(asked, 0);
                        m_state->lineInHistory = false;
                        m_state->lineText = PromptPart();
                        std::uint32_t whole = 0;
                        SetEditText(m_state->lineText, whole);
                    }
                    return;
                }
            }
        }
    }
    // The pre-parser gets its chance only at a point prompt, and only for text that was no plain
    // coordinate list. Its result is an absolute point, so the relative flag is cleared; the count
    // becomes 2 when the prompt takes exactly 2 components, and otherwise 3.
    if (maybeCommand && IsPointPrompt(s.countRange) && s.preParser &&
        s.preParser->PreParse(typed.c_str(), input.components[0], input.components[1], input.components[2])) {
        r = s.countRange.min == 2 && s.countRange.max == 2 ? 2 : 3;
        input.relative = false;
    }

    // Negative results are handled here: -4 takes the default option, -3 is ambiguous, -2 is
    // invalid and -1 names an option. Zero or more is the number of components typed, which is
    // compared with countRange below.
    switch (r) {
    case -4:
        m_controller->DoAction(s.defaultOption);
        return;
    case -3:
        s.messageShown = true;
        s.messageText = Text(qor::Str::PromptAmbiguous);
        CPromptInterface::GetInstance().UpdatePrompt(true);
        return;
    case -2:
        ShowInvalidInputMessage(false);
        return;
    case -1:
        if (input.option > 0)
            m_controller->DoAction(s.actions[static_cast<std::size_t>(input.option)].id);
        return;
    default:
        break;
    }
    if (s.actions.empty())
        return;
    const TShortRange counts = s.countRange;
    // A selection prompt takes no typed text. With a bare Enter, a non-empty selection falls
    // through and is handed to the command's main action as the answer.
    if (counts.min == TShortRange::kSelection || counts.max == TShortRange::kSelection) {
        if (s.lineText != PromptPart()) {
            ShowInvalidInputMessage(false);
            return;
        }
        // A bare Enter with nothing selected is the command's own Enter: it ends a run of picks, or the command.
        if (GetSelectedEntCollection(*m_controller).IsEmpty()) {
            CallOperation(*m_controller, [](IOperation& op) { op.OnEnter(); });
            return;
        }
    } else if (counts.min == 0 && counts.max == 0) {
        // A range of 0 to 0 takes options only, and those have returned above, so whatever arrives
        // here is refused.
        ShowInvalidInputMessage(false);
        return;
    } else if (counts.min <= r && r <= counts.max) {
        // At a prompt for 2 to 3 components, "10,20" gives r = 2 and is resolved here, while "5"
        // gives r = 1 and is refused by AcceptEmptyAnswer.
        input.result = static_cast<ParseResult>(r);
        ResolveInputPoint(input);
    } else if (!AcceptEmptyAnswer(r)) {
        return;
    }

    // The answer: the running command's main action, or at the idle prompt a point for the selected grip.
    if (s.IsCommandRunning()) {
        // The action also runs after a number outside the range. ShowRangeMessage has then set
        // messageShown, which makes GetInputValue return false to the command.
        m_controller->DoAction(s.actions.front().id);
    } else if (const std::size_t n = Components(s.pointValue); n >= 2) {
        const PNT_3D p{s.pointValue.GetDoubleValue(0), s.pointValue.GetDoubleValue(1),
                       n == 3 ? s.pointValue.GetDoubleValue(2) : 0.0};
        CallOperation(*m_controller, [&](IOperation& op) { op.InsertPoint(p, 0, nullptr); });
    }
}

// Handles a component count outside the range. True means a default value is in place and the
// caller should run the command's action; false means the input has been dealt with here, by a
// message or by the operation's own Enter. Requires an attached controller and state.
bool CPrompt::AcceptEmptyAnswer(int parseResult)
{
    CPromptState& s = *m_state;
    if (parseResult != 0) {
        ShowInvalidInputMessage(false);
        return false;
    }
    if (!s.acceptEmpty) {
        CallOperation(*m_controller, [](IOperation& op) { op.OnEnter(); });
        return false;
    }
    bool good = false;
    // A number prompt reuses the last number. It is copied to pointValue because GetInputValue
    // reads a ready answer from there, whatever its kind.
    if (s.countRange.max < 2) {
        if (Components(s.numberValue) == 1) {
            s.pointValue = krt::CPolyValue(std::vector<double>{s.numberValue.GetDoubleValue(0)});
            good = true;
        }
    } else {
        // UseLastPoint shows its own message when it fails, so this path returns without showing a
        // second one.
        if (Components(s.pointValue) < 2 && !UseLastPoint())
            return false;
        good = true;
    }
    // When no default was found, ShowInvalidInputMessage clears this flag again through
    // ResetAnswerState.
    s.valueReady = true;
    if (!good)
        ShowInvalidInputMessage(false);
    return good;
}

// Turns parsed components into pointValue: a single number is checked against the range, while two
// or three are read as UCS coordinates and stored as a world point. The caller has already checked
// the count and the state pointer.
void CPrompt::ResolveInputPoint(const TParsedInput& input)
{
    CPromptState& s = *m_state;
    const int count = static_cast<int>(input.result);
    const double* c = input.components;
    if (count == 1) {
        const double x = c[0];
        const double lowest = std::numeric_limits<double>::lowest();
        const double largest = std::numeric_limits<double>::max();
        // The lower bound is accepted only with zeroAllowed, and the upper bound is excluded. With
        // a range of 0 to 10 and zeroAllowed false, 0 and 10 are refused and 0.5 passes. The
        // extreme double values mean that side has no limit.
        const bool aboveMin =
            s.valueRange.min == lowest || (s.zeroAllowed ? x >= s.valueRange.min : x > s.valueRange.min);
        const bool belowMax = s.valueRange.max == largest || x < s.valueRange.max;
        if (!aboveMin || !belowMax) {
            ShowRangeMessage();
            return;
        }
        s.pointValue = krt::CPolyValue(std::vector<double>{x});
        // The second copy stays behind as the default for a later empty answer, until
        // NotifyDlgPrompt clears it.
        s.numberValue = krt::CPolyValue(std::vector<double>{x});
        s.valueReady = true;
        return;
    }

    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(*m_controller);
    IOperation* op = m_controller->GetActiveOperation();
    PNT_3D local;
    if (!input.relative) {
        // A point typed without z lies at the elevation of the active operation, or of the
        // document when there is none.
        const double z0 = op ? op->GetCurElavation() : GetElevation(*m_controller);
        local = {c[0], c[1], count == 3 ? c[2] : z0};
    } else {
        PNT_3D base{0, 0, 0};
        bool hasBase = false;
        // The base for a relative point is the selected grip at the idle prompt. Within a command
        // it is the last point picked, or failing that the last drawn point.
        if (!s.IsCommandRunning()) {
            if (m_controller->isCurOpDefault() && op) {
                if (const IGrip* grip = static_cast<COperationDefault*>(op)->GetFirstSelectedGrip()) {
                    grip->GetPos(base);
                    hasBase = true;
                }
            }
        } else if (op && op->GetNoPntSelected() >= 1) {
            base = op->GetPntSelected(op->GetNoPntSelected() - 1);
            hasBase = true;
        } else {
            hasBase = m_controller->GetLastDraw(base);
        }
        // The base is a world point, so it is converted before the offsets are added along the UCS
        // axes. A base at (10, 5, 0) in the UCS and offsets of 3 and 4 give (13, 9, 0). Without a
        // base the offsets count from the UCS origin.
        const PNT_3D b = hasBase ? ucs.ToRefSys(base) : PNT_3D{0, 0, 0};
        local = {b.x + c[0], b.y + c[1], count == 3 ? b.z + c[2] : b.z};
    }
    // The whole world point, also at a 2D prompt: in a tilted UCS its world z is a real coordinate.
    s.pointValue = PointValue(ucs.ToWorld(local));
    s.valueReady = true;
}

// Makes the last drawn point the answer. It returns false, with a message shown, when nothing has
// been drawn yet.
bool CPrompt::UseLastPoint()
{
    if (!m_controller || !m_state)
        return false;
    PNT_3D last;
    if (!m_controller->GetLastDraw(last)) {
        ShowInvalidInputMessage(true);
        return false;
    }
    // At a prompt for at most 2 components, z is marked as missing so that PointValue yields x and
    // y alone.
    if (m_state->countRange.max < 3)
        last.z = kNoCoordinate;
    m_state->pointValue = PointValue(last);
    return true;
}

// Gives the running command its answer. A ready value comes first; otherwise the last point
// serves, or at a prompt for one number the default number. It returns false once a message has
// been shown, so a refused input is not taken for an answer.
bool CPrompt::GetInputValue(krt::CPolyValue& value)
{
    if (!m_controller || !m_state || m_state->messageShown)
        return false;
    if (m_state->valueReady) {
        value = m_state->pointValue;
        return true;
    }
    if (m_state->countRange.max != 1) {
        if (!UseLastPoint())
            return false;
        value = m_state->pointValue;
        return true;
    }
    value = m_state->numberValue;
    return Components(value) == 1;
}

// Picks the text that says what the prompt expects, falling back to the one asking for a distance.
// The order of the calls below matters: the message must be set before UpdateState, because
// AddHistoryLine appends it to the refused line.
void CPrompt::ShowInvalidInputMessage(bool noLastPoint)
{
    if (!m_state)
        return;
    CPromptState& s = *m_state;
    const TShortRange c = s.countRange;
    qor::Str id = qor::Str::PromptDistanceRequired;
    if (noLastPoint)
        id = qor::Str::PromptNoLastPoint;
    else if ((c.min == 2 || c.min == 3) && c.max == 3)
        id = qor::Str::PromptPoint3DRequired;
    else if (c.min == 2 && c.max == 2)
        id = qor::Str::PromptPoint2DRequired;
    else if (c.min == TShortRange::kSelection && c.max == TShortRange::kSelection)
        id = qor::Str::PromptSelectionRequired;
    else if (c.min == 0 && c.max == 0)
        id = qor::Str::PromptOptionRequired;
    s.messageText = Text(id);
    s.messageShown = true;
    // Cleared so that UpdateState writes the refused line, even if an earlier line was marked as
    // written.
    s.lineInHistory = false;
    UpdateState(true);
    ResetAnswerState();
    // ResetAnswerState has just cleared this flag, but OnEnter and GetInputValue still need it to
    // know that the input failed.
    s.messageShown = true;
}

void CPrompt::ShowRangeMessage()
{
    if (!m_state)
        return;
    CPromptState& s = *m_state;
    // Only the range from 0 with no upper limit has texts of its own, and zeroAllowed chooses
    // between "not negative" and "positive".
    const bool positive = s.valueRange.min == 0.0 && s.valueRange.max == std::numeric_limits<double>::max();
    s.messageText = Text(positive ? (s.zeroAllowed ? qor::Str::PromptValueNotNegative : qor::Str::PromptValuePositive)
                                  : qor::Str::PromptPoint3DRequired);
    s.messageShown = true;
    UpdateState(true);
}

// --- command entry

bool CPrompt::OnEnter(krt::GWnd* edit, krt::String& line)
{
    if (!m_state)
        return false;
    CPromptState& s = *m_state;
    // Must come before the reset, which would otherwise drop the default option that this Enter
    // may be accepting.
    s.newState = false;
    s.stateUnanswered = false;
    ResetAnswerState();
    s.lineText = line;
    if (!m_controller)
        return !s.messageShown;
    if (s.IsCommandRunning()) {
        // Only the text after the prompt is an answer. The result is read from messageShown, since
        // ProcessTypedInput returns nothing.
        ProcessTypedInput(line.Mid(s.promptLength));
        return !s.messageShown;
    }

    bool cyclic = false;
    const std::uint32_t id = LookupCommand(line, cyclic);
    if (id != s.idleCommand) {
        s.commandTyped = true;
        if (!CQUORCommandTableGenerator::GetInstance().HasTableKey()) {
            ExecuteCommandById(line, id);
            return true;
        }
        {
            const StartingCommand starting(m_startingCommand);
            // Runs with m_startingCommand set, so a SubmitTypedInput made during the start does
            // not take the command's name for an answer.
            m_controller->execute(static_cast<long>(id), 0, -1);
        }
        if (m_state && m_controller && !m_state->IsCommandRunning()) {
            // The command did its work at once (a view command): the command prompt comes back empty in the
            // window it was typed in, which the idle state's refresh leaves alone while the other prompt is on.
            m_state->lineText = PromptPart();
            ShowLine(m_state->lineText, edit);
            m_state->commandTyped = false;
        }
        return true;
    }
    // "Command: foo" leaves "foo", while the bare "Command: " ends in a blank and leaves nothing.
    // An empty line here therefore means that Enter was pressed with nothing typed.
    line = KeepLastWord(line);
    if (!line.IsEmpty()) {
        bool answered = false;
        if (cyclic) {
            ShowCyclicAliasError();
        } else if (m_controller->isCurOpDefault() && m_controller->GetActiveOperation() &&
                   static_cast<COperationDefault*>(m_controller->GetActiveOperation())->GetFirstSelectedGrip()) {
            // A point for the selected grip.
            s.countRange = answer::kPoint;
            ProcessTypedInput(line);
            answered = !s.messageShown;
        }
        const krt::String prompt = PromptPart();
        s.lineText = prompt;
        ShowLine(prompt, edit);
        s.savedLineText = prompt;
        // Code -1 adds the unknown-command text. It also follows the cyclic alias message, because
        // that case leaves answered false.
        AddHistoryLine(line, answered ? 0 : -1);
        return answered;
    }
    // Enter at the bare command prompt: the host decides what it means.
    if (IOperation* op = m_controller->GetActiveOperation())
        HostSink(*m_controller).OnMouseRButtonDown(*op);
    m_controller->stopExecute();
    return !s.messageShown;
}

// Resolves aliases in the last word of lineText and returns the command's number, or idleCommand
// when the word names none. Callers compare with idleCommand to tell the cases apart. Needs an
// attached state.
std::uint32_t CPrompt::LookupCommand(krt::String& line, bool& cyclic)
{
    krt::String word = KeepLastWord(m_state->lineText);
    cyclic = ResolveAlias(word, line);
    const int id = FindCommandId(word);
    return id == -1 ? m_state->idleCommand : static_cast<std::uint32_t>(id);
}

// Follows aliases until the word matches none, writing each step to the history. When something
// was replaced, both line and lineText are rewritten with the result. Returns true when the
// aliases form a cycle.
bool CPrompt::ResolveAlias(krt::String& word, krt::String& line)
{
    CPromptState& s = *m_state;
    const std::size_t n = s.aliases.size();
    const krt::String prefix = CommandPrompt();
    std::size_t count = 0;
    bool matched = true;
    while (matched && count <= n) {
        matched = false;
        for (const TAliasItem& alias : s.aliases) {
            if (!alias.alias.EqualsIgnoreCase(word))
                continue;
            ++count;
            AddHistoryLine(prefix + word, 0);
            word = alias.command;
            matched = true;
        }
    }
    // A chain that ends uses each alias at most once, so more replacements than aliases proves a
    // cycle. With a for b and b for a, n is 2 and the loop stops at a count of 4.
    const bool cyclic = count > n;
    if (count > 0) {
        line = prefix + word;
        // Everything up to the last blank is kept and only the word after it is replaced:
        // "Command: L" becomes "Command: LINE". In a cycle the word is left out, which gives back
        // an empty prompt.
        const std::size_t blank = s.lineText.view().rfind(' ');
        krt::String kept =
            blank == std::string::npos ? krt::String() : krt::String(s.lineText.view().substr(0, blank + 1));
        if (!cyclic)
            kept += word.view();
        s.lineText = kept;
        std::uint32_t whole = 0;
        SetEditText(s.lineText, whole);
    }
    return cyclic;
}

// Runs a command through the parent window, which is first asked whether the command is enabled.
// Without a parent, or with any reply but 1, the command is refused with a line in the history and
// the prompt is emptied.
void CPrompt::ExecuteCommandById(const krt::String& line, std::uint32_t id)
{
    CPromptState& s = *m_state;
    const bool enabled = m_parent && m_parent->sendMessage(krt::wm::QueryCommandEnabled, id, 0) == 1;
    if (enabled) {
        const krt::String typed = s.lineText;
        {
            const StartingCommand starting(m_startingCommand);
            m_parent->sendMessage(krt::wm::Command, id, 0);
        }
        // The document may have been detached while the command ran, so from here m_state is read
        // again and the reference s is not used.
        if (!m_state)
            return;
        if (!m_state->IsCommandRunning()) {
            // The host's command started nothing, or a command that did its work at once (a view command): the
            // typed name goes to the history (unless a command wrote it there), and the command prompt comes
            // back empty in this window, which the idle state's refresh leaves alone while the other prompt is on.
            if (m_state->lineText == typed && !HistoryEndsWith(typed))
                AddHistoryLine(typed, 0);
            m_state->lineText = PromptPart();
            std::uint32_t whole = 0;
            SetEditText(m_state->lineText, whole);
            m_state->commandTyped = false;
            return;
        }
        std::uint32_t whole = 0;
        SetEditText(m_state->lineText, whole);
        return;
    }
    AddHistoryLine(line, -2);
    s.lineText = PromptPart();
    ShowLine(s.lineText, nullptr);
    s.commandTyped = false;
}

void CPrompt::ShowCyclicAliasError()
{
    AddHistoryLine(Text(qor::Str::PromptCyclicAliases), 0);
}

// Returns true only when the operation has a name of its own. Otherwise the name becomes the idle
// prompt's text and the result is false, which EchoCommand and ShowResumeMessage use to stay
// silent.
bool CPrompt::GetCommandName(std::uint32_t id, krt::String& name) const
{
    name = GetOperationCommandName(static_cast<int>(id));
    if (!name.IsEmpty())
        return true;
    name = m_state ? Text(m_state->promptStringId) : krt::String();
    return false;
}

void CPrompt::StopRunningCommand()
{
    if (m_controller && m_state && m_state->IsCommandRunning())
        m_controller->stopExecute();
}

bool CPrompt::HasNoComma(std::string_view text) noexcept
{
    return text.find(',') == std::string_view::npos;
}

// Without a blank the whole line is the word; with a blank at the end the result is empty.
krt::String CPrompt::KeepLastWord(const krt::String& line)
{
    const std::size_t blank = line.view().rfind(' ');
    return blank == std::string::npos ? line : krt::String(line.view().substr(blank + 1));
}

// --- history

void CPrompt::AddAnsweredLine(bool answeredCommand)
{
    const CPromptState& s = *m_state;
    const bool running = s.IsCommandRunning();
    // An ended command's line is written only when it still holds the answer that ended it: after an answer
    // that the command wrote on its way out (it asked again, then ended), the line shows a prompt nobody saw
    // answered.
    if (!running && (!answeredCommand || s.stateUnanswered))
        return;
    krt::String typed;
    GetLineText(typed);
    // A running command's answer is written even if it repeats the previous line. For an ended
    // command, an equal last line means the answer is already there.
    if (running || !HistoryEndsWith(typed))
        AddHistoryLine(typed, 0);
}

// The line must match a whole last entry, not just its tail. After "A\r\nLINE", "LINE" matches but
// "NE" does not, because no line break stands before it.
bool CPrompt::HistoryEndsWith(const krt::String& line) const
{
    const std::string_view history = m_state->historyText.view();
    return history == line.view() ||
           (history.ends_with(line.view()) && history.substr(0, history.size() - line.Size()).ends_with("\r\n"));
}

bool CPrompt::IsTransparentHostCommand(const krt::String& word)
{
    return std::any_of(kTransparentHostCommands.begin(), kTransparentHostCommands.end(),
                       [&](std::string_view name) { return word.EqualsIgnoreCase(name); });
}

// Recognizes a prompt with nothing typed after it: the prompt text and exactly two more
// characters. For a prompt text of 7 characters, that is a line of 9.
bool CPrompt::IsBarePromptLine(const krt::String& line, std::uint32_t promptStringId)
{
    const krt::String prompt = Text(promptStringId);
    return line.Length() == prompt.Length() + 2 && line.StartsWith(prompt) && line.Find(":") != std::string::npos;
}

// Adds an entry to the history. Code -1 reports the line as an unknown command and -2 as a
// disabled one, each below the line as typed; other codes add the line as it is. Empty lines and
// bare prompts are ignored and leave lineInHistory unchanged.
void CPrompt::AddHistoryLine(const krt::String& line, std::int32_t code)
{
    if (!m_state || line.IsEmpty())
        return;
    CPromptState& s = *m_state;
    if (IsBarePromptLine(line, s.promptStringId))
        return;
    CEditCommandHistory* history = CPromptInterface::GetInstance().GetHistoryWindow();
    if (history && history->isEnabled()) {
        // The line break goes in front of the new entry, so the history never starts with an empty
        // line.
        krt::String added = s.historyText.IsEmpty() ? krt::String() : krt::String("\r\n");
        const bool refused = code == -1 || code == -2;
        if (refused) {
            krt::String typed;
            GetLineText(typed);
            added += typed + "\r\n";
            added += code == -2 ? Text(qor::Str::PromptCommandDisabled)
                                : Text(qor::Str::PromptUnknownCommand) + "\"" + line + "\".";
        } else {
            added += line.view();
        }
        if (s.messageShown) {
            if (!refused)
                added += "\r\n";
            added += s.messageText.view();
        }
        // The same text goes to the stored history and to the window. ShowDocument refills the
        // window from the stored text, so the two must stay equal.
        s.historyText += added.view();
        history->AppendText(added);
    }
    // Set even when there is no enabled history window. UpdateState then does not try to write the
    // same answer again; callers adding a line that is no answer clear it afterwards.
    s.lineInHistory = true;
}

void CPrompt::RecallHistory(std::int32_t step)
{
    if (!m_state)
        return;
    CPromptState& s = *m_state;
    const krt::String prompt = PromptPart();
    const auto n = static_cast<std::int32_t>(s.commandHistory.size());
    if (n == 0)
        return;
    // An index of -1 means no recall has begun, and counting starts past the newest entry. With 3
    // entries a step of -1 gives 2, then 1, then 0, where it stays. Stepping forward from 2 gives
    // 3, which leaves the shown line as it is.
    const std::int32_t i = std::max((s.historyIndex == -1 ? n : s.historyIndex) + step, 0);
    if (i >= n) {
        s.historyIndex = n;
        return;
    }
    s.historyIndex = i;
    ShowLine(prompt + s.commandHistory[static_cast<std::size_t>(i)], nullptr);
}

void CPrompt::EchoCommand(std::uint32_t commandId)
{
    if (!m_controller || !m_state)
        return;
    krt::String name;
    if (!GetCommandName(commandId, name))
        return;
    if (m_state->executeMode != 0)
        m_state->AddToCommandHistory(name);
    AddHistoryLine(PromptPart() + name, 0);
    // The echoed name was no answer, so the mark is removed and the next answered line is still
    // written.
    m_state->lineInHistory = false;
    ShowLine(PromptPart(), nullptr);
}

void CPrompt::ShowText(const krt::String& text, bool endInput)
{
    if (!m_controller || !m_state)
        return;
    AddHistoryLine(text, 0);
    m_state->lineInHistory = false;
    if (endInput) {
        ShowLine({}, nullptr);
        // Stored in the state as well as applied to the window, so that ShowDocument restores the
        // disabled line when this document is shown again. SetNextState enables it for the next
        // prompt.
        m_state->inputEnabled = false;
        Enable(false);
    }
}

// Writes the text to the history behind the current prompt, and only while a command is running.
// The line stays marked as written, so the next UpdateState adds no second entry for it.
void CPrompt::AppendToPrompt(const krt::String& text, bool endInput)
{
    if (!m_controller || !m_state || !m_state->IsCommandRunning())
        return;
    AddHistoryLine(PromptPart() + " " + text, 0);
    if (endInput) {
        ShowLine({}, nullptr);
        m_state->inputEnabled = false;
        Enable(false);
    }
}

void CPrompt::ShowMessage(std::uint32_t stringId)
{
    if (!m_controller || !m_state)
        return;
    // Comes first so that the answered line stands above the message in the history.
    UpdateState(true);
    AddHistoryLine(Text(stringId), 0);
    m_state->lineInHistory = false;
    // Cleared last: a message still pending is appended to the lines written above, and must not
    // be repeated after later ones.
    m_state->messageShown = false;
}

void CPrompt::ShowResumeMessage(std::uint32_t operationNumber)
{
    if (!m_controller || !m_state)
        return;
    krt::String name;
    if (!GetCommandName(operationNumber, name))
        return;
    AddHistoryLine(Text(qor::Str::PromptResumeCommand) + name + ".", 0);
    m_state->lineInHistory = false;
    m_state->inputEnabled = true;
    Enable(true);
    ShowState(false);
}

// Records a command given as text. With replacesPrompt set it takes the place of the running
// command's prompt, which is kept in the history; otherwise the current prompt is shown again with
// nothing typed after it.
void CPrompt::NotifyDlgPromptUserCommand(const char* text, bool replacesPrompt)
{
    if (!m_controller || !m_state)
        return;
    CPromptState& s = *m_state;
    const krt::String typed(text);
    if (replacesPrompt && s.IsCommandRunning()) {
        if (IsEnabled())
            AddHistoryLine(PromptPart(), 0);
        SetLineText(nullptr);
    }
    AddHistoryLine(PromptPart() + typed, 0);
    if (replacesPrompt) {
        // AddHistoryLine has just marked the line as written, so this call updates the state
        // without a second entry and then clears the mark.
        UpdateState(true);
    } else {
        s.lineInHistory = false;
        ShowLine(PromptPart(), nullptr);
    }
    s.AddToCommandHistory(typed);
}
