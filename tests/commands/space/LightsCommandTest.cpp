// The lights command: the dialogs answered through the modal seam, the pick of a light's position in the view
// between two runs of the dialog, and the one undo step of a run.
#include "core/CQUOR.h"
#include "core/api/ViewApi.h"
#include "dialogs/space/CQUORLightsDialog.h"
#include "dialogs/space/CQUORLightsPointDialog.h"
#include "operations/base/IOperation.h"
#include "operations/base/OperationTypes.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/window/GDlg.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "support/KeptLists.h"
#include "support/ModelEntities.h"
#include "view/CLightModel.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>

#include <gtest/gtest.h>

#include <functional>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

// How often the lights were announced while it listens.
class LightsWatch final : public krt::CSourceEvent::IEvent
{
public:
    explicit LightsWatch(qor::CQuorSourceEvent& event) : m_event(event) { event.Register(this); }
    ~LightsWatch() override { m_event.Unregister(this); }
    void OnBegin(krt::CSourceEvent*) override {}
    void OnEnd(krt::CSourceEvent*) override
    {
        if (m_event.IsQUORVarChanged(116))
            ++announced;
    }
    int announced = 0;

private:
    qor::CQuorSourceEvent& m_event;
};

class LightsCommand : public qor::test::Drafting
{
protected:
    using Reply = std::function<int(krt::GDlg&)>;

    CLightModel& Model() const { return *Doc().GetLightModel(); }
    // Answers the lights dialog and the point-light dialog, each run by the next answer of its list.
    void Answer(std::vector<Reply> lights, std::vector<Reply> point)
    {
        m_lights = std::move(lights);
        m_point = std::move(point);
        m_scope.emplace([this](krt::ModalRequest& request) {
            if (request.kind != krt::ModalRequest::Kind::Dialog || request.round > 0)
                return krt::id::Cancel;
            auto& dialog = *static_cast<krt::GDlg*>(request.widget);
            std::vector<Reply>& answers = request.type == CQUORLightsDialog::kTemplate ? m_lights : m_point;
            // Replies that work the dialog without ending it are followed by the next one, on the same run.
            while (!answers.empty()) {
                const Reply answer = answers.front();
                answers.erase(answers.begin());
                const int code = answer(dialog);
                if (dialog.EndCode() != 0)
                    return dialog.EndCode();
                if (code != kGoOn)
                    return code;
            }
            return krt::id::Cancel;
        });
    }
    // A reply that leaves the dialog open for the next one.
    static constexpr int kGoOn = -1;
    static int Press(krt::GDlg& dialog, std::uint32_t id)
    {
        dialog.Control<QPushButton>(id)->click();
        return kGoOn;
    }
    static int Named(krt::GDlg& dialog, const char* name, int code)
    {
        dialog.Control<QLineEdit>(CQUORLightsPointDialog::kName)->setText(name);
        if (code == CQUORLightsPointDialog::kPickCode)
            return Press(dialog, CQUORLightsPointDialog::kPick);
        return code;
    }
    void TearDown() override
    {
        m_scope.reset();
        Drafting::TearDown();
    }

private:
    std::vector<Reply> m_lights;
    std::vector<Reply> m_point;
    std::optional<krt::ModalSeam::Scope> m_scope;
};

TEST_F(LightsCommand, NewLightAtAPickedPositionIsOneUndoStep)
{
    LightsWatch watch(*Doc().GetQuorSourceEvent());
    Answer({[](krt::GDlg& d) { return Press(d, CQUORLightsDialog::kNew); }, [](krt::GDlg&) { return krt::id::Ok; }},
           {[](krt::GDlg& d) { return Named(d, "Lampione", CQUORLightsPointDialog::kPickCode); },
            [](krt::GDlg&) { return krt::id::Ok; }});
    Type("_lights⏎");
    // The dialog is closed while the position is awaited; the new light is already in the model, and announced.
    ASSERT_EQ(Model().GetNoLights(), 1u);
    EXPECT_EQ(watch.announced, 1);
    Click({12, 8, 0});
    EXPECT_TRUE(Doc().isCurOpDefault());
    ASSERT_EQ(Model().GetNoLights(), 1u);
    EXPECT_EQ(Model().GetLight(0)->GetName(), "Lampione");
    EXPECT_EQ(Model().GetLight(0)->GetPosition(), (PNT_3D{12, 8, 0}));
    EXPECT_EQ(watch.announced, 2);
    EXPECT_EQ(Transactions().GetNoUndo(), 1u);

    Undo();
    EXPECT_EQ(Model().GetNoLights(), 0u);
    Redo();
    ASSERT_EQ(Model().GetNoLights(), 1u);
    EXPECT_EQ(Model().GetLight(0)->GetPosition(), (PNT_3D{12, 8, 0}));
    EXPECT_EQ(watch.announced, 4);
}

