/*
 * Feeds points and actions to the 3D polyline command and checks the entity it draws as it goes,
 * along with the undo records left at the end. The entity appears with the second vertex, so a
 * single point leaves the drawing empty.
 */
#include "CreateFixture.h"
#include "commands/create/COperationPolyline3D.h"
#include "core/api/DocumentSettings.h"
#include "platform/model/entities/CEntPolyline3D.h"

#include <gmock/gmock.h>

namespace {

using krt::geom::PNT_3D;
using testing::IsEmpty;
using A = COperationPolyline3D::Action;

class Polyline3D : public CreateCommands
{
protected:
    // Null unless the polyline is the drawing's one entity.
    const qor::CEntPolyline3D* Polyline()
    {
        const auto ents = Entities();
        return ents.size() == 1 ? dynamic_cast<const qor::CEntPolyline3D*>(ents.front()) : nullptr;
    }
};

TEST_F(Polyline3D, KeepsHeightsClosesAndIsOneUndoStep)
{
    const double width = GetPLineWid(*quor);
    auto op = krt::MakeRef<COperationPolyline3D>(quor.get());
    Pick(*op, {0, 0, 1});
    // In the width prompt a click gives the width; before the first segment only the command keeps it.
    op->DoAction(static_cast<long>(A::Width));
    // The distance from (0,0,1) is 0.5, which becomes the width. The click adds no vertex, so
    // (10,10,3) is index 2 below.
    Pick(*op, {0, 0.5, 1});
    EXPECT_EQ(GetPLineWid(*quor), width);
    Pick(*op, {10, 0, 2});
    Pick(*op, {10, 10, 3});
    const qor::CEntPolyline3D* poly = Polyline();
    ASSERT_TRUE(poly);
    EXPECT_EQ(poly->GetWidth(), 0.5);
    EXPECT_EQ(poly->GetCtrlPntPos(2), (PNT_3D{10, 10, 3}));
    op->DoAction(static_cast<long>(A::Close));
    EXPECT_TRUE(op->IsFinished());
    EXPECT_TRUE(poly->IsClosed());
    // Closing sets a flag and does not repeat the first vertex.
    EXPECT_EQ(poly->GetNoCtrlPnts(), 3u);
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_THAT(Entities(), IsEmpty());
}

TEST_F(Polyline3D, TakingBackTheFirstSegmentRemovesItAndCloseNeedsThreeVertices)
{
    auto op = krt::MakeRef<COperationPolyline3D>(quor.get());
    Pick(*op, {0, 0, 0});
    Pick(*op, {5, 0, 0});
    op->DoAction(static_cast<long>(A::Close));
    EXPECT_FALSE(op->IsFinished());
    op->DoAction(static_cast<long>(A::Undo));
    EXPECT_THAT(Entities(), IsEmpty());
    EXPECT_EQ(op->GetNoPntSelected(), 1u);
    EXPECT_EQ(op->GetPntSelected(0), (PNT_3D{0, 0, 0}));
    op->Finish();
    // The segment was drawn and taken back within one command, so nothing is left to file.
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

} // namespace
