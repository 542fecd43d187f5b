#pragma once

#include "core/CDocumentPrefs.h"
#include "core/CMouseCursorInfo.h"
#include "core/CPrinterProperty.h"
#include "core/ISystemVarsListener.h"
#include "platform/kit/ISingleton.h"
#include "platform/kit/TListenerList.h"
#include "platform/window/GDrawTools.h"

#include <array>
#include <cstdint>
#include <memory>

class CQUORView;

namespace krt {
class CIniFile;
}

// What a middle-button press does in a view.
enum enumQuorMBtnMode : int
{
    mbtnRealTimePan = 1,
    mbtnSnapMenu = 2,
    mbtnPanOrSnapMenu = 3
};

// The settings of the whole application rather than of one document: the colour palette and its pens, the
// plotter pens, cursor, mouse, snap, grip, line-width, image, window, dynamic-input and performance options,
// and the preferences that seed new documents. Read from "quor.gei" when made, written back when destroyed.
// Settings that open documents must follow are announced to the registered listeners with their variable id.
class CSystemVars : public krt::TSingleton<CSystemVars>
{
public:
    static constexpr std::size_t kPaletteSize = 256;

    // Writes the settings file; normally called by the shut-down of the singletons.
    ~CSystemVars() override;

    // The values kept in the settings file, with their defaults. Numbers are held as the file types them.
    struct Settings
    {
        // The cursor record's fields as it keeps them.
        std::int32_t cursorFormat = 1;
        std::uint32_t cursorColour = 0xFFFFFF;
        std::uint32_t cursorAlterColour = 0xFFFFFF;
        std::int32_t cursorSize = 20;
        std::int32_t cursorSearchSize = 4;
        std::int32_t cursorAperture = 1;
        std::int32_t cursorPenWeight = 1;
        bool cursorAllScreen = false;

        bool rBtnNoSelShowMenu = false;
        bool rBtnSelShowMenu = true;
        std::int32_t mBtnMode = mbtnPanOrSnapMenu;

        bool osnapShowMarker = true;
        bool osnapMagnet = true;
        bool osnapTooltip = true;
        bool osnapAcceptNone = false;
        std::uint32_t osnapColourIndex = 2;
        std::uint32_t osnapSize = 7;

        bool gripsEnabled = true;
        std::uint32_t gripsUnselectedColourIndex = 5;
        std::uint32_t gripsSelectedColourIndex = 1;
        std::uint32_t gripsSize = 4;

        std::int32_t imageInterpMode = 1;

        std::int32_t lineWidthDefault = 0; // a line-width code 0 to 23
        bool lineWidthDisplay = true;
        bool lineWidthUnitMm = true;
        std::int32_t lineWidthScale = 100; // percent

        bool mouseWheel = false;
        bool zoomOverviewRealTime = false;
        double zoomDetailsFactor = 10.0;
        bool forceBlack = false;

        bool dynEnabled = true;
        bool dynCommands = true;
        bool dynDimensions = true;
        bool dynPoints = true;
        bool dynAbsolutePoints = true;
        bool dynCartesianPoints = true;
        std::uint32_t dynFillColour = krt::GColor(22, 20, 87).Ref();
        std::uint32_t dynTextColour = krt::GColor(199, 199, 220).Ref();
        std::int32_t dynOpacity = 80;  // percent, 20 to 100
        std::int32_t dynSizeIndex = 3; // 0 to 9

        bool imageMulti = true;
        bool useOpenGL = true;
        bool drawTTFast = false;
        bool firstUseOpenGL = true;
        bool testOpenGLSuccess = true;

        bool operator==(const Settings&) const = default;
    };

    // Documents that follow the application settings.
    void AddListener(ISystemVarsListener* listener) { m_listeners.Add(listener); }
    void RemoveListener(ISystemVarsListener* listener) { m_listeners.Remove(listener); }
    // The dynamic-input windows, once they exist (null when they go).
    void SetDynInputControl(IDynInputControl* control) noexcept { m_dynInput = control; }

    // Palette index 0 to 255; any other index gives the entry of index 1.
    const krt::GColor& GetClrNo(long index) const noexcept;
    const krt::GPen& GetPenNo(long index) const noexcept;
    CPrinterProperty* GetDefaultPrinter() noexcept { return m_plotterPens.get(); }
    const CPrinterProperty* GetDefaultPrinter() const noexcept { return m_plotterPens.get(); }
    const CMouseCursorInfo& GetMouseCursorInfo() const noexcept { return m_cursor; }

