#pragma once

#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"

#include <cstdint>
#include <vector>

namespace qor {

class CEnt;

// An ordered group of entities that select, count and move together; its main entity is the first member
// whose user type answers IsMainEnt. Each member holds a reference to its group; the group knows its
// members without holding them (a member leaves when it is destroyed).
class CEntGroup : public krt::IRefCounter
{
public:
    static krt::Ref<CEntGroup> Create();

    std::uint32_t GetNoEnts() const noexcept { return static_cast<std::uint32_t>(m_members.size()); }
    CEnt* GetEnt(std::uint32_t index) const { return m_members.at(index); }
    CEnt* GetMainEnt() const;
    bool Contains(const CEnt* ent) const;

    // Appends the entity (leaving its former group); announced as a change of the entity.
    void Add(CEnt& ent);
    void Remove(CEnt& ent);

private:
    CEntGroup() = default;
    ~CEntGroup() override;
    friend class CEnt;

    std::vector<CEnt*> m_members;
};

} // namespace qor
