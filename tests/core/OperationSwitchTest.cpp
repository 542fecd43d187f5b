#include "core/CQUOR.h"
#include "core/CQuorIniFile.h"
#include "core/IEventNotify.h"
#include "operations/base/IOperation.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/kit/ISingleton.h"
#include "platform/model/core/CHandleGestorFoo.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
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
    std::function<void()> onFinish;
};

// The controller with its operation switch reachable, as the command dispatch reaches it.
class SwitchingQUOR final : public CQUOR
{
public:
    using CQUOR::CQUOR;
    void Replace(krt::Ref<IOperation> op) { initOperation1(std::move(op)); }
    void Transparent(krt::Ref<IOperation> op) { initOperation2(std::move(op)); }
    void Terminated() { operationTerminated(); }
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
    }
    void TearDown() override
    {
        quor.reset();
        krt::ISingleton::DestroyAll();
    }
    krt::Ref<IOperation> Make(long number) { return krt::MakeRef<TestOperation>(quor.get(), number); }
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

} // namespace
