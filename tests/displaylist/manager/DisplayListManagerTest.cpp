// The lists of a document: what a build makes, how a change is applied entity by entity and gives what a
// full build gives, what an event or a shade mode asks for (in place, a rebuild, a re-sort), the spatial index's
// answers in display order, and when a build may be skipped.
#include "ListFixture.h"

#include "displaylist/factory/CFlatDisplayEntFactory.h"
#include "displaylist/iter/IDisplayEntIterator.h"
#include "platform/entityops/CEntTransformVisitor.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/model/tables/TableFunctions.h"
#include "view/fonts/CFontVect.h"

#include <gmock/gmock.h>

#include <functional>
#include <map>
#include <random>
#include <string>
#include <typeinfo>

using namespace displaylist;
using namespace displaylist::test;
using testing::ElementsAre;

namespace {

std::vector<const qor::CEnt*> EntsOf(const std::vector<CDisplayEnt*>& found)
{
    std::vector<const qor::CEnt*> ents;
    for (const CDisplayEnt* d : found)
        ents.push_back(d->GetEnt());
    return ents;
}

} // namespace

TEST_F(Lists, BuildMakesOneDisplayEntityPerVisibleEntity)
{
    qor::CLayer* frozen = qor::AddNewLayer(Data(), "Gelato");
    frozen->SetFrozen(true);
    qor::CEntLine* line = AddLine(10, 20, 30, 40);
    auto* point = Add<qor::CEntPnt>();
    point->SetPnt({50, 50, 0});
    qor::CEntLine* hidden = AddLine(0, 0, 1, 1);
    hidden->SetLayer(frozen);
    // An empty drawing gets no list.
    Data().GetDrawingManager().AddDrawing(0, "Vuoto", true, false, false, false);
    Build();

    ASSERT_EQ(lists->GetLists().size(), 1u);
    EXPECT_EQ(lists->GetNoDisplayEnts(), 2u);
    EXPECT_EQ(lists->FindDisplayEnt(hidden), nullptr);
    const CDisplayEnt* d = lists->FindDisplayEnt(line);
    ASSERT_NE(d, nullptr);
    EXPECT_NEAR(d->GetRegion().xmin, 10, kCell);
    EXPECT_NEAR(d->GetRegion().ymax, 40, kCell);
    // Layer 0 is white: index 7 as the document palette's RGB value, visible, not selected.
    EXPECT_EQ(GetDisplayEntRGB(d->GetWord()), Rgb(7));
    EXPECT_TRUE(d->IsVisible());
    EXPECT_FALSE(d->IsSelected());
    EXPECT_NEAR(lists->FindDisplayEnt(point)->GetRegion().center().x, 50, kCell);
    EXPECT_NEAR(lists->FindDisplayEnt(point)->GetRegion().center().y, 50, kCell);
}

TEST_F(Lists, ChangesAppliedOneByOneGiveTheListsOfAFullBuild)
{
    std::vector<qor::CEntLine*> lines;
    for (int i = 0; i < 20; ++i)
        lines.push_back(AddLine(i, 0, i, 50));
    qor::CLayer* frozen = qor::AddNewLayer(Data(), "Gelato");
    frozen->SetFrozen(true);
    qor::CDrawing* second = Data().GetDrawingManager().AddDrawing(0, "Strato 2", true, false, false, true);
    Build();
    const CDisplayEnt* untouched = lists->FindDisplayEnt(lines[3]);

    lines[5]->SetLine({5, 10, 0}, {60, 70, 0}); // modified: keeps its place in the list
    lines[7]->SetColor(1);
    drawing->GetEntTable().Remove(lines[9]);
    auto* circle = Add<qor::CEntCircle>();
    circle->SetCircle({50, 50, 0}, 10);
    lines[13]->SetLayer(frozen); // leaves the lists
    {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        lines[11]->Select(true);
        quor->GetQuorSourceEvent()->NotifySelectedEnt(*lines[11], true);
    }
    EXPECT_TRUE(lists->FindDisplayEnt(lines[11])->IsSelected());

    EXPECT_TRUE(lists->IsValid()) << "a small change is applied in place";
    EXPECT_EQ(lists->FindDisplayEnt(lines[3]), untouched) << "what did not change is not rebuilt";
    // A move to a drawing that had no list: both drawings' lists are built again.
    lines[15]->ChangeDrawing(second);
    EXPECT_TRUE(lists->IsValid());
    const krt::Ref<CDisplayListManager> fresh = krt::Ref<CDisplayListManager>::Adopt(NewManager());
    Build(*fresh);
    EXPECT_EQ(Rows(*lists), Rows(*fresh));
    EXPECT_EQ(lists->GetNoDisplayEnts(), 19u);
    EXPECT_EQ(lists->FindDisplayEnt(lines[13]), nullptr);
    EXPECT_EQ(lists->FindDisplayEnt(lines[15])->GetOwnerList(), lists->FindList(second));
}

