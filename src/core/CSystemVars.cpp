/*
 * Keeps the program-wide settings, reads them from the settings file on construction and writes
 * them back on destruction. Most values live in m_values and are tied to file entries by two
 * tables; the palette, the plotter pens and the cursor record need code of their own. Setters
 * change the value first and, where others must follow, then tell the listeners or the dynamic
 * input window. The free functions at the end forward to the single instance.
 */
#include "core/CSystemVars.h"

#include "core/CQuorIniFile.h"
#include "core/SettingFields.h"
#include "platform/kit/Numbers.h"
#include "platform/render/StandardTables.h"
#include "view/CQUORView.h"

#include <algorithm>
#include <cmath>
#include <exception>
#include <limits>

namespace {

using S = CSystemVars::Settings;
using Row = SettingField<S>;
using krt::IniBool, krt::IniColor, krt::IniDouble, krt::IniDWORD, krt::IniLong;

// Unsigned so that std::min can compare it with the unsigned cursor and scale values before they
// are cast to a signed 32-bit field. A size of 3000000000 is kept as 2147483647 instead of turning
// negative.
constexpr std::uint32_t kLongMax = std::numeric_limits<std::int32_t>::max();
constexpr double kMaxLong = kLongMax;
// Palette indices start at 0, so the last valid one is the size less one.
constexpr double kLastPaletteIndex = CSystemVars::kPaletteSize - 1;

// Up to the plotter pens, in the order the file is written. The bounds are those the dialogs and the views rely
// on: palette indices, the snap-marker and grip sliders, the line-width codes and display-scale slider, the
// cursor formats and the dynamic-input opacity and size steps.
const Row kSettingsBeforePens[] = {
    Bounded(IniLong("MOUSECURSORINFO", "Format", &S::cursorFormat), CMouseCursorInfo::kCrossHair,
            CMouseCursorInfo::kLastFormat),
    {IniColor("MOUSECURSORINFO", "Color", &S::cursorColour)},
    {IniColor("MOUSECURSORINFO", "AlterColor", &S::cursorAlterColour)},
    Bounded(IniLong("MOUSECURSORINFO", "Size", &S::cursorSize), 0, kMaxLong),
    Bounded(IniLong("MOUSECURSORINFO", "SearchSize", &S::cursorSearchSize), 0, kMaxLong),
    Bounded(IniLong("MOUSECURSORINFO", "Aperture", &S::cursorAperture), 0, kMaxLong),
    Bounded(IniLong("MOUSECURSORINFO", "PenWeight", &S::cursorPenWeight), 0, kMaxLong),
    {IniBool("MOUSECURSORINFO", "AllScreen", &S::cursorAllScreen)},
    {IniBool("MOUSE", "RBtnDefNoSelShowMenu", &S::rBtnNoSelShowMenu)},
    {IniBool("MOUSE", "RBtnDefSelShowMenu", &S::rBtnSelShowMenu)},
    Bounded(IniLong("MOUSE", "MBtnMode", &S::mBtnMode), mbtnRealTimePan, mbtnPanOrSnapMenu),
    {IniBool("OSNAP", "ShowMarker", &S::osnapShowMarker)},
    {IniBool("OSNAP", "EnableMagnet", &S::osnapMagnet)},
    {IniBool("OSNAP", "ShowTooltip", &S::osnapTooltip)},
    {IniBool("OSNAP", "AcceptNone", &S::osnapAcceptNone)},
    Bounded(IniDWORD("OSNAP", "ColorIndex", &S::osnapColourIndex), 0, kLastPaletteIndex),
    Bounded(IniDWORD("OSNAP", "Dimension", &S::osnapSize), 2, 21),
    {IniBool("GRIPS", "Enable", &S::gripsEnabled)},
    Bounded(IniDWORD("GRIPS", "UnSelGripsColorIndex", &S::gripsUnselectedColourIndex), 0, kLastPaletteIndex),
    Bounded(IniDWORD("GRIPS", "SelGripsColorIndex", &S::gripsSelectedColourIndex), 0, kLastPaletteIndex),
    Bounded(IniDWORD("GRIPS", "Dimension", &S::gripsSize), 1, 10),
    {IniLong("Images", "InterpMode", &S::imageInterpMode)},
    Bounded(IniLong("LINEWIDTH", "LwDefault", &S::lineWidthDefault), 0, 23),
    {IniBool("LINEWIDTH", "LwDisplay", &S::lineWidthDisplay)},
    {IniBool("LINEWIDTH", "LwUnit", &S::lineWidthUnitMm)},
    Bounded(IniLong("LINEWIDTH", "LwScale", &S::lineWidthScale), 50, 150),
    {IniBool("MOUSE", "EnableMouseWheel", &S::mouseWheel)},
    {IniBool("OVERVIEW_WND", "ZoomOverviewRealTime", &S::zoomOverviewRealTime)},
    Bounded(IniDouble("DETAILS_WND", "ZoomDetailsFactor", &S::zoomDetailsFactor), std::numeric_limits<double>::min(),
            std::numeric_limits<double>::max()),
};

// Kept apart from the first table because the plotter pens are written between the two, which
// preserves the order of the file.
const Row kSettingsAfterPens[] = {
    {IniBool("DYN-INPUT", "DynEnabled", &S::dynEnabled)},
    {IniBool("DYN-INPUT", "EnableDynCmd", &S::dynCommands)},
    {IniBool("DYN-INPUT", "EnableDynDim", &S::dynDimensions)},
    {IniBool("DYN-INPUT", "EnableDynPnt", &S::dynPoints)},
    {IniBool("DYN-INPUT", "HasAbsoluteDynPnt", &S::dynAbsolutePoints)},
    {IniBool("DYN-INPUT", "HasCartesianDynPnt", &S::dynCartesianPoints)},
    {IniColor("DYN-INPUT", "FillDynColor", &S::dynFillColour)},
    {IniColor("DYN-INPUT", "TxtDynColor", &S::dynTextColour)},
    Bounded(IniLong("DYN-INPUT", "OpacityDyn", &S::dynOpacity), 20, 100),
    Bounded(IniLong("DYN-INPUT", "IdxSizeDyn", &S::dynSizeIndex), 0, 9),
    {IniBool("PERFORMANCE", "EnableImageMulti", &S::imageMulti)},
    {IniBool("PERFORMANCE", "UseOpenGL", &S::useOpenGL)},
    {IniBool("PERFORMANCE", "DrawTTFast", &S::drawTTFast)},
    {IniBool("PERFORMANCE", "FirstUseOpenGL", &S::firstUseOpenGL)},
    {IniBool("PERFORMANCE", "TestOpenGL", &S::testOpenGLSuccess)},
};

constexpr std::string_view kPaletteSection = "COLOR-PALETTE";
constexpr std::string_view kPlotterSection = "PLOTTER-PEN";
// Used both when the file has no width for a pen and when the width it has is unusable.
constexpr double kDefaultPenWidth = 0.2;
// The pen of colour 7 (white on a dark screen) plots black.
constexpr std::size_t kWhitePen = 7;

bool IsPaletteIndex(long index)
{
    return index >= 0 && index < static_cast<long>(CSystemVars::kPaletteSize);
}

// Images are drawn nearest (0), bilinear (1) or bicubic (3); anything else is the usual bilinear.
std::int32_t KnownInterpMode(std::int32_t mode)
{
    // Mode 2 becomes 1, for example, as do negative values.
    return mode == 0 || mode == 3 ? mode : 1;
}

} // namespace

