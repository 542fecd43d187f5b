/*
 * Chains the linked lists of several pairs into one walk; the vector of pairs is borrowed and must
 * outlive it.
 */
#include "displaylist/iter/CDisplayEntIterator.h"

#include "displaylist/ents/CDisplayEnt.h"

CDisplayEntIterator::CDisplayEntIterator(const std::vector<TDisplayListPair>& lists, std::uint32_t count)
    : m_lists(&lists), m_count(count)
{
    m_done = count == 0 || lists.empty();
    if (!m_done)
        m_next = lists.front().list->First();
}

CDisplayEnt* CDisplayEntIterator::Next()
{
    if (m_done)
        return nullptr;
    // A loop, since several empty lists may follow one another.
    while (!m_next) {
        if (++m_listIndex >= m_lists->size()) {
            m_done = true;
            return nullptr;
        }
        m_next = (*m_lists)[m_listIndex].list->First();
    }
    CDisplayEnt* answer = m_next;
    // Read before answering, so the caller may unlink the answered entity.
    m_next = answer->Next();
    return answer;
}
