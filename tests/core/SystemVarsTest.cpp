/*
 * Checks how the program's settings are loaded from an ini file, kept in one shared CSystemVars
 * object and written back when that object is destroyed. A case usually plants the file's text,
 * lets GetInstance create the object from it and compares the getters with the expected values.
 * Reopen then forces a write and a fresh load, and ReadFile shows what reached the disk. The file
 * on disk and the singleton outlive single statements, so the order of destroying, writing and
 * creating decides what a case sees. Two fakes stand in for the outside world: Recorder collects
 * announcements, and FakeDocument receives and returns the preferences of a document.
 */
#include "core/CQuorIniFile.h"
#include "core/CSystemVars.h"
#include "platform/render/StandardTables.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <numbers>
#include <sstream>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr double pi = std::numbers::pi;

// Each case starts with no settings file and no settings object; the settings are written when destroyed.
class SystemVars : public testing::Test
{
protected:
    void SetUp() override
    {
        // The object has to go before the file does: destroying it writes the settings, so the
        // reverse order would leave a new file behind for the case to load.
        krt::ISingleton::DestroyAll();
        std::filesystem::remove_all(Path());
    }
    // This writes a settings file once more; the SetUp of the next case removes it.
    void TearDown() override { krt::ISingleton::DestroyAll(); }

    // Asks the program's own ini class for the path, so the tests edit the same file that the
    // settings use.
    static std::filesystem::path Path() { return CQuorIniFile().GetPath(); }
    // Replaces the whole file with the text. Call it only while no settings object exists, because
    // a living one writes its own values over the file when it is destroyed, and an object already
    // loaded does not show the new text.
    static void WriteFile(const std::string& text)
    {
        std::filesystem::create_directories(Path().parent_path());
        // The temporary stream closes at the end of this statement, so the text is on disk before
        // the next GetInstance. Binary mode keeps the bytes as given, which the garbage case
        // relies on.
        std::ofstream(Path(), std::ios::binary) << text;
    }
    static std::string ReadFile()
    {
        std::stringstream text;
        // Copies the whole file in one go. A file that is missing or empty yields an empty string,
        // so a test that only looks for absent text would pass on it too.
        text << std::ifstream(Path(), std::ios::binary).rdbuf();
        return text.str();
    }
    // Writes the settings and reads them again from the file.
    static CSystemVars& Reopen()
    {
        // References and pointers taken from the earlier object dangle after this call; callers
        // copy what they want to compare first, or use the returned reference.
        krt::ISingleton::DestroyAll();
        return CSystemVars::GetInstance();
    }
};

