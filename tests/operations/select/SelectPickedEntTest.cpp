/*
 * Drives picks through IOperationSelect with a small command that logs each selected or deselected
 * collection as a signed count. A pick starts in SelectPickedEnt, may be turned down by the event
 * sink, and otherwise changes the selection and comes back through the command's two callbacks.
 * The log thus shows both what changed and in how many steps it was announced.
 */
#include "core/ControllerFixture.h"

#include "core/api/DocumentApi.h"
#include "operations/select/IOperationSelect.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEntGroup.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "support/ModelEntities.h"

#include <gmock/gmock.h>

#include <set>
#include <string>
#include <vector>

namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// A selecting command that logs what joined and left the selection.
class SelectOperation final : public IOperationSelect
{
public:
    SelectOperation(CQUOR* quor, bool multiple) : IOperationSelect(quor, 1000, 0, 1, 1, 0, multiple) {}
    void OnEntsSelected(const qor::CEntCollection& ents) override
    {
        // Logs the size of the collection, so a pick that brings in several entities at once
        // leaves one entry, such as "+2".
        log.push_back("+" + std::to_string(ents.GetNoEnts()));
    }
    void OnEntsDeselected(const qor::CEntCollection& ents) override
    {
        log.push_back("-" + std::to_string(ents.GetNoEnts()));
    }
    std::vector<std::string> log;
};

class RefusingSink : public IEventNotify
{
public:
    // Refusal goes by the entity's address. With an empty set the sink lets each entity through.
    bool entitySelect(IOperation&, qor::CEnt& ent) override { return !refused.contains(&ent); }
    std::set<const qor::CEnt*> refused;
};

class SelectPickedEnt : public Document
{
protected:
    void SetUp() override
    {
        Document::SetUp();
        quor->SetEventNotify(&refusing);
        op = krt::Ref<SelectOperation>::Adopt(new SelectOperation(quor.get(), true));
    }
    void TearDown() override
    {
        // The command was built on the raw quor pointer, so it is let go before the base class
        // tears the document down.
        op = nullptr;
        Document::TearDown();
    }
    qor::CEntLine* AddLine()
    {
        qor::CDrawing& drawing = *quor->GetData()->GetDrawingManager().GetDrawingAtPos(0);
        return qor::test::AddNewEnt<qor::CEntLine>(*quor->GetData(), drawing);
    }
    std::uint32_t Selected() const { return GetNoSelectedEnts(*quor); }

    RefusingSink refusing;
    krt::Ref<SelectOperation> op;
};

TEST_F(SelectPickedEnt, SelectsOnceAndAClickOnASelectedEntityDeselectsIt)
{
    qor::CEntLine* line = AddLine();
    EXPECT_FALSE(op->SelectPickedEnt(nullptr));
    ASSERT_TRUE(quor->doDoubleClickDeselect()); // as a new controller has it
    EXPECT_TRUE(op->SelectPickedEnt(line));
    EXPECT_TRUE(line->IsSelected());
    EXPECT_TRUE(op->SelectPickedEnt(line));
    EXPECT_FALSE(line->IsSelected());
    EXPECT_THAT(op->log, ElementsAre("+1", "-1"));

    // Without the flag a click on a selected entity changes nothing.
    quor->SetDoubleClickDeselect(false);
    // The line was left deselected above, so this pick selects it again and logs the second "+1".
    // The next pick returns true but logs nothing.
    op->SelectPickedEnt(line);
    EXPECT_TRUE(op->SelectPickedEnt(line));
    EXPECT_TRUE(line->IsSelected());
    EXPECT_THAT(op->log, ElementsAre("+1", "-1", "+1"));
}

TEST_F(SelectPickedEnt, HostRefusalLeavesTheEntityOut)
{
    qor::CEntLine* line = AddLine();
    refusing.refused.insert(line);
    EXPECT_FALSE(op->SelectPickedEnt(line));
    EXPECT_FALSE(line->IsSelected());
    EXPECT_THAT(op->log, IsEmpty());
}

TEST_F(SelectPickedEnt, GroupMembersFollowThePickedOne)
{
    qor::CEntLine* a = AddLine();
    qor::CEntLine* b = AddLine();
    qor::CEntLine* c = AddLine();
    krt::Ref<qor::CEntGroup> group = qor::CEntGroup::Create();
    group->Add(*a);
    group->Add(*b);
    group->Add(*c);
    // This selection bypasses op and leaves no log entry. Picking a then adds only a and c, "+2",
    // while the document counts three.
    DoSelectEnt(*quor, b); // already selected: not announced again

    EXPECT_TRUE(op->SelectPickedEnt(a));
    EXPECT_EQ(Selected(), 3u);
    // All three members leave in one step, b among them, although the command never announced b as
    // selected.
    EXPECT_TRUE(op->SelectPickedEnt(c));
    EXPECT_EQ(Selected(), 0u);
    EXPECT_THAT(op->log, ElementsAre("+2", "-3"));
}

TEST_F(SelectPickedEnt, MultipleFlagIsValueOneHundredOneAndSelectingStatesAreOneAndTwo)
{
    EXPECT_EQ(op->GetValueLong(101), 1);
    op->SetValueLong(101, 0);
    EXPECT_EQ(op->GetValueLong(101), 0);
    // A nonzero value is stored as a plain flag: 5 reads back as 1.
    op->SetValueLong(101, 5);
    EXPECT_EQ(op->GetValueLong(101), 1);
    EXPECT_EQ(op->GetValueLong(9), 0); // selection clicks are never made orthogonal

    EXPECT_TRUE(op->IsASelectingState(7, 1));
    EXPECT_TRUE(op->IsASelectingState(7, 2));
    EXPECT_FALSE(op->IsASelectingState(1, 3));
    EXPECT_EQ(op->GetCursorType(), 0x40000u);
    EXPECT_FALSE(op->ImCycling());
    EXPECT_FALSE(op->SetCycleOff(true));
    EXPECT_FALSE(op->AcceptAction(1));
}

} // namespace
