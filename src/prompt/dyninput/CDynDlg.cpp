/*
 * Implements the small windows of the dynamic input: a command field, numeric fields, one- or
 * two-line labels and an option list. A shared base owns the frame window, keeps position, size
 * and font, and applies them to the frame while it is shown; the derived classes supply the
 * control inside, its text and the painting. CreateShow must come first, as it makes the frame;
 * until then, and again after DestroyWindow, the methods find m_frame null and have no window to
 * act on. Fields and labels work out their width from their text, and fields ask the owning window
 * set to lay out the neighbours again when that width changes. The functions at the end check and
 * format the text of numeric fields, so that a value read by GetFieldValue can be written back by
 * SetFieldValue with its prefix.
 */
#include "prompt/dyninput/CDynDlg.h"

#include "core/CSystemVars.h"
#include "core/IAngleConverter.h"
#include "platform/kit/Numbers.h"
#include "platform/window/GDC.h"
#include "platform/window/GFocus.h"
#include "prompt/dyninput/CDynWindowSet.h"
#include "prompt/dyninput/DynControls.h"
#include "prompt/dyninput/DynIcons.h"
#include "prompt/protocol/CPromptState.h"

#include <QtCore/QTimer>
#include <QtGui/QFontMetrics>
#include <QtWidgets/QGraphicsOpacityEffect>
#include <QtWidgets/QPlainTextEdit>

#include <algorithm>
#include <charconv>
#include <cmath>

namespace {

using krt::GColor;

constexpr GColor kWhite(255, 255, 255);
constexpr GColor kBlack(0, 0, 0);
constexpr GColor kSelectionBack(49, 106, 197);
constexpr GColor kInvalidFrame(255, 0, 0);

QString ToQt(const krt::String& text)
{
    return QString::fromUtf8(text.c_str(), static_cast<qsizetype>(text.Size()));
}

// The parts of the dynamic input that may show a window at all.
bool MayShow()
{
    const CSystemVars& vars = CSystemVars::GetInstance();
    return vars.HasDynamicInput() && (vars.GetEnableDynCmd() || vars.GetEnableDynDim() || vars.GetEnableDynPnt());
}

// The text drawn inside rect, vertically centred, cut with an ellipsis where it does not fit.
void DrawFieldText(krt::GDC& dc, const QRect& rect, const krt::String& text, const QFont& font)
{
    const QFontMetrics metrics(font);
    const QString elided = metrics.elidedText(ToQt(text), Qt::ElideRight, std::max(0, rect.width()));
    dc.SelectFont(font);
    dc.SetBkMode(krt::GDC::BkMode::Transparent);
    const int y = rect.top() + (rect.height() - metrics.height()) / 2;
    dc.TextOut(QPoint(rect.left(), y), krt::String(elided.toUtf8().toStdString()));
}

} // namespace

// --- the base

CDynDlgBase::CDynDlgBase(CDynWindowSet& owner, int height, krt::GWnd* parent)
    : m_owner(&owner), m_parent(parent), m_height(height)
{}

CDynDlgBase::~CDynDlgBase()
{
    DestroyWindow(false);
}

// True just when a new frame was made, which tells CreateShow to put a control into it; a second
// call keeps the frame and its control. The opacity comes after m_frame is set, since SetOpacity
// does nothing without a frame.
bool CDynDlgBase::MakeFrame()
{
    if (m_frame)
        return false;
    m_frame = new CDynFrame(*this, m_owner->OverlayHost(m_parent));
    SetOpacity(CSystemVars::GetInstance().GetDynIdxOpacity());
    return true;
}

void CDynDlgBase::LayoutControl() {}

