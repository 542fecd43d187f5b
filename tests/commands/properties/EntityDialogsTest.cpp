// The dialog of each entity kind: what it shows, what it refuses and what it writes.
#include "PropertyFixture.h"
#include "core/CQUOR.h"
#include "core/IAngleConverter.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/ColorControls.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"
#include "support/Matchers.h"

#include <gmock/gmock.h>

#include <QtCore/QCoreApplication>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <cmath>
#include <numbers>

namespace qor::test {
namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using testing::ElementsAre;

constexpr double kDeg = std::numbers::pi / 180.0;

class EntityDialogs : public PropertyDialogs
{
protected:
    void SetUp() override
    {
        PropertyDialogs::SetUp();
        SetAngleSystem(Doc(), 0, 0, false);
    }
    // Runs the property command on the entity with one answer for its dialog.
    void Edit(qor::CEnt* ent, std::uint32_t templateId, Handler handler)
    {
        Answer(templateId, std::move(handler));
        Run("_property", {ent});
    }
    // An insert at (1, 2) of the block "PALO", at scale 1.
    qor::CEntInsert* PoleInsert(double rotation)
    {
        qor::CBlock* block = qor::AddNewBlock(*DrawingData(), "PALO");
        auto* insert = Add<qor::CEntInsert>();
        insert->SetInsert(block, {{1, 2, 0}, 1, 1, 1, rotation});
        return insert;
    }
    qor::CEntPolyline2D* Polyline2D(std::initializer_list<PNT_2D> points, qor::PolyCurve curve = qor::PolyCurve::None)
    {
        auto* poly = Add<qor::CEntPolyline2D>();
        std::vector<qor::CVertex2D> vertices;
        for (const PNT_2D& p : points)
            vertices.push_back(qor::CVertex2D::Create(p));
        poly->SetCtrlPnts(vertices);
        poly->SetCurve(curve);
        return poly;
    }
};

// Each kind opens its own dialog, and OK after passing through every field changes nothing and records nothing,
// also for values that the dialogs show rounded (a tiny image scale among them).
TEST_F(EntityDialogs, EveryKindOpensItsDialogAndOkChangesNothing)
{
    const double third = 1.0 / 3.0;
    auto* point = Add<qor::CEntPnt>();
    point->SetPnt({third, 5000000.123456789, 0.1});
    auto* line = Add<qor::CEntLine>();
    line->SetLine({third, 2, 0}, {5, 5000000 + third, 1});
    auto* circle = Add<qor::CEntCircle>();
    circle->SetCircle({1, 2, 0}, third);
    auto* arc = Add<qor::CEntArc>();
    arc->SetArc({1, 2, 0}, third, 0.1, 2.7);
    auto* ellipse = Add<qor::CEntEllipse>();
    ellipse->SetEllipse({{1, 2, 0}, 3, third, 0.3, 0.2, 6});
    auto* poly3d = Add<qor::CEntPolyline3D>();
    poly3d->SetCtrlPnts({qor::CVertex3D::Create({0, 0, 0}), qor::CVertex3D::Create({third, 1, 2})});
    auto* poly2d = Polyline2D({{0, 0}, {third, 1}});
    poly2d->SetElevation(third);
    auto* polygon = Add<qor::CEntPolygon>();
    polygon->SetCtrlPnts({{0, 0, 0}, {1, 0, 0}, {1, third, 0}});
    auto* text = Add<qor::CEntText>();
    text->SetText(qor::TEXT_3D(qor::CTextContext("abc", third, 0.1, 0.9, 0.7), nullptr, {third, 1, 0}));
    auto* attdef = Add<qor::CEntAttdef>();
    attdef->SetAttdef("TAG", "Prompt", qor::attflag::Verify);
    auto* face = Add<qor::CEnt3DFace>();
    face->Set3DFace({PNT_3D{0, 0, 0}, {third, 0, 0}, {1, 1, 0}, {0, 1, third}}, 2);
    auto* solid = Add<qor::CEntSolid>();
    solid->SetSolid({PNT_2D{0, 0}, {third, 0}, {1, 1}, {0, 1}}, third);
    auto* hatch = Add<qor::CEntHatch>();
    auto* insert = Add<qor::CEntInsert>();
    insert->SetInsert(qor::AddNewBlock(*DrawingData(), "PALO"), {{third, 5000000, 0}, third, 2, 1, 0.3});
    auto* fixed = Add<qor::CEntFixedInsert>();
    fixed->SetInsert(qor::AddNewBlock(*DrawingData(), "SIMBOLO"), {{third, 1, 0}, 1, 1, 1, third});
    fixed->SetSize(third, third);
    auto* image = Add<qor::CEntImage>();
    image->SetImageInfo(qor::CRasterImage::Create("orto.tif", 4000, 3000).get(), {{third, 1, 0}, 1e-7, 1e-7, third});
    auto* dimension = Add<qor::CEntDimensionLinear>();
    dimension->SetDimension({0, 0, 0}, {third, 0, 0}, {0, 2, 0}, 0.0);

    const struct
    {
        qor::CEnt* ent;
        std::uint32_t templateId;
        const char* caption;
    } kinds[] = {
        {point, 10248, "Modifica punto"},
        {line, 10247, "Modifica linea"},
        {circle, 10249, "Modifica cerchio"},
        {arc, 10250, "Modifica arco"},
        {ellipse, 10289, "Modifica ellisse"},
        {poly3d, 10251, "Modifica polilinea 3D"},
        {poly2d, 10288, "Modifica polilinea 2D"},
        {polygon, 10591, "Modifica poligono"},
        {text, 10252, "Modifica testo"},
        {attdef, 10253, "Modifica attdef"},
        {face, 10271, "Modifica faccia 3D"},
        {solid, 10299, "Modifica solidi 2D"},
        {hatch, 10269, "Modifica tratteggio"},
        {insert, 10254, "Modifica inserimento di blocco"},
        {fixed, 10308, "Modifica inserimento di blocco"},
        {image, 10828, "Modifica immagine"},
        {dimension, 10306, "Modifica quota"},
    };
    const std::size_t steps = UndoSteps();
    for (const auto& kind : kinds) {
        SCOPED_TRACE(kind.caption);
        const krt::Ref<krt::IMemento> before = kind.ent->CreateMemento();
        QString caption;
        Edit(kind.ent, kind.templateId, [&](krt::GDlg& dialog) {
            caption = dialog.windowTitle();
            // The user passes through every field without typing.
            for (QLineEdit* edit : dialog.findChildren<QLineEdit*>())
                Q_EMIT edit->editingFinished();
            return krt::id::Ok;
        });
        EXPECT_EQ(caption.toStdString(), kind.caption);
        EXPECT_FALSE(kind.ent->HasChanged(*before));
    }
    EXPECT_EQ(UndoSteps(), steps);
}

TEST_F(EntityDialogs, CircleShowsItsDerivedValues)
{
    auto* circle = Add<qor::CEntCircle>();
    circle->SetCircle({0, 0, 0}, 3);
    QStringList shown;
    Edit(circle, 10249, [&](krt::GDlg& dialog) {
        shown << Text(dialog, 2281) << Text(dialog, 2282) << Text(dialog, 2283);
        TypeInto(dialog, 2280, "4");
        shown << Text(dialog, 2280) << Text(dialog, 2281);
        return krt::id::Ok;
    });
    EXPECT_EQ(shown, (QStringList{"6", "18.84955592153876", "28.274333882308138", "4.000000", "8"}));
    EXPECT_EQ(circle->GetRadius(), 4);
}

// A value longer than its edit shows its first digits, not its last ones, in every kind of field.
TEST_F(EntityDialogs, LongValuesShowTheirFirstDigits)
{
    auto* ellipse = Add<qor::CEntEllipse>();
    qor::CEntEllipse::Values values = ellipse->GetEllipse();
    values.center = {5123456.25, 4830000.5, 0};
    values.radius1 = 12.566370614359172;
    values.radius2 = 1.0 / 3.0;
    values.startParam = 0.2;
    ellipse->SetEllipse(values);
    Edit(ellipse, 10289, [&](krt::GDlg& dialog) {
        for (const std::uint32_t id : {2210u, 3880u, 3881u, 3882u}) {
            SCOPED_TRACE(id);
            const auto* edit = dialog.Control<QLineEdit>(id);
            EXPECT_EQ(edit->cursorPosition(), 0);
        }
        return krt::id::Cancel;
    });
}

// A circle off the world's plane is shown and typed in world (here: UCS) coordinates and written back into its
// own plane: the centre moves, the radius and the plane stay.
TEST_F(EntityDialogs, CircleOffTheWorldPlaneKeepsItsPlane)
{
    auto* circle = Add<qor::CEntCircle>();
    circle->SetExtrusion({1, 0, 0});
    circle->SetCircle({2, 3, 4}, 1.5);
    const krt::geom::CEcs ecs = circle->GetEcs();
    const PNT_3D world = ecs.ToWorld({2, 3, 4});
    QStringList shown;
    Edit(circle, 10249, [&](krt::GDlg& dialog) {
        shown << Text(dialog, 2210) << Text(dialog, 2211) << Text(dialog, 2212);
        TypeInto(dialog, 2211, "10");
        return krt::id::Ok;
    });
    EXPECT_EQ(shown[0].toDouble(), world.x);
    EXPECT_EQ(shown[1].toDouble(), world.y);
    EXPECT_EQ(shown[2].toDouble(), world.z);
    EXPECT_THAT(ecs.ToWorld(circle->GetCenter()), Near(PNT_3D(world.x, 10, world.z)));
    EXPECT_EQ(circle->GetRadius(), 1.5);
    EXPECT_EQ(circle->GetExtrusion(), krt::geom::VECTOR_3D(1, 0, 0));
}

// Angles are typed in the document's system, wrapped into one turn, and the span is shown without a sense.
TEST_F(EntityDialogs, ArcAnglesWrapAndShowTheirSpan)
{
    auto* arc = Add<qor::CEntArc>();
    arc->SetArc({0, 0, 0}, 2, 350 * kDeg, 10 * kDeg);
    QStringList shown;
    Edit(arc, 10250, [&](krt::GDlg& dialog) {
        shown << Text(dialog, 2323) << Text(dialog, 2324);
        TypeInto(dialog, 2321, "370");
        shown << Text(dialog, 2321) << Text(dialog, 2323);
        return krt::id::Ok;
    });
    EXPECT_EQ(shown[0], "20.000000");
    EXPECT_NEAR(shown[1].toDouble(), 0.3490658503988659 * 2, 1e-12);
    EXPECT_EQ(shown[2], "370.000000");
    EXPECT_EQ(shown[3], "0.000000");
    EXPECT_NEAR(arc->GetStartAngle(), 10 * kDeg, 1e-12);
}

// The checks at OK, each with its message; the dialog stays open until the values pass.
TEST_F(EntityDialogs, TextFieldsAreCheckedAtOk)
{
    auto* text = Add<qor::CEntText>();
    text->SetText(qor::TEXT_3D(qor::CTextContext("abc", 1), nullptr, {0, 0, 0}));
    Edit(text, 10252, [](krt::GDlg& dialog) {
        TypeInto(dialog, 2410, "100.5");
        dialog.RunOk();
        TypeInto(dialog, 2410, "100");
        TypeInto(dialog, 2409, "85");
        dialog.RunOk();
        TypeInto(dialog, 2409, "-10");
        TypeInto(dialog, 2407, "0");
        dialog.RunOk();
        TypeInto(dialog, 2407, "2.5");
        TypeInto(dialog, 2408, "450");
        Check(dialog, 4854, true);
        Check(dialog, 4855, true);
        return krt::id::Ok;
    });
    EXPECT_THAT(messages,
                ElementsAre("Il valore non e' compreso tra 0.010000 e 100.000000",
                            "Il valore deve essere compreso tra -85 e 85 gradi", "Il valore deve essere positivo."));
    const qor::TEXT_3D& record = text->GetText();
    EXPECT_EQ(record.Context().GetWidthFactor(), 100);
    EXPECT_NEAR(record.Context().GetOblique(), -10 * kDeg, 1e-12);
    EXPECT_NEAR(record.Context().GetRotate(), 90 * kDeg, 1e-12);
    EXPECT_EQ(record.Context().GetHeight(), 2.5);
    EXPECT_EQ(record.GetFlags(), 6);
    EXPECT_EQ(record.GetText().str(), "abc");
}

// The oblique angle is a slant, read and checked alike whatever the document's directions are: in grads from
// north, clockwise, an upright text shows 0 and passes untouched; 100 grads (90 degrees) is refused.
TEST_F(EntityDialogs, ObliqueIsASlantInAnyAngleSystem)
{
    SetAngleSystem(Doc(), IAngleConverter::Grads, std::numbers::pi / 2, true);
    auto* text = Add<qor::CEntText>();
    text->SetText(qor::TEXT_3D(qor::CTextContext("abc", 1), nullptr, {0, 0, 0}));
    QString shown;
    Edit(text, 10252, [&](krt::GDlg& dialog) {
        shown = Text(dialog, 2409);
        return krt::id::Ok;
    });
    EXPECT_EQ(shown, "0.000000");
    EXPECT_THAT(messages, testing::IsEmpty());
    Edit(text, 10252, [](krt::GDlg& dialog) {
        TypeInto(dialog, 2409, "100");
        dialog.RunOk();
        TypeInto(dialog, 2409, "10");
        return krt::id::Ok;
    });
    EXPECT_THAT(messages, ElementsAre("Il valore deve essere compreso tra -85 e 85 gradi"));
    EXPECT_NEAR(text->GetText().Context().GetOblique(), 9 * kDeg, 1e-12);
}

// Unchecking every mode box clears the modes the dialog shows and keeps the one it does not.
TEST_F(EntityDialogs, AttdefKeepsTheModesItDoesNotShow)
{
    auto* attdef = Add<qor::CEntAttdef>();
    attdef->SetAttdef("TAG", "Prompt", qor::attflag::Invisible | qor::attflag::Verify | qor::attflag::Preset);
    Edit(attdef, 10253, [](krt::GDlg& dialog) {
        for (std::uint32_t id : {2453u, 2454u, 2455u})
            Check(dialog, id, false);
        TypeInto(dialog, 2444, "NEW");
        return krt::id::Ok;
    });
    EXPECT_EQ(attdef->GetAttFlags(), qor::attflag::Verify);
    EXPECT_EQ(attdef->GetTag().str(), "NEW");
}

TEST_F(EntityDialogs, FaceEdgesWriteTheInvisibleWord)
{
    auto* face = Add<qor::CEnt3DFace>();
    face->Set3DFace({PNT_3D{0, 0, 0}, {1, 0, 0}, {1, 1, 0}, {0, 1, 0}}, 0xF);
    Edit(face, 10271, [](krt::GDlg& dialog) {
        for (std::uint32_t id : {3176u, 3177u, 3178u, 3179u})
            Check(dialog, id, id == 3176u || id == 3178u);
        return krt::id::Ok;
    });
    EXPECT_EQ(face->GetFlags(), 10u);
}

// A solid is edited in the current UCS: an elevation typed there lands at that height above the UCS origin;
// a UCS across the solid's plane leaves only the common block.
TEST_F(EntityDialogs, SolidElevationFollowsTheUcs)
{
    auto* solid = Add<qor::CEntSolid>();
    solid->SetSolid({PNT_2D{0, 0}, {1, 0}, {1, 1}, {0, 1}}, 0);
    SetCurUcs(Doc(), {0, 0, 2}, {1, 0, 0}, {0, 1, 0});
    Edit(solid, 10299, [](krt::GDlg& dialog) {
        TypeInto(dialog, 4300, "5");
        return krt::id::Ok;
    });
    EXPECT_DOUBLE_EQ(solid->GetElevation(), 7);

    SetCurUcs(Doc(), {0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    bool enabled = true;
    Edit(solid, 10299, [&](krt::GDlg& dialog) {
        enabled = Enabled(dialog, 4300) || Enabled(dialog, 4302) || Enabled(dialog, 4301);
        return krt::id::Ok;
    });
    EXPECT_FALSE(enabled);
    EXPECT_DOUBLE_EQ(solid->GetElevation(), 7);
}

// The vertex stepper shows control points, one after the other, and wraps.
TEST_F(EntityDialogs, StepperShowsControlPoints)
{
    auto* poly = Polyline2D({{0, 0}, {10, 0}, {10, 10}, {0, 10}}, qor::PolyCurve::Fit);
    QStringList shown;
    Edit(poly, 10288, [&](krt::GDlg& dialog) {
        for (int press = 0; press < 4; ++press) {
            shown << Text(dialog, 2361) + ":" + Text(dialog, 2362) + "," + Text(dialog, 2363);
            Press(dialog, 2360);
        }
        shown << Text(dialog, 2361);
        return krt::id::Cancel;
    });
    EXPECT_EQ(shown, (QStringList{"1:0.000000,0.000000", "2:10.000000,0.000000", "3:10.000000,10.000000",
                                  "4:0.000000,10.000000", "1"}));
}

// The elevation is read at OK: a number is written, anything else keeps the polyline's own.
TEST_F(EntityDialogs, PolylineElevationTakesNumbersOnly)
{
    auto* poly = Polyline2D({{0, 0}, {1, 1}});
    poly->SetElevation(3);
    for (const auto& [typed, expected] : {std::pair<QStringList, double>{{"12.5", ""}, 3}, {{"12.5"}, 12.5}}) {
        Edit(poly, 10288, [&typed = typed](krt::GDlg& dialog) {
            for (const QString& text : typed)
                TypeInto(dialog, 3840, text);
            return krt::id::Ok;
        });
        EXPECT_EQ(poly->GetElevation(), expected) << typed.join('|').toStdString();
    }
}

// The right to modify a polyline guards its flags in both polyline dialogs.
TEST_F(EntityDialogs, PolylineFlagsFollowTheModifyRight)
{
    qor::CQuorUserType protectedType(qor::right::Ordinary & ~qor::right::Modify);
    auto* poly2d = Polyline2D({{0, 0}, {1, 1}});
    poly2d->SetUserType(&protectedType);
    auto* poly3d = Add<qor::CEntPolyline3D>();
    poly3d->SetCtrlPnts({qor::CVertex3D::Create({0, 0, 0}), qor::CVertex3D::Create({1, 1, 1})});
    poly3d->SetUserType(&protectedType);
    for (auto [ent, templateId] : {std::pair<qor::CEnt*, std::uint32_t>{poly2d, 10288}, {poly3d, 10251}}) {
        std::vector<bool> enabled;
        Edit(ent, templateId, [&](krt::GDlg& dialog) {
            for (std::uint32_t id : {2365u, 2366u, 2367u, 2368u, 2369u})
                enabled.push_back(Enabled(dialog, id));
            Check(dialog, 2368, true);
            return krt::id::Ok;
        });
        EXPECT_THAT(enabled, testing::Each(false)) << templateId;
    }
    EXPECT_FALSE(poly2d->IsClosed());
    EXPECT_FALSE(poly3d->IsClosed());
    poly2d->SetUserType(nullptr);
    poly3d->SetUserType(nullptr);
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// Width and height follow the scale and the other way round; an untouched rotation keeps the image's own;
// unchecking "Visibile" hides the image until undo.
TEST_F(EntityDialogs, ImageSizeFollowsItsScale)
{
    const krt::Ref<qor::CRasterImage> raster = qor::CRasterImage::Create("mappa.png", 1000, 500);
    ActiveDrawing()->AddImage(raster.get());
    auto* image = Add<qor::CEntImage>();
    const double rotation = 0.123456789012345678;
    image->SetImageInfo(raster.get(), {{10, 20, 0}, 0.1, 0.1, rotation});
    QStringList shown;
    Edit(image, 10828, [&](krt::GDlg& dialog) {
        shown << Text(dialog, 4901) << Text(dialog, 4902);
        TypeInto(dialog, 4901, "200");
        shown << Text(dialog, 4899) << Text(dialog, 4902);
        Check(dialog, 4903, false);
        return krt::id::Ok;
    });
    EXPECT_EQ(shown, (QStringList{"100", "50", "0.2", "100"}));
    EXPECT_DOUBLE_EQ(image->GetImageParams().scaleX, 0.2);
    EXPECT_DOUBLE_EQ(image->GetImageParams().scaleY, 0.2);
    EXPECT_EQ(image->GetRotate(), rotation);
    EXPECT_FALSE(image->IsVisible());
    EXPECT_FALSE(raster->IsVisible());
    // Whether it is shown is the entity's: undo brings the image back with its scale.
    Undo();
    EXPECT_TRUE(image->IsVisible());
    EXPECT_TRUE(raster->IsVisible());
    EXPECT_DOUBLE_EQ(image->GetImageParams().scaleX, 0.1);
}

// Counts take digits only and reach the insert as typed; a picked point moves only the insertion point.
TEST_F(EntityDialogs, InsertKeepsItsArrayAndMovesByAPick)
{
    auto* insert = PoleInsert(0.5);
    Edit(insert, 10254, [](krt::GDlg& dialog) {
        TypeInto(dialog, 2481, "2");
        EXPECT_EQ(Text(dialog, 2481), "2.000000");
        TypeInto(dialog, 2485, "3");
        TypeInto(dialog, 2486, "2");
        EXPECT_EQ(Text(dialog, 2480), "PALO");
        Press(dialog, 2209);
        return krt::id::Ok;
    });
    Answer(10254, [](krt::GDlg&) { return krt::id::Ok; });
    QCoreApplication::processEvents();
    MoveTo({20, 20, 0});
    Click({15, 12});
    const qor::TInsertPlacement& placement = insert->GetPlacementValues();
    EXPECT_EQ(placement.insertPnt, PNT_3D(15, 12, 0));
    EXPECT_EQ(placement.scaleX, 2);
    EXPECT_EQ(placement.columns, 3);
    EXPECT_EQ(placement.rows, 2);
    EXPECT_EQ(placement.rotation, 0.5);
}

// A scale of 0 and an array of no columns or rows would collapse the insert, and 65536 does not wrap round to 0:
// each is refused on its field; a negative scale mirrors and stays legal. An image may not be 0 wide.
TEST_F(EntityDialogs, ZeroScalesCountsAndSizesAreRefused)
{
    auto* insert = PoleInsert(0);
    Edit(insert, 10254, [](krt::GDlg& dialog) {
        TypeInto(dialog, 2482, "0");
        dialog.RunOk();
        TypeInto(dialog, 2482, "-2");
        TypeInto(dialog, 2485, "0");
        dialog.RunOk();
        TypeInto(dialog, 2485, "65536");
        EXPECT_EQ(Text(dialog, 2485), "65536");
        dialog.RunOk();
        TypeInto(dialog, 2485, "4");
        return krt::id::Ok;
    });
    EXPECT_THAT(messages,
                ElementsAre("Valore inserito non valido!", "Il valore non e' compreso tra 1.000000 e 65535.000000",
                            "Il valore non e' compreso tra 1.000000 e 65535.000000"));
    EXPECT_EQ(insert->GetPlacementValues().scaleY, -2);
    EXPECT_EQ(insert->GetPlacementValues().columns, 4);

    messages.clear();
    const krt::Ref<qor::CRasterImage> raster = qor::CRasterImage::Create("mappa.png", 1000, 500);
    ActiveDrawing()->AddImage(raster.get());
    auto* image = Add<qor::CEntImage>();
    image->SetImageInfo(raster.get(), {{10, 20, 0}, 0.1, 0.1, 0});
    Edit(image, 10828, [](krt::GDlg& dialog) {
        TypeInto(dialog, 4901, "0");
        dialog.RunOk();
        return krt::id::Cancel;
    });
    EXPECT_THAT(messages, ElementsAre("Il valore deve essere positivo."));
    EXPECT_DOUBLE_EQ(image->GetImageParams().scaleX, 0.1);
}

// The layer chooser lists the layers entities may take; the one chosen reaches the entity at OK, and the swatch
// of a colour by layer takes the new layer's colour.
TEST_F(EntityDialogs, LayerChooserListsUsableLayers)
{
    qor::CLayer* red = qor::AddNewLayer(*DrawingData(), "ROSSO");
    red->SetColor(1);
    qor::CLayer* hidden = qor::AddNewLayer(*DrawingData(), "PRIVATO");
    hidden->SetFlags(hidden->GetFlags() | qor::itemflag::Private);
    auto* line = Add<qor::CEntLine>();
    line->SetLine({0, 0, 0}, {1, 1, 0});
    QStringList listed;
    short swatch = -1;
    Edit(line, 10247, [&](krt::GDlg& dialog) {
        Answer(10256, [&](krt::GDlg& chooser) {
            auto* list = chooser.Control<QListWidget>(2541);
            for (int row = 0; row < list->count(); ++row)
                listed << list->item(row)->text();
            list->setCurrentRow(static_cast<int>(listed.indexOf("ROSSO")));
            return krt::id::Ok;
        });
        Press(dialog, 2201);
        swatch = dynamic_cast<CQUOREntColorStatic*>(dialog.Control(2203))->GetResolvedIndex();
        return krt::id::Ok;
    });
    EXPECT_TRUE(listed.contains("ROSSO"));
    EXPECT_FALSE(listed.contains("PRIVATO"));
    EXPECT_EQ(swatch, 1);
    EXPECT_EQ(line->GetLayer(), red);
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// OK by Enter while an edit still has the focus stores what was typed there before the entity is written.
TEST_F(EntityDialogs, EnterStoresTheFocusedEditFirst)
{
    auto* circle = Add<qor::CEntCircle>();
    circle->SetCircle({0, 0, 0}, 3);
    Edit(circle, 10249, [](krt::GDlg& dialog) {
        auto* radius = dialog.Control<QLineEdit>(2280);
        radius->setFocus();
        radius->setText("5"); // typed, not yet left
        radius->setModified(true);
        return krt::id::Ok;
    });
    EXPECT_EQ(circle->GetRadius(), 5);
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// Coordinates are shown and typed in the current UCS at map coordinates, and written back in world coordinates.
TEST_F(EntityDialogs, LineIsEditedInTheCurrentUcs)
{
    auto* line = Add<qor::CEntLine>();
    line->SetLine({100, 5000000, 0}, {100, 5000010, 0});
    SetCurUcs(Doc(), {100, 5000000, 0}, {0, 1, 0}, {-1, 0, 0});
    QStringList shown;
    Edit(line, 10247, [&](krt::GDlg& dialog) {
        shown << Text(dialog, 2210) << Text(dialog, 2214) << Text(dialog, 2215) << Text(dialog, 2221);
        TypeInto(dialog, 2214, "20");
        shown << Text(dialog, 2220);
        return krt::id::Ok;
    });
    EXPECT_EQ(shown, (QStringList{"0.000000", "10.000000", "0.000000", "0.000000", "20"}));
    EXPECT_THAT(line, IsLine(PNT_3D(100, 5000000, 0), PNT_3D(100, 5000020, 0)));
}

} // namespace
} // namespace qor::test
