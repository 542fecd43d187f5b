// Explode and polyline direction on a document: what is exploded, the host's vetoes, and one undo step.
#include "commands/modify/explode/COperationExplode.h"
#include "core/ControllerFixture.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "support/ModelEntities.h"
#include "support/RecordingSink.h"

#include <gtest/gtest.h>

namespace {

// Puts four entities in the drawing: a 2D polyline, a 3D polyline, a line and a circle. The tests
// take 4 as the starting count and read the effect of a command from the difference.
class ExplodeCommand : public Document
{
protected:
    void SetUp() override
    {
        Document::SetUp();
        quor->SetEventNotify(&host);
        qor::CDrawing& drawing = *quor->GetData()->GetDrawingManager().GetActiveDrawing(0);
        table = &drawing.GetEntTable();
        poly = qor::test::AddNewEnt<qor::CEntPolyline2D>(*quor->GetData(), drawing);
        // The second vertex has bulge 1, the tangent of a quarter of the arc's angle, so the
        // segment from (4,0) to (4,4) is a half circle. The polyline thus breaks into one line and
        // one arc.
        poly->SetCtrlPnts(
            {qor::CVertex2D::Create({0, 0}), qor::CVertex2D::Create({4, 0}, 1.0), qor::CVertex2D::Create({4, 4})});
        poly3 = qor::test::AddNewEnt<qor::CEntPolyline3D>(*quor->GetData(), drawing);
        poly3->SetCtrlPnts({{{0, 0, 0}}, {{1, 0, 1}}, {{1, 1, 2}}});
        line = qor::test::AddNewEnt<qor::CEntLine>(*quor->GetData(), drawing);
        line->SetLine({0, 0, 0}, {1, 1, 0});
        circle = qor::test::AddNewEnt<qor::CEntCircle>(*quor->GetData(), drawing);
        circle->SetCircle({0, 0, 0}, 2);
    }
    void TearDown() override
    {
        quor->SetEventNotify(nullptr);
        Document::TearDown();
    }
    void Select(std::initializer_list<qor::CEnt*> ents)
    {
        for (qor::CEnt* ent : ents)
            DoSelectEnt(*quor, ent, true);
    }