// With late set, the frame outlives this call until the event loop runs again; otherwise it goes
// at once. A second call finds no frame and returns, so destructors may call this freely.
void CDynDlgBase::DestroyWindow(bool late)
{
    if (!m_frame)
        return;
    CDynFrame* frame = m_frame;
    // Cleared before anything else, so that whatever is called back during the teardown already
    // sees a dialog without a window.
    m_frame = nullptr;
    frame->Detach();
    DetachControl();
    if (!late) {
        frame->DestroyWindow();
        return;
    }
    // The window may go inside its own field's key handler: it is hidden and cut off at once, deleted once
    // that handler has returned. The keys that follow go to the view, which hands them to the new field.
    QWidget* focus = krt::GFocus::Current();
    // Read before the frame is hidden, because hiding a widget that has the focus makes Qt move
    // the focus elsewhere.
    const bool hadFocus = focus && (focus == frame || frame->isAncestorOf(focus));
    frame->hide();
    if (hadFocus && !m_owner->GiveKeysToView())
        krt::GFocus::Set(nullptr);
    // The frame is also the timer's context: if its parent deletes it first, the call is dropped
    // and no dangling pointer is used.
    QTimer::singleShot(0, frame, [frame] { frame->DestroyWindow(); });
}

bool CDynDlgBase::HasWindow() const noexcept
{
    return m_frame != nullptr;
}

bool CDynDlgBase::IsVisible() const noexcept
{
    // isHidden tells whether the frame itself was hidden, so a frame that was shown still counts
    // as visible while its parent is not.
    return m_frame && !m_frame->isHidden();
}

void CDynDlgBase::Redraw()
{
    if (!m_frame)
        return;
    LayoutControl();
    m_frame->Invalidate();
    // Labels and the list return the frame as their control, and it has just been invalidated; a
    // separate control needs its own update.
    if (krt::GWnd* control = GetControl(); control && control != m_frame)
        control->update();
}

// Qt's window opacity works on top-level windows alone, so an overlay, being a child widget, gets
// a graphics effect instead, which is made once and then reused. Both take a fraction from 0 to 1,
// hence the division by 255.
void CDynDlgBase::SetOpacity(int percent)
{
    if (!m_frame)
        return;
    const double opacity = OpacityAlpha(percent) / 255.0;
    if (m_frame->IsOverlay()) {
        auto* effect = qobject_cast<QGraphicsOpacityEffect*>(m_frame->graphicsEffect());
        if (!effect) {
            effect = new QGraphicsOpacityEffect(m_frame);
            m_frame->setGraphicsEffect(effect);
        }
        effect->setOpacity(opacity);
    } else {
        m_frame->setWindowOpacity(opacity);
    }
    m_frame->Invalidate();
}

// The font is kept as a pointer and not copied, so it must stay alive until another one is set.
void CDynDlgBase::SetSizeAndFont(int height, const QFont* font)
{
    m_height = height;
    m_font = font;
    m_placePending = true;
    if (!m_frame)
        return;
    ApplyPosition();
    LayoutControl();
    m_placePending = false;
}

// A hidden frame is left alone: the members hold the new place and size, and SetVisible applies
// them when the frame is shown.
void CDynDlgBase::ApplyPosition()
{
    if (IsVisible()) {
        m_frame->PlaceOnScreen(m_left, m_top, m_width, m_height);
        LayoutControl();
    }
}

// The frame stands a little to the right of the given point and above it: (100, 100) puts its
// corner at (120, 95). Only the position changes, so the control needs no new layout.
void CDynDlgBase::MoveTo(int x, int y)
{
    m_left = x + 20;
    m_top = y - 5;
    if (IsVisible())
        m_frame->PlaceOnScreen(m_left, m_top, m_width, m_height);
    else
        m_placePending = true;
}

// Showing is refused while the settings allow no part of the dynamic input; hiding is not. A call
// that changes nothing returns early and does not raise the frame again.
void CDynDlgBase::SetVisible(bool show)
{
    if (!m_frame || (show && !MayShow()))
        return;
    if (show == IsVisible())
        return;
    if (!show) {
        m_frame->hide();
        return;
    }
    // The fonts must exist before CurrentFont is asked for one, and the frame is placed and laid
    // out before show, so that it does not appear at its old place first. A font given through
    // SetSizeAndFont is kept.
    m_owner->EnsureFonts();
    if (!m_font)
        m_font = m_owner->CurrentFont();
    m_frame->PlaceOnScreen(m_left, m_top, m_width, m_height);
    LayoutControl();
    m_placePending = false;
    m_frame->show();
    m_frame->raise();
}

