// Save, load, save: every kind and every table survives each written version.
#include "DxfFixture.h"

#include "platform/geometry/Arc.h"
#include "platform/geometry/PntCld.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <numbers>
#include <regex>
#include <sstream>
#include <string>
#include <utility>

namespace qor::test {
namespace {

// The snapshot holds raw pointers that own nothing, and the collection is gone on return, so the
// document behind them must outlive whatever the caller does with the list. Callers pass a
// document they keep in a named krt::Ref.
std::vector<CEnt*> Entities(const CData& data)
{
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    return ents.Snapshot();
}

// Finds the entity number n, counted from zero, among those whose type tag is T::kType, in the
// order GetEntireEntCollection gives. Each call takes a new snapshot, so an index stays meaningful
// only while the document's entities do not change. The result is null when there are too few of
// the kind; tests that would use such a result first check it with ASSERT.
template <class T>
const T* Nth(const CData& data, std::size_t n = 0)
{
    // The order of the two conditions matters: n-- runs only for entities of the wanted kind. With
    // n = 1 the first match compares 1 and leaves 0, and the second match is returned.
    for (CEnt* e : Entities(data))
        if (e->GetType() == T::kType && n-- == 0)
            return static_cast<const T*>(e);
    // Too few entities of the kind, or none at all, ends here.
    return nullptr;
}

// The first line where two texts differ, with its number; empty when they are equal.
std::string FirstDifference(const std::string& a, const std::string& b)
{
    // The line counts from 1 as editors do, while i is a byte offset from 0 that both texts share
    // until they differ.
    std::size_t line = 1, i = 0;
    // Stops at the first differing byte or at the end of the shorter text, counting the newlines
    // passed on the way.
    while (i < a.size() && i < b.size() && a[i] == b[i])
        if (a[i++] == '\n')
            ++line;
    // Both texts must be used up. When one is only the beginning of the other, that counts as a
    // difference too.
    if (i == a.size() && i == b.size())
        return {};
    auto lineAt = [i](const std::string& s) {
        // The search starts one byte before i, so that a newline which is itself the differing
        // byte is not taken for the start of the line. At i = 0 the subtraction would wrap round
        // to the largest size and search from the end of the text.
        const std::size_t from = s.rfind('\n', i == 0 ? 0 : i - 1);
        const std::size_t begin = from == std::string::npos ? 0 : from + 1;
        // On a last line without a newline, find gives npos; the length is then larger than what
        // is left, and substr cuts it at the end of the text.
        return s.substr(begin, s.find('\n', begin) - begin);
    };
    return "line " + std::to_string(line) + ": '" + lineAt(a) + "' against '" + lineAt(b) + "'";
}

// Carries no state of its own; it only makes the version a parameter, which the test body reads
// with GetParam().
class DxfRoundTrip : public ::testing::TestWithParam<enumDxfVersion>
{};

// Compares the two saved texts rather than the two documents, so whatever the writer puts out is
// covered without naming each value. What the writer leaves out would not show here; the value
// tests below compare the models themselves.
TEST_P(DxfRoundTrip, SaveLoadSaveGivesTheSameFile)
{
    krt::Ref<CData> original = DocumentWithEveryKind();
    // Both saves leave the variables argument at its default, so the settings read into vars below
    // take no part in the comparison.
    const std::string first = SaveText(*original, GetParam());
    ASSERT_FALSE(first.empty());
    krt::Ref<CData> loaded = NewDocument();
    CFileDXFReaderErrorDesc err;
    CACADSystemVars vars;
    ASSERT_TRUE(LoadText(*loaded, first, err, &vars)) << qor::ReadErrorMessage(err).str();
    // The report must be empty: a load that succeeds but counts something on the way is not a
    // clean round trip. The streamed text is evaluated only on failure, so begin() is not
    // dereferenced for an empty report.
    EXPECT_TRUE(err.Report().IsEmpty()) << err.Report().GetCounts().begin()->first.str();
    const std::string second = SaveText(*loaded, GetParam());
    // An empty string means equal. On failure the message shows just the first differing line, not
    // two whole files.
    EXPECT_EQ(FirstDifference(second, first), "");

    // Same kinds in the same order, same drawings.
    std::vector<EntType> kinds, kindsBack;
    // Version 12 has no hatch: it keeps the pattern as a block.
    for (CEnt* e : Entities(*original))
        kinds.push_back(GetParam() == enumDxfVersion::dxfR12 && e->GetType() == EntType::Hatch ? EntType::Insert
                                                                                               : e->GetType());
    // Taken in file order, so the comparison below catches an entity that moved as well as one
    // that was lost, added or turned into another kind.
    for (CEnt* e : Entities(*loaded))
        kindsBack.push_back(e->GetType());
    EXPECT_EQ(kindsBack, kinds);
    const CDrawingManager& dm = loaded->GetDrawingManager();
    // Stops the test here if the count is wrong, since the lines below read position 1 without
    // checking that it exists.
    ASSERT_EQ(dm.GetNoDrawings(), 2u);
    EXPECT_EQ(dm.GetDrawingAtPos(1)->GetName(), "Rilievo 2024");
    EXPECT_EQ(dm.GetDrawingAtPos(1)->GetTypeId(), 3u);
    EXPECT_TRUE(dm.GetDrawingAtPos(1)->IsLocked());
    EXPECT_TRUE(dm.GetDrawingAtPos(1)->UseColor());
    EXPECT_EQ(dm.GetDrawingAtPos(1)->GetColor(), 5u);
    // The entity has to come back inside its own drawing, not merely somewhere in the document.
    EXPECT_EQ(dm.GetDrawingAtPos(1)->GetEntTable().GetNoEnts(), 1u);
}

// The last argument names each case, such as V followed by the number of the version. GoogleTest
// needs these names to be unique and made of plain letters, digits or underscores, so the number
// is used as it is.
INSTANTIATE_TEST_SUITE_P(Versions, DxfRoundTrip,
                         ::testing::Values(enumDxfVersion::dxfR12, enumDxfVersion::dxf2000, enumDxfVersion::dxf2018),
                         [](const auto& param) { return "V" + std::to_string(static_cast<int>(param.param)); });

// The values come back exactly, in the model's conventions, for every kind the writer maps.
TEST(DxfRoundTripValues, EveryKindKeepsItsValues)
{
    // The oldest and the newest of the three versions tested above. Where version 12 is not
    // expected to bring a value back, the check stands inside a test on the version.
    for (enumDxfVersion version : {enumDxfVersion::dxfR12, enumDxfVersion::dxf2018}) {
        SCOPED_TRACE(static_cast<int>(version));
        krt::Ref<CData> a = DocumentWithEveryKind();
        krt::Ref<CData> b = NewDocument();
        CFileDXFReaderErrorDesc err;
        CACADSystemVars vars;
        // Uses ASSERT because all that follows reads from b, which would be empty or partial after
        // a failed load.
        ASSERT_TRUE(LoadText(*b, SaveText(*a, version), err, &vars));

        const auto* la = Nth<CEntLine>(*a);
        const auto* lb = Nth<CEntLine>(*b);
        ASSERT_TRUE(lb);
        EXPECT_EQ(lb->GetStartPnt(), la->GetStartPnt());
        EXPECT_EQ(lb->GetEndPnt(), la->GetEndPnt());
        EXPECT_EQ(lb->GetLayer()->GetName(), "Muri è città");
        // The line's own colour, 1, is not that of its layer, which is checked as 3 further down,
        // so mixing up the two would show.
        EXPECT_EQ(lb->GetColor(), 1);
        EXPECT_EQ(lb->GetLtScale(), 2.5);
        EXPECT_EQ(lb->GetThickness(), 1.5);
        if (version != enumDxfVersion::dxfR12) {
            EXPECT_EQ(lb->GetLineWidth(), lw050);
        }

        // Both ellipses, the one whose second axis is the longer included.
        // (the rotation goes through the axis vector of the file, so it comes back within rounding)
        for (std::size_t i = 0; i < 2; ++i) {
            // Checked before the two lines below dereference the same lookup. An ASSERT inside the
            // loop still leaves the whole test, not only this pass.
            ASSERT_TRUE(Nth<CEntEllipse>(*b, i));
            const CEntEllipse::Values& eb = Nth<CEntEllipse>(*b, i)->GetEllipse();
            const CEntEllipse::Values& ea = Nth<CEntEllipse>(*a, i)->GetEllipse();
            EXPECT_EQ(eb.center, ea.center);
            EXPECT_NEAR(eb.radius1, ea.radius1, 1e-12);
            EXPECT_NEAR(eb.radius2, ea.radius2, 1e-12);
            EXPECT_NEAR(eb.rotation, ea.rotation, 1e-12);
            EXPECT_NEAR(eb.startParam, ea.startParam, 1e-12);
            EXPECT_NEAR(eb.endParam, ea.endParam, 1e-12);
        }
        for (std::uint32_t i = 0; i < 4; ++i)
            EXPECT_EQ(Nth<CEntSolid>(*b)->GetCorner(i), Nth<CEntSolid>(*a)->GetCorner(i));
        // Index 1 is the second face of the document, the one expected to carry the triangle flag
        // and no other.
        EXPECT_EQ(Nth<CEnt3DFace>(*b, 1)->GetFlags(), CEnt3DFace::flagTriangle);

        const TEXT_3D& ta = Nth<CEntText>(*a)->GetText();
        const TEXT_3D& tb = Nth<CEntText>(*b)->GetText();
        EXPECT_EQ(tb.GetText(), ta.GetText());
        EXPECT_EQ(tb.GetBasePoint(), ta.GetBasePoint());
        EXPECT_EQ(tb.GetJust(), TextJust::BottomRight);
        EXPECT_EQ(tb.GetFlags(), textflag::Backward);
        // EXPECT_DOUBLE_EQ accepts a difference of up to four units in the last place, which
        // leaves room for rounding in the two angles; base point and text above must match
        // exactly.
        EXPECT_DOUBLE_EQ(tb.Context().GetRotate(), ta.Context().GetRotate());
        EXPECT_DOUBLE_EQ(tb.Context().GetOblique(), ta.Context().GetOblique());
        EXPECT_EQ(tb.GetStyle()->GetName(), "Romano");

        const auto* pa = Nth<CEntPolyline2D>(*a);
        const auto* pb = Nth<CEntPolyline2D>(*b);
        EXPECT_EQ(pb->GetCtrlPnts(), pa->GetCtrlPnts());
        EXPECT_EQ(pb->GetInfo(), pa->GetInfo());
        EXPECT_EQ(Nth<CEntPolyline2D>(*b, 1)->GetInfo(), Nth<CEntPolyline2D>(*a, 1)->GetInfo());
        EXPECT_EQ(Nth<CEntPolyline2D>(*b, 2)->GetCurve(), PolyCurve::CubicSpline);
        // The control points of the spline polyline must return as they were, without points of
        // the fitted curve among them.
        EXPECT_EQ(Nth<CEntPolyline2D>(*b, 2)->GetCtrlPnts(), Nth<CEntPolyline2D>(*a, 2)->GetCtrlPnts());
        EXPECT_EQ(Nth<CEntPolyline3D>(*b)->GetCtrlPnts(), Nth<CEntPolyline3D>(*a)->GetCtrlPnts());
        EXPECT_EQ(Nth<CEntPolyline3D>(*b)->GetWidth(), 0.2);
        EXPECT_EQ(Nth<CEntPolygon>(*b)->GetCtrlPnts(), Nth<CEntPolygon>(*a)->GetCtrlPnts());
        EXPECT_TRUE(Nth<CEntPolygon>(*b)->IsFilled());

        const auto* ia = Nth<CEntInsert>(*a);
        const auto* ib = Nth<CEntInsert>(*b);
        EXPECT_EQ(ib->GetBlock()->GetName(), "PICCHETTO");
        EXPECT_EQ(ib->GetBlock()->GetBasePoint(), ia->GetBlock()->GetBasePoint());
        EXPECT_EQ(ib->GetPlacementValues(), ia->GetPlacementValues());
        // Needed before the next two lines, which take attribute 0 of both inserts.
        ASSERT_EQ(ib->GetNoAttribs(), 1u);
        const TEXT_3D& aa = ia->GetAttrib(0)->GetText();
        const TEXT_3D& ab = ib->GetAttrib(0)->GetText();
        // The tolerance holds for both versions of this loop. The bit for bit comparison of
        // attributes further down is made with dxf2018 only.
        EXPECT_NEAR(ab.GetBasePoint().x, aa.GetBasePoint().x, 1e-6);
        EXPECT_NEAR(ab.GetBasePoint().y, aa.GetBasePoint().y, 1e-6);
        EXPECT_NEAR(ab.Context().GetHeight(), aa.Context().GetHeight(), 1e-12);
        EXPECT_NEAR(ab.Context().GetRotate(), 0.0, 1e-12);
        EXPECT_EQ(ib->GetAttrib(0)->GetTag(), "NUMERO");
        EXPECT_EQ(ib->GetBlock()->GetNoAttdefs(), 1u);
        // In version 12 the hatches come back as inserts too. Index 1 therefore matches in both
        // documents only while the test document keeps its hatches behind its first two inserts; a
        // hatch placed earlier would shift the count in b.
        EXPECT_EQ(Nth<CEntInsert>(*b, 1)->GetPlacementValues(), Nth<CEntInsert>(*a, 1)->GetPlacementValues());

        const auto* fb = Nth<CEntFixedInsert>(*b);
        ASSERT_TRUE(fb);
        EXPECT_EQ(fb->GetSizeX(), 16.0);
        EXPECT_EQ(fb->GetSizeY(), 12.0);

        const auto* imb = Nth<CEntImage>(*b);
        // The image entity and its image definition are separate objects, so both pointers are
        // tested before the file name and size are read.
        ASSERT_TRUE(imb && imb->GetImage());
        EXPECT_EQ(imb->GetImage()->GetFile(), "ortofoto/foglio 12.tif");
        EXPECT_EQ(imb->GetImage()->GetWidth(), 4000u);
        EXPECT_EQ(imb->GetImageParams().insertPnt, Nth<CEntImage>(*a)->GetImageParams().insertPnt);
        EXPECT_NEAR(imb->GetImageParams().rotation, 0.1, 1e-15);
        EXPECT_NEAR(imb->GetImageParams().scaleX, 0.25, 1e-15);
        EXPECT_FALSE(imb->IsVisible());
        if (version != enumDxfVersion::dxfR12) {
            EXPECT_EQ(imb->GetClipBoundary(), Nth<CEntImage>(*a)->GetClipBoundary());
        }

        EXPECT_EQ(Nth<CEntTris>(*b)->GetTris(), Nth<CEntTris>(*a)->GetTris());
        const auto* cloud = Nth<CEntPntCld>(*b);
        ASSERT_TRUE(cloud && cloud->GetPntCld());
        const krt::CPntCld& ca = *Nth<CEntPntCld>(*a)->GetPntCld();
        const krt::CPntCld& cb = *cloud->GetPntCld();
        ASSERT_EQ(cb.GetNumPnts(), 3u);
        // The reference point is compared exactly, whereas the points themselves only have to lie
        // within 1e-6 of where they were.
        EXPECT_EQ(cb.GetRefPnt(), ca.GetRefPnt());
        for (std::uint32_t i = 0; i < 3; ++i) {
            EXPECT_NEAR(cb.GetPnt(i).dist(ca.GetPnt(i)), 0.0, 1e-6);
            if (version != enumDxfVersion::dxfR12) {
                EXPECT_EQ(cb.GetColor(i), ca.GetColor(i));
            }
        }
        EXPECT_EQ(FindBlock(*b, "*Q1"), nullptr) << "the cloud's block is not a block of the document";
        const auto* lin = Nth<CEntDimensionLinear>(*b);
        ASSERT_TRUE(lin);
        EXPECT_EQ(lin->GetExtPnt2(), Nth<CEntDimensionLinear>(*a)->GetExtPnt2());
        EXPECT_EQ(lin->GetBaseDimStyle()->GetName(), "Catasto");
        EXPECT_GT(lin->GetBlock()->GetNoEnts(), 0u) << "the file's block is its ready block";
        const auto* ali = Nth<CEntDimensionAligned>(*b);
        ASSERT_TRUE(ali);
        // The Catasto entry of the style table is expected to hold 1.75 further down, so the 4.0
        // seen through this dimension must not end up in that entry.
        EXPECT_EQ(ali->GetDimStyle().GetData().arrowSize, 4.0);
        // In DXF the mark <> stands for the measured value. It must come back as entered, not
        // replaced by a number.
        EXPECT_EQ(ali->GetTextEntered(), "<> circa");
        const auto* ang = Nth<CEntDimensionAngular3Pt>(*b);
        ASSERT_TRUE(ang);
        EXPECT_EQ(ang->GetArcPnt(), Nth<CEntDimensionAngular3Pt>(*a)->GetArcPnt());
        // The measurement of an angular dimension is in radians: a right angle reads as pi / 2,
        // not 90.
        EXPECT_NEAR(ang->GetMeasurement(), std::numbers::pi / 2, 1e-12);
        // Left out for version 12, where a hatch comes back as an insert and Nth would find no
        // hatch to compare.
        if (version != enumDxfVersion::dxfR12) {
            for (std::size_t i = 0; i < 2; ++i) {
                ASSERT_TRUE(Nth<CEntHatch>(*b, i));
                EXPECT_EQ(Nth<CEntHatch>(*b, i)->GetDef(), Nth<CEntHatch>(*a, i)->GetDef());
                EXPECT_EQ(Nth<CEntHatch>(*b, i)->GetBlock()->GetNoEnts(),
                          Nth<CEntHatch>(*a, i)->GetBlock()->GetNoEnts());
            }
        }

        // Tables.
        const CLtype* lt = FindLtype(*b, "TRATTEGGIO");
        ASSERT_TRUE(lt);
        ASSERT_EQ(lt->GetNoDashes(), 4u);
        if (version != enumDxfVersion::dxfR12) {
            // The dash must have content of its own before GetText() is followed; a simple dash
            // ends the test here.
            ASSERT_FALSE(lt->GetDash(2).IsSimple());
            EXPECT_EQ(lt->GetDash(2).GetText()->GetText(), "GAS");
            EXPECT_EQ(lt->GetDash(2).GetText()->GetBasePoint(), krt::geom::PNT_3D(-1.0, -0.75, 0.0));
        }
        // The name is given in lower case although the layer is called "Muri è città", so the
        // lookup has to ignore case, for the accented letters' neighbours as well as the first
        // one.
        const CLayer* walls = FindLayer(*b, "muri è città");
        ASSERT_TRUE(walls);
        EXPECT_TRUE(walls->IsLocked());
        EXPECT_EQ(walls->GetColor(), 3);
        // Compares pointers: the layer must refer to the very line type object found in b's table,
        // not to a copy with the same name. The text style of the dimension style below is checked
        // in the same way.
        EXPECT_EQ(walls->GetLtype(), lt);
        EXPECT_TRUE(FindLayer(*b, "Spento")->IsOff());
        const CDimStyle* ds = FindDimStyle(*b, "Catasto");
        ASSERT_TRUE(ds);
        EXPECT_EQ(ds->GetData().arrowSize, 1.75);
        EXPECT_EQ(ds->GetData().prefix, "L=");
        EXPECT_EQ(ds->GetData().suffix, " m");
        EXPECT_EQ(ds->GetData().linearZeros, 3u);
        if (version != enumDxfVersion::dxfR12) {
            EXPECT_EQ(ds->GetData().textStyle, FindStyle(*b, "Romano"));
        }
        EXPECT_EQ(FindUcs(*b, "Rilievo")->GetRefSys(), FindUcs(*a, "Rilievo")->GetRefSys());
        EXPECT_NEAR(FindStyle(*b, "Romano")->GetOblique(), FindStyle(*a, "Romano")->GetOblique(), 1e-15);
    }
}

// Load against import: load takes the settings of the file, import only its entities.
TEST(DxfLoadAgainstImport, LoadTakesTheSystemVariablesImportDoesNot)
{
    krt::Ref<CData> source = NewDocument();
    CData& data = *source;
    // Three lines go into the document but only the middle one into the selection, so a count of 1
    // after loading shows that SelectionOnly was obeyed; 3 would mean that the whole document was
    // written.
    CEntCollection selected;
    for (int i = 0; i < 3; ++i) {
        krt::Ref<CEntLine> l = data.GetObjectFactory()->Create<CEntLine>();
        l->SetLayer(data.GetLayer0());
        l->SetLtype(data.GetLtypeByLayer());
        l->SetLine({0.0 + i, 0, 0}, {10.0 + i, 5, 0});
        AddEnt(data, l.get());
        if (i == 1)
            selected.Add(l.get());
    }
    CACADSystemVars vars;
    // The variables set here are optional in the file. Giving them values other than zero, such as
    // the scale 2.5 and the elevation 7.0, lets the checks below tell a value that was read from
    // one that was never touched.
    vars.limits = CACADSystemVars::Limits{{10, 20}, {110, 70}};
    vars.ltypeScale = 2.5;
    vars.elevation = CACADSystemVars::ElevationThickness{7.0, 0.0};
    vars.angles = CACADSystemVars::Angles{0, 0, 0.0, false};
    // Assigning a default Ucs is not the same as leaving the member empty: it makes the writer see
    // a current system without a name, and the checks below expect it back as such.
    vars.currentUcs = CACADSystemVars::Ucs{};
    // Creates an empty file just to have a path, which is then written by the save and read by
    // both the load and the import.
    const std::filesystem::path path = WriteTemp("selection.dxf", "");
    ASSERT_EQ(SaveDXF(CFileStdLib(path, CFileStdLib::modeWrite), enumDxfVersion::dxf2018, nullptr,
                      exchangeflag::SelectionOnly, data, vars, selected),
              enumWriteDxfResult::wdxfOk);

    RecordingLogger logger;
    krt::Ref<CData> loaded = NewDocument();
    CACADSystemVars read;
    CFileDXFReaderErrorDesc err;
    ASSERT_TRUE(LoadDXF(*loaded, read, CFileStdLib(path, CFileStdLib::modeRead), 0, err, logger));
    EXPECT_EQ(Entities(*loaded).size(), 1u);
    EXPECT_EQ(read.limits, vars.limits);
    EXPECT_EQ(read.ltypeScale, 2.5);
    EXPECT_EQ(read.elevation->elevation, 7.0);
    EXPECT_EQ(read.angles, vars.angles);
    // The member is optional, so its presence is asserted before the name and axis are read
    // through it.
    ASSERT_TRUE(read.currentUcs);
    EXPECT_TRUE(read.currentUcs->name.IsEmpty()); // with world axes: the controller makes "World" current
    EXPECT_EQ(read.currentUcs->xAxis, krt::geom::VECTOR_3D(1, 0, 0));
    // AC1032 is the version mark of the 2018 format, which ties the logged version to the dxf2018
    // asked for in the save.
    EXPECT_EQ(logger.version, "AC1032");

    krt::Ref<CData> imported = NewDocument();
    CFileDXFReaderErrorDesc err2;
    // ImportDXF is given no variables object at all, so the settings of the file have nowhere to
    // go; only the entity count is left to compare.
    ASSERT_TRUE(ImportDXF(*imported, CFileStdLib(path, CFileStdLib::modeRead), 0, err2, logger));
    EXPECT_EQ(Entities(*imported).size(), 1u);
}

// The group codes and values of a written text, in order.
std::vector<std::pair<int, std::string>> Groups(const std::string& text)
{
    // A DXF text is a sequence of line pairs, a code and then its value. A last line without a
    // partner is dropped. std::stoi skips the blanks that pad a code and stops at a carriage
    // return, so only the value needs its line end trimmed; a code that is no number throws and
    // fails the test.
    std::vector<std::pair<int, std::string>> groups;
    std::istringstream in(text);
    std::string code, value;
    while (std::getline(in, code) && std::getline(in, value)) {
        if (!value.empty() && value.back() == '\r')
            value.pop_back();
        groups.emplace_back(std::stoi(code), value);
    }
    return groups;
}

// Starts from NaN because from_chars leaves the value alone when it cannot read the text. NaN
// compares unequal to everything, so an unreadable number fails the check that uses it instead of
// passing as zero.
double Real(const std::string& text)
{
    double value = std::numeric_limits<double>::quiet_NaN();
    std::from_chars(text.data(), text.data() + text.size(), value);
    return value;
}

// An elliptical arc is written as it is drawn: without an ellipse kind through the part of it that is drawn,
// across parameter zero too, and with one as the whole ellipse when its parameters make a whole turn however
// they were rounded.
TEST(DxfSave, EllipticalArcsAreWrittenAsTheyAreDrawn)
{
    constexpr double kPi = std::numbers::pi;
    const double turn = 2 * kPi;
    struct Case
    {
        const char* name;
        double start, end;
        bool whole;
    };
    // The first two arcs both span pi / 2, but the second runs from 7 pi / 4 through zero to pi /
    // 4, so its end is the smaller number. The last one ends a single step of double precision
    // beyond a full turn, and reduced by 2 pi it could be mistaken for an arc of almost no length.
    const Case cases[] = {
        {"a quarter", kPi / 4, 3 * kPi / 4, false},
        {"across parameter zero", 7 * kPi / 4, kPi / 4, false},
        {"equal parameters", 1.0, 1.0, true},
        {"a whole turn rounded a hair past its start", 1.0, std::nextafter(1.0 + turn, 10.0), true},
    };
    // Unequal radii, with the centre at the origin and no rotation, let the parameter of a vertex
    // be worked out from its coordinates alone.
    constexpr double kR1 = 2.0, kR2 = 1.0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        krt::Ref<CData> data = NewDocument();
        krt::Ref<CEntEllipse> ellipse = data->GetObjectFactory()->Create<CEntEllipse>();
        ellipse->SetLayer(data->GetLayer0());
        ellipse->SetLtype(data->GetLtypeByLayer());
        ellipse->SetEllipse({{0, 0, 0}, kR1, kR2, 0.0, c.start, c.end});
        data->GetDrawingManager().GetActiveDrawing(0)->GetEntTable().Add(ellipse.get());

        // Version 12: the polyline's vertices run from the start to the end, or once round and closed.
        std::vector<double> params;
        const auto old = Groups(SaveText(*data, enumDxfVersion::dxfR12));
        for (std::size_t i = 0; i + 2 < old.size(); ++i)
            if (old[i] == std::pair<int, std::string>{0, "VERTEX"}) {
                double x = 0, y = 0;
                // A group code 0 starts the next record, so the scan ends there and cannot pick up
                // coordinates of the following vertex.
                for (std::size_t j = i + 1; j < old.size() && old[j].first != 0; ++j) {
                    if (old[j].first == 10)
                        x = Real(old[j].second);
                    if (old[j].first == 20)
                        y = Real(old[j].second);
                }
                // Undoes x = 2 cos t, y = 1 sin t: dividing by the radii first gives the ellipse
                // parameter rather than the angle seen from the centre. The result lies between
                // -pi and pi, so the start 7 pi / 4 comes out as -pi / 4.
                params.push_back(std::atan2(y / kR2, x / kR1));
            }
        // An open arc of 72 steps has 73 vertices, both ends included. A closed one has 72,
        // because its last step returns to the first vertex without repeating it.
        ASSERT_EQ(params.size(), c.whole ? 72u : 73u);
        if (!c.whole) {
            // std::remainder takes off whole turns: -pi / 4 minus 7 pi / 4 is -2 pi, which becomes
            // 0. A plain difference would fail for the arc across zero.
            EXPECT_NEAR(std::remainder(params.front() - c.start, turn), 0.0, 1e-9);
            EXPECT_NEAR(std::remainder(params.back() - c.end, turn), 0.0, 1e-9);
            // The two ends alone would also fit a polyline that goes the other way round the
            // ellipse, so each vertex is tested against the arc as well.
            const krt::geom::CAngleParamModel range(c.start, c.end);
            for (const double t : params)
                EXPECT_TRUE(range.IsAngleInArc(t)) << t;
        }

        // With the ellipse kind: the parameters as stored, or the one whole range.
        const auto modern = Groups(SaveText(*data, enumDxfVersion::dxf2018));
        const auto at = std::find(modern.begin(), modern.end(), std::pair<int, std::string>{0, "ELLIPSE"});
        ASSERT_NE(at, modern.end());
        // No case expects -1, so a record without its code 41 or 42 fails the comparisons below.
        double start = -1, end = -1;
        for (auto g = at + 1; g != modern.end() && g->first != 0; ++g) {
            if (g->first == 41)
                start = Real(g->second);
            if (g->first == 42)
                end = Real(g->second);
        }
        // Compared exactly, so the parameters must be written with enough digits to read back as
        // the same double. For a whole ellipse the stored start of 1.0 gives way to the range from
        // 0 to 2 pi.
        EXPECT_EQ(start, c.whole ? 0.0 : c.start);
        EXPECT_EQ(end, c.whole ? turn : c.end);
    }
}

TEST(DxfSave, AFailedSaveLeavesTheOldFileAndSaysWhy)
{
    krt::Ref<CData> data = DocumentWithEveryKind();
    CEntCollection ents;
    GetEntireEntCollection(*data, ents);
    EXPECT_EQ(SaveDXF(CFileStdLib("/nonexistent-folder/x.dxf", CFileStdLib::modeWrite), enumDxfVersion::dxf2018,
                      nullptr, 0, *data, {}, ents),
              enumWriteDxfResult::wdxfCannotOpen);
    // This file exists, but its handle was made for reading; the save must answer as for a path
    // that cannot be opened.
    EXPECT_EQ(SaveDXF(CFileStdLib(WriteTemp("ro.dxf", "old"), CFileStdLib::modeRead), enumDxfVersion::dxf2018, nullptr,
                      0, *data, {}, ents),
              enumWriteDxfResult::wdxfCannotOpen);
    // The path can be written here, so the version number is the only reason left for refusing,
    // and it has its own result code.
    EXPECT_EQ(SaveDXF(CFileStdLib(WriteTemp("v.dxf", ""), CFileStdLib::modeWrite), static_cast<enumDxfVersion>(13),
                      nullptr, 0, *data, {}, ents),
              enumWriteDxfResult::wdxfBadVersion);
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// Terrain models pass the 16-bit counts of a polyface mesh: they go in parts and come back whole.
// Placements whose way through the file is exact only within rounding come back bit for bit, so that the drawing
// saved again is the same file: images mirrored or turned over, and the attributes of a mirrored, turned insert
// at map coordinates.
TEST(DxfRoundTripValues, PlacementsThroughRoundingComeBackBitForBit)
{
    struct Case
    {
        double scaleX, scaleY, rotation;
    };
    // The signs cover a flip in y, a flip in x and both together, each with its own rotation.
    const Case images[] = {{0.25, -0.25, 2.681322811353078}, {-0.25, 0.25, 0.1}, {-0.5, -0.125, -1.0}};
    for (const Case& c : images) {
        SCOPED_TRACE(c.scaleY);
        krt::Ref<CData> original = DocumentWithEveryKind();
        // Nth hands out const pointers for reading; the cast is there because this test changes
        // entities that belong to its own document, which is not const.
        auto* image = const_cast<CEntImage*>(Nth<CEntImage>(*original));
        // A copy is changed and then set as a whole; it also serves as the expected value after
        // loading.
        TImagePlacement ip = image->GetImageParams();
        ip.scaleX = c.scaleX;
        ip.scaleY = c.scaleY;
        ip.rotation = c.rotation;
        image->SetImageInfo(image->GetImage(), ip);
        auto* insert = const_cast<CEntInsert*>(Nth<CEntInsert>(*original));
        ASSERT_EQ(insert->GetNoAttribs(), 1u);
        TInsertPlacement p = insert->GetPlacementValues();
        p.insertPnt = krt::geom::PNT_3D(-1410422.5808559216, 5568345.925683843, 0.0);
        p.scaleX = -2.0;
        p.scaleY = 2.0;
        // The model keeps angles in radians: 309.358 degrees becomes about 5.399.
        p.rotation = 309.35805855399224 / 180.0 * std::numbers::pi;
        insert->SetPlacementValues(p);
        const CEntAttrib& first = *insert->GetAttrib(0);
        // Many attributes far from their insert: without their own values some of them drift by an ulp.
        for (int i = 0; i < 200; ++i) {
            krt::Ref<CEntAttrib> att = original->GetObjectFactory()->Create<CEntAttrib>();
            att->SetLayer(first.GetLayer());
            att->SetLtype(first.GetLtype());
            TEXT_3D text = first.GetText();
            text.SetBasePoint(krt::geom::PNT_3D(1368512.123456789 + i * 0.731, -2291221.987654321 - i * 1.37, 0.0));
            // The angles reach 19.9 radians, more than three whole turns, and the heights 2.29.
            // The checks compare with what the original attribute holds, so an angle must return
            // in the same form and not as an equal one some turns away.
            text.Context().SetRotate(0.1 * i);
            text.Context().SetHeight(0.3 + 0.01 * i);
            att->SetText(text);
            att->SetTag("NUMERO");
            insert->AddAttrib(att.get());
        }

        const std::string saved = SaveText(*original, enumDxfVersion::dxf2018);
        krt::Ref<CData> loaded = NewDocument();
        CFileDXFReaderErrorDesc err;
        ASSERT_TRUE(LoadText(*loaded, saved, err)) << qor::ReadErrorMessage(err).str();
        EXPECT_EQ(FirstDifference(SaveText(*loaded, enumDxfVersion::dxf2018), saved), "");
        EXPECT_EQ(Nth<CEntImage>(*loaded)->GetImageParams(), ip);
        const CEntInsert& back = *Nth<CEntInsert>(*loaded);
        // 201 attributes in all: the one that was there and the 200 added. The equal count is what
        // allows the loop below to index both inserts.
        ASSERT_EQ(back.GetNoAttribs(), insert->GetNoAttribs());
        for (std::uint32_t i = 0; i < back.GetNoAttribs(); ++i) {
            const TEXT_3D& a = insert->GetAttrib(i)->GetText();
            const TEXT_3D& b = back.GetAttrib(i)->GetText();
            // EXPECT_EQ on purpose, here and in the next two lines: a tolerance would hide a drift
            // in the last bit, which is enough to change the text of the next save.
            EXPECT_EQ(b.GetBasePoint(), a.GetBasePoint()) << i;
            EXPECT_EQ(b.Context().GetRotate(), a.Context().GetRotate()) << i;
            EXPECT_EQ(b.Context().GetHeight(), a.Context().GetHeight()) << i;
        }
    }
}

TEST(DxfRoundTripValues, ALargeTriangulationComesBackWhole)
{
    // A side of 200 gives 40,000 vertices and 199 * 199 * 2 = 79,202 triangles, more than the
    // 65,535 a 16-bit count can hold. A side much smaller would no longer need more than one part.
    constexpr std::uint32_t kSide = 200;
    krt::Ref<CData> a = NewDocument();
    CTris t;
    for (std::uint32_t i = 0; i < kSide; ++i)
        for (std::uint32_t j = 0; j < kSide; ++j)
            t.AddVertex(krt::geom::PNT_3D(512000.0 + i, 4830000.0 + j, 0.25 * ((i * 7 + j * 3) % 11)));
    // Writing i + 1 < kSide ends the cells at 198, so that v + kSide + 1 below still names an
    // existing vertex.
    for (std::uint32_t i = 0; i + 1 < kSide; ++i)
        for (std::uint32_t j = 0; j + 1 < kSide; ++j) {
            // Vertices were added row by row, so i * kSide + j is the index of vertex (i, j). The
            // cell at the origin gives the triangles 0, 200, 1 and 1, 200, 201, which share the
            // diagonal and turn the same way.
            const std::uint32_t v = i * kSide + j;
            t.AddTriangle(v, v + kSide, v + 1);
            t.AddTriangle(v + 1, v + kSide, v + kSide + 1);
        }
    krt::Ref<CEntTris> ent = a->GetObjectFactory()->Create<CEntTris>();
    ent->SetLayer(a->GetLayer0());
    ent->SetLtype(a->GetLtypeByLayer());
    ent->SetTris(t);
    AddEnt(*a, ent.get());

    const std::string first = SaveText(*a, enumDxfVersion::dxf2018);
    krt::Ref<CData> b = NewDocument();
    CFileDXFReaderErrorDesc err;
    ASSERT_TRUE(LoadText(*b, first, err)) << qor::ReadErrorMessage(err).str();
    EXPECT_TRUE(err.Report().IsEmpty());
    // The parts in the file must be joined again: one entity, not one for each part.
    ASSERT_EQ(Entities(*b).size(), 1u);
    const CTris& back = Nth<CEntTris>(*b)->GetTris();
    ASSERT_EQ(back.GetNoVertices(), t.GetNoVertices());
    ASSERT_EQ(back.GetNoTriangles(), t.GetNoTriangles());
    // Steps of 97 sample 817 of the triangles. As 97 is odd, both triangles of a cell get their
    // turn. Corners are compared by coordinates, not by index, and the comparison of the two texts
    // below covers the triangles passed over.
    for (std::uint32_t i = 0; i < t.GetNoTriangles(); i += 97)
        for (std::uint32_t k = 0; k < 3; ++k)
            EXPECT_EQ(back.GetVertex(back.GetTriangle(i).v[k]), t.GetVertex(t.GetTriangle(i).v[k]));
    EXPECT_EQ(FirstDifference(SaveText(*b, enumDxfVersion::dxf2018), first), "");
}

} // namespace
} // namespace qor::test

