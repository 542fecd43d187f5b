#pragma once

#include "platform/geometry/Plane.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/IRefCounter.h"

#include <cstdint>
#include <vector>

namespace krt {

// One point of a cloud as queries report it: its world position and its index in the cloud. Records of a batch
// lie 48 bytes apart.
struct alignas(16) CCldCadPnt
{
    geom::PNT_3D pos;
    std::uint32_t index = 0;
    std::uint32_t color = 0; // 0x00BBGGRR, or CPntCld::kNoColor
    bool selected = false;
};
static_assert(sizeof(CCldCadPnt) == 48);

// Receives the points of a cloud query in batches; a listener lives for one query.
class IPntCldListener
{
public:
    virtual ~IPntCldListener() = default;
    virtual void OnPnts(int count, const CCldCadPnt* points) = 0;
};

// A node of a cloud's tree: a box of offsets from the reference point and a range of point indices; inner nodes
// have two children. Within a leaf the order goes on splitting at medians, so that evenly spaced points of any
// range are evenly spread in space.
struct TCldNode
{
    float min[3];
    float max[3];
    std::uint32_t first;
    std::uint32_t count;
    std::int32_t left = -1;
    std::int32_t right = -1;
};

// A point cloud: a reference point in world coordinates and, per point, a float offset from it (millimetres stay
// exact within some ten kilometres of the reference), a colour and selected and deleted marks. A tree over the
// points answers queries by clip planes, in full or at a level of detail, without visiting points far away. Computing
// the tree renumbers the points into its order, so that each part of the tree is a run of indices; from then on
// indices are stable: deleting marks a point and queries skip it. About 18 bytes a point with its tree.
class CPntCld : public IRefCounter
{
public:
    struct Offset
    {
        float x, y, z;
    };

    CPntCld() = default;
    explicit CPntCld(const geom::PNT_3D& reference) : m_reference(reference) {}

    // The colour of a point that has none of its own: it is drawn in its entity's colour.
    static constexpr std::uint32_t kNoColor = 0xFFFFFFFF;

    const geom::PNT_3D& GetRefPnt() const { return m_reference; }
    // Moves the reference point; the stored offsets are kept, so every point moves with it.
    void SetRefPnt(const geom::PNT_3D& reference);
    void SetRefPnt(float x, float y, float z) { SetRefPnt(geom::PNT_3D{x, y, z}); }

    void Reserve(std::size_t count);
    // Appends a point given in world coordinates; its index is returned, until the tree is recomputed, as it must be
    // afterwards.
    std::uint32_t AddPnt(const geom::PNT_3D& world, std::uint32_t color = kNoColor);
    // All points ever added, deleted ones included: the range of valid indices.
    std::uint32_t GetNumPnts() const { return static_cast<std::uint32_t>(m_offsets.size()); }
    std::uint32_t GetNumLivePnts() const { return GetNumPnts() - m_deleted; }

    geom::PNT_3D GetPnt(std::uint32_t index) const;
    geom::PNT_3D GetRelPnt(std::uint32_t index) const;
    // Writes a point given in world coordinates, or directly its offset from the reference point.
    void SetPnt(std::uint32_t index, const geom::PNT_3D& world);
    void SetPntIgnoreRef(std::uint32_t index, const geom::PNT_3D& offset);
    std::uint32_t GetColor(std::uint32_t index) const { return m_colors[index]; }
    void SetColor(std::uint32_t index, std::uint32_t color) { m_colors[index] = color; }

    // Rebuilds the tree after points were added or moved, renumbering the points into its order (their marks and
    // colours go with them); queries before that see no points.
    void ComputeTree();
    bool IsTreeValid() const { return m_treeValid; }
    // The bytes held for the points and the tree.
    std::size_t GetMemoryUsage() const;
    // The box of the live points in world coordinates; empty when there are none. Kept until points change.
    geom::RECT_3D GetBdry() const;

    // The tree, root first, for code that walks it itself (drawing); empty while the tree is not valid.
    const std::vector<TCldNode>& GetTreeNodes() const { return m_nodes; }
    const Offset& GetOffset(std::uint32_t index) const { return m_offsets[index]; }

    // Selects a live point, or with toggle flips its mark (a single pick undoes itself). False for a deleted or
    // unknown index.
    bool SelPnt(std::uint32_t index, bool toggle);
    void UnSelPnts();
    bool IsPntSelected(std::uint32_t index) const { return (m_marks[index] & kSelected) != 0; }
    std::uint32_t GetNumSelPnts() const { return m_selected; }
    // Deletes the selected points; their count is returned.
    std::uint32_t DelSelPnts();
    bool IsPntDeleted(std::uint32_t index) const { return (m_marks[index] & kDeleted) != 0; }

    // Reports the live points inside all planes (signed distance <= 0); with step n > 1 only every n-th point of
    // each leaf of the tree (a quick thinning for previews).
    void GetPnts_Clip(IPntCldListener& listener, const std::vector<geom::PLANE_3D>& planes, int step) const;
    // Reports at most maxPoints live points inside the planes, one for each part of the cloud smaller than the
    // pixel size: what a view at that scale can tell apart. Nearer the root parts come first.
    void GetPnts_LodClip(IPntCldListener& listener, double pixelSize, const std::vector<geom::PLANE_3D>& planes,
                         int maxPoints) const;

protected:
    ~CPntCld() override = default;

private:
    static constexpr std::uint8_t kSelected = 1;
    static constexpr std::uint8_t kDeleted = 2;

    using Node = TCldNode;
    struct RelPlane
    {
        double n[3];
        double d;
    };
    class Batch;

    struct BuildItem;
    std::int32_t Build(std::vector<BuildItem>& items, std::uint32_t first, std::uint32_t count, int depth);
    static void OrderLeaf(std::vector<BuildItem>& items, std::uint32_t first, std::uint32_t count);
    std::vector<RelPlane> Relative(const std::vector<geom::PLANE_3D>& planes) const;
    // -1 outside some plane, 1 inside all, 0 across.
    static int Classify(const Node& node, const std::vector<RelPlane>& planes);
    static bool Inside(const Offset& p, const std::vector<RelPlane>& planes);
    void Report(Batch& batch, std::uint32_t index) const;

    geom::PNT_3D m_reference;
    std::vector<Offset> m_offsets;
    std::vector<std::uint32_t> m_colors;
    std::vector<std::uint8_t> m_marks;
    std::vector<Node> m_nodes;
    std::uint32_t m_selected = 0;
    std::uint32_t m_deleted = 0;
    bool m_treeValid = false;
    mutable geom::RECT_3D m_box;
    mutable bool m_boxValid = false;
};

} // namespace krt
