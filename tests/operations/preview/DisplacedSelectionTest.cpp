// The selection shown displaced while it is dragged (move, copy, paste): every kind of entity looks as the
// displaced entities themselves would look drawn in the preview's white, at whole and at fractional pixels,
// whatever the view has recorded of them.
#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/EntityCreation.h"
#include "core/api/ViewApi.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"
#include "support/Drafting.h"
#include "support/ModelEntities.h"
#include "support/PictureCompare.h"
#include "view/CQUORView.h"
#include "view/print/OffscreenImages.h"

#include <gtest/gtest.h>

#include <QtGui/QImage>

#include <cstdlib>
#include <numbers>
#include <string>
#include <vector>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

constexpr double kEast = 2500000.0;
constexpr double kNorth = 5000000.0;
constexpr std::uint32_t kWhite = 0xFFFFFF;

PNT_3D At(double x, double y, double z = 0.0)
{
    return {kEast + x, kNorth + y, z};
}

PNT_2D At2(double x, double y)
{
    return {kEast + x, kNorth + y};
}

class DisplacedSelection : public qor::test::Drafting
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        SetViewWindowRect(View(), Window());
    }

    static krt::geom::RECT_2D Window()
    {
        return {kEast, kNorth, kEast + (kViewWidth - 1) / kPixelsPerUnit, kNorth + (kViewHeight - 1) / kPixelsPerUnit};
    }

    // One entity of each kind in the left half of the window, each in a colour, width or linetype of its own.
    void AddEveryKind()
    {
        using namespace qor;
        CData& data = *Doc().GetData();
        CEntTable& table = Table();
        std::int16_t colour = 1;
        const auto add = [&](CEnt* ent) {
            ent->SetColor(colour++ % 7 + 1);
            table.Add(ent, true);
        };
        auto line = test::MakeEnt<CEntLine>(data);
        line->SetLine(At(1, 1), At(9, 2.3));
        add(line.get());
        auto dashed = test::MakeEnt<CEntLine>(data);
        dashed->SetLine(At(1, 3), At(9, 5));
        CLtype* dashes = AddNewLtype(data, "TRATTEGGIO");
        CLtypeComplexDashSeq seq;
        seq.AddDashDouble(1.0);
        seq.AddDashDouble(-0.5);
        dashes->SetDashSeq(seq);
        dashes->SetLtype("TRATTEGGIO", 0, "Tratteggio __ __");
        dashed->SetLtype(dashes);
        add(dashed.get());
        for (double x : {2.0, 4.5}) {
            auto point = test::MakeEnt<CEntPnt>(data);
            point->SetPnt(At(x, 6.5));
            add(point.get());
        }
        auto wide = test::MakeEnt<CEntPolyline2D>(data);
        wide->SetCtrlPnts({CVertex2D::Create(At2(10, 1), 0.0, 0.2, 1.0), CVertex2D::Create(At2(14, 1), 0.5),
                           CVertex2D::Create(At2(16, 4))});
        add(wide.get());
        auto bulged = test::MakeEnt<CEntPolyline2D>(data);
        bulged->SetCtrlPnts(
            {CVertex2D::Create(At2(10, 6), 0.4), CVertex2D::Create(At2(15, 6.7)), CVertex2D::Create(At2(17, 9))});
        add(bulged.get());
        auto space = test::MakeEnt<CEntPolyline3D>(data);
        space->SetCtrlPnts({{At(1, 8, 0)}, {At(4, 11, 2)}, {At(7, 8, 4)}});
        add(space.get());
        auto circle = test::MakeEnt<CEntCircle>(data);
        circle->SetCircle(At(3, 14), 2.1);
        add(circle.get());
        auto arc = test::MakeEnt<CEntArc>(data);
        arc->SetArc(At(9, 13), 2.6, 0.25, 2.8);
        add(arc.get());
        auto ellipse = test::MakeEnt<CEntEllipse>(data);
        ellipse->SetEllipse({At(14, 13), 3.0, 1.4, 0.3, 0.0, 0.0});
        add(ellipse.get());
        auto text = test::MakeEnt<CEntText>(data);
        text->SetText(TEXT_3D(CTextContext("Quota 12,5", 1.2), data.GetDataTables().GetStyleStandard(), At(1, 17)));
        add(text.get());
        auto tiny = test::MakeEnt<CEntText>(data);
        tiny->SetText(TEXT_3D(CTextContext("p", 0.01), data.GetDataTables().GetStyleStandard(), At(9, 17.5)));
        add(tiny.get());

        CBlock* block = AddNewBlock(data, "PICCHETTO");
        auto mark = test::MakeEnt<CEntCircle>(data);
        mark->SetColor(color::ByBlock);
        mark->SetCircle({0, 0, 0}, 0.7);
        block->AddEnt(mark.get());
        auto insert = test::MakeEnt<CEntInsert>(data);
        TInsertPlacement placement;
        placement.insertPnt = At(12, 18);
        placement.rotation = std::numbers::pi / 8;
        placement.columns = 2;
        placement.columnSpacing = 2.0;
        insert->SetInsert(block, placement);
        add(insert.get());

        THatchDef lines;
        lines.boundaries.AddNewBdry(1);
        for (const PNT_2D& corner : {At2(1, 20), At2(6, 20), At2(6, 25), At2(1, 25)})
            lines.boundaries.AddPolylinePntToCurBdry(corner, 0.0);
        THatchLine slant;
        slant.angle = std::numbers::pi / 4;
        slant.offset = krt::geom::VECTOR_2D(PNT_2D(0.0, 1.0));
        lines.pattern = CHatchType("DIAGONALE", {slant});
        auto hatch = test::MakeEnt<CEntHatch>(data);
        hatch->SetDef(lines, data.GetObjectFactory());
        add(hatch.get());
        auto solid = test::MakeEnt<CEntSolid>(data);
        solid->SetSolid({At2(8, 21), At2(11, 21), At2(11, 24), At2(8, 24)}, 0.0);
        add(solid.get());
        auto polygon = test::MakeEnt<CEntPolygon>(data);
        polygon->SetCtrlPnts({At(12, 21), At(15, 21), At(13.5, 25)});
        polygon->SetFilled(true);
        add(polygon.get());
        krt::Ref<CEntDimensionLinear> dimension = CreateEntDimLinear(
            Doc(), data.GetLayer0(), data.GetLtypeByLayer(), 3, enumLineWidth{}, At(1, 26), At(9, 26), At(1, 28), 0.0);
        add(dimension.get());
        RegenView(View());
    }

    QImage Picture()
    {
        View().UpdateWindow();
        return View().Surface().Front().copy();
    }

    // The picture with a preview mark drawn over it; the mark is drawn again to take it off, which must give
    // the picture back.
    QImage WithMark(COperationSkeletonMark& mark, const QImage& before)
    {
        mark.Draw(&View(), MarkFlag::Draw);
        const QImage shown = View().Surface().Front().copy();
        mark.Draw(&View(), MarkFlag::Draw);
        EXPECT_TRUE(View().Surface().Front() == before) << "the preview did not come off again";
        return shown;
    }

    // The selection dragged by d, drawn as a move or a copy draws it, against the selected entities themselves
    // displaced, drawn from the model in the preview's white.
    void ExpectShownAsDisplaced(const krt::geom::VECTOR_3D& d, bool exact)
    {
        SCOPED_TRACE(std::to_string(d.x) + ", " + std::to_string(d.y) + ", " + std::to_string(d.z));
        const QImage before = Picture();
        const PNT_3D base = At(5, 5, 0);
        const krt::Ref<COperationSkeletonMark> dragged = COperationSkeletonMark::Create(0x00FF00);
        dragged->AddTransfEntity(base, base + d, 1.0, 0.0, GetSelectedEntCollection(Doc()));
        const QImage preview = WithMark(*dragged, before);
        EXPECT_NE(preview, before);

        const krt::Ref<COperationSkeletonMark> displaced = COperationSkeletonMark::Create(kWhite);
        std::vector<krt::Ref<qor::CEnt>> clones;
        qor::CEntMoveVisitor move(d, Doc().GetData()->GetObjectFactory());
        for (qor::CEnt* ent : Selection()) {
            clones.push_back(ent->Clone(Doc().GetData()->GetObjectFactory(), true));
            clones.back()->Accept(move);
            clones.back()->Select(true);
            displaced->AddEntity(*clones.back(), false);
        }
        const QImage expected = WithMark(*displaced, before);
        if (exact)
            EXPECT_TRUE(preview == expected) << Differences(preview, expected);
        else
            EXPECT_EQ(qor::test::Unmatched(preview, expected, before.pixel(0, 0)), 0) << Differences(preview, expected);
        if (const char* keep = std::getenv("QOR_KEEP_PICTURES")) {
            preview.save(QString(keep) + "/preview" + QString::number(d.x) + ".png");
            expected.save(QString(keep) + "/expected" + QString::number(d.x) + ".png");
        }
    }

    // Where two pictures differ, the first few places.
    static std::string Differences(const QImage& a, const QImage& b)
    {
        std::string out;
        int n = 0;
        for (int y = 0; y < a.height(); ++y)
            for (int x = 0; x < a.width(); ++x)
                if (a.pixel(x, y) != b.pixel(x, y) && n++ < 8)
                    out += " (" + std::to_string(x) + "," + std::to_string(y) + ")";
        return std::to_string(n) + " pixels differ:" + out;
    }
};

