// Purging what nothing uses: items freed by purged items go in the same call, in dependency order.
#include "EntityOpsFixture.h"

#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntText.h"

namespace qor::test {

class PurgeTest : public EntityOpsTest
{
protected:
    // A block whose line lies on the given layer, inserted in a second block that nothing inserts.
    void NestedUnusedBlocks(CLayer* layer)
    {
        CBlock* inner = NewBlock("INTERNO");
        krt::Ref<CEntLine> line = Make<CEntLine>();
        line->SetLayer(layer);
        line->SetLine({0, 0, 0}, {1, 0, 0});
        inner->AddEnt(line.get());
        CBlock* outer = NewBlock("ESTERNO");
        krt::Ref<CEntInsert> nested = Make<CEntInsert>();
        nested->SetInsert(inner, {});
        outer->AddEnt(nested.get());
    }
};

TEST_F(PurgeTest, UnusedItemsGoAndUsedOrCurrentOnesStay)
{
    NestedUnusedBlocks(data->GetLayer0());
    CLtype* dashed = AddNewLtype(*data, "TRATTEGGIO");
    AddNewLayer(*data, "VUOTO")->SetLtype(dashed);
    CStyle* lettering = AddNewStyle(*data, "SCRITTE", "romans");
    CLayer* notes = AddNewLayer(*data, "NOTE");
    CEntText* text = AddNew<CEntText>();
    text->SetLayer(notes);
    text->SetText(TEXT_3D(CTextContext("P1", 1.0), lettering, At(0, 0)));
    CBlock* kept = NewBlock("USATO");
    AddNew<CEntInsert>()->SetInsert(kept, {});
    CLayer* current = AddNewLayer(*data, "CORRENTE");
    data->GetDataTables().SetCurLayer(current);

    // The outer block frees the inner one, the empty layer its linetype: all in one call.
    EXPECT_EQ(PurgeUnusedObjects(*data), 4u);
    EXPECT_EQ(FindBlock(*data, "ESTERNO"), nullptr);
    EXPECT_EQ(FindBlock(*data, "INTERNO"), nullptr);
    EXPECT_EQ(FindLayer(*data, "VUOTO"), nullptr);
    EXPECT_EQ(FindLtype(*data, "TRATTEGGIO"), nullptr);
    EXPECT_EQ(FindBlock(*data, "USATO"), kept);
    EXPECT_EQ(FindLayer(*data, "NOTE"), notes);
    EXPECT_EQ(FindLayer(*data, "CORRENTE"), current);
    EXPECT_EQ(FindStyle(*data, "SCRITTE"), lettering);
    EXPECT_NE(GetLayer0(*data), nullptr);
    EXPECT_NE(GetLtypeContinuous(*data), nullptr);
    EXPECT_EQ(PurgeUnusedObjects(*data), 0u);
}

TEST_F(PurgeTest, LayerUsedOnlyByAPurgedBlockGoesWithIt)
{
    CLtype* dashed = AddNewLtype(*data, "TRATTEGGIO");
    CLayer* hidden = AddNewLayer(*data, "NASCOSTO");
    hidden->SetLtype(dashed);
    NestedUnusedBlocks(hidden);

    EXPECT_EQ(PurgeUnusedObjects(*data), 4u);
    EXPECT_EQ(FindLayer(*data, "NASCOSTO"), nullptr);
    EXPECT_EQ(FindLtype(*data, "TRATTEGGIO"), nullptr);
}

} // namespace qor::test
