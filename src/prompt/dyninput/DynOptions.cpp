// The prompt text beside the cursor, the option list, and the composition of the answer: the dynamic input shows
// the prompt, the keywords and the values apart, and puts them back together into the line the command line
// would have held.
#include "prompt/dyninput/CDynWindowSet.h"

#include "core/CSystemVars.h"
#include "operations/base/IOperation.h"
#include "prompt/dyninput/CDynDlg.h"
#include "prompt/protocol/CPrompt.h"
#include "prompt/protocol/CPromptState.h"
#include "resources/strings/Str.h"

#include <cctype>
#include <cstdio>

namespace {

const CSystemVars& Vars()
{
    return CSystemVars::GetInstance();
}

// "Comando: ": the prompt of no command.
krt::String CommandPromptOf(const CPromptState* state)
{
    return qor::LoadStr(static_cast<qor::Str>(state ? state->promptStringId : CPromptState::kDefaultPrompt)) + ": ";
}

// The part of the text after its last "\r\n" (all of it without one).
krt::String LastLine(const krt::String& text)
{
    const std::size_t at = text.view().rfind("\r\n");
    return at == std::string_view::npos ? text : krt::String(text.view().substr(at + 2));
}

std::string Fixed6(double value)
{
    return std::string(krt::String::ValueOf(value, 6).view());
}

} // namespace

// --- the prompt text

void CDynWindowSet::ShowPromptText(const krt::String& line)
{
    if (line == CommandPromptOf(promptState))
        return;
    if (line.IsEmpty()) {
        if (mode == DynMode::NextPoint) {
            m_pointLabel->Hide();
            Place(-1, -1);
        }
        return;
    }
    if (mode == DynMode::FirstPoint && !Vars().GetEnableDynPnt())
        return;
    if (mode != DynMode::Command) {
        if (!m_pointLabel->HasWindow())
            return;
        if (Vars().GetEnableDynPnt() || Vars().GetEnableDynDim())
            m_pointLabel->SetVisible(true);
        m_pointLabel->SetText(line);
        Place(-1, -1);
        return;
    }
    if (!m_commandEdit->HasWindow())
        return;
    if (m_commandLabel->GetText().IsEmpty())
        m_commandLabel->Hide();
    if (Vars().GetEnableDynCmd())
        m_commandEdit->SetVisible(true);
    m_commandEdit->SetText(line);
}

void CDynWindowSet::SetPromptText(const krt::String& text, std::uint32_t promptLength)
{
    krt::String shown = text;
    const std::size_t keywords = shown.view().rfind(" o [");
    if (keywords != std::string_view::npos)
        shown = krt::String(shown.view().substr(0, keywords));
    if (shown == CommandPromptOf(promptState))
        shown = krt::String();
    if (mode != DynMode::Command) {
        // The keywords stand in the list: the label ends as it shows such a prompt itself, and the answer composed
        // from it puts them back where the command line has them.
        if (keywords != std::string_view::npos)
            shown += " o: ";
        if (m_pointLabel->HasWindow())
            m_pointLabel->SetText(shown);
    } else {
        m_commandEdit->SetEditText(shown, promptLength);
    }
}

void CDynWindowSet::ShowMessageLine(const krt::String& text)
{
    if (mode != DynMode::Command) {
        if (!m_pointLabel->HasWindow())
            return;
        const krt::String prompt = LastLine(m_pointLabel->GetText());
        for (CDynDlgEditDouble* field : {m_firstEdit.get(), m_secondEdit.get(), m_thirdEdit.get()}) {
            field->SetTyped(false);
            field->Redraw();
        }
        if (mode == DynMode::NextPoint)
            for (CDynDlgEditDouble* field : {m_lengthEdit.get(), m_angleEdit.get()}) {
                field->SetTyped(false);
                field->Redraw();
            }
        m_pointLabel->ShowMessageIcon(false);
        m_pointLabel->SetText(text + "\r\n" + prompt);
        m_pointLabel->ShowMessageIcon(true);
        Relayout();
        return;
    }
    if (!m_commandEdit->HasWindow())
        return;
    std::uint32_t none = 0;
    m_commandEdit->SetEditText({}, none);
    m_commandEdit->Hide();
    m_commandLabel->CreateShow(true);
    m_commandLabel->SetVisible(true);
    m_commandLabel->ShowMessageIcon(true);
    m_commandLabel->SetText(text);
}

// --- the option list

