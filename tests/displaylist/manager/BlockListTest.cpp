// Block inserts: one shared list per appearance found by its key, what the entities of a block inherit from
// their insert, and arrays.
#include "ListFixture.h"

#include "displaylist/ents/CDisplayBlock.h"
#include "displaylist/ents/CDisplayBlockInsert.h"
#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/geometry/ProjSys.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

#include <cmath>
#include <map>

using namespace displaylist;
using namespace displaylist::test;
using testing::ElementsAre;

namespace {

class Blocks : public Lists
{
protected:
    qor::CBlock* NewBlock(const char* name)
    {
        krt::Ref<qor::CBlock> block = qor::CBlock::Create(name);
        qor::GetMainBlockTable(Data())->Add(block.get());
        return block.get();
    }
    qor::CEntLine* AddBlockLine(qor::CBlock* block, qor::CLayer* layer, std::int16_t colour, double y)
    {
        krt::Ref<qor::CEntLine> line = Data().GetObjectFactory()->Create<qor::CEntLine>();
        line->SetLayer(layer);
        line->SetLtype(Data().GetLtypeByLayer());
        line->SetColor(colour);
        line->SetLine({0, y, 0}, {10, y, 0});
        block->GetEntTable().Add(line.get());
        return line.get();
    }
    qor::CEntInsert* AddInsert(qor::CBlock* block, double x, double y, std::int16_t colour = qor::color::ByLayer,
                               std::uint16_t columns = 1, std::uint16_t rows = 1)
    {
        auto* insert = Add<qor::CEntInsert>();
        qor::TInsertPlacement placement;
        placement.insertPnt = {x, y, 0};
        placement.columns = columns;
        placement.rows = rows;
        placement.columnSpacing = 20;
        placement.rowSpacing = 30;
        insert->SetInsert(block, placement);
        insert->SetColor(colour);
        return insert;
    }
    CDisplayBlockInsert& InsertOf(const qor::CEnt* insert)
    {
        CDisplayEnt* d = lists->FindDisplayEnt(insert);
        EXPECT_TRUE(d && d->IsInsert());
        return *static_cast<CDisplayBlockInsert*>(d);
    }
    // The words of the block list of an insert, in block order.
    std::vector<std::uint32_t> Colours(const qor::CEnt* insert)
    {
        std::vector<std::uint32_t> colours;
        const CDisplayBlock* block = InsertOf(insert).GetBlock();
        EXPECT_NE(block, nullptr);
        if (block)
            for (const CDisplayEnt* d = block->GetList().First(); d; d = d->Next())
                colours.push_back(IsDisplayEntVisible(d->GetWord()) ? GetDisplayEntRGB(d->GetWord()) : 0);
        return colours;
    }
};

} // namespace

TEST_F(Blocks, InheritanceFollowsTheInsert)
{
    qor::CLayer* l = qor::AddNewLayer(Data(), "L");
    l->SetColor(5);
    qor::CLayer* m = qor::AddNewLayer(Data(), "M");
    m->SetColor(4);
    qor::CBlock* block = NewBlock("B");
    qor::CLayer* zero = Data().GetLayer0();
    AddBlockLine(block, zero, qor::color::ByBlock, 0);
    AddBlockLine(block, zero, qor::color::ByLayer, 1);
    qor::CEntLine* c = AddBlockLine(block, m, qor::color::ByLayer, 2);
    AddBlockLine(block, m, 1, 3);
    qor::CEntInsert* insert = AddInsert(block, 50, 50, 3);
    insert->SetLayer(l);
    Build();
    EXPECT_THAT(Colours(insert), ElementsAre(Rgb(3), Rgb(5), Rgb(4), Rgb(1)));

    drawing->SetColor(6);
    drawing->SetUseColor(true);
    lists->Invalidate();
    Build();
    EXPECT_THAT(Colours(insert), ElementsAre(Rgb(6), Rgb(6), Rgb(6), Rgb(6)));

    drawing->SetUseColor(false);
    l->SetOff(true);
    lists->Invalidate();
    Build();
    // a and b take the insert's layer and vanish; c and d keep theirs. The insert itself is off: not picked.
    EXPECT_THAT(Colours(insert), ElementsAre(0u, 0u, Rgb(4), Rgb(1)));
    EXPECT_FALSE(InsertOf(insert).IsVisible());
    render::test::EnsureGuiApplication();
    render::test::Surface surface;
    DrawInto(surface);
    // Lines at y 50 to 53 from x 50: a and b are gone, c and d are drawn.
    EXPECT_FALSE(surface.Lit(55, 50));
    EXPECT_FALSE(surface.Lit(55, 49));
    EXPECT_TRUE(surface.Lit(55, 48));
    EXPECT_TRUE(surface.Lit(55, 47));
    (void)c;
}