// The width of the wider of two lines, split at the first "\r\n"; further breaks are not split.
// Without a font the answer is a fixed 100, so a width set before the first showing is
// provisional.
int CDynDlgBase::MeasureText(const krt::String& text) const
{
    if (!m_font)
        return 100;
    const QFontMetrics metrics(*m_font);
    const QString all = ToQt(text);
    const qsizetype split = all.indexOf(QStringLiteral("\r\n"));
    const QString first = split < 0 ? all : all.left(split);
    const QString second = split < 0 ? QString() : all.mid(split + 2);
    return std::max(metrics.horizontalAdvance(first), metrics.horizontalAdvance(second));
}

void CDynDlgBase::PaintFrame(CDynFrame& frame)
{
    krt::GPaintDC dc(frame);
    const CSystemVars& vars = CSystemVars::GetInstance();
    const QRect r(QPoint(0, 0), dc.Image().size());
    dc.FillRect(r, krt::GBrush(vars.GetDynClrFill()));
    dc.FrameRect(r, vars.GetDynClrTxt());
}

// --- the command field and the numeric fields

krt::GWnd* CDynDlgEdit::GetControl() const
{
    return Edit();
}

CDynDlgEdit::~CDynDlgEdit()
{
    // Done here as well as in the base: once the base destructor runs, virtual calls no longer
    // reach this class, and the edit would not be detached from this object. The base's own call
    // then finds no frame.
    DestroyWindow(false);
}

CDynEdit* CDynDlgEdit::Edit() const
{
    return m_frame ? m_edit.data() : nullptr;
}

// Uses m_edit and not Edit(): DestroyWindow has cleared m_frame by now, so Edit() would return
// null and the edit would keep its link to this dialog.
void CDynDlgEdit::DetachControl()
{
    if (m_edit)
        m_edit->Detach();
    m_edit = nullptr;
}

// The argument is ignored: the command field is asked to show on each call, and SetVisible still
// refuses when the settings do not allow it.
void CDynDlgEdit::CreateShow(bool show)
{
    (void)show;
    if (MakeFrame()) {
        // The field holds only what is typed: nothing in it is protected prompt.
        m_edit = new CDynEdit(*this, m_frame, m_height, true);
        m_edit->show();
    }
    SetVisible(true);
    m_typed = false;
}

void CDynDlgEdit::LayoutControl()
{
    CDynEdit* edit = Edit();
    if (!edit || !m_frame)
        return;
    if (m_font) {
        edit->setFont(*m_font);
        edit->Field().setFont(*m_font);
    }
    // The edit leaves one pixel on each side for the border that PaintFrame draws, and a strip on
    // the right for the lock. An unlocked frame of 100 by 20 gives an edit of 98 by 18; the lower
    // bound of 1 keeps a tiny frame from giving a negative size.
    const int right = IsLockedField() ? kLockIconSize + 3 : 0;
    edit->setGeometry(1, 1, std::max(1, m_frame->width() - 2 - right), std::max(1, m_frame->height() - 2));
    // The colours of the field: white while it has the keys, the fill colour of the set otherwise.
    const CSystemVars& vars = CSystemVars::GetInstance();
    const bool focused = m_owner->focused == this;
    QPalette palette = edit->Field().palette();
    palette.setColor(QPalette::Base, (focused ? kWhite : vars.GetDynClrFill()).ToQColor());
    palette.setColor(QPalette::Text, (focused ? kBlack : vars.GetDynClrTxt()).ToQColor());
    palette.setColor(QPalette::Highlight, kSelectionBack.ToQColor());
    palette.setColor(QPalette::HighlightedText, kWhite.ToQColor());
    edit->Field().setPalette(palette);
    edit->Field().setFrameShape(QFrame::NoFrame);
    edit->Field().setLineWrapMode(QPlainTextEdit::NoWrap);
}

