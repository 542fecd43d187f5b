// The geometry the model itself computes: visible vertices of polylines, text boxes, insert placements.
#include "ModelFixture.h"

#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntInsertStack.h"
#include "platform/model/entities/CEntModifiers.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/fonts/CFontTable.h"
#include "platform/model/fonts/ICADFont.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

namespace qor::test {
namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using ::testing::ElementsAre;
using EntityGeometry = ModelTest;

// A large ordinate, where neighbouring doubles are about 9.3e-10 apart. A tolerance of 1e-9 there
// leaves room for a single step of rounding.
constexpr double N = 5'000'000.0;

TEST_F(EntityGeometry, AClosedPolylineRepeatsItsFirstVisibleVertexAndAPolygonDoesNot)
{
    CEntPolyline2D* polyline = AddNew<CEntPolyline2D>();
    // The first bulge, 0.4, is what makes HasArcTraits true below; the other vertices start
    // straight segments.
    polyline->SetCtrlPnts({CVertex2D::Create({0, N}, 0.4), CVertex2D::Create({10, N}), CVertex2D::Create({10, N + 5})});
    EXPECT_EQ(polyline->GetNoVisibleVertex(), 3u);
    polyline->Close(true);
    // Closing adds a visible vertex without adding a control point: 3 become 4, and index 3
    // repeats the first position so that a drawer needs no special closing segment.
    ASSERT_EQ(polyline->GetNoVisibleVertex(), 4u);
    EXPECT_EQ(polyline->GetVisVertex(3).pos, (PNT_2D{0, N}));
    EXPECT_TRUE(polyline->HasArcTraits());

    CEntPolyline3D* polyline3D = AddNew<CEntPolyline3D>();
    // The same rule in space: two control points give three vertices when closed, and index 2 is
    // the first point again.
    polyline3D->SetCtrlPnts({{{0, N, 0}}, {{1, N, 1}}});
    polyline3D->Close(true);
    EXPECT_EQ(polyline3D->GetNoVisibleVertex(), 3u);
    EXPECT_EQ(polyline3D->GetVertex(2), (PNT_3D{0, N, 0}));

    CEntPolygon* polygon = AddNew<CEntPolygon>();
    polygon->SetCtrlPnts({{0, N, 0}, {1, N, 0}, {1, N + 1, 0}});
    EXPECT_EQ(polygon->GetNoCtrlPnts(), 3u);
    EXPECT_EQ(polygon->GetNoCtrlPntsDistinct(), 3u);
}

// Bulge and widths are stored at the vertex where a segment starts. Reversed, a segment starts at
// its other end, so the values move to that vertex, the bulge changes sign and the two widths
// trade places.
TEST_F(EntityGeometry, ReversingShiftsAndNegatesBulgesAndSwapsWidths)
{
    CEntPolyline2D* polyline = AddNew<CEntPolyline2D>();
    polyline->SetCtrlPnts(
        {CVertex2D::Create({0, 0}, 0.5, 1, 2), CVertex2D::Create({10, 0}, -0.25, 3, 4), CVertex2D::Create({10, 10})});
    polyline->ReversePnts();
    const auto& v = polyline->GetCtrlPnts();
    ASSERT_EQ(v.size(), 3u);
    // The new first segment is the old second one, from (10, 10) back to (10, 0): bulge -0.25
    // becomes 0.25 and widths 3, 4 become 4, 3.
    EXPECT_EQ(v[0].pos, (PNT_2D{10, 10}));
    EXPECT_EQ(v[0].bulge, 0.25);
    EXPECT_EQ(v[0].startWidth, 4);
    EXPECT_EQ(v[0].endWidth, 3);
    EXPECT_EQ(v[1].bulge, -0.5);
    EXPECT_EQ(v[1].startWidth, 2);
    EXPECT_EQ(v[1].endWidth, 1);
    EXPECT_EQ(v[2].pos, (PNT_2D{0, 0}));
    // The vertex that is now last starts no segment of this open polyline, so it takes over the
    // zero bulge of the old last vertex.
    EXPECT_EQ(v[2].bulge, 0.0);

    polyline->ReversePnts();
    // Reversing twice must give back the first vertex exactly, bulge and widths included.
    EXPECT_EQ(polyline->GetCtrlPnt(0), CVertex2D::Create({0, 0}, 0.5, 1, 2));
}

TEST_F(EntityGeometry, CurvesPassWhereTheyMust)
{
    CEntPolyline2D* polyline = AddNew<CEntPolyline2D>();
    const std::vector<CVertex2D> ctrl = {CVertex2D::Create({0, N}), CVertex2D::Create({10, N + 5}),
                                         CVertex2D::Create({20, N}), CVertex2D::Create({30, N + 5})};
    polyline->SetCtrlPnts(ctrl);

    // Each span becomes two arcs with a joint between them, so control point i is visible vertex 2
    // * i, and four points in an open polyline give seven vertices.
    polyline->SetCurve(PolyCurve::Fit); // arcs through every control point
    for (std::uint32_t i = 0; i < ctrl.size(); ++i)
        EXPECT_EQ(polyline->GetVisVertex(2 * i).pos, ctrl[i].pos) << i;
    EXPECT_TRUE(polyline->HasArcTraits());
    // Vertex 1 is only the joint of two arcs; the next one after 0 is the second control point, at
    // 2.
    EXPECT_EQ(polyline->GetNextVisibleVertex(0), 2);

    polyline->SetCurve(PolyCurve::CubicSpline); // an open spline starts and ends on its end points
    EXPECT_GT(polyline->GetNoVisibleVertex(), ctrl.size());
    EXPECT_EQ(polyline->GetVisVertex(0).pos, ctrl.front().pos);
    const PNT_2D last = polyline->GetVisVertex(polyline->GetNoVisibleVertex() - 1).pos;
    // The end of the spline is computed, so it is compared with a tolerance, while the start must
    // be exact.
    EXPECT_NEAR(last.x, 30, 1e-9);
    EXPECT_NEAR(last.y, N + 5, 1e-9);
}

// Points that double back along a line leave no pair of arcs between two of them (both tangents point away from
// the chord): that span runs straight. Points near the largest double on either side overflow any difference.
TEST_F(EntityGeometry, CurvesStayFiniteWhereTheyCannotBend)
{
    CEntPolyline2D* line = AddNew<CEntPolyline2D>();
    // The ordinate goes down by 9e6, up by 3e6 and down by 9e6 with almost no change in x, so the
    // line turns back at both inner points.
    line->SetCtrlPnts({CVertex2D::Create({1e-3, N + 9e6}), CVertex2D::Create({0, N}), CVertex2D::Create({0, N + 3e6}),
                       CVertex2D::Create({0, N - 6e6})});
    line->SetCurve(PolyCurve::Fit);
    ASSERT_EQ(line->GetNoVisibleVertex(), 7u);
    for (std::uint32_t i = 0; i < line->GetNoVisibleVertex(); ++i) {
        const CVertex2D& v = line->GetVisVertex(i);
        EXPECT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.bulge)) << i;
    }
    // Visible vertices 2 to 4 are the span between the second and third control points. It has
    // bulge 0, and its joint lies at the middle, 3e6 / 2 = 1.5e6 above N.
    EXPECT_EQ(line->GetVisVertex(2).bulge, 0.0);
    EXPECT_EQ(line->GetVisVertex(3), CVertex2D::Create({0, N + 1.5e6}));

    // The largest double is about 1.8e308, so M - (-M) = 3e308 is already infinite. Curve code has
    // to scale or halve before it subtracts or adds such coordinates.
    constexpr double M = 1.5e308;
    const std::vector<PNT_3D> far = {{M, 0, 0}, {-M, M / 2, M}, {M, -M, -M}, {-M / 2, M, 0}, {M, M, M}};
    // Three curves, open and closed, give six cases, each run on a flat and a spatial polyline.
    // Closing matters because it adds the span from the last point to the first.
    for (const PolyCurve curve : {PolyCurve::Fit, PolyCurve::QuadSpline, PolyCurve::CubicSpline})
        for (const bool closed : {false, true}) {
            // Names the case in the failure message, since the loops share the same expectations.
            const std::string where = "curve " + std::to_string(static_cast<int>(curve)) + (closed ? " closed" : "");
            CEntPolyline2D* flat = AddNew<CEntPolyline2D>();
            std::vector<CVertex2D> vertices;
            for (const PNT_3D& p : far)
                vertices.push_back(CVertex2D::Create({p.x, p.y}));
            flat->SetCtrlPnts(vertices);
            flat->Close(closed);
            flat->SetCurve(curve);
            for (std::uint32_t i = 0; i < flat->GetNoVisibleVertex(); ++i) {
                const CVertex2D& v = flat->GetVisVertex(i);
                EXPECT_TRUE(std::isfinite(v.pos.x) && std::isfinite(v.pos.y) && std::isfinite(v.bulge))
                    << where << " vertex " << i;
            }
            CEntPolyline3D* spatial = AddNew<CEntPolyline3D>();
            std::vector<CVertex3D> points;
            for (const PNT_3D& p : far)
                points.push_back({p});
            spatial->SetCtrlPnts(points);
            spatial->Close(closed);
            spatial->SetCurve(curve);
            for (std::uint32_t i = 0; i < spatial->GetNoVisibleVertex(); ++i) {
                const PNT_3D p = spatial->GetVertex(i);
                EXPECT_TRUE(std::isfinite(p.x) && std::isfinite(p.y) && std::isfinite(p.z))
                    << where << " 3D vertex " << i;
            }
        }
}