CSystemVars::CSystemVars()
    : m_plotterPens(std::make_unique<CPrinterProperty>()), m_prefs(std::make_unique<CDocumentPrefs>())
{
    const CQuorIniFile ini;

    for (std::size_t i = 0; i < kPaletteSize; ++i) {
        // The file counts colours from 1 and the array from 0: index 0 is read from Color001. A
        // missing entry takes the standard colour at the same index.
        const krt::String key = krt::krt_sprintf("Color%03d", i + 1);
        m_palette[i] = krt::GColor::FromRef(ini.GetColor(kPaletteSection, key, render::kStandardColours[i]));
        // The screen pens are derived from the palette here, so GetPenNo and GetClrNo agree for
        // the same index.
        m_pens[i] = krt::GPen(krt::GPen::Style::Solid, 1, m_palette[i]);
    }

    ReadSettingFields<S>(ini, kSettingsBeforePens, m_values);
    // The table row for this field has no bounds, because the valid modes are not one unbroken
    // range; the value is corrected after reading instead.
    m_values.imageInterpMode = KnownInterpMode(m_values.imageInterpMode);
    // The values just read pass through the cursor record, which may adjust them. KeepCursorFields
    // then copies the result back, so that m_values and the record agree.
    m_cursor.Set(static_cast<std::uint32_t>(m_values.cursorFormat), krt::GColor::FromRef(m_values.cursorColour),
                 krt::GColor::FromRef(m_values.cursorAlterColour), static_cast<std::uint32_t>(m_values.cursorSize),
                 static_cast<std::uint32_t>(m_values.cursorSearchSize),
                 static_cast<std::uint32_t>(m_values.cursorAperture),
                 static_cast<std::uint32_t>(m_values.cursorPenWeight), m_values.cursorAllScreen);
    KeepCursorFields();

    // Must come after the palette loop, since the pens take their colours from m_palette.
    ReadPlotterPens(ini);
    ReadSettingFields<S>(ini, kSettingsAfterPens, m_values);

    // A renderer that failed its last test is not used again until the user asks for it.
    if (m_values.useOpenGL && !m_values.testOpenGLSuccess) {
        // Both flags belong to the second table, so this test has to follow its reading. The
        // cleared value is also what the destructor writes, so the renderer stays off in later
        // runs until SetUseOpenGL(true) is called.
        m_values.useOpenGL = false;
        m_showOpenGLMessage = true;
    }
}

