// The manager's rules on the model alone, and the shared controls' mappings.
#include "DialogFixture.h"

#include "core/api/DocumentSettings.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/common/LineWidthNames.h"
#include "dialogs/tables/CLayerLtypeCtrlDlg.h"
#include "dialogs/tables/LayerManagerRules.h"
#include "platform/kit/Numbers.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"
#include "resources/strings/Str.h"

#include <gmock/gmock.h>

#include <QtWidgets/QPushButton>

namespace dialogs::test {
namespace {

using testing::ElementsAre;

// Keeps the text of each notification in arrival order and drops the title and the last argument,
// so tests compare wording and order alone.
class Messages : public CLayerLtypeCtrlDlg::IMsgNotification
{
public:
    void ShowMessage(const krt::String&, const krt::String& text, std::uint32_t) override
    {
        texts.push_back(text.str());
    }
    std::vector<std::string> texts;
};

// Tests here drive the manager through its own methods and look at the document's tables directly,
// mostly without opening a window. The sink belongs to the fixture, so its texts add up over
// several runs within one test.
class Rules : public DialogTest
{
protected:
    krt::Ref<CLayerLtypeCtrlDlg> Start()
    {
        auto run = krt::Ref<CLayerLtypeCtrlDlg>::Adopt(new CLayerLtypeCtrlDlg(*quor));
        // Attached before the run is handed out, so that even a refusal of the first edit is
        // recorded.
        run->SetMsgNotification(&sink);
        return run;
    }
    qor::CData& Data() { return *quor->GetData(); }
    // One name/colour/flags string per layer, in table order. Comparing two snapshots therefore
    // also shows a layer that was added, removed or moved.
    std::vector<std::string> LayerState()
    {
        std::vector<std::string> state;
        qor::CData::CLayerIterator layers(Data());
        while (const qor::CLayer* layer = layers.GetNext())
            state.push_back(layer->GetName().str() + "/" + std::to_string(layer->GetColor()) + "/" +
                            std::to_string(layer->GetFlags()));
        return state;
    }
    // Linetypes are told apart by name and dash count: {1, -1} under DASHED gives "DASHED/2". A
    // test that wants to see a redefinition here has to load a pattern with another count.
    std::vector<std::string> LtypeState()
    {
        std::vector<std::string> state;
        qor::CData::CLtypeIterator ltypes(Data());
        while (const qor::CLtype* ltype = ltypes.GetNext())
            state.push_back(ltype->GetName().str() + "/" + std::to_string(ltype->GetNoDashes()));
        return state;
    }

