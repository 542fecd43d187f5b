/*
 * Checks the property palette from the outside: entities are added and selected, rows are typed
 * into or chosen from, and then the row texts, the entities and the number of undo steps are
 * compared. An edit of entities passes from the grid's editor to the selected entities and can be
 * taken back with one undo, while a refused or cancelled edit leaves the entity as it was.
 * Selections add up within a test, so a test that moves on to an unrelated entity deselects first.
 * Modal dialogs are answered by a seam that must be in place before the click or choice that opens
 * them. The last fixture adds a real view, for the marks that the palette puts on the current
 * vertex.
 */
#include "PaletteFixture.h"

#include "core/api/DocumentSettings.h"
#include "core/api/ViewApi.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "operations/base/IOperation.h"
#include "palette/extract/PropertyFlags.h"
#include "palette/quicksel/CDlgQuickSel.h"
#include "palette/window/PaletteChoosers.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/DimensionCreation.h"
#include "platform/model/tables/CDimStyle.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/GWnd.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "view/CQUORView.h"

#include <QtWidgets/QComboBox>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QRadioButton>
#include <QtWidgets/QToolButton>

#include <gmock/gmock.h>

#include <functional>

#include <numbers>

using krt::geom::PNT_3D;
using testing::ElementsAre;

namespace {

constexpr std::int32_t kColor = 0x400002;
constexpr std::int32_t kThickness = 0x400008;
constexpr std::int32_t kLength = 0x1001002;
constexpr std::int32_t kAngle = 0x1001003;
constexpr std::int32_t kPlanLength = 0x1001008;
constexpr std::int32_t kSlope = 0x1001009;
constexpr std::int32_t kCentreX = 0x1000025;
constexpr std::int32_t kCentreY = 0x1000026;
constexpr std::int32_t kRadius = 0x1000050;
constexpr std::int32_t kArea = 0x1001001;
constexpr std::int32_t kTotalAngle = 0x1000062;
// Arc angles are set in radians while the rows show degrees, so 300 * kDeg is the angle of 300
// degrees.
constexpr double kDeg = std::numbers::pi / 180.0;

// A row that is not listed also gives 0, so a check that a flag is clear proves something only
// when the row is known to be shown.
std::uint32_t FlagsOf(const CDlgPropertyEx& palette, std::int32_t id)
{
    for (const krt::TObjectProperty& row : palette.Rows())
        if (row.id == id)
            return row.flags;
    return 0;
}

} // namespace

// The line runs by (8, 15, -8.5). Its plan length is the root of 64 + 225, so 17; its length is
// the root of 289 + 72.25, about 19.0066; its slope is -8.5 / 17, so -50 percent. Clockwise from
// north the direction is atan(8 / 15), about 28.07 degrees or 31.19 grads.
TEST_F(Palette, LineRowsInGradsFromNorthClockwise)
{
    SetAngleSystem(*quor, 2, std::numbers::pi / 2, true);
    auto* line = Add<qor::CEntLine>();
    line->SetLine({10, 20, 5}, {18, 35, -3.5});
    Select({line});

    EXPECT_EQ(Shown(kLength), "19.006578");
    EXPECT_EQ(Shown(kPlanLength), "17.000000");
    EXPECT_EQ(Shown(kSlope), "-50.000000");
    EXPECT_EQ(Shown(kAngle), "31.191652");

    // Doubling the plan length from 17 to 34 keeps direction and slope: the run becomes (16, 30,
    // -17) from the fixed start point, so the end also drops to z = -12.
    Type(kPlanLength, "34");
    EXPECT_EQ(line->GetEndPnt(), PNT_3D(26, 50, -12));
    // A slope of 10 percent over a plan length of 34 rises 3.4 from z = 5 to 8.4, and x and y must
    // not move.
    Type(kSlope, "10");
    EXPECT_NEAR(line->GetEndPnt().z, 8.4, 1e-9);
    EXPECT_EQ(line->GetEndPnt().xy(), krt::geom::PNT_2D(26, 50));

    ASSERT_TRUE(Undo());
    EXPECT_EQ(line->GetEndPnt(), PNT_3D(26, 50, -12));

    // Selecting the line again shows it whether or not the undo kept the selection.
    Select({line});
    // A length of 0 would leave the line no direction, so it is refused and the row goes back to
    // the old length, twice 19.006578.
    Type(kLength, "0");
    EXPECT_EQ(line->GetEndPnt(), PNT_3D(26, 50, -12));
    EXPECT_EQ(Shown(kLength), "38.013156");
}

