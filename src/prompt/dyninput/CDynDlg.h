#pragma once
#include "platform/kit/String.h"
#include "platform/window/GWnd.h"
#include "prompt/cmdline/CEditCommand.h"
#include "prompt/dyninput/DynControls.h"

#include <QtCore/QPointer>
#include <QtGui/QFont>

#include <cstdint>
#include <vector>

class CDynWindowSet;

// One floating window of the dynamic input: the state of the window (size, position, flags) lives as long as the
// window set; its frame, a frameless translucent window with one control, is made on first use and may be
// destroyed and made again at any time, also inside the control's own key handler (the frame is then deleted
// once that handler has returned). Positions and fonts given while hidden wait and are applied when shown.
// Positions are screen pixels.
class CDynDlgBase
{
public:
    CDynDlgBase(CDynWindowSet& owner, int height, krt::GWnd* parent);
    CDynDlgBase(const CDynDlgBase&) = delete;
    CDynDlgBase& operator=(const CDynDlgBase&) = delete;
    virtual ~CDynDlgBase();

    // Makes the frame and its control when missing (with the current font), then SetVisible(show).
    virtual void CreateShow(bool show) = 0;
    // The control inside the frame, or null without a frame.
    virtual krt::GWnd* GetControl() const = 0;
    virtual void SetSizeAndFont(int height, const QFont* font);
    // Moves and sizes a visible frame to left, top, width, height.
    virtual void ApplyPosition();
    // The window's left edge goes 20 pixels right of x, its top 5 pixels above y.
    void MoveTo(int x, int y);
    // Showing is refused unless the dynamic input and one of its parts are switched on.
    void SetVisible(bool show);
    // Hides the frame without the show test (hiding is always allowed).
    void Hide() { SetVisible(false); }
    // Late: hidden and detached now, deleted from the event loop (the default, safe inside the window's own
    // handlers); else at once.
    void DestroyWindow(bool late = true);
    bool HasWindow() const noexcept;
    bool IsVisible() const noexcept;
    void Redraw();
    void SetOpacity(int percent);

    int Width() const noexcept { return m_width; }
    int Height() const noexcept { return m_height; }
    int Left() const noexcept { return m_left; }
    int Top() const noexcept { return m_top; }
    void SetWidth(int width) noexcept { m_width = width; }
    CDynWindowSet& Owner() const noexcept { return *m_owner; }
    CDynFrame* Frame() const noexcept { return m_frame; }
    // How the frame paints itself around its control.
    virtual void PaintFrame(CDynFrame& frame);

protected:
    // Makes the frame when it is missing; true when it was made now.
    bool MakeFrame();
    // The control was made inside the frame: it gets the font and fills the frame (inside its one-pixel border).
    virtual void LayoutControl();
    // The widest of the text's first two lines ("\r\n" separated) in the control's font; 100 without a font.
    int MeasureText(const krt::String& text) const;
    // The control no longer reaches this window (its frame is going).
    virtual void DetachControl() {}

    CDynWindowSet* m_owner;
    krt::GWnd* m_parent;
    QPointer<CDynFrame> m_frame;
    const QFont* m_font = nullptr;
    int m_width = 20;
    int m_height;
    int m_left = 0;
    int m_top = 0;
    bool m_placePending = false;
};

// The command field, while no command runs; also the base of the numeric fields.
class CDynDlgEdit : public CDynDlgBase
{
public:
    using CDynDlgBase::CDynDlgBase;
    // The edit is detached before its frame goes.
    ~CDynDlgEdit() override;

    void CreateShow(bool show) override;
    krt::GWnd* GetControl() const override;
    CDynEdit* Edit() const;
    // The prompt-protected text with the caret at its end, then FitToText.
    virtual void SetEditText(const krt::String& text, std::uint32_t& promptLength);
    virtual void SetText(const krt::String& text);
    // The control's text, empty without a window.
    krt::String GetText() const;
    // Width to the text plus "@@@"; only "@@@" when the whole text is selected and the key is not Left or Right.
    void FitToText(bool wholeSelected = false);
    // The control gets the text and the window the width of text + "@" + a margin character.
    void SetFieldText(const krt::String& text, bool lockMargin);
    void SelectAll();
    void SetCaret(int position);
    bool HasSelection() const;
    bool IsWholeSelected() const;
    bool IsTyped() const noexcept { return m_typed; }
    void SetTyped(bool typed) noexcept { m_typed = typed; }
    bool IsNumeric() const noexcept { return m_numeric; }
    void PaintFrame(CDynFrame& frame) override;

protected:
    virtual bool IsLockedField() const { return false; }
    virtual bool IsInvalidField() const { return false; }
    void LayoutControl() override;
    void DetachControl() override;

    QPointer<CDynEdit> m_edit;
    bool m_typed = false;
    bool m_numeric = false;
};

// A numeric field: x, y, z, length or angle; it may be locked (a padlock), marked invalid, and prefixed with
// "@" (relative), "#" (absolute) or "*" (star entry).
class CDynDlgEditDouble final : public CDynDlgEdit
{
public:
    // The padlock's width, added to a locked field.
    static constexpr int kLockWidth = 11;