void CDynDlgEdit::PaintFrame(CDynFrame& frame)
{
    krt::GPaintDC dc(frame);
    const CSystemVars& vars = CSystemVars::GetInstance();
    const QRect r(QPoint(0, 0), dc.Image().size());
    const bool focused = m_owner->focused == this;
    dc.FillRect(r, krt::GBrush(focused ? kWhite : vars.GetDynClrFill()));
    // The border is drawn after the fill, which would cover it. An invalid field keeps its normal
    // background and shows its state by the red border alone.
    dc.FrameRect(r, IsInvalidField() ? kInvalidFrame : vars.GetDynClrTxt());
    if (IsLockedField())
        DrawIcon(dc, DynIcon::Lock, r.right() - kLockIconSize - 2, (r.height() - kLockIconSize) / 2);
}

void CDynDlgEdit::SetEditText(const krt::String& text, std::uint32_t& promptLength)
{
    if (CDynEdit* edit = Edit()) {
        edit->SetPromptText(text, promptLength);
        // Handed back so that the caller goes on with the length the edit settled on, which may
        // differ from the one passed in.
        promptLength = edit->GetPromptLength();
    }
    FitToText();
}

void CDynDlgEdit::SetText(const krt::String& text)
{
    SetFieldText(text, false);
}

krt::String CDynDlgEdit::GetText() const
{
    const CDynEdit* edit = Edit();
    return edit ? edit->GetText() : krt::String();
}

// The "@@@" leaves room for further typing. A wholly selected text counts as empty, since the next
// character replaces it. The owner lays out the set afterwards because the neighbours depend on
// this width.
void CDynDlgEdit::FitToText(bool wholeSelected)
{
    m_width = MeasureText(wholeSelected ? krt::String("@@@") : GetText() + "@@@");
    if (IsLockedField())
        m_width += CDynDlgEditDouble::kLockWidth;
    ApplyPosition();
    m_owner->Relayout();
}

// Sets a text that comes from the program, with a narrower margin than FitToText leaves for
// typing. Unlike FitToText it does not ask the owner for a new layout.
void CDynDlgEdit::SetFieldText(const krt::String& text, bool lockMargin)
{
    // The fields follow every cursor move: an unchanged text is left as it is.
    if (CDynEdit* edit = Edit(); edit && edit->GetText() != text) {
        // Reached just when the text differs: setting the same text again would move the caret and
        // drop the selection.
        edit->SetPromptText(text, 0);
        edit->SetCaret(-1);
    }
    const char margin = CDynWindowSet::ValidSizeIndex(CSystemVars::GetInstance().GetDynIdxSize()) < 7 ? 'A' : ',';
    m_width = MeasureText(text + "@" + krt::String(std::string(1, margin)));
    if (lockMargin && IsLockedField())
        m_width += 15;
    ApplyPosition();
}

void CDynDlgEdit::SelectAll()
{
    if (CDynEdit* edit = Edit())
        edit->SelectAll();
}

void CDynDlgEdit::SetCaret(int position)
{
    if (CDynEdit* edit = Edit())
        edit->SetCaret(position);
}

bool CDynDlgEdit::HasSelection() const
{
    const CDynEdit* edit = Edit();
    return edit && edit->HasSelection();
}

bool CDynDlgEdit::IsWholeSelected() const
{
    const CDynEdit* edit = Edit();
    return edit && edit->IsWholeSelected();
}

CDynDlgEditDouble::CDynDlgEditDouble(CDynWindowSet& owner, int height, krt::GWnd* parent, int templateId)
    : CDynDlgEdit(owner, height, parent), m_templateId(templateId)
{
    m_numeric = true;
}

