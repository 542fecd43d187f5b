/*
 * Checks how property extractors turn entities into palette rows and write edited values back.
 * Most tests add an entity to the fixture's document, get an extractor for it, read or set a row
 * by its numeric id and then look at the entity itself. The types that convert text and list
 * entries, and the helpers for area, rotation and zero codes, are called directly. Which rows
 * appear depends on the entity's user type and, for block attributes, on ids shared through the id
 * maker. The last test needs no document: it compares the static row tables of the kinds with the
 * common ids.
 */
#include "PaletteFixture.h"

#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "palette/extract/DimensionPropExtractors.h"
#include "palette/extract/GeometryPropExtractors.h"
#include "palette/extract/HatchImagePropExtractors.h"
#include "palette/extract/InsertPropExtractors.h"
#include "palette/extract/PropertyFlags.h"
#include "palette/extract/TextPropExtractors.h"
#include "palette/extract/VertexPropExtractors.h"
#include "palette/types/ArrowPictures.h"
#include "platform/model/data/CDataTables.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/DimensionCreation.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/CLtype.h"

#include <QtGui/QImage>

#include <gmock/gmock.h>

#include <cmath>
#include <numbers>

using krt::CPolyValue;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using testing::ElementsAre;

namespace {

constexpr double kPi = std::numbers::pi;

// Expects a value that holds three doubles, at indexes 0 to 2 for x, y and z.
PNT_3D PointOf(const CPolyValue& value)
{
    return {value.GetDoubleValue(0), value.GetDoubleValue(1), value.GetDoubleValue(2)};
}

} // namespace

TEST_F(Extracting, DistanceAndAngleTypesReadAndShowAsTheDocumentSays)
{
    struct Case
    {
        krt::CPropertyTypeClass* type;
        const char* text;
        bool accepted;
    };
    // The two distance types differ at zero only: the positive one refuses "0", the non-negative
    // one takes it, and both refuse negative numbers. An angle may exceed a full turn, but text
    // after the number or an empty string is refused.
    const Case cases[] = {
        {&types->typeDistPositive, "0", false},
        {&types->typeDistPositive, "-1", false},
        {&types->typeDistPositive, "0.001", true},
        {&types->typeDistNonNegative, "0", true},
        {&types->typeDistNonNegative, "-0.5", false},
        {&types->typeAngle, "450", true},
        {&types->typeAngle, "abc", false},
        {&types->typeAngle, "12gradi", false},
        {&types->typeLenAngle, "", false},
    };
    for (const Case& c : cases) {
        CPolyValue value;
        EXPECT_EQ(c.type->FromString(c.text, value), c.accepted) << c.text;
    }
    // Text is in degrees, the stored value in radians within one turn: 450 - 360 = 90, which is pi
    // / 2. Showing goes the same way round, so -pi / 2 comes out as 270.
    CPolyValue angle;
    ASSERT_TRUE(types->typeAngle.FromString("450", angle));
    EXPECT_NEAR(angle.GetDoubleValue(), kPi / 2, 1e-12);
    EXPECT_EQ(types->typeAngle.ToString(CPolyValue(-kPi / 2)).view(), "270.000000");
    // Huge values are treated differently by each type. The non-negative type shows the largest
    // double as empty text, the positive type still prints something for it, and the plain
    // distance type already leaves 1.7e200 blank.
    EXPECT_EQ(types->typeDistNonNegative.ToString(CPolyValue(std::numeric_limits<double>::max())).view(), "");
    EXPECT_NE(types->typeDistPositive.ToString(CPolyValue(std::numeric_limits<double>::max())).view(), "");
    EXPECT_EQ(types->typeDist.ToString(CPolyValue(1.7e200)).view(), "");
}

