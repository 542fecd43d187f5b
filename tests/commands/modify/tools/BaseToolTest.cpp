/*
 * Steps the move and copy operations through their states by calling their slots directly, and
 * reads the state number after each call. The fixture puts one line in the drawing. Whether a test
 * selects it before or after Init decides if the operation begins at picking or at the base point.
 * From there SetValuePoint, OnEnter, OnChar and DoAction either advance the state, leave it alone
 * or finish the operation.
 */
#include "commands/modify/COperationCopy.h"
#include "core/ControllerFixture.h"
#include "core/api/DocumentApi.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/IEntVisitor.h"
#include "support/ModelEntities.h"

#include <gtest/gtest.h>

namespace {

constexpr int kBasePoint = static_cast<int>(ValueId::Command);
constexpr std::uint32_t kEsc = 27;
constexpr short kPick = static_cast<short>(COperationBaseTool::State::Pick);
constexpr short kBase = static_cast<short>(COperationBaseTool::State::BasePoint);
constexpr short kSecond = static_cast<short>(COperationBaseTool::State::SecondPoint);

// The states of the base-point tools, driven through the slots the host and the prompt call.
class BaseTool : public Document
{
protected:
    void SetUp() override
    {
        Document::SetUp();
        qor::CDrawing& drawing = *quor->GetData()->GetDrawingManager().GetActiveDrawing(0);
        line = qor::test::AddNewEnt<qor::CEntLine>(*quor->GetData(), drawing);
        line->SetLine({0, 0, 0}, {10, 0, 0});
    }
    qor::CEntLine* line = nullptr;
};

TEST_F(BaseTool, PreselectionGoesStraightToTheBasePointAndTheHostMaySetIt)
{
    // The selection has to exist before Init: the copy tests below call Init with nothing selected
    // and start in kPick instead.
    DoSelectEnt(*quor, line, true);
    const auto move = krt::MakeRef<COperationMove>(quor.get());
    move->Init(nullptr);
    EXPECT_EQ(move->GetNoState(), kBase);
    // Until a base point is set its coordinates read as having no value, so callers test with
    // HasValue before using them.
    EXPECT_FALSE(HasValue(move->GetValuePoint(kBasePoint).x));

    move->SetValuePoint(kBasePoint, {1, 2, 3});
    EXPECT_EQ(move->GetNoState(), kSecond);
    EXPECT_EQ(move->GetValuePoint(kBasePoint).dist({1, 2, 3}), 0.0);
    EXPECT_FALSE(quor->AreNotXORredMouseCursorEnabled());
    // A second base point in state 11 changes nothing.
    move->SetValuePoint(kBasePoint, {7, 7, 7});
    EXPECT_EQ(move->GetValuePoint(kBasePoint).dist({1, 2, 3}), 0.0);

    move->OnChar(kEsc, 1, 0);
    EXPECT_TRUE(move->IsFinished());
    EXPECT_TRUE(quor->AreNotXORredMouseCursorEnabled());
}

TEST_F(BaseTool, WithoutASelectionTheBasePointCannotBeSetAndEnterEnds)
{
    const auto copy = krt::MakeRef<COperationCopy>(quor.get());
    copy->Init(nullptr);
    EXPECT_EQ(copy->GetNoState(), kPick);
    // While still picking, a base point from the host is ignored and the state stays at kPick.
    copy->SetValuePoint(kBasePoint, {1, 1, 0});
    EXPECT_EQ(copy->GetNoState(), kPick);
    // Action 1 confirms only a selection.
    copy->DoAction(static_cast<long>(COperationCopy::Action::Select));
    EXPECT_FALSE(copy->IsFinished());
    copy->OnEnter();
    EXPECT_TRUE(copy->IsFinished());
}

TEST_F(BaseTool, ConfirmingASelectionAsksForTheBasePointThenEnterEnds)
{
    const auto copy = krt::MakeRef<COperationCopy>(quor.get());
    copy->Init(nullptr);
    DoSelectEnt(*quor, line, true);
    // The first Enter confirms the selection; the second, with no base point given, ends the
    // command.
    copy->OnEnter();
    EXPECT_EQ(copy->GetNoState(), kBase);
    EXPECT_FALSE(copy->IsFinished());
    copy->OnEnter();
    EXPECT_TRUE(copy->IsFinished());
}

} // namespace