namespace qor::test {

// A drawing of a type this host has not registered comes back with that type, not folded into type 0.
TEST(DxfRoundTripValues, ADrawingOfAnUnregisteredTypeKeepsItsType)
{
    krt::Ref<CData> original = NewDocument();
    CDrawing* road = original->GetDrawingManager().AddDrawing(9, "Strada", true, false, false, true);
    krt::Ref<CEntLine> line = original->GetObjectFactory()->Create<CEntLine>();
    line->SetLayer(original->GetLayer0());
    line->SetLtype(original->GetLtypeByLayer());
    line->SetLine({0, 0, 0}, {1, 0, 0});
    road->GetEntTable().Add(line.get());

    krt::Ref<CData> loaded = NewDocument();
    // Taken before the load, so that the last check can tell whether the document still has the
    // same active drawing of type 0.
    CDrawing* graphic = loaded->GetDrawingManager().GetActiveDrawing(0);
    CFileDXFReaderErrorDesc err;
    CACADSystemVars vars;
    ASSERT_TRUE(LoadText(*loaded, SaveText(*original, enumDxfVersion::dxf2018), err, &vars))
        << qor::ReadErrorMessage(err).str();
    // The search goes by type and name together, so a drawing that came back under type 0 would
    // not be found.
    const CDrawing* back = loaded->GetDrawingManager().FindDrawing(9, "Strada");
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetEntTable().GetNoEnts(), 1u);
    // Compares pointers: loading a drawing of type 9 must neither replace the active drawing of
    // type 0 nor make another one active in its place.
    EXPECT_EQ(loaded->GetDrawingManager().GetActiveDrawing(0), graphic);
}

} // namespace qor::test

