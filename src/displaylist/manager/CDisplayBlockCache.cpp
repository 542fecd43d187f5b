/*
 * Maps keys to blocks by raw pointer, so a block must be removed before it is freed.
 */
#include "displaylist/manager/CDisplayBlockCache.h"

CDisplayBlock* CDisplayBlockCache::Find(const CDisplayBlock::TKey& key) const
{
    const auto it = m_blocks.find(key);
    return it == m_blocks.end() ? nullptr : it->second;
}

void CDisplayBlockCache::Add(CDisplayBlock* block)
{
    // A key already present keeps its first block.
    m_blocks.emplace(block->GetKey(), block);
}

void CDisplayBlockCache::Remove(CDisplayBlock* block)
{
    const auto it = m_blocks.find(block->GetKey());
    // After ForgetBlock the key may hold a newer block, which must stay.
    if (it != m_blocks.end() && it->second == block)
        m_blocks.erase(it);
}

void CDisplayBlockCache::ForgetBlock(const qor::CBlock* block)
{
    std::erase_if(m_blocks, [block](const auto& entry) { return entry.first.block == block; });
}
