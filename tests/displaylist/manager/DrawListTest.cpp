// Drawing the lists: the interleaved, sliced loop and its resumption, nested lists, sets and fixed inserts
// under culling, chains and fills clipped at the window, and pixels drawn through a real renderer.
#include "ListFixture.h"

#include "displaylist/ents/CDisplayBlockInsert.h"
#include "displaylist/ents/CDisplayEntSet.h"
#include "displaylist/manager/CDisplayList.h"
#include "displaylist/util/IDrawHost.h"
#include "displaylist/util/ThreadCpuTime.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/render/RenderFixture.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <numeric>
#include <set>

using namespace displaylist;
using namespace displaylist::test;
using testing::ElementsAre;

namespace {

constexpr std::uint32_t kVisibleWord = DisplayEntBits::kVisible;

// A display entity that notes its number when drawn.
class Probe final : public CDisplayEnt
{
public:
    Probe(int id, std::vector<int>& drawn, const krt::geom::RECT_2D& region = {0, 0, 1, 1}, qor::CEnt* ent = nullptr)
        : CDisplayEnt(ent, kVisibleWord), m_id(id), m_drawn(drawn)
    {
        m_region = region;
    }
    void Draw(TDrawContext& ctx, bool highlight) override
    {
        CDisplayEnt::Draw(ctx, highlight);
        m_drawn.push_back(m_id);
    }

private:
    int m_id;
    std::vector<int>& m_drawn;
};

// The resume state a drawing manager keeps for the loop, and what immediate drawing it was asked for.
class FakeHost final : public IDrawHost
{
public:
    TResumePosition GetListResumePosition() const override { return position; }
    void SetListResumePosition(TResumePosition p) override { position = p; }
    std::vector<CDisplayEnt*>& GetListOrderVector() override { return order; }
    void SetListInterrupted(bool on) override { interrupted = on; }
    void DrawEntDirect(qor::CEnt*, CDisplayListVisitor*, bool) override { ++direct; }
    void DrawTextEntDirect(qor::CEnt*, CDisplayListVisitor*) override {}
    void DrawText(qor::CEnt*, const qor::TEXT_3D&, CDisplayListVisitor*, bool) override {}
    void DrawComplexLineEnt(qor::CEnt*, CDisplayListVisitor*, bool) override {}
    void DrawComplexPolylineEnt(qor::CEnt*, std::span<const krt::geom::PNT_3D>, std::uint8_t, bool,
                                CDisplayListVisitor*) override
    {}
    void DrawImageInView(const qor::CEnt*, bool) override {}
    void DrawPntCld(qor::CEnt*, render::IRenderer*) override {}
    void DrawTris(qor::CEnt*, render::IRenderer*) override {}
    void AddFixedInserts(const std::vector<qor::CEnt*>&) override {}

    TResumePosition position;
    std::vector<CDisplayEnt*> order;
    bool interrupted = false;
    int direct = 0;
};

// A thread clock that moves 150 ms at every reading.
std::uint64_t g_now = 0;
TThreadTimes SteppingClock()
{
    g_now += 1500000;
    return {g_now, 0};
}
// One that stands still: no draw runs out of time.
TThreadTimes StillClock()
{
    return {g_now, 0};
}

class Drawing : public Lists
{
protected:
    void Fill(CDisplayList& list, int n)
    {
        for (int i = 0; i < n; ++i)
            list.Append(new Probe(i, drawn));
    }
    // A model entity with a handle of its own, as every entity of a document has: the pass it is drawn in. Handles
    // far apart (as a drawing read from a file may give them) fall in passes that do not follow the list.
    qor::CEnt* NewEnt(bool scattered = false)
    {
        ents.push_back(Data().GetObjectFactory()->Create<qor::CEntLine>());
        if (scattered)
            ents.back()->SetHandle(1 + (ents.size() - 1) * 409);
        return ents.back().get();
    }
    // Ids of probes given in list order, put pass by pass as a whole draw's interleaved passes draw them.
    static std::vector<int> ByPass(std::vector<int> ids, const std::vector<krt::Ref<qor::CEnt>>& of)
    {
        std::stable_sort(ids.begin(), ids.end(), [&](int a, int b) {
            return CDisplayEnt::PassOfHandle(of[a]->GetHandle()) < CDisplayEnt::PassOfHandle(of[b]->GetHandle());
        });
        return ids;
    }
    TDrawContext Context(bool resumable)
    {
        TDrawContext ctx;
        ctx.host = &host;
        ctx.viewport = &lists->GetWndVpt();
        ctx.window = lists->GetLocalOriginStack();
        ctx.clipRect = {0, 0, 100, 100};
        ctx.resumable = resumable;
        return ctx;
    }
    std::vector<int> drawn;
    FakeHost host;
    std::vector<krt::Ref<qor::CEnt>> ents;
};

} // namespace