void CDynWindowSet::ShowOptions(bool redisplay, bool keepLine)
{
    if (!promptState)
        return;
    CPromptState& s = *promptState;
    if (redisplay) {
        ShowPromptText(s.lineText.Left(s.promptLength));
        return;
    }
    if (!keepLine && s.messageShown) {
        s.lineText = s.lineText.Left(s.promptLength);
        return;
    }
    if (mode == DynMode::Command || !m_pointLabel->HasWindow() || s.actions.empty())
        return;
    if (!keepLine && !s.newState) {
        ShowPromptText(s.lineText);
        return;
    }
    std::vector<TAction> actions = s.actions;
    CPrompt::CapitalizeKeywords(actions);
    // The command line closes its bracket inside the last keyword's text, at its end or before a shown default;
    // the list holds the keyword alone, and the answer composed from it closes the bracket once.
    if (actions.size() >= 2) {
        krt::String& last = actions.back().text;
        const std::string_view text = last.view();
        const std::size_t bracket = text.rfind(']');
        if (bracket != std::string_view::npos &&
            (bracket + 1 == text.size() || text.substr(bracket + 1).starts_with(" <")))
            last = krt::String(text.substr(0, bracket)) + text.substr(bracket + 1);
    }
    krt::String prompt = actions.front().text;
    const TShortRange counts = s.countRange;
    const bool keywordsOnly = counts.min == 0 && counts.max == 0;
    const int kept = keywordsOnly ? m_optionList->GetSelectedIndex() : -1;
    m_optionList->Clear();
    const bool useDefault = !keywordsOnly && s.defaultOption != -1 && counts.min == 1 && counts.max == 1;
    // A default carried in angle brackets goes to the top of the list.
    const auto takeDefault = [this](krt::String& text) {
        const std::size_t at = text.Find(" <");
        if (at == std::string::npos)
            return;
        const std::string_view all = text.view();
        const std::string_view inside = all.substr(at + 2, all.size() - at - 2 - (all.ends_with('>') ? 1 : 0));
        m_optionList->Insert(0, krt::String(inside), -1);
        text = krt::String(all.substr(0, at));
    };
    takeDefault(prompt);
    if (actions.size() >= 2 && counts.max >= 1)
        prompt += " o";
    krt::String defaultText;
    for (std::size_t i = 1; i < actions.size(); ++i) {
        krt::String text = actions[i].text;
        if (i + 1 == actions.size())
            takeDefault(text);
        m_optionList->Add(text, static_cast<std::int32_t>(actions[i].id));
        if (useDefault && actions[i].id == s.defaultOption)
            defaultText = text;
    }
    if (kept >= 0)
        m_optionList->SetSelectedIndex(kept);
    prompt += ": ";
    if (!keepLine) {
        s.lineText = prompt;
        s.promptLength = static_cast<std::uint32_t>(prompt.Length());
    }
    ShowPromptText(prompt);
    if (!defaultText.IsEmpty() && focused == m_firstEdit.get())
        m_firstEdit->SetText(defaultText);
}

bool CDynWindowSet::StepOption(int step)
{
    if (mode == DynMode::Command)
        return false;
    if (m_optionList->Entries().empty())
        return true;
    if (promptState) {
        const TShortRange counts = promptState->countRange;
        if (counts.max == 0 || (counts.max == 1 && promptState->acceptEmpty))
            m_firstEdit->Hide();
    }
    int index = m_optionList->GetSelectedIndex();
    const int count = static_cast<int>(m_optionList->Entries().size());
    if (step == 1) {
        if (!m_optionList->IsVisible()) {
            m_optionList->CreateShow(true);
            m_optionList->ApplyPosition();
            index = -1;
        } else {
            index = std::min(index + 1, count - 1);
        }
    } else if (m_optionList->IsVisible()) {
        if (index == 0) {
            index = -1;
            m_optionList->Hide();
        } else if (index > 0) {
            --index;
        }
    }
    m_optionList->SetSelectedIndex(index);
    return true;
}

namespace {

// The entry the field's text selects as a keyword; with an empty field the list's selection stands.
bool MatchOption(CDynDlgEditDouble& field, const CDynDlgListBox& list, int& index)
{
    if (!field.IsVisible())
        return index != -1;
    const krt::String typed = field.GetText();
    const std::vector<CDynDlgListBox::Entry>& entries = list.Entries();
    for (std::size_t i = 0; i < entries.size(); ++i) {
        const std::size_t m = CPrompt::MatchKeyword(typed.view(), entries[i].text.view());
        if (m > 0 && m == typed.view().size()) {
            index = static_cast<int>(i);
            return true;
        }
    }
    if (typed.IsEmpty())
        return index != -1;
    index = -1;
    return false;
}

} // namespace

// --- the answer

