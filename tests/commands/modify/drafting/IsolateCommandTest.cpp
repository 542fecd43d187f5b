// The layer commands as the user runs them from the command line.
#include "ModifyDrafting.h"

#include "core/api/DocumentSettings.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"

#include <string>

namespace {

using Layers = qor::test::ModifyDrafting;

TEST_F(Layers, EnterAfterThePicksIsolatesTheirLayers)
{
    qor::CData& data = *Doc().GetData();
    qor::CLayer* roads = qor::AddNewLayer(data, "STRADE");
    qor::CLayer* wells = qor::AddNewLayer(data, "POZZI");
    qor::CEntLine* road = AddLine({2, 2, 0}, {12, 2, 0});
    road->SetLayer(roads);
    Type("_layiso⏎");
    Click({6, 2, 0});
    EXPECT_THAT(History(), testing::HasSubstr("Numero totale di piani individuati: 1"));
    Enter();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_FALSE(roads->IsOff());
    EXPECT_TRUE(wells->IsOff());
    EXPECT_TRUE(Undo());
    EXPECT_FALSE(wells->IsOff());
}

// Undoing the isolation turns on the layers it turned off, and not those that were off before it.
TEST_F(Layers, UndoingTheIsolationLeavesOffTheLayersThatWereOffBefore)
{
    qor::CData& data = *Doc().GetData();
    qor::CLayer* roads = qor::AddNewLayer(data, "STRADE");
    qor::CLayer* wells = qor::AddNewLayer(data, "POZZI");
    qor::CLayer* old = qor::AddNewLayer(data, "RILIEVO_1990");
    old->SetOff(true);
    AddLine({2, 2, 0}, {12, 2, 0})->SetLayer(roads);
    Type("_layiso⏎");
    Click({6, 2, 0});
    Enter();
    ASSERT_TRUE(wells->IsOff());
    ASSERT_TRUE(old->IsOff());
    Type("_layuniso⏎");
    EXPECT_FALSE(wells->IsOff());
    EXPECT_FALSE(roads->IsOff());
    EXPECT_TRUE(old->IsOff());
}

// Making a layer current is one undo step; the layer that is current already leaves none.
TEST_F(Layers, MakeCurrentIsOneUndoStepUnlessTheLayerIsCurrentAlready)
{
    qor::CLayer* roads = qor::AddNewLayer(*Doc().GetData(), "STRADE");
    qor::CLayer* zero = GetCurLayer(Doc());
    AddLine({2, 2, 0}, {12, 2, 0})->SetLayer(roads);
    AddLine({2, 6, 0}, {12, 6, 0});
    Type("_laymcur⏎");
    Click({6, 6, 0});
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(GetCurLayer(Doc()), zero);
    EXPECT_EQ(Transactions().GetNoUndo(), 0u);
    Type("_laymcur⏎");
    Click({6, 2, 0});
    EXPECT_EQ(GetCurLayer(Doc()), roads);
    EXPECT_EQ(Transactions().GetNoUndo(), 1u);
    EXPECT_TRUE(Undo());
    EXPECT_EQ(GetCurLayer(Doc()), zero);
}

// The current layer picked: off asks first, freeze is refused, lock and unlock change it like any layer.
TEST_F(Layers, EachChangeHasItsRuleForTheCurrentLayer)
{
    AddLine({2, 2, 0}, {12, 2, 0});
    qor::CLayer* current = GetCurLayer(Doc());
    struct
    {
        const char* command;
        const char* said;
        bool off, frozen, locked;
    } const cases[] = {
        {"_layoff", "Disattivare il piano corrente?", false, false, false},
        {"_layfreeze", "Non posso congelare il piano corrente.", false, false, false},
        {"_laylock", "Piano \"0\" bloccato.", false, false, true},
        {"_layunlock", "Piano \"0\" sbloccato.", false, false, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.command);
        Type(std::string(c.command) + "⏎");
        Click({6, 2, 0});
        EXPECT_THAT(History() + Line(), testing::HasSubstr(c.said));
        EXPECT_EQ(current->IsOff(), c.off);
        EXPECT_EQ(current->IsFrozen(), c.frozen);
        EXPECT_EQ(current->IsLocked(), c.locked);
        Esc();
        ASSERT_TRUE(Doc().isCurOpDefault());
    }
}

// A command started while layers are being turned off ends that run without its Enter; what the run changed
// is still one undo step.
TEST_F(Layers, ALayerRunEndedByAnotherCommandStaysUndoable)
{
    qor::CLayer* roads = qor::AddNewLayer(*Doc().GetData(), "STRADE");
    AddLine({2, 2, 0}, {12, 2, 0})->SetLayer(roads);
    Type("_layoff⏎");
    Click({6, 2, 0});
    ASSERT_TRUE(roads->IsOff());
    Doc().execute(35, 0, -1); // erase takes its place
    EXPECT_EQ(Line(), "Selezionare oggetti: ");
    Esc();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_TRUE(Undo());
    EXPECT_FALSE(roads->IsOff());
}

TEST_F(Layers, EnterEndsThePickCommandsWithNothingPicked)
{
    qor::CEntLine* road = AddLine({2, 2, 0}, {12, 2, 0});
    for (const char* command : {"_layoff", "_layfreeze", "_laylock", "_layunlock", "_laymcur", "_break", "cima"}) {
        SCOPED_TRACE(command);
        Type(std::string(command) + "⏎");
        ASSERT_FALSE(Doc().isCurOpDefault());
        Enter();
        EXPECT_TRUE(Doc().isCurOpDefault());
        EXPECT_EQ(Line(), "Comando: ");
    }
    // A pick, then Enter: the layer is locked and the command ends.
    Type("_laylock⏎");
    Click({6, 2, 0});
    Enter();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_TRUE(road->GetLayer()->IsLocked());

    // Isolation with no pick at all turns off every other layer.
    qor::CLayer* wells = qor::AddNewLayer(*Doc().GetData(), "POZZI");
    Type("_layiso⏎");
    Enter();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_TRUE(wells->IsOff());
}

} // namespace
