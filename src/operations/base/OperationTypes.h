#pragma once
#include <cstdint>

// The names of the numbers an operation trades with the controller, the prompts, the palette and the views.

// Options addressed by value id (GetValueLong and its kin).
enum class ValueId : int
{
    RecordUndo = 1,            // AddCmdExecuted hands records to the controller; off, it destroys them
    DropSnapperAfterClick = 2, // every click that used the temporary snapper drops it
    DrawCursorMark = 3,
    DrawPreview = 4,
    KeepTemporarySnapper = 5,
    CursorMarkInEveryView = 6,
    Flag7 = 7,
    Flag8 = 8,
    Ortho = 9, // ortho applies to this operation's points
    CopyUserTypes = 10,
    PickLockedLayers = 11, // qor::enumSelectLayersLockedStatus handed to picking
    Command = 101,         // stored by selecting and creating commands (multiple flag, base point, ...)
    TargetBlock = 300,     // write only: the block whose table receives new entities
    Flag301 = 301,
};

// Point ids of GetValuePoint and SetValuePoint; the fourth picked point has none.
enum class PointId : int
{
    Cursor = -2,
    Current = -1,
    First = 0,
    Second = 1,
    Third = 2,
};

// The cursor a view draws for an operation; the high half is the kind.
enum class CursorType : std::uint32_t
{
    None = 0x10000,
    Drawing = 0x20000,
    DrawingSnap = 0x30000, // the drawing cursor while a snapper applies
    Select = 0x40000,
    SelectDefault = 0x50000, // the default operation's selecting cursor
};

// Which adjustments a point goes through.
enum IOperationAdjustment : std::uint32_t
{
    AdjustNone = 0, // typed points and points the controller or the palette supply
    AdjustGrid = 0x1,
    AdjustGrip = 0x2,
    AdjustOSnap = 0x100,
    AdjustOrtho = 0x200,
    AdjustOwn = 0x400,  // the command's AdjustCurrentPosition
    AdjustAll = 0xFFFF, // mouse, digitizer and the coordinate-entry dialog
};

// Bits of the construction flags.
enum OperationFlag : long
{
    AcceptsDigitizer = 1,
    DrivenByDigitizer = 2, // set when the digitizer is on at construction: the mouse moves no points
    KeepsLastDraw = 4,
    DeselectAllAtStart = 8,
    DeselectAllAtEnd = 16,
};

// Bits of the status word.
enum OperationStatus : std::uint32_t
{
    StatusFinished = 1,
    StatusTerminating = 2,
    StatusSelecting = 4,
    StatusMenuVisible = 8,
};

// The action ids the framework itself uses.
namespace action {
inline constexpr long kStart = 104; // the first action of a fresh command
inline constexpr long kDefault = 0; // the default prompt "Comando"
} // namespace action

// A double that stands for no value, and its test.
inline constexpr double kNoValue = 1.7e200;
constexpr bool HasValue(double v) noexcept
{
    return v < 8.5e199;
}
