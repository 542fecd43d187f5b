/*
 * Copies one document into another with CQUORCopy and checks what arrives, under which name and
 * tied to which objects. A test fills the source and, where names should meet, the destination,
 * then runs the whole copy with Esegui or a single step of it. Looking an item up by name in the
 * destination and comparing pointers tells whether a copied reference was moved over or still
 * leads to the source. Entities find their layers, styles and blocks in the destination's tables,
 * so tables have to be copied before entities or prepared by the test.
 */
#include "CopyFixture.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/QuorModule.h"
#include "drawings/copy/CQUORCopy.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/DimensionCreation.h"
#include "platform/model/entities/EntityCreation.h"
#include "platform/model/tables/TableFunctions.h"
#include "view/CLightModel.h"

#include <gmock/gmock.h>

using krt::geom::PNT_3D;

namespace {

// A user type of the host with a numeric kind.
class KindType final : public qor::CQuorUserType
{
public:
    explicit KindType(std::uint32_t kind) : m_kind(kind) {}
    std::uint32_t GetKind() const override { return m_kind; }

private:
    std::uint32_t m_kind;
};

// Reaches the copier's single steps.
class StepCopy : public CQUORCopy
{
public:
    using CQUORCopy::AskForAPrivateAnonymousName;
    using CQUORCopy::copyDrawingsEnts;
    using CQUORCopy::CQUORCopy;
};

// The block holds one line of length 1 that starts at the base point, so a copied block can be
// recognised by both its entity count and its base.
qor::CBlock* AddBlock(qor::CData& data, const char* name, const PNT_3D& base = {})
{
    qor::CBlock* block = qor::AddNewBlock(data, name);
    block->SetBasePoint(base);
    krt::Ref<qor::CEntLine> line = qor::test::MakeEnt<qor::CEntLine>(data);
    line->SetLine(base, base + krt::geom::VECTOR_3D(1, 0, 0));
    block->AddEnt(line.get());
    return block;
}

// The returned pointer is borrowed: the drawing's table keeps the insert once the local reference
// is gone.
qor::CEntInsert* AddInsert(qor::CData& data, qor::CDrawing& drawing, qor::CBlock* block, const PNT_3D& at)
{
    qor::TEntCreation common;
    common.layer = data.GetLayer0();
    qor::TInsertPlacement placement;
    placement.insertPnt = at;
    krt::Ref<qor::CEntInsert> insert = qor::CreateEntInsert(*data.GetObjectFactory(), common, block, placement);
    drawing.GetEntTable().Add(insert.get());
    return insert.get();
}

} // namespace