// Changes made through a modifier are announced as one pair of notices, however many there are,
// and the visible vertices are recomputed when it goes out of scope.
TEST_F(EntityGeometry, AModifierAnnouncesOnceAndRecomputesAtTheEnd)
{
    CEntPolyline2D* polyline = AddNew<CEntPolyline2D>();
    polyline->SetCtrlPnts({CVertex2D::Create({0, 0}), CVertex2D::Create({1, 0})});
    listener.notices.clear();
    {
        CEntPolyline2DModifier modifier(*polyline);
        modifier.MoveCtrlPnt(1, {2, 0});
        // Index 2 equals the number of control points at this moment, so inserting there appends.
        modifier.InsertCtrlPnt(2, CVertex2D::Create({2, 2}));
        modifier.Close(true);
    }
    EXPECT_THAT(listener.notices, ElementsAre("modifying 12", "modified 12"));
    // Read after the modifier has ended: three control points and the repeated first one make
    // four.
    EXPECT_EQ(polyline->GetNoVisibleVertex(), 4u);
}

// The bulge is the tangent of a quarter of the arc's angle, so 1 means 4 * 45 = 180 degrees. On a
// chord of length 2 this is a half circle of radius 1 around the middle of the chord.
TEST_F(EntityGeometry, BulgeArcsAreCounterClockwiseForEitherSign)
{
    TPolyArcTrait left;
    TPolyArcTrait right;
    ASSERT_TRUE(GetArcTraitOfPoly({0, N}, {2, N}, 1.0, left));   // half circle below the chord
    ASSERT_TRUE(GetArcTraitOfPoly({0, N}, {2, N}, -1.0, right)); // and above it
    EXPECT_NEAR(left.center.x, 1.0, 1e-9);
    EXPECT_NEAR(left.center.y, N, 1e-6);
    EXPECT_NEAR(left.radius, 1.0, 1e-9);
    EXPECT_NEAR(left.endAngle - left.startAngle, std::numbers::pi, 1e-9);
    // With bulge 1 the arc runs counterclockwise from the first point, which lies at angle pi from
    // the centre, under the chord to the second.
    EXPECT_NEAR(left.startAngle, std::numbers::pi, 1e-9);
    // With bulge -1 the polyline runs clockwise over the top. The trait is still given
    // counterclockwise, so it starts at the second point, at angle 0, and ends at the first, at
    // pi.
    EXPECT_NEAR(right.startAngle, 0.0, 1e-9);
    EXPECT_NEAR(right.endAngle, std::numbers::pi, 1e-9);
    // The way back: from the two end points and the centre the original bulge is found again.
    EXPECT_NEAR(GetBulgeOfArcToAddPoly({0, N}, {2, N}, {1, N}, true), 1.0, 1e-9);
    // Two equal points have no chord to build an arc on, so the call reports false whatever the
    // bulge.
    EXPECT_FALSE(GetArcTraitOfPoly({0, 0}, {0, 0}, 1.0, left));
}