TEST_F(Extracting, ListTypesOfferTheirEntriesInOrder)
{
    std::vector<std::int64_t> values;
    bool pointers = true;
    types->typeColors.EnumValues(values, pointers);
    EXPECT_FALSE(pointers);
    // The order is part of the contract and is not numeric: 0 and 256 lead, 1 to 7 follow, and 300
    // closes the list.
    EXPECT_THAT(values, ElementsAre(0, 256, 1, 2, 3, 4, 5, 6, 7, 300));
    types->typeTextAlign.EnumValues(values, pointers);
    EXPECT_EQ(values.size(), 12u);
    types->typePrecision.EnumValues(values, pointers);
    EXPECT_TRUE(values.empty());
    EXPECT_EQ(types->typePrecision.ToString(CPolyValue(std::int32_t{2})).view(), "");
    types->typeAnglePrecision.SetFormat(2);
    // The text depends on the format set just before: with format 2, a precision of 2 is shown as
    // a sample with two decimals and the suffix "g".
    EXPECT_EQ(types->typeAnglePrecision.ToString(CPolyValue(std::int32_t{2})).view(), "0.00g");

    qor::CData& data = *quor->GetData();
    // The names are added out of order and in mixed case on purpose. The expected order compares
    // character codes, where capitals precede small letters, so "border" ends up after "DASHED";
    // an order that ignored case would put it first.
    for (const char* name : {"DASHED", "border", "Center"}) {
        qor::CLtypeComplexDashSeq dashes;
        dashes.AddDashDouble(1.0);
        dashes.AddDashDouble(-0.5);
        data.GetDataTables().GetLtypeTable().Add(qor::CLtype::Create(name, {}, dashes).get());
    }
    types->typeLtype.EnumValues(values, pointers);
    std::vector<std::string> names;
    for (const std::int64_t value : values)
        names.emplace_back(
            static_cast<const qor::CLtype*>(krt::ValueOfItemData(value, true).GetPointerValue())->GetName().view());
    // Three entries stand ahead of the added line types, and the first of them is the continuous
    // one. Only the part after those three is sorted by name.
    ASSERT_EQ(names.size(), 6u);
    EXPECT_THAT(std::vector<std::string>(names.begin() + 3, names.end()), ElementsAre("Center", "DASHED", "border"));
    EXPECT_TRUE(
        static_cast<const qor::CLtype*>(krt::ValueOfItemData(values[0], true).GetPointerValue())->IsContinuous());
}

TEST_F(Extracting, CommonRowsFollowTheUserTypesRights)
{
    auto* line = Add<qor::CEntLine>();
    auto extractor = Extractor(line);
    const std::vector<std::int32_t> ids = Ids(*extractor);
    // The ids rise, but 0x400005 is skipped for this line. Reading a row that is not offered must
    // leave the caller's value as it was, which the 42 below shows.
    EXPECT_THAT(std::vector<std::int32_t>(ids.begin(), ids.begin() + 7),
                ElementsAre(0x400001, 0x400002, 0x400003, 0x400004, 0x400006, 0x400007, 0x400008));
    EXPECT_TRUE(std::is_sorted(ids.begin(), ids.end()));
    CPolyValue untouched(std::int32_t{42});
    extractor->GetPropertyValue(0x400005, untouched);
    EXPECT_EQ(untouched.GetInt32Value(), 42);

    // A user type without rights hides all rows. With the geometry right alone the common rows
    // stay away and the list begins at the first geometry row.
    CTestUserType none(0);
    line->SetUserType(&none);
    EXPECT_TRUE(Ids(*Extractor(line)).empty());
    CTestUserType geometryOnly(qor::right::GeometryRows);
    line->SetUserType(&geometryOnly);
    EXPECT_EQ(Ids(*Extractor(line)).front(), 0x1000002);
    // The user types are locals of this test while the line belongs to the document, so the line
    // is detached before they go out of scope.
    line->SetUserType(nullptr);

    auto* cloud = Add<qor::CEntPntCld>();
    // An entity kind without an extractor gives null, so a caller has to test the result before
    // using it.
    EXPECT_EQ(Extractor(cloud), nullptr);
}