TEST_F(TwoDocuments, TablesArriveByNameAndTheirReferencesPointIntoTheDestination)
{
    qor::CData& from = Data(*source);
    qor::CData& to = Data(*destination);
    qor::CLtype* dash = qor::AddNewLtype(from, "TRATTO");
    qor::CLayer* a = qor::AddNewLayer(from, "A");
    a->SetLayer("A", 0, 3, dash, qor::lwDefault);
    qor::AddNewLayer(from, "B")->SetColor(5);
    qor::AddNewLayer(from, "Nascosto")->SetFlags(qor::itemflag::Private);
    qor::AddNewLtype(from, "MIO")->SetLtype("MIO", 0, "del sorgente");
    // A line type that refers to a text style through one of its dashes: the copy must also
    // redirect a reference nested this deep.
    qor::CLtypeComplexDashSeq lettered;
    lettered.AddDashDouble(2.0);
    lettered.AddDashText(qor::TEXT_3D({"GAS", 1.0}, qor::AddNewStyle(from, "Note", "txt"), {}), 1.0);
    qor::AddNewLtype(from, "GASDOTTO")->SetDashSeq(lettered);
    // Renaming shows that the standard style is matched by its role, since the two documents no
    // longer agree on its name.
    qor::GetStyleStandard(from)->SetName("Sorgente");
    qor::CDimStyle* dim = qor::AddNewDimStyle(from, "Quote", qor::TDimStyle{}, 0);
    qor::TDimStyle dimValues = dim->GetData();
    // The arrow is held as a block pointer, so the copied dimension style must be pointed at the
    // destination's own block of that name.
    dimValues.arrowBlock1 = qor::AddNewBlock(from, "FRECCIA");
    dim->SetData(dimValues);
    qor::GetMainUcsTable(from)->Add(qor::CUcs::Create("Rilievo", {100, 200, 0}, {1, 0, 0}, {0, 1, 0}).get());
    qor::GetMainUcsTable(from)->Add(qor::CUcs::Create("Comune", {1, 1, 0}, {1, 0, 0}, {0, 1, 0}).get());

    // Differs from the source's "B" in case alone; the two must count as the same layer.
    qor::CLayer* b = qor::AddNewLayer(to, "b");
    b->SetColor(1);
    qor::CLtype* mine = qor::AddNewLtype(to, "MIO");
    mine->SetLtype("MIO", 0, "della destinazione");
    // The same name with another origin, to see which of the two systems survives.
    qor::GetMainUcsTable(to)->Add(qor::CUcs::Create("Comune", {9, 9, 0}, {1, 0, 0}, {0, 1, 0}).get());

    CQUORCopy(source.get(), destination.get()).copyTables();

    qor::CLayer* copiedA = qor::FindLayer(to, "A");
    ASSERT_TRUE(copiedA);
    EXPECT_EQ(copiedA->GetColor(), 3);
    ASSERT_TRUE(copiedA->GetLtype());
    EXPECT_EQ(copiedA->GetLtype(), qor::FindLtype(to, "TRATTO"));
    EXPECT_EQ(qor::FindLayer(to, "B"), b); // overwritten in place, with the source's name
    EXPECT_EQ(b->GetName().str(), "B");
    EXPECT_EQ(b->GetColor(), 5);
    EXPECT_FALSE(qor::FindLayer(to, "Nascosto"));
    // Unlike the layer, a line type the destination already has keeps its own definition. The
    // coordinate system "Comune" below is treated the same way.
    EXPECT_EQ(mine->GetDescription().str(), "della destinazione");
    qor::CLtype* gas = qor::FindLtype(to, "GASDOTTO");
    ASSERT_TRUE(gas);
    ASSERT_EQ(gas->GetNoDashes(), 2u);
    EXPECT_DOUBLE_EQ(gas->GetDash(0).GetLength(), 2.0);
    ASSERT_TRUE(gas->GetDash(1).GetText());
    EXPECT_EQ(gas->GetDash(1).GetText()->GetStyle(), qor::FindStyle(to, "Note"));
    EXPECT_EQ(qor::GetStyleStandard(to)->GetName().str(), "Sorgente");
    qor::CDimStyle* quote = qor::FindDimStyle(to, "Quote");
    ASSERT_TRUE(quote);
    ASSERT_TRUE(quote->GetData().arrowBlock1);
    EXPECT_EQ(quote->GetData().arrowBlock1, qor::FindBlock(to, "FRECCIA"));
    EXPECT_EQ(qor::FindUcs(to, "Rilievo")->GetRefSys().GetOrigin(), PNT_3D(100, 200, 0));
    EXPECT_EQ(qor::FindUcs(to, "Comune")->GetRefSys().GetOrigin(), PNT_3D(9, 9, 0));
}

TEST_F(TwoDocuments, CurrentSettingsFollowTheSourceByName)
{
    qor::CData& from = Data(*source);
    SetCurLayer(*source, qor::AddNewLayer(from, "Corrente"));
    SetCurColor(*source, 4);
    SetTopUcs(*source);
    CQUORCopy(source.get(), destination.get()).copyTables();
    EXPECT_EQ(GetCurLayer(*destination), qor::FindLayer(Data(*destination), "Corrente"));
    EXPECT_EQ(GetCurColor(*destination), 4);
    // GetPredefinedUcs takes no document, so the pointer can be compared directly. The layer above
    // had to be looked up in the destination.
    EXPECT_EQ(GetCurUcs(*destination), GetPredefinedUcs(2));

    // An unnamed current system travels as its frame.
    SetCurUcs(*source, {5e6, 1e6, 0}, {0, 1, 0}, {-1, 0, 0});
    CQUORCopy(source.get(), destination.get()).copyTables();
    EXPECT_EQ(GetCurUcs(*destination), nullptr);
    EXPECT_EQ(GetCurUcsRefSys(*destination).GetOrigin(), PNT_3D(5e6, 1e6, 0));
}