    qor::test::RecordingSink host;
    qor::CEntTable* table = nullptr;
    qor::CEntPolyline2D* poly = nullptr;
    qor::CEntPolyline3D* poly3 = nullptr;
    qor::CEntLine* line = nullptr;
    qor::CEntCircle* circle = nullptr;
};

TEST_F(ExplodeCommand, APreselectionIsExplodedAtOnceInOneUndoStep)
{
    Select({poly, line});
    const auto explode = krt::MakeRef<COperationExplode>(quor.get());
    explode->Init(nullptr);
    EXPECT_TRUE(explode->IsFinished());
    // The line cannot be broken further and stays, while the polyline gives way to its two pieces:
    // 4 - 1 + 2 = 5 entities.
    EXPECT_FALSE(table->Contains(poly));
    EXPECT_TRUE(table->Contains(line));
    EXPECT_EQ(table->GetNoEnts(), 5u); // the line, the circle, the 3D polyline, a line and an arc
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_TRUE(table->Contains(poly));
    EXPECT_EQ(table->GetNoEnts(), 4u);
}

TEST_F(ExplodeCommand, VetoesAndRightsLeaveEntitiesWholeAndNothingExplodableKeepsSelecting)
{
    // Nothing is left to explode here: the host refuses the 3D polyline and a line has no pieces.
    // The command goes on waiting for a selection and records no undo step.
    host.RefuseModify(poly3);
    Select({poly3, line});
    const auto first = krt::MakeRef<COperationExplode>(quor.get());
    first->Init(nullptr);
    EXPECT_FALSE(first->IsFinished());
    EXPECT_TRUE(table->Contains(poly3));
    EXPECT_EQ(transactions.GetNoUndo(), 0u);

    // Every piece refused: the source stays.
    NtfyDeselectAll(*quor);
    host.RefuseCreate(true);
    Select({poly});
    const auto second = krt::MakeRef<COperationExplode>(quor.get());
    second->Init(nullptr);
    // With no piece accepted, removing the source would lose its geometry, so it stays and the
    // count is still 4.
    EXPECT_TRUE(table->Contains(poly));
    EXPECT_EQ(table->GetNoEnts(), 4u);
}

TEST_F(ExplodeCommand, PolylineDirectionReversesPolylinesOnlyAndLeavesNoRecordWhenRefused)
{
    // Copied before Init because the command reverses the same entity in place. Positions (0,0),
    // (4,0), (4,4) become (4,4), (4,0), (0,0), so the old first vertex is looked for at index 2.
    const qor::CVertex2D firstBefore = poly->GetCtrlPnt(0);
    Select({poly, poly3, circle});
    const auto invert = krt::MakeRef<COperationInvertPolyDirection>(quor.get());
    invert->Init(nullptr);
    EXPECT_TRUE(invert->IsFinished());
    EXPECT_EQ(poly->GetCtrlPntPos(0), (krt::geom::PNT_2D{4, 4}));
    EXPECT_EQ(poly->GetCtrlPnt(2).pos, firstBefore.pos);
    EXPECT_EQ(poly3->GetCtrlPntPos(0), (krt::geom::PNT_3D{1, 1, 2}));
    EXPECT_EQ(GetNoSelectedEnts(*quor), 0u);
    EXPECT_EQ(transactions.GetNoUndo(), 1u);

    host.RefuseModify(poly);
    host.RefuseModify(poly3);
    Select({poly, poly3});
    const auto refused = krt::MakeRef<COperationInvertPolyDirection>(quor.get());
    refused->Init(nullptr);
    // With both polylines refused the command stays open, unlike the run above, yet the selection
    // is dropped all the same. The undo count of 1 is still that of the first run.
    EXPECT_FALSE(refused->IsFinished());
    EXPECT_EQ(GetNoSelectedEnts(*quor), 0u);
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
}

TEST_F(ExplodeCommand, TheHatchBoundarySwitchAddsTheLoopsAsPolylines)
{
    // One rectangular loop, 6 by 4, so the boundary switch has a single closed polyline to add.
    qor::CHatchBdryCollection loops;
    loops.AddNewBdry(2);
    for (const krt::geom::PNT_2D& corner : {krt::geom::PNT_2D{10, 0}, {16, 0}, {16, 4}, {10, 4}})
        loops.AddPolylinePntToCurBdry(corner);
    bool cut = false;
    const krt::Ref<qor::CEntHatch> hatch =
        qor::CreateEntHatch(quor->GetData(), qor::CHatchType::Solid(), 1, 0, 0, loops, cut);
    table->Add(hatch.get());
    // Walks the entity table afresh at each call and leaves out the fixture's own polyline.
    const auto closedPolylines = [&] {
        int n = 0;
        qor::CEntTable::Walk walk(*table);
        while (const qor::CEnt* ent = walk.GetNext())
            if (ent != poly && ent->GetType() == qor::EntType::Polyline2D &&
                static_cast<const qor::CEntPolyline2D*>(ent)->IsClosed())
                ++n;
        return n;
    };
    // The undo at the end of a round puts the hatch back for the next one. The loop value serves
    // both as the switch setting and as the number of closed polylines expected.
    for (const long on : {0L, 1L}) {
        SCOPED_TRACE(on);
        Select({hatch.get()});
        const auto explode = krt::MakeRef<COperationExplode>(quor.get());
        // Has to be set before Init, which explodes the preselected hatch straight away.
        explode->SetValueLong(static_cast<int>(COperationExplode::Switch::C), on);
        EXPECT_EQ(explode->GetValueLong(static_cast<int>(COperationExplode::Switch::C)), on);
        explode->Init(nullptr);
        EXPECT_FALSE(table->Contains(hatch.get()));
        EXPECT_EQ(closedPolylines(), on);
        EXPECT_TRUE(transactions.Undo());
        EXPECT_TRUE(table->Contains(hatch.get()));
    }
}

} // namespace