TEST_F(Extracting, LineRowsMoveTheEndInTheCurrentUcs)
{
    auto* line = Add<qor::CEntLine>();
    // The numbers come out even: the plan length is 5, the full length sqrt(9 + 16 + 144) = 13,
    // and the slope 12 / 5, or 240 percent.
    line->SetLine({0, 0, 0}, {3, 4, 12});
    auto extractor = Extractor(line);
    EXPECT_DOUBLE_EQ(Get(*extractor, 0x1001002).GetDoubleValue(), 13.0);
    EXPECT_DOUBLE_EQ(Get(*extractor, 0x1001009).GetDoubleValue(), 240.0);
    // Setting the plan length from 5 to 10 scales the whole vector by two, height included, so the
    // slope is kept: (3, 4, 12) becomes (6, 8, 24).
    Set(*extractor, 0x1001008, CPolyValue(10.0));
    EXPECT_EQ(line->GetEndPnt(), PNT_3D(6, 8, 24));
    // Setting this angle to 0 keeps the plan length of 10 and lays the line along X. The height is
    // not kept: the end's Z drops from 24 to 0.
    Set(*extractor, 0x1001003, CPolyValue(0.0));
    EXPECT_EQ(line->GetEndPnt(), PNT_3D(10, 0, 0));

    // A UCS turned 90 degrees about Z: its X runs along world Y.
    SetCurUcs(*quor, {0, 0, 0}, {0, 1, 0}, {-1, 0, 0});
    // World (1, 0, 0) has no part along the UCS X axis (0, 1, 0) and -1 along its Y axis (-1, 0,
    // 0), hence the readings 0 and -1. Writing UCS X = 2 must therefore move world y and leave
    // world x at 1.
    line->SetLine({1, 0, 0}, {5, 5, 5});
    EXPECT_NEAR(Get(*extractor, 0x1000002).GetDoubleValue(), 0.0, 1e-12);
    EXPECT_NEAR(Get(*extractor, 0x1000003).GetDoubleValue(), -1.0, 1e-12);
    Set(*extractor, 0x1000002, CPolyValue(2.0));
    EXPECT_NEAR(line->GetStartPnt().y, 2.0, 1e-12);
    EXPECT_NEAR(line->GetStartPnt().x, 1.0, 1e-12);
    // This row is an offset from the start point along UCS X, not a position: the end must stand 2
    // beyond the start in world y.
    Set(*extractor, 0x100000A, CPolyValue(2.0));
    EXPECT_NEAR(line->GetEndPnt().y - line->GetStartPnt().y, 2.0, 1e-12);
}

TEST_F(Extracting, TextRotationWrapsAndItsPositionGoesThroughItsOwnSystem)
{
    struct Case
    {
        double given;
        double stored;
    };
    // The result lies from 0 up to, but not including, a full turn: 2 * pi becomes 0, and 7
    // becomes about 0.717. A value already in that range is unchanged.
    for (const Case& c : {Case{-kPi / 2, 3 * kPi / 2}, Case{7.0, 7.0 - 2 * kPi}, Case{2 * kPi, 0.0}, Case{1.0, 1.0}})
        EXPECT_NEAR(WrapTextRotation(c.given), c.stored, 1e-12) << c.given;

    auto* text = Add<qor::CEntText>();
    text->SetExtrusion({0, 0, -1});
    text->SetInsertPnt({15, 5, 0}); // in the text's own system: world (-15, 5, 0)
    auto extractor = Extractor(text);
    EXPECT_NEAR(Get(*extractor, 0x1000039).GetDoubleValue(), -15.0, 1e-9);
    // World (1, 2, 3) is (-1, 2, -3) in the text's own system. A conversion done in one direction
    // only would return x and z with the wrong sign.
    Set(*extractor, 0x1000038, CQUORPropExtractor::PointValue({1, 2, 3}));
    EXPECT_NEAR(PointOf(Get(*extractor, 0x1000038)).x, 1.0, 1e-9);
    EXPECT_NEAR(PointOf(Get(*extractor, 0x1000038)).z, 3.0, 1e-9);

    qor::TEXT_3D record = text->GetText();
    // Flags 6 are the bits 2 and 4. Writing false clears bit 4 alone, and bit 2 must survive.
    record.SetFlags(6);
    text->SetText(record);
    Set(*extractor, 0xC00017, CPolyValue(false));
    EXPECT_EQ(text->GetText().GetFlags(), 2);
}