// An oblique angle is a slant from upright, not a direction: it reads without the start angle or the sense.
TEST_F(Palette, TextObliqueReadsAsASlant)
{
    constexpr std::int32_t kRotation = 0xC00014, kOblique = 0xC00016;
    SetAngleSystem(*quor, 2, std::numbers::pi / 2, true);
    auto* text = Add<qor::CEntText>();
    Select({text});
    // The two rows differ at the same stored value: an unrotated text points east, which is 100
    // grads clockwise from north, while an upright text has a slant of 0.
    EXPECT_EQ(Shown(kRotation), "100.000000");
    EXPECT_EQ(Shown(kOblique), "0.000000");

    Type(kOblique, "10");
    // 200 grads are pi, so 10 grads are pi / 20; the sign typed is the sign stored, although the
    // document counts angles clockwise.
    EXPECT_NEAR(text->GetText().Context().GetOblique(), std::numbers::pi / 20, 1e-12);
    EXPECT_EQ(Shown(kOblique), "10.000000");
    Type(kOblique, "-10");
    EXPECT_NEAR(text->GetText().Context().GetOblique(), -std::numbers::pi / 20, 1e-12);
}

TEST_F(Palette, MixedSelectionSharesRowsAndTheTypeComboNarrowsThem)
{
    auto* circle = Add<qor::CEntCircle>();
    circle->SetCircle({0, 0, 0}, 1);
    auto* arc = Add<qor::CEntArc>();
    // The arc passes through angle 0: from 300 to 60 degrees it sweeps 120, not -240.
    arc->SetArc({5, 0, 0}, 2, 300 * kDeg, 60 * kDeg);
    Select({circle, arc});

    // The count is left out for a type with a single entity, and the types follow in alphabetical
    // order, not in the order of selection.
    EXPECT_EQ(ComboEntries(), QStringList({"Tutto (2)", "Arco", "Cerchio"}));
    // The centres are (0, 0) and (5, 0), so X disagrees and is blank while Y agrees and is shown.
    EXPECT_EQ(Shown(kCentreX), "");
    EXPECT_EQ(Shown(kCentreY), "0.000000");
    EXPECT_EQ(Shown(kRadius), "");
    EXPECT_EQ(Shown(kArea), "");
    // The circle's area can be edited and the arc's cannot; the shared row has to take the
    // stricter of the two.
    EXPECT_TRUE(FlagsOf(*palette, kArea) & PROPF_READONLY);
    EXPECT_TRUE(Listed(0x1001005) && Listed(0x1001006) && Listed(0x1001007));
    EXPECT_FALSE(Listed(kTotalAngle));

    Type(kRadius, "4");
    EXPECT_EQ(circle->GetRadius(), 4.0);
    EXPECT_EQ(arc->GetRadius(), 4.0);

    ChooseType("Arco");
    // With radius 4 and a sweep of 2 pi / 3, the arc's length is 8.377580 and its sector area is
    // 16 * pi / 3 = 16.755161. The circle's area below is 16 * pi.
    EXPECT_EQ(Shown(kTotalAngle), "120.000000");
    EXPECT_EQ(Shown(kLength), "8.377580");
    EXPECT_EQ(Shown(kArea), "16.755161");
    ChooseType("Cerchio");
    EXPECT_EQ(Shown(kArea), "50.265482");
    EXPECT_FALSE(FlagsOf(*palette, kArea) & PROPF_READONLY);

    // One undo brings back both radii, so an edit of several entities is a single step.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(circle->GetRadius(), 1.0);
    EXPECT_EQ(arc->GetRadius(), 2.0);
}