TEST_F(EntityGeometry, TheFirstPointOfATextIsTheAnchorOfEveryJustification)
{
    // Four characters of height 2 make a box 8 wide and 2 high. Centred it starts at 100 - 4 = 96,
    // right justified at 100 - 8 = 92; top justified its bottom lies at N - 2, middle justified at
    // N - 1.
    TEXT_3D text(CTextContext("ABCD", 2.0), nullptr, {100, N, 0}); // no font: one height per character
    struct Case
    {
        TextJust just;
        double left, bottom;
    };
    const Case cases[] = {
        {TextJust::Left, 100, N},        {TextJust::Center, 96, N},           {TextJust::Right, 92, N},
        {TextJust::TopLeft, 100, N - 2}, {TextJust::MiddleCenter, 96, N - 1}, {TextJust::BottomRight, 92, N},
    };
    for (const Case& c : cases) {
        text.SetJust(c.just);
        double x[4];
        double y[4];
        text.GetExtremes(x, y);
        EXPECT_NEAR(x[0], c.left, 1e-9) << static_cast<int>(c.just);
        EXPECT_NEAR(y[0], c.bottom, 1e-9) << static_cast<int>(c.just);
        // Corners 0 and 2 are opposite ones, so their difference in x is the full width for every
        // justification.
        EXPECT_NEAR(x[2] - x[0], 8.0, 1e-9);
    }
    text.SetJust(TextJust::Left);
    text.SetFlags(textflag::Backward);
    double x[4];
    double y[4];
    text.GetExtremes(x, y);
    EXPECT_NEAR(x[1], 92, 1e-9) << "a backward text runs to the left of its anchor";
    EXPECT_EQ(TEXT_3D::GetAlignName(0), "Sinistra");
    EXPECT_EQ(TEXT_3D::GetAlignName(12), "");
}

