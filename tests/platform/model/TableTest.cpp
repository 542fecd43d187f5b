// Tables and items: identity, order, lookup, use counts and cycles.
#include "ModelFixture.h"

#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CColors.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

namespace qor::test {
namespace {

using Tables = ModelTest;
using krt::geom::PNT_3D;

// Walks until GetNext answers null and keeps the order of the table, so comparing the result with
// ElementsAre checks the order as well as the names.
std::vector<std::string> Names(const CTableImp& table)
{
    std::vector<std::string> names;
    CHandleObjectIterator walk(table);
    while (ITableItem* item = walk.GetNext())
        names.push_back(item->GetName().str());
    return names;
}

TEST_F(Tables, FindIgnoresCaseFollowsRenamesAndAnswersTheFirstOfDuplicates)
{
    CLayerTable& layers = *GetMainLayerTable(*data);
    CLayer* roads = AddNewLayer(*data, "Strade");
    // Enters the table with an empty name and gets its real one later, so the lookup has to follow
    // a rename and not only an addition.
    CLayer* twin = AddNewLayer(*data, "");
    EXPECT_EQ(FindLayer(*data, "STRADE"), roads);

    twin->SetName("strade"); // a dialog renaming at each keystroke
    // Both layers now match when case is ignored, and the one that stands first in the table is
    // answered.
    EXPECT_EQ(layers.Find("Strade"), roads);
    roads->SetName("Fossi");
    // With the first match renamed, the second must be found at once; a lookup that remembered
    // only one item per name would lose it here.
    EXPECT_EQ(layers.Find("strade"), twin);
    EXPECT_EQ(layers.Find("FOSSI"), roads);
    // Renaming does not move an item: the order is still the one in which the layers were added.
    EXPECT_THAT(Names(layers), ::testing::ElementsAre("0", "Fossi", "strade"));
    EXPECT_EQ(layers.GetProgName("Strato"), "Strato1");

    // The common face walks the same order.
    const ITable& table = layers;
    std::vector<ITableItem*> walked;
    for (auto walk = table.GetIterator(); ITableItem* item = walk->GetNext();)
        walked.push_back(item);
    EXPECT_THAT(walked, ::testing::ElementsAre(GetLayer0(*data), roads, twin));
}

TEST_F(Tables, ARemovedItemKeepsItsIdentityAndComesBackAtTheEnd)
{
    CLayerTable& layers = *GetMainLayerTable(*data);
    krt::Ref<CLayer> a(AddNewLayer(*data, "A"));
    AddNewLayer(*data, "B");
    {
        CHandleObjectIterator walk(layers);
        walk.GetNext();                      // "0"
        // The walk stands on "0" and "A" would be next. After its removal the walk must go on to
        // "B" and not stop or return the removed layer.
        EXPECT_TRUE(layers.Remove(a.get())); // the next one goes while the walk runs
        EXPECT_EQ(walk.GetNext()->GetName(), "B");
    }
    const krt::Ref<krt::IMemento> memento = a->CreateMemento();
    a->SetColor(4);
    a->SetMemento(*memento); // mementos work on removed items
    // 7 is the colour the layer had when the memento was taken, before it was set to 4.
    EXPECT_EQ(a->GetColor(), 7);
    EXPECT_TRUE(layers.Add(a.get()));
    // Adding again appends: "A" stood before "B" and now follows it.
    EXPECT_THAT(Names(layers), ::testing::ElementsAre("0", "B", "A"));
}

TEST_F(Tables, UseCountsCountOnlyUsersInTheModel)
{
    CLayer* layer = AddNewLayer(*data, "PUNTI");
    CBlock* block = AddNewBlock(*data, "PALO");
    krt::Ref<CEntInsert> insert = Make<CEntInsert>();
    insert->SetLayer(layer);
    insert->SetBlock(block);
    EXPECT_EQ(layer->GetNoRef(), 0) << "not yet in a table";

    drawing->GetEntTable().Add(insert.get());
    EXPECT_EQ(layer->GetNoRef(), 1);
    EXPECT_EQ(block->GetNoRef(), 1);

    const krt::Ref<CEnt> clone = insert->Clone();
    const krt::Ref<krt::IMemento> memento = insert->CreateMemento();
    EXPECT_EQ(layer->GetNoRef(), 1) << "clones and mementos are not users";

    insert->SetLayer(data->GetLayer0());
    EXPECT_EQ(layer->GetNoRef(), 0);
    // Restoring changes the layer of an entity that lies in a table, so it has to count just as
    // SetLayer does.
    insert->SetMemento(*memento);
    EXPECT_EQ(layer->GetNoRef(), 1);

    drawing->GetEntTable().Remove(insert.get());
    EXPECT_EQ(layer->GetNoRef(), 0);
    EXPECT_EQ(block->GetNoRef(), 0);
    // The two are the layer "PUNTI" and the block "PALO". The removed insert, its clone and the
    // memento were all made with them, but none of these counts as a user; layer "0" stays
    // whatever its count.
    EXPECT_EQ(PurgeUnusedObjects(*data), 2u);
    EXPECT_EQ(FindLayer(*data, "PUNTI"), nullptr);
    EXPECT_NE(FindLayer(*data, "0"), nullptr);
}

TEST_F(Tables, ARemovedBlockOrDrawingStopsCountingItsEntities)
{
    CLayer* layer = AddNewLayer(*data, "SIMBOLI");
    CBlock* block = AddNewBlock(*data, "PALO");
    krt::Ref<CEntLine> line = Make<CEntLine>();
    line->SetLayer(layer);
    block->AddEnt(line.get());
    EXPECT_EQ(layer->GetNoRef(), 1);

    krt::Ref<CBlock> held(block); // as undo holds it
    GetMainBlockTable(*data)->Remove(block);
    EXPECT_EQ(layer->GetNoRef(), 0);
    // Changes the layer and sets it back while the block is out of its table; neither step may
    // touch the count.
    line->SetLayer(data->GetLayer0());
    line->SetLayer(layer);
    EXPECT_EQ(layer->GetNoRef(), 0) << "changes inside a removed block count nothing";
    GetMainBlockTable(*data)->Add(block);
    // Putting the block back counts its entities anew by the layer they have now, which gives 1
    // again.
    EXPECT_EQ(layer->GetNoRef(), 1);

    CEntLine* drawn = AddNew<CEntLine>();
    drawn->SetLayer(layer);
    EXPECT_EQ(layer->GetNoRef(), 2);
    // Keeps the drawing alive between its removal and its return, as the fixture holds only a raw
    // pointer.
    krt::Ref<CDrawing> heldDrawing(drawing);
    data->GetDrawingManager().RemoveDrawing(drawing);
    // One user remains, the line in the block; the line in the removed drawing no longer counts,
    // and returns with it as the second.
    EXPECT_EQ(layer->GetNoRef(), 1);
    data->GetDrawingManager().AddDrawing(drawing);
    EXPECT_EQ(layer->GetNoRef(), 2);
}

TEST_F(Tables, ABlockMayNotContainItselfAtAnyDepth)
{
    CBlock* outer = AddNewBlock(*data, "ESTERNO");
    CBlock* inner = AddNewBlock(*data, "INTERNO");
    krt::Ref<CEntInsert> innerInOuter = Make<CEntInsert>();
    innerInOuter->SetBlock(inner);
    outer->AddEnt(innerInOuter.get());

    krt::Ref<CEntInsert> outerInInner = Make<CEntInsert>();
    outerInInner->SetBlock(outer);
    // ESTERNO already contains INTERNO, so this insert would close the loop. The check comes
    // before the insertion, as the empty inner block shows.
    EXPECT_THROW(inner->AddEnt(outerInInner.get()), CCyclicGraphException);
    EXPECT_EQ(inner->GetNoEnts(), 0u);
    EXPECT_TRUE(outer->DependsOn(*inner));

    std::vector<std::string> order;
    struct Collect : CBlockGraph::IVisitor
    {
        std::vector<std::string>& names;
        explicit Collect(std::vector<std::string>& n) : names(n) {}
        void Visit(CBlock& block) override { names.push_back(block.GetName().str()); }
    } collect(order);
    // ESTERNO was added first but is visited last: a block comes after the blocks it contains, so
    // a visitor can rely on those having been handled.
    CBlockGraph(*GetMainBlockTable(*data)).VisitUndep(collect);
    EXPECT_THAT(order, ::testing::ElementsAre("INTERNO", "ESTERNO"));
}

TEST_F(Tables, EveryWayIntoABlockRefusesACycle)
{
    CBlock* outer = AddNewBlock(*data, "ESTERNO");
    CBlock* inner = AddNewBlock(*data, "INTERNO");
    krt::Ref<CEntInsert> innerInOuter = Make<CEntInsert>();
    innerInOuter->SetBlock(inner);
    outer->AddEnt(innerInOuter.get());

    // Straight into the table, as undo and file reading add.
    krt::Ref<CEntInsert> outerInInner = Make<CEntInsert>();
    outerInInner->SetBlock(outer);
    EXPECT_THROW(inner->GetEntTable().Add(outerInInner.get()), CCyclicGraphException);
    EXPECT_EQ(inner->GetNoEnts(), 0u);
    EXPECT_FALSE(outerInInner->IsInserted());

    // An insert already in a block, pointed at that block or at one using it; nothing is announced.
    krt::Ref<CEntInsert> plain = Make<CEntInsert>();
    // An insert without a block depends on nothing, so it may enter; the check has to come later,
    // when it is given one.
    inner->AddEnt(plain.get());
    listener.notices.clear();
    EXPECT_THROW(plain->SetBlock(inner), CCyclicGraphException);
    // The indirect case: ESTERNO contains INTERNO, and this insert lies in INTERNO.
    EXPECT_THROW(plain->SetInsert(outer, {}), CCyclicGraphException);
    EXPECT_EQ(plain->GetBlock(), nullptr);
    // The refusal must come before the first notice, or listeners would hear of a change that
    // never takes place.
    EXPECT_THAT(listener.notices, ::testing::IsEmpty());
    // A block beside it is fine.
    CBlock* other = AddNewBlock(*data, "ALTRO");
    plain->SetBlock(other);
    EXPECT_EQ(plain->GetBlock(), other);
}

TEST_F(Tables, RedefiningABlockKeepsItsIdentityRegeneratesAndUndoes)
{
    CBlock* block = AddNewBlock(*data, "POZZETTO");
    CLayer* oldLayer = AddNewLayer(*data, "VECCHIO");
    CLayer* newLayer = AddNewLayer(*data, "NUOVO");
    krt::Ref<CEntLine> old = Make<CEntLine>();
    old->SetLayer(oldLayer);
    block->AddEnt(old.get());
    krt::Ref<CEntInsert> insert = Make<CEntInsert>();
    insert->SetBlock(block);
    drawing->GetEntTable().Add(insert.get());
    const krt::Ref<krt::IMemento> before = block->CreateMemento();

    CEntCollection definition;
    krt::Ref<CEntLine> first = Make<CEntLine>();
    krt::Ref<CEntLine> second = Make<CEntLine>();
    first->SetLayer(newLayer);
    definition.Add(first.get());
    definition.Add(second.get());
    listener.regenerateAll = false;
    // The block object stays the same and only its contents and base point are replaced, so the
    // insert that points to it needs no change.
    block->Redefine(definition, {1.5e6, 5e6, 0});
    EXPECT_TRUE(listener.regenerateAll) << "its inserts are drawn again";
    EXPECT_EQ(FindBlock(*data, "pozzetto"), block);
    EXPECT_EQ(insert->GetBlock(), block);
    EXPECT_EQ(block->GetBasePoint(), PNT_3D(1.5e6, 5e6, 0));
    EXPECT_EQ(block->GetEntTable().GetFirst(), first.get());
    EXPECT_EQ(CEntTable::GetNext(first.get()), second.get());
    EXPECT_EQ(block->GetNoEnts(), 2u);
    // The old line leaves the table but lives on through its Ref, and its layer loses its only
    // user.
    EXPECT_FALSE(old->IsInserted());
    EXPECT_EQ(oldLayer->GetNoRef(), 0);
    EXPECT_EQ(newLayer->GetNoRef(), 1);
    EXPECT_TRUE(block->HasChanged(*before));

    // A definition that would contain the block itself changes nothing.
    CEntCollection cyclic;
    // This insert refers to the block and still lies in the drawing. Since the redefinition is
    // refused before anything is moved, it is still there afterwards.
    cyclic.Add(insert.get());
    EXPECT_THROW(block->Redefine(cyclic, {}), CCyclicGraphException);
    EXPECT_EQ(block->GetNoEnts(), 2u);
    EXPECT_TRUE(insert->IsInserted());

    listener.regenerateAll = false;
    block->SetMemento(*before);
    EXPECT_TRUE(listener.regenerateAll);
    // The same line object returns, not a copy of it, and the layer counts swap back: 1 for the
    // old layer and 0 for the new.
    EXPECT_EQ(block->GetEntTable().GetFirst(), old.get());
    EXPECT_EQ(block->GetNoEnts(), 1u);
    EXPECT_EQ(block->GetBasePoint(), PNT_3D());
    EXPECT_EQ(oldLayer->GetNoRef(), 1);
    EXPECT_EQ(newLayer->GetNoRef(), 0);
    EXPECT_FALSE(block->HasChanged(*before));
}

TEST(TableNames, TheNameRuleRefusesTheReservedCharacters)
{
    EXPECT_TRUE(is_valid_table_name14("Strade 2024", false));
    EXPECT_FALSE(is_valid_table_name14("", false));
    EXPECT_TRUE(is_valid_table_name14("", true));
    // Each character stands between two letters, so the name is neither empty nor odd in another
    // way and the character alone causes the refusal.
    for (const char* bad : {"a<b", "a>b", "a/b", "a\\b", "a\"b", "a:b", "a?b", "a|b", "a,b", "a=b", "a`b"})
        EXPECT_FALSE(is_valid_table_name14(bad, false)) << bad;
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

TEST_F(Tables, EveryDocumentStartsWithItsSpecialItemsAsRealOnes)
{
    EXPECT_NE(FindLtype(*data, "continuous"), nullptr);
    EXPECT_TRUE(FindLtype(*data, "BYLAYER")->IsByLayer());
    EXPECT_TRUE(FindLtype(*data, "ByBlock")->IsByBlock());
    EXPECT_TRUE(data->GetLtypeContinuous()->IsContinuous());
    EXPECT_TRUE(GetLayer0(*data)->IsLayer0());
    EXPECT_EQ(data->GetDataTables().GetCurLayer(), GetLayer0(*data));
    // The current dimension style is based on a table item, and a new document starts with nothing
    // redefined on top of it.
    EXPECT_EQ(data->GetDataTables().GetCurDimStyle().GetBaseDimStyle(), FindDimStyle(*data, "STANDARD"));
    EXPECT_FALSE(data->GetDataTables().GetCurDimStyle().HasDataRedefined());
}

TEST_F(Tables, APatternSumsAbsoluteLengthsAndMayHoldTexts)
{
    CLtypeComplexDashSeq dashes;
    dashes.AddDashDouble(5.0);
    dashes.AddDashDouble(-1.5);
    dashes.AddDashText(TEXT_3D(CTextContext("GAS", 0.5), GetStyleStandard(*data), {0.2, -0.25, 0}), -2.0);
    dashes.AddDashDouble(0.0);
    CLtype* gas = AddNewLtype(*data, "GASDOTTO");
    const krt::Ref<krt::IMemento> memento = gas->CreateMemento();
    gas->SetDashSeq(dashes);
    EXPECT_EQ(gas->GetNoDashes(), 4u);
    // The sum is 5 + 1.5 + 2 + 0 = 8.5: negative lengths count by their size, the dash with a text
    // by its own length, and the zero adds nothing.
    EXPECT_DOUBLE_EQ(gas->GetPatternLength(), 8.5);
    EXPECT_FALSE(gas->GetDash(2).IsSimple());
    EXPECT_EQ(gas->GetDash(2).GetText()->GetText(), "GAS");
    EXPECT_FALSE(gas->IsContinuous());

    gas->SetMemento(*memento);
    EXPECT_EQ(gas->GetNoDashes(), 0u);
}

TEST(Colors, NamesAndPaletteOfTheIndices)
{
    const CColors& colors = CColors::GetInstance();
    EXPECT_EQ(colors[0], "DaBlocco");
    EXPECT_EQ(colors[1], "Rosso");
    EXPECT_EQ(colors[7], "Bianco");
    EXPECT_EQ(colors[256], "DaLayer");
    // An index without a name of its own is answered as its number in text.
    EXPECT_EQ(colors[42], "42");
    EXPECT_EQ(CColors::GetRgb(1), 0x0000FFu) << "red is 0x00BBGGRR";
    // The same byte order seen from the other end: blue fills the highest of the three bytes.
    EXPECT_EQ(CColors::GetRgb(5), 0xFF0000u);
}

} // namespace
} // namespace qor::test
