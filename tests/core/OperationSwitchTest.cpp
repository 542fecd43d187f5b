#include "core/CQUOR.h"
#include "core/CQuorIniFile.h"
#include "core/IEventNotify.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "operations/base/IOperation.h"
#include "operations/default/COperationIdle.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/ISingleton.h"
#include "platform/model/core/CHandleGestorFoo.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/model/tables/TableFunctions.h"
#include "select/snap/ISnapperStrategy.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

namespace {

// What the host hears of operations, as one line.
class RecordingSink : public IEventNotify
{
public:
    void operationInit(IOperation& op) override { log += "init " + std::to_string(op.GetNoOperation()) + ", "; }
    void operationEnd(IOperation& op) override { log += "end " + std::to_string(op.GetNoOperation()) + ", "; }
    void operationTerminated() override { log += "terminated, "; }
    std::string log;
};

// A command with a number; onFinish runs inside its Finish (an operation that ends itself there).
class TestOperation final : public IOperation
{
public:
    TestOperation(CQUOR* quor, long number) : IOperation(quor, number, 0, 0, 0, 0) {}
    void Finish() override
    {
        IOperation::Finish();
        if (onFinish)
            onFinish();
    }
    // The controller shows the command's prompt again.
    void SetDlgPromptNextState(int state) override
    {
        if (state == -1)
            ++prompts;
    }
    void OnEntsRemoved(const qor::CEntCollection& removed) override { removedSeen += removed.GetNoEnts(); }
    std::function<void()> onFinish;
    int prompts = 0;
    std::uint32_t removedSeen = 0;
};

// The controller with its operation switch reachable, as the command dispatch reaches it.
class SwitchingQUOR final : public CQUOR
{
public:
    using CQUOR::CQUOR;
    void Replace(krt::Ref<IOperation> op) { initOperation1(std::move(op)); }
    void Transparent(krt::Ref<IOperation> op) { initOperation2(std::move(op)); }
    void Terminated() { operationTerminated(); }
    using CQUOR::createOperation;
};

class OperationSwitch : public testing::Test
{
protected:
    void SetUp() override
    {
        krt::ISingleton::DestroyAll();
        std::filesystem::remove_all(CQuorIniFile().GetPath());
        const auto event = qor::CQuorSourceEvent::Create(&transactions);
        const auto data = qor::CData::Create("Grafica", event.get(), nullptr, nullptr);
        const auto snappers = CDefaultSnapperStrategyFactory::Create();
        quor = std::make_unique<SwitchingQUOR>(data.get(), &transactions, sink, snappers.get(), nullptr);
        qor::CDrawingManager& drawings = data->GetDrawingManager();
        drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
        drawings.AddDrawing(0, "Strato 1", true, false, false, true);
    }
    void TearDown() override
    {
        transactions.FreeUndoList();
        quor.reset();
        krt::ISingleton::DestroyAll();
    }
    krt::Ref<IOperation> Make(long number) { return krt::MakeRef<TestOperation>(quor.get(), number); }
    // A command of the number made current, as the dispatch does.
    TestOperation& Run(long number)
    {
        krt::Ref<IOperation> op = Make(number);
        quor->Replace(op);
        return static_cast<TestOperation&>(*op);
    }
    long Current() const { return quor->isCurOpDefault() ? 0 : quor->GetActiveOperation()->GetNoOperation(); }
    void Finish()
    {
        quor->GetActiveOperation()->Finish();
        quor->Terminated();
    }