TEST_F(SystemVars, WithoutAFileEverySectionHasItsDefaults)
{
    CSystemVars& vars = CSystemVars::GetInstance();
    CSystemVars::Settings defaults;
    defaults.cursorAlterColour = 0; // derived from the white cursor
    // One comparison covers the whole Settings structure; the getters below are then checked
    // against literal values, so a default changed in both places at once still shows.
    EXPECT_EQ(vars.GetSettings(), defaults);

    for (long i = 0; i < 256; ++i) {
        EXPECT_EQ(vars.GetClrNo(i).Ref(), render::kStandardColours[static_cast<std::size_t>(i)]) << i;
        EXPECT_EQ(vars.GetPenNo(i).Colour(), vars.GetClrNo(i));
        EXPECT_EQ(vars.GetPenNo(i).Width(), 1);
    }
    const CPrinterProperty& plotter = *vars.GetDefaultPrinter();
    // Counting starts at 1 because pen numbers do; slot 0 has no key in the file either, as the
    // section order test confirms.
    for (std::size_t n = 1; n < CPrinterProperty::kPens; ++n) {
        EXPECT_EQ(plotter.Pen(n).width, 0.2) << n;
        EXPECT_FALSE(plotter.Pen(n).overrideWidth) << n;
        // Pen 7 is the exception: it plots with colour 0, while pen 6, for example, takes palette
        // colour 6.
        EXPECT_EQ(plotter.Pen(n).colour, n == 7 ? 0u : vars.GetClrNo(static_cast<long>(n)).Ref()) << n;
    }

    const CMouseCursorInfo& cursor = vars.GetMouseCursorInfo();
    EXPECT_EQ(cursor.GetFormat(), 1u);
    EXPECT_EQ(cursor.GetColor(), krt::GColor(255, 255, 255));
    EXPECT_EQ(cursor.GetAlterColor(), krt::GColor(0, 0, 0)); // derived from white
    EXPECT_EQ(cursor.GetSize(), 20u);
    EXPECT_EQ(cursor.GetSearchSize(), 4u);
    EXPECT_EQ(cursor.GetAperture(), 1u);

    EXPECT_EQ(vars.GetMBtnMode(), mbtnPanOrSnapMenu);
    EXPECT_EQ(vars.GetOSnapColorIndex(), 2u);
    EXPECT_EQ(vars.GetOSnapDim(), 7u);
    EXPECT_EQ(vars.GetUnSelGripsColorIndex(), 5u);
    EXPECT_EQ(vars.GetSelGripsColorIndex(), 1u);
    EXPECT_EQ(vars.GetGripsDim(), 4u);
    EXPECT_EQ(vars.GetScaleLw(), 100u);
    EXPECT_EQ(vars.GetZoomDetailsFactor(), 10.0);
    EXPECT_EQ(vars.GetDynClrFill(), krt::GColor(22, 20, 87));
    EXPECT_EQ(vars.GetDynClrTxt(), krt::GColor(199, 199, 220));
    EXPECT_EQ(vars.GetDynIdxOpacity(), 80);
    EXPECT_EQ(vars.GetDynIdxSize(), 3);
    EXPECT_TRUE(vars.UseOpenGL());
    EXPECT_TRUE(vars.GetMirrText());
    EXPECT_FALSE(vars.ShowOpenGLMessage());
    EXPECT_FALSE(vars.IsTestStarted());
}

TEST_F(SystemVars, WhatIsSetIsWrittenAndReadBack)
{
    {
        // The inner scope ends the life of this reference before Reopen destroys the object behind
        // it.
        CSystemVars& vars = CSystemVars::GetInstance();
        CMouseCursorInfo cursor;
        // Two of these arguments do not come back as given: size 50 is cut to 30 for this shape,
        // and the second colour (1,1,1) is replaced by white, derived from the dark main colour.
        cursor.Set(3, krt::GColor(10, 20, 30), krt::GColor(1, 1, 1), 50, 6, 3, 2, true);
        vars.SetMouseCursorInfo(cursor);
        vars.SetBtnPrefs(true, false, mbtnSnapMenu);
        vars.SetOSnap(false, false, false, true, 200, 21);
        // Values here must be ones the load accepts, or the comparison after Reopen fails. Size 10
        // comes back, whereas 11 in a file falls back to 4; likewise line width 23 below is kept
        // and 24 is not.
        vars.SetGrips(false, 9, 10, 10);
        vars.SetImageInterpMode(3);
        vars.SetDefaultLineWidth(23);
        vars.SetDisplayLw(false);
        vars.SetUnitLw(false);
        vars.SetScaleLw(150);
        vars.SetEnableMouseWheel(true);
        vars.SetZoomOverviewRealTime(true);
        vars.SetZoomDetailsFactor(0.1);
        vars.SetForceBlackColor(true);
        // Pen returns a reference into the living printer object, so assigning through it changes
        // the settings directly and no setter has to follow.
        vars.GetDefaultPrinter()->Pen(5) = {0.35, 0, true};
        vars.GetDefaultPrinter()->Pen(255).width = 2.11;
        vars.SetDynamicInput(false);
        vars.SetEnableDynCmd(false);
        vars.SetEnableDynDim(false);
        vars.SetEnableDynPnt(false);
        vars.SetCartesianDynPnt(false);
        vars.SetAbsoluteDynPnt(false);
        vars.SetDynClrTxt(krt::GColor(1, 2, 3));
        vars.SetDynClrFill(krt::GColor(4, 5, 6));
        vars.SetDynIdxOpacity(20);
        vars.SetDynIdxSize(9);
        vars.SetEnableImageMulti(false);
        vars.SetDrawTTFast(true);
        vars.SetUseOpenGL(false);
    }
    // Taken by value, as is the cursor below: both must survive the destruction inside Reopen.
    const CSystemVars::Settings written = CSystemVars::GetInstance().GetSettings();
    const CMouseCursorInfo cursor = CSystemVars::GetInstance().GetMouseCursorInfo();

    CSystemVars& vars = Reopen();
    EXPECT_EQ(vars.GetSettings(), written);
    EXPECT_EQ(vars.GetMouseCursorInfo(), cursor);
    EXPECT_EQ(cursor.GetSize(), 30u); // a disc shape is at most 30 pixels
    EXPECT_EQ(cursor.GetAlterColor(), krt::GColor(255, 255, 255));
    EXPECT_EQ(vars.GetMBtnMode(), mbtnSnapMenu);
    EXPECT_EQ(vars.GetDefaultPrinter()->Pen(5).width, 0.35);
    EXPECT_TRUE(vars.GetDefaultPrinter()->Pen(5).overrideWidth);
    EXPECT_EQ(vars.GetDefaultPrinter()->Pen(255).width, 2.11);
    // Pen 6 was left alone, so this shows that the override flag is stored per pen and does not
    // spill over from pen 5.
    EXPECT_FALSE(vars.GetDefaultPrinter()->Pen(6).overrideWidth);
    EXPECT_TRUE(vars.GetForceBlackColor());
    EXPECT_FALSE(vars.UseOpenGL());

    // The mirror-text flag is not stored; the palette is never written.
    EXPECT_EQ(ReadFile().find("COLOR-PALETTE"), std::string::npos);
    EXPECT_EQ(ReadFile().find("Mirr"), std::string::npos);
}

