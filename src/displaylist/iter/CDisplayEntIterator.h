#pragma once
#include "displaylist/iter/IDisplayEntIterator.h"
#include "displaylist/manager/TDisplayListPair.h"

#include <vector>

// The iterator of a display-list manager over its list pairs; the count is taken when it is made.
class CDisplayEntIterator final : public IDisplayEntIterator
{
public:
    CDisplayEntIterator(const std::vector<TDisplayListPair>& lists, std::uint32_t count);

    std::uint32_t GetCount() const override { return m_count; }
    CDisplayEnt* Next() override;

private:
    ~CDisplayEntIterator() override = default;

    const std::vector<TDisplayListPair>* m_lists; // not owned
    std::uint32_t m_listIndex = 0;
    CDisplayEnt* m_next = nullptr;
    std::uint32_t m_count;
    bool m_done = false;
};