TEST_F(LightsCommand, EscWhileThePositionIsAwaitedPutsTheModelBack)
{
    Model().AddNewPointLight("Esistente", 0xFFFFFF, 0.5, {1, 2, 3}, 1);
    Answer({[](krt::GDlg& d) { return Press(d, CQUORLightsDialog::kDelete); }, // the existing light goes at once
            [](krt::GDlg& d) { return Press(d, CQUORLightsDialog::kNew); }},
           {[](krt::GDlg& d) { return Named(d, "Nuova", CQUORLightsPointDialog::kPickCode); }});
    LightsWatch watch(*Doc().GetQuorSourceEvent());
    Type("_lights⏎");
    ASSERT_FALSE(Doc().isCurOpDefault());
    // The model the user picks in is announced, and so is the model put back.
    EXPECT_EQ(watch.announced, 1);
    Esc();
    EXPECT_TRUE(Doc().isCurOpDefault());
    ASSERT_EQ(Model().GetNoLights(), 1u);
    EXPECT_EQ(Model().GetLight(0)->GetName(), "Esistente");
    EXPECT_FALSE(Transactions().CanUndo());
    EXPECT_EQ(watch.announced, 2);
}

// Enter typed while a position is awaited reaches the command: the dialog opens again on the same light, which
// keeps its position, for a new light and for an edited one alike.
TEST_F(LightsCommand, EnterWhileThePositionIsAwaitedReopensTheDialogOnTheSameLight)
{
    for (const bool adding : {true, false}) {
        SCOPED_TRACE(adding ? "new light" : "edited light");
        while (Model().GetNoLights() > 0)
            Model().RemoveLight(Model().GetLight(0));
        if (!adding)
            Model().AddNewPointLight("Faro", 0xFFFFFF, 0.7, {1, 2, 3}, 1);
        const std::uint32_t first = adding ? CQUORLightsDialog::kNew : CQUORLightsDialog::kEdit;
        std::string resumedName;
        Answer({[first](krt::GDlg& d) { return Press(d, first); }, [](krt::GDlg&) { return krt::id::Ok; }},
               {[](krt::GDlg& d) { return Named(d, "Lampione", CQUORLightsPointDialog::kPickCode); },
                [&resumedName](krt::GDlg& d) {
                    resumedName = d.Control<QLineEdit>(CQUORLightsPointDialog::kName)->text().toStdString();
                    return krt::id::Ok;
                }});
        Type("_lights⏎");
        ASSERT_FALSE(Doc().isCurOpDefault());
        ASSERT_EQ(Model().GetNoLights(), 1u);
        const PNT_3D before = Model().GetLight(0)->GetPosition();
        Type("⏎");
        // The point-light dialog came back on the light being placed, and the lights dialog ended the command.
        EXPECT_EQ(resumedName, "Lampione");
        EXPECT_TRUE(Doc().isCurOpDefault());
        ASSERT_EQ(Model().GetNoLights(), 1u);
        EXPECT_EQ(Model().GetLight(0)->GetPosition(), before);
        EXPECT_EQ(Model().GetLight(0)->GetName(), "Lampione");
    }
}

// The position may be typed, in the current UCS, as any point is.
TEST_F(LightsCommand, ATypedPointPlacesTheLight)
{
    Type("_ucsorigin⏎100,200,0⏎");
    Answer({[](krt::GDlg& d) { return Press(d, CQUORLightsDialog::kNew); }, [](krt::GDlg&) { return krt::id::Ok; }},
           {[](krt::GDlg& d) { return Named(d, "Palo", CQUORLightsPointDialog::kPickCode); },
            [](krt::GDlg&) { return krt::id::Ok; }});
    Type("_lights⏎");
    EXPECT_NE(Line().find("Specificare la posizione della luce"), std::string::npos) << Line();
    Type("5,6,7⏎");
    // The command is announced once, then its prompt, with the light's present position, and the answer.
    const std::string history = History();
    EXPECT_EQ(history.find("_lights"), history.rfind("_lights")) << history;
    EXPECT_NE(history.find("Specificare la posizione della luce <-100.000000 -200.000000 0.000000>: 5,6,7"),
              std::string::npos)
        << history;
    EXPECT_TRUE(Doc().isCurOpDefault());
    ASSERT_EQ(Model().GetNoLights(), 1u);
    EXPECT_EQ(Model().GetLight(0)->GetPosition(), (PNT_3D{105, 206, 7}));
}