TEST_F(SystemVars, AFreshFileIsWrittenSectionBySection)
{
    // Creating the object is enough to get a file: Reopen destroys it unchanged, and that writes
    // the defaults.
    CSystemVars::GetInstance();
    Reopen();
    const std::string file = ReadFile();
    // Each search starts where the last name was found, so the list checks the order as well as
    // the presence. A name that stands too early in the file is reported as missing.
    std::size_t at = 0;
    for (const char* next : {"[MOUSECURSORINFO]", "Format=",       "AllScreen=",    "[MOUSE]",         "MBtnMode=",
                             "EnableMouseWheel=", "[OSNAP]",       "[GRIPS]",       "[Images]",        "[LINEWIDTH]",
                             "[OVERVIEW_WND]",    "[DETAILS_WND]", "[PLOTTER-PEN]", "PenWdt1=",        "PenWdt255=",
                             "PenOver1=",         "PenOver255=",   "ForceBlack=",   "[DYN-INPUT]",     "[PERFORMANCE]",
                             "EnableImageMulti=", "UseOpenGL=",    "DrawTTFast=",   "FirstUseOpenGL=", "TestOpenGL="}) {
        const std::size_t found = file.find(next, at);
        // An assertion rather than an expectation, since the position just found is the starting
        // point of the next search and must be valid.
        ASSERT_NE(found, std::string::npos) << next << " after " << at;
        at = found;
    }
    EXPECT_EQ(file.find("PenWdt0="), std::string::npos);
}