// A font of 10 units to the cap height whose characters are 6 units wide, with a descent of 3.
class NarrowFont final : public ICADFont
{
public:
    // The font is stored in lower case and the style asks for it in upper case, which tests the
    // lookup by name.
    NarrowFont() : ICADFont("narrow.vf2") {}
    int GetCapHeight() const override { return 10; }
    int GetLeading() const override { return 2; }
    int GetDescent() const override { return 3; }
    // Gives the box in font units, measured from the baseline: the bottom is negative because the
    // descent lies below it. The text code must scale by text height / cap height.
    void GetTextExtent(const char* text, bool, bool, bool, int& width, int& top, int& bottom) const override
    {
        width = 6 * static_cast<int>(std::string_view(text).size());
        top = 10;
        bottom = -3;
    }
};

TEST_F(EntityGeometry, TextBoxesAreMeasuredWithTheStyleFont)
{
    CFontTable::GetInstance().Add(krt::MakeRef<NarrowFont>().get());
    CStyle* style = AddNewStyle(*data, "STRETTO", "NARROW.VF2");
    ASSERT_NE(style->GetFont(), nullptr) << "fonts are found by name, ignoring case";
    // Height 2 with a cap height of 10 gives 0.2 per font unit. Five characters are 30 units, so
    // 30 * 0.2 * 0.5 = 3 wide; the width factor 0.5 does not affect the height.
    TEXT_3D text(CTextContext("ABCDE", 2.0, 0.0, 0.5), style, {0, N, 0}, TextJust::BottomLeft);
    double x[4];
    double y[4];
    text.GetExtremes(x, y);
    EXPECT_NEAR(x[1] - x[0], 5 * 0.6 * 2.0 * 0.5, 1e-9) << "advance x height x width factor";
    EXPECT_NEAR(y[0], N, 1e-9) << "bottom justified: the box bottom lies on the anchor";
    // The box runs from the descent to the cap height: 13 units * 0.2 = 2.6.
    EXPECT_NEAR(y[2] - y[0], 2.0 * 1.3, 1e-9);
    // The font table is a single instance shared by the whole program, so it is emptied to keep
    // this font out of other tests.
    CFontTable::GetInstance().RemoveAll();
}