TEST_F(Extracting, PolylineAreaAndLengthOverVisibleVertices)
{
    auto* polyline = Add<qor::CEntPolyline2D>();
    const auto area = [&] { return Polyline2DArea(*polyline); };
    // A square whose bottom is a half circle, out of it (b = 1) or into it (b = -1).
    for (const double bulge : {1.0, -1.0}) {
        // A bulge is the tangent of a quarter of the arc's angle, so 1 is a half circle. Over a
        // side of 2 its radius is 1: the square's area 4 gains or loses pi / 2, and the length is
        // three straight sides, 6, plus the arc, pi, whichever way it bends.
        polyline->SetCtrlPnts({qor::CVertex2D::Create({0, 0}, bulge), qor::CVertex2D::Create({2, 0}),
                               qor::CVertex2D::Create({2, 2}), qor::CVertex2D::Create({0, 2})});
        polyline->Close(true);
        EXPECT_NEAR(area(), 4 + bulge * kPi / 2, 1e-12);
        EXPECT_NEAR(Polyline2DLength(*polyline), 6 + kPi, 1e-12);
    }

    // A bulge of 1e-13 is a straight side within 1e-12; open, the figure closes with a chord.
    polyline->SetCtrlPnts({qor::CVertex2D::Create({1e6, 5e6}, 1e-13), qor::CVertex2D::Create({1e6 + 2, 5e6}),
                           qor::CVertex2D::Create({1e6 + 2, 5e6 + 2})});
    polyline->Close(false);
    EXPECT_NEAR(area(), 2.0, 1e-6);
    EXPECT_NEAR(BulgeSegmentArea({0, 0}, {2, 0}, 1e-13), 0.0, 1e-12);
    // Small bulges: two thirds of chord times sagitta, without the cancellation of sector minus triangle.
    EXPECT_NEAR(BulgeSegmentArea({0, 0}, {2, 0}, 1e-3), 2.0 / 3.0 * 2.0 * 1e-3, 1e-8);
    // Here the arc's angle is about 4e-9, and angle minus sine is about 1e-26, less than the
    // rounding step of the angle itself. Subtracting the two would lose the whole result, so small
    // bulges need a formula of their own.
    EXPECT_NEAR(BulgeSegmentArea({5e6, 5e6}, {5e6 + 2, 5e6}, 1e-9), 2.0 / 3.0 * 2.0 * 1e-9, 1e-18);
    // A bulge of 2 is an arc of more than half a turn, theta about 4.43, with radius 1.25 over
    // this chord. Its sine is negative, so the triangle adds to the sector and the area is about
    // 4.21. The sign of the bulge carries over to the area.
    const double theta = 4 * std::atan(2.0);
    const double r = 1.0 / std::sin(theta / 2);
    EXPECT_NEAR(BulgeSegmentArea({0, 0}, {2, 0}, -2.0), -(r * r * (theta - std::sin(theta)) / 2), 1e-12);

    // A single vertex has no sides, and both helpers must answer exactly 0.
    polyline->SetCtrlPnts({qor::CVertex2D::Create({0, 0})});
    EXPECT_EQ(Polyline2DLength(*polyline), 0.0);
    EXPECT_EQ(area(), 0.0);
}

TEST_F(Extracting, PolygonLengthClosesAndSolidCornersStandAtTheElevation)
{
    auto* polygon = Add<qor::CEntPolygon>();
    // The four corners of a unit square are given without repeating the first. A length of 4 means
    // that the closing side is counted.
    polygon->SetCtrlPnts({{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}});
    EXPECT_DOUBLE_EQ(Get(*Extractor(polygon), 0x1001002).GetDoubleValue(), 4.0);

    auto* solid = Add<qor::CEntSolid>();
    solid->SetSolid({PNT_2D(0, 0), PNT_2D(4, 0), PNT_2D(0, 3), PNT_2D(4, 3)}, 7.5);
    auto extractor = Extractor(solid);
    EXPECT_EQ(PointOf(Get(*extractor, 0x1001021)), PNT_3D(0, 0, 7.5));
    // One row chooses the corner and the next reads or writes the chosen one, so the order of
    // these two calls matters. The row counts from 1: 2 is GetCorner(1).
    Set(*extractor, 0x1001020, CPolyValue(std::int32_t{2}));
    // A solid has one elevation for all its corners. The point's Z of 100 is dropped, and 7.5
    // stays.
    Set(*extractor, 0x1001021, CQUORPropExtractor::PointValue({9, 8, 100}));
    EXPECT_EQ(solid->GetCorner(1), PNT_2D(9, 8));
    EXPECT_EQ(solid->GetElevation(), 7.5);
    EXPECT_EQ(Ids(*Extractor(solid, false)).size(), 7u);

    auto* face = Add<qor::CEnt3DFace>();
    face->SetFlags(0xF);
    auto faceRows = Extractor(face, false);
    // The row's sense is the reverse of the stored bit: true clears bit 2, turning 0xF into 0xD,
    // and the other three bits stay.
    Set(*faceRows, 0x1001016, CPolyValue(true));
    EXPECT_EQ(face->GetFlags(), 0xDu);
    EXPECT_THAT(Ids(*faceRows), testing::Not(testing::Contains(0x1001012)));
}

