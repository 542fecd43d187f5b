#pragma once

#include "platform/kit/Ref.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/IBlockQuery.h"
#include "platform/model/entities/TEntKind.h"

#include <vector>

namespace qor {

class CBlock;
class CEntAttrib;

// The placement of a block: insertion point in the insert's own system, scales (negative ones mirror),
// rotation about the extrusion, and an array of columns and rows.
struct TInsertPlacement
{
    krt::geom::PNT_3D insertPnt;
    double scaleX = 1.0;
    double scaleY = 1.0;
    double scaleZ = 1.0;
    double rotation = 0.0;
    std::uint16_t columns = 1;
    std::uint16_t rows = 1;
    double columnSpacing = 0.0;
    double rowSpacing = 0.0;
    friend bool operator==(const TInsertPlacement&, const TInsertPlacement&) = default;
};

// What inserts and fixed inserts share: a block, its placement and the attributes, which the insert owns
// (deep copies in clones and mementos).
class CEntBlockInsert : public CEnt, public IBlockQuery
{
public:
    CBlock* GetBlock() const override { return m_block.get(); }
    void SetBlock(CBlock* block);
    const TInsertPlacement& GetPlacementValues() const noexcept { return m_placement; }
    const krt::geom::PNT_3D& GetInsertPnt() const noexcept { return m_placement.insertPnt; }
    void SetInsertPnt(const krt::geom::PNT_3D& point);
    void SetPlacementValues(const TInsertPlacement& placement);
    // Block and placement at once.
    void SetInsert(CBlock* block, const TInsertPlacement& placement);

    const IBlockQuery* GetBlockQuery() const override { return this; }
    krt::geom::Matrix44 GetPlacement(double pixelSize = 1.0) const override;
    std::uint32_t GetNoCells() const override;
    krt::geom::Matrix44 GetCellMatrix(std::uint32_t cell, double pixelSize = 1.0) const override;

    // --- attributes, in order
    std::uint32_t GetNoAttribs() const noexcept { return static_cast<std::uint32_t>(m_attribs.size()); }
    CEntAttrib* GetAttrib(std::uint32_t index) const { return m_attribs.at(index).get(); }
    // Takes a reference of its own; the attribute must belong to no insert.
    void AddAttrib(CEntAttrib* attrib);
    bool RemoveAttrib(CEntAttrib* attrib);

protected:
    CEntBlockInsert();
    CEntBlockInsert(const CEntBlockInsert& other);
    ~CEntBlockInsert() override;
    void AssignInsert(const CEntBlockInsert& other);
    bool EqualInsert(const CEntBlockInsert& other) const;
    void CountKindUses(int delta) const override;
    // The scale of block units: 1 for inserts, the pixel size for fixed inserts.
    virtual double GetUnitScale(double pixelSize) const
    {
        (void)pixelSize;
        return 1.0;
    }

    krt::Ref<CBlock> m_block;
    TInsertPlacement m_placement;
    std::vector<krt::Ref<CEntAttrib>> m_attribs;
};

// A block reference.
class CEntInsert final : public TEntKind<CEntInsert, CEntBlockInsert, EntType::Insert>
{
private:
    friend class TEntKind<CEntInsert, CEntBlockInsert, EntType::Insert>;
    friend class CObjectFactory;
    CEntInsert() = default;
    CEntInsert(const CEntInsert&) = default;
    void AssignValues(const CEntInsert& other) { AssignInsert(other); }
    bool EqualValues(const CEntInsert& other) const { return EqualInsert(other); }
};

// A block reference drawn at a fixed size on screen: its block is measured in pixels.
class CEntFixedInsert final : public TEntKind<CEntFixedInsert, CEntBlockInsert, EntType::FixedInsert>
{
public:
    bool IsEntFixed() const override { return true; }
    // The two size values it keeps (width and height in pixels of its symbol).
    double GetSizeX() const noexcept { return m_sizeX; }
    double GetSizeY() const noexcept { return m_sizeY; }
    void SetSize(double sizeX, double sizeY);

protected:
    double GetUnitScale(double pixelSize) const override { return pixelSize; }

private:
    friend class TEntKind<CEntFixedInsert, CEntBlockInsert, EntType::FixedInsert>;
    friend class CObjectFactory;
    CEntFixedInsert() = default;
    CEntFixedInsert(const CEntFixedInsert&) = default;
    void AssignValues(const CEntFixedInsert& other);
    bool EqualValues(const CEntFixedInsert& other) const;

    double m_sizeX = 0.0;
    double m_sizeY = 0.0;
};

// Walks the attributes of an insert in order; null at the end.
class CAttribIterator
{
public:
    explicit CAttribIterator(const CEntBlockInsert& insert) : m_insert(insert) {}
    CEntAttrib* GetNext() { return m_next < m_insert.GetNoAttribs() ? m_insert.GetAttrib(m_next++) : nullptr; }

private:
    const CEntBlockInsert& m_insert;
    std::uint32_t m_next = 0;
};

// The row-vector matrix of a placement: scale, rotate, translate to the insertion point, then from the
// entity's own system to world; the block's base point is subtracted first.
krt::geom::Matrix44 FillInsertMatrix(const krt::geom::PNT_3D& base, const TInsertPlacement& placement,
                                     const krt::geom::VECTOR_3D& extrusion, double unitScale = 1.0);
// Its inverse (world to block), or identity when a scale is 0.
krt::geom::Matrix44 FillInvertedInsertMatrix(const krt::geom::PNT_3D& base, const TInsertPlacement& placement,
                                             const krt::geom::VECTOR_3D& extrusion, double unitScale = 1.0);

} // namespace qor
