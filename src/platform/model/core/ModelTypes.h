#pragma once

#include <cstdint>

namespace qor {

// Type codes of the entity kinds the model defines; the host registers its own kinds from FirstUserType on.
enum class EntType : std::uint32_t
{
    None = 0,
    Point = 1,
    Line = 2,
    Circle = 3,
    Arc = 4,
    Polyline3D = 5,
    Text = 6,
    Attdef = 7,
    Insert = 8,
    Attrib = 9,
    Hatch = 10,
    Face3D = 11,
    Polyline2D = 12,
    Ellipse = 13,
    Solid = 14,
    DimLinear = 15,
    DimAligned = 16,
    DimAngular3Pt = 17,
    FixedInsert = 18,
    Polygon = 19,
    Image = 20,
    PointCloud = 21,
    Triangulation = 22,
    FirstUserType = 23,
};

constexpr std::uint32_t ToCode(EntType type) noexcept
{
    return static_cast<std::uint32_t>(type);
}

// Line-width codes: 0 to 23 are real widths, then the default, by-layer and by-block codes.
enum enumLineWidth : std::uint8_t
{
    lw000 = 0,
    lw005,
    lw009,
    lw013,
    lw015,
    lw018,
    lw020,
    lw025,
    lw030,
    lw035,
    lw040,
    lw050,
    lw053,
    lw060,
    lw070,
    lw080,
    lw090,
    lw100,
    lw106,
    lw120,
    lw140,
    lw158,
    lw200,
    lw211,
    lwDefault = 29,
    lwByLayer = 30,
    lwByBlock = 31,
};

// Colour indices shared by entities, layers and styles: 1 to 255 are palette entries.
namespace color {
constexpr std::int16_t ByBlock = 0;
constexpr std::int16_t ByLayer = 256;
constexpr std::int16_t White = 7;
} // namespace color

// Rights an entity's user type grants (CQuorUserType::CanPerform).
namespace right {
constexpr std::uint32_t Erase = 0x1;
constexpr std::uint32_t Copy = 0x2;
constexpr std::uint32_t QuickSelect = 0x4;
constexpr std::uint32_t LtScaleRow = 0x8;
constexpr std::uint32_t LayerRow = 0x10;
constexpr std::uint32_t LtypeRow = 0x20;
constexpr std::uint32_t LineWidthRow = 0x100;
constexpr std::uint32_t ColorRow = 0x200;
constexpr std::uint32_t ThicknessRow = 0x400;
constexpr std::uint32_t NormalRows = 0x800;
constexpr std::uint32_t GeometryRows = 0x1000;
constexpr std::uint32_t Modify = 0x2000;
constexpr std::uint32_t Vertices = 0x4000; // insert and delete vertices
constexpr std::uint32_t VerticalProfile = 0x8000;
constexpr std::uint32_t StandardGrips = 0x10000;
constexpr std::uint32_t UserGrips = 0x20000;
constexpr std::uint32_t DrawingRow = 0x40000;
constexpr std::uint32_t AlignmentElement = 0x80000;
constexpr std::uint32_t Curve = 0x100000;
constexpr std::uint32_t Clothoid = 0x200000;
constexpr std::uint32_t ClothoidContinuity = 0x400000;
// What an ordinary entity may do: everything but the host's alignment and profile rights.
constexpr std::uint32_t Ordinary = Erase | Copy | QuickSelect | LtScaleRow | LayerRow | LtypeRow | LineWidthRow |
                                   ColorRow | ThicknessRow | NormalRows | GeometryRows | Modify | Vertices |
                                   StandardGrips | DrawingRow;
} // namespace right

// Flags of a layer (ITableItem::GetFlags).
namespace layerflag {
constexpr std::uint32_t Frozen = 0x1;
constexpr std::uint32_t Locked = 0x4;
constexpr std::uint32_t Off = 0x80;
} // namespace layerflag

// Flags of a drawing.
namespace drawingflag {
constexpr std::uint32_t Visible = 0x1;
constexpr std::uint32_t Hidden = 0x2;
constexpr std::uint32_t UseColor = 0x4;
constexpr std::uint32_t Locked = 0x10;
} // namespace drawingflag

// Flags shared by table items.
namespace itemflag {
constexpr std::uint32_t Private = 0x10000;
constexpr std::uint32_t XRef = 0x20000;
constexpr std::uint32_t Anonymous = 0x1;  // blocks: a generated name ("*...")
constexpr std::uint32_t HasAttdefs = 0x2; // blocks
} // namespace itemflag

// Which layers a pick accepts, by their lock state.
enum enumSelectLayersLockedStatus : std::uint32_t
{
    selUnlockedLayersOnly = 0,
    selLockedLayersOnly = 1,
    selAllLayers = 2,
};

} // namespace qor
