#include "operations/preview/COperationSkeletonMark.h"

#include "platform/model/entities/CEnt.h"

krt::Ref<COperationSkeletonMark> COperationSkeletonMark::Create(std::uint32_t colour)
{
    return krt::Ref<COperationSkeletonMark>::Adopt(new COperationSkeletonMark(colour));
}

void COperationSkeletonMark::AddEntity(qor::CEnt& ent, bool ownColour, CQUORView* view)
{
    m_entities.push_back({krt::Ref<qor::CEnt>(&ent), ownColour, view});
    m_holdsEntities = true;
}