TEST_F(LightsCommand, CancelAfterANewPositionPutsTheEditedLightBack)
{
    ILight* light = Model().AddNewPointLight("Faro", 0x00FF00, 0.7, {1, 2, 3}, 2);
    Answer(
        {[](krt::GDlg& d) { return Press(d, CQUORLightsDialog::kEdit); }, [](krt::GDlg&) { return krt::id::Cancel; }},
        {[](krt::GDlg& d) { return Press(d, CQUORLightsPointDialog::kPick); }, [](krt::GDlg&) { return krt::id::Ok; }});
    Type("_lights⏎");
    Click({20, 20, 0});
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_EQ(light->GetPosition(), (PNT_3D{1, 2, 3}));
    EXPECT_EQ(light->GetFlags(), 2u);
    EXPECT_FALSE(Transactions().CanUndo());
}

TEST_F(LightsCommand, WithoutUndoRecordingOkStillAnnouncesTheChange)
{
    LightsWatch watch(*Doc().GetQuorSourceEvent());
    Answer({[this](krt::GDlg& d) {
                Doc().GetActiveOperation()->SetValueLong(static_cast<int>(ValueId::RecordUndo), 0);
                return Press(d, CQUORLightsDialog::kNew);
            },
            [](krt::GDlg&) { return krt::id::Ok; }},
           {[](krt::GDlg& d) { return Named(d, "Senza annulla", krt::id::Ok); }});
    Type("_lights⏎");
    EXPECT_EQ(Model().GetNoLights(), 1u);
    EXPECT_EQ(watch.announced, 1);
    EXPECT_FALSE(Transactions().CanUndo());
}

// A flat-shaded view shades with the model as it stands. The values the dialog writes before a pick (here the
// camera light turned off) reach the lists the view keeps while the position is awaited, and the model put back
// or kept at the end reaches them again: the kept lists are those a regeneration gives at every point.
TEST_F(LightsCommand, AFlatViewShadesWithTheLightsWhileAPositionIsAwaitedAndAfter)
{
    qor::test::AddNewEnt<qor::CEntSolid>(*Doc().GetData(), *Doc().GetData()->GetDrawingManager().GetActiveDrawing(0))
        ->SetSolid({PNT_2D(10, 10), PNT_2D(20, 10), PNT_2D(10, 20), PNT_2D(20, 20)}, 0);
    SetViewShadeMode(View(), static_cast<std::uint16_t>(ShadeMode::Flat));
    const auto shownWord = [this] {
        qor::test::ViewPicture(View());
        const std::vector<qor::test::TDisplayRow> kept = qor::test::DisplayRows(View());
        EXPECT_EQ(kept, qor::test::Regenerated(View()).first);
        return kept.size() == 1 ? kept[0].word : 0u;
    };
    const std::uint32_t cameraLit = shownWord();
    struct Ending
    {
        const char* name;
        std::function<void()> end;
        int lightsAnswer; // of the lights dialog opened again, when it is
        bool cameraLightBack;
    };
    const Ending endings[] = {
        {"Esc puts the model back", [this] { Esc(); }, krt::id::Ok, true},
        {"Enter and Cancel put it back", [this] { Type("⏎"); }, krt::id::Cancel, true},
        {"a click and OK keep it",
         [this] {
             Click({12, 8, 0});
         },
         krt::id::Ok, false},
    };
    for (const Ending& ending : endings) {
        SCOPED_TRACE(ending.name);
        const int last = ending.lightsAnswer;
        Answer({[](krt::GDlg& d) {
                    d.Control<QCheckBox>(CQUORLightsDialog::kCamera)->setChecked(false);
                    return Press(d, CQUORLightsDialog::kNew);
                },
                [last](krt::GDlg&) { return last; }},
               {[](krt::GDlg& d) { return Named(d, "Lampione", CQUORLightsPointDialog::kPickCode); },
                [](krt::GDlg&) { return krt::id::Ok; }});
        Type("_lights⏎");
        ASSERT_FALSE(Doc().isCurOpDefault());
        EXPECT_NE(shownWord(), cameraLit);
        ending.end();
        EXPECT_TRUE(Doc().isCurOpDefault());
        EXPECT_EQ(shownWord() == cameraLit, ending.cameraLightBack);
    }
}

TEST_F(LightsCommand, OkWithoutAChangeLeavesNoStep)
{
    LightsWatch watch(*Doc().GetQuorSourceEvent());
    Answer({[](krt::GDlg&) { return krt::id::Ok; }}, {});
    Type("_lights⏎");
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_FALSE(Transactions().CanUndo());
    EXPECT_EQ(watch.announced, 0);
}

} // namespace
