/*
 * Carries the program's options as one value that can be compared, applied and swapped. The
 * constructor reads the live settings from the process-wide CSystemVars, the document and the
 * drawing functions; Apply writes a snapshot back, mostly touching only what differs from the live
 * state. COptDataCmdExecuted holds one snapshot and exchanges it with the live settings, so the
 * same object can go back and forth between two states. A new option has to be added to the
 * constructor, IsDifferent and Apply alike, or it is lost on one of these paths.
 */
#include "dialogs/options/COptData.h"

#include "core/CQUOR.h"
#include "core/CQUORVars.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/DrawMgrApi.h"
#include "core/api/ViewApi.h"
#include "platform/image/CQUORImage.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "view/CQUORView.h"

#include <QtWidgets/QApplication>

namespace {

std::array<krt::String, 3> LiveAxisNames(const CQUOR& document)
{
    std::array<krt::String, 3> names;
    GetAxisNames(document, names[0], names[1], names[2]);
    return names;
}

} // namespace

COptData::COptData(const CQUOR& document)
{
    const CSystemVars& vars = CSystemVars::GetInstance();
    rBtnNoSelShowMenu = vars.IsRBtnDefNoSelShowMenu();
    rBtnSelShowMenu = vars.IsRBtnDefSelShowMenu();
    mouseWheel = vars.GetEnableMouseWheel();
    mBtnMode = vars.GetMBtnMode();
    gripsEnabled = vars.GetEnableGrips();
    gripsUnselectedColour = vars.GetUnSelGripsColorIndex();
    gripsSelectedColour = vars.GetSelGripsColorIndex();
    gripsSize = vars.GetGripsDim();
    osnapShowMarker = vars.GetShowOSnapMarker();
    osnapMagnet = vars.GetEnableOSnapMagnet();
    osnapTooltip = vars.GetShowOSnapTooltip();
    osnapAcceptNone = vars.GetAcceptOSnapNone();
    insertVertexOnSnap = document.GetVars().GetInsertPntInPolylineOnSnap();
    osnapColour = vars.GetOSnapColorIndex();
    osnapSize = vars.GetOSnapDim();
    cursor = vars.GetMouseCursorInfo();
    background = GetClrGrphWndBkGrnd(document);
    crossHair = GetClrLogCrossHair(document);
    grid = GetClrGrid(document);
    selected = GetClrEntSelected(document);
    colourSelected = DoColorSelectedEnts();
    axisNames = LiveAxisNames(document);
    // Derived from the names just read, so it must follow them. A fresh snapshot therefore has a
    // scheme that matches its names, and TargetAxisNames gives back the exact names, custom ones
    // included.
    axisScheme = SchemeOf(axisNames[0]);
    aliases = document.GetAliasList();
    dynCommands = vars.GetEnableDynCmd();
    dynLengths = vars.GetEnableDynDim();
    dynPoints = vars.GetEnableDynPnt();
    dynCartesian = vars.HasCartesianDynPnt();
    dynAbsolute = vars.HasAbsoluteDynPnt();
    dynTextColour = vars.GetDynClrTxt();
    dynFillColour = vars.GetDynClrFill();
    dynOpacity = vars.GetDynIdxOpacity();
    dynSizeIndex = vars.GetDynIdxSize();
    imageMulti = vars.GetEnableImageMulti();
    useOpenGL = vars.UseOpenGL();
    drawTTFast = vars.DrawTTFast();
}

// Only the first name decides, ignoring case: "e" gives axesENZ, while an empty or custom name
// falls back to axesXYZ.
std::uint32_t COptData::SchemeOf(const krt::String& xName)
{
    if (xName.EqualsIgnoreCase("Y"))
        return axesYXZ;
    if (xName.EqualsIgnoreCase("E"))
        return axesENZ;
    return axesXYZ;
}

std::array<krt::String, 3> COptData::SchemeNames(std::uint32_t scheme)
{
    switch (scheme) {
    case axesYXZ:
        return {krt::String("Y"), krt::String("X"), krt::String("Z")};
    case axesENZ:
        return {krt::String("E"), krt::String("N"), krt::String("Z")};
    default:
        return {krt::String("X"), krt::String("Y"), krt::String("Z")};
    }
}

// Names that already belong to the chosen scheme are kept as spelled; otherwise the scheme's
// standard names replace all three. For example, X, Y, Z with axisScheme set to axesENZ gives E,
// N, Z, but e, n, h with axesENZ stays as it is.
std::array<krt::String, 3> COptData::TargetAxisNames() const
{
    return axisScheme == SchemeOf(axisNames[0]) ? axisNames : SchemeNames(axisScheme);
}

