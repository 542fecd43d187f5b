/*
 * Checks walks that remove entities as they go, over the selection or over the entity tables of
 * the drawings, and the selection table itself. A walk calls GetNext until it gives null;
 * RemoveCurEnt acts on the entity given last, and GetNoEnts counts what remains. The flag given to
 * CEntModifyableIterator chooses the walk: false for the selection, true for the tables.
 */
#include "SelectFixtures.h"
#include "core/ControllerFixture.h"
#include "core/api/PickZoomSelect.h"
#include "platform/model/entities/CEntLine.h"
#include "select/iter/CEntModifyableIterator.h"
#include "select/iter/CSelectedEntTable.h"
#include "support/ModelEntities.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

namespace {

using testing::ElementsAreArray;

class EntIterators : public Document
{
protected:
    qor::CDrawing& Drawing(std::uint32_t pos) { return *quor->GetData()->GetDrawingManager().GetDrawingAtPos(pos); }
    qor::CDrawing& AddDrawing(const char* name)
    {
        return *quor->GetData()->GetDrawingManager().AddDrawing(0, name, true, false, false, true);
    }
    // The lines come back in the order they were added, which is the order the walks are expected
    // to visit them in.
    std::vector<qor::CEnt*> AddLines(qor::CDrawing& drawing, int n)
    {
        std::vector<qor::CEnt*> lines;
        for (int i = 0; i < n; ++i)
            lines.push_back(qor::test::AddNewEnt<qor::CEntLine>(*quor->GetData(), drawing));
        return lines;
    }
};

TEST_F(EntIterators, RemovingDuringTheSelectionWalkDeselectsEveryEntity)
{
    const std::vector<qor::CEnt*> lines = AddLines(Drawing(0), 4);
    // The second line stays unselected, so a walk that strayed outside the selection would show it
    // in visited.
    for (qor::CEnt* line : {lines[0], lines[2], lines[3]})
        NtfySelectedEnt(*quor, line);
    CEntModifyableIterator walk(*quor, false);
    std::vector<qor::CEnt*> visited;
    std::uint32_t expected = 3;
    EXPECT_EQ(walk.GetNoEnts(), expected);
    while (qor::CEnt* ent = walk.GetNext()) {
        visited.push_back(ent);
        walk.RemoveCurEnt(false);
        EXPECT_EQ(walk.GetNoEnts(), --expected);
        // The entity is still read after its removal: with false it only leaves the selection and
        // stays in its drawing.
        EXPECT_FALSE(ent->IsSelected());
    }
    EXPECT_THAT(visited, ElementsAreArray({lines[0], lines[2], lines[3]}));
    EXPECT_EQ(quor->GetSelectedEntTable().GetNoEnts(), 0u);
    // A finished walk stays finished: asking again gives null and does not start over.
    EXPECT_EQ(walk.GetNext(), nullptr);
    walk.RemoveCurEnt(false); // nothing current: nothing happens
}

TEST_F(EntIterators, RemovingDuringTheTablesWalkEmptiesThemAll)
{
    // The first drawings are empty: the walk skips them.
    AddDrawing("Vuoto");
    qor::CDrawing& second = AddDrawing("Secondo");
    qor::CDrawing& third = AddDrawing("Terzo");
    std::vector<qor::CEnt*> all = AddLines(second, 3);
    const std::vector<qor::CEnt*> more = AddLines(third, 2);
    // The expected order is drawing by drawing: three lines of Secondo, then two of Terzo.
    all.insert(all.end(), more.begin(), more.end());

    CEntModifyableIterator walk(*quor, true);
    EXPECT_EQ(walk.GetNoEnts(), 5u);
    std::vector<qor::CEnt*> visited;
    while (qor::CEnt* ent = walk.GetNext()) {
        visited.push_back(ent);
        walk.RemoveCurEnt(true);
        walk.RemoveCurEnt(true); // a second removal has nothing to remove
    }
    // Only the pointers are compared here; the entities behind them are not read again once they
    // have left their tables.
    EXPECT_THAT(visited, ElementsAreArray(all));
    EXPECT_EQ(walk.GetNoEnts(), 0u);
    EXPECT_TRUE(second.GetEntTable().IsEmpty() && third.GetEntTable().IsEmpty());
}

TEST_F(EntIterators, IteratorsMoveWithTheirOneOwner)
{
    AddLines(Drawing(0), 2);
    CEntModifyableIterator first(*quor, true);
    ASSERT_NE(first.GetNext(), nullptr);
    // The position moves along: the first iterator has used up one of the two lines, so the second
    // gives one more and then null. A walk that restarted would give two.
    CEntModifyableIterator second = std::move(first);
    EXPECT_NE(second.GetNext(), nullptr);
    EXPECT_EQ(second.GetNext(), nullptr);
}

TEST(EntIteratorsWithoutDrawings, ANewDataHasNothingToWalk)
{
    krt::Ref<qor::CData> data = selecttest::NewData();
    CEntTablesIterator walk(*data);
    EXPECT_EQ(walk.GetNext(), nullptr);
    EXPECT_EQ(walk.GetNoEnts(), 0u);
    // With nothing current, a removal must pass without effect, even where there is no drawing at
    // all.
    walk.RemoveCurEnt(true);
}

TEST(SelectedEntTable, RemoveAllUnmarksEveryMember)
{
    krt::Ref<qor::CData> data = selecttest::NewData();
    // These references keep the lines alive after the selection has let go of them, so that their
    // marks can be read at the end. Declared before the selection, they also outlive it.
    std::vector<krt::Ref<qor::CEntLine>> lines;
    CSelectedEntTable selection;
    for (int i = 0; i < 3; ++i) {
        lines.push_back(qor::test::MakeEnt<qor::CEntLine>(*data));
        EXPECT_TRUE(selection.Add(lines.back().get()));
    }
    // A member is not added twice: Add answers false for a line that is already selected.
    EXPECT_FALSE(selection.Add(lines[0].get()));
    selection.RemoveAll();
    EXPECT_EQ(selection.GetNoEnts(), 0u);
    for (const auto& line : lines)
        EXPECT_FALSE(line->IsSelected());
}

} // namespace
