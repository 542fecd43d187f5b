// The lists of a document: what a build makes, how a change is applied entity by entity and gives what a
// full build gives, what an event or a shade mode asks for (in place, a rebuild, a re-sort), the spatial index's
// answers in display order, and when a build may be skipped.
#include "ListFixture.h"

#include "displaylist/factory/CFlatDisplayEntFactory.h"
#include "displaylist/iter/IDisplayEntIterator.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

#include <functional>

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

TEST_F(Lists, LargeChangesRebuildAtTheNextUse)
{
    // Above 100,000 display entities a change of 1% or more is left to one full build.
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
    EXPECT_FALSE(lists->IsValid());
    Build();
    EXPECT_EQ(GetDisplayEntRGB(lists->FindDisplayEnt(points[999])->GetWord()), Rgb(3));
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