TEST_F(Blocks, OneListPerAppearance)
{
    qor::CBlock* block = NewBlock("B");
    AddBlockLine(block, Data().GetLayer0(), qor::color::ByBlock, 0);
    std::vector<qor::CEntInsert*> inserts;
    for (int i = 0; i < 50; ++i)
        inserts.push_back(AddInsert(block, i, 10, 3));
    qor::CEntInsert* red = AddInsert(block, 0, 80, 1);
    Build();
    EXPECT_EQ(lists->GetBlockCache().Size(), 2u);
    const CDisplayBlock* shared = InsertOf(inserts[0]).GetBlock();
    for (const qor::CEntInsert* insert : inserts)
        EXPECT_EQ(InsertOf(insert).GetBlock(), shared);
    EXPECT_NE(InsertOf(red).GetBlock(), shared);
    EXPECT_THAT(Colours(red), ElementsAre(Rgb(1)));

    // Each insert covers its own place: the shared list is moved to its insertion point.
    EXPECT_NEAR(InsertOf(inserts[7]).GetRegion().xmin, 7, kCell);
    EXPECT_NEAR(InsertOf(inserts[7]).GetRegion().xmax, 17, kCell);
    EXPECT_NEAR(InsertOf(inserts[7]).GetRegion().ymin, 10, kCell);

    // Changing one insert's colour gives it a list of its own; the last insert of an appearance takes it away.
    inserts[3]->SetColor(2);
    EXPECT_THAT(Colours(inserts[3]), ElementsAre(Rgb(2)));
    EXPECT_EQ(lists->GetBlockCache().Size(), 3u);
    drawing->GetEntTable().Remove(red);
    EXPECT_EQ(lists->GetBlockCache().Size(), 2u);
}

TEST_F(Blocks, ArrayCoversEveryCell)
{
    qor::CBlock* block = NewBlock("B");
    AddBlockLine(block, Data().GetLayer0(), qor::color::ByLayer, 0);
    qor::CEntInsert* insert = AddInsert(block, 5, 5, qor::color::ByLayer, 3, 2);
    // An attribute 5 high standing at 10 above the line, in the block's coordinates.
    krt::Ref<qor::CEntAttrib> attrib = Data().GetObjectFactory()->Create<qor::CEntAttrib>();
    attrib->SetLayer(Data().GetLayer0());
    attrib->SetText(qor::TEXT_3D(qor::CTextContext("H", 5.0), qor::GetStyleStandard(Data()), {0, 10, 0}));
    insert->AddAttrib(attrib.get());
    Build();
    CDisplayBlockInsert& d = InsertOf(insert);
    EXPECT_EQ(d.GetCells().size(), 6u);
    EXPECT_EQ(d.GetChildren().size(), 1u);
    // Columns every 20 from x 5, rows every 30 from y 5; each cell's line is 10 long, and the attribute stands
    // in every cell: up to 50 in the upper row.
    EXPECT_NEAR(d.GetRegion().xmin, 5, kCell);
    EXPECT_NEAR(d.GetRegion().xmax, 55, kCell);
    EXPECT_NEAR(d.GetRegion().ymax, 50, 0.5);
    EXPECT_TRUE(d.Intersects(1.0, {40, 30, 50, 40}));
    EXPECT_TRUE(d.Intersects(1.0, {46, 46, 47, 47}));
}

