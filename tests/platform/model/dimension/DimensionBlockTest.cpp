/*
 * Sets points, styles and text on linear, aligned and angular dimensions and inspects the
 * anonymous block that each of them draws for itself. The setters remake that block at once, so
 * the tests read GetBlock() again after each change and pick its entities by type and drawing
 * order: extension lines first, then the dimension line. Style changes go through a copied record
 * handed back to OverrideDimStyle, which keeps only the fields that differ from the base style.
 * Other tests cover the arrowhead blocks, mementos and a block or text point supplied from
 * outside. Most coordinates are offset to a map's easting and northing, so that lost precision
 * would show.
 */
#include "DimensionFixture.h"

#include "platform/model/build/DimensionBuilder.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/TableFunctions.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace qor::test {
namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
constexpr double pi = std::numbers::pi;
// Coordinates carry the large easting and northing, so sums and rotations are compared within this
// distance and not for equality.
constexpr double kTol = 1e-6;

// Passes when the point lies within the given distance; a tolerance of 0.0 demands the very same
// point.
MATCHER_P2(IsNear3D, expected, tolerance, "")
{
    return arg.dist(expected) <= tolerance;
}

// The lowest y of a text's box.
double TextBottom(const CEntText& text)
{
    double x[4], y[4];
    text.GetText().GetExtremes(x, y);
    // Taking the minimum of the four corners avoids relying on their order, which changes meaning
    // when the text is rotated.
    return *std::min_element(y, y + 4);
}

class LinearDimension : public DimensionTest
{
protected:
    // 42.5 m measured at the northing of a map, its dimension line 10 m north of the points.
    const PNT_3D p1{kEasting, kNorthing};
    const PNT_3D p2{kEasting + 42.5, kNorthing};
    // Only the northing matters for a horizontal dimension: the 6 m along the line do not shift
    // its ends, which stay at the measured points' eastings.
    const PNT_3D dimLine{kEasting + 6.0, kNorthing + 10.0};

    krt::Ref<CEntDimensionLinear> MakeHorizontal()
    {
        krt::Ref<CEntDimensionLinear> dim = Make<CEntDimensionLinear>();
        // The last argument is the direction of measurement in radians, 0 for horizontal. The call
        // also builds the block, so callers can read it straight away.
        dim->SetDimension(p1, p2, dimLine, 0.0);
        return dim;
    }
};

TEST_F(LinearDimension, BlockHoldsExtensionLinesDimensionLineArrowsAndText)
{
    krt::Ref<CEntDimensionLinear> dim = MakeHorizontal();
    const TDimStyle& style = dim->GetDimStyle().GetData();
    ASSERT_NE(dim->GetBlock(), nullptr);
    const CBlock& block = *dim->GetBlock();
    EXPECT_TRUE(block.IsAnonymous());
    // Two extension lines, one dimension line, two arrowheads and one text.
    EXPECT_EQ(block.GetNoEnts(), 6u);

    const auto lines = EntsOf<CEntLine>(block);
    ASSERT_EQ(lines.size(), 3u);
    // Extension lines start a little off the measured point, by extLineOffset, and overshoot the
    // dimension line by extLineExtension.
    const double top = kNorthing + 10.0 + style.extLineExtension;
    EXPECT_THAT(lines[0]->GetStartPnt(), IsNear3D(PNT_3D(kEasting, kNorthing + style.extLineOffset), kTol));
    EXPECT_THAT(lines[0]->GetEndPnt(), IsNear3D(PNT_3D(kEasting, top), kTol));
    EXPECT_THAT(lines[1]->GetStartPnt(), IsNear3D(PNT_3D(kEasting + 42.5, kNorthing + style.extLineOffset), kTol));
    EXPECT_THAT(lines[1]->GetEndPnt(), IsNear3D(PNT_3D(kEasting + 42.5, top), kTol));
    EXPECT_THAT(lines[2]->GetStartPnt(), IsNear3D(PNT_3D(kEasting, kNorthing + 10.0), kTol));
    EXPECT_THAT(lines[2]->GetEndPnt(), IsNear3D(PNT_3D(kEasting + 42.5, kNorthing + 10.0), kTol));

    // Closed filled arrowheads: tips on the extension lines, bodies inside.
    const auto arrows = EntsOf<CEntSolid>(block);
    ASSERT_EQ(arrows.size(), 2u);
    // Vertex 0 is the tip. Corner 1 belongs to the base, one arrow length from the tip, so its
    // side shows which way the arrow points.
    EXPECT_THAT(arrows[0]->GetVertexPos(0), IsNear3D(PNT_3D(kEasting, kNorthing + 10.0), kTol));
    EXPECT_NEAR(arrows[0]->GetCorner(1).x, kEasting + style.arrowSize, kTol);
    EXPECT_THAT(arrows[1]->GetVertexPos(0), IsNear3D(PNT_3D(kEasting + 42.5, kNorthing + 10.0), kTol));
    EXPECT_NEAR(arrows[1]->GetCorner(1).x, kEasting + 42.5 - style.arrowSize, kTol);

    // The text above the middle of the line, a gap away from it.
    const auto texts = EntsOf<CEntText>(block);
    ASSERT_EQ(texts.size(), 1u);
    const TEXT_3D& text = texts[0]->GetText();
    // At the default two decimals the value is 42.50, and the default suppression drops the last
    // zero.
    EXPECT_EQ(text.GetText(), "42.5");
    EXPECT_NEAR(text.GetBasePoint().x, kEasting + 21.25, kTol);
    EXPECT_NEAR(TextBottom(*texts[0]), kNorthing + 10.0 + style.textGap, 1e-3);
    EXPECT_DOUBLE_EQ(text.Context().GetRotate(), 0.0);
    EXPECT_DOUBLE_EQ(text.Context().GetHeight(), style.textHeight);
    // Not yet in a drawing, the dimension already draws in its style's document: standard text, layer 0.
    EXPECT_EQ(text.GetStyle(), GetStyleStandard(*data));
    EXPECT_EQ(lines[0]->GetLayer(), data->GetLayer0());
    EXPECT_EQ(lines[0]->GetColor(), color::ByBlock);
    // The dimension takes over the point where the builder put the text, so both must agree
    // exactly.
    EXPECT_THAT(dim->GetTextPnt(), IsNear3D(text.GetBasePoint(), 0.0));
    // The block is drawn in world coordinates already; any other placement would shift it a second
    // time.
    EXPECT_TRUE(dim->GetPlacement().IsIdentity());
}