// Values that select table entries, or that the dialogs and views bound, fall back to the key's default when an
// edited file puts them outside; values inside are taken.
TEST_F(SystemVars, ValuesOutsideTheirRangeFallBackToTheDefault)
{
    struct Case
    {
        const char* section;
        const char* key;
        const char* value;
        // Returns double so that indices, pixel sizes, the button mode enumeration and real widths
        // fit in one table; the integers used here convert without loss.
        std::function<double(const CSystemVars&)> read;
        double expected;
    };
    const auto osnapColour = [](const CSystemVars& v) { return v.GetOSnapColorIndex(); };
    const auto unselGrips = [](const CSystemVars& v) { return v.GetUnSelGripsColorIndex(); };
    const auto lwDefault = [](const CSystemVars& v) { return v.GetDefaultLineWidth(); };
    // Rows come in pairs around a limit where possible: colour 255 is kept and 300 gives 2, line
    // width 17 is kept and 24 gives 0. Negative text must not wrap into a large unsigned number,
    // so -1 gives the default, and so does 99999999999, which is too large for an index. The
    // accepted values need not be one run: interpolation mode 3 is kept while 2 falls back to 1.
    // For real numbers, nan and the infinities count as outside.
    const Case cases[] = {
        {"OSNAP", "ColorIndex", "300", osnapColour, 2},
        {"OSNAP", "ColorIndex", "255", osnapColour, 255},
        {"OSNAP", "ColorIndex", "-1", osnapColour, 2},
        {"OSNAP", "Dimension", "0", [](const CSystemVars& v) { return v.GetOSnapDim(); }, 7},
        {"GRIPS", "UnSelGripsColorIndex", "256", unselGrips, 5},
        {"GRIPS", "UnSelGripsColorIndex", "0", unselGrips, 0},
        {"GRIPS", "SelGripsColorIndex", "99999999999", [](const CSystemVars& v) { return v.GetSelGripsColorIndex(); },
         1},
        {"GRIPS", "Dimension", "11", [](const CSystemVars& v) { return v.GetGripsDim(); }, 4},
        {"LINEWIDTH", "LwDefault", "24", lwDefault, 0},
        {"LINEWIDTH", "LwDefault", "-3", lwDefault, 0},
        {"LINEWIDTH", "LwDefault", "17", lwDefault, 17},
        {"LINEWIDTH", "LwScale", "0", [](const CSystemVars& v) { return v.GetScaleLw(); }, 100},
        {"MOUSE", "MBtnMode", "4", [](const CSystemVars& v) { return v.GetMBtnMode(); }, 3},
        {"MOUSE", "MBtnMode", "1", [](const CSystemVars& v) { return v.GetMBtnMode(); }, 1},
        {"DYN-INPUT", "OpacityDyn", "5", [](const CSystemVars& v) { return v.GetDynIdxOpacity(); }, 80},
        {"DYN-INPUT", "IdxSizeDyn", "10", [](const CSystemVars& v) { return v.GetDynIdxSize(); }, 3},
        {"MOUSECURSORINFO", "Format", "7", [](const CSystemVars& v) { return v.GetMouseCursorInfo().GetFormat(); }, 1},
        {"MOUSECURSORINFO", "Size", "-20", [](const CSystemVars& v) { return v.GetMouseCursorInfo().GetSize(); }, 20},
        {"DETAILS_WND", "ZoomDetailsFactor", "nan", [](const CSystemVars& v) { return v.GetZoomDetailsFactor(); }, 10},
        {"DETAILS_WND", "ZoomDetailsFactor", "-inf", [](const CSystemVars& v) { return v.GetZoomDetailsFactor(); }, 10},
        {"Images", "InterpMode", "2", [](const CSystemVars& v) { return v.GetImageInterpMode(); }, 1},
        {"Images", "InterpMode", "3", [](const CSystemVars& v) { return v.GetImageInterpMode(); }, 3},
        {"PLOTTER-PEN", "PenWdt5", "-1", [](const CSystemVars& v) { return v.GetDefaultPrinter()->Pen(5).width; }, 0.2},
        {"PLOTTER-PEN", "PenWdt6", "inf", [](const CSystemVars& v) { return v.GetDefaultPrinter()->Pen(6).width; },
         0.2},
    };
    for (const Case& c : cases) {
        // Must come before WriteFile, or the object of the previous row would write its settings
        // over the row's text at a later destruction and GetInstance would return it unread.
        krt::ISingleton::DestroyAll();
        // The first row, for example, gives a file of two lines, [OSNAP] and ColorIndex=300; other
        // keys are absent and take their defaults.
        WriteFile(std::string("[") + c.section + "]\n" + c.key + "=" + c.value + "\n");
        EXPECT_EQ(c.read(CSystemVars::GetInstance()), c.expected) << c.section << " " << c.key << "=" << c.value;
    }
}

TEST_F(SystemVars, EveryIndexHasADefinedColourAndPen)
{
    // Keys in the file count from 1 and indices from 0, so Color002 sets index 1. That makes the
    // fallback entry differ from its standard colour and easy to recognise.
    WriteFile("[COLOR-PALETTE]\nColor002=1,2,3\n");
    const CSystemVars& vars = CSystemVars::GetInstance();
    EXPECT_EQ(GetSysClrNo(1), krt::GColor(1, 2, 3));
    // Indices on both sides of 0 to 255 are answered with entry 1, neither wrapped nor clamped to
    // the nearest end: 256 gives (1,2,3), not the colour of 255 or 0.
    for (long index : {-1L, 256L, 1L << 30, -(1L << 40)}) {
        EXPECT_EQ(GetSysClrNo(index), krt::GColor(1, 2, 3)) << index;
        EXPECT_EQ(GetSysPenNo(index).Colour(), krt::GColor(1, 2, 3)) << index;
        // Compares addresses: an outside index yields the very pen object of index 1, not an equal
        // copy.
        EXPECT_EQ(&vars.GetPenNo(index), &vars.GetPenNo(1)) << index;
    }
    EXPECT_EQ(GetSysClrNo(255).Ref(), render::kStandardColours[255]);
}

