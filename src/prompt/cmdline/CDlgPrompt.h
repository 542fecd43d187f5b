#pragma once
#include "core/CQUORMetaClass.h"
#include "platform/window/GWnd.h"
#include "prompt/protocol/CPrompt.h"

#include <memory>

class CEditCommand;
class CEditCommandHistory;
class CQUOR;

// The command-line pane the host docks: a read-only history above a one-line command edit that shows the
// prompt followed by what the user types, and grows upward when its text wraps. It follows the current
// document and implements the prompt protocol; the answer path is CPrompt's.
class CDlgPrompt final : public CPrompt, public INotifierCadChange
{
public:
    // The pane's resource id, kept as the host knows it.
    static constexpr std::uint32_t kResourceId = 10585;

    explicit CDlgPrompt(krt::GWnd* parent);
    ~CDlgPrompt() override;

    bool IsCommandEdit(const krt::GWnd* wnd) const noexcept;
    CEditCommand* GetCommandEdit() const noexcept { return m_edit; }
    CEditCommandHistory* GetHistoryEdit() const noexcept override { return m_history; }
    krt::GWnd* GetPane() const noexcept { return m_pane.get(); }

    // INotifierCadChange: the current document changed.
    void OnCurrentCadChange(CQUOR* doc, bool active, bool closing) override;
    void OnCurrentOperationChange(CQUOR* doc) override { (void)doc; }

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
    bool OwnsEdit(const krt::GWnd* edit) const override { return IsCommandEdit(edit); }
    bool HasFocus() const override;

    // Lays the two edits out in the pane: the command edit at the bottom, as tall as its lines need.
    void Layout();
    // The command edit shows the current state's prompt line again, composed as the command line composes it,
    // without what was typed after it: the dynamic input was switched on or off, and the line it may have
    // composed into the state, or the text left in the edit, must not outlast the switch.
    void ShowStatePrompt();

private:
    class CPane;

    // The height of the command edit for a number of lines.
    int EditHeight(int lines) const;
    bool SendToEdit(std::uint32_t message, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    // The state's prompt line is composed and shown.
    void ShowComposedLine();

    std::unique_ptr<krt::GWnd> m_pane;
    CEditCommand* m_edit;           // owned by the pane
    CEditCommandHistory* m_history; // owned by the pane
    int m_editLines = 1;
};

// Makes the command-line pane and the dynamic input once per process; later calls return the existing pane.
class CCoolDialogBarCommands
{
public:
    static CDlgPrompt* Create(krt::GWnd* parent);
    // The pane made by Create, or null.
    static CDlgPrompt* GetCommandLine();
    // The pane made by Create goes (the host's docking bar closes).
    static void Destroy();
    // The dynamic input made by Create goes (module shutdown).
    static void DestroyDynamicInput();
};
