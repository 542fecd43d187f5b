#pragma once
#include "platform/model/entities/CEntCollection.h"

namespace qor {
class CEnt;
}

// The selection set of a document: a collection that keeps each member's selected mark in step. Nothing here
// notifies; the notifying functions are NtfySelectedEnt and its kin.
class CSelectedEntTable : public qor::CEntCollection
{
public:
    // Sets the mark and appends; false when null or already selected.
    bool Add(qor::CEnt* ent);
    // Clears the mark and removes.
    bool Remove(qor::CEnt* ent);
    void RemoveAll();
    // Clears every mark and hands the members over, with their references and in their order, leaving the table
    // empty: a whole selection cleared and told costs no copy of it.
    qor::CEntCollection TakeAll();
    const qor::CEntCollection& GetEntCollection() const noexcept { return *this; }
    std::uint32_t GetNoEnts() const noexcept { return qor::CEntCollection::GetNoEnts(); }

private:
    void ClearMarks();
};
