#pragma once

#include "platform/kit/Ref.h"
#include "platform/model/entities/CHatchType.h"
#include "platform/model/entities/IBlockQuery.h"
#include "platform/model/entities/TEntKind.h"

namespace qor {

class CBlock;
class CData;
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

    // The definition's parts. The setters store without regenerating: transform visitors move the block's
    // entities themselves and then the definition after them.
    const CHatchType* GetHatchType() const noexcept { return &m_def.pattern; }
    double GetScale() const noexcept { return m_def.scale; }
    double GetAngle() const noexcept { return m_def.angle; }
    double GetElevation() const noexcept { return m_def.elevation; }
    const CHatchBdryCollection& GetBdrys() const noexcept { return m_def.boundaries; }
    void SetScale(double scale);
    void SetAngle(double angle);
    void SetElevation(double elevation);
    // A point of a boundary (CHatchBdryCollection::SetPnt).
    void SetPnt(std::uint32_t bdry, std::uint32_t index, const krt::geom::PNT_2D& pnt);
    // Regenerates the block in the drawing data with a new pattern, scale and angle, or with the current
    // ones; cut tells whether the pattern was cut at the entity limit.
    void Redefine(CData* data, double scale, double angle, const CHatchType* pattern, bool& cut);
    void Redefine(CData* data, bool& cut);
    // True when the last generation stopped at the limit.
    bool WasCut() const noexcept { return m_cut; }

    // The generated block; a copy generates its own on first use (mementos never need one).
    CBlock* GetBlock() const override;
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
    // Gives the hatch a fresh private block of that drawing data when its block belongs to another.
    void UseData(CData* data);
    friend krt::Ref<CEntHatch> CreateEntHatch(CData*, const CHatchType&, double, double, double,
                                              const CHatchBdryCollection&, bool&);
    friend krt::Ref<CEntHatch> CreateEntHatch(CData*, CBlock*, const CHatchType&, double, double, double,
                                              const CHatchBdryCollection&);
    // Fills the block from the definition; a hatch without boundaries (read from a file with its pattern
    // entities only) keeps the entities it has, or takes copies of source's.
    void Rebuild(CObjectFactory* factory, const CEntHatch* source);

    THatchDef m_def;
    krt::Ref<CBlock> m_block;
    bool m_cut = false;
    mutable bool m_pending = false; // the block is still to be generated from the definition
};

// A new hatch (one reference, the caller's) of the pattern over the boundaries, its block generated in the
// drawing data (its object factory, layer 0 and continuous linetype); cut tells whether the pattern was cut
// at the entity limit.
krt::Ref<CEntHatch> CreateEntHatch(CData* data, const CHatchType& pattern, double scale, double angle, double elevation,
                                   const CHatchBdryCollection& boundaries, bool& cut);
// A hatch on a block generated already (CreateHatch, or the pattern entities of a file), which it keeps.
krt::Ref<CEntHatch> CreateEntHatch(CData* data, CBlock* block, const CHatchType& pattern, double scale, double angle,
                                   double elevation, const CHatchBdryCollection& boundaries);
// A private anonymous hatch block of that name generated in the drawing data, or null when there are no
// boundaries to generate it from; cut tells whether the pattern was cut at the entity limit.
krt::Ref<CBlock> CreateHatch(const krt::String& name, const CHatchType& pattern, double scale, double angle,
                             double elevation, const CHatchBdryCollection& boundaries, CData* data, bool& cut);

} // namespace qor
