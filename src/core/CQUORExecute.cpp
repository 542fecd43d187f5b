#include "core/CQUOR.h"

#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "operations/base/IOperation.h"
#include "prompt/protocol/CPromptInterface.h"
#include "view/CQUORView.h"
#include "view/strategy/IQUORViewSetterPtr.h"
#include "view/strategy/IQUORViewStrategy.h"

#include <algorithm>
#include <array>

// Command dispatch: the ids the controller carries out itself, and every other id as an operation.

namespace {

constexpr std::uint32_t kCoordinateInput = 0x20000;
constexpr long kNoCommand = -1;

// The ids of the built-in commands that a row tells apart, or whose range it indexes from its first id.
enum BuiltInId : long
{
    kZoomAll = 22,
    kZoomExtents = 23,
    kImagesOn = 53,
    kGraphOn = 77,
    kPanLeft = 105,
    kPresetTop = 109,
    kShadeWireframe = 120,
    kUcsTop = 130,
};

// Smooth shading, which a view refuses: the command keeps its id and asks for it all the same.
constexpr std::uint16_t kSmoothShade = 4;

} // namespace

void CQUOR::EchoCommand(long id)
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (id != 0 && prompt.GetExecuteMode(&m_prompt) != 0)
        prompt.EchoCommand(static_cast<std::uint32_t>(id));
}

void CQUOR::KeepCurrentOperation()
{
    if (isCurOpDefault()) {
        DlgPromptNextStateDefault();
        return;
    }
    const krt::Ref<IOperation> current = m_current;
    current->SetDlgPromptNextState(-1);
    CPromptInterface::GetInstance().UpdatePrompt(true);
}

// One row of the built-in commands: the ids it takes, the view it acts on, when it echoes and what it does.
struct CQUOR::BuiltInCommand
{
    // Which view a row acts on: none, the active view, or param's view (else the active one). A row that
    // needs a view and has none does nothing but the echo.
    enum class Target
    {
        None,
        ActiveView,
        ParamView
    };
    // When the row echoes the id: after its action, before it, or on its own.
    enum class Echo
    {
        After,
        Before,
        Own
    };
    using Action = void (*)(CQUOR& document, long id, CQUORView* view);
    long first;
    long last;
    Target target;
    Echo echo;
    Action run;
};

