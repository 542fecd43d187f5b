/*
 * Runs dialogs, message boxes, popup menus and property sheets, and checks the code they end with,
 * what they store and where the keyboard is afterwards. In most tests a ModalSeam::Scope stands in
 * for the user: its function is called with a ModalRequest while the modal thing is open, may type
 * or click through GInput and the widgets, and returns the code to end with. An answer of Ok still
 * passes through the dialog's OnOK, and a refusal brings the next round. The RealModal test has no
 * answerer and lets a timer act inside the real loop. Keyboard focus is shared by the whole
 * process, so it is cleared after tests that move it.
 */
#include "WindowTestSupport.h"

#include "platform/kit/CStringLoader.h"
#include "platform/window/GDlg.h"
#include "platform/window/GFocus.h"
#include "platform/window/GInput.h"
#include "platform/window/GPropertySheet.h"
#include "platform/window/MessageBox.h"
#include "platform/window/ModalSeam.h"

#include <gmock/gmock.h>

#include <QtCore/QElapsedTimer>
#include <QtCore/QTimer>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QDialogButtonBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QMenu>
#include <QtWidgets/QMessageBox>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QTabBar>
#include <QtWidgets/QVBoxLayout>

#include <charconv>
#include <memory>
#include <optional>

namespace krt::test {
namespace {

using testing::ElementsAre;

// A dialog over a plain value: one edit (id 3000) that stores its text into `stored` when it finishes
// editing; OK refuses an empty value.
class ValueDialog : public GDlg
{
public:
    // The number comes back as the type of the ModalRequest, which is how an answerer can tell
    // which dialog is asking.
    ValueDialog() : GDlg(nullptr, 10267) {}

    // Builds the controls once for the life of the object, however often the dialog is run; what
    // must be fresh at each run belongs in OnInitDialog.
    void setupWindow() override
    {
        ++setups;
        auto* layout = new QVBoxLayout(this);
        edit = new QLineEdit(this);
        SetControlId(edit, 3000);
        other = new QLineEdit(this);
        layout->addWidget(edit);
        layout->addWidget(other);
        layout->addWidget(CreateOkCancel());
        // The only way from the edit to `stored`: text that is typed but not finished never gets
        // there, which is what the OK and Cancel tests rely on.
        connect(edit, &QLineEdit::editingFinished, this, [this] { stored = edit->text().toStdString(); });
    }
    // Called again at each run, so the edit shows `stored` anew and text abandoned in an earlier
    // run is overwritten.
    bool OnInitDialog() override
    {
        ++initialisations;
        edit->setText(QString::fromStdString(stored));
        return true;
    }
    void OnOK() override
    {
        // Looks at `stored`, not at the edit, so the focused edit must have finished editing
        // before OnOK is reached.
        if (stored.empty())
            return; // refused: the dialog stays open
        GDlg::OnOK();
    }

