#pragma once
#include "prompt/cmdline/CEditCommand.h"

#include <cstdint>

class CDynDlgBase;
class CDynDlgEdit;
class CDynDlgEditDouble;

// The frame of one floating window: frameless, never activated, painted by its dialog. With a parent it is an
// overlay inside the parent's top-level window (which also serves where windows cannot place themselves);
// without one a tool window of its own. The dialog detaches before it destroys the frame, since the deletion
// may wait for a running handler.
class CDynFrame final : public krt::GWnd
{
public:
    CDynFrame(CDynDlgBase& dialog, QWidget* overlayHost);
    void Detach() noexcept { m_dialog = nullptr; }
    CDynDlgBase* Dialog() const noexcept { return m_dialog; }
    bool IsOverlay() const noexcept { return m_overlay; }
    // Moves the frame so that its top-left corner is at the screen point, sized as given.
    void PlaceOnScreen(int left, int top, int width, int height);

    void OnPaint() override;
    void OnLButtonDown(std::uint32_t flags, QPoint point) override;

private:
    CDynDlgBase* m_dialog;
    bool m_overlay;
};

// The edit of the command field and of the numeric fields: the command line's edit, with keys as the fields
// take them, the caret kept when the mouse leaves, and the view told when it takes the focus.
class CDynEdit : public CEditCommand
{
public:
    CDynEdit(CDynDlgEdit& dialog, krt::GWnd* parent, int lineHeight, bool noProtection);
    void Detach() noexcept { m_dialog = nullptr; }
    CDynDlgEdit* Dialog() const noexcept { return m_dialog; }
    bool HasSelection() const;
    bool IsWholeSelected() const;
    void SelectAll();
    void SetCaret(int position);

    void TakeFocus() override;
    // A character that switches fields (",", "<", "@", "#", "*"); true when it was taken. The characters, not
    // the keys, decide, so that every keyboard layout works alike.
    virtual bool OnFieldChar(char32_t character)
    {
        (void)character;
        return false;
    }

protected:
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
    void OnFieldLeave() override {}
    // Characters typed straight into the field (it has the keyboard) pass OnFieldChar first.
    bool eventFilter(QObject* watched, QEvent* event) override;
    // The keys shared by all fields once the field keys did not take them.
    void GenericKeyDown(std::uint32_t key, std::uint32_t flags);

    CDynDlgEdit* m_dialog;
};

// The edit of a numeric field: Tab, the comma, "<", "@", "#" and "*" cycle the fields, Enter, Space and Esc end
// the line with the composed answer.
class CDynEditDouble final : public CDynEdit
{
public:
    using CDynEdit::CDynEdit;
    bool OnCommandKey(std::uint8_t key) override;
    bool PreTranslateMessage(krt::GMsg& msg) override;
    bool OnFieldChar(char32_t character) override;

protected:
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;

private:
    CDynDlgEditDouble* Field() const;
    // Enter, Space or Esc: the answer composed from the fields goes out; false when an invalid field kept it
    // back (only where blocking was asked).
    bool EndLine(std::uint32_t key, bool blockInvalid);
    // Tab takes the field's value and moves on; Enter, Space and Esc end the line. True when the key was one.
    bool LineKey(std::uint32_t key, bool blockInvalid);

    // The field took the keyboard itself: the view is told when it gives it back.
    bool m_tookFocus = false;
};