// A change of tens of thousands of inserts makes those whose appearance is built already on several threads:
// the lists of a fresh build, each appearance counted once for every insert that shows it, and none left behind.
TEST_F(Blocks, ALargeChangeOfInsertsGivesTheListsOfAFreshBuild)
{
    qor::CBlock* tree = NewBlock("Albero");
    AddBlockLine(tree, Data().GetLayer0(), qor::color::ByBlock, 0);
    AddBlockLine(tree, Data().GetLayer0(), 3, 4);
    qor::CBlock* inner = NewBlock("Interno");
    AddBlockLine(inner, Data().GetLayer0(), qor::color::ByLayer, 0);
    qor::CBlock* nesting = NewBlock("Esterno");
    krt::Ref<qor::CEntInsert> nested = Data().GetObjectFactory()->Create<qor::CEntInsert>();
    nested->SetLayer(Data().GetLayer0());
    nested->SetLtype(Data().GetLtypeByLayer());
    nested->SetInsert(inner, qor::TInsertPlacement{});
    nesting->GetEntTable().Add(nested.get());
    qor::CLayer* trees = qor::AddNewLayer(Data(), "Alberi");
    trees->SetColor(5);

    std::vector<qor::CEntBlockInsert*> inserts;
    for (int i = 0; i < 36'000; ++i) {
        const double x = i % 300 * 15.0, y = i / 300 * 12.0;
        qor::CEntBlockInsert* insert = nullptr;
        if (i % 101 == 0) {
            auto* fixed = Add<qor::CEntFixedInsert>();
            qor::TInsertPlacement placement;
            placement.insertPnt = {x, y, 0};
            fixed->SetInsert(tree, placement);
            insert = fixed;
        } else {
            insert =
                AddInsert(i % 13 == 0 ? nesting : tree, x, y,
                          i % 5 == 0 ? static_cast<std::int16_t>(1 + i % 3) : qor::color::ByLayer, i % 7 == 0 ? 2 : 1);
        }
        if (i % 4 == 0)
            insert->SetLayer(trees);
        if (i % 6 == 0) {
            krt::Ref<qor::CEntAttrib> attrib = Data().GetObjectFactory()->Create<qor::CEntAttrib>();
            attrib->SetLayer(Data().GetLayer0());
            attrib->SetText(qor::TEXT_3D(qor::CTextContext("12", 2.0), qor::GetStyleStandard(Data()), {0, 5, 0}));
            insert->AddAttrib(attrib.get());
        }
        inserts.push_back(insert);
    }
    Build();
    ASSERT_GT(lists->GetBlockCache().Size(), 4u);

    // All moved in one change, some of them taking a colour that no insert showed before (an appearance to
    // build on the calling thread) and some a colour that others show already.
    {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        qor::CEntMoveVisitor move({7.25, -3.5, 0.0}, Data().GetObjectFactory());
        for (std::size_t i = 0; i < inserts.size(); ++i) {
            inserts[i]->Accept(move);
            if (i % 11 == 0)
                inserts[i]->SetColor(static_cast<std::int16_t>(i % 2 ? 6 : 2));
        }
    }
    ASSERT_TRUE(lists->IsValid()) << "applied in place";
    const krt::Ref<CDisplayListManager> fresh = krt::Ref<CDisplayListManager>::Adopt(NewManager());
    Build(*fresh);
    EXPECT_EQ(Rows(*lists), Rows(*fresh));
    EXPECT_EQ(lists->GetBlockCache().Size(), fresh->GetBlockCache().Size());

    // The cache holds no reference: each appearance is held once by each insert drawn with it.
    std::map<const CDisplayBlock*, std::int32_t> shown;
    std::size_t sameAsFresh = 0;
    for (const qor::CEntBlockInsert* insert : inserts) {
        const CDisplayEnt* d = lists->FindDisplayEnt(insert);
        ASSERT_TRUE(d && d->IsInsert());
        const CDisplayBlock* block = static_cast<const CDisplayBlockInsert*>(d)->GetBlock();
        const CDisplayEnt* f = fresh->FindDisplayEnt(insert);
        const CDisplayBlock* freshBlock = static_cast<const CDisplayBlockInsert*>(f)->GetBlock();
        ASSERT_EQ(block == nullptr, freshBlock == nullptr);
        if (!block)
            continue;
        ++shown[block];
        sameAsFresh += block->GetKey() == freshBlock->GetKey() && IsSameDisplayBlock(*block, *freshBlock);
    }
    std::size_t withBlock = 0;
    for (const auto& [block, count] : shown) {
        EXPECT_EQ(block->GetReferenceCount(), count);
        withBlock += static_cast<std::size_t>(count);
    }
    EXPECT_EQ(sameAsFresh, withBlock);
    lists->ReleaseAll();
    EXPECT_EQ(lists->GetBlockCache().Size(), 0u) << "every appearance released with its last insert";
}

TEST_F(Blocks, InsertsThatCannotShareAreDrawnFromTheModel)
{
    qor::CBlock* inner = NewBlock("Inner");
    AddBlockLine(inner, Data().GetLayer0(), qor::color::ByLayer, 0);
    qor::CBlock* outer = NewBlock("Outer");
    krt::Ref<qor::CEntInsert> nested = Data().GetObjectFactory()->Create<qor::CEntInsert>();
    nested->SetLayer(Data().GetLayer0());
    nested->SetLtype(Data().GetLtypeByLayer());
    qor::TInsertPlacement at;
    nested->SetInsert(inner, at);
    outer->GetEntTable().Add(nested.get());
    qor::CEntInsert* insert = AddInsert(outer, 20, 20);
    Build();
    EXPECT_TRUE(IsComplexInsert(*insert));
    const CDisplayBlockInsert& d = InsertOf(insert);
    EXPECT_EQ(d.GetBlock(), nullptr);
    EXPECT_NEAR(d.GetRegion().xmin, 20, kCell) << "its region from the boundary computer";
    EXPECT_NEAR(d.GetRegion().xmax, 30, kCell);
}

