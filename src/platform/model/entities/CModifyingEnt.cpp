/*
 * Brackets a change to an entity between BeginEvent and EndEvent, the destructor undoing the
 * constructor's steps in reverse order.
 */
#include "platform/model/entities/CModifyingEnt.h"

#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEnt.h"

namespace qor {

CModifyingEnt::CModifyingEnt(CEnt& ent) : CModifyingEnt(&ent) {}

CModifyingEnt::CModifyingEnt(CEnt* ent)
{
    if (!ent)
        return;
    m_ent = const_cast<CEnt*>(ent->GetAnnouncingEnt());
    CQuorSourceEvent* announcer = m_ent->GetAnnouncer();
    if (!announcer)
        return;
    announcer->BeginEvent();
    // Holding the announcer also marks that a bracket was opened; the destructor closes one only
    // when this is set.
    m_announcer = krt::Ref<CQuorSourceEvent>(announcer);
    if (announcer->EnterModify(*m_ent))
        announcer->NotifyModifyingEnt(*m_ent);
}

CModifyingEnt::~CModifyingEnt()
{
    if (!m_announcer)
        return;
    if (m_announcer->LeaveModify(*m_ent))
        m_announcer->NotifyModifiedEnt(*m_ent);
    m_announcer->EndEvent();
}

} // namespace qor