void CDynDlgEditDouble::CreateShow(bool show)
{
    if (MakeFrame()) {
        m_edit = new CDynEditDouble(*this, m_frame, m_height, true);
        m_edit->show();
    }
    m_typed = false;
    // Cleared on each call, also when the window already exists, so that a reused field does not
    // start with the lock, error state or prefix of its last use.
    m_locked = m_invalid = m_angleForm = m_relativePrefix = m_absolutePrefix = m_starPrefix = false;
    SetVisible(show);
}

void CDynDlgEditDouble::LayoutControl()
{
    CDynDlgEdit::LayoutControl();
}

void CDynDlgEditDouble::SetText(const krt::String& text)
{
    SetFieldText(text, m_angleForm);
}

void CDynDlgEditDouble::SetInvalid(bool invalid)
{
    if (m_invalid == invalid)
        return;
    m_invalid = invalid;
    Redraw();
}

// On failure value is left as it was. The prefix flags are taken from the full text even then, and
// SetFieldValue writes them back; without a window nothing changes at all. In angle form "<45°" is
// cut to "45" and gives 45; "@12.5" with allowPrefix gives 12.5.
bool CDynDlgEditDouble::GetFieldValue(double& value, bool allowPrefix, bool angle)
{
    if (!HasWindow())
        return false;
    const krt::String all = GetText();
    krt::String text = all;
    if (angle || m_angleForm) {
        // Left counts characters, so taking off one removes the whole "°" although it is two
        // bytes. The length check keeps a lone suffix in place, to be judged as it stands by
        // ValidateFieldText.
        if (text.Length() > 1 && (text.EndsWith("°") || text.EndsWith("G")))
            text = text.Left(text.Length() - 1);
        if (text.StartsWith("<"))
            text = text.Mid(1);
    }
    const CPromptState* state = m_owner->promptState;
    // While the current state has a default option, text that is no number is accepted too, and
    // value is then whatever krt_atof makes of it.
    const bool acceptAny = state && state->defaultOption != -1;
    bool ok = ValidateFieldText(text, acceptAny, allowPrefix);
    if (ok) {
        if (text.StartsWith("@") || text.StartsWith("#") || text.StartsWith("*"))
            text = text.Mid(1);
        value = krt::krt_atof(text.view());
    }
    m_relativePrefix = all.StartsWith("@");
    m_absolutePrefix = all.StartsWith("#");
    m_starPrefix = all.StartsWith("*");
    return ok;
}

void CDynDlgEditDouble::SetFieldValue(double value, bool angle, unsigned angleFormat)
{
    // The prefixes last read from the field are put back, so a field read as "@5" still begins
    // with "@" when a new value is written. The value itself counts as valid.
    const TFieldForm form{m_angleForm, m_relativePrefix, m_absolutePrefix, m_starPrefix};
    SetFieldText(FormatFieldValue(value, angle, angleFormat, form), m_angleForm);
    m_invalid = false;
}

void CDynDlgEditDouble::SetLocked(bool lock)
{
    // The typing mark is used up by each call, even one that changes nothing. The lock changes
    // just for a field that was being typed in or that holds a "*" value; other calls leave it
    // alone.
    const bool wasTyping = std::exchange(m_typing, false);
    if (!wasTyping && !m_starPrefix)
        return;
    if (m_locked == lock)
        return;
    m_locked = lock;
    // A relative change, which is why the test for an unchanged lock must come before it: a
    // repeated call would widen or narrow the field again.
    m_width += lock ? kLockWidth : -kLockWidth;
    ApplyPosition();
    m_owner->Relayout();
    Redraw();
}

void CDynDlgEditDouble::ResetField()
{
    // Must come before the flags are cleared, because SetLocked reads m_starPrefix to decide
    // whether it may change the lock.
    SetLocked(false);
    m_invalid = m_angleForm = m_relativePrefix = m_absolutePrefix = m_starPrefix = m_typed = false;
    Redraw();
}

// --- the labels

