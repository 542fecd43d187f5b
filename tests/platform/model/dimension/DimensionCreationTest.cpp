/*
 * Creates dimensions through the factory functions and checks what they take from the settings and
 * what from the document's current style. Without a style in the settings the current one applies,
 * local changes included; with one, the current style has no influence. A second test adds a
 * dimension to the drawing, changes its style and counts the notices that reach a listener.
 */
#include "../ModelFixture.h"
#include "DimensionFixture.h"

#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/DimensionCreation.h"
#include "platform/model/tables/TableFunctions.h"

namespace qor::test {
namespace {

TEST_F(DimensionTest, NewDimensionsTakeTheCurrentStyleWithItsLocalChanges)
{
    CDimStyle* base = data->GetDataTables().GetCurDimStyle().GetBaseDimStyle();
    TDimStyle local = base->GetData();
    local.suffix = " m";
    // The current style is a base together with its local changes. A new dimension takes both,
    // keeping the base itself as its base style and the suffix as a changed field.
    data->GetDataTables().SetCurDimStyle(COverriddenDimStyle(base, local));

    TDimEntSettings settings;
    settings.layer = data->GetLayer0();
    settings.ltype = data->GetLtypeByLayer();
    settings.color = 3;
    krt::Ref<CEntDimensionAligned> aligned =
        CreateEntDimAligned(*data->GetObjectFactory(), settings, {kEasting, kNorthing},
                            {kEasting + 30.0, kNorthing + 40.0}, {kEasting - 4.0, kNorthing + 3.0});
    EXPECT_FALSE(aligned->IsInserted());
    EXPECT_EQ(aligned->GetColor(), 3);
    EXPECT_EQ(aligned->GetBaseDimStyle(), base);
    EXPECT_EQ(aligned->GetDimStyle().GetData().suffix, " m");
    EXPECT_EQ(aligned->GetDisplayText(), "50 m");
    EXPECT_EQ(EntsOf<CEntText>(*aligned->GetBlock()).size(), 1u);

    // A style given explicitly, and a text point placed by the user.
    TDimStyle plain;
    CDimStyle* other = AddNewDimStyle(*data, "Sezioni", plain, 0);
    const COverriddenDimStyle style(other);
    // The settings hold only the address, so the style must stay in place until the creation call
    // has returned.
    settings.style = &style;
    settings.text = "<> (rilievo)";
    settings.textMoved = true;
    settings.textPnt = {kEasting + 5.0, kNorthing + 5.0};
    krt::Ref<CEntDimensionLinear> linear =
        CreateEntDimLinear(*data->GetObjectFactory(), settings, {kEasting, kNorthing}, {kEasting + 30.0, kNorthing},
                           {kEasting, kNorthing - 8.0}, 0.0);
    EXPECT_EQ(linear->GetBaseDimStyle(), other);
    // The style brings no changes of its own, and the " m" of the current style must not leak in.
    EXPECT_EQ(linear->GetOverriddenFields(), 0u);
    EXPECT_EQ(linear->GetDisplayText(), "30 (rilievo)");
    EXPECT_TRUE(linear->IsTextMoved());
    EXPECT_EQ(EntsOf<CEntText>(*linear->GetBlock()).front()->GetText().GetBasePoint(), settings.textPnt);

    TDimEntSettings plainSettings;
    plainSettings.layer = data->GetLayer0();
    krt::Ref<CEntDimensionAngular3Pt> angular = CreateEntDimAngular3Pt(
        *data->GetObjectFactory(), plainSettings, {0.0, 0.0}, {10.0, 0.0}, {0.0, 10.0}, {5.0, 5.0});
    EXPECT_EQ(angular->GetDisplayText(), "90°"); // the suffix of lengths is not put after an angle
}

TEST_F(DimensionTest, ChangesAreAnnouncedOnceAndTheBlockIsSilent)
{
    TDimEntSettings settings;
    settings.layer = data->GetLayer0();
    krt::Ref<CEntDimensionLinear> dim =
        CreateEntDimLinear(*data->GetObjectFactory(), settings, {kEasting, kNorthing}, {kEasting + 30.0, kNorthing},
                           {kEasting, kNorthing + 6.0}, 0);
    // Added before the listener is registered, so that the insertion itself leaves no notices to
    // count.
    drawing->GetEntTable().Add(dim.get());
    RecordingListener listener;
    // The listener is registered twice, for the notices sent during a change and for the report at
    // its end. Both lists need their own removal below.
    data->GetSourceEvent()->RegisterSyncListener(&listener);
    data->GetSourceEvent()->Register(&listener);

    TDimStyle local = dim->GetDimStyle().GetData();
    local.textColor = 2;
    dim->OverrideDimStyle(local); // regenerates the block inside the same change
    EXPECT_EQ(listener.notices, (std::vector<std::string>{"modifying 15", "modified 15"}));
    EXPECT_EQ(listener.ends, 1);
    EXPECT_EQ(listener.modified, (std::vector<CEnt*>{dim.get()}));
    // The block's table has no announcer, so replacing its entities raises no notices beyond the
    // dimension's single pair.
    EXPECT_EQ(dim->GetBlock()->GetEntTable().GetAnnouncer(), nullptr);
    // The listener is a local object registered by address and must be removed from both lists
    // before it goes out of scope.
    data->GetSourceEvent()->UnregisterSyncListener(&listener);
    data->GetSourceEvent()->Unregister(&listener);
}

} // namespace
} // namespace qor::test
