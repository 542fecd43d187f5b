// What the palette shows for a large mixed selection, and after each kind of change to it, against the plain
// reading: one extractor per entity, the first one's rows kept where every other lists them too, and each row
// read through all extractors until the first difference.
#include "PaletteFixture.h"

#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

#include <typeinfo>

namespace {

constexpr std::int32_t kColor = 0x400002;
constexpr std::int32_t kLayer = 0x400003;
constexpr std::int32_t kLineWidth = 0x400007;
constexpr std::int32_t kThickness = 0x400008;

struct TShown
{
    std::vector<krt::TObjectProperty> rows;
    std::vector<krt::CPolyValue> values;
    const qor::CLayer* widthLayer = nullptr; // the layer by which the line-width row draws "DaLayer"
};

// A user type that takes no main part: the palette passes over its entities.
class CAsideUserType : public qor::CQuorUserType
{
public:
    bool IsMainEnt(const qor::CEnt&) const override { return false; }
};

} // namespace

class PaletteMerge : public Palette
{
protected:
    // The plain reading of the entities, on a type set of its own that lives until the next reading.
    TShown Expected(const std::vector<qor::CEnt*>& ents)
    {
        referenceTypes = std::make_unique<CQUORPropertyTypes>(*quor);
        CQUORPropertyTypes& types = *referenceTypes;
        std::size_t main = 0;
        for (const qor::CEnt* ent : ents)
            main += ent->GetUserType()->IsMainEnt(*ent) ? 1 : 0;
        qor::CQUORPropEntExtractorFactoryVisitor factory(quor.get(), &types, main == 1);
        std::vector<std::unique_ptr<krt::IPropExtractor>> extractors;
        types.idMaker.AllowNewPropertyInsert(true);
        for (qor::CEnt* ent : ents) {
            if (!ent->GetUserType()->IsMainEnt(*ent))
                continue;
            if (auto extractor = factory.CreateExtractor(ent))
                extractors.push_back(std::move(extractor));
            types.idMaker.AllowNewPropertyInsert(false);
        }
        TShown shown;
        if (extractors.empty())
            return shown;
        shown.rows = extractors.front()->GetAllProperties();
        for (std::size_t i = 1; i < extractors.size() && !shown.rows.empty(); ++i)
            CDlgPropertyEx::IntersectRows(shown.rows, extractors[i]->GetAllProperties());
        for (const krt::TObjectProperty& row : shown.rows) {
            krt::CPolyValue first;
            extractors.front()->GetPropertyValue(row.id, first);
            for (std::size_t i = 1; i < extractors.size(); ++i) {
                krt::CPolyValue value;
                extractors[i]->GetPropertyValue(row.id, value);
                if (!row.type->AreEqual(first, value)) {
                    first.Clear();
                    break;
                }
            }
            shown.values.push_back(first);
        }
        shown.widthLayer = types.typeLtWidth.GetLayer();
        return shown;
    }

    std::vector<qor::CEnt*> Selection() const { return GetSelectedEntCollection(*quor).Snapshot(); }

    // The palette shows exactly the plain reading of the document's selection.
    void ExpectShowsSelection()
    {
        const std::vector<qor::CEnt*> selection = Selection();
        ASSERT_EQ(palette->ShownEnts().Snapshot(), selection);
        const TShown expected = Expected(selection);
        const std::vector<krt::TObjectProperty>& rows = palette->Rows();
        ASSERT_EQ(rows.size(), expected.rows.size());
        for (std::size_t i = 0; i < rows.size(); ++i) {
            SCOPED_TRACE(testing::Message() << "row " << std::hex << expected.rows[i].id);
            EXPECT_EQ(rows[i].id, expected.rows[i].id);
            EXPECT_EQ(rows[i].labelId, expected.rows[i].labelId);
            EXPECT_EQ(rows[i].flags, expected.rows[i].flags);
            EXPECT_EQ(typeid(*rows[i].type), typeid(*expected.rows[i].type));
            krt::CPolyValue shown;
            const bool has = palette->Grid().GetCurrentPropertyValue(palette->Grid().GetIndex(rows[i].id), shown);
            EXPECT_EQ(has, !expected.values[i].IsEmpty());
            if (has) {
                EXPECT_TRUE(shown == expected.values[i]);
            }
            if (rows[i].id == kLineWidth) {
                EXPECT_EQ(static_cast<const CQUORPropertyTypeClass_LtWidth*>(rows[i].type)->GetLayer(),
                          expected.widthLayer);
            }
        }
    }