TEST_F(SystemVars, AnEditedPaletteIsUsedButNeverRewritten)
{
    // The second entry cannot be parsed as a colour, so index 255 keeps its standard colour while
    // the first entry still counts.
    const std::string palette = "[COLOR-PALETTE]\nColor001=9,8,7\nColor256=bad\n";
    WriteFile(palette);
    EXPECT_EQ(CSystemVars::GetInstance().GetClrNo(0), krt::GColor(9, 8, 7));
    EXPECT_EQ(CSystemVars::GetInstance().GetClrNo(255).Ref(), render::kStandardColours[255]);
    Reopen();
    const std::string file = ReadFile();
    // The user's section must survive the write byte for byte, the unreadable entry included, with
    // the sections written by the program following it.
    EXPECT_EQ(file.substr(0, palette.size()), palette);
    // Index 1 was in use with its standard colour, yet no line is added for it.
    EXPECT_EQ(file.find("Color002"), std::string::npos);
}

TEST_F(SystemVars, DamagedFilesGiveTheDefaultsForWhatCannotBeRead)
{
    // Cut in the middle of a line.
    WriteFile("[GRIPS]\nDimension=9\n[OSNAP]\nDimension=1");
    EXPECT_EQ(CSystemVars::GetInstance().GetGripsDim(), 9u);
    EXPECT_EQ(CSystemVars::GetInstance().GetOSnapDim(), 7u); // 1 is below the marker's smallest size

    krt::ISingleton::DestroyAll();
    // Mixes a section header without its closing bracket, bytes that are not text, a doubled
    // bracket, a key without a value and a value without a key. The intact [MOUSE] section after
    // them must still be read.
    std::string garbage = "[GRIPS\n\xff\xfe=\x01\x02\n[OSNAP]]\nColorIndex\n=3\n[MOUSE]\nMBtnMode=2\n";
    // The explicit length is needed because the text begins with zero bytes; without it the view
    // would end at the first one and add nothing. It counts 3 zero bytes, 11 for the header, 1
    // line break and 10 for the key with its value.
    garbage += std::string_view("\0\0\0[LINEWIDTH]\nLwScale=75", 25);
    WriteFile(garbage);
    const CSystemVars& vars = CSystemVars::GetInstance();
    EXPECT_EQ(vars.GetGripsDim(), 4u);
    EXPECT_EQ(vars.GetOSnapColorIndex(), 2u);
    EXPECT_EQ(vars.GetMBtnMode(), mbtnSnapMenu);

    // A file that cannot be written (a folder in its place) is no crash, and nothing is read from it.
    krt::ISingleton::DestroyAll();
    // The destruction just above has written a regular file at this path, and a folder cannot be
    // created until that is gone.
    std::filesystem::remove_all(Path());
    std::filesystem::create_directories(Path());
    EXPECT_EQ(CSystemVars::GetInstance().GetSettings().osnapColourIndex, 2u);
    EXPECT_EQ(CSystemVars::GetInstance().GetOSnapDim(), 7u);
    // Makes both ways of writing meet the folder: this setter writes its flags at once, and the
    // destruction below writes the rest.
    CSystemVars::GetInstance().SetUseOpenGL(true);
    EXPECT_NO_THROW(krt::ISingleton::DestroyAll());
    // The failed write must leave the folder as it was, not replace it with a file.
    EXPECT_TRUE(std::filesystem::is_directory(Path()));
}

