#pragma once

#include "platform/kit/CStringLoader.h"

#include <cstdint>

namespace krt {

// A loaded module as its dialogs and windows see it: here, where its texts come from.
class GModule
{
public:
    explicit GModule(const CStringLoader& strings) : m_strings(&strings) {}

    String loadString(std::uint32_t id) const { return m_strings->LoadStr(id); }
    const CStringLoader& Strings() const noexcept { return *m_strings; }

    // The library itself, over CStringLoader::Library().
    static GModule& Library();

private:
    const CStringLoader* m_strings;
};

// A text of the library's own string table.
inline String LoadStr(std::uint32_t id)
{
    return CStringLoader::Library().LoadStr(id);
}

} // namespace krt