TEST_F(DimensionTest, HorizontalDimensionReadsInItsStyle)
{
    krt::Ref<CEntDimensionLinear> dim = Make<CEntDimensionLinear>();
    dim->SetDimension({0.0, 0.0}, {12.34, 0.0}, {0.0, 5.0}, 0.0);
    EXPECT_EQ(dim->GetDisplayText(), "12.34");
    // GetData gives the effective record, so the edit starts from the values in force and the
    // fields left alone do not become overrides.
    TDimStyle local = dim->GetDimStyle().GetData();
    local.valueIncrement = 0.25;
    local.linearPrecision = 3;
    local.decimalSeparator = 0;
    local.suffix = " m";
    local.linearZeros = 2;
    dim->OverrideDimStyle(local);
    EXPECT_EQ(dim->GetDisplayText(), "12,25 m");
    // The text inside the block must be the one reported, which proves that the override remade
    // the block.
    EXPECT_EQ(EntsOf<CEntText>(*dim->GetBlock()).front()->GetText().GetText(), "12,25 m");
    // The user's text, where "<>" stands for the value.
    dim->SetTextEntered("L = <>");
    EXPECT_EQ(dim->GetDisplayText(), "L = 12,25 m");
    // Without the "<>" mark the measured value does not appear at all, nor do its prefix and
    // suffix.
    dim->SetTextEntered("fuori scala");
    EXPECT_EQ(dim->GetDisplayText(), "fuori scala");
}

TEST_F(LinearDimension, VerticalAndAlignedMeasureAlongTheirDirection)
{
    krt::Ref<CEntDimensionLinear> vertical = Make<CEntDimensionLinear>();
    // The second point lies 30 m east and 40 m north. Along pi/2 only the northing counts, so the
    // measurement is 40 and not the distance of 50.
    vertical->SetDimension(p1, {kEasting + 30.0, kNorthing + 40.0}, {kEasting - 5.0, kNorthing}, pi / 2);
    EXPECT_NEAR(vertical->GetMeasurement(), 40.0, kTol);
    EXPECT_EQ(vertical->GetDisplayText(), "40");
    const auto text = EntsOf<CEntText>(*vertical->GetBlock());
    ASSERT_EQ(text.size(), 1u);
    EXPECT_NEAR(text[0]->GetText().Context().GetRotate(), pi / 2, kTol);
    // Text above a vertical line lies on its left, away from the reader's right.
    EXPECT_LT(text[0]->GetText().GetBasePoint().x, kEasting - 5.0);

    krt::Ref<CEntDimensionAligned> aligned = Make<CEntDimensionAligned>();
    // The points span a 30-40-50 triangle. The offset (-4, 3) is perpendicular to (30, 40), since
    // -4 * 30 + 3 * 40 = 0, so the dimension line starts exactly at the point given here.
    aligned->SetDimension(p1, {kEasting + 30.0, kNorthing + 40.0}, {kEasting - 4.0, kNorthing + 3.0});
    EXPECT_NEAR(aligned->GetMeasurement(), 50.0, kTol);
    EXPECT_NEAR(aligned->GetLinearAngle(), std::atan2(4.0, 3.0), kTol);
    const auto lines = EntsOf<CEntLine>(*aligned->GetBlock());
    ASSERT_EQ(lines.size(), 3u);
    // The dimension line is parallel to the points and passes through the dimension-line point.
    const CEntLine& line = *lines[2];
    EXPECT_NEAR(line.GetLength(), 50.0, kTol);
    EXPECT_THAT(line.GetStartPnt(), IsNear3D(PNT_3D(kEasting - 4.0, kNorthing + 3.0), kTol));
}