TEST_F(Palette, ComboCountsTypesAndChoosesThemByTheListedCode)
{
    // A host type that reports its circles under its own code: choosing that entry must show them.
    const int code = quor->RegisterUserType("Pozzetto");
    CTestUserType manhole(qor::right::Ordinary, static_cast<std::uint32_t>(code));
    auto* lineA = Add<qor::CEntLine>();
    auto* lineB = Add<qor::CEntLine>();
    auto* text = Add<qor::CEntText>();
    qor::CEntCircle* circles[3];
    // The loop variable is a reference to the pointer, so the array itself is filled for the
    // selection below.
    for (auto*& circle : circles) {
        circle = Add<qor::CEntCircle>();
        circle->SetCircle({0, 0, 0}, 1);
        circle->SetUserType(&manhole);
    }
    // Kinds are interleaved on purpose: the counts must not depend on entities of one type
    // standing next to each other.
    Select({lineA, circles[0], lineB, circles[1], text, circles[2]});

    EXPECT_EQ(ComboEntries(), QStringList({"Tutto (6)", "Linea (2)", "Pozzetto (3)", "Testo"}));
    // The circles are listed under the registered code, so narrowing by the code of the entity
    // class would find none of them.
    ChooseType("Pozzetto (3)");
    EXPECT_EQ(palette->ShownEnts().GetNoEnts(), 3u);
    EXPECT_EQ(palette->GetMode(), CDlgPropertyEx::Mode::Entities);
    EXPECT_TRUE(Listed(kRadius));
    ChooseType("Tutto (6)");
    EXPECT_EQ(palette->ShownEnts().GetNoEnts(), 6u);

    DeselectAll();
    Select({lineA});
    // With only one type selected there is no "Tutto" entry, whether it covers one entity or two.
    EXPECT_EQ(ComboEntries(), QStringList({"Linea"}));
    Select({lineB});
    EXPECT_EQ(ComboEntries(), QStringList({"Linea (2)"}));
}

TEST_F(Palette, PickingOneByOneExtendsTheSharedRowsAndValues)
{
    auto* a = Add<qor::CEntLine>();
    auto* b = Add<qor::CEntLine>();
    auto* c = Add<qor::CEntCircle>();
    a->SetColor(3);
    b->SetColor(3);
    c->SetColor(5);
    Select({a});
    Select({b});
    EXPECT_EQ(palette->GetNoExtractors(), 2u);
    EXPECT_TRUE(Listed(kLength));
    Select({c});
    EXPECT_EQ(palette->GetNoExtractors(), 3u);
    // A circle has no length row, so the row that the two lines shared goes, while colour stays
    // but is blank because 3 and 5 differ.
    EXPECT_FALSE(Listed(kLength));
    EXPECT_TRUE(Listed(kColor));
    EXPECT_EQ(Shown(kColor), "");
    EXPECT_EQ(ComboEntries(), QStringList({"Tutto (3)", "Cerchio", "Linea (2)"}));

    Choose(kColor, 1);
    EXPECT_EQ(a->GetColor(), 1);
    EXPECT_EQ(c->GetColor(), 1);
    // The undo gives each entity its own former colour, not one common value.
    ASSERT_TRUE(Undo());
    EXPECT_EQ(a->GetColor(), 3);
    EXPECT_EQ(c->GetColor(), 5);
}