// A selection change large enough to be looked up on several threads marks each display entity as its entity is,
// whatever each was before: selected, deselected, or already so.
TEST_F(Lists, ALargeSelectionChangeMarksEachDisplayEntityAsItsEntity)
{
    std::vector<qor::CEntLine*> lines;
    for (int i = 0; i < 40'000; ++i)
        lines.push_back(AddLine(i % 200, i / 200, i % 200 + 0.5, i / 200 + 0.5));
    Build();
    qor::CQuorSourceEvent& event = *quor->GetQuorSourceEvent();
    const auto tell = [&](const std::vector<qor::CEntLine*>& ents, bool selected) {
        krt::CEventBracket bracket(event);
        qor::CEntCollection changed;
        for (qor::CEntLine* line : ents) {
            line->Select(selected);
            changed.Add(line);
        }
        event.NotifySelectedEnts(changed, selected);
    };
    const auto marksFollow = [&] {
        std::size_t wrong = 0;
        for (const qor::CEntLine* line : lines)
            wrong += lists->FindDisplayEnt(line)->IsSelected() != line->IsSelected() ? 1 : 0;
        return wrong;
    };
    std::vector<qor::CEntLine*> everyThird, half;
    for (std::size_t i = 0; i < lines.size(); ++i) {
        if (i % 3 == 0)
            everyThird.push_back(lines[i]);
        if (i < lines.size() / 2)
            half.push_back(lines[i]);
    }
    tell(everyThird, true);
    EXPECT_EQ(marksFollow(), 0u);
    EXPECT_TRUE(lists->FindDisplayEnt(lines[3])->IsSelected());
    tell(half, true); // a third of them selected already
    EXPECT_EQ(marksFollow(), 0u);
    tell(lines, false); // some were never selected
    EXPECT_EQ(marksFollow(), 0u);
    EXPECT_FALSE(lists->FindDisplayEnt(lines[3])->IsSelected());
}

// A large drawing's lines, points, arcs, thin polylines and texts in stroke fonts are made on several threads and
// linked in table order among the rest, wide polylines made here: each display entity is the one the calling thread
// makes for its entity, in the same place, also where the window cuts it, a layer is frozen or an entity rises in
// walls.
TEST_F(Lists, ADrawingBuiltOnSeveralThreadsHasTheListsOneThreadMakes)
{
    qor::CLayer* frozen = qor::AddNewLayer(Data(), "Gelato");
    frozen->SetFrozen(true);
    qor::CData::CStyleIterator styles(Data());
    qor::CStyle* style = styles.GetNext();
    ASSERT_NE(style, nullptr);
    ASSERT_NE(dynamic_cast<const view::CFontVect*>(style->GetFont()), nullptr) << "texts in a stroke font";
    std::mt19937 random(19);
    std::uniform_real_distribution<double> at(-20.0, 120.0), size(0.5, 30.0);
    for (int i = 0; i < 70'000; ++i) {
        const double x = at(random), y = at(random), d = size(random);
        qor::CEnt* ent = nullptr;
        switch (i % 9) {
        case 0: {
            auto* circle = Add<qor::CEntCircle>();
            circle->SetCircle({x, y, 0}, d);
            ent = circle;
            break;
        }
        case 1: {
            auto* arc = Add<qor::CEntArc>();
            arc->SetArc({x, y, 0}, d, 0.3, 4.0);
            ent = arc;
            break;
        }
        case 2: {
            auto* point = Add<qor::CEntPnt>();
            point->SetPnt({x, y, 0});
            ent = point;
            break;
        }
        case 3: {
            auto* outline = Add<qor::CEntPolyline2D>();
            outline->SetCtrlPnts({qor::CVertex2D::Create({x, y}, 0.4), qor::CVertex2D::Create({x + d, y}),
                                  qor::CVertex2D::Create({x + d, y + d})});
            outline->Close(true);
            if (i % 4 == 0)
                outline->SetConstantWidth(2.0); // wide: made on the calling thread
            ent = outline;
            break;
        }
        case 4: {
            auto* chain = Add<qor::CEntPolyline3D>();
            chain->SetCtrlPnts({qor::CVertex3D::Create({x, y, 0}), qor::CVertex3D::Create({x + d, y - d, 5}),
                                qor::CVertex3D::Create({x - d, y - d, 2})});
            ent = chain;
            break;
        }
        case 5: {
            auto* text = Add<qor::CEntText>();
            text->SetText(
                qor::TEXT_3D(qor::CTextContext(i % 2 ? "12.50" : "Q", d / 4, 0.0, 1.0, i * 0.1), style, {x, y, 0}));
            ent = text;
            break;
        }
        default:
            ent = AddLine(x, y, x + d, y - d / 2);
            break;
        }
        if (i % 11 == 0)
            ent->SetColor(static_cast<std::int16_t>(1 + i % 7));
        if (i % 97 == 0)
            ent->SetLayer(frozen);
        if (i % 89 == 0)
            ent->SetThickness(3.0);
    }
    Build();
    const std::vector<TRow> built = Rows(*lists);
    std::vector<const std::type_info*> kinds;
    for (const TDisplayListPair& pair : lists->GetLists())
        for (const CDisplayEnt* ent = pair.list->First(); ent; ent = ent->Next())
            kinds.push_back(&typeid(*ent));
    ASSERT_GT(built.size(), 60'000u);
    // The spatial index, packed beside the build, answers as the list does.
    const auto walked = [&](const krt::geom::RECT_2D& rect) {
        std::vector<const qor::CEnt*> ents;
        for (const CDisplayEnt* ent = lists->FindList(drawing)->First(); ent; ent = ent->Next())
            if (ent->GetRegion().intersect(rect))
                ents.push_back(ent->GetEnt());
        return ents;
    };
    for (const krt::geom::RECT_2D& rect :
         {krt::geom::RECT_2D(10, 10, 12, 13), krt::geom::RECT_2D(-30, 40, 5, 41), krt::geom::RECT_2D(0, 0, 100, 100)})
        EXPECT_EQ(EntsOf(lists->FindDisplayEnts(rect)), walked(rect));

    // Each entity made again, alone, on this thread, in its place.
    CDisplayListVisitor visitor(lists.get(), &lists->GetWndVpt(), lists->GetProjector(), false, true,
                                lists->GetFactory(), false);
    for (qor::CEnt* ent = drawing->GetEntTable().GetFirst(); ent; ent = qor::CEntTable::GetNext(ent))
        lists->UpdateEnt(*ent, visitor);
    EXPECT_EQ(Rows(*lists), built);
    std::vector<const std::type_info*> again;
    for (const TDisplayListPair& pair : lists->GetLists())
        for (const CDisplayEnt* ent = pair.list->First(); ent; ent = ent->Next())
            again.push_back(&typeid(*ent));
    EXPECT_TRUE(std::equal(kinds.begin(), kinds.end(), again.begin(), again.end(),
                           [](const std::type_info* a, const std::type_info* b) { return *a == *b; }));

    // All of them moved in one change, made again on several threads: the lists and the index of a fresh build.
    {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        qor::CEntMoveVisitor move({7.25, -3.5, 0.0}, Data().GetObjectFactory());
        for (qor::CEnt* ent = drawing->GetEntTable().GetFirst(); ent; ent = qor::CEntTable::GetNext(ent))
            ent->Accept(move);
    }
    ASSERT_TRUE(lists->IsValid()) << "applied in place";
    const krt::Ref<CDisplayListManager> fresh = krt::Ref<CDisplayListManager>::Adopt(NewManager());
    Build(*fresh);
    EXPECT_EQ(Rows(*lists), Rows(*fresh));
    std::vector<const std::type_info*> moved;
    for (const TDisplayListPair& pair : lists->GetLists())
        for (const CDisplayEnt* ent = pair.list->First(); ent; ent = ent->Next())
            moved.push_back(&typeid(*ent));
    EXPECT_TRUE(std::equal(kinds.begin(), kinds.end(), moved.begin(), moved.end(),
                           [](const std::type_info* a, const std::type_info* b) { return *a == *b; }));
    for (const krt::geom::RECT_2D& rect : {krt::geom::RECT_2D(17, 6, 19, 9), krt::geom::RECT_2D(0, 0, 100, 100)})
        EXPECT_EQ(EntsOf(lists->FindDisplayEnts(rect)), walked(rect));
}

// An entity put back in its place (undo) between long runs of entities that show nothing is drawn in its place,
// however far the nearest shown entity lies on either side, and whichever of two neighbours comes back first.
TEST_F(Lists, AnEntityPutBackBetweenHiddenRunsTakesItsPlaceInTheList)
{
    struct TCase
    {
        const char* layout; // s: shown line, h: line on a frozen layer, X/Y: put back by one event
        const char* order;  // which of X and Y are put back, in the event's order
    };
    const TCase cases[] = {
        {"s hhhhhhhhhhhhhhhhhhhh X hhhhhhhhhhhhhhhhhhhh s", "X"},
        {"hhhhhhhhhhhhhhhhhhhh X hhhhhhhhhhhhhhhhhhhh s", "X"},
        {"s hhhhhhhhhhhhhhhhhhhh X hhhhhhhhhhhhhhhhhhhh", "X"},
        {"hhhhhhhhhhhhhhhhhhhh X hhhhhhhhhhhhhhhhhhhh s s", "X"},
        {"s hhhhhhhhhhhhhhhhhhhh X Y hhhhhhhhhhhhhhhhhhhh s", "YX"},
        {"s hhhhhhhhhhhhhhhhhhhh X hhhhhhhhhhhhhhhhhhhh Y hhhhhhhhhhhhhhhhhhhh s", "XY"},
        {"s hhhhhhhhhhhhhhhhhhhh X hhhhhhhhhhhhhhhhhhhh Y hhhhhhhhhhhhhhhhhhhh s", "YX"},
    };
    qor::CLayer* frozen = qor::AddNewLayer(Data(), "Gelato");
    frozen->SetFrozen(true);
    int drawn = 0;
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.layout + std::string(" / ") + c.order);
        // Each case in a drawing of its own: the lists of the cases before stay as they are.
        const std::string name = "Caso " + std::to_string(++drawn);
        drawing = Data().GetDrawingManager().AddDrawing(0, name.c_str(), true, false, false, true);
        lists->Invalidate();
        std::map<char, krt::Ref<qor::CEnt>> back;
        int x = 0;
        for (const char* k = c.layout; *k; ++k) {
            if (*k == ' ')
                continue;
            qor::CEntLine* line = AddLine(x, 0, x, 10);
            ++x;
            if (*k == 'h')
                line->SetLayer(frozen);
            else if (*k != 's')
                back.emplace(*k, krt::Ref<qor::CEnt>(line));
        }
        // Taken out before the lists are built, each keeps the entity after it to be put back before.
        std::map<char, qor::CEnt*> before;
        for (auto& [which, ent] : back) {
            before[which] = qor::CEntTable::GetNext(ent.get());
            drawing->GetEntTable().Remove(ent.get());
        }
        Build();
        {
            krt::CEventBracket bracket(quor->GetQuorSourceEvent());
            for (const char* k = c.order; *k; ++k)
                ASSERT_TRUE(drawing->GetEntTable().Add(back[*k].get(), true, before[*k]));
        }
        ASSERT_TRUE(lists->IsValid()) << "the additions are applied in place";
        const krt::Ref<CDisplayListManager> fresh = krt::Ref<CDisplayListManager>::Adopt(NewManager());
        Build(*fresh);
        EXPECT_EQ(Rows(*lists), Rows(*fresh));
    }
}

