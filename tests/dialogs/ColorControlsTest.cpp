// The shared colour controls: the colour combo's entries and its way through the colour dialog, the nearest
// palette colour and the entity colour swatch.
#include "DialogFixture.h"

#include "core/api/DocumentSettings.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/common/ColorControls.h"
#include "dialogs/common/ItemPainters.h"

#include <gmock/gmock.h>

namespace dialogs::test {
namespace {

using testing::ElementsAreArray;

constexpr std::int64_t kOther = itemdata::ColorOther;

std::vector<std::int64_t> Entries(const COwnerDrawCombo& combo)
{
    std::vector<std::int64_t> entries;
    for (int i = 0; i < combo.count(); ++i)
        entries.push_back(combo.GetItemData(i));
    return entries;
}

using ColorControls = DialogTest;

TEST_F(ColorControls, TheComboHoldsTheSevenStandardColoursTheColourItselfAndTheDialogEntry)
{
    CQUORColorCombo combo(quor.get(), nullptr);
    FillColorCombo(combo, 3);
    EXPECT_THAT(Entries(combo), ElementsAreArray<std::int64_t>({1, 2, 3, 4, 5, 6, 7, kOther}));
    EXPECT_EQ(combo.CurrentData(), 3);
    FillColorCombo(combo, 12);
    EXPECT_THAT(Entries(combo), ElementsAreArray<std::int64_t>({1, 2, 3, 4, 5, 6, 7, 12, kOther}));
    EXPECT_EQ(combo.CurrentData(), 12);
}

// The last entry runs the colour dialog: Cancel goes back to the colour, a standard colour is selected among
// the seven, any other rebuilds the list around it. A standard entry is taken as it is.
TEST_F(ColorControls, TheDialogEntryPicksThroughTheColourDialog)
{
    struct Case
    {
        int answer;
        short chosen;
        bool changed;
        std::vector<std::int64_t> entries;
    };
    CQUORColorCombo combo(quor.get(), nullptr);
    const std::vector<std::int64_t> standard{1, 2, 3, 4, 5, 6, 7, kOther};
    const Case cases[] = {
        {krt::id::Cancel, 140, false, standard},
        {krt::id::Ok, 5, true, standard},
        {krt::id::Ok, 140, true, {1, 2, 3, 4, 5, 6, 7, 140, kOther}},
        {krt::id::Ok, 3, false, standard},
    };
    for (const Case& pick : cases) {
        FillColorCombo(combo, 3);
        combo.setCurrentIndex(combo.FindItemData(kOther));
        OnDialog(CQUORColorDialog::kTemplate, [&](krt::GDlg& shown, int) {
            auto& dialog = static_cast<CQUORColorDialog&>(shown);
            EXPECT_EQ(dialog.GetColor(), 3);
            dialog.SetColor(pick.chosen);
            return pick.answer;
        });
        short colour = 3;
        EXPECT_EQ(PickColorFromCombo(nullptr, *quor, combo, colour), pick.changed) << pick.chosen;
        EXPECT_EQ(colour, pick.changed ? pick.chosen : 3) << pick.chosen;
        EXPECT_EQ(combo.CurrentData(), colour) << pick.chosen;
        EXPECT_THAT(Entries(combo), ElementsAreArray(pick.entries)) << pick.chosen;
    }

    FillColorCombo(combo, 3);
    combo.setCurrentIndex(combo.FindItemData(6));
    short colour = 3;
    EXPECT_TRUE(PickColorFromCombo(nullptr, *quor, combo, colour));
    EXPECT_EQ(colour, 6);
    EXPECT_FALSE(PickColorFromCombo(nullptr, *quor, combo, colour));
}

TEST_F(ColorControls, NearestPaletteColourPrefersTheLowestExactIndex)
{
    // Every palette colour finds an index of exactly its colour, and the lowest such index.
    for (short index = 1; index <= 255; ++index) {
        const krt::GColor colour = GetClrNo(*quor, index);
        const short found = FindNearestPaletteColor(*quor, colour);
        EXPECT_EQ(GetClrNo(*quor, found), colour) << index;
        EXPECT_LE(found, index);
        for (short lower = 1; lower < found; ++lower)
            EXPECT_NE(GetClrNo(*quor, lower), colour) << index;
    }
    // A colour off the palette takes the nearest one.
    EXPECT_EQ(GetClrNo(*quor, 1), krt::GColor(255, 0, 0));
    EXPECT_EQ(FindNearestPaletteColor(*quor, krt::GColor(252, 2, 1)), 1);
}

// By layer follows the layer's colour and by block the block's; each ignores the other, and an index below 0
// shows palette colour 250.
TEST_F(ColorControls, EntityColourSwatchResolvesByLayerAndByBlock)
{
    CQUOREntColorStatic swatch(quor.get(), nullptr, 256, 3, 5);
    EXPECT_EQ(swatch.GetShownColor(), GetClrNo(*quor, 3));
    swatch.SetBlockColor(6);
    EXPECT_EQ(swatch.GetShownColor(), GetClrNo(*quor, 3));
    swatch.SetLayerColor(4);
    EXPECT_EQ(swatch.GetShownColor(), GetClrNo(*quor, 4));
    swatch.SetColor(0);
    EXPECT_EQ(swatch.GetShownColor(), GetClrNo(*quor, 6));
    swatch.SetLayerColor(2);
    EXPECT_EQ(swatch.GetShownColor(), GetClrNo(*quor, 6));
    swatch.SetColor(-1);
    EXPECT_EQ(swatch.GetShownColor(), GetClrNo(*quor, 250));
}

} // namespace
} // namespace dialogs::test
