#pragma once

#include "platform/kit/String.h"

#include <cstddef>
#include <cstdint>
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace krt {

// One row of a string table: a text by its numeric id. The texts live in static storage.
struct StringTableEntry
{
    std::uint32_t id;
    std::string_view text;
};

// Texts by numeric id from a string table bound to the loader. The library binds its own table at start-up;
// an id not in the table gives an empty text (and false from the two-argument LoadStr).
class CStringLoader
{
public:
    CStringLoader() = default;
    explicit CStringLoader(std::span<const StringTableEntry> table) { Bind(table); }

    // Replaces the table; for an id listed twice the first row counts.
    void Bind(std::span<const StringTableEntry> table);
    bool IsBound() const noexcept { return !m_rows.empty(); }

    bool Contains(std::uint32_t id) const noexcept { return Find(id) != nullptr; }
    String LoadStr(std::uint32_t id) const;
    bool LoadStr(std::uint32_t id, String& out) const;
    std::string_view View(std::uint32_t id) const noexcept;
    // The text's length in characters; 0 when the id is missing.
    std::size_t GetStringLength(std::uint32_t id) const noexcept;

    // The loader of the library's own string table.
    static CStringLoader& Library();

private:
    const StringTableEntry* Find(std::uint32_t id) const noexcept;

    std::vector<StringTableEntry> m_rows; // sorted by id
};

} // namespace krt
