// The layer commands as the user runs them from the command line.
#include "ModifyDrafting.h"

#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"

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

} // namespace
