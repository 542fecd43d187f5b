#pragma once

#include "platform/model/core/ModelTypes.h"

#include <cstdint>

namespace qor {

class CEnt;
class IGripSink;

// What an entity is to the host: its reported type code, the rights it grants, whether undo records it,
// and two hooks the host fills for its own kinds (values for the property palette, extra grips). User types
// are owned by whoever registers them and must outlive every object that uses them; the default one lives
// for the whole process.
class CQuorUserType
{
public:
    CQuorUserType() = default;
    explicit CQuorUserType(std::uint32_t rights) : m_rights(rights) {}
    CQuorUserType(const CQuorUserType&) = delete;
    CQuorUserType& operator=(const CQuorUserType&) = delete;
    virtual ~CQuorUserType() = default;

    virtual bool CanPerform(std::uint32_t right) const { return (m_rights & right) == right; }
    std::uint32_t GetRights() const noexcept { return m_rights; }
    void SetRights(std::uint32_t rights) noexcept { m_rights = rights; }

    // The host's numeric kind of the objects of this type; 0 for the ordinary ones. Copies between documents
    // leave entities of a kind behind and take private blocks only of kind 4096.
    virtual std::uint32_t GetKind() const { return 0; }
    // The code under which the entity is counted and described: its own kind by default.
    virtual std::uint32_t GetTypeCode(const CEnt& ent) const;
    // False for the secondary members of a group, which follow their main entity.
    virtual bool IsMainEnt(const CEnt& ent) const;
    // The recording query: false keeps undo records away from the entity entirely.
    virtual bool IsRecordable(const CEnt& ent) const;
    // The modifiable query: false drops the entity from the selection when an editing command starts.
    virtual bool IsModifiable(const CEnt& ent) const;

    // The property palette's data exchange: a 32-bit code and a record that starts with the entity and is
    // followed by a value whose kind depends on the code. False: the code is not the user type's.
    virtual bool ExchangeValue(std::uint32_t code, void* record);
    // The grip hook: appends the host's own grips of the entity (right::UserGrips).
    virtual void AddGrips(const CEnt& ent, IGripSink& sink);

private:
    std::uint32_t m_rights = right::Ordinary;
};

// Receives the grips that a user type adds for an entity.
class IGripSink
{
public:
    virtual ~IGripSink() = default;
    virtual void AddGrip(double x, double y, double z, std::uint32_t code) = 0;
};

// The user type of every object that has none of its own: the ordinary rights, recorded, modifiable.
CQuorUserType* GetDefaultUserType();

} // namespace qor