CDynDlgStatic::CDynDlgStatic(CDynWindowSet& owner, int height, krt::GWnd* parent, bool optionsIcon)
    : CDynDlgBase(owner, height, parent), m_optionsIcon(optionsIcon), m_lineHeight(height)
{}

void CDynDlgStatic::CreateShow(bool show)
{
    if (MakeFrame()) {
        // A label beside the cursor never takes a click: a quick move may end on it, and the click is the view's.
        m_frame->setAttribute(Qt::WA_TransparentForMouseEvents);
        // The attribute above works among the widgets of this process; a top-level frame needs the
        // window flag as well. Changing that flag hides a window in Qt, so it is done before
        // SetVisible.
        if (m_frame->isWindow())
            m_frame->setWindowFlag(Qt::WindowTransparentForInput);
    }
    m_messageIconShown = false;
    SetVisible(show);
}

krt::GWnd* CDynDlgStatic::GetControl() const
{
    return m_frame;
}

void CDynDlgStatic::SetSizeAndFont(int height, const QFont* font)
{
    // Kept apart from m_height, which SetText overwrites for a two-line text; a later one-line
    // text returns to this height.
    m_lineHeight = height;
    CDynDlgBase::SetSizeAndFont(height, font);
}

void CDynDlgStatic::SetText(const krt::String& text)
{
    // The limit is applied before the search for a line break, so a break beyond it no longer
    // makes the label two lines high.
    m_text = text.Length() > kTextLimit ? text.Left(kTextLimit) : text;
    m_width = MeasureText(m_text) + 8;
    if (m_messageIconShown)
        m_width += 15;
    if (m_optionsIcon && !m_owner->OptionList().Entries().empty())
        m_width += 15;
    if (m_text.Find("\r\n") == std::string::npos) {
        m_height = m_lineHeight;
    } else {
        const int lineSpacing = m_font ? QFontMetrics(*m_font).height() : m_lineHeight;
        // A font 16 high gives 2 * 16 + 4 = 36, which PaintFrame splits into two halves of 17
        // inside the border.
        m_height = 2 * lineSpacing + 4;
    }
    ApplyPosition();
    Redraw();
}

void CDynDlgStatic::ShowMessageIcon(bool show)
{
    if (m_messageIconShown == show)
        return;
    m_messageIconShown = show;
    // The label grows to the left: its left edge moves by as much as its width changes, so the
    // right edge stays where it was. The early return keeps a repeated call from shifting it
    // twice.
    m_width += show ? kIconMargin : -kIconMargin;
    m_left += show ? -kIconMargin : kIconMargin;
    ApplyPosition();
    Redraw();
}

void CDynDlgStatic::PaintFrame(CDynFrame& frame)
{
    krt::GPaintDC dc(frame);
    const CSystemVars& vars = CSystemVars::GetInstance();
    const QRect r(QPoint(0, 0), dc.Image().size());
    dc.FillRect(r, krt::GBrush(vars.GetDynClrFill()));
    int left = 1;
    if (m_messageIconShown) {
        DrawIcon(dc, DynIcon::Message, 1, (r.height() - kLockIconSize) / 2);
        left += kLockIconSize + 5;
    } else {
        // Without the icon the text is set in by the width of one space.
        left += QFontMetrics(m_font ? *m_font : frame.font()).horizontalAdvance(QLatin1Char(' '));
    }
    const bool options = m_optionsIcon && m_owner->mode != DynMode::Command && !m_owner->OptionList().Entries().empty();
    const int right = options ? kLockIconSize + 4 : 2;
    dc.SetTextColor(vars.GetDynClrTxt());
    const QFont font = m_font ? *m_font : frame.font();
    const std::size_t split = m_text.Find("\r\n");
    if (split == std::string::npos) {
        DrawFieldText(dc, QRect(left, 1, r.width() - left - right, r.height() - 2), m_text, font);
    } else {
        // For a height of 36 this is 17, so the lines start at 1 and 18 and each is centred in its
        // half.
        const int half = (r.height() - 2) / 2;
        const krt::String first(m_text.view().substr(0, split));
        const krt::String second(m_text.view().substr(split + 2));
        DrawFieldText(dc, QRect(left, 1, r.width() - left - right, half), first, font);
        DrawFieldText(dc, QRect(left, 1 + half, r.width() - left - right, half), second, font);
    }
    dc.FrameRect(r, vars.GetDynClrTxt());
    if (options)
        DrawIcon(dc, DynIcon::Options, r.right() - kLockIconSize - 2, (r.height() - kLockIconSize) / 2);
}

