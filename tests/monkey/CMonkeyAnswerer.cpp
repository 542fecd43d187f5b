/*
 * Answers modal requests with random choices in place of a user and logs what it chose. Answer
 * picks by request kind and hands dialogs to AnswerDialog, which may fill fields and press a
 * button before it returns OK or Cancel. The choices draw on one shared generator, so adding,
 * dropping or reordering a draw changes the ones after it.
 */
#include "CMonkeyAnswerer.h"

#include "platform/window/Messages.h"

#include <QtWidgets/QAbstractButton>
#include <QtWidgets/QAbstractSpinBox>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>

#include <array>
#include <utility>

namespace qor::monkey {

namespace {

// What a field may be given: ordinary values, the absurd ones and text where a number belongs.
constexpr std::array<const char*, 16> kFieldValues = {
    "0",     "1",       "-1", "2.5", "45", "1e30", "-1e30",   "1e-300",
    "1e308", "5000000", "-0", "nan", "",   "abc",  "Prova è", "12,5",
};

// Nested dialogs opened by a dialog's own buttons, at most this deep.
constexpr int kMostNested = 3;

bool Usable(const QWidget& widget)
{
    // Visibility is asked relative to the window, so a field counts even while the dialog itself
    // is not shown, but not when it or a parent inside the dialog is hidden.
    return widget.isEnabled() && widget.isVisibleTo(widget.window());
}

} // namespace

bool CMonkeyAnswerer::Chance(int percent)
{
    // The remainder runs from 0 to 99, so 25 passes for 0 to 24, 0 never passes and 100 always
    // does.
    return static_cast<int>(m_random() % 100) < percent;
}

std::size_t CMonkeyAnswerer::Below(std::size_t n)
{
    // Zero guards the modulo; the result is then no valid index, so callers rule out empty lists
    // first.
    return n == 0 ? 0 : m_random() % n;
}

std::vector<std::string> CMonkeyAnswerer::TakeLog()
{
    return std::exchange(m_log, {});
}

int CMonkeyAnswerer::Answer(krt::ModalRequest& request)
{
    using Kind = krt::ModalRequest::Kind;
    switch (request.kind) {
    case Kind::MessageBox: {
        static constexpr std::array kButtons = {krt::id::Ok, krt::id::Cancel, krt::id::Yes, krt::id::No};
        const int button = kButtons[Below(kButtons.size())];
        m_log.push_back("box " + request.caption.str() + ": " + request.text.str() + " -> " + std::to_string(button));
        return button;
    }
    case Kind::PopupMenu: {
        std::vector<const QAction*> actions;
        if (const auto* menu = qobject_cast<const QMenu*>(request.widget))
            for (const QAction* action : menu->actions())
                if (action->isEnabled() && !action->isSeparator() && !action->menu())
                    actions.push_back(action);
        // Zero stands for no choice. With no actions, Chance is not called and no random number is
        // used up.
        const int chosen = actions.empty() || Chance(25) ? 0 : actions[Below(actions.size())]->data().toInt();
        m_log.push_back("menu -> " + std::to_string(chosen));
        return chosen;
    }
    case Kind::FileDialog:
        // Saves go to a fresh file of the run's own folder; opens are cancelled, the run reads no outside file.
        if (request.type == 1 && Chance(50)) {
            // The counter gives each save in this object's run its own name.
            request.text = (m_saveFolder / ("salvato" + std::to_string(m_saved++) + ".dxf")).string();
            m_log.push_back("save as " + request.text.str());
            return krt::id::Ok;
        }
        m_log.push_back("file dialog cancelled");
        return krt::id::Cancel;
    case Kind::Dialog:
        return AnswerDialog(request);
    }
    return krt::id::Cancel;
}

int CMonkeyAnswerer::AnswerDialog(krt::ModalRequest& request)
{
    std::string line = "dialog " + std::to_string(request.type) + " '" + request.caption.str() + "'";
    if (request.round > 1 || !request.widget) {
        // OK was refused twice: the user gives up.
        m_log.push_back(line + " round " + std::to_string(request.round) + " cancel");
        return krt::id::Cancel;
    }
    if (Chance(60))
        FillFields(*request.widget);
    // The depth limit stops dialogs from opening one another without end. Buttons of a button box
    // are passed over, as the return value decides how the dialog ends.
    if (krt::ModalSeam::Depth() < kMostNested && Chance(15)) {
        std::vector<QPushButton*> buttons;
        for (QPushButton* button : request.widget->findChildren<QPushButton*>())
            if (Usable(*button) && !qobject_cast<QDialogButtonBox*>(button->parentWidget()))
                buttons.push_back(button);
        if (!buttons.empty()) {
            QPushButton* button = buttons[Below(buttons.size())];
            line += " presses '" + button->text().toStdString() + "'";
            // The click runs its handlers before returning, so a dialog answered inside it is
            // logged ahead of this line.
            button->click();
        }
    }
    const int answer = Chance(55) ? krt::id::Ok : krt::id::Cancel;
    m_log.push_back(line + (answer == krt::id::Ok ? " ok" : " cancel"));
    return answer;
}

void CMonkeyAnswerer::FillFields(QWidget& dialog)
{
    for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
        if (Usable(*edit) && !edit->isReadOnly() && !qobject_cast<QAbstractSpinBox*>(edit->parentWidget()) &&
            Chance(30)) {
            // setText emits no textEdited or editingFinished, so both are sent by hand to reach
            // handlers that wait for typing.
            edit->setText(QString::fromUtf8(kFieldValues[Below(kFieldValues.size())]));
            emit edit->textEdited(edit->text());
            emit edit->editingFinished();
        }
    for (QAbstractButton* box : dialog.findChildren<QAbstractButton*>())
        if ((qobject_cast<QCheckBox*>(box) || qobject_cast<QRadioButton*>(box)) && Usable(*box) && Chance(20))
            box->click();
    for (QComboBox* combo : dialog.findChildren<QComboBox*>())
        if (Usable(*combo) && combo->count() > 0 && Chance(25)) {
            const int index = static_cast<int>(Below(static_cast<std::size_t>(combo->count())));
            // Changing the index in code does not emit activated, which is a user's signal, so it
            // follows by hand.
            combo->setCurrentIndex(index);
            emit combo->activated(index);
        }
}

} // namespace qor::monkey