const CQUOR::BuiltInCommand* CQUOR::FindBuiltIn(long commandId)
{
    using Row = BuiltInCommand;
    using Action = Row::Action;
    using Target = Row::Target;
    using Echo = Row::Echo;
    static constexpr Action dialog = [](CQUOR& document, long id, CQUORView*) { document.executeDialog(id); };
    static constexpr Action nothing = [](CQUOR&, long, CQUORView*) {};
    static constexpr Action predefinedUcs = [](CQUOR& document, long id, CQUORView*) {
        static constexpr std::array<void (*)(CQUOR&), 6> kSetters{SetTopUcs,   SetBottomUcs, SetLeftUcs,
                                                                  SetRightUcs, SetFrontUcs,  SetBackUcs};
        kSetters[static_cast<std::size_t>(id - kUcsTop)](document);
    };
    static constexpr std::array rows{
        // A transparent command that runs ends first; previous view, all and extents of the active view.
        Row{kZoomAll, 24, Target::ActiveView, Echo::After,
            [](CQUOR& document, long id, CQUORView* view) {
                if (const krt::Ref<IOperation> suspended = document.m_suspended) {
                    suspended->OperationReplaced();
                    document.operationTerminated();
                }
                if (id == kZoomAll)
                    ZoomAll(*view, true);
                else if (id == kZoomExtents)
                    ZoomExtents(*view, true);
                else if (view->GetNoMementos() != 0)
                    view->PopMemento();
            }},
        Row{25, 29, Target::None, Echo::After, dialog},
        Row{50, 50, Target::None, Echo::After, dialog},
        Row{kImagesOn, 54, Target::None, Echo::Own,
            [](CQUOR& document, long id, CQUORView*) {
                const bool visible = id == kImagesOn;
                if (visible == document.m_imagesVisible)
                    return;
                document.m_imagesVisible = visible;
                redrawAllViews(document);
                document.NotifyDlgPrompt(static_cast<std::uint32_t>(id),
                                         static_cast<std::uint32_t>(document.m_current->GetNoOperation()));
            }},
        Row{55, 57, Target::None, Echo::After, dialog},
        Row{58, 58, Target::None, Echo::After,
            [](CQUOR& document, long, CQUORView*) {
                document.resumeOperationDefault();
                document.SetDigitOn(true);
            }},
        Row{59, 59, Target::None, Echo::After,
            [](CQUOR& document, long, CQUORView*) {
                document.resumeOperationDefault();
                document.SetDigitOn(false);
            }},
        Row{60, 61, Target::None, Echo::After, dialog},
        Row{63, 63, Target::None, Echo::After, dialog},
        Row{73, 73, Target::None, Echo::After, dialog},
        Row{kGraphOn, 78, Target::None, Echo::Own,
            [](CQUOR& document, long id, CQUORView*) {
                document.NotifyDlgPrompt(static_cast<std::uint32_t>(id),
                                         static_cast<std::uint32_t>(document.m_current->GetNoOperation()));
                const bool visible = id == kGraphOn;
                if (visible == document.m_graphVisible)
                    return;
                document.m_graphVisible = visible;
                redrawAllViews(document);
            }},
        Row{79, 79, Target::None, Echo::After, dialog},
        Row{87, 87, Target::None, Echo::After, dialog},
        Row{89, 91, Target::None, Echo::After, dialog},
        Row{101, 101, Target::None, Echo::After,
            [](CQUOR& document, long id, CQUORView*) {
                document.executeDialog(id);
                redrawAllViews(document);
            }},
        Row{102, 102, Target::ParamView, Echo::After, [](CQUOR&, long, CQUORView* view) { RedrawView(*view); }},
        Row{103, 103, Target::ParamView, Echo::After, [](CQUOR&, long, CQUORView* view) { ZoomInView(*view); }},
        Row{104, 104, Target::ParamView, Echo::After, [](CQUOR&, long, CQUORView* view) { ZoomOutView(*view); }},
        Row{kPanLeft, 108, Target::ParamView, Echo::After,
            [](CQUOR&, long id, CQUORView* view) {
                static constexpr std::array<void (*)(CQUORView&), 4> kPans{PanLeftView, PanRightView, PanUpView,
                                                                           PanDownView};
                kPans[static_cast<std::size_t>(id - kPanLeft)](*view);
            }},
        Row{kPresetTop, 118, Target::ParamView, Echo::After,
            [](CQUOR&, long id, CQUORView* view) {
                // top, bottom, left, right, front, back, then the four isometric views
                static constexpr std::array kPresets{
                    PresetView::Top,  PresetView::Bottom, PresetView::Left,  PresetView::Right, PresetView::Front,
                    PresetView::Back, PresetView::SWIso,  PresetView::SEIso, PresetView::NEIso, PresetView::NWIso};
                SetPresetView(*view, static_cast<unsigned>(kPresets[static_cast<std::size_t>(id - kPresetTop)]));
            }},
        Row{119, 119, Target::ParamView, Echo::After, [](CQUOR&, long, CQUORView* view) { SetViewCurrentUcs(*view); }},
        Row{kShadeWireframe, 122, Target::ParamView, Echo::After,
            [](CQUOR&, long id, CQUORView* view) {
                // wireframe, flat, and the refused smooth mode
                static constexpr std::array<std::uint16_t, 3> kShadeModes{
                    static_cast<std::uint16_t>(ShadeMode::Wireframe), static_cast<std::uint16_t>(ShadeMode::Flat),
                    kSmoothShade};
                SetViewShadeMode(*view, kShadeModes[static_cast<std::size_t>(id - kShadeWireframe)]);
            }},
        Row{123, 123, Target::ParamView, Echo::After, nothing},
        Row{125, 125, Target::ParamView, Echo::After, nothing},
        Row{128, 129, Target::ParamView, Echo::After, nothing},
        Row{kUcsTop, 135, Target::ParamView, Echo::After, predefinedUcs},
        Row{136, 136, Target::ParamView, Echo::After,
            [](CQUOR& document, long, CQUORView* view) { SetUcsFromView(document, *view); }},
        Row{139, 139, Target::ParamView, Echo::After, [](CQUOR&, long, CQUORView* view) { RegenView(*view); }},
        Row{144, 144, Target::None, Echo::Before,
            [](CQUOR& document, long, CQUORView*) { document.UndoIsolatedLayers(); }},
        Row{146, 146, Target::None, Echo::Before,
            [](CQUOR& document, long, CQUORView*) { document.AllLayersOnOrThaw(true); }},
        Row{148, 148, Target::None, Echo::Before,
            [](CQUOR& document, long, CQUORView*) { document.AllLayersOnOrThaw(false); }},
        Row{154, 155, Target::None, Echo::After, dialog},
    };

    const auto found = std::find_if(rows.begin(), rows.end(), [commandId](const Row& row) {
        return commandId >= row.first && commandId <= row.last;
    });
    return found != rows.end() ? &*found : nullptr;
}

