#pragma once
#include <unordered_map>

class CDisplayEnt;
namespace qor {
class CEnt;
}

// The display entity of each model entity that has one (null: its last build made nothing). A hash map: an
// edit finds the display entities to replace in constant time whatever the size of the drawing.
class CEntDisplayMap
{
public:
    CDisplayEnt* Find(const qor::CEnt* ent) const;
    bool Contains(const qor::CEnt* ent) const { return m_map.contains(ent); }
    void Set(const qor::CEnt* ent, CDisplayEnt* displayEnt) { m_map[ent] = displayEnt; }
    void Erase(const qor::CEnt* ent) { m_map.erase(ent); }
    void Clear() noexcept { m_map.clear(); }
    std::size_t Size() const noexcept { return m_map.size(); }

private:
    std::unordered_map<const qor::CEnt*, CDisplayEnt*> m_map;
};