    // Some hundreds of entities of six kinds on three layers; colours, thicknesses and geometry agree on some
    // and differ on others at various places, and a user type that refuses the colour row takes a few.
    std::vector<qor::CEnt*> MakeMixed(int count)
    {
        qor::CLayer* layers[3] = {quor->GetData()->GetLayer0(), qor::AddNewLayer(*quor->GetData(), "Confini"),
                                  qor::AddNewLayer(*quor->GetData(), "Fabbricati")};
        std::vector<qor::CEnt*> ents;
        for (int i = 0; i < count; ++i) {
            const double x = 2500000.0 + i, y = 5000000.0 + (i % 7);
            qor::CEnt* ent = nullptr;
            switch (i % 6) {
            case 0:
            case 3: {
                auto* line = Add<qor::CEntLine>();
                line->SetLine({x, y, 0}, {x + 4, y + 3, 0});
                ent = line;
                break;
            }
            case 1: {
                auto* circle = Add<qor::CEntCircle>();
                circle->SetCircle({x, y, 0}, 2);
                ent = circle;
                break;
            }
            case 2: {
                auto* point = Add<qor::CEntPnt>();
                point->SetPnt({x, y, 10});
                ent = point;
                break;
            }
            case 4: {
                auto* arc = Add<qor::CEntArc>();
                arc->SetArc({x, y, 0}, 2, 0.0, 1.0);
                ent = arc;
                break;
            }
            default: {
                auto* polyline = Add<qor::CEntPolyline2D>();
                polyline->SetCtrlPnts({qor::CVertex2D::Create({x, y}), qor::CVertex2D::Create({x + 5, y})});
                ent = polyline;
                break;
            }
            }
            ent->SetLayer(layers[(i / 5) % 3]);
            ent->SetColor(i == count - 1 ? 3 : 1);
            if (i == count / 2)
                ent->SetThickness(0.5);
            ents.push_back(ent);
        }
        return ents;
    }

    void SelectAll(const std::vector<qor::CEnt*>& ents)
    {
        qor::CEntCollection collection;
        for (qor::CEnt* ent : ents)
            collection.Add(ent);
        NtfySelectedEnt(*quor, collection);
    }

    std::unique_ptr<CQUORPropertyTypes> referenceTypes;
    CTestUserType noColour{qor::right::Ordinary & ~qor::right::ColorRow};
    CAsideUserType aside;
};

TEST_F(PaletteMerge, ALargeSelectionShowsThePlainReading)
{
    struct TCase
    {
        const char* what;
        int count;
        int stride; // every stride-th entity chosen: 6 takes lines only, 1 all kinds
        bool refusing;
        const char* combo; // the combo's first entry: the aside entity is counted too
    };
    const TCase cases[] = {
        {"all kinds", 600, 1, false, "Tutto (600)"},
        {"lines only", 600, 3, false, "Linea (200)"},
        {"all kinds, some refusing colour, some aside", 600, 1, true, "Tutto (600)"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.what);
        DeselectAll();
        const std::vector<qor::CEnt*> all = MakeMixed(c.count);
        std::vector<qor::CEnt*> chosen;
        for (std::size_t i = 0; i < all.size(); i += static_cast<std::size_t>(c.stride))
            chosen.push_back(all[i]);
        if (c.refusing) {
            for (std::size_t i = 100; i < chosen.size(); i += 150)
                chosen[i]->SetUserType(&noColour);
            chosen[7]->SetUserType(&aside);
        }
        SelectAll(chosen);
        EXPECT_EQ(palette->GetMode(), CDlgPropertyEx::Mode::Entities);
        ExpectShowsSelection();
        // The readings that matter differ: colour and layer at the end, thickness halfway, the geometry of
        // the lines not at all.
        if (c.stride == 3) {
            EXPECT_EQ(Shown(0x1001002), "5.000000");
            EXPECT_EQ(Shown(kThickness), "");
        }
        EXPECT_EQ(Listed(kColor), !c.refusing);
        EXPECT_EQ(ComboEntries().front(), c.combo);
        for (qor::CEnt* ent : all)
            ent->SetUserType(nullptr);
    }
}