TEST_F(Extracting, InsertAttributeRowsShareIdsByTag)
{
    qor::CData& data = *quor->GetData();
    auto block = qor::CBlock::Create("POZZETTO");
    data.GetDataTables().GetBlockTable().Add(block.get());
    // Builds an insert of the shared block with one attribute per tag and value pair, kept in the
    // given order. The Preset flag lets the test see later that writing a text leaves the flags
    // alone.
    auto makeInsert = [&](std::initializer_list<std::pair<const char*, const char*>> attribs) {
        auto* insert = Add<qor::CEntInsert>();
        insert->SetBlock(block.get());
        for (const auto& [tag, value] : attribs) {
            auto attrib = data.GetObjectFactory()->Create<qor::CEntAttrib>();
            attrib->SetTag(tag);
            attrib->SetString(value);
            attrib->SetAttFlags(qor::attflag::Preset);
            insert->AddAttrib(attrib.get());
        }
        return insert;
    };
    // QUOTA stands second in one insert and first in the other, so a shared id can only come from
    // the tag, not from the position.
    auto* first = makeInsert({{"CODICE", "P1"}, {"QUOTA", "12.5"}});
    auto* second = makeInsert({{"QUOTA", "13"}, {"NOTE", "x"}});

    // New tags get ids only while this is switched on. The first extractor registers its tags,
    // CODICE and QUOTA. The second is built after the switch is off, so it reuses the id of QUOTA,
    // and NOTE gets none, which FindPropertyId reports as 0.
    types->idMaker.AllowNewPropertyInsert(true);
    qor::CQUORPropEntExtractorFactoryVisitor factory(quor.get(), types.get(), false);
    auto a = factory.CreateExtractor(first);
    types->idMaker.AllowNewPropertyInsert(false);
    auto b = factory.CreateExtractor(second);
    const std::int32_t quota = types->idMaker.FindPropertyId("QUOTA", 1);
    ASSERT_NE(quota, 0);
    EXPECT_EQ(types->idMaker.FindPropertyId("NOTE", 1), 0);
    EXPECT_EQ(PropSection(quota), 7);
    EXPECT_EQ(Get(*a, quota).GetStringValue().view(), "12.5");
    // Writing the row replaces the attribute's text alone. Its tag and flags are checked below
    // because they must come through unchanged.
    Set(*a, quota, CPolyValue("14"));
    EXPECT_EQ(first->GetAttrib(1)->GetText().GetText().view(), "14");
    EXPECT_EQ(first->GetAttrib(1)->GetTag().view(), "QUOTA");
    EXPECT_EQ(first->GetAttrib(1)->GetAttFlags(), qor::attflag::Preset);
    EXPECT_EQ(Get(*b, 0x1800003).GetStringValue().view(), "POZZETTO");
}

TEST_F(Extracting, ZeroSuppressionCodesHoldBothFlags)
{
    struct Case
    {
        std::uint32_t code;
        bool leading;
        bool trailing;
    };
    // The codes are not a bit mask: 0 suppresses both, 1 neither, 2 trailing zeros only and 3
    // leading zeros only. Each pair of flags must also lead back to the same code.
    for (const Case& c : {Case{0, true, true}, Case{1, false, false}, Case{2, false, true}, Case{3, true, false}}) {
        EXPECT_EQ(SuppressesLeadingZeros(c.code), c.leading) << c.code;
        EXPECT_EQ(SuppressesTrailingZeros(c.code), c.trailing) << c.code;
        EXPECT_EQ(ZeroSuppressionCode(c.leading, c.trailing), c.code);
    }
    // A code outside 0 to 3 suppresses no leading zeros.
    EXPECT_FALSE(SuppressesLeadingZeros(7));
}

