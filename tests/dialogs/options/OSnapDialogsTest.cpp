// The object-snap settings and the polyline-direction dialogs, worked by control id.
#include "SeamFixture.h"

#include "core/api/DocumentSettings.h"
#include "dialogs/osnap/OSnapDialogs.h"

#include <gmock/gmock.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QSlider>

namespace options::test {
namespace {

using testing::ElementsAre;

// Works the object-snap dialog and the polyline-direction dialog by control id on the fixture's
// document. OnDialog registers, by template, a handler that plays the user, and what the handler
// returns ends the dialog or is refused. The document is therefore prepared before Run, and the
// outcome is read afterwards from the kept dialog or, for the polyline direction, from the
// document settings. The last test calls the arrow geometry directly, with no dialog open.
class OSnap : public SeamTest
{
protected:
    int Run(std::function<int(CQUOROSnapDialog&, int)> work)
    {
        // The static_cast relies on the template: only the object-snap dialog may be shown under
        // kTemplate.
        OnDialog(CQUOROSnapDialog::kTemplate,
                 [work](krt::GDlg& dialog, int round) { return work(static_cast<CQUOROSnapDialog&>(dialog), round); });
        // The dialog stays in the member after doModal returns, so a test can still ask for its
        // mask; the next Run replaces it.
        dialog = std::make_unique<CQUOROSnapDialog>(nullptr, *quor);
        return dialog->doModal();
    }
    std::unique_ptr<CQUOROSnapDialog> dialog;
};

TEST_F(OSnap, ChecksShowTheMaskButOnlyTheToolModeEnablesThem)
{
    quor->SetOSnapper(false, 0x1 | 0x10);
    Run([](CQUOROSnapDialog& d, int) {
        EXPECT_TRUE(Find<QRadioButton>(d, CQUOROSnapDialog::kFree)->isChecked());
        auto* end = Find<QCheckBox>(d, CQUOROSnapDialog::kFirstKind);
        EXPECT_TRUE(end->isChecked());
        EXPECT_FALSE(end->isEnabled());
        Click(d, CQUOROSnapDialog::kTool);
        EXPECT_TRUE(end->isEnabled());
        return krt::id::Ok;
    });
    EXPECT_TRUE(dialog->IsRunning());
    EXPECT_EQ(dialog->GetMask(), 0x11u);
}

TEST_F(OSnap, TickingAKindKeepsExactlyTheTickedBits)
{
    quor->SetOSnapper(true, 0x1);
    Run([](CQUOROSnapDialog& d, int) {
        Click(d, CQUOROSnapDialog::kCoordInput);
        Click(d, CQUOROSnapDialog::kTool);
        // The box's place is not its bit number: the fourth box adds 0x10, and with the starting
        // 0x1 this gives 0x11. The coordinate input chosen in between leaves no bit behind.
        Click(d, CQUOROSnapDialog::kFirstKind + 3); // "&Centro"
        return krt::id::Ok;
    });
    EXPECT_EQ(dialog->GetMask(), 0x11u);
}

TEST_F(OSnap, RunningWithoutAKindIsRefusedButCoordinateInputIsAccepted)
{
    quor->SetOSnapper(true, 0x1);
    EXPECT_EQ(Run([](CQUOROSnapDialog& d, int round) {
                  // A refused OK calls the handler again with a higher round. Cancel ends it
                  // there, since a second click would tick the kind again.
                  if (round > 0)
                      return krt::id::Cancel;
                  Click(d, CQUOROSnapDialog::kFirstKind); // clears the only kind
                  return krt::id::Ok;
              }),
              krt::id::Cancel);
    EXPECT_THAT(messages, ElementsAre("Deve essere selezionato almeno uno snapper"));
    messages.clear();
    quor->SetOSnapper(false, 0);
    EXPECT_EQ(Run([](CQUOROSnapDialog& d, int) {
                  Click(d, CQUOROSnapDialog::kCoordInput);
                  return krt::id::Ok;
              }),
              krt::id::Ok);
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(dialog->GetMask() & CQUOROSnapDialog::kCoordInputBit, CQUOROSnapDialog::kCoordInputBit);
}

TEST_F(OSnap, CoordinateInputChosenOnANewDocumentReachesTheController)
{
    // A new document's mask is the free-drawing bit, which would win over coordinate input.
    Run([](CQUOROSnapDialog& d, int) {
        Click(d, CQUOROSnapDialog::kCoordInput);
        return krt::id::Ok;
    });
    // The test hands the dialog's two results to the document itself. The mask is then compared
    // whole, so a leftover bit beside the coordinate input would fail.
    quor->SetOSnapper(dialog->IsRunning(), dialog->GetMask());
    EXPECT_TRUE(quor->IsOSnapperOn());
    EXPECT_EQ(quor->GetOSnapperMask(), CQUOROSnapDialog::kCoordInputBit);
}

TEST_F(OSnap, PolyDirectionDialogWritesTheDocumentSettingsOnOk)
{
    SetPolyDir(*quor, false, 3, 5);
    OnDialog(CDlgPolyDir::kTemplate, [](krt::GDlg& d, int) {
        auto* slider = Find<QSlider>(d, CDlgPolyDir::kSlider);
        EXPECT_FALSE(slider->isEnabled());
        Click(d, CDlgPolyDir::kShow);
        EXPECT_TRUE(slider->isEnabled());
        slider->setValue(12);
        return krt::id::Ok;
    });
    RunPolyDirDialog(*quor, nullptr);
    EXPECT_TRUE(GetShowPolyDir(*quor));
    EXPECT_EQ(GetPolyDirDim(*quor), 12u);
    // Only the switch and the slider were touched, so the colour index set at the start has to
    // come back unchanged.
    EXPECT_EQ(GetPolyDirColorIndex(*quor), 3u);
}

TEST_F(OSnap, ThePreviewArrowHeadIsLimitedByTheArea)
{
    // The size asked for, 20, is cut to 6: the wings start at x = 99 - 6 = 93 and lie at rows 5 -
    // 6 = -1 and 5 + 6 = 11, one row beyond the area on either side.
    const auto arrow = CDlgPolyDir::Arrow(QRect(0, 0, 100, 11), 20);
    EXPECT_EQ(arrow[0], QPoint(99, 5));
    EXPECT_EQ(arrow[1], QPoint(93, -1)); // s = 6: the middle row 5 from the top 0, plus one
    EXPECT_EQ(arrow[2], QPoint(93, 11));
}

} // namespace
} // namespace options::test