namespace qor::test {

// A file that names its drawings but marks none current (older writers gave no such flag): its first drawing of
// the type becomes current, so that what is drawn next goes with the file's entities and not into the
// document's own drawing, which would lie over them.
TEST(DxfRoundTripValues, WithoutACurrentFlagTheFilesFirstDrawingIsCurrent)
{
    krt::Ref<CData> original = NewDocument();
    CDrawingManager& drawings = original->GetDrawingManager();
    CDrawing* survey = drawings.AddDrawing(0, "Rilievo", true, false, true, true);
    // Puts the survey before the document's own drawing, so that it is also the first one of type
    // 0 in the file.
    drawings.ChangeOrder({survey, drawings.FindDrawing(0, "Grafica")});
    std::string text = SaveText(*original, enumDxfVersion::dxf2018);
    // Drop the last value (the current flag) of the survey drawing's record.
    const std::regex currentFlag("(1000\\r?\\nRilievo\\r?\\n(?: *1071\\r?\\n[^\\n]*\\n){3}) *1071\\r?\\n[^\\n]*\\n");
    // $1 keeps the name and the three integers after it and drops the fourth. The pattern asks for
    // the name Rilievo, so the record of the other drawing stays as it was.
    const std::string older = std::regex_replace(text, currentFlag, "$1");
    // If the layout of the record changed, the pattern would match nothing and the text would stay
    // the same; the test would then load a file that still has its flag and prove nothing.
    ASSERT_NE(older, text);

    krt::Ref<CData> loaded = NewDocument();
    CFileDXFReaderErrorDesc err;
    CACADSystemVars vars;
    ASSERT_TRUE(LoadText(*loaded, older, err, &vars)) << qor::ReadErrorMessage(err).str();
    // Asserted first because the next line compares two lookups, and two null pointers would count
    // as equal.
    ASSERT_NE(loaded->GetDrawingManager().FindDrawing(0, "Rilievo"), nullptr);
    EXPECT_EQ(loaded->GetDrawingManager().GetActiveDrawing(0), loaded->GetDrawingManager().FindDrawing(0, "Rilievo"));
    // With the flag, the file's choice stands.
    krt::Ref<CData> again = NewDocument();
    // Loads the unchanged text into a new document, since the first one already holds the drawings
    // of the other load.
    ASSERT_TRUE(LoadText(*again, text, err, &vars)) << qor::ReadErrorMessage(err).str();
    EXPECT_EQ(again->GetDrawingManager().GetActiveDrawing(0), again->GetDrawingManager().FindDrawing(0, "Rilievo"));
}

} // namespace qor::test