    krt::CChangeTransactionManager transactions;
    RecordingSink sink;
    std::unique_ptr<SwitchingQUOR> quor;
};

TEST_F(OperationSwitch, TransparentOverTheDefaultReturnsToIt)
{
    quor->Transparent(Make(18));
    EXPECT_EQ(Current(), 18);
    EXPECT_TRUE(quor->HasOperationSuspended()); // the mark of a transparent start over the default
    Finish();
    EXPECT_EQ(Current(), 0);
    EXPECT_FALSE(quor->HasOperationSuspended());
    EXPECT_EQ(sink.log, "init 18, end 18, terminated, ");
}

TEST_F(OperationSwitch, TransparentOverACommandResumesIt)
{
    quor->Replace(Make(2));
    quor->Transparent(Make(18));
    Finish();
    EXPECT_EQ(Current(), 2);
    quor->Transparent(Make(18));
    quor->Transparent(Make(19)); // replaces the first transparent one, quietly
    EXPECT_EQ(sink.log, "init 2, init 18, end 18, terminated, init 18, end 18, init 19, ");
    Finish();
    EXPECT_EQ(Current(), 2);
    quor->Transparent(Make(18));
    quor->Replace(Make(1)); // ends the transparent one and the command together
    EXPECT_EQ(Current(), 1);
    EXPECT_FALSE(quor->HasOperationSuspended());
    EXPECT_EQ(sink.log, "init 2, init 18, end 18, terminated, init 18, end 18, init 19, end 19, terminated, "
                        "init 18, end 18, end 2, terminated, init 1, ");
}

TEST_F(OperationSwitch, AnOperationMayEndItselfInsideItsOwnFinish)
{
    krt::Ref<IOperation> op = Make(2);
    static_cast<TestOperation&>(*op).onFinish = [this] { quor->Terminated(); };
    quor->Replace(std::move(op));
    quor->stopExecute(); // Finish ends it, then the switch finds it gone
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(sink.log, "init 2, end 2, terminated, ");
    // Undo stops whatever runs.
    quor->Replace(Make(14));
    quor->Transparent(Make(19));
    quor->stopExecute();
    EXPECT_EQ(Current(), 14);
}

TEST_F(OperationSwitch, TheFactoryMakesOnlyNumbersWithAClass)
{
    const krt::Ref<qor::CEntAttdef> attdef = CreateEntAttdef(*quor, qor::TEXT_3D{}, "QUOTA", "Quota", 0);
    ASSERT_TRUE(qor::AddEnt(*quor->GetData(), attdef.get()));
    quor->SetLastAttdefInserted(attdef.get());
    for (long number : {-2L, 0L, 13L, 22L, 49L, 64L, 65L, 140L, 141L, 159L}) {
        bool replace = false;
        EXPECT_FALSE(quor->createOperation(number, 0, replace)) << number;
        EXPECT_TRUE(replace) << number;
    }
    // A number without a class ends no attribute-definition chain.
    EXPECT_EQ(quor->GetLastAttdefInserted(), attdef.get());
    bool replace = false;
    const krt::Ref<IOperation> idle = quor->createOperation(-1, 0, replace);
    EXPECT_TRUE(dynamic_cast<COperationIdle*>(idle.get()));
    EXPECT_TRUE(replace);
    EXPECT_EQ(quor->GetLastAttdefInserted(), nullptr);
    // Each command is made with its own number.
    for (long number : {1L, 2L, 35L}) {
        replace = false;
        const krt::Ref<IOperation> op = quor->createOperation(number, 0, replace);
        ASSERT_TRUE(op) << number;
        EXPECT_EQ(op->GetNoOperation(), number);
        EXPECT_TRUE(replace);
    }
}

TEST_F(OperationSwitch, EveryCommandCarriesTheNumberItWasMadeFor)
{
    // The command line tells a running command from the idle prompt by this number: a command that reported 0
    // would have its keywords taken for command names and its clicks for the default operation's.
    int made = 0;
    for (long number = 1; number <= 158; ++number) {
        bool replace = false;
        const krt::Ref<IOperation> op = quor->createOperation(number, 0, replace);
        if (!op)
            continue;
        ++made;
        EXPECT_EQ(op->GetNoOperation(), number);
    }
    EXPECT_GT(made, 40);
}

TEST_F(OperationSwitch, AnIdWithoutAnOperationKeepsTheRunningCommand)
{
    TestOperation& line = Run(2);
    sink.log.clear();
    // "_select" and "Comando" are names of the command table; the others reach the factory from menus.
    for (long id : {0L, 13L, 49L, 64L, 140L, 200L})
        quor->execute(id, 0, -1);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(line.prompts, 6); // its prompt shown again each time
    quor->executeUser(7, nullptr, 0);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(line.prompts, 7);
    EXPECT_EQ(sink.log, "");
    // The idle operation replaces it.
    quor->execute(-1, 0, -1);
    EXPECT_EQ(quor->GetActiveOperation()->GetNoOperation(), -1);
    EXPECT_EQ(sink.log, "end 2, terminated, init -1, ");
}

TEST_F(OperationSwitch, DisplaySwitchesPromptOnlyOnAChange)
{
    TestOperation& line = Run(2);
    quor->execute(54, 0, -1);
    quor->execute(54, 0, -1); // unchanged: nothing, no prompt
    EXPECT_FALSE(quor->IsImageVisible());
    EXPECT_EQ(line.prompts, 1);
    quor->execute(53, 0, -1);
    EXPECT_TRUE(quor->IsImageVisible());
    EXPECT_EQ(line.prompts, 2);
    // The graphics switches prompt first, changed or not.
    quor->execute(78, 0, -1);
    quor->execute(78, 0, -1);
    EXPECT_FALSE(quor->IsGraphVisible());
    quor->execute(77, 0, -1);
    EXPECT_TRUE(quor->IsGraphVisible());
    EXPECT_EQ(line.prompts, 5);
    EXPECT_EQ(Current(), 2);
}

TEST_F(OperationSwitch, BuiltInCommandsWithoutAViewOrADialog)
{
    Run(2);
    sink.log.clear();
    // Dialogs and view commands need a view: nothing happens, the command runs on.
    for (long id : {25L, 27L, 101L, 123L, 134L, 135L})
        quor->execute(id, 0, -1);
    EXPECT_EQ(Current(), 2);
    EXPECT_EQ(GetCurUcsRefSys(*quor).GetZAxis(), krt::geom::VECTOR_3D::VctZAxis);
    EXPECT_EQ(sink.log, "");
    // Switching the digitizer off returns to the default operation; without a tablet it stays off.
    quor->execute(59, 0, -1);
    EXPECT_EQ(Current(), 0);
    EXPECT_FALSE(CQUOR::isDigitOn());
    EXPECT_EQ(sink.log, "end 2, terminated, ");
}

TEST_F(OperationSwitch, LayerCommandsMakeAnUndoStepOnlyWhenALayerChanged)
{
    qor::CData& data = *quor->GetData();
    quor->execute(144, 0, -1); // nothing isolated
    quor->execute(148, 0, -1); // nothing frozen
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
    qor::CLayer* off = qor::AddNewLayer(data, "rilievo");
    off->SetOff(true);
    quor->SetIsolatedLayers({off});
    quor->execute(144, 0, -1);
    EXPECT_FALSE(off->IsOff());
    EXPECT_TRUE(quor->GetIsolatedLayers().empty());
    off->SetOff(true);
    quor->execute(146, 0, -1);
    EXPECT_FALSE(off->IsOff());
    EXPECT_EQ(transactions.GetNoUndo(), 2u);
    transactions.Undo();
    EXPECT_TRUE(off->IsOff());
    // An isolated layer that a purge removed is left alone: the command reads no freed layer.
    qor::CLayer* purged = qor::AddNewLayer(data, "scavo");
    purged->SetOff(true);
    quor->SetIsolatedLayers({purged});
    ASSERT_GE(qor::PurgeUnusedObjects(data), 1u);
    EXPECT_TRUE(quor->GetIsolatedLayers().empty());
    quor->execute(144, 0, -1);
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
}

TEST_F(OperationSwitch, RemovedEntitiesReachTheCommandAndTheOneItInterrupted)
{
    TestOperation& line = Run(2);
    krt::Ref<IOperation> zoom = Make(19);
    quor->Transparent(zoom);
    const krt::Ref<qor::CEntPnt> point = CreateEntPnt(*quor, {1, 1, 0});
    ASSERT_TRUE(qor::AddEnt(*quor->GetData(), point.get()));
    EXPECT_EQ(line.removedSeen, 0u);
    point->GetEntTable()->Remove(point.get());
    EXPECT_EQ(line.removedSeen, 1u);
    EXPECT_EQ(static_cast<TestOperation&>(*zoom).removedSeen, 1u);
}

TEST_F(OperationSwitch, ExecuteStartsTheCommandOfAnId)
{
    quor->execute(2, 0, -1);
    EXPECT_EQ(Current(), 2);
    quor->execute(1, 0, -1); // replaces the line command
    EXPECT_EQ(Current(), 1);
    quor->execute(13, 0, -1); // no class: the point command runs on
    EXPECT_EQ(Current(), 1);
    quor->stopExecute();
    EXPECT_EQ(Current(), 0);
    EXPECT_EQ(sink.log, "init 2, end 2, terminated, init 1, end 1, terminated, ");
}

} // namespace