    QLineEdit* edit = nullptr;
    QLineEdit* other = nullptr;
    std::string stored;
    int setups = 0;
    int initialisations = 0;
};

class Dialogs : public testing::Test
{
protected:
    // Takes the keyboard from whatever the test left it on and lets queued events run out here, so
    // that neither reaches the next test.
    void TearDown() override
    {
        GFocus::Set(nullptr);
        ProcessEvents();
    }
};

// One dialog object is run three times: twice ended with a code that is no standard button, once
// with Cancel.
TEST_F(Dialogs, AModalRunEndsWithAnyCodeAndCanRunAgain)
{
    ValueDialog dialog;
    dialog.stored = "1";
    std::vector<int> rounds;
    {
        ModalSeam::Scope answer([&](ModalRequest& request) {
            EXPECT_EQ(request.kind, ModalRequest::Kind::Dialog);
            EXPECT_EQ(request.widget, &dialog);
            EXPECT_EQ(request.type, 10267u);
            rounds.push_back(request.round);
            return 4794;
        });
        EXPECT_EQ(dialog.doModal(), 4794);
        EXPECT_EQ(dialog.EndCode(), 4794);
        EXPECT_FALSE(dialog.isVisible());
        EXPECT_EQ(dialog.doModal(), 4794);
    }
    {
        ModalSeam::Scope answer([](ModalRequest&) { return id::Cancel; });
        EXPECT_EQ(dialog.doModal(), id::Cancel);
    }
    // The round starts from 0 at each run and grows only within one, so two runs that end at the
    // first answer give 0, 0.
    EXPECT_THAT(rounds, ElementsAre(0, 0));
    EXPECT_EQ(dialog.setups, 1);
    // Three runs, one setup: the window is built at the first run and kept, while the
    // initialisation is repeated.
    EXPECT_EQ(dialog.initialisations, 3);
    EXPECT_EQ(dialog.GetItemText(3000), "1");
    EXPECT_EQ(ModalSeam::Depth(), 0);
    EXPECT_EQ(GFocus::Current(), nullptr); // nothing had the keyboard before the runs
}

TEST_F(Dialogs, EnterStoresTheFocusedEditBeforeOk)
{
    // `stored` starts empty, so OK would be refused if Return did not make the edit finish before
    // OnOK looks at the value.
    ValueDialog dialog;
    ModalSeam::Scope answer([&](ModalRequest&) {
        EXPECT_EQ(GFocus::Current(), dialog.edit);
        GInput::Type("12.5");
        GInput::Key(vk::Return);
        return 0; // the dialog has ended by itself
    });
    EXPECT_EQ(dialog.doModal(), id::Ok);
    EXPECT_EQ(dialog.stored, "12.5");
}

TEST_F(Dialogs, EnterOnARadioButtonIsOk)
{
    ValueDialog dialog;
    // A value is needed here, or OnOK would refuse and Return would not end the dialog.
    dialog.stored = "3";
    QRadioButton* radio = nullptr;
    ModalSeam::Scope answer([&](ModalRequest&) {
        // Made inside the answerer because the layout it joins exists only after setupWindow has
        // run. The dialog owns the button and outlives the run, so it can still be read
        // afterwards.
        radio = new QRadioButton(&dialog);
        dialog.layout()->addWidget(radio);
        GFocus::Set(radio);
        GInput::Key(vk::Return);
        return 0; // the dialog has ended by itself
    });
    EXPECT_EQ(dialog.doModal(), id::Ok);
    ASSERT_NE(radio, nullptr);
    // Return must go to the dialog as OK and not check the button on its way.
    EXPECT_FALSE(radio->isChecked());
}

TEST_F(Dialogs, CancelStoresNothing)
{
    for (const bool byButton : {false, true}) {
        SCOPED_TRACE(byButton ? "Annulla" : "Escape");
        ValueDialog dialog;
        dialog.stored = "7";
        ModalSeam::Scope answer([&](ModalRequest&) {
            // Leaves the edit holding text that was never finished. Either way of cancelling must
            // end the dialog without that text replacing the 7.
            GInput::Type("99");
            if (byButton)
                dialog.Control<QPushButton>(id::Cancel)->click();
            else
                GInput::Key(vk::Escape);
            return 0;
        });
        EXPECT_EQ(dialog.doModal(), id::Cancel);
        EXPECT_EQ(dialog.stored, "7");
    }
}

// An open drop-down list takes Return (it picks the row) and Escape (it closes); the dialog goes on.
TEST_F(Dialogs, AnOpenListTakesReturnAndEscape)
{
    for (const std::uint32_t key : {vk::Return, vk::Escape}) {
        SCOPED_TRACE(key == vk::Return ? "Return" : "Escape");
        ValueDialog dialog;
        dialog.stored = "5";
        QComboBox* combo = nullptr;
        // Starts as true so that the early return below, when no list has opened, fails the test
        // instead of passing unnoticed.
        bool ended = true;
        ModalSeam::Scope answer([&](ModalRequest&) {
            combo = new QComboBox(&dialog);
            combo->addItems({QStringLiteral("uno"), QStringLiteral("due")});
            dialog.layout()->addWidget(combo);
            combo->setFocus();
            combo->showPopup();
            ProcessEvents();
            QWidget* list = QApplication::activePopupWidget();
            if (!list)
                return id::Cancel;
            // The popup is a window of its own and the keys belong to the widget inside it that
            // has its focus; the popup itself is used only when there is none.
            list = list->focusWidget() ? list->focusWidget() : list;
            // Moves from row 0 to row 1, so that the two keys give different results: Return picks
            // row 1, Escape leaves the combo on row 0.
            QKeyEvent down(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier);
            QApplication::sendEvent(list, &down);
            const int qtKey = key == vk::Return ? Qt::Key_Return : Qt::Key_Escape;
            QKeyEvent press(QEvent::KeyPress, qtKey, Qt::NoModifier);
            QApplication::sendEvent(list, &press);
            ProcessEvents();
            // Read before the answer is given, since returning Cancel ends the dialog in any case
            // and would hide an end caused by the key.
            ended = !dialog.isVisible();
            return id::Cancel;
        });
        EXPECT_EQ(dialog.doModal(), id::Cancel);
        ASSERT_NE(combo, nullptr);
        EXPECT_FALSE(ended);
        EXPECT_EQ(combo->currentIndex(), key == vk::Return ? 1 : 0);
    }
}

TEST_F(Dialogs, ARefusedOkLeavesTheDialogOpenForTheNextRound)
{
    // In round 0 `stored` is empty, so the Ok returned is refused and the answerer is asked again.
    // Round 1 types 3, the click stores it, and OnOK lets the dialog end.
    ValueDialog dialog;
    std::vector<int> rounds;
    ModalSeam::Scope answer([&](ModalRequest& request) {
        rounds.push_back(request.round);
        if (request.round == 1) {
            // The OK button itself: it stores the focused edit first.
            dialog.edit->setFocus();
            GInput::Type("3");
            dialog.Control<QPushButton>(id::Ok)->click();
        }
        return id::Ok;
    });
    EXPECT_EQ(dialog.doModal(), id::Ok);
    EXPECT_THAT(rounds, ElementsAre(0, 1));
    EXPECT_EQ(dialog.stored, "3");
}

TEST_F(Dialogs, FocusReturnsAfterAModalRun)
{
    RecordingWindow view(nullptr, "view");
    view.show();
    view.setFocus();
    ValueDialog dialog;
    dialog.stored = "1";
    ModalSeam::Scope answer([&](ModalRequest&) {
        EXPECT_EQ(GFocus::Current(), dialog.edit);
        return id::Ok;
    });
    dialog.doModal();
    EXPECT_EQ(GWnd::GetFocus(), &view);
    // The three entries are the first setFocus, the loss when the dialog opens and the return when
    // it ends. The dash stands where a window's name would be, even while the dialog's edit has
    // the keyboard.
    EXPECT_THAT(view.log, ElementsAre("setfocus -", "killfocus -", "setfocus -"));
}

TEST_F(Dialogs, AMessageBoxInsideAFocusChangeDoesNotBreakIt)
{
    RecordingWindow left(nullptr, "left"), right(nullptr, "right"), intruder(nullptr, "box");
    for (GWnd* window : {&left, &right, &intruder})
        window->show();
    left.setFocus();
    // Drops the entry made by the setFocus above, so the log holds only what the change to the
    // other window causes.
    left.log.clear();
    int boxes = 0;
    // The answerer behaves like a real box: it takes the keyboard while it is open.
    ModalSeam::Scope answer([&](ModalRequest& request) {
        ++boxes;
        EXPECT_EQ(request.text, "Valore non valido");
        intruder.setFocus();
        return id::Ok;
    });
    // Runs in the middle of the change from left to right. The box takes the keyboard to a third
    // window, yet left must lose it once, right must gain it once from left, and the third window
    // must appear in neither log.
    left.onKillFocus = [&](GWnd*) { left.messageBox("Valore non valido", {}, mb::IconWarning); };
    right.setFocus();
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(GWnd::GetFocus(), &right);
    EXPECT_THAT(left.log, ElementsAre("killfocus right"));
    EXPECT_THAT(right.log, ElementsAre("setfocus left"));
    GInput::Key('R');
    // The key code 82 is the capital R, while the character is 114, a small r, as no Shift is
    // held.
    EXPECT_THAT(right.log, ElementsAre("setfocus left", "down 82", "char 114", "up 82"));
}

TEST_F(Dialogs, MessageBoxesHaveTheStandardButtonsAndTitles)
{
    struct Case
    {
        std::uint32_t type;
        const char* title;
        QMessageBox::StandardButtons buttons;
        QMessageBox::StandardButton pressed;
        int answer;
    };
    // With no caption given the title follows the icon: error, warning and question each have
    // their own, and a box without an icon gets the question's title.
    const Case cases[] = {
        {mb::Ok | mb::IconError, "Errore", QMessageBox::Ok, QMessageBox::Ok, id::Ok},
        {mb::OkCancel | mb::IconWarning, "Avvertimento", QMessageBox::Ok | QMessageBox::Cancel, QMessageBox::Cancel,
         id::Cancel},
        {mb::YesNo | mb::IconQuestion, "Attenzione", QMessageBox::Yes | QMessageBox::No, QMessageBox::No, id::No},
        {mb::YesNoCancel | mb::DefButton2, "Attenzione", QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel,
         QMessageBox::Yes, id::Yes},
        {mb::RetryCancel, "Attenzione", QMessageBox::Retry | QMessageBox::Cancel, QMessageBox::Retry, id::Retry},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.title);
        ModalSeam::Scope answer([&](ModalRequest& request) {
            auto* box = qobject_cast<QMessageBox*>(request.widget);
            EXPECT_EQ(request.kind, ModalRequest::Kind::MessageBox);
            EXPECT_EQ(box->windowTitle().toStdString(), c.title);
            EXPECT_EQ(box->standardButtons(), c.buttons);
            // The second of Yes, No and Cancel is No, so that is the button Return would press.
            if (c.type & mb::DefButton2) {
                EXPECT_EQ(box->defaultButton(), box->button(QMessageBox::No));
            }
            return c.answer;
        });
        EXPECT_EQ(MessageBox(nullptr, "Testo", {}, c.type), c.answer);
    }
}

TEST_F(Dialogs, MessageTextsByStringIdAndItalianButtons)
{
    static constexpr StringTableEntry kRows[] = {{157, "Numero di entità troncate."}, {10334, "Avvertimento"}};
    // Declared in this order, the strings outlast the module and the module outlasts the window
    // that takes its texts from it.
    const CStringLoader strings(kRows);
    const GModule module(strings);
    GWnd window(nullptr, module);
    ASSERT_TRUE(InstallQtItalianTranslations());
    ModalSeam::Scope answer([&](ModalRequest& request) {
        auto* box = qobject_cast<QMessageBox*>(request.widget);
        EXPECT_EQ(box->text().toStdString(), "Numero di entità troncate.");
        EXPECT_EQ(request.caption, "Avvertimento");
        // Qt marks a button's shortcut letter with an ampersand inside the text, so it is removed
        // before comparing.
        EXPECT_EQ(box->button(QMessageBox::Yes)->text().remove('&').toStdString(), "Sì");
        return id::Yes;
    });
    EXPECT_EQ(window.messageBox(157, 10334, mb::YesNo), id::Yes);
}

TEST_F(Dialogs, PopupMenusAnswerTheChosenCommand)
{
    QMenu menu;
    menu.addAction(QStringLiteral("Copia"))->setData(57634);
    menu.addAction(QStringLiteral("Incolla"))->setData(57637);
    ModalSeam::Scope answer([&](ModalRequest& request) {
        EXPECT_EQ(request.kind, ModalRequest::Kind::PopupMenu);
        EXPECT_EQ(request.screenPoint, QPoint(300, 200));
        // Answers with the number attached to the second action, 57637, which TrackPopupMenu must
        // hand back unchanged.
        return qobject_cast<QMenu*>(request.widget)->actions().at(1)->data().toInt();
    });
    EXPECT_EQ(TrackPopupMenu(menu, {300, 200}), 57637);
}

// A page that refuses to be left while its value is negative, and says so in a message box.
class NumberPage : public GPropertyPage
{
public:
    explicit NumberPage(const char* title) : GPropertyPage(title) {}
    // Returning false keeps the sheet on this page. The box goes through the modal seam, so a test
    // can count how often the page was asked.
    bool OnKillActive() override
    {
        if (value >= 0)
            return true;
        MessageBox(this, "Il valore deve essere positivo.", {}, mb::IconWarning);
        return false;
    }
    void OnSetActive() override { ++activations; }
    int value = 0;
    int activations = 0;
};

TEST_F(Dialogs, APageCanVetoATabChange)
{
    GPropertySheet sheet;
    auto* first = new NumberPage("Primo");
    auto* second = new NumberPage("Secondo");
    sheet.AddPage(first);
    sheet.AddPage(second);
    sheet.show();
    int boxes = 0;
    std::vector<int> tabsWhileAsked;
    ModalSeam::Scope answer([&](ModalRequest&) {
        ++boxes;
        // Noted while the box is open: afterwards the bar is back on the first tab in any case,
        // and a late correction would not be seen.
        tabsWhileAsked.push_back(sheet.TabBar()->currentIndex());
        return id::Ok;
    });

    first->value = -1;
    sheet.TabBar()->setCurrentIndex(1); // as a click on the tab does
    EXPECT_EQ(sheet.ActiveIndex(), 0);
    EXPECT_EQ(sheet.TabBar()->currentIndex(), 0);
    EXPECT_FALSE(sheet.SetActivePage(1));
    EXPECT_FALSE(sheet.ValidateActivePage());
    // One box for each attempt: the tab change, SetActivePage and ValidateActivePage all ask the
    // page.
    EXPECT_EQ(boxes, 3);
    // While the page says why it stays, the bar shows it, not the tab that was clicked.
    EXPECT_THAT(tabsWhileAsked, testing::Each(0));

    first->value = 2;
    EXPECT_TRUE(sheet.SetActivePage(1));
    EXPECT_EQ(sheet.TabBar()->currentIndex(), 1);
    // Still 1 after the refused attempts: a page that stays is not activated a second time, and
    // the second page counts only the change that succeeded.
    EXPECT_EQ(first->activations, 1);
    EXPECT_EQ(second->activations, 1);
}

} // namespace
} // namespace krt::test

