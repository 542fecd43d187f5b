#pragma once
#include "platform/window/GWnd.h"
#include "prompt/protocol/CPrompt.h"

#include <memory>

class CEditCommand;
class CEditCommandHistory;
class CQUOR;

// The command-line pane the host docks: a read-only history above a one-line command edit that shows the
// prompt followed by what the user types. It follows the current document and implements the prompt protocol.
class CDlgPrompt final : public CPrompt
{
public:
    explicit CDlgPrompt(krt::GWnd* parent);
    ~CDlgPrompt() override;

    bool IsCommandEdit(const krt::GWnd* wnd) const noexcept;
    CEditCommandHistory* GetHistoryEdit() const noexcept { return m_history.get(); }
    // The current document changed (registered with CQUORMetaClass).
    void OnCurrentCadChange(CQUOR* doc, bool active, bool closing);

    bool GetLineText(krt::String& text) override;
    void SetEditText(const krt::String& text, std::uint32_t& promptLength) override;
    bool IsEnabled() const override;
    void Enable(bool on) override;
    // Nothing while the state's input is disabled.
    void ShowLine(const krt::String& line, krt::GWnd* edit) override;
    void ShowState(bool redisplay) override;
    // "Comando: " followed by the text.
    void SetLineText(const krt::String* text) override;
    bool IsPromptVisible() const override;
    void OnLineKey(krt::GWnd* edit, krt::String& text, bool cancel) override;
    bool OnChar(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void FocusView() override;
    bool OnEnter(krt::GWnd* edit, krt::String& line) override;
    void AddHistoryLine(const krt::String& line, std::int32_t code) override;
    void UpdateState(bool showing) override;
    bool SubmitTypedInput(bool submit) override;
    void RecallHistory(std::int32_t step) override;
    // The shared protocol, as CPrompt writes it.
    void SetNextState(const std::vector<TAction>& actions, const TShortRange& counts, const TDoubleRange& range,
                      bool zeroAllowed, bool acceptEmpty) override;
    void NotifyDlgPrompt(std::uint32_t command) override;
    void EchoCommand(std::uint32_t commandId) override;
    void ShowText(const krt::String& text, bool endInput) override;
    void AppendToPrompt(const krt::String& text, bool endInput) override;
    void ShowMessage(std::uint32_t stringId) override;
    void ShowResumeMessage(std::uint32_t operationNumber) override;
    void NotifyDlgPromptUserCommand(const char* text, bool replacesPrompt) override;
    bool UseLastPoint() override;
    void ShowInvalidInputMessage(bool noLastPoint) override;
    void ShowRangeMessage() override;
    bool GetInputValue(krt::CPolyValue& value) const override;

    bool OwnsEdit(const krt::GWnd* edit) const override { return IsCommandEdit(edit); }
    bool HasFocus() const override;
    krt::GWnd* GetPane() const noexcept { return m_pane.get(); }

private:
    std::unique_ptr<krt::GWnd> m_pane;
    std::unique_ptr<CEditCommand> m_edit;
    std::unique_ptr<CEditCommandHistory> m_history;
};

// Makes the command-line pane and the dynamic input once per process; later calls return the existing pane.
class CCoolDialogBarCommands
{
public:
    static CDlgPrompt* Create(krt::GWnd* parent);
};