// A road user type that answers the palette's exchanges for its alignment elements.
class CRoadUserType final : public qor::CQuorUserType
{
public:
    // The rights passed here decide which groups of road rows an extractor offers. Leaving one out
    // makes its rows disappear.
    CRoadUserType()
        : qor::CQuorUserType(qor::right::Ordinary | qor::right::AlignmentElement | qor::right::Curve |
                             qor::right::VerticalProfile)
    {}
    // The code alone tells which record type stands behind the untyped pointer, so both sides must
    // agree on it for each code; a cast to another type would be undefined behaviour. Reading
    // codes fill the record and setting codes take the value from it. False means that the code is
    // not answered.
    bool ExchangeValue(std::uint32_t code, void* record) override
    {
        switch (code) {
        case roadcode::Chainage:
            static_cast<TUserTypeRecord<double>*>(record)->value = 1250.0;
            return true;
        case roadcode::CurveRadius:
            static_cast<TUserTypeRecord<double>*>(record)->value = radius;
            return true;
        case roadcode::SetCurveRadius:
            radius = static_cast<TUserTypeRecord<double>*>(record)->value;
            return true;
        case roadcode::CurveRadiusEditable:
            static_cast<TUserTypeRecord<bool>*>(record)->value = editable;
            return true;
        case roadcode::ProfileCodes:
            static_cast<TUserTypeRecord<std::vector<krt::String>>*>(record)->value = {"P1", "P2"};
            return true;
        case roadcode::ProfileCode:
            static_cast<TUserTypeRecord<krt::String>*>(record)->value = profile;
            return true;
        case roadcode::SetProfileCode:
            profile = static_cast<TUserTypeRecord<krt::String>*>(record)->value;
            return true;
        default:
            return false;
        }
    }
    // The test changes or inspects these members directly to see what passed through
    // ExchangeValue.
    double radius = 300.0;
    bool editable = false;
    krt::String profile = "P1";
};

TEST_F(Extracting, RoadRowsComeFromTheUserType)
{
    CRoadUserType road;
    auto* element = Add<qor::CEntPolyline2D>();
    element->SetCtrlPnts({qor::CVertex2D::Create({0, 0}), qor::CVertex2D::Create({100, 0})});
    element->SetUserType(&road);
    auto extractor = Extractor(element, false);
    const std::vector<krt::TObjectProperty> rows = extractor->GetAllProperties();
    // Searches the list taken above, not a fresh one, so a later change to the user type does not
    // show here. All bits set stands for a row that is absent.
    const auto flagsOf = [&](std::int32_t id) {
        for (const auto& row : rows)
            if (row.id == id)
                return row.flags;
        return 0xFFFFFFFFu;
    };
    // Alone in the selection it counts as one entity: its alignment rows are shown.
    EXPECT_EQ(Get(*extractor, 0x3000001).GetDoubleValue(), 1250.0);
    EXPECT_TRUE(flagsOf(0x3400001) & PROPF_READONLY);
    road.editable = true;
    // Asks for the rows again once the radius has become editable, before writing it.
    EXPECT_FALSE(extractor->GetAllProperties().empty());
    Set(*extractor, 0x3400001, CPolyValue(450.0));
    EXPECT_EQ(road.radius, 450.0);

    const CPolyValue code = Get(*extractor, 0x4000001);
    EXPECT_EQ(static_cast<const krt::String*>(code.GetPointerValue())->view(), "P1");
    // The value carries only a pointer to the string, so the string has to live until Set returns.
    krt::String chosen = "P2";
    Set(*extractor, 0x4000001, CPolyValue(static_cast<void*>(&chosen)));
    EXPECT_EQ(road.profile.view(), "P2");
    EXPECT_NE(flagsOf(0x4000001), 0xFFFFFFFFu);
    EXPECT_EQ(flagsOf(0x3800001), 0xFFFFFFFFu); // no clothoid right
}

