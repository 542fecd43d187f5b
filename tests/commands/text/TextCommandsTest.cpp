/*
 * Drives the text, attribute definition and insert commands with typed input and clicks, then
 * checks the entities they leave in the document. A test registers its dialog handlers with
 * OnDialog before it types the command, because the handler runs while the command is waiting on
 * its dialog, and what it returns becomes the dialog's result. The fixture raises the count in
 * `opened` before it calls the handler, so a handler that reads 1 there is answering the first
 * opening. After the command the tests collect the entities by type with Only and compare their
 * positions, angles and texts, in several cases under a turned or tilted UCS.
 */
#include "TextDrafting.h"

#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/blocks/CQUORInsertDialog.h"
#include "dialogs/text/CQUORInsertAttdefDialog.h"
#include "dialogs/text/CQUORInsertTextDialog.h"
#include "operations/base/IOperation.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/tables/CStyle.h"

#include <gmock/gmock.h>

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QPlainTextEdit>

#include <cmath>
#include <numbers>

namespace {

using krt::geom::PNT_3D;
using qor::test::TextDrafting;
using testing::ElementsAre;
using testing::IsEmpty;

// Radians in one degree: 30 * kDegree is about 0.5236.
constexpr double kDegree = std::numbers::pi / 180.0;
constexpr std::uint32_t kAttributeDialog = 10262;

// Filters by dynamic_cast, so a class derived from T passes as well. The order of the input is
// kept, which lets the tests address results by index. The pointers are borrowed from the
// document, so the tests call this again after an undo instead of reusing an earlier list.
template <class T>
std::vector<const T*> Only(const std::vector<qor::CEnt*>& ents)
{
    std::vector<const T*> found;
    for (const qor::CEnt* ent : ents)
        if (const auto* typed = dynamic_cast<const T*>(ent))
            found.push_back(typed);
    return found;
}

class TextCommands : public TextDrafting
{
protected:
    // Sets the UCS at the world origin, turned about the world's Z axis. The axes come from the
    // angle alone, not from the current UCS. For 90 degrees X becomes (0, 1, 0) and Y becomes (-1,
    // 0, 0), so the plane stays the world's.
    void TurnUcs(double degrees)
    {
        const double a = degrees * kDegree;
        SetCurUcs(Doc(), {0, 0, 0}, {std::cos(a), std::sin(a), 0}, {-std::sin(a), std::cos(a), 0});
    }
    // The text dialog takes these lines at this height.
    void AnswerText(const char* lines, const char* height)
    {
        // The capture copies the two pointers, not the characters, so the strings must live until
        // the dialog has been answered. The string literals passed by the tests do.
        OnDialog(CQUORInsertTextDialog::kTemplate, [=](krt::GDlg& dialog, int) {
            // The multi-line field is a QPlainTextEdit, while SetText looks for a QLineEdit, so
            // the lines are set on the control directly.
            dialog.Control<QPlainTextEdit>(CQUORInsertTextDialog::kText)->setPlainText(QString::fromUtf8(lines));
            SetText(dialog, CQUORInsertTextDialog::kHeight, height);
            return krt::id::Ok;
        });
    }
    // The active operation is dereferenced unchecked, so one must exist even after a command has
    // ended. The tests expect false for 15 once the text command is done.
    bool Running(long number) const { return Doc().GetActiveOperation()->GetNoOperation() == number; }

