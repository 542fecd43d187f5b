/*
 * Answers the host's questions about an entity with plain defaults that a derived user type
 * overrides where its kind differs.
 */
#include "platform/model/core/CQuorUserType.h"

#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntGroup.h"

namespace qor {

std::uint32_t CQuorUserType::GetTypeCode(const CEnt& ent) const
{
    return ent.GetTypeCode();
}

bool CQuorUserType::IsMainEnt(const CEnt& ent) const
{
    (void)ent;
    return true;
}

bool CQuorUserType::IsRecordable(const CEnt& ent) const
{
    (void)ent;
    return true;
}

bool CQuorUserType::IsModifiable(const CEnt& ent) const
{
    (void)ent;
    return true;
}

bool CQuorUserType::ExchangeValue(std::uint32_t code, void* record)
{
    (void)code;
    (void)record;
    return false;
}

void CQuorUserType::AddGrips(const CEnt& ent, IGripSink& sink)
{
    (void)ent;
    (void)sink;
}

CQuorUserType* GetDefaultUserType()
{
    // Built on the first call and shared by later ones; IHandleObject stores null in place of this
    // pointer and turns it back on reading.
    static CQuorUserType ordinary(right::Ordinary);
    return &ordinary;
}

} // namespace qor