TEST_F(SystemVars, AFailedOpenGLTestSwitchesOpenGLOffUntilAskedAgain)
{
    // A test flag of 0 stands for a test that was begun and not passed; it overrules UseOpenGL=1
    // when the settings load.
    WriteFile("[PERFORMANCE]\nUseOpenGL=1\nTestOpenGL=0\n");
    EXPECT_FALSE(CSystemVars::GetInstance().UseOpenGL());
    EXPECT_TRUE(CSystemVars::GetInstance().ShowOpenGLMessage());
    EXPECT_FALSE(Reopen().UseOpenGL());
    // Reads the disk directly with true as the fallback, so false can only come from a stored key:
    // the switch-off was saved, not just applied in memory.
    EXPECT_FALSE(krt::CIniFile(Path().string()).GetBool("PERFORMANCE", "UseOpenGL", true));

    // Switching it on writes the first-use and test flags at once, before the settings go.
    CSystemVars::GetInstance().SetUseOpenGL(true);
    // Opened while the settings object is still alive, so what it finds cannot come from the write
    // at destruction. The fallback false means that both keys must really be there.
    const krt::CIniFile disk(Path().string());
    EXPECT_TRUE(disk.GetBool("PERFORMANCE", "TestOpenGL", false));
    EXPECT_TRUE(disk.GetBool("PERFORMANCE", "FirstUseOpenGL", false));
}

// One object plays both roles but keeps two logs: ids holds the announcements to listeners,
// dynInput the direct calls to the dynamic input control. The order within each log is kept and
// compared.
struct Recorder : ISystemVarsListener, IDynInputControl
{
    std::vector<VarId> ids;
    std::vector<std::string> dynInput;
    void OnSystemVarChanged(VarId id) override { ids.push_back(id); }
    void SetDynamicInput(bool enabled) override { dynInput.push_back(enabled ? "on" : "off"); }
    void SetOpacity(int percent) override { dynInput.push_back("opacity " + std::to_string(percent)); }
    void SetSizeIndex(int index) override { dynInput.push_back("size " + std::to_string(index)); }
};

TEST_F(SystemVars, SettingsThatDocumentsFollowAreAnnounced)
{
    CSystemVars& vars = CSystemVars::GetInstance();
    Recorder first, second;
    vars.AddListener(&first);
    vars.AddListener(&second);
    // Listeners are a list, while the control is a single pointer, later cleared with null; only
    // the first recorder is given that role.
    vars.SetDynInputControl(&first);

    vars.SetMouseCursorInfo(CMouseCursorInfo());
    vars.SetOSnap(true, true, true, false, 2, 7);
    vars.SetGrips(true, 5, 1, 4);
    vars.SetDefaultLineWidth(3);
    vars.SetDisplayLw(true);
    vars.SetUnitLw(true);
    // 100 is already the default scale, and the announcement is expected all the same: this setter
    // does not wait for a real change.
    vars.SetScaleLw(100);
    vars.SetEnableMouseWheel(true);
    vars.SetDynamicInput(false);
    // Opacity and size go to the control alone. They add nothing to the ids, which end with the
    // single DynamicInput entry from the switch above.
    vars.SetDynIdxOpacity(40);
    vars.SetDynIdxSize(2);
    // Plain setters announce nothing.
    vars.SetBtnPrefs(false, true, mbtnRealTimePan);
    vars.SetEnableDynCmd(false);

    const std::vector<VarId> expected = {
        VarId::MouseCursor,      VarId::OSnap,         VarId::Grips,          VarId::DefaultLineWidth,
        VarId::DisplayLineWidth, VarId::LineWidthUnit, VarId::LineWidthScale, VarId::MouseWheel,
        VarId::DynamicInput};
    EXPECT_EQ(first.ids, expected);
    EXPECT_EQ(second.ids, expected);
    EXPECT_EQ(first.dynInput, (std::vector<std::string>{"off", "opacity 40", "size 2"}));

    vars.RemoveListener(&first);
    vars.SetDynInputControl(nullptr);
    vars.SetEnableMouseWheel(false);
    vars.SetDynamicInput(true);
    EXPECT_EQ(first.ids.size(), expected.size());
    // The first recorder stays at 9 entries after its removal; the second gets the wheel and the
    // dynamic input change and reaches 11.
    EXPECT_EQ(second.ids.size(), expected.size() + 2);
    EXPECT_TRUE(vars.HasDynamicInput());
}