    // Setters that every open document follows.
    void SetMouseCursorInfo(const CMouseCursorInfo& info);
    void SetOSnap(bool showMarker, bool enableMagnet, bool showTooltip, bool acceptNone, std::uint32_t colourIndex,
                  std::uint32_t size);
    void SetGrips(bool enable, std::uint32_t unselectedColourIndex, std::uint32_t selectedColourIndex,
                  std::uint32_t size);
    void SetDefaultLineWidth(int lineWidthCode);
    void SetDisplayLw(bool display);
    void SetUnitLw(bool millimetres);
    void SetScaleLw(unsigned percent);
    void SetEnableMouseWheel(bool enable);
    void SetDynamicInput(bool enable);

    // Setters that only store.
    void SetBtnPrefs(bool noSelShowMenu, bool selShowMenu, enumQuorMBtnMode mode) noexcept;
    void SetAcceptOSnapNone(bool accept) noexcept { m_values.osnapAcceptNone = accept; }
    void SetImageInterpMode(int mode) noexcept { m_values.imageInterpMode = mode; }
    void SetZoomOverviewRealTime(bool realTime) noexcept { m_values.zoomOverviewRealTime = realTime; }
    void SetZoomDetailsFactor(double factor) noexcept { m_values.zoomDetailsFactor = factor; }
    void SetMirrText(bool mirror) noexcept { m_mirrText = mirror; }
    void SetEnableDynCmd(bool enable) noexcept { m_values.dynCommands = enable; }
    void SetEnableDynDim(bool enable) noexcept { m_values.dynDimensions = enable; }
    void SetEnableDynPnt(bool enable) noexcept { m_values.dynPoints = enable; }
    void SetCartesianDynPnt(bool cartesian) noexcept { m_values.dynCartesianPoints = cartesian; }
    void SetAbsoluteDynPnt(bool absolute) noexcept { m_values.dynAbsolutePoints = absolute; }
    void SetDynClrTxt(krt::GColor colour) noexcept { m_values.dynTextColour = colour.Ref(); }
    void SetDynClrFill(krt::GColor colour) noexcept { m_values.dynFillColour = colour.Ref(); }
    void SetEnableImageMulti(bool enable) noexcept { m_values.imageMulti = enable; }
    void SetDrawTTFast(bool fast) noexcept { m_values.drawTTFast = fast; }
    void SetTestStarted(bool started) noexcept { m_testStarted = started; }
    void SetShowOpenGLMessage(bool show) noexcept { m_showOpenGLMessage = show; }
    void SetForceBlackColor(bool force) noexcept { m_values.forceBlack = force; }
    // Also tell the dynamic-input windows.
    void SetDynIdxOpacity(int percent);
    void SetDynIdxSize(int index);
    // Also written to the settings file at once, so that a crash in the renderer is remembered.
    void SetOpenGLSuccess(bool success);
    void SetFirstUseOpenGL(bool first);
    // Switching OpenGL on also marks it as first used and as tested successfully.
    void SetUseOpenGL(bool use);