    CDynDlgEditDouble(CDynWindowSet& owner, int height, krt::GWnd* parent, int templateId);

    void CreateShow(bool show) override;
    void SetText(const krt::String& text) override;
    // The value of the text; an angle loses a "°" or "G" suffix and one leading "<". Sets the prefix flags from
    // the text's first character.
    bool GetFieldValue(double& value, bool allowPrefix, bool angle);
    // An angle is written in the unit of the converter's format (IAngleConverter::Format).
    void SetFieldValue(double value, bool angle, unsigned angleFormat);
    // Only acts after typing (or in star entry).
    void SetLocked(bool lock);
    void ResetField();
    bool IsLocked() const noexcept { return m_locked; }
    bool IsInvalid() const noexcept { return m_invalid; }
    void SetInvalid(bool invalid);
    bool IsAngleForm() const noexcept { return m_angleForm; }
    void SetAngleForm(bool on) noexcept { m_angleForm = on; }
    bool HasRelativePrefix() const noexcept { return m_relativePrefix; }
    bool HasAbsolutePrefix() const noexcept { return m_absolutePrefix; }
    bool HasStarPrefix() const noexcept { return m_starPrefix; }
    void SetStarPrefix(bool on) noexcept { m_starPrefix = on; }
    int TemplateId() const noexcept { return m_templateId; }
    // Whether a key went into the control since the last lock change.
    bool IsTyping() const noexcept { return m_typing; }
    void SetTyping(bool on) noexcept { m_typing = on; }

protected:
    bool IsLockedField() const override { return m_locked; }
    bool IsInvalidField() const override { return m_invalid; }
    void LayoutControl() override;

private:
    int m_templateId;
    bool m_typing = false;
    bool m_locked = false;
    bool m_invalid = false;
    bool m_angleForm = false;
    bool m_relativePrefix = false;
    bool m_absolutePrefix = false;
    bool m_starPrefix = false;
};

// A label: the prompt text or a message, with the options or the warning icon.
class CDynDlgStatic final : public CDynDlgBase
{
public:
    // The room a message icon takes on the left: three icon widths.
    static constexpr int kIconMargin = 33;
    // The most characters a label holds.
    static constexpr std::size_t kTextLimit = 345;

    CDynDlgStatic(CDynWindowSet& owner, int height, krt::GWnd* parent, bool optionsIcon);
    void CreateShow(bool show) override;
    krt::GWnd* GetControl() const override;
    void SetSizeAndFont(int height, const QFont* font) override;
    void SetText(const krt::String& text);
    krt::String GetText() const { return m_text; }
    // The warning icon on the left: the label grows by the margin to the left, its right edge staying.
    void ShowMessageIcon(bool show);
    bool IsMessageIconShown() const noexcept { return m_messageIconShown; }
    bool HasOptionsIcon() const noexcept { return m_optionsIcon; }
    void PaintFrame(CDynFrame& frame) override;

private:
    bool m_optionsIcon;
    bool m_messageIconShown = false;
    int m_lineHeight;
    krt::String m_text;
};

// The option list: a click never changes the choice, the keys walk it.
class CDynDlgListBox final : public CDynDlgBase
{
public:
    struct Entry
    {
        krt::String text;
        std::int32_t data;
    };

    CDynDlgListBox(CDynWindowSet& owner, int height, krt::GWnd* parent);
    void CreateShow(bool show) override;
    krt::GWnd* GetControl() const override;
    void SetSizeAndFont(int height, const QFont* font) override;
    void ApplyPosition() override;
    void PaintFrame(CDynFrame& frame) override;

    void Clear();
    void Insert(std::size_t index, const krt::String& text, std::int32_t data);
    void Add(const krt::String& text, std::int32_t data);
    const std::vector<Entry>& Entries() const noexcept { return m_entries; }
    int GetSelectedIndex() const noexcept { return m_selected; }
    void SetSelectedIndex(int index);
    // The index of the entry with that item data, -1 when none.
    int FindData(std::int32_t data) const;
    // A click: the choice stays, the focus goes back to the focused field.
    void OnClick();

private:
    std::vector<Entry> m_entries;
    int m_itemHeight;
    int m_selected = -1;
};

// A field's text is valid: a number or "<angle" with a "°" or "G" suffix (either is read; the one written
// follows the converter's unit), optional prefixes, one sign only at the start of a number, one decimal point.
// An invalid text is accepted all the same with acceptAny (a keyword where a default keyword is set).
bool ValidateFieldText(const krt::String& text, bool acceptAny, bool allowPrefix);
// The flags of a field text besides its number.
struct TFieldForm
{
    bool angleForm = false;
    bool relative = false;
    bool absolute = false;
    bool star = false;
};
// The text of a field value: "%.3f", for an angle with the suffix of its unit ("°" degrees, "G" grads, none for
// radians), in star entry "*" and the integer part in six places; then "<", "@" and "#" as the form says.
krt::String FormatFieldValue(double value, bool angle, unsigned angleFormat, const TFieldForm& form);
// Window opacity in percent as an alpha of 0 to 255 (80 gives 204).
constexpr int OpacityAlpha(int percent) noexcept
{
    return percent < 0 ? 0 : percent > 100 ? 255 : percent * 255 / 100;
}