TEST_F(Lists, WithOpenGLChosenAndNoViewAnAdditionWaitsForTheNextBuild)
{
    CSystemVars::GetInstance().SetUseOpenGL(true);
    AddLine(0, 0, 10, 10);
    Build();
    ASSERT_TRUE(lists->IsValid());
    {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        AddLine(20, 20, 30, 30);
    }
    EXPECT_FALSE(lists->IsValid());
    Build();
    EXPECT_EQ(lists->GetNoDisplayEnts(), 2u);
}

TEST_F(Lists, ALargeChangeIsAppliedInPlaceAndTheIndexPackedAgain)
{
    // 2% of 100,000 display entities moved in one bracket: only they are built again, and the spatial index
    // re-packed at its next use answers for their new place.
    std::vector<qor::CEntLine*> lines;
    for (int i = 0; i < 100000; ++i)
        lines.push_back(AddLine(i % 50, 0, i % 50, 10));
    Build();
    ASSERT_FALSE(lists->FindDisplayEnts({0, 0, 50, 10}).empty());
    const CDisplayEnt* untouched = lists->FindDisplayEnt(lines[1]);
    {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        for (int i = 0; i < 100000; i += 50)
            lines[i]->SetLine({80, 80, 0}, {90, 90, 0});
    }
    EXPECT_TRUE(lists->IsValid());
    EXPECT_EQ(lists->FindDisplayEnt(lines[1]), untouched) << "what did not change is not rebuilt";
    std::vector<const qor::CEnt*> moved;
    for (int i = 0; i < 100000; i += 50)
        moved.push_back(lines[i]);
    EXPECT_EQ(EntsOf(lists->FindDisplayEnts({79, 79, 91, 91})), moved) << "in display order";
    EXPECT_TRUE(lists->FindDisplayEnts({-0.5, -1, 0.5, 11}).empty()) << "nothing is left where they were";
    const krt::Ref<CDisplayListManager> fresh = krt::Ref<CDisplayListManager>::Adopt(NewManager());
    Build(*fresh);
    EXPECT_EQ(Rows(*lists), Rows(*fresh));
}

