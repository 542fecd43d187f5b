#pragma once
#include "platform/kit/CPolyValue.h"
#include "platform/kit/String.h"
#include "prompt/protocol/PromptTypes.h"

#include <cstdint>
#include <vector>

class CPromptInterface;
class CPromptState;
class CQUOR;
namespace krt {
class GWnd;
}

// An input window of the prompt protocol: the docked command line (CDlgPrompt) or the dynamic input beside the
// cursor (CDynInput). The shared slots implement the answer path once: a submitted line is parsed and
// evaluated against the current state and reaches the current operation as DoAction. Lengths are counted in
// characters. The shared slots are pure, each with one body in CPrompt that both windows call (or replace). A
// command that a typed answer finishes has ended by the time the key is released; a handler may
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
    // --- shared slots
    // False when the answer was rejected with a message.
    virtual bool OnEnter(krt::GWnd* edit, krt::String& line) = 0;
    // Code -1 command not found, -2 command disabled, others plain. The history is appended to.
    virtual void AddHistoryLine(const krt::String& line, std::int32_t code) = 0;
    virtual void UpdateState(bool showing) = 0;
    virtual bool SubmitTypedInput(bool submit) = 0;
    virtual void RecallHistory(std::int32_t step) = 0;
    virtual bool OnChar(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) = 0;
    virtual bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) = 0;
    virtual bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) = 0;
    virtual void FocusView() = 0;

    // --- the protocol, prompt side (shared)
    virtual void SetNextState(const std::vector<TAction>& actions, const TShortRange& counts, const TDoubleRange& range,
                              bool zeroAllowed, bool acceptEmpty) = 0;
    virtual void NotifyDlgPrompt(std::uint32_t command) = 0;
    void ResetAnswerState();
    void ShowDocument();
    // The current document's controller and state, or null between documents.
    CQUOR* GetController() const noexcept { return m_controller; }
    CPromptState* GetState() const noexcept { return m_state; }
    bool IsShowing() const noexcept { return m_showing; }

    // --- history and messages (shared); nothing without a controller or a state
    virtual void EchoCommand(std::uint32_t commandId) = 0;
    virtual void ShowText(const krt::String& text, bool endInput) = 0;
    virtual void AppendToPrompt(const krt::String& text, bool endInput) = 0;
    virtual void ShowMessage(std::uint32_t stringId) = 0;
    virtual void ShowResumeMessage(std::uint32_t operationNumber) = 0;
    virtual void NotifyDlgPromptUserCommand(const char* text, bool replacesPrompt) = 0;
    virtual bool UseLastPoint() = 0;
    virtual void ShowInvalidInputMessage(bool noLastPoint) = 0;
    virtual void ShowRangeMessage() = 0;
    virtual bool GetInputValue(krt::CPolyValue& value) const = 0;
    // Whether one of this window's controls is the given one.
    virtual bool OwnsEdit(const krt::GWnd* edit) const = 0;
    virtual bool HasFocus() const = 0;

    // --- answer evaluation. UseLastPoint keeps the last point's z whenever the prompt accepts three components.
    void ProcessTypedInput(const krt::String& typed);
    bool AcceptEmptyAnswer(int parseResult) const;

    // --- command entry
    // The command id of the line's command (aliases replaced, cycles guarded), or the idle command.
    std::uint32_t LookupCommand(krt::String& line, bool& cyclic) const;
    bool ResolveAlias(krt::String& word, krt::String& line) const;
    void ExecuteCommandById(const krt::String& line, std::uint32_t id);
    void ShowCyclicAliasError();
    bool GetCommandName(std::uint32_t id, krt::String& name) const;
    static bool HasNoComma(const krt::String& text);

    // --- keywords (shared by both windows)
    // Capitalises each keyword's shortest distinguishing prefix.
    static void CapitalizeKeywords(std::vector<TAction>& actions);
    // The index of the keyword the typed text selects: a prefix covering at least its capital part; -1 none,
    // -2 ambiguous.
    static int MatchKeyword(const std::vector<TAction>& actions, const krt::String& typed);

protected:
    void AttachDocument(CQUOR* controller, CPromptState* state) noexcept;

    // The command line's history window: the dynamic input fetches it from the prompt interface at each use.
    krt::GWnd* m_parent;
    CQUOR* m_controller = nullptr;
    CPromptState* m_state = nullptr;
    bool m_showing = false;
};
