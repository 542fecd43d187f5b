/*
 * Drives the load-progress dialog and the two password dialogs as a user would and checks what
 * they show and what they return. The progress tests create the dialog through its factory, feed
 * it events and read its controls by id. A wait is ended either by timers queued beforehand, which
 * fire inside the wait's own event loop, or by a ModalSeam scope whose callback answers the modal
 * request in the user's place. The password tests use the seam alone: the callback works the
 * widget and returns the id of the button that counts as pressed.
 */
#include "drawings/CDlgCryptDwgPassword.h"
#include "drawings/CDlgLoadDxfDwg.h"
#include "platform/window/ModalSeam.h"
#include "support/QtApplication.h"

#include <gmock/gmock.h>

#include <QtCore/QTimer>
#include <QtTest/QTest>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>

#include <string>
#include <vector>

namespace {

using testing::ElementsAre;

// Returns the texts in row order, so a comparison with ElementsAre checks the sorting as well as
// the contents.
std::vector<std::string> Lines(const CDlgLoadDxfDwg& dialog)
{
    std::vector<std::string> lines;
    auto* list = dialog.Control<QListWidget>(CDlgLoadDxfDwg::Messages);
    for (int i = 0; i < list->count(); ++i)
        lines.push_back(list->item(i)->text().toStdString());
    return lines;
}

TEST(LoadProgressDialog, ShowsNameVersionProgressAndSortedMessages)
{
    const std::unique_ptr<ILoadProgress> progress = CreateLoadProgress("rilievo.dxf");
    ASSERT_TRUE(progress);
    // The cast is unchecked: it relies on the factory building exactly this class, and the
    // assertion above rules out null alone.
    auto& dialog = static_cast<CDlgLoadDxfDwg&>(*progress);
    EXPECT_TRUE(dialog.isVisible());
    EXPECT_EQ(dialog.windowTitle().toStdString(), "Caricamento DWG/DXF");
    EXPECT_EQ(dialog.Control<QLabel>(CDlgLoadDxfDwg::FileName)->text().toStdString(), "rilievo.dxf");
    progress->OnVersion("AC1032");
    EXPECT_EQ(dialog.Control<QLabel>(CDlgLoadDxfDwg::Version)->text().toStdString(), "AC1032");

    auto* bar = dialog.Control<QProgressBar>(CDlgLoadDxfDwg::Progress);
    EXPECT_EQ(bar->maximum(), 10000);
    // The position is done * 10000 / total, cut and not rounded: 2 of 3 gives 6666, not 6667. A
    // total of 0 gives 0 instead of a division, and more done than total stops at 10000. The case
    // 0xFFFFFFFF of 7 also shows that the product must not wrap in 32 bits.
    const struct
    {
        std::uint32_t done, total;
        int position;
    } cases[] = {{3, 3, 10000}, {1, 3, 3333}, {2, 3, 6666}, {5, 0, 0}, {0xFFFFFFFF, 7, 10000}, {0, 9, 0}};
    for (const auto& c : cases) {
        progress->OnProgress(c.done, c.total);
        EXPECT_EQ(bar->value(), c.position) << c.done << " of " << c.total;
    }

    // Sent in the opposite order to the expected one, so a list that merely appended would fail.
    progress->OnMessage(qor::IFileReaderMessageLogger::MessageKind::Warning, "SPLINE: 2");
    progress->OnMessage(qor::IFileReaderMessageLogger::MessageKind::Error, "MTEXT: 1");
    EXPECT_THAT(Lines(dialog), ElementsAre("MTEXT: 1", "SPLINE: 2"));
    // isVisibleTo asks about the button's own state within the dialog: nothing may offer to close
    // it while the load is still running.
    EXPECT_FALSE(dialog.Control(CDlgLoadDxfDwg::Close)->isVisibleTo(&dialog));
}

TEST(LoadProgressDialog, AfterAFailureChiudiEndsTheWait)
{
    const std::unique_ptr<ILoadProgress> progress = CreateLoadProgress("guasto.dxf");
    auto& dialog = static_cast<CDlgLoadDxfDwg&>(*progress);
    // Sampled inside the wait but checked after it. If the timer's callback never ran, the flag
    // would stay false and the test would fail.
    bool barHidden = false;
    // The real wait: "Chiudi" is clicked once the dialog waits.
    QTimer::singleShot(0, &dialog, [&] {
        barHidden = !dialog.Control(CDlgLoadDxfDwg::Progress)->isVisible() &&
                    !dialog.Control(CDlgLoadDxfDwg::ProgressGroup)->isVisible();
        EXPECT_TRUE(dialog.isModal() || dialog.windowModality() == Qt::ApplicationModal);
        QTest::mouseClick(dialog.Control<QPushButton>(CDlgLoadDxfDwg::Close), Qt::LeftButton);
    });
    EXPECT_TRUE(progress->WaitForClose());
    EXPECT_TRUE(barHidden);
    // Closing the window (title bar, Escape) while it waits counts as "Chiudi": the wait never strands the user.
    QTimer::singleShot(0, &dialog, [&] { dialog.close(); });
    EXPECT_TRUE(progress->WaitForClose());
    // Answered through the modal seam, the wait ends at once.
    int asked = 0;
    const krt::ModalSeam::Scope answer([&](krt::ModalRequest& request) {
        // A request of any other type adds 100, so a sum of 1 proves one request and that it was
        // the expected one.
        asked += request.type == CDlgLoadDxfDwg::kTemplate ? 1 : 100;
        // Even Cancel makes WaitForClose return true; the false result is seen in the next test,
        // when the program is asked to quit.
        return krt::id::Cancel;
    });
    EXPECT_TRUE(progress->WaitForClose());
    EXPECT_EQ(asked, 1);
}

TEST(LoadProgressDialog, AQuitRequestEndsTheWaitAndReachesTheProgramsLoop)
{
    const std::unique_ptr<ILoadProgress> progress = CreateLoadProgress("guasto.dxf");
    auto& dialog = static_cast<CDlgLoadDxfDwg&>(*progress);
    // Stays -1 if the wait never returns; 0 and 1 are its two real answers.
    int waitResult = -1;
    // The program's own loop runs a failed load; the user asks the program to end while the dialog waits.
    QTimer::singleShot(0, [&] {
        // Started from a callback of the outer loop, so 20 ms later the quit arrives while the
        // dialog's nested loop is the one running.
        QTimer::singleShot(20, [] { QCoreApplication::quit(); });
        waitResult = progress->WaitForClose() ? 1 : 0;
    });
    // Should the wait swallow the request, these end the test instead of letting it hang.
    QTimer::singleShot(3000, &dialog, [&] { dialog.Control<QPushButton>(CDlgLoadDxfDwg::Close)->click(); });
    QTimer::singleShot(4000, [] { QCoreApplication::exit(99); });
    // A quit makes exec() return 0, while the emergency exit gives 99. The request therefore has
    // to end the nested loop and then this one too.
    EXPECT_EQ(QCoreApplication::exec(), 0);
    EXPECT_EQ(waitResult, 0);
}

// Runs the password dialog with an answerer that works it.
template <class Work>
bool RunPassword(krt::String& password, Work work)
{
    // The scope lives until the function returns and so covers the dialog run below. The cast
    // holds because that dialog is the modal request expected here.
    const krt::ModalSeam::Scope answer([&](krt::ModalRequest& request) {
        auto& dialog = *static_cast<CDlgCryptDwgPassword*>(request.widget);
        return work(dialog, *dialog.Control<QLineEdit>(CDlgCryptDwgPassword::kPasswordEdit),
                    *dialog.Control(krt::id::Ok));
    });
    return RunCryptDwgPasswordDialog(nullptr, password);
}

TEST(PasswordDialog, OkCancelCapitalsAndTheOkButton)
{
    // Starts non-empty, so the empty result below shows that OK really wrote the output.
    krt::String password = "prima";
    // OK before anything is typed: an empty password.
    EXPECT_TRUE(RunPassword(password, [](CDlgCryptDwgPassword& dialog, QLineEdit& edit, QWidget& ok) {
        EXPECT_EQ(dialog.windowTitle().toStdString(), "Inserimento password");
        EXPECT_EQ(edit.echoMode(), QLineEdit::Password);
        EXPECT_TRUE(ok.isEnabled());
        return krt::id::Ok;
    }));
    EXPECT_EQ(password, "");

    // Typed in lower case, arrives in capitals.
    EXPECT_TRUE(RunPassword(password, [](CDlgCryptDwgPassword&, QLineEdit& edit, QWidget&) {
        QTest::keyClicks(&edit, "Segreto1");
        return krt::id::Ok;
    }));
    EXPECT_EQ(password, "SEGRETO1");

    // Typed and deleted again: OK is closed; Cancel leaves the output as it was.
    EXPECT_FALSE(RunPassword(password, [](CDlgCryptDwgPassword&, QLineEdit& edit, QWidget& ok) {
        // The button is enabled on an untouched field too; it takes typing followed by deleting to
        // reach the disabled state.
        QTest::keyClicks(&edit, "x");
        EXPECT_TRUE(ok.isEnabled());
        QTest::keyClick(&edit, Qt::Key_Backspace);
        EXPECT_FALSE(ok.isEnabled());
        return krt::id::Cancel;
    }));
    EXPECT_EQ(password, "SEGRETO1");
}

TEST(PasswordDialog, RetryQuestionIsYesOrNo)
{
    for (const int button : {krt::id::Yes, krt::id::No}) {
        krt::ModalRequest seen;
        const krt::ModalSeam::Scope answer([&](krt::ModalRequest& request) {
            // Copied out, so that the request can be examined after the question has returned.
            seen = request;
            return button;
        });
        EXPECT_EQ(AskRetryDwgPassword(nullptr), button == krt::id::Yes);
        EXPECT_EQ(seen.kind, krt::ModalRequest::Kind::MessageBox);
        EXPECT_EQ(seen.caption, "Errore");
        EXPECT_EQ(seen.text, "La password inserita non è quella usata per la cifratura del disegno.\n\n"
                             "Volete riprovare con una nuova password?");
    }
}

} // namespace