namespace krt::test {
namespace {

// Without an answerer the modal things run for real; a timer plays the user here.
TEST(RealModal, DialogsAndBoxesRunTheirOwnLoop)
{
    // An answerer still installed would reply in place of the real loops, and the test would prove
    // nothing about them.
    ASSERT_FALSE(ModalSeam::IsInstalled());
    RecordingWindow view(nullptr, "view");
    view.show();
    view.setFocus();

    ValueDialog dialog;
    // Queued before doModal blocks, so it fires inside the dialog's own loop.
    QTimer::singleShot(0, &dialog, [&] {
        EXPECT_TRUE(dialog.isVisible());
        EXPECT_EQ(QApplication::activeModalWidget(), &dialog);
        // Ends with the code as given, without passing through OnOK, so the empty `stored` does
        // not stop it.
        dialog.EndDialog(42);
    });
    EXPECT_EQ(dialog.doModal(), 42);
    EXPECT_FALSE(dialog.isVisible());

    QTimer::singleShot(0, [] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString(), "Salvare le modifiche?");
        box->button(QMessageBox::No)->click();
    });
    EXPECT_EQ(view.messageBox("Salvare le modifiche?", {}, mb::YesNoCancel | mb::IconQuestion), id::No);
    EXPECT_EQ(GWnd::GetFocus(), &view);
    // This test has no fixture to clear the focus, so it does so before `view` is destroyed.
    GFocus::Set(nullptr);
}

} // namespace
} // namespace krt::test

