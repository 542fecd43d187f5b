#include "resources/strings/Str.h"

namespace qor {

namespace {

constexpr krt::StringTableEntry kRows[] = {
#define QOR_STRING(name, id, text) krt::StringTableEntry{id, text},
#include "resources/strings/StringTable.def"
#undef QOR_STRING
};

} // namespace

std::span<const krt::StringTableEntry> LibraryStringTable()
{
    return kRows;
}

krt::String LoadStr(Str id)
{
    return krt::CStringLoader::Library().LoadStr(static_cast<std::uint32_t>(id));
}

} // namespace qor
