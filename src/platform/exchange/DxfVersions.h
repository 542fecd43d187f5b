#pragma once

#include <cstdint>

namespace qor {

// The DXF versions the writer produces; 2018 is the host's default.
enum class enumDxfVersion : std::uint32_t
{
    dxfR12 = 12,
    dxf2000 = 2000,
    dxf2018 = 2018,
};

enum class enumWriteDxfResult : std::uint32_t
{
    wdxfOk = 0,
    wdxfCannotOpen = 1,  // the target cannot be created (folder missing, no rights)
    wdxfWriteFailed = 2, // writing or renaming failed (full disk); the old file is whole
    wdxfBadVersion = 3,
    wdxfNothingToSave = 4, // no document
};

// DWG versions the entry points accept; without a codec nothing is written.
enum class enumDwgVersion : std::uint32_t
{
    dwgR14 = 14,
    dwg2000 = 2000,
    dwg2004 = 2004,
    dwg2007 = 2007,
    dwg2010 = 2010,
    dwg2013 = 2013,
    dwg2018 = 2018,
};

enum class enumWriteDwgResult : std::uint32_t
{
    wdwgOk = 0,
    wdwgCannotOpen = 1,
    wdwgWriteFailed = 2,
    wdwgBadVersion = 3,
    wdwgNoCodec = 4, // no DWG codec is registered
};

// Flags of the entry points: 4 saves only the given entities (the selection set).
namespace exchangeflag {
constexpr std::uint32_t SelectionOnly = 0x4;
} // namespace exchangeflag

} // namespace qor