CSystemVars::~CSystemVars()
{
    // Settings that cannot be written are lost for this run, as when the file is read-only; shut-down goes on.
    try {
        // The order of the calls is the order in which entries are written. The palette and the
        // pen colours are not written here; the constructor reads or derives them anew.
        CQuorIniFile ini;
        WriteSettingFields<S>(ini, kSettingsBeforePens, m_values);
        WritePlotterPens(ini);
        WriteSettingFields<S>(ini, kSettingsAfterPens, m_values);
        // Released here and not left to the member's own destruction, so that it writes while this
        // file object is still open.
        m_prefs.reset(); // writes the document preferences into the same file
    } catch (const std::exception&) {
    }
}

// The record decides what it keeps (a derived outline colour, a limited size); the file gets that.
void CSystemVars::KeepCursorFields()
{
    m_values.cursorFormat = static_cast<std::int32_t>(m_cursor.GetFormat());
    m_values.cursorColour = m_cursor.GetColor().Ref();
    m_values.cursorAlterColour = m_cursor.GetAlterColor().Ref();
    // The record holds unsigned sizes and the settings signed ones, hence the limit before the
    // cast.
    m_values.cursorSize = static_cast<std::int32_t>(std::min(m_cursor.GetSize(), kLongMax));
    m_values.cursorSearchSize = static_cast<std::int32_t>(std::min(m_cursor.GetSearchSize(), kLongMax));
    m_values.cursorAperture = static_cast<std::int32_t>(std::min(m_cursor.GetAperture(), kLongMax));
    m_values.cursorPenWeight = static_cast<std::int32_t>(std::min(m_cursor.GetPenWeight(), kLongMax));
    m_values.cursorAllScreen = m_cursor.IsAllScreen();
}

void CSystemVars::ReadPlotterPens(const krt::CIniFile& ini)
{
    // Pen numbers start at 1; entry 0 is neither read nor written.
    for (std::size_t n = 1; n < CPrinterProperty::kPens; ++n) {
        PlotterPen& pen = m_plotterPens->Pen(n);
        // Pens take the palette colour with their own number, except pen 7, which gets 0 for
        // black.
        pen.colour = n == kWhitePen ? 0 : m_palette[n].Ref();
        const double width = ini.GetDouble(kPlotterSection, krt::krt_sprintf("PenWdt%d", n), kDefaultPenWidth);
        // Zero is a valid width. Negative, infinite and not-a-number values are replaced by 0.2,
        // so a damaged entry does not reach the plotter.
        pen.width = std::isfinite(width) && width >= 0 ? width : kDefaultPenWidth;
        pen.overrideWidth = ini.GetLong(kPlotterSection, krt::krt_sprintf("PenOver%d", n), 0) != 0;
    }
    m_values.forceBlack = ini.GetLong(kPlotterSection, "ForceBlack", 0) != 0;
}