namespace krt::test {
namespace {

TEST(Modeless, ShowsAtOnceAndEndsWithItsCode)
{
    ValueDialog dialog;
    dialog.stored = "5";
    // Returns while the dialog is still open, so no answerer is needed and the test itself goes on
    // to press the key.
    ASSERT_TRUE(dialog.doModeless());
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_FALSE(dialog.IsRunningModal());
    EXPECT_EQ(GFocus::Current(), dialog.edit);
    GInput::Key(vk::Escape);
    EXPECT_FALSE(dialog.isVisible());
    EXPECT_EQ(dialog.EndCode(), id::Cancel);
    GFocus::Set(nullptr);
}

} // namespace
} // namespace krt::test

namespace krt::test {
namespace {

// The shape of a field check: the edit being left shows a message box from its focus-out (through
// editingFinished), while Qt is moving the focus to the next edit.
TEST(FocusChange, AMessageBoxInAFocusOutKeepsTheMove)
{
    QWidget form;
    auto* layout = new QVBoxLayout(&form);
    auto* leaving = new QLineEdit(&form);
    auto* next = new QLineEdit(&form);
    auto* other = new QLineEdit(&form);
    for (QLineEdit* edit : {leaving, next, other})
        layout->addWidget(edit);
    form.show();
    form.activateWindow();
    QElapsedTimer waited;
    waited.start();
    // Qt reports a focus widget only in an active window, and activation comes from the display
    // some time after the request; after two seconds the test is skipped rather than failed.
    while (!form.isActiveWindow() && waited.elapsed() < 2000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    if (!form.isActiveWindow())
        GTEST_SKIP() << "the display gives no window the keyboard";
    GFocus::Set(leaving);
    ASSERT_EQ(QApplication::focusWidget(), leaving);
    GInput::Type("-1");

    int boxes = 0;
    // Like a real box, the answer takes Qt's focus for a while.
    ModalSeam::Scope answer([&](ModalRequest&) {
        ++boxes;
        // Moves the focus from within the focus-out that is still being handled, so without a
        // correction `other` would end up with the keyboard instead of `next`.
        other->setFocus();
        return id::Ok;
    });
    QObject::connect(leaving, &QLineEdit::editingFinished, leaving,
                     [&] { MessageBox(&form, "Valore non valido", {}, mb::IconWarning); });
    // Takes the focus from `leaving`, whose editingFinished then opens the box before this call
    // returns.
    next->setFocus(Qt::TabFocusReason);
    EXPECT_EQ(boxes, 1);
    EXPECT_EQ(QApplication::focusWidget(), next);
    // Qt and GFocus must name the same edit, or the text typed next could go elsewhere than where
    // Qt shows the cursor.
    EXPECT_EQ(GFocus::Current(), next);
    GInput::Type("ok");
    EXPECT_EQ(next->text(), "ok");
    GFocus::Set(nullptr);
}

} // namespace
} // namespace krt::test