bool CQUOR::executeBuiltIn(long commandId, std::int64_t param)
{
    using Target = BuiltInCommand::Target;
    using Echo = BuiltInCommand::Echo;
    const BuiltInCommand* found = FindBuiltIn(commandId);
    if (!found)
        return false;
    CQUORView* view = nullptr;
    if (found->target == Target::ActiveView)
        view = m_activeView;
    else if (found->target == Target::ParamView)
        view = param != 0 ? reinterpret_cast<CQUORView*>(param) : m_activeView;
    if (found->target != Target::None && !view) {
        EchoCommand(commandId);
        return true;
    }
    if (found->echo == Echo::Before)
        EchoCommand(commandId);
    found->run(*this, commandId, view);
    if (found->echo == Echo::After)
        EchoCommand(commandId);
    return true;
}

void CQUOR::execute(long id, std::int64_t param, int mode)
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    prompt.SetExecuteMode(&m_prompt, mode);
    if (executeBuiltIn(id, param))
        return;

    bool replace = true;
    const krt::Ref<IOperation> op = createOperation(id, param, replace);
    if (!op) {
        KeepCurrentOperation();
        return;
    }
    // With coordinate input running, the prompt is prepared before the switch.
    bool prompted = false;
    if (m_osnapMask == kCoordinateInput && (m_current->AcceptTemporayOSnapper(kCoordinateInput) & kCoordinateInput)) {
        prompted = true;
        if (id != kNoCommand)
            NotifyDlgPrompt(static_cast<std::uint32_t>(id), mode != 0 ? 0u : static_cast<std::uint32_t>(id));
        op->SetDlgPromptNextState(-1);
        prompt.UpdatePrompt(true);
    }
    if (replace)
        initOperation1(op);
    else
        initOperation2(op);
    if (m_current->IsFinished())
        operationTerminated();
    if (!prompted && id != kNoCommand)
        NotifyDlgPrompt(static_cast<std::uint32_t>(id), static_cast<std::uint32_t>(m_current->GetNoOperation()));
}

void CQUOR::executeUser(long op, IEntSelectorStrategy* strategy, std::int64_t param)
{
    CPromptInterface::GetInstance().SetExecuteMode(&m_prompt, 0);
    const krt::Ref<IOperation> created = createUserOperation(op, strategy, param);
    if (!created) {
        KeepCurrentOperation();
        return;
    }
    initOperation1(created);
    if (m_current->IsFinished())
        operationTerminated();
    if (op != kNoCommand)
        NotifyDlgPrompt(static_cast<std::uint32_t>(op), static_cast<std::uint32_t>(m_current->GetNoOperation()));
}
