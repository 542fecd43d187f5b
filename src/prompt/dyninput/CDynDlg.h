#pragma once
#include "platform/kit/String.h"
#include "platform/window/GWnd.h"
#include "prompt/cmdline/CEditCommand.h"

#include <cstdint>

class CDynWindowSet;

// The floating windows of the dynamic input: a frameless popup each with one control, placed beside the cursor.
// Positions and fonts given while hidden wait and are applied when shown.
class CDynDlgBase : public krt::GWnd
{
public:
    CDynDlgBase(CDynWindowSet& owner, int height, krt::GWnd* parent);

    virtual void CreateShow(bool show) = 0;
    virtual krt::GWnd* GetControl() = 0;
    virtual void SetSizeAndFont(int height, int fontTenths);
    virtual void ApplyPosition();
    void MoveTo(int x, int y);
    void SetVisible(bool show);

protected:
    CDynWindowSet* m_owner;
    int m_width = 20;
    int m_height;
    int m_left = 0;
    int m_top = 0;
    bool m_placePending = false;
};

// The command field of mode 0.
class CDynDlgEdit : public CDynDlgBase
{
public:
    using CDynDlgBase::CDynDlgBase;
    virtual void SetEditText(const krt::String& text, std::uint32_t& promptLength);
    virtual void SetText(const krt::String& text);
    void FitToText();
    bool IsTyped() const noexcept { return m_typed; }

protected:
    bool m_typed = false;
};

// A numeric field: x, y, z, length or angle; it may be locked (a padlock), marked invalid, and prefixed with
// "@" (relative), "#" (absolute) or "*" (star entry).
class CDynDlgEditDouble final : public CDynDlgEdit
{
public:
    CDynDlgEditDouble(CDynWindowSet& owner, int height, krt::GWnd* parent, int templateId);

    void CreateShow(bool show) override;
    krt::GWnd* GetControl() override;
    bool GetFieldValue(double& value, bool allowPrefix, bool angle) const;
    void SetFieldValue(double value, bool angle, bool degrees);
    void SetLocked(bool on);
    void ResetField();
    bool IsLocked() const noexcept { return m_locked; }

private:
    int m_templateId;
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
    CDynDlgStatic(CDynWindowSet& owner, int height, krt::GWnd* parent, bool optionsIcon);
    void CreateShow(bool show) override;
    krt::GWnd* GetControl() override;
    void SetText(const krt::String& text, bool messageIcon);

private:
    bool m_optionsIcon;
    bool m_messageIconShown = false;
};

// The option list: a click never changes the choice, the keys walk it.
class CDynDlgListBox final : public CDynDlgBase
{
public:
    CDynDlgListBox(CDynWindowSet& owner, int height, krt::GWnd* parent);
    void CreateShow(bool show) override;
    krt::GWnd* GetControl() override;
    void ApplyPosition() override;
    int GetSelectedIndex() const noexcept { return m_selected; }

private:
    int m_selected = -1;
};

// A field's text is valid: a number or "<angle" with a "°" or "G" suffix (either is read; the one written
// follows the converter's unit), optional prefixes, one sign only at the start of a number, one decimal point.
bool ValidateFieldText(const krt::String& text, bool acceptAny, bool allowPrefix);