    // Whether the align-below box was enabled, one entry for each opening of the attribute
    // definition dialog, in order.
    std::vector<bool> alignable;
};

TEST_F(TextCommands, EmptyLinesMakeNoTextAndEachTextIsItsOwnUndoStep)
{
    AnswerText("uno\n\ntre", "2");
    Type("_text⏎");
    Click({10, 20, 0});
    const auto texts = Only<qor::CEntText>(Entities());
    ASSERT_EQ(texts.size(), 2u);
    EXPECT_EQ(texts[0]->GetText().GetText(), "uno");
    EXPECT_EQ(texts[1]->GetText().GetText(), "tre");
    const PNT_3D& first = texts[0]->GetText().GetBasePoint();
    const PNT_3D& second = texts[1]->GetText().GetBasePoint();
    EXPECT_NEAR(first.x, 10, 1e-9);
    EXPECT_NEAR(first.y, 20, 1e-9);
    // One line step lies straight below, longer than the height itself (the empty line moves nothing).
    EXPECT_NEAR(second.x, 10, 1e-9);
    EXPECT_GT(first.y - second.y, 2.0);
    // One step is already longer than 2, so two steps would be longer than 4. Staying under 4
    // shows that the empty middle line took no step.
    EXPECT_LT(first.y - second.y, 2 * 2.0);
    EXPECT_FALSE(Running(15));

    // One undo takes back one of the two texts, not the whole answer of the dialog.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(Only<qor::CEntText>(Entities()).size(), 1u);
}

TEST_F(TextCommands, TextsInATurnedUcsTurnWithItAndStepAcrossTheTurn)
{
    TurnUcs(30);
    AnswerText("a\nb", "1");
    Type("_text⏎");
    Click({10, 10, 0});
    const auto texts = Only<qor::CEntText>(Entities());
    ASSERT_EQ(texts.size(), 2u);
    // The stored angle is measured in the world: the text runs along the UCS X axis, which stands
    // at 30 degrees.
    EXPECT_NEAR(texts[0]->GetText().Context().GetRotate(), 30 * kDegree, 1e-12);
    const PNT_3D a = texts[0]->GetText().GetBasePoint();
    const PNT_3D b = texts[1]->GetText().GetBasePoint();
    // The step is square to the reading direction (cos 30, sin 30).
    EXPECT_NEAR((b.x - a.x) * std::cos(30 * kDegree) + (b.y - a.y) * std::sin(30 * kDegree), 0, 1e-9);
    // The product above is 0 for a step up as well as for one down, so the sign of y decides. Down
    // across a 30 degree reading direction is (sin 30, -cos 30), about (0.5, -0.87).
    EXPECT_LT((b.y - a.y), 0);
}

TEST_F(TextCommands, CancelledTextDialogEndsTheCommandWithoutTexts)
{
    // No handler is registered here: the fixture counts the opening and answers Cancel for a
    // dialog without one.
    Type("_text⏎");
    Click({10, 20, 0});
    EXPECT_EQ(opened[CQUORInsertTextDialog::kTemplate], 1);
    EXPECT_THAT(Entities(), IsEmpty());
    EXPECT_FALSE(Running(15));
}

// A definition typed in full; the next one may go below it, until another command comes between.
TEST_F(TextCommands, AttributeDefinitionsGoBelowThePreviousOneOnlyInARun)
{
    OnDialog(CQUORInsertAttdefDialog::kTemplate, [this](krt::GDlg& dialog, int) {
        auto* align = dialog.Control<QCheckBox>(CQUORInsertAttdefDialog::kAlignBelow);
        alignable.push_back(align->isEnabled());
        // The state of the box picks the answer. When it is enabled just the tag is typed, so
        // position and height have to come from the previous definition.
        if (align->isEnabled()) {
            align->setChecked(true);
            SetText(dialog, CQUORInsertAttdefDialog::kTag, "SECONDO");
        } else {
            SetText(dialog, CQUORInsertAttdefDialog::kTag, "PRIMO");
            SetText(dialog, CQUORInsertAttdefDialog::kValue, "valore");
            SetText(dialog, CQUORInsertAttdefDialog::kX, "5");
            SetText(dialog, CQUORInsertAttdefDialog::kY, "6");
            SetText(dialog, CQUORInsertAttdefDialog::kHeight, "2");
        }
        return krt::id::Ok;
    });
    Type("_attdef⏎");
    Type("_attdef⏎");
    // The line command is cancelled before it draws anything, yet it still ends the run, so the
    // third dialog finds the box disabled.
    Type("_line⏎⎋");
    Type("_attdef⏎");
    EXPECT_THAT(alignable, ElementsAre(false, true, false));

    const auto definitions = Only<qor::CEntAttdef>(Entities());
    ASSERT_EQ(definitions.size(), 3u);
    EXPECT_EQ(definitions[0]->GetTag(), "PRIMO");
    EXPECT_EQ(definitions[0]->GetText().GetText(), "valore");
    EXPECT_EQ(definitions[0]->GetText().GetBasePoint(), (PNT_3D{5, 6, 0}));
    EXPECT_EQ(definitions[1]->GetTag(), "SECONDO");
    EXPECT_NEAR(definitions[1]->GetText().GetBasePoint().x, 5, 1e-9);
    // The first definition stands at y = 6 with height 2, so the one below it must lie under y =
    // 4.
    EXPECT_LT(definitions[1]->GetText().GetBasePoint().y, 6 - 2.0);
    // The second answer typed no height, so this 2 was taken over from the first definition.
    EXPECT_EQ(definitions[1]->GetText().Context().GetHeight(), 2.0);
}

// After a pick the dialog comes back with the point clicked and every option as it was left.
TEST_F(TextCommands, AttributeDefinitionPickKeepsEveryFieldAndConvertsThePointOnce)
{
    // The style has to be in the main table before the dialog opens, or findText would not find it
    // in the list. The reference is kept to compare the stored style by identity at the end.
    krt::Ref<qor::CStyle> other = qor::CStyle::Create("ALTRO", "txt");
    qor::GetMainStyleTable(*Doc().GetData())->Add(other.get());
    TurnUcs(90);
    struct Seen
    {
        int just;
        std::string style;
        bool backward, upsideDown;
        std::string x, y, rotation;
    } seen{};
    // The handler captures locals by reference, so it may run only while this test body does. The
    // command is therefore both started and finished below.
    OnDialog(CQUORInsertAttdefDialog::kTemplate, [&](krt::GDlg& dialog, int) {
        auto* just = dialog.Control<QComboBox>(CQUORInsertAttdefDialog::kJustification);
        auto* style = dialog.Control<QComboBox>(CQUORInsertAttdefDialog::kStyle);
        auto* backward = dialog.Control<QCheckBox>(CQUORInsertAttdefDialog::kBackward);
        auto* upsideDown = dialog.Control<QCheckBox>(CQUORInsertAttdefDialog::kUpsideDown);
        if (opened[CQUORInsertAttdefDialog::kTemplate] == 1) {
            SetText(dialog, CQUORInsertAttdefDialog::kTag, "T");
            just->setCurrentIndex(4);
            style->setCurrentIndex(style->findText("ALTRO"));
            backward->setChecked(true);
            upsideDown->setChecked(true);
            SetText(dialog, CQUORInsertAttdefDialog::kRotation, "-90");
            // The button ends the dialog with a code of its own. Returning EndCode hands that code
            // to the command, which then asks for the point, where Ok would have accepted the
            // definition.
            Press(dialog, CQUORInsertAttdefDialog::kPickPoint);
            return dialog.EndCode();
        }
        // The second opening changes nothing and just records what the dialog shows, so the values
        // seen are those the command put back.
        seen = {just->currentIndex(),
                style->currentText().toStdString(),
                backward->isChecked(),
                upsideDown->isChecked(),
                Text(dialog, CQUORInsertAttdefDialog::kX),
                Text(dialog, CQUORInsertAttdefDialog::kY),
                Text(dialog, CQUORInsertAttdefDialog::kRotation)};
        return krt::id::Ok;
    });
    Type("_attdef⏎");
    Click({12, 8, 0});
    EXPECT_EQ(opened[CQUORInsertAttdefDialog::kTemplate], 2);
    EXPECT_EQ(seen.just, 4);
    EXPECT_EQ(seen.style, "ALTRO");
    EXPECT_TRUE(seen.backward);
    EXPECT_TRUE(seen.upsideDown);
    // The fields show world coordinates. In this UCS the clicked point would read (8, -12), so a
    // conversion on the way back to the dialog would show here.
    EXPECT_NEAR(std::stod(seen.x), 12, 1e-6);
    EXPECT_NEAR(std::stod(seen.y), 8, 1e-6);
    // The typed -90 comes back as -90 + 360 = 270.
    EXPECT_NEAR(std::stod(seen.rotation), 270, 1e-6);

    const auto definitions = Only<qor::CEntAttdef>(Entities());
    ASSERT_EQ(definitions.size(), 1u);
    const qor::TEXT_3D& text = definitions[0]->GetText();
    // Entity system of the world Z axis: the world point itself; -90 in a UCS turned by 90 is 0.
    EXPECT_NEAR(text.GetBasePoint().x, 12, 1e-6);
    EXPECT_NEAR(text.GetBasePoint().y, 8, 1e-6);
    EXPECT_NEAR(text.Context().GetRotate(), 0, 1e-9);
    EXPECT_EQ(text.GetStyle(), other.get());
    EXPECT_EQ(static_cast<int>(text.GetJust()), 4);
    // Compared for equality, so a flag beyond these two would fail as well.
    EXPECT_EQ(text.GetFlags(), qor::textflag::Backward | qor::textflag::UpsideDown);
}

// In a UCS off the world's plane the typed world point reaches the plane frame once, also when the dialog came
// back after the pick button without a click (Enter).
TEST_F(TextCommands, AttributeDefinitionPointLeavesTheWorldOnceInATiltedUcs)
{
    SetCurUcs(Doc(), {0, 0, 0}, {1, 0, 0}, {0, 0, 1}); // the front plane: its Z axis points to the world's -Y
    OnDialog(CQUORInsertAttdefDialog::kTemplate, [this](krt::GDlg& dialog, int) {
        if (opened[CQUORInsertAttdefDialog::kTemplate] > 1)
            return krt::id::Ok;
        SetText(dialog, CQUORInsertAttdefDialog::kTag, "T");
        SetText(dialog, CQUORInsertAttdefDialog::kX, "3");
        SetText(dialog, CQUORInsertAttdefDialog::kY, "4");
        SetText(dialog, CQUORInsertAttdefDialog::kZ, "5");
        Press(dialog, CQUORInsertAttdefDialog::kPickPoint);
        return dialog.EndCode();
    });
    Type("_attdef⏎");
    // Enter in place of a click gives no point, so the dialog must return with the typed 3, 4, 5
    // intact.
    Enter();
    EXPECT_EQ(opened[CQUORInsertAttdefDialog::kTemplate], 2);
    const auto definitions = Only<qor::CEntAttdef>(Entities());
    ASSERT_EQ(definitions.size(), 1u);
    // The expected point is worked out from the UCS Z axis with one conversion. That axis is X
    // cross Y = (0, -1, 0), so the z of (3, 4, 5) becomes -4. A missing conversion would leave 5.
    const PNT_3D expected = krt::geom::CEcs(GetCurUcsRefSys(Doc()).GetZAxis()).ToRefSys({3, 4, 5});
    const PNT_3D& stored = definitions[0]->GetText().GetBasePoint();
    EXPECT_NEAR(stored.x, expected.x, 1e-9);
    EXPECT_NEAR(stored.y, expected.y, 1e-9);
    EXPECT_NEAR(stored.z, expected.z, 1e-9);
    EXPECT_NEAR(expected.z, -4, 1e-9) << "the front plane's frame is not the world's";
}

TEST_F(TextCommands, AttributeDefinitionRotationIsKeptWithinATurn)
{
    OnDialog(CQUORInsertAttdefDialog::kTemplate, [](krt::GDlg& dialog, int) {
        SetText(dialog, CQUORInsertAttdefDialog::kTag, "T");
        SetText(dialog, CQUORInsertAttdefDialog::kRotation, "-90");
        return krt::id::Ok;
    });
    Type("_attdef⏎");
    const auto definitions = Only<qor::CEntAttdef>(Entities());
    ASSERT_EQ(definitions.size(), 1u);
    // The UCS is not turned here, so the result is the typed angle alone, brought into the turn:
    // -90 + 360 = 270.
    EXPECT_NEAR(definitions[0]->GetText().Context().GetRotate(), 270 * kDegree, 1e-12);
}

TEST_F(TextCommands, AttributeDefinitionRefusesAnEmptyTagAndAHeightOfZero)
{
    // Round 0 accepts the dialog with its tag still empty, round 1 gives a tag but a height of 0,
    // and round 2 cancels. A refused Ok brings the handler round again, so the Cancel is what ends
    // the command.
    OnDialog(CQUORInsertAttdefDialog::kTemplate, [](krt::GDlg& dialog, int round) {
        if (round == 1) {
            SetText(dialog, CQUORInsertAttdefDialog::kTag, "T");
            SetText(dialog, CQUORInsertAttdefDialog::kHeight, "0");
        }
        return round < 2 ? krt::id::Ok : krt::id::Cancel;
    });
    Type("_attdef⏎");
    EXPECT_THAT(messages,
                ElementsAre("Non e' consentito lasciare vuota l'etichetta.", "Il valore deve essere positivo."));
    EXPECT_THAT(Entities(), IsEmpty());
}

// The insert command: the only block offered, a pick that comes back to the dialog, the attributes asked
// and placed with the insert.
TEST_F(TextCommands, InsertPlacesTheAttributesOfItsDefinitionsAndIsOneUndoStep)
{
    // MakeBlock puts the definitions at (0, 0, 0) and (0, 1, 0) with the defaults "dNOME" and
    // "dQUOTA", which the checks below rely on.
    MakeBlock("CASA", {"NOME", "QUOTA"}, {}, {0, 0, 0});
    std::string offered;
    OnDialog(CQUORInsertDialog::kTemplate, [&](krt::GDlg& dialog, int) {
        if (opened[CQUORInsertDialog::kTemplate] == 1) {
            offered = Text(dialog, CQUORInsertDialog::kName);
            EXPECT_EQ(Text(dialog, CQUORInsertDialog::kX), "");
            Press(dialog, CQUORInsertDialog::kPickPoint);
            return dialog.EndCode();
        }
        // The clicked x has come back into the field that was empty at the first opening.
        EXPECT_EQ(std::stod(Text(dialog, CQUORInsertDialog::kX)), 20);
        SetText(dialog, CQUORInsertDialog::kScaleX, "2");
        SetText(dialog, CQUORInsertDialog::kScaleY, "2");
        return krt::id::Ok;
    });
    OnDialog(kAttributeDialog, [](krt::GDlg& dialog, int) {
        // One field is filled and the other left alone, so the second attribute must keep its
        // default.
        SetText(dialog, 2802, "Rossi");
        return krt::id::Ok;
    });
    Type("_insert⏎");
    Click({20, 10, 0});
    EXPECT_EQ(offered, "CASA");
    EXPECT_EQ(opened[kAttributeDialog], 1);

    const auto inserts = Only<qor::CEntInsert>(Entities());
    ASSERT_EQ(inserts.size(), 1u);
    const qor::CEntInsert& insert = *inserts[0];
    EXPECT_EQ(insert.GetInsertPnt(), (PNT_3D{20, 10, 0}));
    ASSERT_EQ(insert.GetNoAttribs(), 2u);
    EXPECT_EQ(insert.GetAttrib(0)->GetTag(), "NOME");
    EXPECT_EQ(insert.GetAttrib(0)->GetText().GetText(), "Rossi");
    EXPECT_EQ(insert.GetAttrib(1)->GetText().GetText(), "dQUOTA");
    // The second definition stands one unit above the base, in the block's coordinates as its definition;
    // the insert's placement scales it by 2 and carries it to the insertion point.
    const PNT_3D inBlock = insert.GetAttrib(1)->GetText().GetBasePoint();
    EXPECT_EQ(inBlock, (PNT_3D{0, 1, 0}));
    const PNT_3D placed = insert.GetPlacement().Transform(inBlock);
    // (0, 1) scaled by 2 is (0, 2), and moved to (20, 10) it is (20, 12).
    EXPECT_NEAR(placed.x, 20, 1e-9);
    EXPECT_NEAR(placed.y, 12, 1e-9);
    EXPECT_EQ(Doc().GetLastBlockInserted()->GetName(), "CASA");

    // A single undo removes the insert with its attributes, unlike the text command, where each
    // text is a step.
    ASSERT_TRUE(Undo());
    EXPECT_THAT(Entities(), IsEmpty());
}

TEST_F(TextCommands, InsertOffersTheLastBlockInsertedAndAddsTheUcsTurn)
{
    // Blocks without definitions leave no attributes to ask for, so no handler for that dialog is
    // needed. With two blocks there is no single one to offer, hence the empty name at the first
    // opening.
    MakeBlock("A", {});
    MakeBlock("B", {});
    std::vector<std::string> offered;
    OnDialog(CQUORInsertDialog::kTemplate, [&](krt::GDlg& dialog, int) {
        offered.push_back(Text(dialog, CQUORInsertDialog::kName));
        SetText(dialog, CQUORInsertDialog::kName, "B");
        // The coordinate fields start empty, so all three are typed in place of a pick.
        for (std::uint32_t id : {CQUORInsertDialog::kX, CQUORInsertDialog::kY, CQUORInsertDialog::kZ})
            SetText(dialog, id, "1");
        return krt::id::Ok;
    });
    Type("_insert⏎");
    TurnUcs(30);
    Type("_insert⏎");
    EXPECT_THAT(offered, ElementsAre("", "B"));
    const auto inserts = Only<qor::CEntInsert>(Entities());
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_NEAR(inserts[0]->GetPlacementValues().rotation, 0, 1e-12);
    // The same answers were given both times, so the 30 degrees come from the UCS turned between
    // the two commands.
    EXPECT_NEAR(inserts[1]->GetPlacementValues().rotation, 30 * kDegree, 1e-12);
}

} // namespace