TEST_F(EntityGeometry, AnInsertPlacesItsBlockRelativeToTheBasePointInEveryCell)
{
    CBlock* block = AddNewBlock(*data, "PALO");
    block->SetBasePoint({1, 1, 0});
    CEntInsert* insert = AddNew<CEntInsert>();
    TInsertPlacement placement;
    placement.insertPnt = {100, N, 0};
    placement.scaleX = -2.0; // mirrored
    placement.scaleY = 2.0;
    placement.rotation = std::numbers::pi / 2;
    placement.columns = 2;
    placement.rows = 2;
    placement.columnSpacing = 10;
    placement.rowSpacing = 5;
    insert->SetInsert(block, placement);

    ASSERT_EQ(insert->GetNoCells(), 4u);
    const IBlockQuery* query = insert->GetBlockQuery();
    ASSERT_EQ(query->GetBlock(), block);
    // The base point of the block lands on the insertion point whatever the scale and rotation,
    // because it is subtracted before both.
    const PNT_3D base = query->GetPlacement().Transform({1, 1, 0});
    EXPECT_NEAR(base.x, 100, 1e-9);
    EXPECT_NEAR(base.y, N, 1e-9);
    // Relative to the base point this is (1, 0). The scale makes it (-2, 0) and the quarter turn
    // (0, -2), hence N - 2. Rotating before scaling would give N + 2.
    const PNT_3D p = query->GetPlacement().Transform({2, 1, 0}); // one unit along block x
    EXPECT_NEAR(p.x, 100, 1e-9);
    EXPECT_NEAR(p.y, N - 2, 1e-9);
    // The cell offset is (10, 5) before the rotation and (-5, 10) after it. The spacing turns with
    // the insert but is not multiplied by its scale.
    const PNT_3D cell3 = query->GetCellMatrix(3).Transform({1, 1, 0}); // column 1, row 1, rotated
    EXPECT_NEAR(cell3.x, 100 - 5, 1e-9);
    EXPECT_NEAR(cell3.y, N + 10, 1e-9);

    // With the extrusion pointing down, the x axis of the insert's system points along the
    // negative world x, so the insertion point at 100 appears at -100.
    insert->SetExtrusion({0, 0, -1}); // the insert's own system mirrors x
    EXPECT_NEAR(insert->GetPlacement().Transform({1, 1, 0}).x, -100, 1e-9);
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

using InsertStack = ModelTest;

// Each CEntInsertStack adds its insert and matrix to the shared state when constructed and takes
// them off when destroyed, so the scopes must end in the reverse order of their start.
TEST_F(InsertStack, AccumulatesPlacementsInnerFirstAndTellsUniformScales)
{
    using krt::geom::Matrix44;
    CEntInsertStackState state;
    EXPECT_EQ(state.GetBaseInsert(), nullptr);
    CEnt* outer = AddNew<CEntInsert>();
    CEnt* inner = AddNew<CEntInsert>();
    {
        // In this product the left factor acts first: scale by 2, then move by 100.
        CEntInsertStack outerScope(state, outer, Matrix44::Scaling(2.0) * Matrix44::Translation({100, 0, 0}));
        {
            CEntInsertStack innerScope(state, inner, Matrix44::Translation({1, 0, 0}));
            EXPECT_EQ(state.GetNoInsert(), 2u);
            EXPECT_EQ(state.GetBaseInsert(), outer);
            // The inner placement moves the origin to 1, then the outer one gives 1 * 2 + 100 =
            // 102. The opposite order would give 101.
            const krt::geom::PNT_3D p = state.GetMatrix().Transform({0, 0, 0});
            EXPECT_NEAR(p.x, 102.0, 1e-12);
            EXPECT_TRUE(state.IsUniformScale());
            EXPECT_NEAR(state.GetScale(), 2.0, 1e-12);
        }
        // The inner scope has ended, so this one sits directly on the outer: the scales are 2, 6
        // and 2, no longer uniform.
        CEntInsertStack squashed(state, inner, Matrix44::Scaling(1.0, 3.0, 1.0));
        EXPECT_FALSE(state.IsUniformScale());
    }
    // The scopes have taken off all they added, and the matrix is back to identity rather than
    // left with the last product.
    EXPECT_EQ(state.GetNoInsert(), 0u);
    EXPECT_TRUE(state.GetMatrix().IsIdentity());
}

} // namespace
} // namespace qor::test
