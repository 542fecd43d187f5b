#pragma once
#include "platform/window/GWnd.h"

#include <cstdint>
#include <functional>

class QPlainTextEdit;
class QTextDocument;

// The one-line command edit: the prompt part is protected (every edit that would touch the first promptLength
// characters is refused: typing, deleting, cutting, pasting or dragging a selection into it), Up and Down
// recall, and Enter, Space, Tab and Esc end the line. The text lives in a plain-text field inside the window,
// which has the keyboard while the edit has the focus; its key-downs pass this window's pre-translate hook
// first. Lengths and positions count characters.
class CEditCommand : public krt::GWnd
{
public:
    // The most characters the edit holds.
    static constexpr std::uint32_t kTextLimit = 345;

    CEditCommand(krt::GWnd* parent, int lineHeight, bool noProtection);
    ~CEditCommand() override;

    // The text with its protected prompt length (0: the whole text); the caret goes to the end.
    void SetPromptText(const krt::String& text, std::uint32_t promptLength);
    std::uint32_t GetPromptLength() const noexcept { return m_promptLength; }
    krt::String GetText() const;
    // Whether an edit of the characters [start, end) (a caret when equal, deleting backwards when back) would
    // touch the prompt.
    bool TouchesPrompt(std::uint32_t start, std::uint32_t end, bool back) const noexcept;
    // How many lines the text takes at the edit's width.
    int GetLineCount() const;
    int GetLineHeight() const noexcept { return m_lineHeight; }
    // Called whenever the text changed (the pane grows or shrinks the edit).
    void SetOnTextChanged(std::function<void()> handler) { m_onTextChanged = std::move(handler); }
    bool HasKeyboard() const;
    // The edit has the keyboard because the user clicked into it, not for keys it was handed.
    bool HasKeyboardOfItsOwn() const { return m_keyboardGiven && HasKeyboard(); }
    QPlainTextEdit& Field() const noexcept;

    virtual void TakeFocus();
    // A line-ending key or one of the filtered keys; true when taken.
    virtual bool OnCommandKey(std::uint8_t key);

    bool PreTranslateMessage(krt::GMsg& msg) override;

protected:
    // Key messages sent to the edit itself (from the view through the prompt).
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
    void OnSize(std::uint32_t type, int cx, int cy) override;
    // Home, Backspace, Left, Up and Down; true when handled.
    bool FilterKey(std::uint32_t key);
    // The host's sink sees every key-down first; false keeps it from the edit.
    bool OfferKeyToHost(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags);
    // The mouse left the field: the view takes the keyboard back.
    virtual void OnFieldLeave();

    // Whether the caret goes to the end whenever the field gets the keyboard (the command line's rule).
    bool m_caretToEndOnFocus = true;

private:
    class CField;
    friend class CField;
    // TouchesPrompt on the field's own positions.
    bool TouchesPositions(int start, int end, bool back) const;
    // The prompt's length in the field's own positions.
    int PromptEnd() const;

    bool m_noProtection;
    krt::String m_promptText;
    int m_lineHeight;
    std::uint32_t m_promptLength = 0;
    bool m_mouseLeft = false;
    bool m_keyboardGiven = false; // by the user's click; kept while another window is active
    QPointer<QWidget> m_previousFocus;
    CField* m_field;
    std::function<void()> m_onTextChanged;
};

// The read-only history above the command edit; its text is appended to, never set whole but when the document
// changes. Keys typed while it has the focus go on to the command line; Ctrl+C copies its selection.
class CEditCommandHistory final : public krt::GWnd
{
public:
    CEditCommandHistory(krt::GWnd* parent, CEditCommand& edit);
    ~CEditCommandHistory() override;
    // Appends the text as it stands ("\r\n" separates lines) and scrolls to the last line.
    void AppendText(const krt::String& text);
    // Shows the text whole and scrolls to its last line. A history grows for as long as the host runs, and
    // laying a long one out again takes a good part of a second: the text shown already, or the one shown just
    // before it (the document switched to another, or to none, and back), is shown again without being laid out
    // anew.
    void SetWholeText(const krt::String& text);
    krt::String GetText() const;
    QPlainTextEdit& View() const noexcept { return *m_view; }

    bool PreTranslateMessage(krt::GMsg& msg) override;

protected:
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnKeyUp(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
    void OnSize(std::uint32_t type, int cx, int cy) override;

private:
    void ScrollToEnd();
    // The view shows the document, which this window owns; the one it showed is kept as the spare.
    void Show(QTextDocument* document);

    CEditCommand* m_edit;
    QPlainTextEdit* m_view;
    krt::String m_shownText; // as given, with "\r\n" between lines
    QTextDocument* m_spare = nullptr;
    krt::String m_spareText;
};
