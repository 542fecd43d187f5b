/*
 * Tests how dragging a grip changes a dimension or a raster image. Each test builds an entity,
 * reads its grip positions, moves a grip by index and checks the entity's own geometry afterwards,
 * so the order of the grips is fixed here too. The linear dimension previews a drag with a changed
 * copy of itself, the image's middle grip with an outline polyline. A move changes the entity in
 * place, so later steps of a test start from where the earlier ones left it.
 */
#include "GripsFixture.h"

#include "operations/grips/DimImageGrips.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/DimensionCreation.h"

namespace grips::test {
namespace {

constexpr double kE = 1500000.0;
constexpr double kN = 5000000.0;

class DimGrips : public GripsTest
{
public:
    qor::TDimEntSettings Settings() const
    {
        qor::TDimEntSettings settings;
        settings.layer = data->GetLayer0();
        settings.ltype = data->GetLtypeByLayer();
        return settings;
    }
    // Makes the grips anew on each call and drops them at the end of the statement, so the
    // position is that of the entity as it is now. An index past the last grip throws from at().
    PNT_3D Pos(qor::CEnt& ent, std::uint32_t i)
    {
        PNT_3D pos;
        return GripsOf(ent).at(i)->GetPos(pos);
    }
    void Move(qor::CEnt& ent, std::uint32_t i, const PNT_3D& to) { GripsOf(ent).at(i)->MoveTo(to); }
};

TEST_F(DimGrips, LinearDimensionLineFollowsItsFourthGripAcrossTheMeasuredDirection)
{
    krt::Ref<qor::CEntDimensionLinear> dim = qor::CreateEntDimLinear(*data->GetObjectFactory(), Settings(), {kE, kN, 0},
                                                                     {kE + 30, kN, 0}, {kE + 30, kN - 8, 0}, 0.0);
    ASSERT_EQ(GripsOf(*dim).size(), 5u);
    // The dimension line runs along x at kN - 8, and the fourth grip is the first extension point
    // carried down to it.
    EXPECT_TRUE(SamePositions({Pos(*dim, 0), Pos(*dim, 1), Pos(*dim, 2), Pos(*dim, 3)},
                              {{kE, kN, 0}, {kE + 30, kN, 0}, {kE + 30, kN - 8, 0}, {kE, kN - 8, 0}}));

    // Only the part across the measured direction counts: y goes to kN - 20, while the 12 units
    // along x are dropped and the dimension line point keeps its x of kE + 30.
    Move(*dim, 3, {kE + 12, kN - 20, 0});
    EXPECT_TRUE(SamePositions({dim->GetExtPnt1(), dim->GetExtPnt2(), dim->GetDimLinePnt()},
                              {{kE, kN, 0}, {kE + 30, kN, 0}, {kE + 30, kN - 20, 0}}));
    EXPECT_FALSE(dim->IsTextMoved());

    // The text grip takes the dimension line with it, and marks the text as placed.
    const PNT_3D text = Pos(*dim, 4);
    Move(*dim, 4, {text.x + 2, text.y + 5, 0});
    // The 5 units up take the line from kN - 20 to kN - 15; the 2 units sideways move just the
    // text.
    EXPECT_TRUE(Near(dim->GetDimLinePnt(), {kE + 30, kN - 15, 0}, 1e-6)) << dim->GetDimLinePnt();
    EXPECT_TRUE(Near(Pos(*dim, 4), {text.x + 2, text.y + 5, 0}, 1e-6));
    EXPECT_TRUE(dim->IsTextMoved());

    // A definition point keeps a placed text placed.
    Move(*dim, 0, {kE - 5, kN, 0});
    EXPECT_TRUE(Near(dim->GetExtPnt1(), {kE - 5, kN, 0}));
    EXPECT_TRUE(dim->IsTextMoved());
}

TEST_F(DimGrips, AlignedDimensionMeasuresInItsOwnDirection)
{
    // Measured along (0.6, 0.8); the dimension line 5 units to its left.
    krt::Ref<qor::CEntDimensionAligned> dim =
        qor::CreateEntDimAligned(*data->GetObjectFactory(), Settings(), {0, 0, 0}, {30, 40, 0}, {26, 43, 0});
    // The line's offset from the second point is (26 - 30, 43 - 40) = (-4, 3), and the same offset
    // from the first point (0, 0) gives grip 3.
    EXPECT_TRUE(Near(Pos(*dim, 3), {-4, 3, 0}));

    // Grip 3 dragged anywhere along the measured direction: the line stays at the same distance.
    Move(*dim, 3, {-4 + 0.6 * 7, 3 + 0.8 * 7, 0});
    EXPECT_TRUE(Near(dim->GetDimLinePnt(), {26, 43, 0}, 1e-6)) << dim->GetDimLinePnt();
    // Across it, the line moves by as much.
    Move(*dim, 3, {-8, 6, 0});
    EXPECT_TRUE(Near(dim->GetDimLinePnt(), {22, 46, 0}, 1e-6)) << dim->GetDimLinePnt();
}

TEST_F(DimGrips, AngularDimensionClearsThePlacedTextUnlessItsTextMoves)
{
    qor::TDimEntSettings settings = Settings();
    // The text starts as placed, so that the test can see the flag being cleared.
    settings.textMoved = true;
    settings.textPnt = {6, 6, 0};
    krt::Ref<qor::CEntDimensionAngular3Pt> dim =
        qor::CreateEntDimAngular3Pt(*data->GetObjectFactory(), settings, {0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {5, 5, 0});
    ASSERT_TRUE(dim->IsTextMoved());
    EXPECT_TRUE(SamePositions({Pos(*dim, 0), Pos(*dim, 1), Pos(*dim, 2), Pos(*dim, 3)},
                              {{0, 0, 0}, {10, 0, 0}, {0, 10, 0}, {5, 5, 0}}));

    Move(*dim, 4, {7, 8, 3});
    EXPECT_TRUE(dim->IsTextMoved());
    EXPECT_TRUE(Near(dim->GetTextPnt(), {7, 8, 0})); // at the arc point's height

    // Unlike the linear dimension above, moving a definition point here gives up the placed text.
    Move(*dim, 1, {20, 0, 0});
    EXPECT_TRUE(Near(dim->GetPnt1(), {20, 0, 0}));
    EXPECT_FALSE(dim->IsTextMoved());

    Move(*dim, 3, {4, 4, 9});
    EXPECT_TRUE(Near(dim->GetArcPnt(), {4, 4, 0}));
}

TEST_F(DimGrips, PreviewIsANewDimensionAndLeavesTheEntity)
{
    krt::Ref<qor::CEntDimensionLinear> dim = qor::CreateEntDimLinear(*data->GetObjectFactory(), Settings(), {kE, kN, 0},
                                                                     {kE + 30, kN, 0}, {kE + 30, kN - 8, 0}, 0.0);
    std::vector<std::unique_ptr<IGrip>> grips = GripsOf(*dim);
    krt::Ref<qor::CEnt> preview = static_cast<CDefaultGrip&>(*grips[1]).GetDragPreview({kE + 40, kN, 0});
    ASSERT_TRUE(preview);
    // Asserted first, because the static_cast below is valid for a linear dimension only.
    ASSERT_EQ(preview->GetType(), qor::EntType::DimLinear);
    EXPECT_TRUE(Near(static_cast<qor::CEntDimensionLinear&>(*preview).GetExtPnt2(), {kE + 40, kN, 0}));
    EXPECT_TRUE(Near(dim->GetExtPnt2(), {kE + 30, kN, 0}));
}

class ImageGrips : public GripsTest
{
public:
    ImageGrips() : raster(qor::CRasterImage::Create("orto.tif", 100, 50)), image(Make<qor::CEntImage>())
    {
        // 10 x 5 units at a height of 5.
        image->SetImageInfo(raster.get(), {{kE + 10, kN + 20, 5}, 0.1, 0.1, 0.0});
    }
    // For this image the corners run from the insertion point along the width and round, so corner
    // i faces corner (i + 2) % 4.
    std::vector<PNT_3D> Corners() const
    {
        PNT_3D corners[4];
        qor::GetImageWorldBdry(*image, corners);
        return {corners[0], corners[1], corners[2], corners[3]};
    }

    // Declared before the image and so destroyed after it, as the image is given the bare pointer.
    krt::Ref<qor::CRasterImage> raster;
    krt::Ref<qor::CEntImage> image;
};

TEST_F(ImageGrips, FourCornersThenTheMiddle)
{
    EXPECT_TRUE(SamePositions(PositionsOf(*image), {{kE + 10, kN + 20, 5},
                                                    {kE + 20, kN + 20, 5},
                                                    {kE + 20, kN + 25, 5},
                                                    {kE + 10, kN + 25, 5},
                                                    {kE + 15, kN + 22.5, 5}}));
}

TEST_F(ImageGrips, CornerScalesAboutTheOppositeCornerAtTheImageHeight)
{
    // Corner 0 twice as far from corner 2: the image doubles, corner 2 stays, the height stays 5.
    GripsOf(*image)[0]->MoveTo({kE, kN + 15, 5});
    EXPECT_TRUE(
        SamePositions(Corners(), {{kE, kN + 15, 5}, {kE + 20, kN + 15, 5}, {kE + 20, kN + 25, 5}, {kE, kN + 25, 5}}));
    // The diagonal to corner 2 grows from (10, 5) to (20, 10), a factor of 2, so the scale goes
    // from 0.1 to 0.2.
    EXPECT_DOUBLE_EQ(image->GetImageParams().scaleX, 0.2);

    // Past the opposite corner the factor stays positive: the image is not mirrored.
    GripsOf(*image)[2]->MoveTo({kE - 20, kN + 5, 5});
    // From the fixed corner {kE, kN + 15} the target lies at (-20, -10), as long as the present
    // diagonal (20, 10): the factor is 1 and the scale stays.
    EXPECT_DOUBLE_EQ(image->GetImageParams().scaleX, 0.2);
}

TEST_F(ImageGrips, CornerOntoItsOppositeCornerChangesNothing)
{
    const std::vector<PNT_3D> before = Corners();
    std::vector<std::unique_ptr<IGrip>> grips = GripsOf(*image);
    // Dropping corner 2 on corner 0 would shrink the image to nothing, so there is no preview, and
    // MoveTo below leaves the image alone.
    EXPECT_FALSE(static_cast<CDefaultGrip&>(*grips[2]).GetDragPreview(before[0]));
    grips[2]->MoveTo(before[0]);
    EXPECT_TRUE(SamePositions(Corners(), before));
    EXPECT_DOUBLE_EQ(image->GetImageParams().scaleX, 0.1);

    // The arguments are the fixed corner, the dragged corner and its target. The first call would
    // give a factor of 0 and the second would divide by a length of 0; the third is 10 / 5 = 2,
    // although the target lies on the other side.
    EXPECT_EQ(ImageCornerFactor({0, 0, 0}, {1, 1, 0}, {0, 0, 0}), std::nullopt);
    EXPECT_EQ(ImageCornerFactor({0, 0, 0}, {0, 0, 0}, {1, 1, 0}), std::nullopt);
    EXPECT_EQ(ImageCornerFactor({0, 0, 0}, {3, 4, 0}, {-6, -8, 0}), 2.0);
}

TEST_F(ImageGrips, MiddleMovesTheImageAndItsPreviewIsTheOutline)
{
    std::vector<std::unique_ptr<IGrip>> grips = GripsOf(*image);
    krt::Ref<qor::CEnt> preview = static_cast<CDefaultGrip&>(*grips[4]).GetDragPreview({kE + 16, kN + 23.5, 6});
    ASSERT_TRUE(preview);
    ASSERT_EQ(preview->GetType(), qor::EntType::Polyline3D);
    // A 3D polyline has a grip at each vertex, so this reads the outline: the four corners shifted
    // by (1, 1, 1), with the first repeated to close it.
    EXPECT_TRUE(SamePositions(PositionsOf(*preview), {{kE + 11, kN + 21, 6},
                                                      {kE + 21, kN + 21, 6},
                                                      {kE + 21, kN + 26, 6},
                                                      {kE + 11, kN + 26, 6},
                                                      {kE + 11, kN + 21, 6}}));
    EXPECT_EQ(preview->GetLayer(), image->GetLayer());

    grips[4]->MoveTo({kE + 16, kN + 23.5, 6});
    EXPECT_TRUE(Near(image->GetInsertPnt(), {kE + 11, kN + 21, 6}));
    EXPECT_DOUBLE_EQ(image->GetImageParams().scaleX, 0.1);
}

} // namespace
} // namespace grips::test
