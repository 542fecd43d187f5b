#pragma once

#include "platform/kit/String.h"

#include <cstdint>
#include <map>
#include <utility>
#include <vector>

namespace krt {

// Gives rows known only at run time (attribute tags and the like) ids of their own, kept by name and number
// for the life of the maker: base id, base id + 1, ... New ids are made only while allowed.
class CPropertyIdMaker
{
public:
    explicit CPropertyIdMaker(std::int32_t baseId) : m_baseId(baseId) {}

    void AllowNewPropertyInsert(bool allow) { m_allowNew = allow; }
    // The id kept for the name and number; a new one while new ids are allowed, else 0.
    std::int32_t FindPropertyId(const String& name, std::int32_t number);
    // The name kept for an id; empty for an id this maker did not give.
    String GetPropertyName(std::int32_t id) const;

private:
    std::int32_t m_baseId;
    bool m_allowNew = false;
    std::map<std::pair<String, std::int32_t>, std::int32_t> m_ids;
    std::vector<String> m_names; // by id - base id
};

} // namespace krt