// A document as the preferences see it.
struct FakeDocument : IPrefsDocument
{
    krt::GColor background, crossHair, grid, selected;
    bool colourSelected = false;
    // These starting values differ from the stored defaults, such as 20 and 4 pixels here and
    // format 2 below, so a transfer that skipped a setter would show.
    std::uint32_t crossDim = 0, deltaPick = 0;
    short format = -1;
    double start = -1;
    bool clockWise = false;
    krt::String x, y, z;

    void SetClrGrphWndBkGrnd(krt::GColor c) override { background = c; }
    void SetClrCrossHair(krt::GColor c) override { crossHair = c; }
    void SetClrGrid(krt::GColor c) override { grid = c; }
    void SetClrEntSelected(krt::GColor c) override { selected = c; }
    void SetDoColorSelectedEnts(bool on) override { colourSelected = on; }
    void SetCrossDim(std::uint32_t pixels) override { crossDim = pixels; }
    void SetDeltaPick(std::uint32_t pixels) override { deltaPick = pixels; }
    void SetAngleSystem(short f, double s, bool cw) override { format = f, start = s, clockWise = cw; }
    void SetAxisNames(const krt::String& a, const krt::String& b, const krt::String& c) override
    {
        x = a, y = b, z = c;
    }
    krt::GColor GetClrGrphWndBkGrnd() const override { return background; }
    // Reads back what SetClrCrossHair stored, although the two names differ.
    krt::GColor GetClrLogCrossHair() const override { return crossHair; }
    krt::GColor GetClrGrid() const override { return grid; }
    krt::GColor GetClrEntSelected() const override { return selected; }
    bool DoColorSelectedEnts() const override { return colourSelected; }
    std::uint32_t GetCrossDim() const override { return crossDim; }
    std::uint32_t GetDeltaPick() const override { return deltaPick; }
    void GetAngleSystem(short& f, double& s, bool& cw) const override { f = format, s = start, cw = clockWise; }
    void GetAxisNames(krt::String& a, krt::String& b, krt::String& c) const override { a = x, b = y, c = z; }
};

TEST_F(SystemVars, NewDocumentsStartWithTheStoredPreferences)
{
    FakeDocument doc;
    // The first transfer to a document also settles the preferences: with no file they are the
    // built-in defaults checked below.
    CSystemVars::GetInstance().TransferToQuor(doc);
    EXPECT_EQ(doc.background, krt::GColor(0, 0, 0));
    EXPECT_EQ(doc.crossHair, krt::GColor(255, 255, 255));
    EXPECT_EQ(doc.grid, krt::GColor(255, 255, 255));
    EXPECT_EQ(doc.selected, krt::GColor(255, 0, 0));
    EXPECT_FALSE(doc.colourSelected);
    EXPECT_EQ(doc.crossDim, 20u);
    EXPECT_EQ(doc.deltaPick, 4u);
    EXPECT_EQ(doc.format, 2);
    EXPECT_DOUBLE_EQ(doc.start, pi / 2);
    EXPECT_TRUE(doc.clockWise);
    EXPECT_EQ(doc.x + doc.y + doc.z, "XYZ");

    // Defaults set after the load change nothing a document sees.
    CSystemVars::GetInstance().SetDefVarValues(0, 0, false, "E", "N", "Q");
    FakeDocument second;
    CSystemVars::GetInstance().TransferToQuor(second);
    EXPECT_EQ(second.format, 2);
    EXPECT_EQ(second.x, "X");

    // A closing document's values are saved and seed the next run.
    doc.background = krt::GColor(10, 10, 10);
    doc.colourSelected = true;
    doc.format = 0;
    doc.start = 0.25;
    doc.clockWise = false;
    doc.y = "N";
    // Only hands the values to the settings object; they reach the file when Reopen destroys it.
    // The document was filled by a transfer first, so the members not changed here carry sensible
    // values back.
    CSystemVars::GetInstance().TransferFromQuor(doc);
    FakeDocument next;
    Reopen().TransferToQuor(next);
    EXPECT_EQ(next.background, krt::GColor(10, 10, 10));
    EXPECT_TRUE(next.colourSelected);
    EXPECT_EQ(next.format, 0);
    EXPECT_DOUBLE_EQ(next.start, 0.25);
    EXPECT_FALSE(next.clockWise);
    EXPECT_EQ(next.y, "N");
}