// Changes letter case only, and all or nothing: y, x, z under axesYXZ becomes Y, X, Z, but a
// single name that differs by more than case leaves all three untouched.
void COptData::SpellAxisNamesAsScheme()
{
    const std::array<krt::String, 3> scheme = SchemeNames(axisScheme);
    for (std::size_t i = 0; i < scheme.size(); ++i)
        if (!axisNames[i].EqualsIgnoreCase(scheme[i].view()))
            return;
    axisNames = scheme;
}

// Order counts: the same aliases in another sequence are reported as different. The size test also
// keeps b[i] within range.
bool SameAliases(const std::vector<TAliasItem>& a, const std::vector<TAliasItem>& b)
{
    if (a.size() != b.size())
        return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (a[i].alias != b[i].alias || a[i].command != b[i].command)
            return false;
    return true;
}

// Scheme and names are compared separately, because a newly chosen scheme can differ while
// axisNames still holds the old names.
bool COptData::IsDifferent(const COptData& o) const
{
    return rBtnNoSelShowMenu != o.rBtnNoSelShowMenu || rBtnSelShowMenu != o.rBtnSelShowMenu ||
           mouseWheel != o.mouseWheel || mBtnMode != o.mBtnMode || gripsEnabled != o.gripsEnabled ||
           gripsUnselectedColour != o.gripsUnselectedColour || gripsSelectedColour != o.gripsSelectedColour ||
           gripsSize != o.gripsSize || osnapShowMarker != o.osnapShowMarker || osnapMagnet != o.osnapMagnet ||
           osnapTooltip != o.osnapTooltip || osnapAcceptNone != o.osnapAcceptNone ||
           insertVertexOnSnap != o.insertVertexOnSnap || osnapColour != o.osnapColour || osnapSize != o.osnapSize ||
           cursor != o.cursor || background != o.background || crossHair != o.crossHair || grid != o.grid ||
           selected != o.selected || colourSelected != o.colourSelected || axisScheme != o.axisScheme ||
           axisNames != o.axisNames || !SameAliases(aliases, o.aliases) || dynCommands != o.dynCommands ||
           dynLengths != o.dynLengths || dynPoints != o.dynPoints || dynCartesian != o.dynCartesian ||
           dynAbsolute != o.dynAbsolute || dynTextColour != o.dynTextColour || dynFillColour != o.dynFillColour ||
           dynOpacity != o.dynOpacity || dynSizeIndex != o.dynSizeIndex || imageMulti != o.imageMulti ||
           useOpenGL != o.useOpenGL || drawTTFast != o.drawTTFast;
}

