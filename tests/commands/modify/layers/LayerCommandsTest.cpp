// The layer commands on a document: isolation turns off every other thawed layer in one record that the
// controller can undo, and the current layer is turned off only after the question.
#include "commands/modify/layers/LayerCommands.h"
#include "core/ControllerFixture.h"
#include "core/api/DocumentSettings.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"

#include <gtest/gtest.h>

namespace {

class LayerCommands : public Document
{
protected:
    void SetUp() override
    {
        Document::SetUp();
        qor::CData& data = *quor->GetData();
        roads = qor::AddNewLayer(data, "STRADE");
        frozen = qor::AddNewLayer(data, "IDRO");
        frozen->SetFrozen(true);
    }
    qor::CLayer* roads = nullptr;
    qor::CLayer* frozen = nullptr;
};

TEST_F(LayerCommands, IsolatingNothingTurnsOffEveryThawedLayerInOneUndoStep)
{
    const auto isolate = krt::MakeRef<COperationLayerIsolate>(quor.get());
    isolate->Init(nullptr);
    isolate->OnEnter();
    EXPECT_TRUE(isolate->IsFinished());
    EXPECT_TRUE(roads->IsOff());
    EXPECT_TRUE(GetCurLayer(*quor)->IsOff()); // the current layer is not treated apart
    EXPECT_FALSE(frozen->IsOff());
    const std::vector<qor::CLayer*> isolated = quor->GetIsolatedLayers();
    EXPECT_NE(std::find(isolated.begin(), isolated.end(), roads), isolated.end());
    EXPECT_EQ(std::find(isolated.begin(), isolated.end(), frozen), isolated.end());
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_FALSE(roads->IsOff());
}

TEST_F(LayerCommands, TheCurrentLayerGoesOffOnlyWithYesAndTheRunIsOneRecord)
{
    const auto off = krt::MakeRef<COperationModifyLayerOff>(quor.get());
    off->Init(nullptr);
    off->DoAction(static_cast<long>(COperationModifyLayer::Action::No));
    EXPECT_FALSE(GetCurLayer(*quor)->IsOff());
    off->DoAction(static_cast<long>(COperationModifyLayer::Action::Yes));
    EXPECT_TRUE(GetCurLayer(*quor)->IsOff());
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
    off->OnEnter();
    EXPECT_TRUE(off->IsFinished());
    EXPECT_EQ(transactions.GetNoUndo(), 1u);
    EXPECT_TRUE(transactions.Undo());
    EXPECT_FALSE(GetCurLayer(*quor)->IsOff());

    // A run that changed nothing leaves no undo step.
    const auto unlock = krt::MakeRef<COperationModifyLayerUnlock>(quor.get());
    unlock->Init(nullptr);
    unlock->OnEnter();
    EXPECT_TRUE(unlock->IsFinished());
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}

} // namespace
