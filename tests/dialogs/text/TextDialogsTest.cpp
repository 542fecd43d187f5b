/*
 * Drives the insert-text dialog with scripted input and checks what OK accepts, what text it makes
 * and what the style remembers. Run registers a handler that fills in one line of text, applies
 * the test's own edits and presses OK; if the dialog refuses, the handler is called again and
 * cancels, so a refusal shows as a count of zero. Tests that need the made text itself, or an
 * empty one, register their own handler and run the dialog directly. SetUp fixes the angle system
 * first, because the oblique field is read in the document's angle unit.
 */
#include "dialogs/DialogFixture.h"

#include "core/IAngleConverter.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/text/CQUORInsertTextDialog.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPlainTextEdit>

#include <numbers>

namespace {

using dialogs::test::DialogTest;
using testing::ElementsAre;
using testing::IsEmpty;

class TextDialog : public DialogTest
{
protected:
    void SetUp() override
    {
        DialogTest::SetUp();
        SetAngleSystem(*quor, 0, 0.0, false); // degrees from east, counter-clockwise
    }
    // A fixedHeight of 0 makes a style whose height is free. The caller gets a plain pointer: the
    // local reference ends on return and the style lives on through the table.
    qor::CStyle* AddStyle(const char* name, double fixedHeight, double lastHeight)
    {
        krt::Ref<qor::CStyle> style = qor::CStyle::Create(name, "txt", fixedHeight);
        style->SetLastHeight(lastHeight);
        qor::GetMainStyleTable(*quor->GetData())->Add(style.get());
        return style.get();
    }
    static QLineEdit& Edit(krt::GDlg& dialog, std::uint32_t id) { return *dialog.Control<QLineEdit>(id); }
    // Runs the dialog over one line of text after `work`; the texts it made.
    std::size_t Run(const std::function<void(krt::GDlg&)>& work)
    {
        OnDialog(CQUORInsertTextDialog::kTemplate, [&](krt::GDlg& dialog, int round) {
            if (round > 0)
                return krt::id::Cancel;
            dialog.Control<QPlainTextEdit>(CQUORInsertTextDialog::kText)->setPlainText("testo");
            work(dialog);
            return krt::id::Ok;
        });
        CQUORInsertTextDialog dialog(view.get(), *quor, {0, 0, 0});
        dialog.doModal();
        return dialog.GetTexts().GetNoEnts();
    }
};

TEST_F(TextDialog, WidthFactorWithinItsBounds)
{
    // 0.01 and 100 are the bounds and count as inside. A refusal has to show twice: no text made
    // and a message given.
    for (const auto& [typed, accepted] :
         std::vector<std::pair<const char*, bool>>{{"0.005", false}, {"0.01", true}, {"100", true}, {"150", false}}) {
        messages.clear();
        const std::size_t made =
            Run([typed](krt::GDlg& dialog) { Edit(dialog, CQUORInsertTextDialog::kWidthFactor).setText(typed); });
        EXPECT_EQ(made, accepted ? 1u : 0u) << typed;
        EXPECT_EQ(messages.empty(), accepted) << typed;
    }
}

TEST_F(TextDialog, ObliqueAngleStaysUnder85Degrees)
{
    // 280 is taken as 280 - 360 = -80 and passes. 180 is refused and not folded to an upright 0.
    for (const auto& [typed, accepted] :
         std::vector<std::pair<const char*, bool>>{{"84.9999", true}, {"85", false}, {"280", true}, {"180", false}}) {
        messages.clear();
        const std::size_t made =
            Run([typed](krt::GDlg& dialog) { Edit(dialog, CQUORInsertTextDialog::kOblique).setText(typed); });
        EXPECT_EQ(made, accepted ? 1u : 0u) << typed;
    }
}

// A slant is an angle, whatever the document's directions: with grads from north clockwise no slant shows 0,
// and 10 typed is 9 degrees.
TEST_F(TextDialog, ObliqueAngleIsAnAngleNotADirection)
{
    SetAngleSystem(*quor, IAngleConverter::Grads, std::numbers::pi / 2, true); // north, clockwise
    std::string shown;
    OnDialog(CQUORInsertTextDialog::kTemplate, [&](krt::GDlg& dialog, int) {
        // Read before 10 is typed below, so this is the slant the dialog itself shows in this
        // angle system.
        shown = Edit(dialog, CQUORInsertTextDialog::kOblique).text().toStdString();
        dialog.Control<QPlainTextEdit>(CQUORInsertTextDialog::kText)->setPlainText("testo");
        Edit(dialog, CQUORInsertTextDialog::kOblique).setText("10");
        return krt::id::Ok;
    });
    // The dialog is built here because the text it made is examined afterwards, where Run returns
    // just a count.
    CQUORInsertTextDialog dialog(view.get(), *quor, {0, 0, 0});
    ASSERT_EQ(dialog.doModal(), krt::id::Ok);
    EXPECT_EQ(std::stod(shown), 0.0);
    const auto texts = dialog.GetTexts().Snapshot();
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NEAR(static_cast<qor::CEntText*>(texts[0])->GetText().Context().GetOblique(), 9.0 * std::numbers::pi / 180,
                1e-12);
}

TEST_F(TextDialog, AStyleWithoutFixedHeightRemembersTheHeightUsed)
{
    qor::CStyle* fixed = AddStyle("FISSO", 2.5, 7.0);
    qor::CStyle* free = AddStyle("LIBERO", 0.0, 4.0);
    // Both runs type 3. FISSO has the fixed height 2.5, so its last height stays 7; LIBERO has
    // none, so its last height goes from 4 to 3.
    for (qor::CStyle* style : {fixed, free})
        Run([&](krt::GDlg& dialog) {
            auto* list = dialog.Control<QComboBox>(CQUORInsertTextDialog::kStyle);
            list->setCurrentIndex(list->findText(QString::fromUtf8(style->GetName().c_str())));
            Edit(dialog, CQUORInsertTextDialog::kHeight).setText("3");
        });
    EXPECT_EQ(fixed->GetLastHeight(), 7.0);
    EXPECT_EQ(free->GetLastHeight(), 3.0);
}

TEST_F(TextDialog, TheCurrentStyleGivesTheHeightShown)
{
    // Without a fixed height the field shows the style's last height, 4. FISSO, made current
    // further down, shows its fixed 2.5 and not its last height 7.
    qor::CStyle* free = AddStyle("LIBERO", 0.0, 4.0);
    SetCurStyle(*quor, free);
    std::string shown;
    Run([&](krt::GDlg& dialog) { shown = Edit(dialog, CQUORInsertTextDialog::kHeight).text().toStdString(); });
    EXPECT_EQ(shown, "4");
    AddStyle("FISSO", 2.5, 7.0);
    SetCurStyle(*quor, qor::GetMainStyleTable(*quor->GetData())->Find("FISSO"));
    Run([&](krt::GDlg& dialog) { shown = Edit(dialog, CQUORInsertTextDialog::kHeight).text().toStdString(); });
    EXPECT_EQ(shown, "2.5");
}

TEST_F(TextDialog, TheJustificationsAreListedInTheOrderOfTheirCodes)
{
    std::vector<std::string> names;
    // The names are copied out inside the handler, while the dialog is open, and compared once it
    // has closed. ElementsAre checks their order as well as their number.
    Run([&](krt::GDlg& dialog) {
        const auto* list = dialog.Control<QComboBox>(CQUORInsertTextDialog::kJustification);
        for (int i = 0; i < list->count(); ++i)
            names.push_back(list->itemText(i).toStdString());
    });
    EXPECT_THAT(names, ElementsAre("Sinistra", "Centro", "Destra", "Alto a sinistra", "Alto al centro", "Alto a destra",
                                   "Medio a sinistra", "Medio al centro", "Medio a destra", "Basso a sinistra",
                                   "Basso al centro", "Basso a destra"));
}

TEST_F(TextDialog, AnEmptyTextClosesWithNothingMade)
{
    // Run would type a text, so the handler is registered directly and leaves the field empty. OK
    // must close the dialog without a message even though there is nothing to insert.
    OnDialog(CQUORInsertTextDialog::kTemplate, [](krt::GDlg&, int) { return krt::id::Ok; });
    CQUORInsertTextDialog dialog(view.get(), *quor, {0, 0, 0});
    EXPECT_EQ(dialog.doModal(), krt::id::Ok);
    EXPECT_EQ(dialog.GetTexts().GetNoEnts(), 0u);
    EXPECT_THAT(messages, IsEmpty());
}

} // namespace
