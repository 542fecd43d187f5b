// The field cycle of the dynamic input: Tab takes and locks a field's value and moves on; the comma, "<", "@",
// "#" and "*" switch between coordinate, polar and dimension entry.
#include "prompt/dyninput/CDynWindowSet.h"

#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "prompt/dyninput/CDynDlg.h"
#include "prompt/dyninput/DynControls.h"
#include "prompt/protocol/CPrompt.h"
#include "prompt/protocol/CPromptState.h"
#include "view/CQUORView.h"

namespace {

// An angle field's text without its unit suffix.
krt::String WithoutSuffix(const krt::String& text)
{
    if (text.EndsWith("°") || text.EndsWith("G"))
        return text.Left(text.Length() - 1);
    return text;
}

} // namespace

// Outside command mode the selection is cleared before the list is hidden, because
// ComposeDynInputText reads the selected index whether or not the list is visible. A prompt with
// counts 0 to 0 takes keywords alone, so its list stays.
void CDynWindowSet::HideListOrMessage()
{
    if (mode != DynMode::Command) {
        const bool keywordsOnly = promptState && promptState->countRange.min == 0 && promptState->countRange.max == 0;
        if (!keywordsOnly && m_optionList->IsVisible()) {
            m_optionList->SetSelectedIndex(-1);
            m_optionList->Hide();
        }
        return;
    }
    m_commandLabel->ShowMessageIcon(false);
    m_commandLabel->Hide();
    focused = m_commandEdit.get();
}

// Hands the text of the length or angle field to the first field and leaves focused there, for
// ProcessFieldKey to go on with. promptState is read without a test, so the caller must have made
// it.
void CDynWindowSet::LeaveDimensionEntry(CDynDlgEditDouble& entry, bool lessThan, bool at, bool hash, bool star)
{
    const TShortRange counts = promptState->countRange;
    CDynDlgEditDouble& first = *m_firstEdit;
    CDynDlgEditDouble& second = *m_secondEdit;
    CDynDlgEditDouble& third = *m_thirdEdit;
    first.CreateShow(true);
    if (!star) {
        second.CreateShow(true);
        // With 2 to 3 coordinates the third field is not shown yet; the comma that closes the
        // second field shows it in TakeFieldValue.
        if (counts.max == 3)
            third.CreateShow(counts.min == 3);
    } else {
        second.DestroyWindow();
        RefreshFields(trackedPoint, false);
    }
    krt::String text = entry.GetText();
    if (&entry == m_angleEdit.get())
        text = WithoutSuffix(text);
    if (star)
        first.SetStarPrefix(true);
    if (lessThan)
        second.SetAngleForm(true);
    // The mark replaces the text that came from the dimension field: after "25" and "@" the first
    // field holds "@" alone, and the number is typed behind it.
    if (!star && (at || hash)) {
        text = at ? "@" : "#";
        first.SetTyped(true);
        first.Redraw();
    }
    if (star)
        text = "*";
    first.SetText(text);
    first.SetTyping(true);
    // The lock keeps RefreshFields, unless forced, from writing the cursor's value over the text
    // moved here.
    if (!star)
        first.SetLocked(true);
    m_lengthEdit->Hide();
    m_angleEdit->Hide();
    focused = &first;
}

void CDynWindowSet::StartStarEntry()
{
    CDynDlgEditDouble& first = *m_firstEdit;
    first.SetVisible(true);
    first.SetText("*");
    first.ResetField();
    first.SetStarPrefix(true);
    first.SetTyping(true);
    first.SetLocked(false);
    first.SetCaret(1);
    focused = &first;
    for (CDynDlgBase* window :
         {static_cast<CDynDlgBase*>(m_secondEdit.get()), static_cast<CDynDlgBase*>(m_thirdEdit.get()),
          static_cast<CDynDlgBase*>(m_lengthEdit.get()), static_cast<CDynDlgBase*>(m_angleEdit.get())})
        window->Hide();
    TakeFieldFocus(first, false);
    first.SetCaret(1);
}

// Returns false when the field must keep the keys; ProcessFieldKey then makes no move. An empty
// text passes, as the cursor can supply the value, but one starting with "*" is marked invalid.
bool CDynWindowSet::TakeFieldValue(CDynDlgEditDouble& current, bool showThird, bool at, bool hash)
{
    const TShortRange counts = promptState->countRange;
    const unsigned format = GetAngleConverter(*Controller()).GetFormat();
    CDynDlgEditDouble& first = *m_firstEdit;
    const krt::String text = current.GetText();
    // A one-shot snap or another transparent command typed in a field is no value: it goes out as typed.
    if (CPrompt::IsTransparentHostCommand(text))
        return false;
    const bool allowPrefix = &current == &first || &current == m_lengthEdit.get();
    const bool acceptAny = promptState->defaultOption != -1;
    if (!(text.IsEmpty() || (!text.StartsWith("*") && ValidateFieldText(text, acceptAny, allowPrefix)))) {
        current.SetInvalid(true);
        return false;
    }
    if (first.HasStarPrefix()) {
        first.SetStarPrefix(false);
        m_secondEdit->CreateShow(true);
    }
    if (showThird) {
        m_thirdEdit->CreateShow(true);
        m_thirdEdit->SetFieldValue(0.0, false, format);
    }
    // Where at least two coordinates are required, an empty field is filled from trackedPoint, so
    // that the lock below holds a number; with fewer it stays empty.
    if (text.IsEmpty()) {
        if (counts.min < 2) {
            current.SetText({});
        } else if (&current == m_lengthEdit.get() || &current == m_angleEdit.get()) {
            DisplayPolar(trackedPoint, current, &current == m_lengthEdit.get());
        } else {
            const double value = &current == &first               ? trackedPoint.x
                                 : &current == m_secondEdit.get() ? trackedPoint.y
                                                                  : trackedPoint.z;
            current.SetFieldValue(value, false, format);
        }
        current.SetTyping(true);
        current.SetLocked(false);
    }
    double value = 0.0;
    current.GetFieldValue(value, allowPrefix, false);
    current.SetInvalid(false);
    if (!at && !hash) {
        current.SetTyped(false);
        current.Redraw();
    }
    if (counts.max != 0)
        current.SetLocked(true);
    // The new lock restricts the point, so the tracked point runs through TrackPoint again. That
    // takes a world point, hence the conversion; p itself is dropped and the result stays in
    // trackedPoint.
    if (&current == m_lengthEdit.get() || &current == m_angleEdit.get()) {
        krt::geom::PNT_3D p = InputPlane().ToWorld(trackedPoint);
        TrackPoint(p);
    }
    current.SetCaret(0);
    return true;
}

