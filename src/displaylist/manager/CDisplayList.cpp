/*
 * Splices display entities into and out of the list through link fields kept in the entities
 * themselves, holding the end pointers, count, owner and ranks in step. Linking records the answer
 * of DrawsBeyondRegion in the node, and unlinking goes by that record. Ranks need only grow along
 * the list: the gaps between them let one node move without touching the others until a gap
 * closes.
 */
#include "displaylist/manager/CDisplayList.h"

#include "displaylist/ents/CDisplayEnt.h"

#include <algorithm>

CDisplayList::~CDisplayList()
{
    Clear();
}

void CDisplayList::Append(CDisplayEnt* ent)
{
    ent->m_previous = m_last;
    ent->m_next = nullptr;
    ent->m_rank = m_nextRank;
    m_nextRank += kRankStep;
    ent->SetOwnerList(this);
    if (m_last)
        m_last->m_next = ent;
    else
        m_first = ent;
    m_last = ent;
    ++m_count;
    ent->m_countedBeyond = ent->DrawsBeyondRegion();
    if (ent->m_countedBeyond)
        m_beyond.push_back(ent);
}

void CDisplayList::Unlink(CDisplayEnt* ent)
{
    if (ent->m_previous)
        ent->m_previous->m_next = ent->m_next;
    else
        m_first = ent->m_next;
    if (ent->m_next)
        ent->m_next->m_previous = ent->m_previous;
    else
        m_last = ent->m_previous;
    ent->m_next = ent->m_previous = nullptr;
    ent->SetOwnerList(nullptr);
    --m_count;
    // The flag taken at linking is tested, because DrawsBeyondRegion may answer differently by
    // now. It stays set, so that MoveBefore can enter the node again.
    if (ent->m_countedBeyond)
        ForgetBeyond(ent);
}

void CDisplayList::MoveBefore(CDisplayEnt* ent, CDisplayEnt* before)
{
    if (ent == before || ent->m_next == before)
        return;
    Unlink(ent);
    ent->SetOwnerList(this);
    ent->m_previous = before->m_previous;
    ent->m_next = before;
    (before->m_previous ? before->m_previous->m_next : m_first) = ent;
    before->m_previous = ent;
    ++m_count;
    if (ent->m_countedBeyond)
        m_beyond.push_back(ent);
    // Without a previous node the lower bound is 0. Between 0 and 1048576 the node gets 524288;
    // between 5 and 6 no whole number is left, so the list is renumbered, this node included
    // because it is already linked.
    const std::uint64_t low = ent->m_previous ? ent->m_previous->m_rank : 0;
    if (before->m_rank - low < 2)
        Renumber();
    else
        ent->m_rank = low + (before->m_rank - low) / 2;
}

void CDisplayList::ForgetBeyond(CDisplayEnt* ent)
{
    // The latest linked are the likeliest to go first (an edit undone, a list rebuilt from its end).
    const auto at = std::find(m_beyond.rbegin(), m_beyond.rend(), ent);
    if (at != m_beyond.rend()) {
        *at = m_beyond.back();
        m_beyond.pop_back();
    }
}

void CDisplayList::Renumber() noexcept
{
    m_nextRank = kRankStep;
    for (CDisplayEnt* ent = m_first; ent; ent = ent->m_next) {
        ent->m_rank = m_nextRank;
        m_nextRank += kRankStep;
    }
}

void CDisplayList::Replace(CDisplayEnt* old, CDisplayEnt* replacement)
{
    replacement->m_previous = old->m_previous;
    replacement->m_next = old->m_next;
    // One node goes as one comes, so the count and m_nextRank stay as they are.
    replacement->m_rank = old->m_rank;
    replacement->SetOwnerList(this);
    if (old->m_previous)
        old->m_previous->m_next = replacement;
    else
        m_first = replacement;
    if (old->m_next)
        old->m_next->m_previous = replacement;
    else
        m_last = replacement;
    old->m_next = old->m_previous = nullptr;
    old->SetOwnerList(nullptr);
    if (old->m_countedBeyond)
        ForgetBeyond(old);
    replacement->m_countedBeyond = replacement->DrawsBeyondRegion();
    if (replacement->m_countedBeyond)
        m_beyond.push_back(replacement);
}

void CDisplayList::Clear()
{
    CDisplayEnt* ent = m_first;
    while (ent) {
        // Read before the delete, which frees the link with the node.
        CDisplayEnt* next = ent->m_next;
        delete ent;
        ent = next;
    }
    m_first = m_last = nullptr;
    m_count = 0;
    m_beyond.clear();
}