TEST_F(TwoDocuments, AnonymousBlocksGetAFreeNameAndEveryInsertFollowsIt)
{
    qor::CData& from = Data(*source);
    qor::CData& to = Data(*destination);
    qor::CBlock* u3 = AddBlock(from, "*U3", {5, 5, 0});
    // Two inserts of one block: both must follow the block to its new name, not just the first.
    AddInsert(from, Drawing(*source), u3, {10, 0, 0});
    AddInsert(from, Drawing(*source), u3, {20, 0, 0});
    qor::CBlock* pozzetto = AddBlock(from, "POZZETTO", {2, 0, 0});
    pozzetto->SetUserData(77);
    AddBlock(from, "*U40");
    for (const char* name : {"*U3", "*U11", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "POZZETTO"})
        AddBlock(to, name);
    // The number matters for the new name. Counting from the ten blocks plus one gives *U11, which
    // is taken, so *U3 becomes *U12.
    ASSERT_EQ(qor::GetMainBlockTable(to)->GetNoItems(), 10u);
    qor::CBlock* oldPozzetto = qor::FindBlock(to, "POZZETTO");

    CQUORCopy(source.get(), destination.get()).Esegui();

    qor::CBlock* u12 = qor::FindBlock(to, "*U12");
    ASSERT_TRUE(u12);
    // The destination's own *U3 has its base at the origin, so this base shows that *U12 holds the
    // source's block.
    EXPECT_EQ(u12->GetBasePoint(), PNT_3D(5, 5, 0));
    EXPECT_EQ(u12->GetNoEnts(), 1u);
    EXPECT_TRUE(qor::FindBlock(to, "*U40")); // a free anonymous name is kept
    // A block with an ordinary name is overwritten in place: the pointer stays the same, while
    // base point and user data come from the source. Inserts the destination already had would
    // therefore show the new contents.
    EXPECT_EQ(qor::FindBlock(to, "POZZETTO"), oldPozzetto);
    EXPECT_EQ(oldPozzetto->GetBasePoint(), PNT_3D(2, 0, 0));
    EXPECT_EQ(oldPozzetto->GetUserData(), 77u);
    std::vector<qor::CBlock*> inserted;
    for (qor::CEnt* ent : Entities(Drawing(*destination).GetEntTable()))
        if (auto* insert = dynamic_cast<qor::CEntInsert*>(ent))
            inserted.push_back(insert->GetBlock());
    EXPECT_THAT(inserted, testing::ElementsAre(u12, u12));
}

TEST_F(TwoDocuments, AnAnonymousNameIsNeverHandedOutTwice)
{
    // Eleven blocks, so the first number tried is 12, and it is free.
    for (const char* name : {"*U3", "B1", "B2", "B3", "B4", "B5", "B6", "B7", "B8", "B9", "B10"})
        AddBlock(Data(*destination), name);
    StepCopy copy(source.get(), destination.get());
    EXPECT_EQ(copy.AskForAPrivateAnonymousName("*U3"), "*U12");
    // *U12 is not in the table yet, but it is taken.
    EXPECT_EQ(copy.AskForAPrivateAnonymousName("*U12"), "*U13");
    // Asking again for a name already translated gives the same answer. Without that memory, two
    // inserts of one block could end up with different names.
    EXPECT_EQ(copy.AskForAPrivateAnonymousName("*U3"), "*U12");
    // No block of the destination is called *U7, so the name is kept; a name that isn't anonymous
    // is never changed here either.
    EXPECT_EQ(copy.AskForAPrivateAnonymousName("*U7"), "*U7");
    EXPECT_EQ(copy.AskForAPrivateAnonymousName("NOME"), "NOME");
}

TEST_F(TwoDocuments, PrivateBlocksAndEntitiesOfAKindStayBehind)
{
    qor::CData& from = Data(*source);
    // User types outlive every object that uses them.
    static KindType kept(4096), other(7);
    qor::CBlock* privateKept = AddBlock(from, "PRIV_A");
    // Private alone leaves a block behind, as PRIV_B shows. The user type of kind 4096 is what
    // lets this one through.
    privateKept->SetFlags(qor::itemflag::Private);
    privateKept->SetUserType(&kept);
    qor::CBlock* privateSkipped = AddBlock(from, "PRIV_B");
    privateSkipped->SetFlags(qor::itemflag::Private);
    AddInsert(from, Drawing(*source), privateSkipped, {});
    // An entity whose user type has kind 7 is dropped, while the plain line after it is copied.
    AddLine(*source, {0, 0, 0}, {1, 0, 0})->SetUserType(&other);
    AddLine(*source, {0, 0, 0}, {2, 0, 0});

    CQUORCopy(source.get(), destination.get()).Esegui();

    qor::CData& to = Data(*destination);
    ASSERT_TRUE(qor::FindBlock(to, "PRIV_A"));
    // The user type itself is not copied: both documents point to the same object, which is why it
    // has to outlive them.
    EXPECT_EQ(qor::FindBlock(to, "PRIV_A")->GetUserType(), &kept);
    EXPECT_FALSE(qor::FindBlock(to, "PRIV_B"));
    const std::vector<qor::CEnt*> copied = Entities(Drawing(*destination).GetEntTable());
    ASSERT_EQ(copied.size(), 1u); // the insert of the skipped block and the line of a kind are dropped
    // The end point tells which of the two lines survived.
    EXPECT_EQ(static_cast<qor::CEntLine*>(copied[0])->GetEndPnt(), PNT_3D(2, 0, 0));
}

