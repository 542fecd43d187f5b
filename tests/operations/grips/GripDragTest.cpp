#include "GripsFixture.h"
#include "core/ControllerFixture.h"

#include "operations/base/IOperation.h"
#include "operations/grips/CGripDrag.h"
#include "operations/grips/CGripHandler.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"

#include <set>

namespace grips::test {
namespace {

using krt::geom::PNT_2D;

// The command a drag belongs to; it only owns the undo option.
class DragOperation final : public IOperation
{
public:
    explicit DragOperation(CQUOR* quor) : IOperation(quor, 1000, 0, 1, 1, 0) {}
};

// A sink that refuses to let some entities change.
class RefusingSink : public IEventNotify
{
public:
    bool entityModify(IOperation&, qor::CEnt& ent) override
    {
        asked.push_back(&ent);
        return !refused.contains(&ent);
    }
    std::set<const qor::CEnt*> refused;
    std::vector<const qor::CEnt*> asked;
};

// Two lines that share the point (10, 0), selected with their grips, in a plan view of 10 pixels per unit.
class GripDrag : public Document
{
protected:
    void SetUp() override
    {
        Document::SetUp();
        quor->SetEventNotify(&refusing);
        op = krt::Ref<IOperation>::Adopt(new DragOperation(quor.get()));
        first = AddLine({0, 0, 0}, {10, 0, 0});
        second = AddLine({10, 0, 0}, {10, 10, 0});
        qor::CEntCollection both;
        both.Add(first);
        both.Add(second);
        Handler().AddGrips(both);
    }
    void TearDown() override
    {
        op = nullptr;
        Document::TearDown();
    }

    CGripHandler& Handler() { return quor->GetGripHandler(); }
    qor::CEntLine* AddLine(const PNT_3D& a, const PNT_3D& b)
    {
        qor::CDrawing* drawing = quor->GetData()->GetDrawingManager().GetDrawingAtPos(0);
        qor::CEntLine* line = qor::test::AddNewEnt<qor::CEntLine>(*quor->GetData(), *drawing);
        line->SetLine(a, b);
        return line;
    }
    // The grips as a plan view shows them.
    std::vector<PNT_2D> Shown()
    {
        std::vector<PNT_2D> shown;
        for (std::uint32_t i = 0; i < Handler().GetNoGrips(); ++i) {
            PNT_3D pos;
            shown.push_back(Handler().GetGrip(i)->GetPos(pos).xy());
        }
        return shown;
    }
    bool StartAt(std::uint32_t hot) { return drag.Start(Handler(), Shown(), viewport, plan, 4, hot); }
    std::vector<PNT_3D> Middles()
    {
        std::vector<PNT_3D> middles;
        for (std::uint32_t i = 2; i < Handler().GetNoGrips(); i += 3) {
            PNT_3D pos;
            middles.push_back(Handler().GetGrip(i)->GetPos(pos));
        }
        return middles;
    }

    RefusingSink refusing;
    krt::Ref<IOperation> op;
    qor::CEntLine* first = nullptr;
    qor::CEntLine* second = nullptr;
    const krt::geom::CWndVpt viewport{krt::geom::RECT_2D(-50, -50, 50, 50), 1001, 1001};
    const krt::geom::CProjSys plan;
    CGripDrag drag;
};

TEST_F(GripDrag, SharedGripMovesBothLinesInOneUndoStep)
{
    ASSERT_EQ(Handler().GetNoGrips(), 6u);
    ASSERT_TRUE(StartAt(1)); // the first line's end
    EXPECT_EQ(Handler().GetHotGrip(), 1u);
    ASSERT_EQ(drag.GetGrips().size(), 2u);
    EXPECT_EQ(drag.GetGrips()[1]->GetEnt(), second);
    EXPECT_TRUE(Near(drag.GetHotPos(), {10, 0, 0}));

    EXPECT_TRUE(drag.Commit(*op, {13, 4, 0}));
    EXPECT_FALSE(drag.IsActive());
    EXPECT_EQ(Handler().GetHotGrip(), CGripHandler::kNoGrip);
    EXPECT_TRUE(Near(first->GetEndPnt(), {13, 4, 0}));
    EXPECT_TRUE(Near(second->GetStartPnt(), {13, 4, 0}));
    EXPECT_TRUE(GripsTest::SamePositions(Middles(), {{6.5, 2, 0}, {11.5, 7, 0}}));

    ASSERT_TRUE(transactions.Undo());
    EXPECT_TRUE(Near(first->GetEndPnt(), {10, 0, 0}));
    EXPECT_TRUE(Near(second->GetStartPnt(), {10, 0, 0}));
    EXPECT_FALSE(transactions.Undo());
}

TEST_F(GripDrag, RefusedEntityStaysAndNothingRefusedLeavesNoUndoStep)
{
    refusing.refused.insert(second);
    ASSERT_TRUE(StartAt(3)); // the second line's start, the same place
    EXPECT_EQ(drag.GetGrips().size(), 2u);
    EXPECT_TRUE(drag.Commit(*op, {13, 4, 0}));
    EXPECT_EQ(refusing.asked.size(), 2u);
    EXPECT_TRUE(Near(first->GetEndPnt(), {13, 4, 0}));
    EXPECT_TRUE(Near(second->GetStartPnt(), {10, 0, 0}));
    ASSERT_TRUE(transactions.Undo());
    EXPECT_TRUE(Near(first->GetEndPnt(), {10, 0, 0}));

    // Every entity refused: nothing moves, no grips are remade and no undo step is kept. (Undo deselected
    // everything, and the grips went with the selection.)
    EXPECT_EQ(Handler().GetNoGrips(), 0u);
    qor::CEntCollection both;
    both.Add(first);
    both.Add(second);
    Handler().AddGrips(both);
    refusing.refused.insert(first);
    ASSERT_TRUE(StartAt(1));
    EXPECT_FALSE(drag.Commit(*op, {13, 4, 0}));
    EXPECT_EQ(Handler().GetNoGrips(), 6u);
    EXPECT_FALSE(transactions.Undo());
}

TEST_F(GripDrag, GripsJoinAsTheViewShowsThemNotByWorldPosition)
{
    // A side view shows the ends of a vertical line at different places, though their world x and y agree.
    qor::CEntLine* vertical = AddLine({20, 0, 0}, {20, 0, 10});
    qor::CEntCollection one;
    one.Add(vertical);
    Handler().AddGrips(one);
    std::vector<PNT_2D> shown = Shown();
    shown[6] = {20, 0};
    shown[7] = {20, 10};
    shown[8] = {20, 5};
    ASSERT_TRUE(drag.Start(Handler(), shown, viewport, plan, 4, 7));
    ASSERT_EQ(drag.GetGrips().size(), 1u);
    drag.Commit(*op, {20, 0, 12});
    EXPECT_TRUE(Near(vertical->GetStartPnt(), {20, 0, 0}));
    EXPECT_TRUE(Near(vertical->GetEndPnt(), {20, 0, 12}));
}

TEST_F(GripDrag, CancelAndRemovedGripsEndTheDrag)
{
    EXPECT_FALSE(drag.Start(Handler(), Shown(), viewport, plan, 4, 6)); // not shown
    ASSERT_TRUE(StartAt(1));
    drag.Forget(second);
    EXPECT_EQ(drag.GetGrips().size(), 1u);
    drag.Cancel();
    EXPECT_FALSE(drag.IsActive());
    EXPECT_EQ(Handler().GetHotGrip(), CGripHandler::kNoGrip);
    EXPECT_TRUE(Near(first->GetEndPnt(), {10, 0, 0}));
}

} // namespace
} // namespace grips::test
