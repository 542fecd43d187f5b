#include "TextDrafting.h"

#include "commands/text/AttribPlaceCommands.h"
#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "dialogs/blocks/CQUORInsertDialog.h"
#include "platform/model/entities/CEntBlockInsert.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace {

using krt::geom::PNT_3D;
using qor::test::TextDrafting;

constexpr std::uint32_t kAttributeDialog = 10262;

// One insert at (10, 10) of a block with two attributes, A at the insertion point and B one unit above it;
// attributes keep their frames in the block's coordinates.
class AttribPlace : public TextDrafting
{
protected:
    void SetUp() override
    {
        TextDrafting::SetUp();
        MakeBlock("SEGNO", {"A", "B"});
        OnDialog(CQUORInsertDialog::kTemplate, [](krt::GDlg& dialog, int) {
            for (std::uint32_t id : {CQUORInsertDialog::kX, CQUORInsertDialog::kY})
                SetText(dialog, id, "10");
            SetText(dialog, CQUORInsertDialog::kZ, "0");
            return krt::id::Ok;
        });
        OnDialog(kAttributeDialog, [](krt::GDlg&, int) { return krt::id::Ok; });
        Type("_insert⏎");
        insert = dynamic_cast<qor::CEntInsert*>(Entities().front());
        ASSERT_NE(insert, nullptr);
        ASSERT_EQ(insert->GetNoAttribs(), 2u);
    }
    const PNT_3D& At(std::uint32_t i) const { return insert->GetAttrib(i)->GetText().GetBasePoint(); }
    bool Running() const { return !Doc().isCurOpDefault(); }

    qor::CEntInsert* insert = nullptr;
};

TEST_F(AttribPlace, MoveTakesThePickedAttributeByTheCursorsWayAsOneUndoStep)
{
    Type("_eattmove⏎");
    Click({10.2, 10.2, 0}); // on A
    EXPECT_EQ(Line(), "Specificare punto di spostamento: ");
    MoveTo({15, 12, 0});
    Click({20.2, 15.2, 0});
    EXPECT_FALSE(Running());
    EXPECT_NEAR(At(0).x, 10, 1e-6);
    EXPECT_NEAR(At(0).y, 5, 1e-6);
    EXPECT_NEAR(At(1).y, 1, 1e-9); // B stays
    EXPECT_EQ(insert->GetInsertPnt(), (PNT_3D{10, 10, 0}));
    EXPECT_FALSE(insert->GetAttrib(0)->IsSelected());

    ASSERT_TRUE(Undo());
    EXPECT_EQ(At(0), (PNT_3D{0, 0, 0}));
}

// A point typed right after the pick places the attribute there, though no preview frame was drawn.
TEST_F(AttribPlace, ATypedPointPlacesTheAttributeWithoutAPreviewFrame)
{
    Type("_eattmove⏎");
    Click({10.2, 10.2, 0});
    Type("30.2,20.2⏎");
    EXPECT_FALSE(Running());
    EXPECT_NEAR(At(0).x, 20, 1e-6);
    EXPECT_NEAR(At(0).y, 10, 1e-6);
}

TEST_F(AttribPlace, CtrlPicksAddAndEscLeavesNothingMarked)
{
    Type("_eattmove⏎");
    Click({10.2, 10.2, 0}, Qt::ControlModifier);
    Click({10.2, 11.2, 0}, Qt::ControlModifier);
    auto* op = dynamic_cast<COperationBaseAttrib*>(Doc().GetActiveOperation());
    ASSERT_NE(op, nullptr);
    EXPECT_EQ(op->GetNoPicked(), 2u);
    EXPECT_TRUE(insert->GetAttrib(0)->IsSelected());
    Esc();
    EXPECT_FALSE(Running());
    EXPECT_FALSE(insert->GetAttrib(0)->IsSelected());
    EXPECT_FALSE(insert->GetAttrib(1)->IsSelected());
    EXPECT_EQ(At(0), (PNT_3D{0, 0, 0}));
}

TEST_F(AttribPlace, AWindowTakesEveryAttributeOfTheInsertsInIt)
{
    Type("_eattmove⏎");
    Click({5, 5, 0}); // nothing there: a window starts
    Click({16, 14, 0});
    Click({25, 10, 0}); // the placing started where the window closed
    EXPECT_FALSE(Running());
    EXPECT_NEAR(At(0).x, 9, 1e-6);
    EXPECT_NEAR(At(0).y, -4, 1e-6);
    EXPECT_NEAR(At(1).x, 9, 1e-6);
    EXPECT_NEAR(At(1).y, -3, 1e-6);
}

TEST_F(AttribPlace, RotateTurnsTheAttributeAboutTheBlockOriginWithItsText)
{
    Type("_eattrot⏎");
    Click({10.2, 11.2, 0}); // on B, placing starts here
    MoveTo({5, 11.2, 0});
    Click({10.2, 16, 0}); // straight up from the start: a quarter turn
    EXPECT_FALSE(Running());
    EXPECT_NEAR(At(1).x, -1, 1e-6);
    EXPECT_NEAR(At(1).y, 0, 1e-6);
    EXPECT_NEAR(insert->GetAttrib(1)->GetText().Context().GetRotate(), std::numbers::pi / 2, 1e-6);
    EXPECT_EQ(At(0), (PNT_3D{0, 0, 0}));
}

} // namespace