TEST_F(TwoDocuments, EntitiesTakeTheDestinationsItemsAndNothingOfTheSource)
{
    qor::CData& from = Data(*source);
    qor::CData& to = Data(*destination);
    qor::CLayer* rete = qor::AddNewLayer(from, "Rete");
    qor::CStyle* style = qor::AddNewStyle(from, "Note", "txt");
    qor::CLayer* onlyHere = qor::AddNewLayer(from, "Solo");
    // Prepared by hand, because copyAnEntity looks names up and doesn't create what is missing.
    qor::AddNewLayer(to, "Rete");
    qor::AddNewStyle(to, "Note", "txt");

    qor::TEntCreation common;
    common.layer = rete;
    krt::Ref<qor::CEntText> text =
        qor::CreateEntText(*from.GetObjectFactory(), common, qor::TEXT_3D({"quota", 2.0}, style, {5e6, 1e6, 0}));
    text->SetUserData(42);
    CQUORCopy copy(source.get(), destination.get());
    krt::Ref<qor::CEnt> copied = copy.copyAnEntity(text.get());
    ASSERT_TRUE(copied);
    EXPECT_EQ(copied->GetLayer(), qor::FindLayer(to, "Rete"));
    EXPECT_EQ(static_cast<qor::CEntText&>(*copied).GetText().GetStyle(), qor::FindStyle(to, "Note"));
    // An entity's user data of 42 is reset to 0, whereas a block's user data travels with the
    // block.
    EXPECT_EQ(copied->GetUserData(), 0u);
    EXPECT_EQ(static_cast<qor::CEntText&>(*copied).GetText().GetBasePoint(), PNT_3D(5e6, 1e6, 0));

    // A layer the destination lacks gives none; an attribute on its own is not copied.
    krt::Ref<qor::CEntLine> line = qor::test::MakeEnt<qor::CEntLine>(from);
    line->SetLayer(onlyHere);
    // The line is still copied, but without a layer: callers that use copyAnEntity before the
    // tables are copied must expect a null layer.
    EXPECT_EQ(copy.copyAnEntity(line.get())->GetLayer(), nullptr);
    krt::Ref<qor::CEntAttrib> attrib = from.GetObjectFactory()->Create<qor::CEntAttrib>();
    EXPECT_FALSE(copy.copyAnEntity(attrib.get()));
}

TEST_F(TwoDocuments, AttributesKeepTheirOwnLayerAndTheInsertItsOwn)
{
    qor::CData& from = Data(*source);
    qor::CLayer* layerA = qor::AddNewLayer(from, "A");
    qor::CLayer* layerB = qor::AddNewLayer(from, "B");
    qor::CBlock* block = AddBlock(from, "TAG");
    qor::CEntInsert* insert = AddInsert(from, Drawing(*source), block, {1, 2, 0});
    // Replaces the layer 0 given at creation. Insert and attribute now sit on different layers, so
    // either one taking over the other's would show.
    insert->SetLayer(layerB);
    krt::Ref<qor::CEntAttrib> attrib = from.GetObjectFactory()->Create<qor::CEntAttrib>();
    attrib->SetLayer(layerA);
    attrib->SetTag("NUM");
    insert->AddAttrib(attrib.get());

    CQUORCopy(source.get(), destination.get()).Esegui();

    qor::CData& to = Data(*destination);
    const std::vector<qor::CEnt*> copied = Entities(Drawing(*destination).GetEntTable());
    ASSERT_EQ(copied.size(), 1u);
    auto& copiedInsert = static_cast<qor::CEntInsert&>(*copied[0]);
    EXPECT_EQ(copiedInsert.GetLayer(), qor::FindLayer(to, "B"));
    EXPECT_EQ(copiedInsert.GetBlock(), qor::FindBlock(to, "TAG"));
    ASSERT_EQ(copiedInsert.GetNoAttribs(), 1u);
    EXPECT_EQ(copiedInsert.GetAttrib(0)->GetLayer(), qor::FindLayer(to, "A"));
    EXPECT_EQ(copiedInsert.GetAttrib(0)->GetTag().str(), "NUM");
}

