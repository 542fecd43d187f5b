#pragma once
#include "platform/window/GWnd.h"

#include <cstdint>

class CPromptInterface;

// The one-line command edit: the prompt part is protected (every edit that would touch the first promptLength
// characters is refused: typing, deleting, cutting, pasting or dragging a selection into it), Up and Down
// recall, and Enter, Space, Tab and Esc end the line. Tab and Space reach it; lengths count characters.
class CEditCommand : public krt::GWnd
{
public:
    CEditCommand(krt::GWnd* parent, int lineHeight, bool noProtection);

    // The text with its protected prompt length (0: the whole text); the caret goes to the end.
    void SetPromptText(const krt::String& text, std::uint32_t promptLength);
    std::uint32_t GetPromptLength() const noexcept { return m_promptLength; }
    // Whether an edit of the characters [start, end) (a caret when equal, deleting backwards when back) would
    // touch the prompt.
    bool TouchesPrompt(std::uint32_t start, std::uint32_t end, bool back) const noexcept;

    virtual void TakeFocus();
    // A line-ending key; true when taken.
    virtual bool OnCommandKey(std::uint8_t key);

protected:
    void OnKeyDown(std::uint32_t key, std::uint32_t repeat, std::uint32_t flags) override;
    void OnChar(std::uint32_t character, std::uint32_t repeat, std::uint32_t flags) override;
    void OnLButtonDown(std::uint32_t flags, QPoint point) override;
    void OnMouseLeave() override;

private:
    void UpdatePromptEnd();

    bool m_noProtection;
    krt::String m_promptText;
    QPoint m_promptEnd;
    int m_lineHeight;
    std::uint32_t m_promptLength = 0;
    bool m_mouseLeft = false;
    krt::GWnd* m_previousFocus = nullptr;
};

// The read-only history above the command edit; its text is appended to, never set whole.
class CEditCommandHistory final : public krt::GWnd
{
public:
    CEditCommandHistory(krt::GWnd* parent, CEditCommand& edit);
    void AppendLine(const krt::String& line);
    void SetWholeText(const krt::String& text);

private:
    CEditCommand* m_edit;
};