// A list long enough for a draw to be cut short is drawn in interleaved passes: pass by pass, by a mix of each
// entity's handle, each pass in list order, so that the order of two entities is the same whatever else the list
// holds. A shorter list, and a nested one whatever the context says, are drawn in list order.
TEST_F(Drawing, LongListsAreDrawnPassByPassWhateverElseTheyHold)
{
    CDisplayList list;
    for (int i = 0; i < 40; ++i)
        list.Append(new Probe(i, drawn, {0, 0, 1, 1}, NewEnt(true)));
    std::vector<int> inOrder(40);
    std::iota(inOrder.begin(), inOrder.end(), 0);
    TDrawContext ctx = Context(true);
    lists->DrawList(ctx, false, false, false, list, 0);
    EXPECT_EQ(drawn, ByPass(inOrder, ents));
    EXPECT_NE(drawn, inOrder);

    // Taken out of the list, the first entity leaves the others' order as it was.
    CDisplayEnt* first = list.First();
    list.Unlink(first);
    delete first;
    std::vector<int> without = drawn;
    std::erase(without, 0);
    drawn.clear();
    TDrawContext again = Context(true);
    lists->DrawList(again, false, false, false, list, 0);
    EXPECT_EQ(drawn, without);

    for (const auto& [count, nested] : {std::pair{31, false}, std::pair{40, true}}) {
        drawn.clear();
        CDisplayList other;
        for (int i = 0; i < count; ++i)
            other.Append(new Probe(i, drawn, {0, 0, 1, 1}, NewEnt()));
        TDrawContext ctx2 = Context(true);
        lists->DrawList(ctx2, nested, false, false, other, 0);
        std::vector<int> listOrder(static_cast<std::size_t>(count));
        std::iota(listOrder.begin(), listOrder.end(), 0);
        EXPECT_EQ(drawn, listOrder) << count << (nested ? " nested" : "");
    }
}

TEST_F(Drawing, ASlicedDrawResumesWhereItStopped)
{
    CDisplayList list;
    Fill(list, 30000);
    const ThreadTimesClock old = SetThreadTimesClock(&SteppingClock);
    TDrawContext first = Context(true);
    first.startUser = GetThreadTimes().user;
    lists->DrawList(first, false, false, false, list, 0);
    EXPECT_TRUE(host.interrupted);
    EXPECT_EQ(drawn.size(), 20000u) << "stopped at the second time check, past 200 ms";

    TDrawContext second = Context(true);
    second.startUser = GetThreadTimes().user;
    lists->DrawList(second, false, false, false, list, 0);
    SetThreadTimesClock(old);
    EXPECT_FALSE(host.interrupted);
    EXPECT_EQ(drawn.size(), 30000u);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 30000u) << "each entity once";
    EXPECT_EQ(host.position.index, 0u);
    EXPECT_TRUE(host.order.empty());
}

// The display entities a sliced draw had put in order are freed before it resumes (the lists were built
// again): the resumed draw never reads that order, and draws the list it is given from its start, each entity once.
TEST_F(Drawing, AResumedDrawNeverReadsTheOrderOfFreedEntities)
{
    auto list = std::make_unique<CDisplayList>();
    Fill(*list, 30000);
    const ThreadTimesClock old = SetThreadTimesClock(&SteppingClock);
    TDrawContext first = Context(true);
    first.startUser = GetThreadTimes().user;
    lists->DrawList(first, false, false, false, *list, 0);
    ASSERT_TRUE(host.interrupted);
    ASSERT_FALSE(host.order.empty());

    list.reset();
    lists->ReleaseAll();
    list = std::make_unique<CDisplayList>();
    Fill(*list, 30000);
    drawn.clear();
    SetThreadTimesClock(&StillClock);
    TDrawContext second = Context(true);
    second.startUser = GetThreadTimes().user;
    lists->DrawList(second, false, false, false, *list, 0);
    SetThreadTimesClock(old);
    EXPECT_FALSE(host.interrupted);
    EXPECT_EQ(drawn.size(), 30000u);
    EXPECT_EQ(std::set<int>(drawn.begin(), drawn.end()).size(), 30000u);
}