    bool GetEnableMouseWheel() const noexcept { return m_values.mouseWheel; }
    bool IsRBtnDefNoSelShowMenu() const noexcept { return m_values.rBtnNoSelShowMenu; }
    bool IsRBtnDefSelShowMenu() const noexcept { return m_values.rBtnSelShowMenu; }
    enumQuorMBtnMode GetMBtnMode() const noexcept { return static_cast<enumQuorMBtnMode>(m_values.mBtnMode); }
    bool GetShowOSnapMarker() const noexcept { return m_values.osnapShowMarker; }
    bool GetEnableOSnapMagnet() const noexcept { return m_values.osnapMagnet; }
    bool GetShowOSnapTooltip() const noexcept { return m_values.osnapTooltip; }
    bool GetAcceptOSnapNone() const noexcept { return m_values.osnapAcceptNone; }
    std::uint32_t GetOSnapColorIndex() const noexcept { return m_values.osnapColourIndex; }
    std::uint32_t GetOSnapDim() const noexcept { return m_values.osnapSize; }
    bool GetEnableGrips() const noexcept { return m_values.gripsEnabled; }
    std::uint32_t GetUnSelGripsColorIndex() const noexcept { return m_values.gripsUnselectedColourIndex; }
    std::uint32_t GetSelGripsColorIndex() const noexcept { return m_values.gripsSelectedColourIndex; }
    std::uint32_t GetGripsDim() const noexcept { return m_values.gripsSize; }
    // A line-width code.
    int GetDefaultLineWidth() const noexcept { return m_values.lineWidthDefault; }
    bool GetDisplayLw() const noexcept { return m_values.lineWidthDisplay; }
    // True: millimetres; false: inches.
    bool GetUnitLw() const noexcept { return m_values.lineWidthUnitMm; }
    unsigned GetScaleLw() const noexcept { return static_cast<unsigned>(m_values.lineWidthScale); }
    // 0, 1 or 3; the image drawing gives them their meaning.
    int GetImageInterpMode() const noexcept { return m_values.imageInterpMode; }
    bool GetZoomOverviewRealTime() const noexcept { return m_values.zoomOverviewRealTime; }
    double GetZoomDetailsFactor() const noexcept { return m_values.zoomDetailsFactor; }
    bool GetMirrText() const noexcept { return m_mirrText; }
    bool HasDynamicInput() const noexcept { return m_values.dynEnabled; }
    bool GetEnableDynCmd() const noexcept { return m_values.dynCommands; }
    bool GetEnableDynDim() const noexcept { return m_values.dynDimensions; }
    bool GetEnableDynPnt() const noexcept { return m_values.dynPoints; }
    bool HasCartesianDynPnt() const noexcept { return m_values.dynCartesianPoints; }
    bool HasAbsoluteDynPnt() const noexcept { return m_values.dynAbsolutePoints; }
    krt::GColor GetDynClrTxt() const noexcept { return krt::GColor::FromRef(m_values.dynTextColour); }
    krt::GColor GetDynClrFill() const noexcept { return krt::GColor::FromRef(m_values.dynFillColour); }
    int GetDynIdxOpacity() const noexcept { return m_values.dynOpacity; }
    int GetDynIdxSize() const noexcept { return m_values.dynSizeIndex; }
    bool GetEnableImageMulti() const noexcept { return m_values.imageMulti; }
    bool UseOpenGL() const noexcept { return m_values.useOpenGL; }
    bool DrawTTFast() const noexcept { return m_values.drawTTFast; }
    bool IsFirstUseOpenGL() const noexcept { return m_values.firstUseOpenGL; }
    bool IsTestOpenGLSuccess() const noexcept { return m_values.testOpenGLSuccess; }
    bool IsTestStarted() const noexcept { return m_testStarted; }
    bool ShowOpenGLMessage() const noexcept { return m_showOpenGLMessage; }
    bool GetForceBlackColor() const noexcept { return m_values.forceBlack; }

    // The preferences that seed new documents.
    void SetDefVarValues(short format, double startAngle, bool clockWise, const krt::String& x, const krt::String& y,
                         const krt::String& z);
    void TransferToQuor(IPrefsDocument& document) { m_prefs->TransferToQuor(document); }
    void TransferFromQuor(const IPrefsDocument& document) { m_prefs->TransferFromQuor(document); }
    const CDocumentPrefs& GetDocumentPrefs() const noexcept { return *m_prefs; }

    const Settings& GetSettings() const noexcept { return m_values; }

private:
    friend class krt::TSingleton<CSystemVars>;
    CSystemVars();

    void Notify(VarId id);
    void KeepCursorFields();
    void ReadPlotterPens(const krt::CIniFile& ini);
    void WritePlotterPens(krt::CIniFile& ini) const;

    std::array<krt::GColor, kPaletteSize> m_palette{};
    std::array<krt::GPen, kPaletteSize> m_pens{};
    std::unique_ptr<CPrinterProperty> m_plotterPens;
    CMouseCursorInfo m_cursor;
    Settings m_values;
    bool m_mirrText = true;
    bool m_testStarted = false;
    bool m_showOpenGLMessage = false;
    std::unique_ptr<CDocumentPrefs> m_prefs;
    krt::TListenerList<ISystemVarsListener> m_listeners;
    IDynInputControl* m_dynInput = nullptr;
};

// Free accessors for callers without the settings at hand; each makes the settings when needed.
const krt::GColor& GetSysClrNo(long index);
const krt::GPen& GetSysPenNo(long index);
CPrinterProperty* GetDefaultPrinter();
const CMouseCursorInfo& GetMouseCursorInfo();
bool GetEnableMouseWheel();
int GetDefaultLw();
bool GetDisplayLw();
bool GetUnitLw();
unsigned GetScaleLw();
void SetMirrText(bool mirror);
bool GetMirrText();
// Whether the view draws with OpenGL: never without a view, for a view made without OpenGL or one that turned
// it off for itself; else the setting.
bool UseOpenGL(const CQUORView* view);