TEST_F(Palette, NothingSelectedShowsTheCurrentSettingsWithoutUndoSteps)
{
    EXPECT_EQ(palette->GetMode(), CDlgPropertyEx::Mode::Settings);
    std::vector<std::int32_t> ids;
    for (const krt::TObjectProperty& row : palette->Rows())
        ids.push_back(row.id);
    // The matcher checks the order as well as the set of rows.
    EXPECT_THAT(ids, ElementsAre(0x400001, 0x400002, 0x400003, 0x400004, 0x400005, 0x400007, 0x400008));

    Type(kThickness, "2.5");
    EXPECT_EQ(GetThickness(*quor), 2.5);
    Choose(kColor, 4);
    EXPECT_EQ(GetCurColor(*quor), 4);
    // With nothing selected the edits go to the document's current settings, which are not
    // recorded for undo.
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

TEST_F(Palette, SteppingTheVertexSelectorIsNoUndoStepAndRangeIsEnforced)
{
    auto* polyline = Add<qor::CEntPolyline2D>();
    polyline->SetCtrlPnts({qor::CVertex2D::Create({0, 0}), qor::CVertex2D::Create({10, 0}),
                           qor::CVertex2D::Create({10, 5}), qor::CVertex2D::Create({0, 5})});
    Select({polyline});
    // The count before typing is the base for the two comparisons below: moving the selector adds
    // nothing, and editing a coordinate adds exactly one.
    const std::size_t steps = transactions.GetNoUndo();

    // The selector counts from 1, so 3 is the vertex with index 2, at (10, 5).
    Type(0x1000030, "3");
    EXPECT_EQ(Shown(0x1000030), "3");
    EXPECT_EQ(Shown(0x1000032), "10.000000");
    EXPECT_EQ(Shown(0x1000033), "5.000000");
    EXPECT_EQ(transactions.GetNoUndo(), steps);

    // The polyline has four vertices, so 7 is out of range and the selector stays at 3.
    Type(0x1000030, "7");
    EXPECT_EQ(Shown(0x1000030), "3");

    // The edit reaches the vertex chosen by the selector and changes its Y alone: (10, 5) becomes
    // (10, 8).
    Type(0x1000033, "8");
    EXPECT_EQ(polyline->GetCtrlPntPos(2), krt::geom::PNT_2D(10, 8));
    EXPECT_EQ(transactions.GetNoUndo(), steps + 1);
}

TEST_F(Palette, AnAngleThatIsNotANumberIsRefused)
{
    auto* line = Add<qor::CEntLine>();
    line->SetLine({0, 0, 0}, {0, 10, 0});
    Select({line});
    // The second character is the letter O. Reading just the leading 9 would turn the line, so the
    // unchanged end point proves that the whole text was refused.
    Type(kAngle, "9O");
    EXPECT_EQ(line->GetEndPnt(), PNT_3D(0, 10, 0));
    Type(kAngle, "0");
    EXPECT_NEAR(line->GetEndPnt().x, 10.0, 1e-12);
}

// A scale of 0 would collapse an insert and a size of 0 an image: both are refused; a negative scale mirrors.
TEST_F(Palette, ZeroScalesAndSizesAreRefused)
{
    constexpr std::int32_t kScaleX = 0x1000041;
    constexpr std::int32_t kImageWidth = 0x1001025;
    qor::CBlock* block = qor::AddNewBlock(*quor->GetData(), "PALO");
    auto* insert = Add<qor::CEntInsert>();
    insert->SetInsert(block, {{1, 2, 0}, 1, 1, 1, 0});
    Select({insert});
    Type(kScaleX, "0");
    EXPECT_EQ(insert->GetPlacementValues().scaleX, 1);
    Type(kScaleX, "-2");
    EXPECT_EQ(insert->GetPlacementValues().scaleX, -2);
    // Without this the image would join the insert in the selection, and only the rows common to
    // both would be listed.
    DeselectAll();

    const krt::Ref<qor::CRasterImage> raster = qor::CRasterImage::Create("mappa.png", 1000, 500);
    Drawing().AddImage(raster.get());
    auto* image = Add<qor::CEntImage>();
    image->SetImageInfo(raster.get(), {{10, 20, 0}, 0.1, 0.1, 0});
    Select({image});
    Type(kImageWidth, "0");
    EXPECT_DOUBLE_EQ(image->GetImageParams().scaleX, 0.1);
    // The width row is in drawing units: 1000 pixels at 0.1 are 100 wide, so a width of 200 means
    // a scale of 200 / 1000 = 0.2.
    Type(kImageWidth, "200");
    EXPECT_DOUBLE_EQ(image->GetImageParams().scaleX, 0.2);
}

TEST_F(Palette, CancelledChoosersChangeNothing)
{
    auto* line = Add<qor::CEntLine>();
    line->SetColor(3);
    qor::TDimEntSettings settings;
    settings.layer = quor->GetData()->GetLayer0();
    settings.ltype = quor->GetData()->GetLtypeByLayer();
    auto dimension =
        qor::CreateEntDimLinear(*quor->GetData()->GetObjectFactory(), settings, {0, 0, 0}, {10, 0, 0}, {5, 5, 0}, 0.0);
    Drawing().GetEntTable().Add(dimension.get());
    // Any modal request in the rest of the test is answered with Cancel, the colour chooser and
    // the arrow chooser alike.
    const krt::ModalSeam::Scope cancel([](krt::ModalRequest&) { return krt::id::Cancel; });

    Select({line});
    Choose(kColor, propvalue::ColorChoose);
    EXPECT_EQ(line->GetColor(), 3);

    DeselectAll();
    Select({dimension.get()});
    qor::CBlock* before = dimension->GetDimStyle().GetData().arrowBlock1;
    Choose(0x2000001, propvalue::ArrowUser);
    EXPECT_EQ(dimension->GetDimStyle().GetData().arrowBlock1, before);
    // A cancelled choice must not leave an empty undo step behind either.
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

TEST_F(Palette, LabelsTakeTheDocumentsAxisNames)
{
    // The letter is replaced at the start or the end of a label, and a label without an axis
    // letter comes back unchanged.
    EXPECT_EQ(CDlgPropertyEx::ReplaceAxisLetter("X iniziale", "Est", "Nord", "Quota").view(), "Est iniziale");
    EXPECT_EQ(CDlgPropertyEx::ReplaceAxisLetter("Delta Y", "Est", "Nord", "Quota").view(), "Delta Nord");
    EXPECT_EQ(CDlgPropertyEx::ReplaceAxisLetter("Vettore Asse Maggiore X", "E", "N", "Q").view(),
              "Vettore Asse Maggiore E");
    EXPECT_EQ(CDlgPropertyEx::ReplaceAxisLetter("Area", "E", "N", "Q").view(), "Area");
}

TEST_F(Palette, QuickSelectRunsFromTheButtonAndSelectsByProperty)
{
    std::vector<std::string> messages;
    auto* red = Add<qor::CEntLine>();
    red->SetColor(1);
    // The seam holds this by reference and runs whatever is assigned when the dialog opens, so it
    // must be set before each click; calling an empty std::function throws.
    std::function<void(CDlgQuickSel&)> work;
    const krt::ModalSeam::Scope seam([&](krt::ModalRequest& request) {
        if (request.kind == krt::ModalRequest::Kind::MessageBox) {
            messages.emplace_back(request.text.view());
            return krt::id::Ok;
        }
        // A modal request that is neither a message box nor the quick select dialog is cancelled,
        // so it cannot stop the test.
        auto* dialog = dynamic_cast<CDlgQuickSel*>(request.widget);
        if (!dialog)
            return krt::id::Cancel;
        work(*dialog);
        return krt::id::Ok;
    });

    // By "Colore", "= Uguale a", the entry of colour 1, over the whole drawing.
    auto* other = Add<qor::CEntLine>();
    work = [&](CDlgQuickSel& dialog) {
        dialog.Control<QRadioButton>(CDlgQuickSel::kByProperty)->click();
        auto* properties = dialog.Control<QListWidget>(CDlgQuickSel::kProperties);
        const auto found = properties->findItems("Colore", Qt::MatchExactly);
        // A failed assertion here leaves only the lambda; the dialog is still answered with Ok.
        ASSERT_EQ(found.size(), 1);
        properties->setCurrentItem(found.front());
        auto* values = dialog.Control<QComboBox>(CDlgQuickSel::kDrawnValueList);
        const int index = values->findData(QVariant::fromValue<qlonglong>(1));
        ASSERT_GE(index, 0);
        values->setCurrentIndex(index);
        // Setting the index alone does not count as a user's choice, so the signal is emitted by
        // hand.
        emit values->activated(index);
    };
    palette->Button(CDlgPropertyEx::kQuickSelectButton).click();
    EXPECT_EQ(palette->ShownEnts().GetNoEnts(), 1u);
    EXPECT_TRUE(red->IsSelected());
    EXPECT_FALSE(other->IsSelected());
    EXPECT_EQ(transactions.GetNoUndo(), 0u);

    // Nothing quick select may work on: a message and no dialog.
    CTestUserType hidden(qor::right::Ordinary & ~qor::right::QuickSelect);
    red->SetUserType(&hidden);
    other->SetUserType(&hidden);
    work = [](CDlgQuickSel&) { ADD_FAILURE() << "no dialog expected"; };
    palette->Button(CDlgPropertyEx::kQuickSelectButton).click();
    // The list covers the whole test, so this also shows that the first run opened no message box.
    EXPECT_THAT(messages, ElementsAre("Nessuna entità da selezionare nel disegno."));
    // The user type is a local object, so the lines let go of it before it is destroyed.
    red->SetUserType(nullptr);
    other->SetUserType(nullptr);
}

TEST_F(Palette, APointPickedForAComponentRowMovesTheWholePoint)
{
    auto* point = Add<qor::CEntPnt>();
    point->SetPnt({1, 2, 3});
    Select({point});
    const IOperation& op = *quor->GetActiveOperation();

    palette->OnButtonClick(0x1000039);
    // The button belongs to one component's row, but the pending pick is that of the point as a
    // whole, which is why the pick below sets X, Y and Z together.
    EXPECT_EQ(palette->GetPendingPick(), 0x1000038);
    EXPECT_EQ(op.GetNoState(), 5);
    palette->SetPickedPoint({10, 20, 30});
    EXPECT_EQ(point->GetPnt(), PNT_3D(10, 20, 30));
    // Three coordinates change in a single undo step.
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    // 0 means that no pick is pending.
    EXPECT_EQ(palette->GetPendingPick(), 0);

    // Focusing another row first cancels the pick: a later click changes nothing.
    palette->OnButtonClick(0x100003A);
    palette->OnFocusProperty(0x100003B, true);
    // The operation leaves the state 5 it had during the pick, so the point handed over next has
    // nothing waiting for it.
    EXPECT_EQ(op.GetNoState(), 1);
    palette->SetPickedPoint({0, 0, 0});
    EXPECT_EQ(point->GetPnt(), PNT_3D(10, 20, 30));
}

// The palette over a real view: the view's activation binds it, and the current vertex is marked in the view.
class PaletteOverAView : public Palette
{
protected:
    void SetUp() override
    {
        Palette::SetUp();
        // The base fixture has already bound the palette. It is unbound again so that the
        // activation of the view below is the only thing that can bind it.
        CQUORMetaClass::GetInstance().NotifyCurrentCadChange(quor.get(), false, true);
        ASSERT_EQ(palette->GetDocument(), nullptr);
        lists = krt::Ref<CDisplayListManager>::Adopt(CreateDLMgr(*quor, false, 1.0, 0));
        view.reset(CreateNewView(*quor, lists.get(), nullptr, true, &area, nullptr, 0, false, false));
        ASSERT_TRUE(view);
        quor->SetActiveView(view.get(), true);
    }
    // The view was created with the display lists and the document, so it goes first, then the
    // lists, and the document last. Leaving this to the members' destructors would be too late, as
    // the base closes the document here.
    void TearDown() override
    {
        view.reset();
        lists = {};
        Palette::TearDown();
    }

    krt::GWnd area;
    krt::Ref<CDisplayListManager> lists;
    std::unique_ptr<CQUORView> view;
};

TEST_F(PaletteOverAView, FocusOnAVertexRowMarksTheVertexInTheViews)
{
    EXPECT_EQ(palette->GetDocument(), quor.get());
    auto* polyline = Add<qor::CEntPolyline2D>();
    polyline->SetCtrlPnts({qor::CVertex2D::Create({0, 0}), qor::CVertex2D::Create({10, 0})});
    Select({polyline});
    Type(0x1000030, "2");

    // Editing the selector marked the vertex already; one focus change replaces the mark.
    EXPECT_TRUE(palette->GetMarkPoint());
    // Taking the focus away removes the mark left by editing the selector, so the count that
    // follows is a base without it.
    palette->OnFocusProperty(0x1000030, false);
    const std::size_t before = quor->GetMarkVector().size();
    palette->OnFocusProperty(0x1000032, true);
    ASSERT_TRUE(palette->GetMarkPoint());
    // The selector stands at 2, so the mark is at the second vertex, (10, 0).
    EXPECT_EQ(*palette->GetMarkPoint(), PNT_3D(10, 0, 0));
    EXPECT_EQ(quor->GetMarkVector().size(), before + 1);
    palette->OnFocusProperty(0x1000032, false);
    EXPECT_FALSE(palette->GetMarkPoint());
    // The mark is withdrawn with the focus, so moving through the rows does not pile up marks.
    EXPECT_EQ(quor->GetMarkVector().size(), before);
}

// A fixed insert's pixel count keeps the symbol's proportion; none or a negative count is refused, so that the
// proportion is never lost.
TEST_F(Palette, APixelCountMustBePositive)
{
    auto* symbol = Add<qor::CEntFixedInsert>();
    symbol->SetSize(20, 10);
    Select({symbol});
    for (const char* refused : {"0", "-5"}) {
        SCOPED_TRACE(refused);
        // With a width of 0 there would be no ratio left to work out the height from.
        Type(0x1000044, refused);
        EXPECT_EQ(symbol->GetSizeX(), 20.0);
        EXPECT_EQ(symbol->GetSizeY(), 10.0);
    }
    Type(0x1000044, "40");
    EXPECT_EQ(symbol->GetSizeX(), 40.0);
    // Going from 20 to 40 doubles the width, so the height goes from 10 to 20.
    EXPECT_EQ(symbol->GetSizeY(), 20.0);
}
