/*
 * Hands out consecutive ids per name and number pair and turns an id back into its name, the slot
 * in the name list being the id minus the base.
 */
#include "platform/window/propertygrid/CPropertyIdMaker.h"

namespace krt {

std::int32_t CPropertyIdMaker::FindPropertyId(const String& name, std::int32_t number)
{
    const auto key = std::make_pair(name, number);
    if (const auto found = m_ids.find(key); found != m_ids.end())
        return found->second;
    if (!m_allowNew)
        return 0;
    const std::int32_t id = m_baseId + static_cast<std::int32_t>(m_names.size());
    m_ids.emplace(key, id);
    m_names.push_back(name);
    return id;
}

String CPropertyIdMaker::GetPropertyName(std::int32_t id) const
{
    // Subtracting in 64 bits keeps an id far from the base from overflowing.
    const std::int64_t slot = std::int64_t(id) - m_baseId;
    if (slot < 0 || slot >= std::int64_t(m_names.size()))
        return {};
    return m_names[static_cast<std::size_t>(slot)];
}

} // namespace krt
