#pragma once
#include "core/CQUORMetaClass.h"
#include "core/ISystemVarsListener.h"
#include "platform/geometry/Point.h"
#include "prompt/protocol/CPrompt.h"

#include <memory>
#include <optional>

class COperationSkeletonMark;
class CDynWindowSet;
class CQUOR;

// The prompt beside the cursor: one command field between commands; while a command asks, its prompt, the
// keywords in a list and numeric fields that follow the cursor and that the user may overwrite. It composes the
// same line the command line would have held and hands it to the shared answer path. One per process, made
// with the command line. It keeps no pointer to the history window: it fetches it at each use.
class CDynInput final : public INotifierCadChange, public CPrompt, public IDynInputControl
{
public:
    enum class Mode : std::uint32_t
    {
        Command = 0,     // no command runs
        FirstInput = 1,  // a command asks for its first input
        FurtherInput = 2 // a point was already given: length and angle fields too
    };

    explicit CDynInput(krt::GWnd* parent);
    ~CDynInput() override;

    // The one instance, or null before the command line made it.
    static CDynInput* GetInstance() noexcept;

    void OnCurrentCadChange(CQUOR* doc, bool active, bool closing) override;
    void OnCurrentOperationChange(CQUOR* doc) override;
    // Whether the dynamic input answers the current prompt (forNewState: the prompt SetNextState is making).
    bool IsDynInputActive(bool forNewState) const;
    bool HasDynInputFocus() const;
    // The settings' switches, applied at once while the host allows the dynamic input.
    void SetDynamicInput(bool on) override;
    void SetOpacity(int percent) override;
    void SetSizeIndex(int index) override;
    // The host's availability flag (EnableDynamicInput); the prompt slot Enable does nothing here.
    void SetHostEnabled(bool on) noexcept { m_hostEnabled = on; }
    bool IsHostEnabled() const noexcept { return m_hostEnabled; }
    // False while the focused numeric field has typed text: the cursor stands still while the user types.
    bool AcceptsMouseMove() const;
    void OnMouseMove(int screenX, int screenY);
    // Constrains the operation's current point by the locked fields (in the input plane, then to world).
    void TrackPoint(krt::geom::PNT_3D& point);
    // A left click: TrackPoint, then the answer the fields give for the clicked point is kept. The command writes
    // its line only once it has taken the point, when that point is already its last one (or the command is
    // over), so the line is written with what was answered at the click.
    void TrackClick(krt::geom::PNT_3D& point);
    void AddSkeletonItems(COperationSkeletonMark& mark);
    CDynWindowSet& Windows() const noexcept { return *m_windows; }

    bool GetLineText(krt::String& text) override;
    void SetEditText(const krt::String& text, std::uint32_t& promptLength) override;
    bool IsEnabled() const override;
    void Enable(bool on) override { (void)on; }
    void ShowLine(const krt::String& line, krt::GWnd* edit) override;
    void ShowState(bool redisplay) override;
    void SetLineText(const krt::String* text) override;
    void OnLineKey(krt::GWnd* edit, krt::String& text, bool cancel) override;
    bool OnEnter(krt::GWnd* edit, krt::String& line) override;
    void AddHistoryLine(const krt::String& line, std::int32_t code) override;
    void UpdateState(bool showing) override;
    // Typed text in the floating fields is never submitted by a click.
    bool SubmitTypedInput(bool) override { return true; }
    void RecallHistory(std::int32_t step) override;
    bool OnChar(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    bool OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    bool OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void FocusView() override;

    bool OwnsEdit(const krt::GWnd* edit) const override;
    bool HasFocus() const override { return HasDynInputFocus(); }

    // The switch is on and the host allows the dynamic input: every hook needs both.
    bool IsOn() const;

private:
    // A key message to the focused field's edit; false without one.
    // Back in a document whose command waits: the fields for its prompt again.
    void ResumeCommandFields();
    bool SendToField(std::uint32_t message, std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);

    krt::String m_commandPrompt;
    // The line being answered, as it was sent or as the answer path rewrote it.
    krt::String m_submitted;
    // The line a click answered, until the mouse moves, a line is typed or the document changes: one click
    // answers one prompt, so it goes into the history once, however often the command updates its prompt.
    struct ClickAnswer
    {
        krt::String line;
        bool written = false;
    };
    std::optional<ClickAnswer> m_clickAnswer;
    // The answered line being written was neither typed nor clicked.
    bool m_promptOnly = false;
    std::unique_ptr<CDynWindowSet> m_windows;
    bool m_pendingSwitch = false;
    bool m_hostEnabled = true;
};
