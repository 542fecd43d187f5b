// The dynamic input's rules on plain values: field texts, value formats, window measures and the plane geometry
// of the constraints and the dimension preview.
#include "core/IAngleConverter.h"
#include "prompt/dyninput/CDynDlg.h"
#include "prompt/dyninput/CDynWindowSet.h"
#include "prompt/dyninput/DynGeometry.h"

#include <gtest/gtest.h>

#include <numbers>

namespace {

using krt::geom::PNT_3D;

void ExpectNear(const PNT_3D& actual, const PNT_3D& expected)
{
    EXPECT_NEAR(actual.x, expected.x, 1e-9);
    EXPECT_NEAR(actual.y, expected.y, 1e-9);
    EXPECT_NEAR(actual.z, expected.z, 1e-9);
}

TEST(DynFields, FieldTextValidation)
{
    struct Case
    {
        const char* text;
        bool acceptAny;
        bool allowPrefix;
        bool valid;
    };
    const Case cases[] = {
        {"12.5", false, false, true}, {"-3", false, false, true},    {"", false, false, false},
        {"-", false, false, false},   {"5.", false, false, false},   {"1.2.", false, false, false},
        {"1G2", false, false, false}, {"1<2", false, false, false},  {"<30°", false, false, true},
        {"<30G", false, false, true}, {"30°", false, false, true},   {"°", false, false, false},
        {"<G", false, false, false},  {"@5", false, true, true},     {"@5", false, false, false},
        {"#-2.5", false, true, true}, {"*12", false, true, true},    {"5@", false, true, false},
        {"1,5", false, false, false}, {"Chiudi", true, false, true}, {"Chiudi", false, false, false},
        {"", true, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ValidateFieldText(c.text, c.acceptAny, c.allowPrefix), c.valid)
            << '"' << c.text << "\" acceptAny " << c.acceptAny << " allowPrefix " << c.allowPrefix;
}

TEST(DynFields, ValueFormatsFollowTheAngleUnit)
{
    struct Case
    {
        double value;
        bool angle;
        unsigned format;
        TFieldForm form;
        const char* text;
    };
    const Case cases[] = {
        {12.34567, false, IAngleConverter::Degrees, {}, "12.346"},
        {-0.0001, false, IAngleConverter::Degrees, {}, "0.000"},
        // The suffix is the unit's, whichever way the angles run.
        {30, true, IAngleConverter::Degrees, {}, "30.000°"},
        {30, true, IAngleConverter::Grads, {}, "30.000G"},
        {1.5708, true, IAngleConverter::Radians, {}, "1.571"},
        {30, false, IAngleConverter::Grads, {.angleForm = true}, "<30.000G"},
        {30, true, IAngleConverter::Degrees, {.angleForm = true, .relative = true}, "@<30.000°"},
        {5, false, IAngleConverter::Degrees, {.absolute = true}, "#5.000"},
        {12.7, false, IAngleConverter::Degrees, {.star = true}, "*    12"},
        {-1234567.9, false, IAngleConverter::Degrees, {.star = true}, "*-1234567"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatFieldValue(c.value, c.angle, c.format, c.form).str(), c.text) << c.value;
}

TEST(DynFields, WindowMeasures)
{
    EXPECT_EQ(OpacityAlpha(80), 204);
    EXPECT_EQ(OpacityAlpha(100), 255);
    EXPECT_EQ(OpacityAlpha(0), 0);
    EXPECT_EQ(OpacityAlpha(20), 51);
    // An ini size index out of range falls back to the default instead of reading past the table.
    for (int index : {-1, 10, 42, 1 << 30})
        EXPECT_EQ(CDynWindowSet::ValidSizeIndex(index), CDynWindowSet::kDefaultSizeIndex) << index;
    EXPECT_EQ(CDynWindowSet::kHeights[CDynWindowSet::ValidSizeIndex(9)], 28);
    EXPECT_EQ(CDynWindowSet::kFontTenths[CDynWindowSet::ValidSizeIndex(9)], 145);
}

TEST(DynFields, RightEdgeOverflow)
{
    // The window's left edge is 20 pixels right of x; a window that starts beyond the edge moves one more.
    EXPECT_EQ(CDynWindowSet::RightOverflow(100, 50, 200), 0);
    EXPECT_EQ(CDynWindowSet::RightOverflow(129, 50, 200), 0);
    EXPECT_EQ(CDynWindowSet::RightOverflow(130, 50, 200), 0);
    EXPECT_EQ(CDynWindowSet::RightOverflow(131, 50, 200), 1);
    EXPECT_EQ(CDynWindowSet::RightOverflow(170, 50, 200), 40);
    EXPECT_EQ(CDynWindowSet::RightOverflow(180, 50, 200), 51);
    EXPECT_EQ(CDynWindowSet::RightOverflow(190, 50, 200), 61);
}

TEST(DynFields, DimensionLineSide)
{
    // A positive offset moves the segment to the right of its direction.
    const krt::geom::LINE_3D east = OffsetSegment({0, 0, 1}, {10, 0, 1}, 2);
    ExpectNear(east.p1, {0, -2, 1});
    ExpectNear(east.p2, {10, -2, 1});
    const krt::geom::LINE_3D north = OffsetSegment({0, 0, 0}, {0, 10, 0}, 2);
    ExpectNear(north.p1, {2, 0, 0});
    // Without length in the plane the segment moves along its 3D direction, a point along (0.1, 0.1).
    ExpectNear(OffsetSegment({0, 0, 0}, {0, 0, 5}, 2).p1, {0, 0, 0});
    ExpectNear(OffsetSegment({1, 1, 0}, {1, 1, 0}, 10).p1, {2, 0, 0});
}

TEST(DynFields, LengthAndAngleConstraints)
{
    const PNT_3D base{10, 20, 3};
    PNT_3D p{20, 20, 7};
    ApplyLengthConstraint(p, base, -4, false);
    ExpectNear(p, {14, 20, 3});
    // Absolute entry: the length from the origin along the same direction, the height kept.
    p = {20, 20, 7};
    ApplyLengthConstraint(p, base, 4, true);
    ExpectNear(p, {4, 0, 7});
    // A locked angle of 90°: straight up the y axis at the cursor's distance, at the centre's height.
    p = {13, 24, 3};
    ApplyAngleConstraint(p, base, std::numbers::pi / 2);
    ExpectNear(p, {10, 25, 3});
    const std::vector<PNT_3D> arc = ArcPoints({0, 0, 2}, 5, 0, std::numbers::pi / 2, 64);
    ASSERT_EQ(arc.size(), 64u);
    ExpectNear(arc.front(), {5, 0, 2});
    ExpectNear(arc.back(), {0, 5, 2});
    EXPECT_TRUE(ArcPoints({0, 0, 0}, 0, 0, 1, 64).empty());
}

} // namespace