// The cycle is first, second, third if shown, then first again; length and angle alternate. After
// "@" or "#" in the first field the focus stays there, because the number still has to follow the
// mark.
void CDynWindowSet::MoveToNextField(CDynDlgEditDouble& current, bool at, bool hash, bool star)
{
    const unsigned format = GetAngleConverter(*Controller()).GetFormat();
    CDynDlgEditDouble& first = *m_firstEdit;
    CDynDlgEditDouble& second = *m_secondEdit;
    CDynDlgEditDouble& third = *m_thirdEdit;
    CDynDlgEditDouble* next = &current;
    if (&current == &first) {
        next = second.IsVisible() && !at && !hash ? &second : &first;
    } else if (&current == &second) {
        double value = 0.0;
        if (second.IsAngleForm() && second.GetFieldValue(value, false, true))
            second.SetFieldValue(value, true, format);
        next = third.IsVisible() ? &third : &first;
    } else if (&current == &third) {
        next = &first;
    } else if (&current == m_lengthEdit.get()) {
        next = m_angleEdit.get();
    } else if (&current == m_angleEdit.get()) {
        next = m_lengthEdit.get();
    }
    next->SetInvalid(false);
    focused = next;
    for (CDynDlgEditDouble* field : {&first, &second, &third, m_lengthEdit.get(), m_angleEdit.get()})
        field->Redraw();
    Place(-1, -1);
    TakeFieldFocus(*next, !at && !hash);
    GiveKeysToView();
    // Position 1 is just behind the one-character mark, so the next digit gives "@5" and not "5@".
    if (at || hash || star)
        next->SetCaret(1);
}

// The order matters: LeaveDimensionEntry may change focused, which the later steps test, and the
// second field must be settled as angle or coordinate before a value is taken and the focus moves.
void CDynWindowSet::ProcessFieldKey(bool comma, bool lessThan, bool at, bool hash, bool star)
{
    CDynDlgEditDouble* entry = FocusedNumeric();
    if (!entry || !entry->Edit() || !promptState || !Controller())
        return;
    const TShortRange counts = promptState->countRange;
    const unsigned format = GetAngleConverter(*Controller()).GetFormat();
    CDynDlgEditDouble& first = *m_firstEdit;
    CDynDlgEditDouble& second = *m_secondEdit;
    CDynDlgEditDouble& third = *m_thirdEdit;

    // From dimension entry to coordinate entry: what was typed in the length or angle field moves into the
    // first field.
    if (mode == DynMode::NextPoint && (entry == m_lengthEdit.get() || entry == m_angleEdit.get()) &&
        (comma || lessThan || at || hash || star))
        LeaveDimensionEntry(*entry, lessThan, at, hash, star);

    const bool wasAngle = second.IsAngleForm();
    if (star && !comma && !lessThan) {
        StartStarEntry();
        return;
    }
    if (lessThan) {
        // Beyond the first two fields "<" starts no angle: it is added to the third field's text,
        // no value is taken and the focus does not move on.
        if (focused != &first && focused != &second) {
            third.SetText(third.GetText() + "<");
            if (auto* field = dynamic_cast<CDynDlgEdit*>(focused))
                TakeFieldFocus(*field, true);
            GiveKeysToView();
            return;
        }
        second.SetAngleForm(true);
        double value = 0.0;
        if (second.GetFieldValue(value, false, true))
            second.SetFieldValue(value, true, format);
    }
    // A comma after the first field makes the second a coordinate again. The angle it showed would
    // then be read as a y value, so the tracked y replaces it.
    if (comma && focused == &first) {
        second.SetAngleForm(false);
        if (wasAngle)
            second.SetFieldValue(trackedPoint.y, false, format);
    }
    const bool showThird = comma && focused == &second && counts.min == 2 && counts.max == 3;

    // Taking the value of the field that has the keys now.
    if (focused == &first && first.HasStarPrefix() && !comma && !lessThan)
        return;
    // Asked for again instead of using entry, which is still the length or angle field after
    // LeaveDimensionEntry has moved the focus.
    CDynDlgEditDouble* current = FocusedNumeric();
    if (current && TakeFieldValue(*current, showThird, at, hash))
        MoveToNextField(*current, at, hash, star);
}