TEST_F(LinearDimension, MirroredSystemKeepsWorldPointsAndPutsTheTextInItsOwn)
{
    krt::Ref<CEntDimensionLinear> dim = Make<CEntDimensionLinear>();
    const krt::geom::VECTOR_3D down{0.0, 0.0, -1.0};
    // The extrusion is set before the points, so the block built by SetDimension already uses it.
    dim->SetExtrusion(down);
    dim->SetDimension(p1, p2, dimLine, 0.0);
    EXPECT_NEAR(dim->GetMeasurement(), 42.5, kTol);
    const CBlock& block = *dim->GetBlock();
    const auto lines = EntsOf<CEntLine>(block);
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_THAT(lines[2]->GetStartPnt(), IsNear3D(PNT_3D(kEasting, kNorthing + 10.0), kTol));
    EXPECT_THAT(lines[2]->GetEndPnt(), IsNear3D(PNT_3D(kEasting + 42.5, kNorthing + 10.0), kTol));
    const auto texts = EntsOf<CEntText>(block);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_EQ(texts[0]->GetExtrusion(), down);
    // Lines keep world points, but a text's base point is in the system of its extrusion. It has
    // to be converted before it can be compared with the map coordinates.
    const PNT_3D textWorld = krt::geom::CEcs(down).ToWorld(texts[0]->GetText().GetBasePoint());
    EXPECT_NEAR(textWorld.x, kEasting + 21.25, kTol);
    EXPECT_GT(textWorld.y, kNorthing + 10.0);
}

TEST_F(DimensionTest, DegenerateDimensionsStayFinite)
{
    const PNT_3D point{kEasting, kNorthing};
    krt::Ref<CEntDimensionLinear> linear = Make<CEntDimensionLinear>();
    // All points coincide, so the direction between them has no length and normalising it without
    // a check would give NaN.
    linear->SetDimension(point, point, point, 0.0);
    krt::Ref<CEntDimensionAngular3Pt> angular = Make<CEntDimensionAngular3Pt>();
    // The arc point is the vertex itself, which leaves the arc with radius 0 and no side to
    // choose.
    angular->SetDimension(point, {kEasting + 1.0, kNorthing}, {kEasting, kNorthing + 1.0}, point);
    EXPECT_EQ(linear->GetDisplayText(), "0");
    // The casts give both pointers one type, without which the braced list cannot be deduced.
    for (const CEntDimension* dim :
         {static_cast<CEntDimension*>(linear.get()), static_cast<CEntDimension*>(angular.get())}) {
        ASSERT_NE(dim->GetBlock(), nullptr);
        const PNT_3D& text = dim->GetTextPnt();
        EXPECT_TRUE(std::isfinite(text.x) && std::isfinite(text.y) && std::isfinite(text.z));
        for (const CEntLine* line : EntsOf<CEntLine>(*dim->GetBlock()))
            EXPECT_TRUE(std::isfinite(line->GetStartPnt().x) && std::isfinite(line->GetEndPnt().y));
    }
}

TEST_F(LinearDimension, ShortDimensionPutsTextAndArrowsOutside)
{
    krt::Ref<CEntDimensionLinear> dim = Make<CEntDimensionLinear>();
    // A length of 1 m has no room for two arrowheads and a text between the extension lines.
    dim->SetDimension(p1, {kEasting + 1.0, kNorthing}, {kEasting, kNorthing + 5.0}, 0.0);
    const CBlock& block = *dim->GetBlock();
    const auto texts = EntsOf<CEntText>(block);
    ASSERT_EQ(texts.size(), 1u);
    // The text goes past the second extension line by more than two arrow lengths, which leaves
    // space for the arrow that now lies outside.
    EXPECT_GT(texts[0]->GetText().GetBasePoint().x, kEasting + 1.0 + 2 * dim->GetDimStyle().GetData().arrowSize);
    // The arrows point inwards from outside: their bodies lie beyond the extension lines.
    const auto arrows = EntsOf<CEntSolid>(block);
    ASSERT_EQ(arrows.size(), 2u);
    EXPECT_LT(arrows[0]->GetCorner(1).x, kEasting);
    EXPECT_GT(arrows[1]->GetCorner(1).x, kEasting + 1.0);
}

