/*
 * Keeps each entity's selected mark equal to its membership in the collection. Add and Remove
 * touch the mark only after the base collection has reported success, so a refused entity keeps
 * its mark as it was.
 */
#include "select/iter/CSelectedEntTable.h"

#include "platform/kit/Prefetch.h"
#include "platform/model/entities/CEnt.h"

#include <cstddef>
#include <utility>
#include <vector>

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
    ClearMarks();
    qor::CEntCollection::RemoveAll();
}

qor::CEntCollection CSelectedEntTable::TakeAll()
{
    // The marks go first, since after the move the members can no longer be reached through this
    // table.
    ClearMarks();
    qor::CEntCollection taken(std::move(static_cast<qor::CEntCollection&>(*this)));
    return taken;
}

void CSelectedEntTable::ClearMarks()
{
    std::vector<qor::CEnt*> ents;
    ents.reserve(GetNoEnts());
    Walk walk(*this);
    while (qor::CEnt* ent = walk.GetNext())
        ents.push_back(ent);
    // The entities of a large selection lie apart: each is asked for a few entities before it is reached.
    constexpr std::size_t kAhead = 8;
    // With 10 members only steps 0 and 1 prefetch, for entities 8 and 9.
    for (std::size_t i = 0; i < ents.size(); ++i) {
        if (i + kAhead < ents.size())
            krt::Prefetch(ents[i + kAhead]);
        ents[i]->Select(false);
    }
}