bool CDynWindowSet::ComposeDynInputText(krt::String& line)
{
    if (mode == DynMode::Command) {
        if (!m_commandEdit->HasWindow())
            return false;
        const krt::String typed = m_commandEdit->GetText();
        if (typed.StartsWith(line.view()))
            line = typed;
        else
            line += typed;
        return true;
    }
    if (!m_pointLabel->HasWindow() || !m_optionList->HasWindow())
        return false;
    // The message line above the prompt is not part of the answer.
    const krt::String label = m_pointLabel->GetText();
    const std::size_t split = label.Find("\r\n");
    line = split == std::string::npos ? label : krt::String(label.view().substr(split + 2));
    if (!promptState || promptState->messageShown)
        return true;
    CPromptState& s = *promptState;
    const std::vector<CDynDlgListBox::Entry>& entries = m_optionList->Entries();
    if (!entries.empty()) {
        if (line.view().ends_with(": "))
            line = krt::String(line.view().substr(0, line.view().size() - 2));
        krt::String defaultValue;
        krt::String defaultKeyword;
        krt::String keywords;
        for (const CDynDlgListBox::Entry& entry : entries) {
            if (entry.data == -1) {
                defaultValue += entry.text;
                continue;
            }
            keywords += keywords.IsEmpty() ? " [" : "/";
            keywords += entry.text;
            if (entry.data == s.defaultOption)
                defaultKeyword += krt::String(entry.text.view().substr(0, CPrompt::CapitalRun(entry.text.view())));
        }
        if (!keywords.IsEmpty())
            keywords += "]";
        // The default value stands where the command line has it: a default of the prompt itself right after its
        // text, before " o", one of the last keyword after the brackets; the default keyword comes last.
        const bool promptDefault = !s.actions.empty() && s.actions.front().text.Find(" <") != std::string::npos;
        if (!defaultValue.IsEmpty() && promptDefault) {
            const bool orKeywords = line.view().ends_with(" o");
            if (orKeywords)
                line = krt::String(line.view().substr(0, line.view().size() - 2));
            line += " <" + defaultValue + ">";
            if (orKeywords)
                line += " o";
            line += keywords;
        } else {
            line += keywords;
            if (!defaultValue.IsEmpty())
                line += " <" + defaultValue + ">";
        }
        if (!defaultKeyword.IsEmpty())
            line += " <" + defaultKeyword + ">";
        line += ": ";
    }
    s.lineText = line;
    s.promptLength = static_cast<std::uint32_t>(line.Length());

    int selected = m_optionList->GetSelectedIndex();
    bool chosen = selected != -1;
    // A value typed or locked in the fields that follow makes the answer a point, as "3,4" is on the command
    // line: the text of the first (or length) field alone is then no keyword, though "3" would choose "3p".
    const auto holdsValue = [](const CDynDlgEditDouble& field) {
        return field.IsVisible() && (field.IsTyped() || field.IsLocked());
    };
    const bool pointGiven =
        focused == m_firstEdit.get() ? holdsValue(*m_secondEdit) || holdsValue(*m_thirdEdit) : holdsValue(*m_angleEdit);
    if ((focused == m_firstEdit.get() || focused == m_lengthEdit.get()) && !pointGiven)
        chosen = MatchOption(*static_cast<CDynDlgEditDouble*>(focused), *m_optionList, selected);
    if (chosen && selected >= 0 && selected < static_cast<int>(entries.size())) {
        // The default entry answers with nothing, which takes the default; its text is not an answer.
        if (entries[static_cast<std::size_t>(selected)].data != -1)
            line += entries[static_cast<std::size_t>(selected)].text;
        return true;
    }

    // A transparent command's name (a one-shot snap) typed in a field is sent alone, as the command line sends it.
    if (const CDynDlgEditDouble* field = FocusedNumeric(); field && field->IsVisible())
        if (const krt::String typed = field->GetText(); CPrompt::IsTransparentHostCommand(typed)) {
            line += typed;
            return true;
        }
    const bool acceptAny = s.defaultOption != -1;
    const TShortRange counts = s.countRange;
    const bool polar = m_lengthEdit->IsVisible() || (m_secondEdit->IsVisible() && m_secondEdit->IsAngleForm());
    // Fields that nobody typed into only stand for the cursor; when they would answer the last point itself,
    // nothing was given, and the answer is empty, as on the command line, not a segment of no length.
    if (answerNothing || RepeatsLastPoint())
        return true;
    if (!polar) {
        bool valid = true;
        // A field's text goes in as typed; an invalid one is marked and reported, and sent all the same.
        const auto take = [&](CDynDlgEditDouble& field, bool allowPrefix) {
            krt::String text = field.GetText();
            if (!ValidateFieldText(text, acceptAny, allowPrefix)) {
                field.SetInvalid(true);
                valid = false;
            }
            return text;
        };
        if (!m_firstEdit->IsVisible())
            return valid;
        krt::String first = take(*m_firstEdit, true);
        if (m_firstEdit->HasStarPrefix() && first.StartsWith("*"))
            first = first.Mid(1);
        if (mode == DynMode::NextPoint && m_secondEdit->IsVisible() && IsRelativeEntry() && !first.StartsWith("@"))
            first = "@" + first;
        line += first;
        if (!m_secondEdit->IsVisible())
            return valid;
        const krt::String second = take(*m_secondEdit, false);
        line += second.StartsWith("<") ? second : "," + second;
        if (!m_thirdEdit->IsVisible())
            return valid;
        line += "," + take(*m_thirdEdit, false);
        return valid;
    }
    krt::geom::PNT_3D p;
    if (PointFromPolarFields(p)) {
        line += Fixed6(p.x) + "," + Fixed6(p.y);
        if (counts.max >= 3)
            line += "," + Fixed6(p.z);
        return true;
    }
    if (!m_lengthEdit->IsVisible()) {
        line += m_firstEdit->GetText() + "," + m_secondEdit->GetText();
        if (counts.max >= 3)
            line += "," + m_thirdEdit->GetText();
    } else {
        line += m_lengthEdit->GetText() + "," + m_angleEdit->GetText();
    }
    return true;
}