TEST_F(Extracting, DimensionValuesBecomeOverridesOfTheDimension)
{
    qor::TDimEntSettings settings;
    settings.layer = quor->GetData()->GetLayer0();
    settings.ltype = quor->GetData()->GetLtypeByLayer();
    auto dimension =
        qor::CreateEntDimLinear(*quor->GetData()->GetObjectFactory(), settings, {0, 0, 0}, {10, 0, 0}, {5, 5, 0}, 0.0);
    Drawing().GetEntTable().Add(dimension.get());
    // Taken as a copy before any row is written, to prove afterwards that overrides leave the
    // shared base style untouched.
    const qor::TDimStyle base = dimension->GetBaseDimStyle()->GetData();
    auto extractor = Extractor(dimension.get());

    // The row says whether the line is shown, the style whether it is suppressed, so the two are
    // opposites: writing false stores 1.
    EXPECT_EQ(Get(*extractor, 0x2000006).GetBoolValue(), base.suppressDimLine1 == 0);
    Set(*extractor, 0x2000006, CPolyValue(false));
    EXPECT_EQ(dimension->GetDimStyle().GetData().suppressDimLine1, 1);
    EXPECT_FALSE(Get(*extractor, 0x2000006).GetBoolValue());
    EXPECT_EQ(dimension->GetBaseDimStyle()->GetData(), base);

    // The pair of zero flags is one code: from "trailing only", leading on gives both.
    Set(*extractor, 0x2C00008, CPolyValue(false));
    // Leading off with trailing on is code 2. Turning leading on as well gives 0, the code for
    // both, and the angular code, a separate field, must not follow.
    Set(*extractor, 0x2C00009, CPolyValue(true));
    EXPECT_EQ(dimension->GetDimStyle().GetData().linearZeros, 2u);
    Set(*extractor, 0x2C00008, CPolyValue(true));
    EXPECT_EQ(dimension->GetDimStyle().GetData().linearZeros, 0u);
    EXPECT_EQ(dimension->GetDimStyle().GetData().angularZeros, base.angularZeros);

    // The measurement and the text position are shown, never written.
    const double measured = Get(*extractor, 0x240000C).GetDoubleValue();
    EXPECT_NEAR(measured, 10.0, 1e-12);
    Set(*extractor, 0x240000C, CPolyValue(3.0));
    Set(*extractor, 0x2400009, CPolyValue(3.0));
    EXPECT_NEAR(Get(*extractor, 0x240000C).GetDoubleValue(), measured, 1e-12);
    EXPECT_THAT(Ids(*extractor), testing::Not(testing::Contains(0x2400008)));

    // An arrow kind turns into its block, made in the drawing when missing.
    Set(*extractor, 0x2000001, CPolyValue(std::int32_t{14}));
    ASSERT_NE(dimension->GetDimStyle().GetData().arrowBlock1, nullptr);
    EXPECT_EQ(Get(*extractor, 0x2000001).GetInt32Value(), 14);
}

TEST_F(Extracting, EveryPredefinedArrowHasAPictureFromItsBlock)
{
    const std::vector<QPixmap> pictures = MakeArrowPictures(*quor->GetData()->GetObjectFactory(), 11);
    ASSERT_EQ(pictures.size(), 20u);
    for (std::size_t kind = 0; kind < pictures.size(); ++kind) {
        const QImage image = pictures[kind].toImage();
        // Counts the pixels that are not fully transparent, so an arrow is recognised by its
        // opacity, whatever its colour.
        int inked = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                inked += qAlpha(image.pixel(x, y)) > 0;
        // Kind 19 is "Nessuna": no arrow at all.
        if (kind == 19)
            EXPECT_EQ(inked, 0) << kind;
        else
            EXPECT_GT(inked, 2) << kind;
    }
}

namespace {

// Collects the row ids of the given extractor kinds. The fold over the comma operator runs the
// lambda once per kind, from left to right, and Rows() is called on the type itself, so no entity
// or document is needed.
template <class... Kind>
std::vector<std::int32_t> KindRowIds()
{
    std::vector<std::int32_t> ids;
    (
        [&] {
            for (const auto& row : Kind::Rows())
                ids.push_back(row.id);
        }(),
        ...);
    return ids;
}

} // namespace

// The common rows answer their ids alone, without the kind's table being walked: a kind's row under one of
// those ids would never be read or written.
TEST(PropertyRows, NoKindHasARowUnderACommonId)
{
    // The kinds are listed by hand: a new extractor is covered only once it is added here.
    const std::vector<std::int32_t> ids =
        KindRowIds<CQUOREnt3DFacePropExtractor, CQUOREntArcPropExtractor, CQUOREntAttdefPropExtractor,
                   CQUOREntCirclePropExtractor, CQUOREntDimensionAngularPropExtractor,
                   CQUOREntDimensionLinearAndAlignedPropExtractor, CQUOREntDimensionPropExtractor,
                   CQUOREntEllipsePropExtractor, CQUOREntFixedInsertPropExtractor, CQUOREntHatchPropExtractor,
                   CQUOREntImagePropExtractor, CQUOREntInsertPropExtractor, CQUOREntLinePropExtractor,
                   CQUOREntPntPropExtractor, CQUOREntPolygonPropExtractor, CQUOREntPolyline2DPropExtractor,
                   CQUOREntPolyline3DPropExtractor, CQUOREntSolidPropExtractor, CQUOREntTextPropExtractor>();
    // A check of each element passes on an empty list, so this makes sure that the tables really
    // yielded rows.
    EXPECT_GT(ids.size(), 100u);
    EXPECT_THAT(ids, testing::Each(testing::Not(testing::Truly(CQUOREntPropExtractor::IsCommonRowId))));
}
