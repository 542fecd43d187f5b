// Purging what nothing uses: items freed by purged items go in the same call, in dependency order.
#include "EntityOpsFixture.h"

#include "platform/model/build/DimensionBuilder.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntDimension.h"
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

TEST_F(PurgeTest, TextStyleOfALinetypeTextIsUsedWhileTheLinetypeIs)
{
    CStyle* lettering = AddNewStyle(*data, "CONFINE", "romans");
    CLtype* boundary = AddNewLtype(*data, "CONFINE");
    CLtypeComplexDashSeq dashes;
    dashes.AddDashDouble(2.0);
    dashes.AddDashText(TEXT_3D(CTextContext("C", 0.5), lettering, At(0, -0.25)), -1.0);
    boundary->SetDashSeq(dashes);
    CEntLine* line = AddNew<CEntLine>();
    line->SetLine(At(0, 0), At(10, 0));
    line->SetLtype(boundary);
    EXPECT_TRUE(lettering->IsUsed());

    EXPECT_EQ(PurgeUnusedObjects(*data), 0u);
    EXPECT_EQ(FindStyle(*data, "CONFINE"), lettering);

    // Without its text the linetype frees the style; once the line goes, the linetype and style go too.
    CLtypeComplexDashSeq plain;
    plain.AddDashDouble(2.0);
    boundary->SetDashSeq(plain);
    EXPECT_FALSE(lettering->IsUsed());
    boundary->SetDashSeq(dashes);
    drawing->GetEntTable().Remove(line);
    EXPECT_EQ(PurgeUnusedObjects(*data), 2u);
    EXPECT_EQ(FindLtype(*data, "CONFINE"), nullptr);
    EXPECT_EQ(FindStyle(*data, "CONFINE"), nullptr);
}

TEST_F(PurgeTest, DimensionStylesFreeTheirArrowheadsAndTextStyles)
{
    // An unused style goes, and its arrowhead block and text style with it; a used style keeps its own.
    CStyle* lettering = AddNewStyle(*data, "QUOTE", "romans");
    TDimStyle ticks;
    ticks.textStyle = lettering;
    ticks.arrowBlock1 = ticks.arrowBlock2 = VerifyPresentDimArrowBlockType(*data, IDimStyle::arrowOblique);
    AddNewDimStyle(*data, "TRATTINI", ticks, 0);
    TDimStyle dots;
    dots.arrowBlock1 = VerifyPresentDimArrowBlockType(*data, IDimStyle::arrowDot);
    CDimStyle* used = AddNewDimStyle(*data, "PUNTI", dots, 0);
    auto dim = Make<CEntDimensionAligned>();
    dim->SetBaseDimStyle(used);
    dim->SetDimension(At(0, 0), At(10, 0), At(0, 2));
    drawing->GetEntTable().Add(dim.get());

    EXPECT_EQ(PurgeUnusedObjects(*data), 3u);
    EXPECT_EQ(FindDimStyle(*data, "TRATTINI"), nullptr);
    EXPECT_EQ(FindBlock(*data, GetDimArrowBlockName(IDimStyle::arrowOblique)), nullptr);
    EXPECT_EQ(FindStyle(*data, "QUOTE"), nullptr);
    EXPECT_EQ(FindDimStyle(*data, "PUNTI"), used);
    EXPECT_NE(FindBlock(*data, GetDimArrowBlockName(IDimStyle::arrowDot)), nullptr);
}

} // namespace qor::test