TEST_F(Lists, IndexAnswersAsTheListsThroughRoundsOfEdits)
{
    // Rounds of moves, erasures and additions, each in its bracket: the index keeps entries packed by the build,
    // entries added since and entries marked removed (display entities are freed and made anew, so addresses
    // come back) apart, and answers every window as a walk of the lists does.
    std::vector<qor::CEntLine*> lines;
    for (int i = 0; i < 300; ++i)
        lines.push_back(AddLine(i % 97, i % 89, i % 97 + 1, i % 89 + 1));
    Build();
    ASSERT_FALSE(lists->FindDisplayEnts({0, 0, 100, 100}).empty());
    const auto walked = [&](const krt::geom::RECT_2D& rect) {
        std::vector<const qor::CEnt*> ents;
        for (const TDisplayListPair& pair : lists->GetLists())
            for (const CDisplayEnt* d = pair.list->First(); d; d = d->Next())
                if (d->GetRegion().intersect(rect))
                    ents.push_back(d->GetEnt());
        return ents;
    };
    for (int round = 0; round < 12; ++round) {
        {
            krt::CEventBracket bracket(quor->GetQuorSourceEvent());
            for (std::size_t i = round % 3; i < lines.size(); i += 3 + round % 4) {
                const double x = (i * 7 + round * 13) % 95, y = (i * 11 + round * 5) % 95;
                lines[i]->SetLine({x, y, 0}, {x + 2, y + 3, 0});
            }
            if (round % 4 == 1)
                for (int k = 0; k < 20 && !lines.empty(); ++k) {
                    drawing->GetEntTable().Remove(lines.back());
                    lines.pop_back();
                }
            if (round % 4 == 3)
                for (int k = 0; k < 30; ++k)
                    lines.push_back(AddLine(k * 3, round * 7, k * 3 + 1, round * 7 + 1));
        }
        for (const krt::geom::RECT_2D& rect : {krt::geom::RECT_2D{0, 0, 100, 100}, krt::geom::RECT_2D{10, 20, 40, 45},
                                               krt::geom::RECT_2D{60, 0, 100, 30}})
            EXPECT_EQ(EntsOf(lists->FindDisplayEnts(rect)), walked(rect)) << "round " << round;
    }
}

