/*
 * Drives the erase command on a document of three lines and checks the entity table, the selection
 * and the undo count it leaves. The fixture adds the lines and registers a recording host that can
 * refuse single deletions; the tests select lines by index, then build the command and call Init.
 * A selection made before Init is handled at once, while an empty one leaves the command running
 * until the Start action or Enter. A run that erases something adds one undo step however many
 * lines go, and a run that erases nothing adds none.
 */
#include "commands/modify/COperationErase.h"
#include "core/ControllerFixture.h"
#include "core/api/DocumentApi.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/IEntVisitor.h"
#include "support/ModelEntities.h"
#include "support/RecordingSink.h"

#include <gmock/gmock.h>

namespace {

class Erase : public Document
{
protected:
    void SetUp() override
    {
        Document::SetUp();
        quor->SetEventNotify(&host);
        qor::CDrawing& drawing = *quor->GetData()->GetDrawingManager().GetActiveDrawing(0);
        for (int i = 0; i < 3; ++i) {
            auto* line = qor::test::AddNewEnt<qor::CEntLine>(*quor->GetData(), drawing);
            line->SetLine({0, double(i), 0}, {10, double(i), 0});
            lines.push_back(line);
        }
        table = &drawing.GetEntTable();
    }
    void TearDown() override
    {
        // The host is a member of this fixture and is destroyed before the base part, so the
        // controller has to let go of it first.
        quor->SetEventNotify(nullptr);
        Document::TearDown();
    }
    void Select(std::initializer_list<int> which)
    {
        for (int i : which)
            DoSelectEnt(*quor, lines[i], true);
    }

    qor::test::RecordingSink host;
    std::vector<qor::CEntLine*> lines;
    qor::CEntTable* table = nullptr;
};

TEST_F(Erase, PreselectionIsErasedAtStartInOneUndoStep)
{
    Select({0, 2});
    const auto erase = krt::MakeRef<COperationErase>(quor.get());
    erase->Init(nullptr);
    EXPECT_TRUE(erase->IsFinished());
    EXPECT_EQ(table->GetNoEnts(), 1u);
    EXPECT_TRUE(table->Contains(lines[1]));
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_EQ(GetNoSelectedEnts(*quor), 0u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_EQ(table->GetNoEnts(), 3u);
}

TEST_F(Erase, RefusedEntitiesStayAndAreDeselected)
{
    Select({0, 1});
    host.RefuseDelete(lines[1]);
    const auto erase = krt::MakeRef<COperationErase>(quor.get());
    erase->Init(nullptr);
    // One refusal does not hold back the rest: lines[0] goes, lines[1] stays, and the single
    // deletion still makes an undo step.
    EXPECT_FALSE(table->Contains(lines[0]));
    EXPECT_TRUE(table->Contains(lines[1]));
    EXPECT_EQ(GetNoSelectedEnts(*quor), 0u);
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
}

TEST_F(Erase, AllRefusedIsNoUndoStep)
{
    Select({0, 1, 2});
    for (auto* line : lines)
        host.RefuseDelete(line);
    const auto erase = krt::MakeRef<COperationErase>(quor.get());
    erase->Init(nullptr);
    EXPECT_TRUE(erase->IsFinished());
    EXPECT_EQ(table->GetNoEnts(), 3u);
    EXPECT_EQ(GetNoSelectedEnts(*quor), 0u);
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

TEST_F(Erase, EnterErasesWhatWasSelectedOrEndsWithNothing)
{
    const auto erase = krt::MakeRef<COperationErase>(quor.get());
    erase->Init(nullptr);
    EXPECT_FALSE(erase->IsFinished());
    Select({1});
    erase->DoAction(static_cast<long>(COperationErase::Action::Start));
    EXPECT_TRUE(erase->IsFinished());
    EXPECT_FALSE(table->Contains(lines[1]));

    const auto empty = krt::MakeRef<COperationErase>(quor.get());
    empty->Init(nullptr);
    empty->OnEnter();
    EXPECT_TRUE(empty->IsFinished());
    // Three lines less the one erased by the first command, which also accounts for the undo count
    // of 1.
    EXPECT_EQ(table->GetNoEnts(), 2u);
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
}

} // namespace