TEST_F(Drawing, CullingSkipsWhatMissesTheClipRectangle)
{
    CDisplayList list;
    list.Append(new Probe(0, drawn, {10, 10, 20, 20}));
    list.Append(new Probe(1, drawn, {200, 200, 210, 210}));
    TDrawContext ctx = Context(false);
    lists->DrawList(ctx, false, false, true, list, 0);
    EXPECT_THAT(drawn, ElementsAre(0));
    EXPECT_EQ(ctx.countdown, 9999) << "only the drawn entity counts";
}

TEST_F(Drawing, ACulledListOfTheManagerDrawsWhatMeetsTheWindowInListOrder)
{
    // A drawing's list answered by the spatial index (a small window), walked and tested (a large share of the
    // drawing) or walked whole (everything inside): the same entities in the same order each time, in list order
    // or, by a draw that may be cut short, pass by pass.
    CDisplayList& list = *lists->NewList(drawing);
    std::vector<krt::geom::RECT_2D> regions;
    for (int i = 0; i < 100; ++i) {
        const double x = (i * 37) % 100, y = (i * 53) % 100; // scattered, so that list order is not place order
        regions.push_back({x, y, x + 0.5, y + 0.5});
        list.Append(new Probe(i, drawn, regions.back(), NewEnt(true)));
    }
    for (const krt::geom::RECT_2D& clip : {krt::geom::RECT_2D{10, 10, 30, 30}, krt::geom::RECT_2D{20, 0, 100, 70},
                                           krt::geom::RECT_2D{-1, -1, 101, 101}}) {
        SCOPED_TRACE(testing::Message() << clip.xmin << "," << clip.ymin << " " << clip.xmax << "," << clip.ymax);
        std::vector<int> expected;
        for (int i = 0; i < 100; ++i)
            if (regions[i].intersect(clip))
                expected.push_back(i);
        ASSERT_FALSE(expected.empty());
        for (const bool resumable : {false, true}) {
            drawn.clear();
            TDrawContext ctx = Context(resumable);
            ctx.clipRect = clip;
            lists->DrawList(ctx, false, false, true, list, 0);
            EXPECT_EQ(drawn, resumable ? ByPass(expected, ents) : expected) << resumable;
            if (resumable) {
                EXPECT_NE(drawn, expected);
            }
        }
    }
}

TEST_F(Drawing, ASetDrawsAllItsChildrenUnlessCulledWithItsRectangle)
{
    std::vector<std::unique_ptr<CDisplayEnt>> children;
    children.push_back(std::make_unique<Probe>(0, drawn, krt::geom::RECT_2D(0, 0, 10, 10)));
    children.push_back(std::make_unique<Probe>(1, drawn, krt::geom::RECT_2D(50, 50, 60, 60)));
    CDisplayEntSet set(nullptr, kVisibleWord, std::move(children));
    EXPECT_EQ(set.GetRegion(), krt::geom::RECT_2D(0, 0, 60, 60));

    TDrawContext ctx = Context(false);
    ctx.clipRect = {-1, -1, 5, 5};
    ASSERT_TRUE(set.Intersects(1.0, ctx.clipRect));
    set.Draw(ctx, false);
    EXPECT_THAT(drawn, ElementsAre(0));
    // Inside a block the list is drawn without culling, with a moved clip rectangle: every child.
    drawn.clear();
    ctx.clipRect = {-100, -100, 100, 100};
    set.Draw(ctx, false);
    EXPECT_THAT(drawn, ElementsAre(0, 1));
    set.SetSelected(true);
    EXPECT_TRUE(set.IsSelected());
    EXPECT_TRUE(set.GetChildren()[1]->IsSelected());
}

TEST_F(Drawing, FixedInsertRegionIsHeldInPixelsAboutItsInsertionPoint)
{
    // Measured at 2 units a pixel: (48, 48)-(54, 52) about (50, 50) is (-1, -1)-(2, 1) pixels.
    CDisplayBlockFixedInsert fixed(nullptr, kVisibleWord, {50, 50, 0}, 2.0, {48, 48, 54, 52}, false);
    EXPECT_EQ(fixed.RegionAt(1.0), krt::geom::RECT_2D(49, 49, 52, 51));
    const krt::geom::RECT_2D probe(53, 50, 55, 51);
    EXPECT_TRUE(fixed.Intersects(2.0, probe));
    EXPECT_FALSE(fixed.Intersects(1.0, probe));
    EXPECT_TRUE(fixed.IsInside(1.0, {48, 48, 53, 52}));
    krt::geom::RECT_2D extent;
    fixed.AddToRegion(extent);
    EXPECT_EQ(extent, krt::geom::RECT_2D(50, 50, 50, 50));
}