TEST_F(Lists, IndexAnswersInDisplayOrderAndFollowsEdits)
{
    qor::CEntLine* a = AddLine(40, 40, 60, 60);
    qor::CEntLine* b = AddLine(40, 60, 60, 40);
    qor::CEntLine* c = AddLine(80, 10, 90, 10);
    EXPECT_THAT(EntsOf(lists->FindDisplayEnts({45, 45, 55, 55})), ElementsAre(a, b));

    // A modified entity takes its old place; the index forgets where it was.
    a->SetLine({0, 90, 0}, {10, 90, 0});
    EXPECT_THAT(EntsOf(lists->FindDisplayEnts({45, 45, 55, 55})), ElementsAre(b));
    EXPECT_THAT(EntsOf(lists->FindDisplayEnts({-1, -1, 101, 101})), ElementsAre(a, b, c));
    // An added one comes last, a removed one goes.
    qor::CEntLine* d = AddLine(85, 0, 85, 20);
    drawing->GetEntTable().Remove(c);
    EXPECT_TRUE(lists->FindDisplayEnts({81, 9, 83, 11}).empty());
    EXPECT_THAT(EntsOf(lists->FindDisplayEnts({84, 2, 86, 8})), ElementsAre(d));
    EXPECT_THAT(EntsOf(lists->FindDisplayEntsInside({-1, 80, 20, 95})), ElementsAre(a));
}

