// Match properties and the multiple-selection dialog: what is copied or written, what is left alone, and the
// undo steps they make.
#include "PropertyFixture.h"
#include "commands/properties/COperationMatchProp.h"
#include "core/CQUOR.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "dialogs/entity/CPropertyMatchDialog.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"

#include <gmock/gmock.h>

#include <QtWidgets/QListWidget>

#include <numbers>

namespace qor::test {
namespace {

using krt::geom::PNT_3D;
using testing::ElementsAre;

constexpr std::uint32_t kMatchDialog = 10588;
constexpr std::uint32_t kMultiDialog = 10255;
constexpr double kDeg = std::numbers::pi / 180.0;

class MatchProp : public PropertyDialogs
{
protected:
    void SetUp() override
    {
        PropertyDialogs::SetUp();
        CMatchPropSettings::Instance() = CMatchPropSettings();
    }
    void TearDown() override
    {
        CMatchPropSettings::Instance() = CMatchPropSettings();
        PropertyDialogs::TearDown();
    }
    qor::CEntLine* LineAt(double y, std::int16_t colour)
    {
        auto* line = Add<qor::CEntLine>();
        line->SetLine({0, y, 0}, {10, y, 0});
        line->SetColor(colour);
        return line;
    }
    qor::CEntText* TextAt(double y, const char* content, double height)
    {
        auto* text = Add<qor::CEntText>();
        text->SetText(qor::TEXT_3D(qor::CTextContext(content, height), nullptr, {20, y, 0}));
        return text;
    }
    COperationMatchProp* Op() const { return dynamic_cast<COperationMatchProp*>(Doc().GetActiveOperation()); }
};

// The source is picked, then each pick of destinations is one undo step copying what the settings choose.
TEST_F(MatchProp, ColourOnlyGoesOntoEachPickedDestination)
{
    qor::CEntLine* red = LineAt(0, 1);
    qor::CEntText* text = TextAt(5, "abc", 2);
    qor::CEntLine* other = LineAt(10, 3);
    auto& flags = CMatchPropSettings::Instance().flags;
    flags.fill(false);
    flags[CMatchPropSettings::Color] = true;
    CLayer* layer = AddNewLayer(*DrawingData(), "ALTRO");
    red->SetLayer(layer);
    const std::size_t steps = UndoSteps();
    Drafting::Type("_matchprop⏎");
    Click({5, 0});
    ASSERT_TRUE(Op());
    EXPECT_EQ(Op()->GetSource(), red);
    EXPECT_THAT(History(), testing::HasSubstr("Impostazioni attive correnti: Colore"));
    Click({5, 10});
    Click({20.5, 5.5});
    EXPECT_EQ(other->GetColor(), 1);
    EXPECT_EQ(text->GetColor(), 1);
    EXPECT_EQ(text->GetLayer(), DrawingData()->GetLayer0());
    EXPECT_EQ(text->GetText().Context().GetHeight(), 2);
    EXPECT_EQ(UndoSteps(), steps + 2);
    Esc();
    Undo();
    EXPECT_EQ(text->GetColor(), 256);
    EXPECT_EQ(other->GetColor(), 1);
}

// A text matched onto another takes its style values and keeps its own content; the source stays as it is.
TEST_F(MatchProp, TextValuesGoAcrossContentStays)
{
    qor::CEntText* source = TextAt(0, "source", 3);
    qor::TEXT_3D record = source->GetText();
    record.Context().SetWidthFactor(0.8);
    record.Context().SetRotate(30 * kDeg);
    record.Context().SetOblique(10 * kDeg);
    source->SetText(record);
    auto* target = Add<qor::CEntAttdef>();
    target->SetText(qor::TEXT_3D(qor::CTextContext("keep", 1), nullptr, {20, 10, 0}));
    NtfySelectedEnt(Doc(), source);
    Drafting::Type("_matchprop⏎");
    ASSERT_TRUE(Op());
    EXPECT_EQ(Op()->GetSource(), source);
    Click({20.3, 10.3});
    const qor::CTextContext& context = target->GetText().Context();
    EXPECT_EQ(context.GetHeight(), 3);
    EXPECT_EQ(context.GetWidthFactor(), 0.8);
    EXPECT_NEAR(context.GetRotate(), 30 * kDeg, 1e-12);
    EXPECT_NEAR(context.GetOblique(), 10 * kDeg, 1e-12);
    EXPECT_EQ(target->GetText().GetText().str(), "keep");
    EXPECT_EQ(source->GetText().GetText().str(), "source");
}

// A destination whose user type refuses a right keeps that property.
TEST_F(MatchProp, RightsOfTheDestinationHold)
{
    qor::CEntLine* source = LineAt(0, 1);
    qor::CEntLine* target = LineAt(10, 5);
    qor::CQuorUserType noColour(qor::right::Ordinary & ~qor::right::ColorRow);
    target->SetUserType(&noColour);
    source->SetLtScale(4);
    Drafting::Type("_matchprop⏎");
    Click({5, 0});
    Click({5, 10});
    EXPECT_EQ(target->GetColor(), 5);
    EXPECT_EQ(target->GetLtScale(), 4);
    Esc();
    target->SetUserType(nullptr);
}

// Enter while destinations are asked opens the settings; Cancel keeps the record, OK stores the boxes.
TEST_F(MatchProp, SettingsDialogWritesTheRecordOnOk)
{
    LineAt(0, 1);
    for (const int end : {krt::id::Cancel, krt::id::Ok}) {
        Answer(kMatchDialog, [end](krt::GDlg& dialog) {
            Check(dialog, 4838, false);
            return end;
        });
    }
    Drafting::Type("_matchprop⏎");
    Click({5, 0});
    Enter();
    EXPECT_TRUE(CMatchPropSettings::Instance()[CMatchPropSettings::Polyline]);
    Enter();
    const auto& flags = CMatchPropSettings::Instance().flags;
    EXPECT_FALSE(flags[CMatchPropSettings::Polyline]);
    EXPECT_TRUE(flags[CMatchPropSettings::Text]);
    EXPECT_TRUE(flags[CMatchPropSettings::Hatch]);
    EXPECT_THAT(opened, ElementsAre(kMatchDialog, kMatchDialog));
}

// The host may keep the source as it is; the settings chosen at OK are stored all the same.
TEST_F(MatchProp, SettingsAreStoredWhenTheHostKeepsTheSource)
{
    qor::CEntLine* source = LineAt(0, 1);
    Sink().RefuseModify(source);
    Answer(kMatchDialog, [](krt::GDlg& dialog) {
        Check(dialog, 4839, false);
        return krt::id::Ok;
    });
    Drafting::Type("_matchprop⏎");
    Click({5, 0});
    Enter();
    const auto& flags = CMatchPropSettings::Instance().flags;
    EXPECT_FALSE(flags[CMatchPropSettings::Text]);
    EXPECT_TRUE(flags[CMatchPropSettings::Polyline]);
    EXPECT_EQ(source->GetColor(), 1);
    EXPECT_THAT(opened, ElementsAre(kMatchDialog));
}

TEST_F(MatchProp, CursorFollowsTheBackground)
{
    SetClrGrphWndBkGrnd(Doc(), krt::GColor(200, 200, 200));
    EXPECT_EQ(krt::MakeRef<COperationMatchProp>(&Doc())->GetMatchCursorId(), COperationMatchProp::kLightCursor);
    SetClrGrphWndBkGrnd(Doc(), krt::GColor(255, 199, 255));
    EXPECT_EQ(krt::MakeRef<COperationMatchProp>(&Doc())->GetMatchCursorId(), COperationMatchProp::kDarkCursor);
}

// --- the multiple-selection dialog

using MultiDialog = MatchProp;

// Layers that differ show "Varia" and stay; a chosen colour reaches every line; undo takes back the lines and
// the global linetype scale, redo puts both back.
TEST_F(MultiDialog, ChosenValuesReachEveryEntityInOneStep)
{
    CLayer* second = AddNewLayer(*DrawingData(), "SECONDO");
    qor::CEntLine* a = LineAt(0, 1);
    qor::CEntLine* b = LineAt(1, 1);
    qor::CEntLine* c = LineAt(2, 1);
    c->SetLayer(second);
    const double scale = GetLtypeScale(Doc());
    const std::size_t steps = UndoSteps();
    QString layerShown;
    Answer(kMultiDialog, [&](krt::GDlg& dialog) {
        layerShown = Text(dialog, 2205);
        Answer(CQUORColorDialog::kTemplate, [](krt::GDlg& colours) {
            static_cast<CQUORColorDialog&>(colours).SetColor(3);
            return krt::id::Ok;
        });
        Press(dialog, 2200);
        TypeInto(dialog, 2208, "0");
        dialog.RunOk();
        TypeInto(dialog, 2208, "2.5");
        return krt::id::Ok;
    });
    Run("_property", {a, b, c});
    EXPECT_EQ(layerShown, "Varia");
    EXPECT_THAT(messages, ElementsAre("Il fattore di scala deve essere un numero positivo."));
    EXPECT_EQ(GetLtypeScale(Doc()), 2.5);
    EXPECT_EQ(c->GetLayer(), second);
    EXPECT_EQ(a->GetColor(), 3);
    EXPECT_EQ(c->GetColor(), 3);
    EXPECT_EQ(a->GetLayer(), DrawingData()->GetLayer0());
    ASSERT_EQ(UndoSteps(), steps + 1);
    Undo();
    EXPECT_EQ(GetLtypeScale(Doc()), scale);
    EXPECT_EQ(c->GetColor(), 1);
    Redo();
    EXPECT_EQ(GetLtypeScale(Doc()), 2.5);
    EXPECT_EQ(c->GetColor(), 3);
}

// Only a run that changed something is an undo step: the scale alone is one, OK with nothing changed none.
TEST_F(MultiDialog, OnlyARunThatChangesSomethingIsAnUndoStep)
{
    qor::CEntLine* a = LineAt(0, 1);
    qor::CEntLine* b = LineAt(1, 2);
    const double scale = GetLtypeScale(Doc());
    for (const char* typed : {"", "3"}) {
        SCOPED_TRACE(typed);
        const std::size_t steps = UndoSteps();
        Answer(kMultiDialog, [typed](krt::GDlg& dialog) {
            if (*typed)
                TypeInto(dialog, 2208, typed);
            return krt::id::Ok;
        });
        Run("_property", {a, b});
        EXPECT_EQ(UndoSteps(), steps + (*typed ? 1 : 0));
    }
    EXPECT_EQ(GetLtypeScale(Doc()), 3);
    Undo();
    EXPECT_EQ(GetLtypeScale(Doc()), scale);
}

// The global linetype scale must be a positive number: zero, negative, empty, unreadable or overflowing texts
// are refused with the message and leave the dialog open and the scale as it was.
TEST_F(MultiDialog, TheScaleMustBeAPositiveNumber)
{
    qor::CEntLine* a = LineAt(0, 1);
    qor::CEntLine* b = LineAt(1, 1);
    const double scale = GetLtypeScale(Doc());
    const QStringList refused{"0", "-2", "", "abc", "1e999"};
    std::vector<int> endCodes;
    Answer(kMultiDialog, [&](krt::GDlg& dialog) {
        for (const QString& text : refused) {
            TypeInto(dialog, 2208, text);
            dialog.RunOk();
            endCodes.push_back(dialog.EndCode());
            EXPECT_EQ(GetLtypeScale(Doc()), scale) << text.toStdString();
        }
        return krt::id::Cancel;
    });
    Run("_property", {a, b});
    EXPECT_EQ(endCodes, std::vector<int>(refused.size(), 0));
    EXPECT_EQ(messages,
              std::vector<std::string>(refused.size(), "Il fattore di scala deve essere un numero positivo."));
}

// An entity moved to another drawing and layer at once is put back in both by undo, and moved again by redo.
TEST_F(MultiDialog, UndoPutsDrawingAndLayerBackTogether)
{
    qor::CDrawing* first = ActiveDrawing();
    qor::CDrawing* second = DrawingData()->GetDrawingManager().AddDrawing(0, "RILIEVO", true, false, false, false);
    CLayer* layer = AddNewLayer(*DrawingData(), "CONFINI");
    qor::CEntLine* a = LineAt(0, 1);
    qor::CEntLine* b = LineAt(1, 1);
    const auto choose = [](std::uint32_t templateId, std::uint32_t listId, const char* name) {
        return std::pair{templateId, [listId, name](krt::GDlg& picker) {
                             auto* list = picker.Control<QListWidget>(listId);
                             list->setCurrentItem(list->findItems(name, Qt::MatchExactly).value(0));
                             return krt::id::Ok;
                         }};
    };
    Answer(kMultiDialog, [&](krt::GDlg& dialog) {
        const auto [drawingPicker, pickDrawing] = choose(10829, 4905, "RILIEVO");
        Answer(drawingPicker, pickDrawing);
        Press(dialog, 2198);
        const auto [layerPicker, pickLayer] = choose(10256, 2541, "CONFINI");
        Answer(layerPicker, pickLayer);
        Press(dialog, 2201);
        return krt::id::Ok;
    });
    Run("_property", {a, b});
    for (const qor::CEntLine* line : {a, b}) {
        EXPECT_EQ(line->GetDrawing(), second);
        EXPECT_EQ(line->GetLayer(), layer);
    }
    Undo();
    for (const qor::CEntLine* line : {a, b}) {
        EXPECT_EQ(line->GetDrawing(), first);
        EXPECT_EQ(line->GetLayer(), DrawingData()->GetLayer0());
    }
    Redo();
    EXPECT_EQ(a->GetDrawing(), second);
    EXPECT_EQ(b->GetLayer(), layer);
}

// The colour right holds here as in every other editor.
TEST_F(MultiDialog, ColourRightDisablesTheColourButton)
{
    qor::CQuorUserType noColour(qor::right::Ordinary & ~qor::right::ColorRow);
    qor::CEntLine* a = LineAt(0, 1);
    qor::CEntLine* b = LineAt(1, 2);
    b->SetUserType(&noColour);
    bool enabled = true;
    QString colourShown;
    Answer(kMultiDialog, [&](krt::GDlg& dialog) {
        enabled = Enabled(dialog, 2200);
        colourShown = Text(dialog, 2204);
        return krt::id::Ok;
    });
    Run("_property", {a, b});
    EXPECT_FALSE(enabled);
    EXPECT_EQ(colourShown, "Varia");
    b->SetUserType(nullptr);
}

} // namespace
} // namespace qor::test