void CSystemVars::WritePlotterPens(krt::CIniFile& ini) const
{
    for (std::size_t n = 1; n < CPrinterProperty::kPens; ++n)
        ini.WriteDouble(kPlotterSection, krt::krt_sprintf("PenWdt%d", n), m_plotterPens->Pen(n).width);
    // A second loop, so that the file lists the widths of all pens before their override flags.
    for (std::size_t n = 1; n < CPrinterProperty::kPens; ++n)
        ini.WriteLong(kPlotterSection, krt::krt_sprintf("PenOver%d", n), m_plotterPens->Pen(n).overrideWidth ? 1 : 0);
    ini.WriteLong(kPlotterSection, "ForceBlack", m_values.forceBlack ? 1 : 0);
}

const krt::GColor& CSystemVars::GetClrNo(long index) const noexcept
{
    // An index outside the palette gives entry 1, so -1 and 1 return the same colour. The
    // reference points into the palette and lives as long as this object.
    return m_palette[static_cast<std::size_t>(IsPaletteIndex(index) ? index : 1)];
}

const krt::GPen& CSystemVars::GetPenNo(long index) const noexcept
{
    // Uses the same fallback as GetClrNo, so an invalid index still yields a matching pen and
    // colour.
    return m_pens[static_cast<std::size_t>(IsPaletteIndex(index) ? index : 1)];
}

void CSystemVars::Notify(VarId id)
{
    // Listeners get the identifier without the value and have to ask for it, which is why the
    // setters store before they call this.
    m_listeners.ForEach([id](ISystemVarsListener& listener) { listener.OnSystemVarChanged(id); });
}

void CSystemVars::SetMouseCursorInfo(const CMouseCursorInfo& info)
{
    m_cursor = info;
    // Brings m_values in line before the listeners hear of the change; the destructor writes from
    // m_values and not from the record.
    KeepCursorFields();
    Notify(VarId::MouseCursor);
}

void CSystemVars::SetOSnap(bool showMarker, bool enableMagnet, bool showTooltip, bool acceptNone,
                           std::uint32_t colourIndex, std::uint32_t size)
{
    // The values are stored as given, without applying the table's bounds: a palette index for the
    // colour and 2 to 21 for the size. All six are set before the single notification, so no
    // listener sees a partial change.
    m_values.osnapShowMarker = showMarker;
    m_values.osnapMagnet = enableMagnet;
    m_values.osnapTooltip = showTooltip;
    m_values.osnapAcceptNone = acceptNone;
    m_values.osnapColourIndex = colourIndex;
    m_values.osnapSize = size;
    Notify(VarId::OSnap);
}

void CSystemVars::SetGrips(bool enable, std::uint32_t unselectedColourIndex, std::uint32_t selectedColourIndex,
                           std::uint32_t size)
{
    // Stored as given, like the snap settings; the table's range for the size is 1 to 10.
    m_values.gripsEnabled = enable;
    m_values.gripsUnselectedColourIndex = unselectedColourIndex;
    m_values.gripsSelectedColourIndex = selectedColourIndex;
    m_values.gripsSize = size;
    Notify(VarId::Grips);
}

void CSystemVars::SetDefaultLineWidth(int lineWidthCode)
{
    // This is a line-width code, 0 to 23 in the table, and not a width in millimetres.
    m_values.lineWidthDefault = lineWidthCode;
    Notify(VarId::DefaultLineWidth);
}

void CSystemVars::SetDisplayLw(bool display)
{
    m_values.lineWidthDisplay = display;
    Notify(VarId::DisplayLineWidth);
}

void CSystemVars::SetUnitLw(bool millimetres)
{
    m_values.lineWidthUnitMm = millimetres;
    Notify(VarId::LineWidthUnit);
}

void CSystemVars::SetScaleLw(unsigned percent)
{
    // Limited to what the signed field can hold, so a huge percentage does not become negative.
    // The table's narrower range of 50 to 150 is not applied here.
    m_values.lineWidthScale = static_cast<std::int32_t>(std::min(percent, kLongMax));
    Notify(VarId::LineWidthScale);
}

void CSystemVars::SetEnableMouseWheel(bool enable)
{
    m_values.mouseWheel = enable;
    Notify(VarId::MouseWheel);
}