// Selected, as they are while dragged: the preview shows them highlighted too.
void SelectAll(CQUOR& doc, const std::vector<qor::CEnt*>& ents)
{
    for (qor::CEnt* ent : ents)
        DoSelectEnt(doc, ent, true);
}

TEST_F(DisplacedSelection, EveryKindShowsAsTheDisplacedEntitiesWould)
{
    AddEveryKind();
    ASSERT_GE(Entities().size(), 17u);
    SelectAll(Doc(), Entities());
    ASSERT_EQ(GetSelectedEntCollection(Doc()).GetNoEnts(), Entities().size());
    // Whole pixels give the very pixels; a fraction of a pixel may put a segment drawn from its recorded cells
    // a pixel beside the one drawn from a fresh projection of its end points, never further.
    const struct
    {
        krt::geom::VECTOR_3D d;
        bool exact;
    } cases[] = {
        {{0.0, 0.0, 0.0}, true},      // in place
        {{19.0, 1.0, 0.0}, true},     // whole pixels, onto the empty half
        {{15.0, -0.5, 0.0}, true},    // the same selection once more, elsewhere
        {{20.37, -0.61, 0.0}, false}, // fractions of a pixel
        {{18.2, 2.55, 1.5}, false},   // and a height
    };
    for (const auto& [d, exact] : cases)
        ExpectShownAsDisplaced(d, exact);
}

