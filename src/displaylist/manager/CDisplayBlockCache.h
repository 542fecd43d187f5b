#pragma once
#include "displaylist/ents/CDisplayBlock.h"

#include <unordered_map>

// The block lists of a manager by appearance: a hash lookup, so each appearance is built once however many
// inserts show it. Holds no reference; a block leaves when its last insert releases it. Anonymous blocks are
// never cached.
class CDisplayBlockCache
{
public:
    CDisplayBlock* Find(const CDisplayBlock::TKey& key) const;
    void Add(CDisplayBlock* block);
    void Remove(CDisplayBlock* block);
    // After an edit of a block definition: its cached appearances are no longer found (their inserts keep them
    // until they are rebuilt).
    void ForgetBlock(const qor::CBlock* block);
    void Clear() noexcept { m_blocks.clear(); }
    std::size_t Size() const noexcept { return m_blocks.size(); }

private:
    std::unordered_map<CDisplayBlock::TKey, CDisplayBlock*, CDisplayBlock::THash> m_blocks;
};
