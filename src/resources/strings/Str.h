#pragma once

#include "platform/kit/CStringLoader.h"
#include "platform/kit/String.h"

#include <cstdint>
#include <span>

namespace qor {

// The ids of the library's string table by name; their values are the table's fixed ids.
enum class Str : std::uint32_t
{
#define QOR_STRING(name, id, text) name = (id),
#include "resources/strings/StringTable.def"
#undef QOR_STRING
};

// Every row of the table, sorted by id.
std::span<const krt::StringTableEntry> LibraryStringTable();

// The text of an id from the library's own loader (bound when the library loads).
krt::String LoadStr(Str id);

} // namespace qor