// A selection of tens of thousands, copied out of the lists in ranges on several threads, shows every entity of
// each range: lines, points and texts of the lists and circles of the model, in colours of their own.
TEST_F(DisplacedSelection, ALargeSelectionShowsAsItsDisplacedEntities)
{
    using namespace qor;
    CData& data = *Doc().GetData();
    for (int i = 0; i < 30'000; ++i) {
        const double x = 1.023 + (i % 173) * 0.1, y = 1.037 + (i / 173) * 0.1;
        krt::Ref<CEnt> ent;
        switch (i % 4) {
        case 0: {
            auto point = test::MakeEnt<CEntPnt>(data);
            point->SetPnt(At(x, y));
            ent = point;
            break;
        }
        case 1: {
            auto circle = test::MakeEnt<CEntCircle>(data);
            circle->SetCircle(At(x, y), 0.04 + (i % 5) * 0.01);
            ent = circle;
            break;
        }
        case 2: {
            auto text = test::MakeEnt<CEntText>(data);
            text->SetText(TEXT_3D(CTextContext("7", 0.05), data.GetDataTables().GetStyleStandard(), At(x, y)));
            ent = text;
            break;
        }
        default: {
            auto line = test::MakeEnt<CEntLine>(data);
            line->SetLine(At(x, y), At(x + 0.07, y + 0.03 * (i % 3)));
            ent = line;
            break;
        }
        }
        ent->SetColor(static_cast<std::int16_t>(1 + i % 7));
        Table().Add(ent.get(), true);
    }
    RegenView(View());
    SelectAll(Doc(), Entities());
    ASSERT_EQ(GetSelectedEntCollection(Doc()).GetNoEnts(), 30'000u);
    ExpectShownAsDisplaced({19.0, 1.0, 0.0}, true);
}

// The preview is drawn at every move from one copy of what the lists recorded; it follows what changes between
// two moves: an entity of the selection edited, the selection itself, the view zoomed.
TEST_F(DisplacedSelection, FollowsEditsTheSelectionAndTheView)
{
    AddEveryKind();
    SelectAll(Doc(), Entities());
    ExpectShownAsDisplaced({12.0, 1.0, 0.0}, true);

    auto* line = dynamic_cast<qor::CEntLine*>(Entities().front());
    ASSERT_NE(line, nullptr);
    {
        const krt::CEventBracket change(Doc().GetQuorSourceEvent());
        line->SetLine(At(2, 0.5), At(7, 4));
    }
    ExpectShownAsDisplaced({12.0, 1.0, 0.0}, true);

    DoSelectEnt(Doc(), Entities()[1], false);
    DoSelectEnt(Doc(), line, false);
    ExpectShownAsDisplaced({12.0, 1.0, 0.0}, true);

    SetViewWindowRect(View(), krt::geom::RECT_2D(kEast - 5.0, kNorth - 5.0, kEast + 35.0, kNorth + 25.0));
    ExpectShownAsDisplaced({12.0, 1.0, 0.0}, true);
    SetViewWindowRect(View(), krt::geom::RECT_2D(kEast - 3.3, kNorth - 2.1, kEast + 64.7, kNorth + 48.9));
    ExpectShownAsDisplaced({12.0, 1.0, 0.0}, true);
}

// Entities out of the window show where a displacement brings them into it; displaced far out of it, as a base
// point typed far from them puts them, they show nothing.
TEST_F(DisplacedSelection, ShowsWhatADisplacementBringsIntoTheWindow)
{
    AddEveryKind();
    SelectAll(Doc(), Entities());
    const double shift = 300.0;
    const krt::geom::RECT_2D window = Window();
    SetViewWindowRect(View(), krt::geom::RECT_2D(window.xmin + shift, window.ymin, window.xmax + shift, window.ymax));
    for (const krt::geom::VECTOR_3D& d :
         {krt::geom::VECTOR_3D{shift, 0.0, 0.0}, krt::geom::VECTOR_3D{shift + 12.0, 1.0, 0.0}})
        ExpectShownAsDisplaced(d, true);

    const QImage before = Picture();
    const krt::Ref<COperationSkeletonMark> far = COperationSkeletonMark::Create(0x00FF00);
    far->AddTransfEntity(At(5, 5), {0.0, 0.0, 0.0}, 1.0, 0.0, GetSelectedEntCollection(Doc()));
    EXPECT_TRUE(WithMark(*far, before) == before);
}

// Survey marks far smaller than a pixel: inserts of a block of short lines and a point, in the block's colour
// or in colours of their own, single and in arrays packed in one pixel or spread over several, upright and
// turned. The view's lists light what the model lights, and so does the dragged selection.
TEST_F(DisplacedSelection, InsertsSmallerThanAPixelShowAsTheModelDrawsThem)
{
    using namespace qor;
    CData& data = *Doc().GetData();
    const auto block = [&](const char* name, std::int16_t second) {
        CBlock* made = AddNewBlock(data, name);
        auto cross = test::MakeEnt<CEntLine>(data);
        cross->SetColor(color::ByBlock);
        cross->SetLine({-0.005, 0, 0}, {0.005, 0, 0});
        made->AddEnt(cross.get());
        auto upright = test::MakeEnt<CEntLine>(data);
        upright->SetColor(second);
        upright->SetLine({0, -0.005, 0}, {0, 0.005, 0});
        made->AddEnt(upright.get());
        auto centre = test::MakeEnt<CEntPnt>(data);
        centre->SetColor(color::ByBlock);
        centre->SetPnt({0, 0, 0});
        made->AddEnt(centre.get());
        return made;
    };
    CBlock* plain = block("CAPOSALDO", color::ByBlock); // one pen
    CBlock* mixed = block("SPIA", 2);                   // two pens: drawn in full
    for (int i = 0; i < 48; ++i) {
        auto insert = test::MakeEnt<CEntInsert>(data);
        TInsertPlacement placement;
        // A pixel is 0.1: every mark lies well inside one, on either side of its middle.
        placement.insertPnt = At(0.52 + 0.7 * (i % 12) + 0.05 * (i % 2), 1.02 + 2.1 * (i / 12) + 0.05 * ((i / 2) % 2));
        placement.rotation = 0.4 * (i % 4);
        if (i % 5 == 0) {
            placement.columns = 3;
            placement.columnSpacing = i % 2 == 0 ? 0.003 : 0.3;
        }
        insert->SetInsert(i % 7 == 3 ? mixed : plain, placement);
        insert->SetColor(static_cast<std::int16_t>(1 + i % 6));
        Table().Add(insert.get(), true);
    }
    RegenView(View());

    const QImage shown = Picture();
    QImage model;
    ASSERT_TRUE(CreateViewDib(Doc(), krt::geom::CProjSys(), Window(), kViewWidth, kViewHeight, model));
    int lit = 0;
    for (int y = 0; y < shown.height(); ++y)
        for (int x = 0; x < shown.width(); ++x)
            lit += shown.pixel(x, y) != shown.pixel(0, 0) ? 1 : 0;
    EXPECT_GT(lit, 40);
    EXPECT_TRUE(shown == model) << Differences(shown, model);

    SelectAll(Doc(), Entities());
    for (const krt::geom::VECTOR_3D& d : {krt::geom::VECTOR_3D{12.0, 1.0, 0.0}, krt::geom::VECTOR_3D{3.0, 4.0, 0.0}})
        ExpectShownAsDisplaced(d, true);
    ExpectShownAsDisplaced({10.43, 0.57, 0.0}, false);
}

// Texts and block inserts, which the preview draws again from what the view recorded of them: readable texts,
// turned and upright; texts smaller than a pixel, inside one pixel and across pixel borders; inserts scaled,
// turned and in arrays, of a block holding a line, a circle and a text of its own. Dragged by whole pixels they
// light the very pixels the displaced entities light drawn from the model; by fractions, near and far, never a
// pixel further from them.
TEST_F(DisplacedSelection, TextsAndInsertsShowWhereTheModelDrawsThem)
{
    using namespace qor;
    CData& data = *Doc().GetData();
    CStyle* standard = data.GetDataTables().GetStyleStandard();
    const auto text = [&](const char* string, double height, const PNT_3D& at, double rotation) {
        auto made = test::MakeEnt<CEntText>(data);
        CTextContext context(string, height);
        context.SetRotate(rotation);
        made->SetText(TEXT_3D(context, standard, at));
        Table().Add(made.get(), true);
    };
    text("Sezione A", 1.5, At(1, 2), 0.0);
    text("Picchetto 14", 0.9, At(2, 6), 0.35);
    text("q", 0.02, At(1.52, 9.53), 0.0);   // inside one pixel
    text("q", 0.04, At(2.48, 9.98), 0.0);   // across the borders of four
    text("q", 0.03, At(3.51, 9.52), 0.7);   // turned, inside one pixel
    text("Quota", 0.25, At(4.5, 9.5), 0.0); // a box of a few pixels

    CBlock* block = AddNewBlock(data, "POZZETTO");
    auto side = test::MakeEnt<CEntLine>(data);
    side->SetLine({-0.8, -0.8, 0}, {0.8, -0.8, 0});
    block->AddEnt(side.get());
    auto ring = test::MakeEnt<CEntCircle>(data);
    ring->SetColor(color::ByBlock);
    ring->SetCircle({0, 0, 0}, 0.6);
    block->AddEnt(ring.get());
    auto label = test::MakeEnt<CEntText>(data);
    label->SetText(TEXT_3D(CTextContext("P", 0.5), standard, {-0.2, -0.25, 0}));
    block->AddEnt(label.get());
    const struct
    {
        PNT_3D at;
        double scale;
        double rotation;
        std::uint16_t columns;
        std::uint16_t rows;
    } inserts[] = {
        {At(10, 3), 1.0, 0.0, 1, 1},
        {At(14.37, 3.81), 1.5, std::numbers::pi / 5, 1, 1},
        {At(10.5, 8), 0.8, 0.2, 3, 2},
    };
    std::int16_t colour = 1;
    for (const auto& [at, scale, rotation, columns, rows] : inserts) {
        auto insert = test::MakeEnt<CEntInsert>(data);
        TInsertPlacement placement;
        placement.insertPnt = at;
        placement.scaleX = placement.scaleY = placement.scaleZ = scale;
        placement.rotation = rotation;
        placement.columns = columns;
        placement.rows = rows;
        placement.columnSpacing = 2.2;
        placement.rowSpacing = 2.4;
        insert->SetInsert(block, placement);
        insert->SetColor(colour++);
        Table().Add(insert.get(), true);
    }
    RegenView(View());
    SelectAll(Doc(), Entities());
    ASSERT_EQ(GetSelectedEntCollection(Doc()).GetNoEnts(), 9u);

    const struct
    {
        krt::geom::VECTOR_3D d;
        bool exact;
    } cases[] = {
        {{0.0, 0.0, 0.0}, true},     {{7.0, -1.0, 0.0}, true},     {{19.3, 12.7, 0.0}, true}, // whole pixels
        {{-0.95, 4.65, 0.0}, false}, {{18.26, 13.44, 0.0}, false}, {{0.33, 0.07, 0.0}, false},
    };
    for (const auto& [d, exact] : cases)
        ExpectShownAsDisplaced(d, exact);
}

} // namespace