// --- the option list

CDynDlgListBox::CDynDlgListBox(CDynWindowSet& owner, int height, krt::GWnd* parent)
    : CDynDlgBase(owner, height, parent), m_itemHeight(height)
{}

void CDynDlgListBox::CreateShow(bool show)
{
    MakeFrame();
    SetVisible(show);
}

krt::GWnd* CDynDlgListBox::GetControl() const
{
    return m_frame;
}

void CDynDlgListBox::SetSizeAndFont(int height, const QFont* font)
{
    // The height of one entry; m_height becomes that of the whole list in ApplyPosition.
    m_itemHeight = height;
    CDynDlgBase::SetSizeAndFont(height, font);
}

// The size follows the entries: three entries at 18 give a height of 54, and the width is that of
// the widest text plus a margin. An empty list keeps its last size, so the frame does not shrink
// to nothing.
void CDynDlgListBox::ApplyPosition()
{
    if (!m_entries.empty()) {
        int widest = 0;
        for (const Entry& entry : m_entries)
            widest = std::max(widest, MeasureText(entry.text + "@@"));
        m_width = widest;
        m_height = m_itemHeight * static_cast<int>(m_entries.size());
    }
    CDynDlgBase::ApplyPosition();
}

void CDynDlgListBox::Clear()
{
    m_entries.clear();
    m_selected = -1;
    Redraw();
}

// An index past the end appends. Neither this nor Add resizes or repaints the list, and m_selected
// is not shifted, so the caller sets the size and the selection once the entries are in.
void CDynDlgListBox::Insert(std::size_t index, const krt::String& text, std::int32_t data)
{
    m_entries.insert(m_entries.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_entries.size())),
                     Entry{text, data});
}

void CDynDlgListBox::Add(const krt::String& text, std::int32_t data)
{
    m_entries.push_back(Entry{text, data});
}

void CDynDlgListBox::SetSelectedIndex(int index)
{
    // An index out of range clears the selection, so the -1 from FindData can be passed straight
    // in.
    m_selected = index >= 0 && index < static_cast<int>(m_entries.size()) ? index : -1;
    Redraw();
}

// The first match wins when several entries carry the same data; -1 means there is none.
int CDynDlgListBox::FindData(std::int32_t data) const
{
    for (std::size_t i = 0; i < m_entries.size(); ++i)
        if (m_entries[i].data == data)
            return static_cast<int>(i);
    return -1;
}

void CDynDlgListBox::OnClick()
{
    // The choice stays where the keys put it; the keys go back to the field.
    Redraw();
    // The cast gives null both when nothing is focused and when the focused dialog is no field;
    // the keyboard then stays where it is.
    if (auto* field = dynamic_cast<CDynDlgEdit*>(m_owner->focused))
        if (CDynEdit* edit = field->Edit())
            edit->TakeFocus();
}

