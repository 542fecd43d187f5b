#pragma once

#include "platform/kit/Ref.h"
#include "platform/model/entities/CHatchType.h"
#include "platform/model/entities/IBlockQuery.h"
#include "platform/model/entities/TEntKind.h"

namespace qor {

class CBlock;
class CObjectFactory;

// The definition of a hatch: boundaries, pattern, its scale and angle, the island style, and the seed point
// the user picked; the hatch's block is generated from it.
struct THatchDef
{
    CHatchBdryCollection boundaries;
    CHatchType pattern;
    double scale = 1.0;
    double angle = 0.0;
    std::uint32_t islandStyle = 0; // 0 normal (alternate), 1 outer only, 2 ignore islands
    double elevation = 0.0;
    krt::geom::PNT_2D seedPnt;
    friend bool operator==(const THatchDef&, const THatchDef&) = default;
};

// A hatch in its own system: its definition, and an anonymous block at the origin generated from it (the
// pattern lines clipped to the boundaries, or the solid fill). The block's entities lie in a private table
// and announce nothing; the display visits them as the hatch's.
class CEntHatch final : public TEntKind<CEntHatch, CEnt, EntType::Hatch>, public IBlockQuery
{
public:
    const THatchDef& GetDef() const noexcept { return m_def; }
    // Sets the definition and regenerates the block.
    void SetDef(const THatchDef& def, CObjectFactory* factory = nullptr);
    void SetPnt(const krt::geom::PNT_2D& seed);
    // Regenerates the block from the definition. False when the pattern was cut at the entity limit (the
    // block then holds the first part of it).
    bool Redefine(CObjectFactory* factory = nullptr);
    // True when the last generation stopped at the limit.
    bool WasCut() const noexcept { return m_cut; }

    CBlock* GetBlock() const override { return m_block.get(); }
    const IBlockQuery* GetBlockQuery() const override { return this; }
    krt::geom::Matrix44 GetPlacement(double pixelSize = 1.0) const override;
    krt::geom::Matrix44 GetCellMatrix(std::uint32_t cell, double pixelSize = 1.0) const override;

private:
    friend class TEntKind<CEntHatch, CEnt, EntType::Hatch>;
    friend class CObjectFactory;
    CEntHatch();
    CEntHatch(const CEntHatch& other);
    ~CEntHatch() override;
    void AssignValues(const CEntHatch& other);
    bool EqualValues(const CEntHatch& other) const { return m_def == other.m_def; }

    THatchDef m_def;
    krt::Ref<CBlock> m_block;
    bool m_cut = false;
};

} // namespace qor