    Messages sink;
};

// One dash element per length, positive for a drawn stroke and negative for a gap, so {1, -1}
// counts as two dashes.
qor::CLtypeComplexDashSeq Dashes(std::initializer_list<double> lengths)
{
    qor::CLtypeComplexDashSeq dashes;
    for (const double length : lengths)
        dashes.AddDashDouble(length);
    return dashes;
}

// Goes through colour, renaming, creation, deletion, linetype loading and the scale in one run,
// then reverts. The snapshots are taken after the setup, so any difference comes from the run.
TEST_F(Rules, CancelLeavesNoTraceOfAnyEdit)
{
    qor::CLayer* a = qor::AddNewLayer(Data(), "A");
    qor::AddNewLtype(Data(), "DASHED")->SetDashSeq(Dashes({1, -1}));
    const auto layersBefore = LayerState();
    const auto ltypesBefore = LtypeState();
    const double scaleBefore = GetLtypeScale(*quor);
    {
        const auto run = Start();
        run->AddSelectedLayer(a);
        run->SetSelectedColor(5);
        // The layer is renamed directly, past the run, and Revert still has to bring "A" back.
        a->SetName("Renamed");
        run->NewLayer();
        run->DeleteSelectedLayers();
        // Three dashes against the existing two: a redefinition left behind would read "DASHED/3"
        // in the snapshot.
        run->AddLoadedLtype(qor::CLtype::Create("DASHED", "x", Dashes({2, -2, 3})).get());
        run->AddLoadedLtype(qor::CLtype::Create("NEW", "", Dashes({1, -1})).get());
        run->SetNewLtypeScale(3);
        run->Revert();
    }
    EXPECT_EQ(LayerState(), layersBefore);
    EXPECT_EQ(LtypeState(), ltypesBefore);
    EXPECT_EQ(GetLtypeScale(*quor), scaleBefore);
    EXPECT_FALSE(transactions.CanUndo());
}

// A loaded linetype redefines an editable one of its name in place; the special ones are never redefined.
TEST_F(Rules, LoadedLinetypesRedefineOnlyEditableOnes)
{
    // Created without dashes, so a count of 0 means untouched and 2 means redefined by the loaded
    // pattern.
    qor::CLtype* dashed = qor::AddNewLtype(Data(), "DASHED");
    qor::CLayer* layer = qor::AddNewLayer(Data(), "L");
    layer->SetLtype(dashed);
    const auto run = Start();
    for (const char* name : {"Continuous", "ByLayer", "ByBlock", "DASHED"})
        run->AddLoadedLtype(qor::CLtype::Create(name, "from file", Dashes({1, -1})).get());
    run->Apply();
    // The table must still hold the same object, because the layer refers to it by pointer; a
    // replacement would leave the layer on the old one.
    EXPECT_EQ(qor::FindLtype(Data(), "DASHED"), dashed);
    EXPECT_EQ(dashed->GetNoDashes(), 2u);
    EXPECT_EQ(layer->GetLtype(), dashed);
    for (const char* special : {"Continuous", "ByLayer", "ByBlock"}) {
        ASSERT_NE(qor::FindLtype(Data(), special), nullptr) << special;
        EXPECT_EQ(qor::FindLtype(Data(), special)->GetNoDashes(), 0u) << special;
    }
    // One undo takes back the loaded pattern, and the count returns from 2 to 0.
    ASSERT_TRUE(transactions.Undo());
    EXPECT_EQ(dashed->GetNoDashes(), 0u);
}

// Deleted layers come back as they started; refusals say why; OK without a change still records a step.
TEST_F(Rules, DeletingAndApplyingFollowTheRules)
{
    qor::CLayer* a = qor::AddNewLayer(Data(), "A");
    qor::CLayer* b = qor::AddNewLayer(Data(), "B");
    a->SetColor(2);
    {
        const auto run = Start();
        run->AddSelectedLayer(a);
        // Coloured and then deleted in the same run: the undo below must give back colour 2, from
        // before the run, and not 9.
        run->SetSelectedColor(9);
        run->AddSelectedLayer(b);
        // Layer 0 cannot be deleted. With A and B that makes three selected and one refused, hence
        // "1 dei 3" in the message.
        run->AddSelectedLayer(Data().GetLayer0());
        run->DeleteSelectedLayers();
        ASSERT_EQ(sink.texts.size(), 1u);
        EXPECT_EQ(sink.texts[0], "1 dei 3 piani selezionati non e' stato cancellato. " +
                                     qor::LoadStr(qor::Str::LayersNotDeletedReasons).str());
        run->Apply();
    }
    EXPECT_EQ(qor::FindLayer(Data(), "A"), nullptr);
    ASSERT_TRUE(transactions.Undo());
    // Undo has to return the very same object, since the next line reads the colour through the
    // old pointer.
    ASSERT_EQ(qor::FindLayer(Data(), "A"), a);
    EXPECT_EQ(a->GetColor(), 2);
    EXPECT_EQ(qor::FindLayer(Data(), "B"), b);

    const auto run = Start();
    run->AddSelectedLayer(Data().GetLayer0());
    run->DeleteSelectedLayers();
    // With a single layer selected the refusal has its own text without counts. The sink still
    // holds the first run's message, so only the last one is compared.
    EXPECT_EQ(sink.texts.back(), qor::LoadStr(qor::Str::LayerNotDeleted).str());
    run->Apply();
    // The only earlier step was undone above, so the step found here comes from this Apply.
    EXPECT_TRUE(transactions.CanUndo());
}

// Layer 0 is the current layer throughout this test.
TEST_F(Rules, TheCurrentLayerIsNeitherFrozenNorDeletedButMayGoOff)
{
    qor::CLayer* a = qor::AddNewLayer(Data(), "A");
    const auto run = Start();
    run->AddSelectedLayer(Data().GetLayer0());
    run->AddSelectedLayer(a);
    // False reports that one layer was refused, not that nothing happened: A is frozen all the
    // same.
    EXPECT_FALSE(run->SetSelectedFrozen(true));
    EXPECT_TRUE(a->IsFrozen());
    EXPECT_FALSE(Data().GetLayer0()->IsFrozen());
    // Turning the current layer off is carried out and only announced, unlike freezing it.
    run->SetSelectedOff(true);
    EXPECT_TRUE(Data().GetLayer0()->IsOff());
    EXPECT_THAT(sink.texts, ElementsAre(qor::LoadStr(qor::Str::LayerCannotFreezeCurrent).str(),
                                        qor::LoadStr(qor::Str::LayerCurrentTurnedOff).str()));
    // Two selected: the new layer copies the pending current layer, flags included.
    qor::CLayer* made = run->NewLayer();
    EXPECT_EQ(made->GetName(), "Layer1");
    // Layer 0 is off but not frozen, while A is frozen, so equal flags show which of the two was
    // copied.
    EXPECT_EQ(made->GetFlags(), Data().GetLayer0()->GetFlags());
    run->Revert();
}

TEST_F(Rules, NamesAreCheckedAsTheyAreTyped)
{
    qor::CLayer* a = qor::AddNewLayer(Data(), "A");
    qor::CLayer* colon = qor::AddNewLayer(Data(), "x:y");
    qor::AddNewLayer(Data(), "B");
    const auto run = Start();
    run->AddSelectedLayer(a);
    struct Case
    {
        const char* typed;
        std::optional<qor::Str> refusal;
    };
    // "b" is refused because of "B": names are compared without regard to case.
    for (const Case& c : {Case{"", qor::Str::LayerNameEmpty}, Case{"b", qor::Str::LayerNameNotUnique},
                          Case{"A:1", qor::Str::LayerNameBadChars}, Case{"Fine", std::nullopt}}) {
        a->SetName(c.typed); // the page renames while typing
        // The layer already bears the typed name when it is checked, so its own entry must not
        // count as a duplicate; otherwise "Fine" would be refused too.
        EXPECT_EQ(CheckLayerName(*run, c.typed), c.refusal) << c.typed;
    }
    // The check is given no layer, only the run, so the selection is switched to the layer whose
    // name is being tested.
    run->RemoveSelectedLayer(a);
    run->AddSelectedLayer(colon);
    EXPECT_EQ(CheckLayerName(*run, "x:y"), std::nullopt); // its name when the manager opened
    run->Revert();
}

// Sorting is tested through the comparison alone, then the state kept for clicks on the column
// headers.
TEST_F(Rules, LayerListOrder)
{
    qor::CLayer* on = qor::AddNewLayer(Data(), "b");
    qor::CLayer* off = qor::AddNewLayer(Data(), "a");
    qor::CLayer* off2 = qor::AddNewLayer(Data(), "c");
    off->SetOff(true);
    off2->SetOff(true);
    // Each sort starts from the order the previous one left, because rows is shared by the calls.
    std::vector<qor::CLayer*> rows{off2, on, off};
    const auto sorted = [&](LayerColumn column, int direction) {
        std::stable_sort(rows.begin(), rows.end(), [&](const qor::CLayer* x, const qor::CLayer* y) {
            return LayerComesBefore(*x, *y, column, direction);
        });
        std::vector<std::string> names;
        for (const qor::CLayer* layer : rows)
            names.push_back(layer->GetName().str());
        return names;
    };
    // On layers come first, and the two off ones follow by name: "a" before "c", although "c"
    // stood first in rows.
    EXPECT_THAT(sorted(LayerColumn::On, 1), ElementsAre("b", "a", "c"));
    // The direction turns the on/off order round but not the names within a group, so "a" still
    // precedes "c".
    EXPECT_THAT(sorted(LayerColumn::On, -1), ElementsAre("a", "c", "b"));
    EXPECT_THAT(sorted(LayerColumn::Name, -1), ElementsAre("c", "b", "a"));

    LayerSort sort;
    // A first click on Name gives -1, so a new LayerSort already stands on Name, ascending.
    sort.ColumnClicked(LayerColumn::Name);
    EXPECT_EQ(sort.direction, -1);
    sort.appended = true;
    sort.ColumnClicked(LayerColumn::Name);
    EXPECT_EQ(sort.direction, 1);
    // Changing to another column starts ascending again.
    sort.ColumnClicked(LayerColumn::Color);
    EXPECT_EQ(sort.column, LayerColumn::Color);
    EXPECT_EQ(sort.direction, 1);
}

TEST_F(Rules, ColourDialogPicksCellsAndCancelRestores)
{
    CQUORColorDialog dialog(nullptr, quor.get(), 5, -1, -1, false);
    OnDialog(CQUORColorDialog::kTemplate, [](krt::GDlg& shown, int) {
        auto& self = static_cast<CQUORColorDialog&>(shown);
        EXPECT_FALSE(self.Control<QPushButton>(CQUORColorDialog::kByLayer)->isEnabled());
        auto* upper = Find<CQUORMultiColorStatic>(shown, CQUORColorDialog::kUpperGrid);
        auto* lower = Find<CQUORMultiColorStatic>(shown, CQUORColorDialog::kLowerGrid);
        auto* grey = Find<CQUORMultiColorStatic>(shown, CQUORColorDialog::kGreyRow);
        // The points are taken one pixel inside the corners, and the upper grid's size serves for
        // the lower grid as well.
        const QSize u = upper->size();
        // In the upper grid the index falls from 18 at the top to 10 at the bottom of the first
        // column; in the lower one it rises downwards, from 241 to 249 in the last.
        EXPECT_EQ(upper->IndexAt({1, 1}), 18);
        EXPECT_EQ(upper->IndexAt({1, u.height() - 1}), 10);
        EXPECT_EQ(lower->IndexAt({u.width() - 1, u.height() - 1}), 249);
        EXPECT_EQ(lower->IndexAt({u.width() - 1, 1}), 241);
        // The row holds the six greys from 250 to 255. 5/12 of the width is 2.5 cells, the middle
        // of the third cell, hence 252.
        EXPECT_EQ(grey->IndexAt({grey->width() * 5 / 12, 2}), 252);
        self.SetColor(140);
        EXPECT_EQ(self.GetColor(), 140);
        return int(krt::id::Cancel);
    });
    EXPECT_EQ(dialog.doModal(), krt::id::Cancel);
    // 140 was in force while the dialog was open; Cancel puts back the 5 it was created with.
    EXPECT_EQ(dialog.GetColor(), 5);
}

TEST(LineWidthNames, CodesNamesAndSlider)
{
    EXPECT_EQ(GetEnumStringLw(23), "2.11 mm");
    EXPECT_EQ(GetEnumStringLw(12), "0.53 mm");
    EXPECT_EQ(GetEnumStringLw(29), "Default");
    EXPECT_EQ(GetEnumStringLw(26), "0.00 mm");
    // Code 29 stands for the default width, so the second code decides: 17 is 1.00 mm, or 100
    // hundredths.
    EXPECT_EQ(GetLwHundredths(29, 17), 100);
    struct Case
    {
        double scale;
        int position;
    };
    // Scales beyond the ends stay at the end positions: 40 gives 0 and 200 gives 16.
    for (const Case c : {Case{100, 8}, Case{50, 0}, Case{40, 0}, Case{155, 16}, Case{200, 16}})
        EXPECT_EQ(LwScaleToSliderPos(c.scale), c.position) << c.scale;
    EXPECT_EQ(SliderPosToLwScale(0), 55);
    // A step is 6.25, from 55 at 0 to 155 at 16, so position 8 is 55 + 50 = 105. The two mappings
    // are not inverses: a scale of 100 sets position 8, which reads back as 105.
    EXPECT_EQ(SliderPosToLwScale(8), 105);
    EXPECT_EQ(SliderPosToLwScale(16), 155);
}

} // namespace
} // namespace dialogs::test