TEST_F(LinearDimension, SuppressedLinesAndCentredTextThatBreaksTheLine)
{
    krt::Ref<CEntDimensionLinear> dim = MakeHorizontal();
    // This record hides the fixture's document of the same name until the end of the test.
    TDimStyle data = dim->GetDimStyle().GetData();
    data.suppressExtLine1 = 1;
    data.suppressDimLine2 = 1;
    data.dimLineColor = 1;
    data.extLineColor = 3;
    data.textColor = 5;
    dim->OverrideDimStyle(data);
    const CBlock& block = *dim->GetBlock();
    auto lines = EntsOf<CEntLine>(block);
    ASSERT_EQ(lines.size(), 2u); // extension line 2, first half of the dimension line
    EXPECT_EQ(lines[0]->GetColor(), 3);
    EXPECT_NEAR(lines[0]->GetStartPnt().x, kEasting + 42.5, kTol);
    EXPECT_EQ(lines[1]->GetColor(), 1);
    // The dimension line is divided at its middle, 42.5 / 2 = 21.25, so suppressing the second
    // half leaves the first one ending there.
    EXPECT_NEAR(lines[1]->GetEndPnt().x, kEasting + 21.25, kTol);
    // The suppressed half takes its arrowhead with it.
    EXPECT_EQ(EntsOf<CEntSolid>(block).size(), 1u);
    EXPECT_EQ(EntsOf<CEntText>(block).front()->GetColor(), 5);

    // A fresh record also clears the suppressions and colours set above, as OverrideDimStyle takes
    // the whole record and not just the changed field.
    data = TDimStyle();
    data.textVertical = 0; // centred on the line, which leaves room for it
    dim->OverrideDimStyle(data);
    lines = EntsOf<CEntLine>(*dim->GetBlock());
    // Both extension lines and two pieces of dimension line, one on each side of the text.
    ASSERT_EQ(lines.size(), 4u);
    const CEntText& text = *EntsOf<CEntText>(*dim->GetBlock()).front();
    EXPECT_NEAR(text.GetText().GetBasePoint().y, kNorthing + 10.0, kTol);
    // Each piece must stop further from the centre than the gap alone, because half of the text's
    // width comes in between.
    EXPECT_LT(lines[2]->GetEndPnt().x, kEasting + 21.25 - data.textGap);
    EXPECT_GT(lines[3]->GetStartPnt().x, kEasting + 21.25 + data.textGap);
}

TEST_F(LinearDimension, TextPlacementsOfTheStyle)
{
    // The dimension line lies 10 m north of the points, from x = 0 to x = 42.5 (relative to the easting).
    struct Case
    {
        // 0 centres the text, 1 and 2 put it beside the first or second extension line, 3 and 4
        // turn it to run along that line.
        std::uint32_t horizontal;
        // 1 is above the dimension line, 2 is outside, on the side away from the measured points.
        std::uint32_t vertical;
        double x;        // expected centre, relative to the easting
        double rotation; // expected angle
        bool north;      // whether the centre is north of the dimension line
    };
    const TDimStyle defaults;
    // The centre lies an arrow, a gap and half the text's width from the extension line. Four
    // characters, each as wide as the text is high, make that half 2 * textHeight.
    const double beside = defaults.arrowSize + defaults.textGap + 2 * defaults.textHeight; // "42.5": 4 characters
    // Text along an extension line is turned by pi/2, so its centre lies west of that line by the
    // gap and half its height. For code 3 this gives -lift, for code 4 it gives 42.5 - lift.
    const double lift = defaults.textGap + defaults.textHeight / 2;
    const Case cases[] = {
        {0, 1, 21.25, 0.0, true},          {1, 1, beside, 0.0, true},
        {2, 1, 42.5 - beside, 0.0, true},  {3, 1, -lift, pi / 2, true},
        {4, 1, 42.5 - lift, pi / 2, true}, {0, 2, 21.25, 0.0, true}, // outside: away from the measured points
    };
    for (const Case& c : cases) {
        krt::Ref<CEntDimensionLinear> dim = MakeHorizontal();
        TDimStyle style = dim->GetDimStyle().GetData();
        style.textHorizontal = c.horizontal;
        style.textVertical = c.vertical;
        dim->OverrideDimStyle(style);
        const auto texts = EntsOf<CEntText>(*dim->GetBlock());
        ASSERT_EQ(texts.size(), 1u);
        const TEXT_3D& text = texts[0]->GetText();
        // The tolerance is looser than kTol because the expected position rests on the width of
        // the characters.
        EXPECT_NEAR(text.GetBasePoint().x - kEasting, c.x, 1e-3) << "horizontal " << c.horizontal;
        EXPECT_NEAR(text.Context().GetRotate(), c.rotation, kTol) << "horizontal " << c.horizontal;
        EXPECT_EQ(text.GetBasePoint().y > kNorthing + 10.0, c.north) << "horizontal " << c.horizontal;
    }

    // Below the points, "outside" puts the text under the line, "above" over it.
    krt::Ref<CEntDimensionLinear> below = Make<CEntDimensionLinear>();
    // With the line south of the points, "above" and "outside" fall on opposite sides of it. In
    // the table they agree, so only this case tells them apart.
    below->SetDimension(p1, p2, {kEasting, kNorthing - 10.0}, 0.0);
    EXPECT_GT(below->GetTextPnt().y, kNorthing - 10.0);
    TDimStyle style = below->GetDimStyle().GetData();
    style.textVertical = 2;
    below->OverrideDimStyle(style);
    EXPECT_LT(below->GetTextPnt().y, kNorthing - 10.0);
}

