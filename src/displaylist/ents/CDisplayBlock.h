#pragma once
#include "displaylist/manager/CDisplayList.h"
#include "displaylist/util/CRecordedShapes.h"
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"

#include <array>
#include <memory>
#include <optional>

class CDisplayListManager;
class CDisplayListVisitor;
namespace displaylist {
struct TDrawContext;
}
namespace qor {
class CBlock;
class CDrawing;
class CEnt;
class CLayer;
class CLtype;
} // namespace qor

// The display list of one appearance of a block (extrusion, scale, rotation, origin shift), shared by every
// insert that shows it that way: built once, found again by its key's hash in the manager's block cache, and
// dropped from the cache when its last insert releases it.
class CDisplayBlock final : public krt::IRefCounter
{
public:
    // What makes two appearances the same list: the block, the linear part of the placement it is built under
    // (scale, rotation and extrusion; the insertion point is applied when the list is drawn) and everything the
    // insert hands down to the block's entities, from which their words follow. An equal key finds the list
    // without building it again.
    struct TKey
    {
        const qor::CBlock* block = nullptr;
        std::array<double, 9> linear{1, 0, 0, 0, 1, 0, 0, 0, 1};
        double pixelSize = 1.0;
        const qor::CLayer* layer = nullptr;
        const qor::CLtype* linetype = nullptr;
        std::int16_t byBlockColour = 7;
        std::uint32_t byBlockLineweight = 29;
        bool selected = false;
        const qor::CDrawing* drawing = nullptr; // forced colour and override provider of the outermost insert
        const void* provider = nullptr;
        friend bool operator==(const TKey&, const TKey&) = default;
    };
    struct THash
    {
        std::size_t operator()(const TKey& key) const noexcept;
    };

    // cached: the list is in the manager's block cache (an anonymous block's list belongs to its one insert).
    // drawsTexts: an entity of the block is drawn with a linetype that sets texts beside it.
    CDisplayBlock(const TKey& key, const krt::geom::Matrix44& matrix, std::unique_ptr<CDisplayList> list,
                  CDisplayListManager& manager, bool cached, bool drawsTexts);

    const TKey& GetKey() const noexcept { return m_key; }
    const qor::CBlock* GetBlock() const noexcept { return m_key.block; }
    // The linear part of the placement the list was built under (no translation).
    const krt::geom::Matrix44& GetMatrix() const noexcept { return m_matrix; }
    const krt::geom::RECT_2D& GetRegion() const noexcept { return m_region; }
    CDisplayList& GetList() const noexcept { return *m_list; }
    bool HasShadeableEnts() const;
    // Whether the list lights pixels beyond the regions of its entities (the texts of a complex linetype), so that
    // its inserts do beyond theirs.
    bool DrawsTexts() const noexcept { return m_drawsTexts; }
    // The list's cells copied out, and summed up for an insert drawn smaller than a pixel; null when an entity
    // of the list draws otherwise than from its cells. Taken once: the list does not change after it is built.
    const displaylist::CRecordedShapes* GetCellCopy() const;
    const displaylist::CRecordedShapes::TSummary* GetCellSummary() const;
    // The list drawn nested (never interrupted), by-block entities in the insert's colour.
    void Draw(displaylist::TDrawContext& ctx, bool highlight, std::uint16_t byBlockColour) const;

private:
    ~CDisplayBlock() override; // leaves the manager's cache

    TKey m_key;
    krt::geom::Matrix44 m_matrix; // scale, rotation and extrusion about the block's base point
    krt::geom::RECT_2D m_region;  // union of the list's regions
    std::unique_ptr<CDisplayList> m_list;
    CDisplayListManager* m_manager;
    bool m_cached;
    bool m_drawsTexts;
    mutable bool m_copied = false;
    mutable std::optional<displaylist::CRecordedShapes> m_copy;
    mutable displaylist::CRecordedShapes::TSummary m_summary;
};

// The appearance of an insert, built or found in the cache; null and ok false when an entity of the block gives
// nothing to draw. The list's cells count from the projected world origin, so that every insert of the same
// appearance draws it, moved to its own insertion point.
krt::Ref<CDisplayBlock> BuildDisplayBlock(CDisplayListManager& manager, qor::CEnt& insert, double pixelSize,
                                          CDisplayListVisitor& visitor, bool& ok);
// The appearance of an insert as the manager's block cache holds it, or null: nothing is built, so that another
// thread may ask while the calling thread waits.
CDisplayBlock* FindDisplayBlock(CDisplayListManager& manager, const qor::CEnt& insert, double pixelSize,
                                const CDisplayListVisitor& visitor);
// Same block, placement, words and kinds position by position.
bool IsSameDisplayBlock(const CDisplayBlock& a, const CDisplayBlock& b);
// An insert that cannot share a block list: an extrusion off the Z axis, or a block holding inserts, hatches
// or dimensions.
bool IsComplexInsert(const qor::CEnt& insert);
// Whether shading changes how the display entity looks: its entity is shadeable, or it is an insert without a
// block list or whose list holds a shadeable display entity.
bool IsShadeableDisplayEnt(const CDisplayEnt& ent);