void CDynDlgListBox::PaintFrame(CDynFrame& frame)
{
    krt::GPaintDC dc(frame);
    const CSystemVars& vars = CSystemVars::GetInstance();
    const QRect all(QPoint(0, 0), dc.Image().size());
    dc.FillRect(all, krt::GBrush(vars.GetDynClrFill()));
    const QFont font = m_font ? *m_font : frame.font();
    for (std::size_t i = 0; i < m_entries.size(); ++i) {
        const QRect item(0, static_cast<int>(i) * m_itemHeight, all.width(), m_itemHeight);
        dc.FrameRect(item, vars.GetDynClrTxt());
        if (static_cast<int>(i) == m_selected) {
            // The dot is a third of the entry's height and centred: an entry 18 high gets a dot of
            // 6, starting 6 below its top. The text begins at 12 whether or not the dot is drawn,
            // so the entries stay aligned.
            const int h = item.height();
            const int d = h / 3;
            // The chosen entry's dot in the text colour: black would vanish on the default dark fill.
            dc.SelectPen(krt::GPen(vars.GetDynClrTxt()));
            dc.SelectBrush(krt::GBrush(vars.GetDynClrTxt()));
            dc.Ellipse(QRect(item.left() + 2, item.top() + (h - d) / 2, d, d));
        }
        dc.SetTextColor(vars.GetDynClrTxt());
        DrawFieldText(dc, QRect(item.left() + 12, item.top(), item.width() - 13, item.height()), m_entries[i].text,
                      font);
    }
}

// --- field texts

bool ValidateFieldText(const krt::String& text, bool acceptAny, bool allowPrefix)
{
    if (text.IsEmpty())
        return false;
    // Character by character; the angle suffixes are two bytes ("°") or one ("G").
    const std::string_view s = text.view();
    const auto isDigit = [](char c) { return c >= '0' && c <= '9'; };
    constexpr std::string_view degree = "°";
    for (std::size_t i = 0; i < s.size(); ++i) {
        const char c = s[i];
        bool ok;
        if (c == '.' || c == '-') {
            // A point or minus needs a digit right after it, so "1." fails while ".5" and "-3"
            // pass.
            ok = i + 1 < s.size() && isDigit(s[i + 1]);
        } else if (c == '@' || c == '#' || c == '*') {
            ok = i == 0 && allowPrefix;
        } else if (c == '<') {
            ok = i == 0;
        } else if (c == 'G' || s.substr(i).starts_with(degree)) {
            const std::size_t size = c == 'G' ? 1 : degree.size();
            // The suffix must end the text and follow a digit. In "45°" it starts at byte 2 and is
            // two bytes long, which reaches the size of 4; the step below then skips its second
            // byte.
            ok = i + size == s.size() && i > 0 && isDigit(s[i - 1]);
            i += size - 1;
        } else {
            ok = isDigit(c);
        }
        if (!ok)
            return acceptAny;
    }
    return true;
}

krt::String FormatFieldValue(double value, bool angle, unsigned angleFormat, const TFieldForm& form)
{
    krt::String text;
    // The "*" form is a whole number, cut towards zero and padded to six places: 12.7 gives "*",
    // four spaces and "12". It returns at once, so no angle sign or other prefix is added.
    if (form.star) {
        char digits[16];
        const double whole = std::trunc(value);
        // The bound keeps the cast defined and the number within digits: 15 digits and a minus
        // sign fill its 16 bytes exactly. A larger, infinite or NaN value is written as 0.
        const long long n = std::isfinite(whole) && std::fabs(whole) < 1e15 ? static_cast<long long>(whole) : 0;
        const auto end = std::to_chars(digits, digits + sizeof digits, n).ptr;
        const std::string_view number(digits, static_cast<std::size_t>(end - digits));
        std::string star = "*";
        star.append(number.size() < 6 ? 6 - number.size() : 0, ' ');
        star += number;
        return krt::String(star);
    }
    text = krt::String::ValueOf(value, 3);
    if (angle || form.angleForm) {
        if (angleFormat == IAngleConverter::Degrees)
            text += "°";
        else if (angleFormat == IAngleConverter::Grads)
            text += "G";
    }
    // The signs go on from the inside out, so "<" stands next to the number and "@" or "#" before
    // it.
    if (form.angleForm)
        text = "<" + text;
    if (form.relative)
        text = "@" + text;
    if (form.absolute)
        text = "#" + text;
    return text;
}