TEST_F(LinearDimension, ObliqueStrokesAreInsertsAndTheLineRunsPast)
{
    // The call adds the arrowhead's block to the document if it is not there yet and returns it,
    // so the record can point to it.
    CBlock* oblique = VerifyPresentDimArrowBlockType(*data, IDimStyle::arrowOblique);
    krt::Ref<CEntDimensionLinear> dim = MakeHorizontal();
    TDimStyle style = dim->GetDimStyle().GetData();
    style.arrowBlock1 = style.arrowBlock2 = oblique;
    style.dimLineExtension = 1.5;
    dim->OverrideDimStyle(style);
    const CBlock& block = *dim->GetBlock();
    const auto inserts = EntsOf<CEntInsert>(block);
    ASSERT_EQ(inserts.size(), 2u);
    EXPECT_EQ(inserts[0]->GetBlock(), oblique);
    EXPECT_THAT(inserts[1]->GetInsertPnt(), IsNear3D(PNT_3D(kEasting + 42.5, kNorthing + 10.0), kTol));
    // The arrowhead is drawn at unit size in its block, and the insert's scale gives it the length
    // from the style.
    EXPECT_DOUBLE_EQ(inserts[1]->GetPlacementValues().scaleX, style.arrowSize);
    const auto lines = EntsOf<CEntLine>(block);
    ASSERT_EQ(lines.size(), 5u); // two extension lines, the line, and its run past each end
    EXPECT_NEAR(lines[3]->GetLength(), 1.5, kTol);
    // The run past the second end goes from 42.5 to 44.0. The pieces follow the main line in the
    // list, the first end at index 3 and the second at index 4.
    EXPECT_NEAR(lines[4]->GetEndPnt().x, kEasting + 42.5 + 1.5, kTol);
}

TEST_F(DimensionTest, AngularDimensionDrawsItsArcOnTheSideOfTheArcPoint)
{
    const PNT_3D vertex{kEasting, kNorthing};
    krt::Ref<CEntDimensionAngular3Pt> dim = Make<CEntDimensionAngular3Pt>();
    dim->SetDimension(vertex, {kEasting + 30.0, kNorthing}, {kEasting, kNorthing + 30.0},
                      {kEasting + 15.0, kNorthing + 15.0});
    EXPECT_NEAR(dim->GetMeasurement(), pi / 2, 1e-12);
    EXPECT_EQ(dim->GetDisplayText(), "90°");

    const CBlock& block = *dim->GetBlock();
    auto arcs = EntsOf<CEntArc>(block);
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_THAT(arcs[0]->GetCenter(), IsNear3D(vertex, kTol));
    // The arc passes through the arc point, so its radius is that point's distance from the
    // vertex, about 21.21, and the measured points at 30 lie outside it.
    EXPECT_NEAR(arcs[0]->GetRadius(), std::hypot(15.0, 15.0), kTol);
    EXPECT_NEAR(arcs[0]->GetStartAngle(), 0.0, kTol);
    EXPECT_NEAR(arcs[0]->GetEndAngle(), pi / 2, kTol);
    // The points lie beyond the arc: the extension lines run from them towards the vertex, past the arc.
    const auto lines = EntsOf<CEntLine>(block);
    ASSERT_EQ(lines.size(), 2u);
    const double offset = dim->GetDimStyle().GetData().extLineOffset;
    EXPECT_THAT(lines[0]->GetStartPnt(), IsNear3D(PNT_3D(kEasting + 30.0 - offset, kNorthing), kTol));
    // Running inwards from 30, the extension line has passed the arc once its end is nearer the
    // vertex than the radius.
    EXPECT_LT(lines[0]->GetEndPnt().x, kEasting + std::hypot(15.0, 15.0));
    EXPECT_EQ(EntsOf<CEntSolid>(block).size(), 2u);
    const auto texts = EntsOf<CEntText>(block);
    ASSERT_EQ(texts.size(), 1u);
    // The text sits on the bisector at 45 degrees. The arc's tangent there runs at 135 or -45
    // degrees, and the second keeps the text from standing upside down.
    EXPECT_NEAR(texts[0]->GetText().Context().GetRotate(), -pi / 4, kTol);

    // The arc point on the other side of the vertex measures the rest of the turn.
    dim->SetDimension(vertex, {kEasting + 30.0, kNorthing}, {kEasting, kNorthing + 30.0},
                      {kEasting - 15.0, kNorthing - 15.0});
    // The same two rays enclose 90 degrees on one side and 360 - 90 = 270 on the other; the arc
    // point alone decides between them.
    EXPECT_NEAR(dim->GetMeasurement(), 3 * pi / 2, 1e-12);
    EXPECT_EQ(dim->GetDisplayText(), "270°");
    arcs = EntsOf<CEntArc>(*dim->GetBlock());
    ASSERT_EQ(arcs.size(), 1u);
    EXPECT_NEAR(arcs[0]->GetStartAngle(), pi / 2, kTol);
    // The arc runs counterclockwise from pi/2 and closes on the first ray, whose angle may be
    // stored as 0 or as a full turn. The remainder accepts both.
    EXPECT_NEAR(std::remainder(arcs[0]->GetEndAngle(), 2 * pi), 0.0, kTol);
}