void CSystemVars::SetDynamicInput(bool enable)
{
    m_values.dynEnabled = enable;
    // The window is optional. If there is one, it is switched before the listeners are told, so
    // they find it in its new state.
    if (m_dynInput)
        m_dynInput->SetDynamicInput(enable);
    Notify(VarId::DynamicInput);
}

void CSystemVars::SetBtnPrefs(bool noSelShowMenu, bool selShowMenu, enumQuorMBtnMode mode) noexcept
{
    // No listener is told; the new button behaviour is there for whoever next reads the settings.
    m_values.rBtnNoSelShowMenu = noSelShowMenu;
    m_values.rBtnSelShowMenu = selShowMenu;
    m_values.mBtnMode = mode;
}

void CSystemVars::SetDynIdxOpacity(int percent)
{
    // The value is stored even without a window, so it is still written to the file. The window is
    // the only one informed, as there is no notification for opacity or size.
    m_values.dynOpacity = percent;
    if (m_dynInput)
        m_dynInput->SetOpacity(percent);
}

void CSystemVars::SetDynIdxSize(int index)
{
    m_values.dynSizeIndex = index;
    if (m_dynInput)
        m_dynInput->SetSizeIndex(index);
}

void CSystemVars::SetOpenGLSuccess(bool success)
{
    m_values.testOpenGLSuccess = success;
    // Written at once and not left to the destructor, so the result of the test is on record even
    // if the run ends without a normal shut-down.
    CQuorIniFile().WriteBool("PERFORMANCE", "TestOpenGL", success);
}

void CSystemVars::SetFirstUseOpenGL(bool first)
{
    m_values.firstUseOpenGL = first;
    // Written at once for the same reason as the test result; the destructor writes the same field
    // again later.
    CQuorIniFile().WriteBool("PERFORMANCE", "FirstUseOpenGL", first);
}

void CSystemVars::SetUseOpenGL(bool use)
{
    m_values.useOpenGL = use;
    // Switching on resets both flags. Without the success flag, the constructor would turn the
    // renderer off again at the next start. Switching off leaves both as they are.
    if (use) {
        SetFirstUseOpenGL(true);
        SetOpenGLSuccess(true);
    }
}

void CSystemVars::SetDefVarValues(short format, double startAngle, bool clockWise, const krt::String& x,
                                  const krt::String& y, const krt::String& z)
{
    // These are defaults for a first run: preferences that were loaded take precedence and are not
    // overwritten.
    if (!m_prefs->IsLoaded())
        m_prefs->SetDefVarValues(format, startAngle, clockWise, x, y, z);
}

const krt::GColor& GetSysClrNo(long index)
{
    return CSystemVars::GetInstance().GetClrNo(index);
}

const krt::GPen& GetSysPenNo(long index)
{
    return CSystemVars::GetInstance().GetPenNo(index);
}

CPrinterProperty* GetDefaultPrinter()
{
    return CSystemVars::GetInstance().GetDefaultPrinter();
}

const CMouseCursorInfo& GetMouseCursorInfo()
{
    return CSystemVars::GetInstance().GetMouseCursorInfo();
}

bool GetEnableMouseWheel()
{
    return CSystemVars::GetInstance().GetEnableMouseWheel();
}

int GetDefaultLw()
{
    return CSystemVars::GetInstance().GetDefaultLineWidth();
}

bool GetDisplayLw()
{
    return CSystemVars::GetInstance().GetDisplayLw();
}

bool GetUnitLw()
{
    return CSystemVars::GetInstance().GetUnitLw();
}

unsigned GetScaleLw()
{
    return CSystemVars::GetInstance().GetScaleLw();
}

void SetMirrText(bool mirror)
{
    CSystemVars::GetInstance().SetMirrText(mirror);
}

bool GetMirrText()
{
    return CSystemVars::GetInstance().GetMirrText();
}

bool UseOpenGL(const CQUORView* view)
{
    // The view has a veto: a null view, one limited to GDI or one with OpenGL disabled gives false
    // before the global setting is consulted.
    return view != nullptr && !view->HasOnlyGDI() && view->IsOpenGLEnabled() && CSystemVars::GetInstance().UseOpenGL();
}
