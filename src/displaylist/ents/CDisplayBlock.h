#pragma once
#include "displaylist/manager/CDisplayList.h"
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"

#include <memory>

class CDisplayListManager;
class CDisplayListVisitor;
namespace displaylist {
struct TDrawContext;
}
namespace qor {
class CBlock;
class CEnt;
} // namespace qor

// The display list of one appearance of a block (extrusion, scale, rotation, origin shift), shared by every
// insert that shows it that way: built once, found again by its key's hash in the manager's block cache, and
// dropped from the cache when its last insert releases it.
class CDisplayBlock final : public krt::IRefCounter
{
public:
    // What makes two appearances the same list.
    struct TKey
    {
        const qor::CBlock* block = nullptr;
        krt::geom::VECTOR_3D extrusion{0.0, 0.0, 1.0};
        krt::geom::VECTOR_3D scale{1.0, 1.0, 1.0};
        double rotation = 0.0;
        bool originShifted = false;
        friend bool operator==(const TKey&, const TKey&) = default;
    };
    struct THash
    {
        std::size_t operator()(const TKey& key) const noexcept;
    };

    CDisplayBlock(const TKey& key, const krt::geom::Matrix44& matrix, std::unique_ptr<CDisplayList> list,
                  CDisplayListManager* manager);

    const TKey& GetKey() const noexcept { return m_key; }
    const qor::CBlock* GetBlock() const noexcept { return m_key.block; }
    const krt::geom::Matrix44& GetMatrix() const noexcept { return m_matrix; }
    const krt::geom::RECT_2D& GetRegion() const noexcept { return m_region; }
    bool IsOriginShifted() const noexcept { return m_key.originShifted; }
    CDisplayList& GetList() const noexcept { return *m_list; }
    bool HasShadeableEnts() const;
    // The list drawn nested (never interrupted), by-block entities in the insert's colour.
    void Draw(displaylist::TDrawContext& ctx, bool highlight, std::uint16_t byBlockColour) const;

private:
    ~CDisplayBlock() override; // leaves the manager's cache

    TKey m_key;
    krt::geom::Matrix44 m_matrix; // scale and rotation about the block's base point
    krt::geom::RECT_2D m_region;  // union of the list's regions
    std::unique_ptr<CDisplayList> m_list;
    CDisplayListManager* m_manager;
};

// The appearance of an insert, built or found in the cache; null and ok false when it cannot be built.
krt::Ref<CDisplayBlock> BuildDisplayBlock(CDisplayListManager& manager, qor::CEnt& insert, double pixelSize,
                                          CDisplayListVisitor& visitor, bool& ok);
bool IsSameDisplayBlock(const CDisplayBlock& a, const CDisplayBlock& b);
// An insert that cannot share a block list (arrays with attributes, nested fixed inserts...).
bool IsComplexInsert(const qor::CEnt& insert);