TEST_F(Lists, IndexFollowsTheSameEntitiesMovedAgainAndAgain)
{
    // A move and its undo: the second move takes every entry that the first put into the index since the build,
    // a third moves only half of them again.
    std::vector<qor::CEntLine*> lines;
    std::vector<const qor::CEnt*> ents;
    for (int i = 0; i < 40; ++i) {
        lines.push_back(AddLine(i, 0, i, 5));
        ents.push_back(lines.back());
    }
    Build();
    ASSERT_EQ(EntsOf(lists->FindDisplayEnts({-1, -1, 41, 6})), ents);
    const auto move = [&](std::size_t step, double y) {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        for (std::size_t i = 0; i < lines.size(); i += step)
            lines[i]->SetLine({static_cast<double>(i), y, 0}, {static_cast<double>(i), y + 5, 0});
    };
    const krt::geom::RECT_2D below{-1, -1, 41, 6}, above{-1, 49, 41, 56};
    move(1, 50);
    EXPECT_EQ(EntsOf(lists->FindDisplayEnts(above)), ents);
    EXPECT_TRUE(lists->FindDisplayEnts(below).empty());
    move(1, 0);
    EXPECT_EQ(EntsOf(lists->FindDisplayEnts(below)), ents);
    EXPECT_TRUE(lists->FindDisplayEnts(above).empty());
    move(2, 50);
    std::vector<const qor::CEnt*> even, odd;
    for (std::size_t i = 0; i < ents.size(); ++i)
        (i % 2 == 0 ? even : odd).push_back(ents[i]);
    EXPECT_EQ(EntsOf(lists->FindDisplayEnts(above)), even);
    EXPECT_EQ(EntsOf(lists->FindDisplayEnts(below)), odd);
}

TEST_F(Lists, AnEntityShownBeforeItsAdditionIsHeardIsIndexedOnce)
{
    // A pick inside the bracket that adds a line builds the lists, the line among them, and packs the index;
    // the addition heard when the bracket ends finds the line shown already. Its display entity, freed by the
    // next edits, must leave the index with it.
    qor::CEntLine* kept = AddLine(0, 0, 10, 10);
    const krt::geom::RECT_2D all{-1, -1, 101, 101}, first{45, 45, 65, 65};
    lists->Invalidate();
    qor::CEntLine* line = nullptr;
    {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        line = AddLine(50, 50, 60, 60);
        ASSERT_THAT(EntsOf(lists->FindDisplayEnts(all)), ElementsAre(kept, line));
    }
    EXPECT_THAT(EntsOf(lists->FindDisplayEnts(all)), ElementsAre(kept, line));
    line->SetLine({80, 80, 0}, {90, 90, 0});
    EXPECT_TRUE(lists->FindDisplayEnts(first).empty()) << "nothing is left where it was";
    line->SetLine({20, 80, 0}, {30, 90, 0});
    EXPECT_THAT(EntsOf(lists->FindDisplayEnts(all)), ElementsAre(kept, line));
    drawing->GetEntTable().Remove(line);
    EXPECT_THAT(EntsOf(lists->FindDisplayEnts(all)), ElementsAre(kept));
}