// Both radius ends picked at one point, or along one ray: no angle, whichever side the arc point is on, and so
// no arc, where a whole turn would draw a circle round the vertex.
TEST_F(DimensionTest, AngularDimensionOfOneRayMeasuresNoAngle)
{
    const PNT_3D vertex{kEasting, kNorthing};
    const PNT_3D end{kEasting + 30.0, kNorthing + 40.0};
    struct Case
    {
        const char* name;
        PNT_3D second;
        PNT_3D arcPnt;
    };
    // The ray points along (30, 40). The arc point (-3, -4) lies exactly opposite, where the rest
    // of the turn would be measured, and (60, 80) is twice as far along the same ray.
    const Case cases[] = {
        {"the same point, the arc point beside the ray", end, {kEasting - 20.0, kNorthing + 5.0}},
        {"the same point, the arc point behind the vertex", end, {kEasting - 3.0, kNorthing - 4.0}},
        {"a point further along the ray", {kEasting + 60.0, kNorthing + 80.0}, {kEasting + 40.0, kNorthing}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        krt::Ref<CEntDimensionAngular3Pt> dim = Make<CEntDimensionAngular3Pt>();
        dim->SetDimension(vertex, end, c.second, c.arcPnt);
        // Zero is compared exactly: a tiny negative difference brought into the range of a turn
        // would come out close to 2 * pi.
        EXPECT_EQ(dim->GetMeasurement(), 0.0);
        EXPECT_EQ(dim->GetDisplayText(), "0°");
        EXPECT_TRUE(EntsOf<CEntArc>(*dim->GetBlock()).empty());
        EXPECT_EQ(EntsOf<CEntSolid>(*dim->GetBlock()).size(), 2u) << "both arrowheads";
    }
}

TEST_F(DimensionTest, ArrowheadBlocksAreMadeOnceAndRecognisedAgain)
{
    CBlockTable& blocks = *GetMainBlockTable(*data);
    const std::uint32_t before = blocks.GetNoItems();
    // The closed filled arrowhead is drawn as a solid and is represented by no block, so null is
    // its proper answer and maps back to that type below. A user block has no standard shape that
    // could be made.
    EXPECT_EQ(VerifyPresentDimArrowBlockType(*data, IDimStyle::arrowClosedFilled), nullptr);
    EXPECT_EQ(VerifyPresentDimArrowBlockType(*data, IDimStyle::arrowUserBlock), nullptr);
    EXPECT_EQ(GetDimArrowBlockType(nullptr), IDimStyle::arrowClosedFilled);

    // Covers the codes strictly between the closed filled and the user arrowhead, which have a
    // block each.
    for (std::uint32_t code = IDimStyle::arrowClosedBlank; code < IDimStyle::arrowUserBlock; ++code) {
        const auto type = static_cast<IDimStyle::enumDimArrowType>(code);
        CBlock* made = VerifyPresentDimArrowBlockType(*data, type);
        ASSERT_NE(made, nullptr) << code;
        EXPECT_EQ(made->GetName(), GetDimArrowBlockName(type));
        EXPECT_EQ(blocks.Find(made->GetName()), made);
        EXPECT_EQ(GetDimArrowBlockType(made), type);
        EXPECT_EQ(VerifyPresentDimArrowBlockType(*data, type), made) << "made twice: " << code;
        EXPECT_EQ(made->GetNoEnts() == 0, type == IDimStyle::arrowNone) << code;
        // The type is sought by name first and then by the entities drawn. The empty block has
        // nothing to compare, so under another name it counts as a user block.
        made->SetName("Copia"); // renamed, it is still known by its shape (but for the empty "none")
        EXPECT_EQ(GetDimArrowBlockType(made), type == IDimStyle::arrowNone ? IDimStyle::arrowUserBlock : type) << code;
        // The standard name is put back because the next lookups, such as the one for the oblique
        // stroke below, search the table by it.
        made->SetName(GetDimArrowBlockName(type));
    }
    // One block for each of the 19 codes in the loop; the repeated calls must add none.
    EXPECT_EQ(blocks.GetNoItems(), before + 19);

    // The oblique stroke: one line across the tip, of unit size.
    const auto stroke = EntsOf<CEntLine>(*FindBlock(*data, GetDimArrowBlockName(IDimStyle::arrowOblique)));
    ASSERT_EQ(stroke.size(), 1u);
    EXPECT_THAT(stroke[0]->GetStartPnt(), IsNear3D(PNT_3D(-0.5, -0.5), 0.0));
    EXPECT_THAT(stroke[0]->GetEndPnt(), IsNear3D(PNT_3D(0.5, 0.5), 0.0));

    // Any other block is a user block, and a block read back under a standard name is that arrowhead.
    EXPECT_EQ(GetDimArrowBlockType(AddNewBlock(*data, "Picchetto")), IDimStyle::arrowUserBlock);
    // This block has no entities, so its name alone must be enough for recognition.
    krt::Ref<CBlock> read = CBlock::Create(krt::String(GetDimArrowBlockName(IDimStyle::arrowDot).view()));
    EXPECT_EQ(GetDimArrowBlockType(read.get()), IDimStyle::arrowDot);

    // A block of another program's name is recognised by what it draws, about its own base point.
    struct Case
    {
        PNT_3D base, from, to;
        IDimStyle::enumDimArrowType expected;
    };
    // Ends are taken relative to the base: 9.5 - 10 and 10.5 - 10 give the same -0.5 and 0.5 as
    // the first row. The last row ends at 0.6, which is a different shape, and the shared name
    // "ObliqueStroke" does not help it.
    const Case cases[] = {
        {{0, 0}, {-0.5, -0.5}, {0.5, 0.5}, IDimStyle::arrowOblique},
        {{10, 10}, {9.5, 9.5}, {10.5, 10.5}, IDimStyle::arrowOblique},
        {{0, 0}, {-0.5, -0.5}, {0.6, 0.6}, IDimStyle::arrowUserBlock},
    };
    for (const Case& c : cases) {
        krt::Ref<CBlock> foreign = CBlock::Create("ObliqueStroke", c.base, 0, data.get());
        krt::Ref<CEntLine> line = data->GetObjectFactory()->Create<CEntLine>();
        // A colour of its own must not keep the line from being recognised.
        line->SetColor(1);
        line->SetLine(c.from, c.to);
        foreign->AddEnt(line.get());
        EXPECT_EQ(GetDimArrowBlockType(foreign.get()), c.expected);
    }
    // Only for some arrowheads, such as strokes across the tip, does the dimension line run on
    // past the extension lines.
    EXPECT_TRUE(UseExtendBeyondThickness(IDimStyle::arrowArchTick));
    EXPECT_FALSE(UseExtendBeyondThickness(IDimStyle::arrowOpen));
}

TEST_F(DimensionTest, OverriddenFieldsSurviveChangesOfTheBaseStyle)
{
    CDimStyle* base = data->GetDataTables().GetCurDimStyle().GetBaseDimStyle();
    ASSERT_NE(base, nullptr);
    krt::Ref<CEntDimensionLinear> dim = Make<CEntDimensionLinear>();
    dim->SetDimension({kEasting, kNorthing}, {kEasting + 8.0, kNorthing}, {kEasting, kNorthing + 4.0}, 0.0);
    drawing->GetEntTable().Add(dim.get());
    // The style counts the dimension that uses it. When the dimension moves to another base
    // further down, the count drops to 0 here and rises to 1 there.
    EXPECT_EQ(base->GetNoRef(), 1);

    TDimStyle local = dim->GetDimStyle().GetData();
    local.textHeight = 5.0;
    dim->OverrideDimStyle(local);
    // The text height is the fifth field of the record and so has bit 4. It is the only bit,
    // although a whole record was handed in.
    EXPECT_EQ(dim->GetOverriddenFields(), 1u << 4);
    EXPECT_TRUE(dim->GetDimStyle().HasDataRedefined());

    // The manager changes the style and rebuilds its dimensions: the base's new values come in.
    TDimStyle changed = base->GetData();
    changed.arrowSize = 4.0;
    // The base changes the overridden field too, so the 5.0 found after the rebuild can only come
    // from the override.
    changed.textHeight = 1.0;
    base->SetData(changed);
    // Recomputes the effective record from the base and the override mask, then redraws the block
    // from it.
    dim->Rebuild();
    EXPECT_DOUBLE_EQ(dim->GetDimStyle().GetData().arrowSize, 4.0);
    EXPECT_DOUBLE_EQ(dim->GetDimStyle().GetData().textHeight, 5.0);
    EXPECT_DOUBLE_EQ(EntsOf<CEntText>(*dim->GetBlock()).front()->GetText().Context().GetHeight(), 5.0);

    // Another base: the override stays, every other field follows the new base.
    TDimStyle other;
    other.arrowSize = 1.0;
    other.suffix = " m";
    CDimStyle* surveying = AddNewDimStyle(*data, "Rilievo", other, 0);
    dim->SetBaseDimStyle(surveying);
    EXPECT_EQ(dim->GetBaseDimStyle(), surveying);
    EXPECT_DOUBLE_EQ(dim->GetDimStyle().GetData().arrowSize, 1.0);
    EXPECT_DOUBLE_EQ(dim->GetDimStyle().GetData().textHeight, 5.0);
    EXPECT_EQ(dim->GetDisplayText(), "8 m");
    EXPECT_EQ(base->GetNoRef(), 0);
    EXPECT_EQ(surveying->GetNoRef(), 1);

    // An override set back to the base's value is no override any more.
    local = dim->GetDimStyle().GetData();
    // Overrides are found by comparing with the current base, so an equal value clears the bit and
    // the field follows the base again.
    local.textHeight = other.textHeight;
    dim->OverrideDimStyle(local);
    EXPECT_EQ(dim->GetOverriddenFields(), 0u);
    EXPECT_FALSE(dim->GetDimStyle().HasDataRedefined());
}

TEST_F(DimensionTest, MementoRestoresPointsTextAndOverrides)
{
    krt::Ref<CEntDimensionAligned> dim = Make<CEntDimensionAligned>();
    dim->SetDimension({kEasting, kNorthing}, {kEasting + 3.0, kNorthing + 4.0}, {kEasting, kNorthing + 1.0});
    drawing->GetEntTable().Add(dim.get());
    // Taken while the dimension measures 5, from the sides 3 and 4, and has no overrides or text
    // of its own.
    const krt::Ref<krt::IMemento> memento = dim->CreateMemento();
    const krt::String shown = EntsOf<CEntText>(*dim->GetBlock()).front()->GetText().GetText();
    EXPECT_EQ(shown, "5");

    TDimStyle local = dim->GetDimStyle().GetData();
    local.prefix = "D=";
    dim->OverrideDimStyle(local);
    dim->SetTextEntered("<> circa");
    dim->SetDimension({kEasting, kNorthing}, {kEasting + 6.0, kNorthing + 8.0}, {kEasting, kNorthing + 1.0});
    // The new points measure 10, from 6 and 8. The prefix belongs to the value, so it comes in
    // where "<>" stands, ahead of the user's own words.
    EXPECT_EQ(dim->GetDisplayText(), "D=10 circa");
    EXPECT_TRUE(dim->HasChanged(*memento));

    dim->SetMemento(*memento);
    EXPECT_FALSE(dim->HasChanged(*memento));
    EXPECT_EQ(dim->GetDisplayText(), "5");
    // Restoring the state must also redraw the block, or it would still show "D=10 circa".
    EXPECT_EQ(EntsOf<CEntText>(*dim->GetBlock()).front()->GetText().GetText(), "5");
    EXPECT_EQ(dim->GetOverriddenFields(), 0u);

    krt::Ref<CEnt> clone = dim->Clone();
    EXPECT_TRUE(clone->IsEqualTo(*dim));
}

TEST_F(DimensionTest, ReadyBlockAndMovedText)
{
    krt::Ref<CEntDimensionLinear> dim = Make<CEntDimensionLinear>();
    dim->SetDimension({kEasting, kNorthing}, {kEasting + 20.0, kNorthing}, {kEasting, kNorthing + 3.0}, 0.0);
    // An empty block under an anonymous name, as it could come with a dimension that has been
    // drawn before.
    krt::Ref<CBlock> ready = CBlock::Create("*D7", {}, 0, data.get(), true);
    dim->SetBlock(ready.get());
    // A block handed in is taken as it is and not redrawn, until a later change calls for a new
    // one.
    EXPECT_EQ(dim->GetBlock(), ready.get());

    // The user's text point is kept when the block is made again.
    const PNT_3D placed{kEasting + 25.0, kNorthing + 6.0};
    dim->SetTextPnt(placed);
    EXPECT_TRUE(dim->IsTextMoved());
    EXPECT_NE(dim->GetBlock(), ready.get());
    const auto texts = EntsOf<CEntText>(*dim->GetBlock());
    ASSERT_EQ(texts.size(), 1u);
    // Compared with no tolerance: the builder must use the user's point itself and not compute one
    // near it.
    EXPECT_THAT(texts[0]->GetText().GetBasePoint(), IsNear3D(placed, 0.0));
    EXPECT_THAT(dim->GetTextPnt(), IsNear3D(placed, 0.0));

    // Given back to the style, the text returns above the middle of the line.
    dim->SetTextPlacement(placed, false);
    EXPECT_FALSE(dim->IsTextMoved());
    EXPECT_NEAR(dim->GetTextPnt().x, kEasting + 10.0, kTol);
}

} // namespace
} // namespace qor::test