// Compares with the live values rather than with an earlier snapshot, so setters and the redraws
// or notifications tied to them are skipped where nothing changes.
void COptData::Apply(CQUOR& document) const
{
    CSystemVars& vars = CSystemVars::GetInstance();
    // Passed on without a comparison, unlike the settings below.
    vars.SetBtnPrefs(rBtnNoSelShowMenu, rBtnSelShowMenu, mBtnMode);
    if (mouseWheel != vars.GetEnableMouseWheel())
        vars.SetEnableMouseWheel(mouseWheel);
    // One setter takes all four grip values, so a change in any of them writes them all.
    if (gripsEnabled != vars.GetEnableGrips() || gripsUnselectedColour != vars.GetUnSelGripsColorIndex() ||
        gripsSelectedColour != vars.GetSelGripsColorIndex() || gripsSize != vars.GetGripsDim())
        vars.SetGrips(gripsEnabled, gripsUnselectedColour, gripsSelectedColour, gripsSize);
    if (osnapShowMarker != vars.GetShowOSnapMarker() || osnapMagnet != vars.GetEnableOSnapMagnet() ||
        osnapTooltip != vars.GetShowOSnapTooltip() || osnapAcceptNone != vars.GetAcceptOSnapNone() ||
        osnapColour != vars.GetOSnapColorIndex() || osnapSize != vars.GetOSnapDim())
        vars.SetOSnap(osnapShowMarker, osnapMagnet, osnapTooltip, osnapAcceptNone, osnapColour, osnapSize);
    if (insertVertexOnSnap != document.GetVars().GetInsertPntInPolylineOnSnap())
        document.GetVars().SetInsertPntInPolylineOnSnap(insertVertexOnSnap);
    if (cursor != vars.GetMouseCursorInfo())
        vars.SetMouseCursorInfo(cursor);

    // Taken before SetClrEntSelected runs, since afterwards the comparison would no longer show a
    // change; the loop below needs it to leave out this document's views.
    const bool selectedColourChanges = selected != GetClrEntSelected(document);
    if (crossHair != GetClrLogCrossHair(document))
        SetClrCrossHair(document, crossHair);
    if (colourSelected != DoColorSelectedEnts()) {
        SetDoColorSelectedEnts(colourSelected);
        // The switch is the process's: every view of every open document shows it, not the active one alone,
        // or the others keep colouring their selection the old way until something redraws them whole. A
        // changing selected colour redraws this document's views anyway.
        for (QWidget* widget : QApplication::allWidgets())
            if (auto* view = dynamic_cast<CQUORView*>(widget);
                view && !(selectedColourChanges && &view->GetQUOR() == &document))
                SetDoColorSelectedEnts(*view, colourSelected);
    }
    // Has to stay after the loop, which skipped this document's views counting on the redraw made
    // here.
    if (selectedColourChanges)
        SetClrEntSelected(document, selected);
    if (grid != GetClrGrid(document))
        SetClrGrid(document, grid);
    if (background != GetClrGrphWndBkGrnd(document))
        SetClrGrphWndBkGrnd(document, background);

    // Tests the target names, not axisNames, so choosing another scheme is enough to rename the
    // axes.
    if (const auto names = TargetAxisNames(); names != LiveAxisNames(document))
        SetAxisNames(document, names[0], names[1], names[2]);
    if (!SameAliases(document.GetAliasList(), aliases))
        document.SetAliasList(aliases);

    if (dynCommands != vars.GetEnableDynCmd())
        vars.SetEnableDynCmd(dynCommands);
    if (dynLengths != vars.GetEnableDynDim())
        vars.SetEnableDynDim(dynLengths);
    if (dynPoints != vars.GetEnableDynPnt())
        vars.SetEnableDynPnt(dynPoints);
    if (dynCartesian != vars.HasCartesianDynPnt())
        vars.SetCartesianDynPnt(dynCartesian);
    if (dynAbsolute != vars.HasAbsoluteDynPnt())
        vars.SetAbsoluteDynPnt(dynAbsolute);
    if (dynTextColour != vars.GetDynClrTxt())
        vars.SetDynClrTxt(dynTextColour);
    if (dynFillColour != vars.GetDynClrFill())
        vars.SetDynClrFill(dynFillColour);
    if (dynOpacity != vars.GetDynIdxOpacity())
        vars.SetDynIdxOpacity(dynOpacity);
    if (dynSizeIndex != vars.GetDynIdxSize())
        vars.SetDynIdxSize(dynSizeIndex);

    // The pictures follow the setting whenever it changes, undo and redo included.
    if (imageMulti != vars.GetEnableImageMulti()) {
        // The setting is stored first, then the images already in the document are brought into
        // line with it.
        vars.SetEnableImageMulti(imageMulti);
        UpdateImageLevels(document, imageMulti);
    }
    if (useOpenGL != vars.UseOpenGL()) {
        vars.SetUseOpenGL(useOpenGL);
        if (!useOpenGL)
            vars.SetFirstUseOpenGL(true);
        // The view rebuilds its drawing for the renderer chosen.
        CQUORView* view = document.GetActiveView();
        // Without an active view the first one is used; a document with no views just keeps the
        // new setting.
        if (!view && document.GetNoViews() > 0)
            view = document.GetView(0);
        // Sets the mode the view already has: the call is made for the rebuild it causes, not to
        // change the shading.
        if (view)
            SetViewShadeMode(*view, GetViewShadeMode(*view));
    }
    if (drawTTFast != vars.DrawTTFast()) {
        vars.SetDrawTTFast(drawTTFast);
        // By now useOpenGL is also the live setting, so listeners hear of the change only when the
        // OpenGL renderer is in use.
        if (useOpenGL)
            if (qor::CQuorSourceEvent* event = document.GetQuorSourceEvent()) {
                // Lives to the end of this block, so the notification is sent inside the bracket.
                krt::CEventBracket bracket(*event);
                event->NotifyVarChanged(static_cast<std::uint32_t>(VarId::FastTrueType));
            }
    }
}

// Goes through every drawing of the document, not just one on screen. The cast passes over null
// entries and images of other kinds.
void UpdateImageLevels(const CQUOR& document, bool multiResolution)
{
    const qor::CDrawingManager& drawings = document.GetData()->GetDrawingManager();
    for (std::uint32_t d = 0; d < drawings.GetNoDrawings(); ++d) {
        const qor::CDrawing& drawing = *drawings.GetDrawingAtPos(d);
        for (std::uint32_t i = 0; i < drawing.GetNoImages(); ++i)
            if (auto* image = dynamic_cast<CQUORImage*>(drawing.GetImage(i)))
                image->UpdateImageLevels(multiResolution);
    }
}

// Returns a bare new object, which the receiver has to take charge of.
COptDataCmdExecuted* COptDataCmdExecuted::Create(const COptData& snapshot, CQUOR& document)
{
    return new COptDataCmdExecuted(snapshot, document);
}

// The live state must be read before Apply overwrites it, or there would be nothing to go back to.
// With a live gripsSize of 5 and a stored 8, the first call makes 8 live and stores 5; the next
// call reverses that.
void COptDataCmdExecuted::Swap()
{
    CQUOR& document = *GetQUOR();
    COptData live(document);
    m_data.Apply(document);
    m_data = std::move(live);
}