TEST_F(Lists, ChangesOnEitherSideOfOnePercentAreAppliedInPlace)
{
    // Above 100,000 display entities a change of 1% or more is applied in place too (the spatial index is
    // packed again instead of updated entry by entry).
    std::vector<qor::CEntPnt*> points;
    for (int i = 0; i < 100000; ++i) {
        auto* p = Add<qor::CEntPnt>();
        p->SetPnt({i % 100 * 1.0, i / 1000 * 1.0, 0});
        points.push_back(p);
    }
    Build();
    {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        for (int i = 0; i < 999; ++i)
            points[i]->SetColor(2);
    }
    EXPECT_TRUE(lists->IsValid());
    EXPECT_EQ(GetDisplayEntRGB(lists->FindDisplayEnt(points[998])->GetWord()), Rgb(2));
    {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        for (int i = 0; i < 1000; ++i)
            points[i]->SetColor(3);
    }
    EXPECT_TRUE(lists->IsValid());
    EXPECT_EQ(GetDisplayEntRGB(lists->FindDisplayEnt(points[999])->GetWord()), Rgb(3));
    EXPECT_EQ(GetDisplayEntRGB(lists->FindDisplayEnt(points[1000])->GetWord()), Rgb(7)) << "only what changed";
}

TEST_F(Lists, NorthOrientationSkipsOnlyRebuildsOfTheProjection)
{
    qor::CEntLine* line = AddLine(10, 10, 20, 20);
    Build();
    lists->SetNordOriented(true);
    lists->SetProjSys(krt::geom::CProjSys({5, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
    EXPECT_TRUE(lists->IsValid()) << "locked lists ignore the projection";

    // A change the model asks to rebuild for is honoured even while locked.
    lists->Invalidate();
    Build();
    EXPECT_NEAR(lists->FindDisplayEnt(line)->GetRegion().xmin, 5, kCell) << "built in the new projection";

    // After switching off, the first request for a projection change only marks the lists valid...
    lists->SetNordOriented(false);
    lists->SetProjSys(krt::geom::CProjSys({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
    Build();
    EXPECT_TRUE(lists->IsValid());
    EXPECT_NEAR(lists->FindDisplayEnt(line)->GetRegion().xmin, 5, kCell) << "not rebuilt";
    // ... but one caused by the model is not lost: the removed entity leaves no display entity behind.
    lists->SetNordOriented(true);
    lists->SetNordOriented(false);
    drawing->GetEntTable().Remove(line);
    lists->Invalidate();
    Build();
    EXPECT_EQ(lists->GetNoDisplayEnts(), 0u);
}

TEST_F(Lists, IteratorBuildsTheListsFirst)
{
    AddLine(0, 0, 10, 10);
    qor::CDrawing* second = Data().GetDrawingManager().AddDrawing(0, "Strato 2", true, false, false, false);
    Build();
    // Between an invalidation and the next paint the model changes: the walk sees the model as it is.
    lists->Invalidate();
    Add<qor::CEntPnt>(second)->SetPnt({5, 5, 0});
    AddLine(20, 20, 30, 30);
    krt::Ref<IDisplayEntIterator> it = lists->GetDisplayEntIterator();
    EXPECT_EQ(it->GetCount(), 3u);
    std::vector<qor::EntType> kinds;
    while (CDisplayEnt* d = it->Next())
        kinds.push_back(d->GetEnt()->GetType());
    EXPECT_THAT(kinds, ElementsAre(qor::EntType::Line, qor::EntType::Line, qor::EntType::Point));
    EXPECT_EQ(it->Next(), nullptr);
}

TEST_F(Lists, WhatAnEventAsksForDecidesBetweenInPlaceAndARebuild)
{
    qor::CEntLine* line = AddLine(10, 10, 20, 20);
    qor::CEntLine* other = AddLine(30, 30, 40, 40);
    const struct
    {
        const char* what;
        bool flat;
        std::function<void(qor::CQuorSourceEvent&)> change;
        bool rebuilt;
    } cases[] = {
        {"background colour", false, [](qor::CQuorSourceEvent& e) { e.NotifyVarChanged(4); }, true},
        {"lights, wireframe", false, [](qor::CQuorSourceEvent& e) { e.NotifyVarChanged(116); }, false},
        {"lights, flat shaded", true, [](qor::CQuorSourceEvent& e) { e.NotifyVarChanged(116); }, true},
        {"regenerate all", false, [](qor::CQuorSourceEvent& e) { e.NotifyRegenerateAll(); }, true},
        {"another variable", false, [](qor::CQuorSourceEvent& e) { e.NotifyVarChanged(104); }, false},
        {"selection", false,
         [&](qor::CQuorSourceEvent& e) {
             line->Select(true);
             e.NotifySelectedEnt(*line, true);
         },
         false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        line->Select(false);
        lists->SelectFactory(c.flat);
        lists->Invalidate();
        Build();
        const CDisplayEnt* kept = lists->FindDisplayEnt(other);
        {
            krt::CEventBracket bracket(quor->GetQuorSourceEvent());
            c.change(*quor->GetQuorSourceEvent());
        }
        EXPECT_EQ(!lists->IsValid(), c.rebuilt);
        if (!c.rebuilt) {
            EXPECT_EQ(lists->FindDisplayEnt(other), kept) << "nothing rebuilt";
            EXPECT_EQ(lists->FindDisplayEnt(line)->IsSelected(), line->IsSelected());
        }
    }
    lists->SelectFactory(false);
}

TEST_F(Lists, DrawingsNamedOrReorderedByAnEvent)
{
    qor::CEntLine* first = AddLine(10, 10, 20, 20);
    qor::CDrawing* second = Data().GetDrawingManager().AddDrawing(0, "Strato 2", true, false, false, true);
    Add<qor::CEntPnt>(second)->SetPnt({5, 5, 0});
    Build();
    const CDisplayEnt* line = lists->FindDisplayEnt(first);
    ASSERT_EQ(lists->GetLists().size(), 2u);

    // A new order re-sorts the lists and keeps every display entity.
    Data().GetDrawingManager().ChangeOrder({second, drawing});
    EXPECT_TRUE(lists->IsValid());
    ASSERT_EQ(lists->GetLists().size(), 2u);
    EXPECT_EQ(lists->GetLists()[0].drawing, second);
    EXPECT_EQ(lists->GetLists()[1].drawing, drawing);
    EXPECT_EQ(lists->FindDisplayEnt(first), line);
    EXPECT_EQ(lists->GetNoDisplayEnts(), 2u);

    // A drawing that is hidden loses its display entities, and gets them back when it is shown again.
    second->SetVisible(false);
    EXPECT_TRUE(lists->IsValid());
    EXPECT_EQ(lists->GetNoDisplayEnts(), 1u);
    EXPECT_EQ(lists->FindDisplayEnt(first), line);
    second->SetVisible(true);
    EXPECT_EQ(lists->GetNoDisplayEnts(), 2u);
}

TEST_F(Lists, AShadeModeChangeRebuildsOnlyWhatShadingChanges)
{
    auto* solid = Add<qor::CEntSolid>();
    solid->SetSolid({{{30, 30}, {40, 30}, {40, 40}, {30, 40}}}, 0.0);
    qor::CEntLine* line = AddLine(10, 10, 20, 20);
    Build();
    const CDisplayEnt* kept = lists->FindDisplayEnt(line);
    const CDisplayEnt* wire = lists->FindDisplayEnt(solid);

    lists->ChangeShadeMode(false, 3);
    EXPECT_TRUE(lists->IsValid());
    EXPECT_EQ(lists->GetFactory(), lists->GetFlatFactory());
    EXPECT_EQ(lists->FindDisplayEnt(line), kept) << "a line looks the same shaded";
    const CDisplayEnt* shaded = lists->FindDisplayEnt(solid);
    ASSERT_NE(shaded, nullptr);
    EXPECT_NE(shaded, wire);
    EXPECT_EQ(lists->GetLists()[0].list->First(), shaded) << "in the old one's place";
    EXPECT_EQ(lists->GetNoDisplayEnts(), 2u);

    // Through OpenGL everything is built again at the next use.
    lists->ChangeShadeMode(true, 0);
    EXPECT_FALSE(lists->IsValid());
}