TEST_F(PaletteMerge, PicksAddedAndRemovedInPartsKeepThePlainReading)
{
    const std::vector<qor::CEnt*> all = MakeMixed(300);
    std::vector<qor::CEnt*> lines;
    for (std::size_t i = 0; i < all.size(); i += 3)
        lines.push_back(all[i]);
    SelectAll(lines);
    ExpectShowsSelection();

    // A circle joins: only the common rows stay; a second, differing colour empties that row.
    Select({all[1]});
    ExpectShowsSelection();
    Select({all[299]});
    ExpectShowsSelection();
    EXPECT_EQ(Shown(kColor), "");

    // Shift-removing the circle and the differing entity brings back what the rest share.
    NtfyDeselectedEnt(*quor, all[1]);
    ExpectShowsSelection();
    NtfyDeselectedEnt(*quor, all[299]);
    ExpectShowsSelection();
    EXPECT_TRUE(Listed(0x1001002));
    EXPECT_NE(Shown(kColor), "");
}

TEST_F(PaletteMerge, EditsUndoErasureAndAnotherDocumentAreFollowed)
{
    const std::vector<qor::CEnt*> all = MakeMixed(240);
    SelectAll(all);
    ExpectShowsSelection();

    // An edit from outside the palette, in one undo step: the thickness of one entity now agrees with the
    // odd one, then all agree once the odd one is set back.
    auto* record = new CEntAutoCmdExecuted(quor.get());
    {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        all[120]->SetThickness(0.0);
        all[5]->SetLayer(all[0]->GetLayer());
    }
    record->StopRecording();
    quor->AddChange(record);
    ExpectShowsSelection();
    EXPECT_EQ(Shown(kThickness), "0.000000");

    // The undo gives the selection up or keeps it: the palette shows what is left either way.
    ASSERT_TRUE(Undo());
    if (Selection().empty())
        EXPECT_EQ(palette->GetMode(), CDlgPropertyEx::Mode::Settings);
    else
        ExpectShowsSelection();
    SelectAll(all);
    ExpectShowsSelection();
    EXPECT_EQ(Shown(kThickness), "");

    // The palette's own edit (colour 5) reads back what it wrote.
    palette->OnValueChanged(kColor, krt::CPolyValue(std::int32_t{5}));
    ExpectShowsSelection();
    EXPECT_EQ(Shown(kColor), "Blu");

    // Erasing the one entity that differs in colour would not show: the palette takes the selection again.
    {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        all[239]->SetColor(2);
    }
    EXPECT_EQ(Shown(kColor), "");
    {
        krt::CEventBracket bracket(quor->GetQuorSourceEvent());
        all[239]->GetEntTable()->Remove(all[239]);
    }
    ExpectShowsSelection();
    EXPECT_EQ(Shown(kColor), "Blu");

    // Another document becomes current and goes again: the selection here is shown afresh.
    std::unique_ptr<CQUOR> other(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(other.get(), true, false);
    EXPECT_EQ(palette->GetDocument(), other.get());
    EXPECT_EQ(palette->GetMode(), CDlgPropertyEx::Mode::Settings);
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(other.get(), false, true);
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(quor.get(), true, false);
    ExpectShowsSelection();
    EXPECT_EQ(Shown(kLayer).empty(), true);
}