TEST_F(TwoDocuments, CopyingTwiceAddsNoDrawingsButLightsAndEntitiesAgain)
{
    qor::CData& from = Data(*source);
    from.GetDrawingManager().AddDrawing(0, "Rilievo", true, false, false, true)->SetColor(3);
    AddLine(*source, {0, 0, 0}, {1, 0, 0});
    source->GetLightModel()->AddNewPointLight("Lampione", 0xFFFFFF, 0.5, {1, 2, 3}, 1);
    source->GetLightModel()->SetAmbientLightIntensity(0.7);

    CQUORCopy(source.get(), destination.get()).Esegui();
    // A new copier knows nothing of the first run, so what is not doubled must be recognised in
    // the destination itself.
    CQUORCopy(source.get(), destination.get()).Esegui();

    const qor::CDrawingManager& drawings = Data(*destination).GetDrawingManager();
    // Drawings are matched by name: "Strato 1" and "Rilievo" exist once each after two runs. The
    // single line and the single light are there twice.
    EXPECT_EQ(drawings.GetNoDrawings(), 2u);
    ASSERT_TRUE(drawings.FindDrawing(0, "Rilievo"));
    EXPECT_EQ(drawings.FindDrawing(0, "Rilievo")->GetColor(), 3u);
    EXPECT_EQ(Entities(Drawing(*destination).GetEntTable()).size(), 2u);
    EXPECT_EQ(destination->GetLightModel()->GetNoLights(), 2u);
    // The ambient intensity is set, not added up: 0.7 after two copies, not 1.4.
    EXPECT_DOUBLE_EQ(destination->GetLightModel()->GetAmbientLightIntensity(), 0.7);

    // A command that copies the same source again adds its lights once.
    CQUORCopy again(source.get(), destination.get());
    // Has to be set before Esegui. The count stays at 2 although the source still holds its light.
    again.SetAddPointLights(false);
    again.Esegui();
    EXPECT_EQ(destination->GetLightModel()->GetNoLights(), 2u);
}

TEST_F(TwoDocuments, ADrawingTheDestinationLacksSendsItsEntitiesToTheActiveOneOfItsType)
{
    AddLine(*source, {0, 0, 0}, {1, 0, 0});
    // Renamed in the source alone, so no drawing of the destination answers to it. Running just
    // the entity step matters, as the full copy would first add the missing drawing.
    Drawing(*source).SetName("Altrove");
    StepCopy(source.get(), destination.get()).copyDrawingsEnts();
    EXPECT_EQ(Entities(Drawing(*destination).GetEntTable()).size(), 1u);
}

TEST_F(TwoDocuments, ADimensionTakesTheDestinationsStyleAndItsOwnBlock)
{
    qor::CData& from = Data(*source);
    qor::CData& to = Data(*destination);
    qor::CDimStyle* quote = qor::AddNewDimStyle(from, "Quote", qor::TDimStyle{}, 0);
    // The settings keep the address of this object, so it must live until the dimension has been
    // created.
    const qor::COverriddenDimStyle style(quote);
    qor::TDimEntSettings settings;
    settings.layer = from.GetLayer0();
    settings.style = &style;
    // The measured points lie 10 apart at the same northing, which gives the measurement of 10
    // expected below; the third point is 2 above them.
    krt::Ref<qor::CEntDimensionLinear> dim =
        qor::CreateEntDimLinear(*from.GetObjectFactory(), settings, {0, 5e6, 0}, {10, 5e6, 0}, {5, 5e6 + 2, 0}, 0.0);
    Drawing(*source).GetEntTable().Add(dim.get());

    CQUORCopy(source.get(), destination.get()).Esegui();

    const std::vector<qor::CEnt*> copied = Entities(Drawing(*destination).GetEntTable());
    ASSERT_EQ(copied.size(), 1u);
    const auto& copy = static_cast<const qor::CEntDimensionLinear&>(*copied[0]);
    ASSERT_TRUE(qor::FindDimStyle(to, "Quote"));
    EXPECT_EQ(copy.GetBaseDimStyle(), qor::FindDimStyle(to, "Quote"));
    EXPECT_DOUBLE_EQ(copy.GetMeasurement(), 10.0);
    ASSERT_TRUE(copy.GetBlock());
    // The dimension's drawn block must be one of its own with the same number of entities. Sharing
    // the source's would tie the two documents together.
    EXPECT_NE(copy.GetBlock(), dim->GetBlock());
    EXPECT_EQ(copy.GetBlock()->GetNoEnts(), dim->GetBlock()->GetNoEnts());
}