// In a tilted view an insert's region is the box of its block's circle as the view projects it: for an insert that
// draws its shared list, the box of the list's chords; for one drawn from the model (seen from below in its entity
// system), measured by the boundary computer, the exact box, also where the circle's points furthest along the world
// axes project well inside it.
TEST_F(Blocks, InsertsCoverTheirCircleAsATiltedViewProjectsIt)
{
    qor::CBlock* block = NewBlock("Anello");
    krt::Ref<qor::CEntCircle> circle = Data().GetObjectFactory()->Create<qor::CEntCircle>();
    circle->SetLayer(Data().GetLayer0());
    circle->SetLtype(Data().GetLtypeByLayer());
    circle->SetCircle({0, 0, 0}, 10);
    block->GetEntTable().Add(circle.get());
    qor::CEntInsert* listed = AddInsert(block, 20, 30);
    qor::CEntInsert* fromModel = AddInsert(block, 20, 30);
    fromModel->SetExtrusion({0, 0, -1}); // the entity system turns x and z over: the centre is at world (-20, 30, 0)
    krt::geom::CProjSys view;
    ASSERT_TRUE(krt::geom::CViewSys::Set3DView(view, static_cast<int>(krt::geom::Preset3DView::SouthEastIso)));
    lists->SetProjSys(view);
    Build();
    struct Case
    {
        const char* name;
        const qor::CEnt* insert;
        krt::geom::PNT_3D centre;
        bool hasList;
        double tolerance; // chords fall short of the circle by a fraction of a pixel
    };
    const Case cases[] = {
        {"drawing its list", listed, {20, 30, 0}, true, 0.1},
        {"drawn from the model", fromModel, {-20, 30, 0}, false, kCell},
    };
    // A circle parallel to the world's XY plane reaches r times the length of each view axis's XY part.
    const auto reach = [](const krt::geom::VECTOR_3D& axis) { return 10 * std::hypot(axis.x, axis.y); };
    const double rx = reach(view.GetXAxis()), ry = reach(view.GetYAxis());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const CDisplayBlockInsert& d = InsertOf(c.insert);
        EXPECT_EQ(d.GetBlock() != nullptr, c.hasList);
        krt::geom::PNT_2D centre;
        ASSERT_TRUE(view.ProjectToPlane(c.centre, centre));
        const krt::geom::RECT_2D& region = d.GetRegion();
        EXPECT_NEAR(region.xmin, centre.x - rx, c.tolerance);
        EXPECT_NEAR(region.xmax, centre.x + rx, c.tolerance);
        EXPECT_NEAR(region.ymin, centre.y - ry, c.tolerance);
        EXPECT_NEAR(region.ymax, centre.y + ry, c.tolerance);
    }
}

// A fixed insert draws its block one unit a pixel: found by a window before any draw, where it stands after a
// move, and at the size of the pixels after a zoom.
TEST_F(Blocks, AFixedInsertIsFoundWhereItStandsAtThePixelSize)
{
    qor::CBlock* block = NewBlock("Simbolo");
    AddBlockLine(block, Data().GetLayer0(), qor::color::ByLayer, 0); // 10 pixels long
    auto* fixed = Add<qor::CEntFixedInsert>();
    qor::TInsertPlacement placement;
    placement.insertPnt = {50, 50, 0};
    fixed->SetInsert(block, placement);
    const auto inside = [&](const krt::geom::RECT_2D& rect) {
        for (const CDisplayEnt* d : lists->FindDisplayEntsInside(rect))
            if (d->GetEnt() == fixed)
                return true;
        return false;
    };
    const auto met = [&](const krt::geom::RECT_2D& rect) {
        for (const CDisplayEnt* d : lists->FindDisplayEnts(rect))
            if (d->GetEnt() == fixed)
                return true;
        return false;
    };
    const double length = 10 * lists->GetWndVpt().GetPixelSize();
    EXPECT_TRUE(inside({49, 49, 51 + length, 51}));
    EXPECT_FALSE(inside({49, 49, 49 + length, 51}));
    EXPECT_TRUE(met({45 + length, 49, 60 + length, 51}));

    placement.insertPnt = {20, 30, 0};
    fixed->SetInsert(block, placement);
    EXPECT_FALSE(met({45, 45, 55, 55}));
    EXPECT_TRUE(inside({19, 29, 21 + length, 31}));

    // Zoomed out twice: the same ten pixels cover twice the length.
    lists->GetWndVpt() = krt::geom::CWndVpt(krt::geom::RECT_2D(0, 0, 200, 200), 101, 101);
    lists->RecalcRegions();
    const double zoomed = 10 * lists->GetWndVpt().GetPixelSize();
    ASSERT_NEAR(zoomed, 2 * length, 1e-9);
    EXPECT_FALSE(inside({19, 29, 21 + length, 31}));
    EXPECT_TRUE(inside({19, 29, 21 + zoomed, 31}));
    EXPECT_TRUE(met({19 + 1.5 * length, 29, 21 + 1.5 * length, 31}));
}
