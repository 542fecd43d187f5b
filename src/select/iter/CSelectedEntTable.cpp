#include "select/iter/CSelectedEntTable.h"

#include "platform/model/entities/CEnt.h"

bool CSelectedEntTable::Add(qor::CEnt* ent)
{
    if (!qor::CEntCollection::Add(ent))
        return false;
    ent->Select(true);
    return true;
}

bool CSelectedEntTable::Remove(qor::CEnt* ent)
{
    if (!ent || !qor::CEntCollection::Remove(ent))
        return false;
    ent->Select(false);
    return true;
}

void CSelectedEntTable::RemoveAll()
{
    Walk walk(*this);
    while (qor::CEnt* ent = walk.GetNext())
        ent->Select(false);
    qor::CEntCollection::RemoveAll();
}
