#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>

// The host's one command table: every menu entry, toolbar button and typed host command, as data. A row is
// either a command of the library (its operation number, which is also its command id there) or an action of
// the host (files, undo, switches, the one-shot snaps). Later features add rows here.
namespace host {

// The menus of the main window, in their order on the menu bar.
enum class Menu
{
    File,
    Edit,
    View,
    Draw,
    Dimension,
    Modify,
    Layer,
    Ucs,
    Format,
    Tools,
    Image,
    Help,
};

// What the host does itself. The values are stable: they are part of the host's command ids.
enum class Action : std::uint32_t
{
    New = 1,
    Open,
    Import,
    Save,
    SaveAs,
    SaveSelection,
    ExportPicture,
    PrintPreview,
    PrintPdf,
    PaperPanel,
    Close,
    Quit,
    Undo,
    Redo,
    RunningSnap,
    Grid,
    Ortho,
    DynamicInput,
    NorthOriented,
    CommandLine,
    Palette,
    DetailView,
    Settings,
    About,
    // The transparent names typed while a command prompts.
    SnapFree,
    SnapNode,
    SnapMid,
    SnapEnd,
    SnapPerpendicular,
    SnapIntersection,
    SnapCentre,
    SnapQuadrant,
    SnapTangent,
    SnapInsertion,
    SnapNearest,
    SnapCoordinates,
    SnapNone,
    QuickSelect,
    InsertImage,
    LoadCloud,
    MakeTriangulation, // the last: ActionOfCommandId knows the range by it
};

// The id a menu entry, a button or a typed name carries to the main window. Library commands and host actions
// live in two ranges of one space, so that the command line can hand either back.
inline constexpr std::uint32_t kLibraryCommandBase = 0x8000;
inline constexpr std::uint32_t kHostActionBase = 0x9000;

constexpr std::uint32_t CommandIdOfNumber(long number)
{
    return kLibraryCommandBase + static_cast<std::uint32_t>(number);
}
constexpr std::uint32_t CommandIdOfAction(Action action)
{
    return kHostActionBase + static_cast<std::uint32_t>(action);
}
// The library's operation number of a command id, when it is one.
std::optional<long> NumberOfCommandId(std::uint32_t id);
std::optional<Action> ActionOfCommandId(std::uint32_t id);

// One entry. A library row has a number and no action; a host row an action and number kNoNumber.
struct CommandRow
{
    static constexpr long kNoNumber = -1;

    Menu menu;
    const char* submenu; // null: straight in the menu
    long number;
    Action action;
    const char* label;    // the Italian text; a library row shows its typed name after it
    const char* icon;     // the icon's resource name, null for none
    const char* shortcut; // a key sequence in Qt's portable form, null for none
    const char* typed;    // a host action's typed name, null for none
    bool separatorBefore = false;

    bool IsLibraryCommand() const noexcept { return number != kNoNumber; }
};

std::span<const CommandRow> CommandRows();
// The row of a library number or a host action; null when there is none.
const CommandRow* FindRow(long number);
const CommandRow* FindRow(Action action);

// The menu's Italian title with its mnemonic.
const char* MenuTitle(Menu menu);

// The toolbars: their titles and, in order, the command ids of their buttons (0 is a separator).
struct ToolbarDef
{
    const char* title;
    std::span<const std::uint32_t> ids;
};
std::span<const ToolbarDef> Toolbars();

// Library numbers that are command names but no command a person starts from a menu: 0 is the word of the idle
// prompt, 140 and 141 are the markers of cycling through overlapping picks.
bool IsPromptWordOnly(long number);

// The name a person types to reach this library entry, as its menu entry shows it: the English name with its
// leading underscore where the number has one, else its first name; empty when every name of the number starts
// another entry first (the circle and arc variants past the first, the second options entry). Read from the
// registered table.
std::string TypedNameOf(long number);

// Registers the typed names: every library row in the keyless pair form (number, command id), so that a typed
// name comes back to the main window as its command id; then the host's transparent names.
void RegisterTypedCommands();

} // namespace host
