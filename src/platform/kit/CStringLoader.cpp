/*
 * Turns numeric ids into texts: Bind copies a table into rows sorted by id with duplicates
 * removed, and the lookups go through Find's binary search over those rows.
 */
#include "platform/kit/CStringLoader.h"

#include "platform/kit/Utf8.h"

#include <algorithm>

namespace krt {

void CStringLoader::Bind(std::span<const StringTableEntry> table)
{
    m_rows.assign(table.begin(), table.end());
    // Stability keeps rows of equal id in table order, and unique keeps the first of each run: ids
    // 7, 3, 7 become 3 and the first 7.
    std::stable_sort(m_rows.begin(), m_rows.end(), [](const auto& a, const auto& b) { return a.id < b.id; });
    m_rows.erase(std::unique(m_rows.begin(), m_rows.end(), [](const auto& a, const auto& b) { return a.id == b.id; }),
                 m_rows.end());
}

const StringTableEntry* CStringLoader::Find(std::uint32_t id) const noexcept
{
    const auto found = std::lower_bound(m_rows.begin(), m_rows.end(), id,
                                        [](const StringTableEntry& row, std::uint32_t key) { return row.id < key; });
    return found != m_rows.end() && found->id == id ? &*found : nullptr;
}

String CStringLoader::LoadStr(std::uint32_t id) const
{
    return String(View(id));
}

bool CStringLoader::LoadStr(std::uint32_t id, String& out) const
{
    const StringTableEntry* row = Find(id);
    // A miss assigns too, so the caller's earlier text does not survive a false result.
    out = row ? String(row->text) : String();
    return row != nullptr;
}

std::string_view CStringLoader::View(std::uint32_t id) const noexcept
{
    const StringTableEntry* row = Find(id);
    return row ? row->text : std::string_view();
}

std::size_t CStringLoader::GetStringLength(std::uint32_t id) const noexcept
{
    return utf8::CountCharacters(View(id));
}

CStringLoader& CStringLoader::Library()
{
    static CStringLoader loader;
    return loader;
}

} // namespace krt
