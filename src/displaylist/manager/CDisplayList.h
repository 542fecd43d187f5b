#pragma once
#include <cstdint>
#include <vector>

class CDisplayEnt;

// The display entities of one drawing (or of one block appearance), in display order: an intrusive list that
// owns its nodes. Every node carries a rank that grows along the list, so that the answers of the spatial index
// can be put back into display order, which decides ties between hits.
class CDisplayList
{
public:
    CDisplayList() = default;
    ~CDisplayList(); // destroys the nodes
    CDisplayList(const CDisplayList&) = delete;
    CDisplayList& operator=(const CDisplayList&) = delete;

    // Links at the end with the next rank, sets the node's owner list.
    void Append(CDisplayEnt* ent);
    // Unlinks without destroying.
    void Unlink(CDisplayEnt* ent);
    // Moves a node of this list to stand just before another one (an entity put back in its place), with a
    // rank between its new neighbours'.
    void MoveBefore(CDisplayEnt* ent, CDisplayEnt* before);
    // Links the replacement where the old node stands, with its rank, and unlinks the old one (not destroyed).
    void Replace(CDisplayEnt* old, CDisplayEnt* replacement);
    // Destroys every node.
    void Clear();

    CDisplayEnt* First() const noexcept { return m_first; }
    CDisplayEnt* Last() const noexcept { return m_last; }
    std::uint32_t GetCount() const noexcept { return m_count; }
    // The nodes whose linetype texts light pixels beyond their regions (paths, and inserts whose block holds such
    // a path), as they were when linked, in no order.
    const std::vector<CDisplayEnt*>& GetDrawnBeyondRegion() const noexcept { return m_beyond; }

    // A whole draw of a list of this many nodes or more, one that may be cut short, draws it in interleaved passes;
    // a shorter one is drawn in list order (a draw that short is never cut).
    static constexpr std::uint32_t kInterleavedFrom = 32;
    bool IsInterleaved() const noexcept { return m_count >= kInterleavedFrom; }
    // Whether the picture kept was drawn from this list in interleaved passes: a part drawn again stacks its
    // entities as the whole draw did only while the list still is.
    bool WasDrawnInterleaved() const noexcept { return m_drawnInterleaved; }
    void NoteDrawnInterleaved(bool interleaved) noexcept { m_drawnInterleaved = interleaved; }

    // Ranks leave room between neighbours for the nodes moved there; a full gap renumbers the list.
    static constexpr std::uint64_t kRankStep = std::uint64_t{1} << 20;

private:
    void Renumber() noexcept;
    void ForgetBeyond(CDisplayEnt* ent);

    CDisplayEnt* m_first = nullptr;
    CDisplayEnt* m_last = nullptr;
    std::uint32_t m_count = 0;
    std::vector<CDisplayEnt*> m_beyond;
    std::uint64_t m_nextRank = 0;
    bool m_drawnInterleaved = false;
};
