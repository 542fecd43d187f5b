#pragma once

#include "core/CMouseCursorInfo.h"
#include "core/CSystemVars.h"
#include "core/undo/ICADCmdExecuted.h"
#include "platform/kit/String.h"
#include "platform/window/GDrawTools.h"
#include "prompt/protocol/CPromptState.h"

#include <array>
#include <cstdint>
#include <vector>

class CQUOR;

// Every value the options sheet edits, taken from the application settings and the document at once. The
// pages change one snapshot in place; the options command compares it with an untouched copy and applies it
// whole, and the undo record keeps the other snapshot.
class COptData
{
public:
    // The axis-name schemes the axis page offers.
    enum AxisScheme : std::uint32_t
    {
        axesXYZ = 0,
        axesYXZ = 1,
        axesENZ = 2
    };

    explicit COptData(const CQUOR& document);

    // True when any value differs: aliases by count and then pair by pair, case-sensitively.
    bool IsDifferent(const COptData& other) const;
    // Writes the snapshot back into the application settings and the document, each value only when it differs
    // (the button preferences always), so that each setter announces only a real change.
    void Apply(CQUOR& document) const;

    // The scheme a document's X-axis name stands for ("Y": 1, "E": 2, anything else 0; case-blind).
    static std::uint32_t SchemeOf(const krt::String& xName);
    static std::array<krt::String, 3> SchemeNames(std::uint32_t scheme);
    // Names that spell the scheme in another letter case ("e", "n", "z") take the scheme's own spelling; names of
    // the user's own (a northing called "Nord") are kept, since no choice on the sheet asked to replace them.
    void SpellAxisNamesAsScheme();

    bool rBtnNoSelShowMenu;
    bool rBtnSelShowMenu;
    bool mouseWheel;
    enumQuorMBtnMode mBtnMode;
    bool gripsEnabled;
    std::uint32_t gripsUnselectedColour;
    std::uint32_t gripsSelectedColour;
    std::uint32_t gripsSize;
    bool osnapShowMarker;
    bool osnapMagnet;
    bool osnapTooltip;
    bool osnapAcceptNone;
    bool insertVertexOnSnap;
    std::uint32_t osnapColour;
    std::uint32_t osnapSize;
    CMouseCursorInfo cursor;
    krt::GColor background;
    krt::GColor crossHair;
    krt::GColor grid;
    krt::GColor selected;
    bool colourSelected;
    std::uint32_t axisScheme;
    // The names the snapshot was taken with: names that fit no scheme stay as they are until the user picks a
    // scheme, and undo gives back exactly these.
    std::array<krt::String, 3> axisNames;
    std::vector<TAliasItem> aliases;
    bool dynCommands;
    bool dynLengths;
    bool dynPoints;
    bool dynCartesian;
    bool dynAbsolute;
    krt::GColor dynTextColour;
    krt::GColor dynFillColour;
    int dynOpacity;
    int dynSizeIndex;
    bool imageMulti;
    bool useOpenGL;
    bool drawTTFast;

private:
    // The names Apply gives the axes: the scheme's when the user chose another scheme, else the kept names.
    std::array<krt::String, 3> TargetAxisNames() const;
};

bool SameAliases(const std::vector<TAliasItem>& a, const std::vector<TAliasItem>& b);
// Gives every image of every drawing of the document the multi-resolution setting (drawing order, then image
// order), so that the pictures agree with it.
void UpdateImageLevels(const CQUOR& document, bool multiResolution);

// The undo step of one options run: undo and redo swap the stored snapshot with the live state.
class COptDataCmdExecuted final : public ICADCmdExecuted
{
public:
    static COptDataCmdExecuted* Create(const COptData& snapshot, CQUOR& document);

    std::size_t GetMemSize() const override { return 192; }
    const COptData& Snapshot() const noexcept { return m_data; }

protected:
    void DoCADUndo() override { Swap(); }
    void DoCADRedo() override { Swap(); }

private:
    COptDataCmdExecuted(const COptData& snapshot, CQUOR& document) : ICADCmdExecuted(&document), m_data(snapshot) {}
    void Swap();

    COptData m_data;
};