TEST_F(Drawing, ChainsBreakAtGapsAndFillsKeepTheirAreaInside)
{
    // The middle segment lies far outside the cell window: no chord joins the two visible ends.
    auto* polyline = Add<qor::CEntPolyline3D>();
    std::vector<qor::CVertex3D> vertices;
    for (const krt::geom::PNT_3D& p : {krt::geom::PNT_3D{0, 0, 0}, {1e8, 0, 0}, {1e8, 10, 0}, {0, 10, 0}})
        vertices.push_back({p});
    polyline->SetCtrlPnts(std::move(vertices));
    auto* solid = Add<qor::CEntSolid>();
    solid->SetSolid({{{10, 10}, {1e8, 10}, {1e8, 20}, {10, 20}}}, 0.0);
    Build();
    const auto* set = dynamic_cast<const CDisplayEntSet*>(lists->FindDisplayEnt(polyline));
    ASSERT_NE(set, nullptr);
    EXPECT_EQ(set->GetChildren().size(), 2u);
    const CDisplayEnt* fill = lists->FindDisplayEnt(solid);
    ASSERT_NE(fill, nullptr);
    const krt::geom::RECT_2D& window = lists->GetLocalOriginStack()->GetWindow();
    EXPECT_NEAR(fill->GetRegion().xmax, window.xmax, window.width() * 1e-9);
    EXPECT_NEAR(fill->GetRegion().ymin, 10, kCell);
    EXPECT_NEAR(fill->GetRegion().ymax, 20, kCell);
}

TEST_F(Drawing, LinesAndFillsReachThePixels)
{
    render::test::EnsureGuiApplication();
    AddLine(10, 50, 44, 50);
    auto* solid = Add<qor::CEntSolid>();
    solid->SetSolid({{{60, 10}, {80, 10}, {80, 30}, {60, 30}}}, 0.0);
    render::test::Surface surface;
    DrawInto(surface);

    EXPECT_TRUE(surface.Lit(20, 50));
    EXPECT_TRUE(surface.Lit(44, 50));
    EXPECT_FALSE(surface.Lit(20, 52));
    EXPECT_FALSE(surface.Lit(50, 50));
    EXPECT_TRUE(surface.Lit(70, 80)) << "inside the filled solid";
    EXPECT_FALSE(surface.Lit(70, 60));
}

// Nodes moved again and again into the same place (entities put back by undo) keep the list's ranks growing
// along it, also once the room between two neighbours is used up.
TEST(DisplayListOrder, MovedNodesKeepRanksInListOrder)
{
    std::vector<int> drawn;
    CDisplayList list;
    std::vector<CDisplayEnt*> nodes;
    for (int i = 0; i < 40; ++i) {
        nodes.push_back(new Probe(i, drawn));
        list.Append(nodes.back());
    }
    // From the last node down, each goes right after the first one: 0, 2, 3, ..., 39, 1.
    for (int i = 39; i >= 2; --i)
        list.MoveBefore(nodes[i], nodes[0]->Next());
    std::vector<CDisplayEnt*> expected{nodes[0]};
    for (int i = 2; i < 40; ++i)
        expected.push_back(nodes[i]);
    expected.push_back(nodes[1]);
    std::vector<CDisplayEnt*> order;
    for (CDisplayEnt* ent = list.First(); ent; ent = ent->Next()) {
        if (!order.empty()) {
            EXPECT_LT(order.back()->GetRank(), ent->GetRank()) << order.size();
        }
        order.push_back(ent);
    }
    EXPECT_EQ(order, expected);
    EXPECT_EQ(list.GetCount(), 40u);
    EXPECT_EQ(list.Last(), nodes[1]);
    // Before the first node, and an append after all that.
    list.MoveBefore(nodes[5], list.First());
    EXPECT_EQ(list.First(), nodes[5]);
    EXPECT_LT(nodes[5]->GetRank(), nodes[0]->GetRank());
    auto* appended = new Probe(40, drawn);
    list.Append(appended);
    EXPECT_LT(nodes[1]->GetRank(), appended->GetRank());
}
