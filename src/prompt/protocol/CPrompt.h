#pragma once
#include "platform/kit/CPolyValue.h"
#include "platform/kit/String.h"
#include "prompt/protocol/PromptTypes.h"

#include <cstdint>
#include <string_view>
#include <vector>

class CEditCommandHistory;
class CPromptInterface;
class CPromptState;
class CQUOR;
struct TParsedInput;
namespace krt {
class GWnd;
}

// An input window of the prompt protocol: the docked command line (CDlgPrompt) or the dynamic input beside the
// cursor (CDynInput). The shared slots implement the answer path once: a submitted line is parsed and
// evaluated against the current state and reaches the current operation as DoAction. Lengths are counted in
// characters. A command that a typed answer finishes has ended by the time the key is released; a handler may
// see its operation end (popups and dialogs block inside it), so it keeps what it uses alive.
class CPrompt
{
public:
    explicit CPrompt(krt::GWnd* parent);
    CPrompt(const CPrompt&) = delete;
    CPrompt& operator=(const CPrompt&) = delete;
    virtual ~CPrompt();

    // --- slots each window implements
    virtual bool GetLineText(krt::String& text) = 0;
    // The first promptLength characters are protected prompt; 0 means the whole text.
    virtual void SetEditText(const krt::String& text, std::uint32_t& promptLength) = 0;
    virtual bool IsEnabled() const = 0;
    virtual void Enable(bool on) = 0;
    virtual void ShowLine(const krt::String& line, krt::GWnd* edit) = 0;
    // Composes and shows the prompt line of the current state; with true only the prompt part again.
    virtual void ShowState(bool redisplay) = 0;
    virtual void SetLineText(const krt::String* text) = 0;
    virtual bool IsPromptVisible() const { return true; }
    // Enter, Space or Tab (submit) or Esc (cancel) in the input control.
    virtual void OnLineKey(krt::GWnd* edit, krt::String& text, bool cancel) = 0;
    virtual bool OnChar(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) = 0;
    virtual bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) = 0;
    virtual bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) = 0;
    virtual void FocusView() = 0;
    // Whether one of this window's controls is the given one.
    virtual bool OwnsEdit(const krt::GWnd* edit) const = 0;
    virtual bool HasFocus() const = 0;
    // The history edit this window owns (the command line's), else null.
    virtual CEditCommandHistory* GetHistoryEdit() const noexcept { return nullptr; }

    // --- shared slots: one body here, which a window may replace
    // False when the answer was rejected with a message.
    virtual bool OnEnter(krt::GWnd* edit, krt::String& line);
    // Code -1 command not found, -2 command disabled, others plain. The history is appended to.
    virtual void AddHistoryLine(const krt::String& line, std::int32_t code);
    virtual void UpdateState(bool showing);
    // Submits text typed after the prompt as Enter would; false when there was such text.
    virtual bool SubmitTypedInput(bool submit);
    virtual void RecallHistory(std::int32_t step);

    // --- the protocol, prompt side (shared)
    virtual void SetNextState(const std::vector<TAction>& actions, const TShortRange& counts, const TDoubleRange& range,
                              bool zeroAllowed, bool acceptEmpty);
    virtual void NotifyDlgPrompt(std::uint32_t command);
    void ResetAnswerState();
    void ShowDocument();
    // The current document's controller and state, or null between documents.
    CQUOR* GetController() const noexcept { return m_controller; }
    CPromptState* GetState() const noexcept { return m_state; }
    bool IsShowing() const noexcept { return m_showing; }

    // --- history and messages (shared); nothing without a controller or a state
    virtual void EchoCommand(std::uint32_t commandId);
    virtual void ShowText(const krt::String& text, bool endInput);
    virtual void AppendToPrompt(const krt::String& text, bool endInput);
    virtual void ShowMessage(std::uint32_t stringId);
    virtual void ShowResumeMessage(std::uint32_t operationNumber);
    virtual void NotifyDlgPromptUserCommand(const char* text, bool replacesPrompt);
    // The last drawn point as the answer; its z is kept whenever the prompt accepts three components.
    virtual bool UseLastPoint();
    virtual void ShowInvalidInputMessage(bool noLastPoint);
    virtual void ShowRangeMessage();
    virtual bool GetInputValue(krt::CPolyValue& value);

    // --- answer evaluation
    void ProcessTypedInput(const krt::String& typed);
    bool AcceptEmptyAnswer(int parseResult);
    // Stores a typed number (count 1) or a point in world coordinates (count 2 or 3) as the answer, or shows why
    // not. A point keeps its whole world position, also at a 2D prompt.
    void ResolveInputPoint(const TParsedInput& input);

    // --- command entry
    // The command id of the line's command (aliases replaced, cycles guarded), or the idle command.
    std::uint32_t LookupCommand(krt::String& line, bool& cyclic);
    bool ResolveAlias(krt::String& word, krt::String& line);
    void ExecuteCommandById(const krt::String& line, std::uint32_t id);
    void ShowCyclicAliasError();
    bool GetCommandName(std::uint32_t id, krt::String& name) const;
    // Ends the running command (the controller's stopExecute) while one runs.
    void StopRunningCommand();
    static bool HasNoComma(std::string_view text) noexcept;
    // The part after the last blank.
    static krt::String KeepLastWord(const krt::String& line);
    // One of the host's commands that run while a command prompts (the one-shot snaps, coordinate entry).
    static bool IsTransparentHostCommand(const krt::String& word);
    // The idle prompt alone ("Comando: "): Enter there leaves no trace in the history.
    static bool IsBarePromptLine(const krt::String& line, std::uint32_t promptStringId);

    // --- keywords and the prompt line (shared by both windows)
    // Capitalises each keyword's shortest distinguishing prefix (entry 0 is the prompt and stays).
    static void CapitalizeKeywords(std::vector<TAction>& actions);
    // The leading characters of a keyword that are capital letters or no letters.
    static std::size_t CapitalRun(std::string_view keyword) noexcept;
    // How far the typed text agrees with the start of the keyword ignoring case; 0 when it is longer.
    static std::size_t MatchPrefixLength(std::string_view typed, std::string_view keyword) noexcept;
    // How far the typed text agrees with the keyword ignoring case; 0 when it does not cover the capital run.
    static std::size_t MatchKeyword(std::string_view typed, std::string_view keyword) noexcept;
    // The index of the keyword the typed text selects: a prefix covering at least its capital part; -1 none,
    // -2 ambiguous.
    static int FindKeyword(const std::vector<TAction>& actions, std::string_view typed);
    // "prompt o [Kw1/Kw2]: " with the default keyword's capital run in angle brackets before the colon; the
    // actions take the capitalised texts.
    static krt::String ComposePromptLine(std::vector<TAction>& actions, const TShortRange& counts,
                                         std::int32_t defaultOption);

protected:
    void AttachDocument(CQUOR* controller, CPromptState* state) noexcept;
    // lineText up to promptLength.
    krt::String PromptPart() const;
    // The text of the state's command prompt with ": " after it.
    krt::String CommandPrompt() const;
    // Writes the line in the input control into the history when UpdateState finds it answered: while a command
    // runs, and once more when the answer ended the command (unless the command already wrote it on its way
    // out, as an Enter that ends it does).
    void AddAnsweredLine(bool answeredCommand);
    // The history's last line is this one.
    bool HistoryEndsWith(const krt::String& line) const;

    krt::GWnd* m_parent;
    CQUOR* m_controller = nullptr;
    CPromptState* m_state = nullptr;
    bool m_showing = false;
    // A command typed on the line is being started (see SubmitTypedInput).
    bool m_startingCommand = false;
};
