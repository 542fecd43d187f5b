// The small value dialogs of the commands: fillet, offset distance and coordinate entry, and the coordinate
// entry as the point input of a running command.
#include "DialogFixture.h"

#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/entity/ValueDialogs.h"
#include "dialogs/entry/CSnapSelectPntDialog.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QLineEdit>

#include <gmock/gmock.h>

#include <array>

namespace dialogs::test {
namespace {

using krt::geom::PNT_3D;

class EntryDialogs : public DialogTest
{
protected:
    // Answers the coordinate dialog with the texts and the system's index, once each, then cancels.
    void AnswerCoordinates(std::vector<std::array<const char*, 4>> answers)
    {
        // The handler owns a copy of the answers but keeps its position in the fixture, so a new
        // list has to start again from zero.
        m_next = 0;
        OnDialog(CSnapSelectPntDialog::kTemplate, [this, answers](krt::GDlg& dialog, int round) {
            // A round above 0 means that OK left the dialog open. That case and a spent list both
            // fall through to Cancel, so a refused answer is not tried again.
            if (round == 0 && m_next < answers.size()) {
                const std::array<const char*, 4>& a = answers[m_next++];
                const std::uint32_t ids[3] = {CSnapSelectPntDialog::kX, CSnapSelectPntDialog::kY,
                                              CSnapSelectPntDialog::kZ};
                for (int i = 0; i < 3; ++i)
                    Find<QLineEdit>(dialog, ids[i])->setText(QString::fromUtf8(a[i]));
                // The fourth text is a single digit that becomes the combo index: "0" selects the
                // current UCS and "1" the world.
                Find<QComboBox>(dialog, CSnapSelectPntDialog::kSystem)->setCurrentIndex(a[3][0] - '0');
                return krt::id::Ok;
            }
            ++refusedRounds;
            return krt::id::Cancel;
        });
    }
    // Counts the handler calls that ended in Cancel, whether after a refused OK or for lack of
    // answers. AnswerCoordinates does not reset it.
    int refusedRounds = 0;

private:
    std::size_t m_next = 0;
};

TEST_F(EntryDialogs, CoordinatesAreTakenInTheCurrentUcsOrTheWorld)
{
    SetAxisNames(*quor, "E", "N", "Q");
    // The UCS differs from the world only by its origin, 10 along x, so the same entry 1, 2, 3
    // must give 11, 2, 3 in the UCS and 1, 2, 3 in the world.
    SetCurUcs(*quor, {10, 0, 0}, {1, 0, 0}, {0, 1, 0});
    OnDialog(CSnapSelectPntDialog::kTemplate, [](krt::GDlg& dialog, int) {
        EXPECT_EQ(Find<QLabel>(dialog, CSnapSelectPntDialog::kLabelX)->text(), "E:");
        EXPECT_EQ(Find<QLabel>(dialog, CSnapSelectPntDialog::kLabelZ)->text(), "Q:");
        const auto* system = Find<QComboBox>(dialog, CSnapSelectPntDialog::kSystem);
        EXPECT_EQ(system->count(), 2);
        EXPECT_EQ(system->currentText(), "Ucs corrente");
        EXPECT_EQ(system->itemText(1), "Mondo");
        return krt::id::Cancel;
    });
    PNT_3D point{7, 7, 7};
    EXPECT_EQ(RunSnapSelectPntDialog(view.get(), *quor, point), krt::id::Cancel);
    // The starting 7, 7, 7 matches none of the later answers, so a write on Cancel would show
    // here.
    EXPECT_EQ(point, (PNT_3D{7, 7, 7}));

    AnswerCoordinates({{"1", "2", "3", "0"}, {"1", "2", "3", "1"}, {"1", "2", "", "0"}});
    EXPECT_EQ(RunSnapSelectPntDialog(view.get(), *quor, point), krt::id::Ok);
    EXPECT_EQ(point, (PNT_3D{11, 2, 3}));
    EXPECT_EQ(RunSnapSelectPntDialog(view.get(), *quor, point), krt::id::Ok);
    EXPECT_EQ(point, (PNT_3D{1, 2, 3}));
    // An empty coordinate keeps the dialog open.
    EXPECT_EQ(RunSnapSelectPntDialog(view.get(), *quor, point), krt::id::Cancel);
    // The third answer is used up in round 0, where its empty z is refused; round 1 then cancels
    // and makes the single count. The point still holds the result of the second run.
    EXPECT_EQ(refusedRounds, 1);
    EXPECT_EQ(point, (PNT_3D{1, 2, 3}));
}

TEST_F(EntryDialogs, EnteredCoordinatesAreReadAsFarAsTheyAreNumbers)
{
    EXPECT_EQ(ReadEnteredPoint("2500000.5", "-3", "1e2"), (PNT_3D{2500000.5, -3, 100}));
    // Reading stops at the first character that does not fit the number: the comma is no decimal
    // point, so "4,5" gives 4, and "7x" gives 7.
    EXPECT_EQ(ReadEnteredPoint("4,5", "0", "7x"), (PNT_3D{4, 0, 7}));
    EXPECT_FALSE(ReadEnteredPoint("1", "", "3"));
    // A double can hold 1e100, so the accepted range is narrower than that of the type.
    EXPECT_FALSE(ReadEnteredPoint("1", "2", "1e100"));
    // Out of range below as above: no infinite or absurd point reaches the command.
    EXPECT_FALSE(ReadEnteredPoint("-1e999", "2", "3"));
    EXPECT_FALSE(ReadEnteredPoint("1", "-1e100", "3"));
    EXPECT_FALSE(ReadEnteredPoint("1", "2", "-1e200"));
}

TEST_F(EntryDialogs, TheCoordinateDialogGivesTheRunningCommandItsPoints)
{
    qor::CEntTable& table = quor->GetData()->GetDrawingManager().GetActiveDrawing(0)->GetEntTable();
    // Asked for from the temporary snap menu: one point each time.
    AnswerCoordinates({{"1", "2", "0", "1"}, {"4", "6", "0", "1"}});
    quor->execute(2);
    // Each of these calls asks for one point through the dialog, so the first gives the line its
    // start and the second its end.
    quor->SetTemporayOSnapper(0x20000);
    quor->SetTemporayOSnapper(0x20000);
    ASSERT_EQ(table.GetNoEnts(), 1u);
    const auto* line = dynamic_cast<const qor::CEntLine*>(table.GetFirst());
    ASSERT_TRUE(line);
    EXPECT_EQ(line->GetStartPnt(), (PNT_3D{1, 2, 0}));
    EXPECT_EQ(line->GetEndPnt(), (PNT_3D{4, 6, 0}));

    // With coordinate input running, the command asks for every point until the dialog is cancelled, which
    // ends it as Enter does.
    quor->SetOSnapper(true, 0x20000);
    AnswerCoordinates({{"0", "0", "0", "1"}, {"5", "0", "0", "1"}, {"5", "5", "0", "1"}});
    quor->execute(2);
    // Three points give two segments, (0,0) to (5,0) and (5,0) to (5,5), which with the earlier
    // line makes 3. The fourth request finds the answers spent, and its Cancel ends the command.
    EXPECT_EQ(table.GetNoEnts(), 3u);
    EXPECT_TRUE(quor->isCurOpDefault());
}

TEST_F(EntryDialogs, FilletAndOffsetValuesMustBePositiveNumbers)
{
    // Zero, a negative number, an empty field and a text that is no number are each tried on a
    // fresh run.
    for (const char* refused : {"0", "-3", "", "abc"}) {
        SCOPED_TRACE(refused);
        int rounds = 0;
        OnDialog(10312, [&](krt::GDlg& dialog, int round) {
            rounds = round;
            // The second call proves that OK was refused. It has to cancel, or the same text would
            // be refused again and again.
            if (round > 0)
                return krt::id::Cancel;
            Find<QLineEdit>(dialog, 4817)->setText(refused);
            return krt::id::Ok;
        });
        double value = 7;
        bool radius = true;
        EXPECT_EQ(RunFilletDialog(view.get(), &value, &radius), krt::id::Cancel);
        EXPECT_EQ(rounds, 1);
        EXPECT_EQ(value, 7);
    }
    OnDialog(10312, [](krt::GDlg& dialog, int) {
        // The flag goes in as true and shows as index 1; choosing index 0 brings it back as false.
        EXPECT_EQ(Find<QComboBox>(dialog, 4818)->currentIndex(), 1);
        Find<QComboBox>(dialog, 4818)->setCurrentIndex(0); // "Distanza"
        Find<QLineEdit>(dialog, 4817)->setText("2.5");
        return krt::id::Ok;
    });
    double value = 7;
    bool radius = true;
    EXPECT_EQ(RunFilletDialog(view.get(), &value, &radius), krt::id::Ok);
    EXPECT_EQ(value, 2.5);
    EXPECT_FALSE(radius);

    OnDialog(10586, [](krt::GDlg& dialog, int) {
        EXPECT_EQ(Find<QLineEdit>(dialog, 3000)->text(), "");
        // The click settles the result: the handler itself returns 0, yet the run gives
        // kOffsetDialogPoint.
        Click(dialog, 3);
        return 0;
    });
    // A distance this large is shown as an empty field, and leaving through the point button must
    // hand it back unchanged.
    double distance = 1.7e200;
    EXPECT_EQ(RunGetDoubleOffsetDialog(view.get(), "Inserisci la distanza", &distance), kOffsetDialogPoint);
    EXPECT_EQ(distance, 1.7e200);
}

} // namespace
} // namespace dialogs::test