TEST_F(SystemVars, PreferencesReadFromTheFileAreChecked)
{
    struct Case
    {
        // Pasted directly below the [ANGLE-SISTEM] header. A row may therefore give a bare key of
        // that section or open a section of its own, which leaves the first one empty.
        const char* lines;
        std::function<void(const FakeDocument&)> check;
    };
    const std::string longName(200, 'n');
    // Directions are brought into one turn, from 0 up to 2 pi. The large negative one is a
    // thousand million whole turns backwards, so it should land on 0; rounding may leave it just
    // below 2 pi instead, which is why the distance to the nearer end is measured. A format
    // outside the accepted ones gives 2, while 3 is kept.
    const Case cases[] = {
        {"AngDir=1570796326.7948966", [](const FakeDocument& d) { EXPECT_DOUBLE_EQ(d.start, pi / 2); }},
        // A huge direction is one turn away; an infinite one is no direction.
        {"AngDir=1e300", [](const FakeDocument& d) { EXPECT_TRUE(d.start >= 0 && d.start < 2 * pi) << d.start; }},
        {"AngDir=-6283185307.179586",
         [](const FakeDocument& d) { EXPECT_LT(std::min(d.start, 2 * pi - d.start), 1e-9); }},
        {"AngDir=inf", [](const FakeDocument& d) { EXPECT_DOUBLE_EQ(d.start, pi / 2); }},
        {"Format=3", [](const FakeDocument& d) { EXPECT_EQ(d.format, 3); }},
        {"Format=7", [](const FakeDocument& d) { EXPECT_EQ(d.format, 2); }},
        {"[CURSOR-DEFS]\nCrsDim=-5\nDltPck=9",
         [](const FakeDocument& d) {
             // Neighbouring keys are judged separately: the negative size falls back to 20 and the
             // valid pick distance beside it is still taken.
             EXPECT_EQ(d.crossDim, 20u);
             EXPECT_EQ(d.deltaPick, 9u);
         }},
        {"[SELECTION]\nSelByColor=5", [](const FakeDocument& d) { EXPECT_TRUE(d.colourSelected); }},
    };
    for (const Case& c : cases) {
        krt::ISingleton::DestroyAll();
        std::filesystem::remove_all(Path());
        WriteFile(std::string("[ANGLE-SISTEM]\n") + c.lines + "\n[AXIS-NAMES]\nX-name=" + longName + "\n");
        FakeDocument doc;
        CSystemVars::GetInstance().TransferToQuor(doc);
        c.check(doc);
        // A name that is too long is cut to the limit, not replaced by the default X, and this
        // holds in every row whatever its other lines contain.
        EXPECT_EQ(doc.x, std::string(CDocumentPrefs::kMaxAxisName, 'n'));
    }
}

TEST_F(SystemVars, DefaultsSetBeforeTheFirstDocumentServeTheLoad)
{
    // Has to come before the first transfer, which fixes the preferences; the same call after a
    // transfer changes nothing. With no file to overrule them, the given defaults reach the
    // document.
    CSystemVars::GetInstance().SetDefVarValues(0, 0, false, "E", "N", "Z");
    FakeDocument doc;
    CSystemVars::GetInstance().TransferToQuor(doc);
    EXPECT_EQ(doc.format, 0);
    EXPECT_EQ(doc.start, 0);
    EXPECT_FALSE(doc.clockWise);
    EXPECT_EQ(doc.x + doc.y, "EN");
}

TEST_F(SystemVars, WithoutADocumentThePreferencesInTheFileStayAsTheyWere)
{
    WriteFile("[ANGLE-SISTEM]\nFormat=3\n");
    // Creates the settings without any transfer to or from a document, so the preferences are not
    // in play when Reopen writes the file.
    CSystemVars::GetInstance();
    Reopen();
    const std::string file = ReadFile();
    // The user's own line stays, and the two checks below show that no preference sections are
    // added beside it.
    EXPECT_NE(file.find("Format=3"), std::string::npos);
    EXPECT_EQ(file.find("PREF-COLOR"), std::string::npos);
    EXPECT_EQ(file.find("AXIS-NAMES"), std::string::npos);
}

} // namespace
