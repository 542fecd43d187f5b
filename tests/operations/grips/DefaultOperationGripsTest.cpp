#include "core/ControllerFixture.h"

#include "core/api/DocumentApi.h"
#include "operations/default/COperationDefault.h"
#include "operations/grips/CGripHandler.h"
#include "operations/grips/IGrip.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "support/ModelEntities.h"

namespace {

// The default operation shows the grips of what the user selects and drops them as the entities leave.
class DefaultOperationGrips : public Document
{
protected:
    COperationDefault& Default() { return static_cast<COperationDefault&>(*quor->GetActiveOperation()); }
    qor::CEntLine* AddLine()
    {
        qor::CDrawing& drawing = *quor->GetData()->GetDrawingManager().GetDrawingAtPos(0);
        qor::CEntLine* line = qor::test::AddNewEnt<qor::CEntLine>(*quor->GetData(), drawing);
        line->SetLine({0, 0, 0}, {10, 0, 0});
        return line;
    }
    CGripHandler& Handler() { return quor->GetGripHandler(); }
};

TEST_F(DefaultOperationGrips, SelectedEntitiesShowGripsUntilTheyLeaveTheSelectionOrTheModel)
{
    ASSERT_TRUE(quor->isCurOpDefault());
    qor::CEntLine* a = AddLine();
    qor::CEntLine* b = AddLine();
    qor::CEntLine* c = AddLine();
    for (qor::CEntLine* line : {a, b, c})
        ASSERT_TRUE(Default().SelectPickedEnt(line));
    EXPECT_EQ(Handler().GetNoGrips(), 9u);

    // A click on a selected entity deselects it and its grips go.
    ASSERT_TRUE(Default().SelectPickedEnt(b));
    EXPECT_EQ(Handler().GetNoGrips(), 6u);
    EXPECT_EQ(Handler().FindEntGrips(c).first, 3u);

    // An entity erased through the model while selected leaves no grips behind.
    {
        krt::CEventBracket change(*quor->GetQuorSourceEvent());
        quor->GetData()->GetDrawingManager().GetDrawingAtPos(0)->GetEntTable().Remove(a);
    }
    EXPECT_EQ(Handler().GetNoGrips(), 3u);
    EXPECT_EQ(Handler().GetGrip(0)->GetEnt(), c);

    Default().DeselectEntsAndRemoveGrips();
    EXPECT_EQ(Handler().GetNoGrips(), 0u);
    EXPECT_EQ(GetNoSelectedEnts(*quor), 0u);
    EXPECT_EQ(Default().GetFirstSelectedGrip(), nullptr);
}

} // namespace
