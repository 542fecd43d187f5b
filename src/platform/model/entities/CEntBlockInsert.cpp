#include "platform/model/entities/CEntBlockInsert.h"

#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/CBlock.h"

#include <algorithm>
#include <cmath>

namespace qor {

using krt::geom::Matrix44;

Matrix44 FillInsertMatrix(const krt::geom::PNT_3D& base, const TInsertPlacement& placement,
                          const krt::geom::VECTOR_3D& extrusion, double unitScale)
{
    const Matrix44 toBase = Matrix44::Translation({-base.x, -base.y, -base.z});
    const Matrix44 scale =
        Matrix44::Scaling(placement.scaleX * unitScale, placement.scaleY * unitScale, placement.scaleZ * unitScale);
    const Matrix44 rotate = Matrix44::RotationZ(placement.rotation);
    const Matrix44 place = Matrix44::Translation({placement.insertPnt.x, placement.insertPnt.y, placement.insertPnt.z});
    const Matrix44 toWorld = krt::geom::CEcs(extrusion).GetToWorldMatrix();
    return toBase * scale * rotate * place * toWorld;
}

Matrix44 FillInvertedInsertMatrix(const krt::geom::PNT_3D& base, const TInsertPlacement& placement,
                                  const krt::geom::VECTOR_3D& extrusion, double unitScale)
{
    return FillInsertMatrix(base, placement, extrusion, unitScale).Inverse().value_or(Matrix44::Identity());
}

CEntBlockInsert::CEntBlockInsert() = default;

CEntBlockInsert::CEntBlockInsert(const CEntBlockInsert& other)
    : CEnt(other), IBlockQuery(other), m_block(other.m_block), m_placement(other.m_placement)
{
    for (const krt::Ref<CEntAttrib>& attrib : other.m_attribs) {
        krt::Ref<CEntAttrib> copy = attrib->CloneAs<CEntAttrib>();
        copy->m_owner = this;
        m_attribs.push_back(std::move(copy));
    }
}

CEntBlockInsert::~CEntBlockInsert()
{
    for (const krt::Ref<CEntAttrib>& attrib : m_attribs)
        attrib->m_owner = nullptr;
}

namespace {

// An insert inside a block may not come to show that block, at any depth.
void VerifyNoCycle(const CEntBlockInsert& insert, const CBlock* block)
{
    if (block && insert.IsInserted())
        if (const CBlock* owner = insert.GetEntTable()->GetBlock(); owner && block->DependsOn(*owner))
            throw CCyclicGraphException();
}

} // namespace

void CEntBlockInsert::SetBlock(CBlock* block)
{
    if (block == m_block.get())
        return;
    VerifyNoCycle(*this, block);
    CModifyingEnt scope(*this);
    if (CountsUses()) {
        if (m_block)
            m_block->AddUse(-1);
        if (block)
            block->AddUse(+1);
    }
    m_block = krt::Ref<CBlock>(block);
}

void CEntBlockInsert::SetInsertPnt(const krt::geom::PNT_3D& point)
{
    CModifyingEnt scope(*this);
    m_placement.insertPnt = point;
}

void CEntBlockInsert::SetPlacementValues(const TInsertPlacement& placement)
{
    CModifyingEnt scope(*this);
    m_placement = placement;
}

void CEntBlockInsert::SetInsert(CBlock* block, const TInsertPlacement& placement)
{
    VerifyNoCycle(*this, block);
    CModifyingEnt scope(*this);
    SetBlock(block);
    m_placement = placement;
}

Matrix44 CEntBlockInsert::GetPlacement(double pixelSize) const
{
    return GetCellMatrix(0, pixelSize);
}

std::uint32_t CEntBlockInsert::GetNoCells() const
{
    return std::max<std::uint32_t>(1, m_placement.columns) * std::max<std::uint32_t>(1, m_placement.rows);
}

Matrix44 CEntBlockInsert::GetCellMatrix(std::uint32_t cell, double pixelSize) const
{
    const double unit = GetUnitScale(pixelSize);
    const krt::geom::PNT_3D base = m_block ? m_block->GetBasePoint() : krt::geom::PNT_3D{};
    Matrix44 matrix = FillInsertMatrix(base, m_placement, GetExtrusion(), unit);
    if (cell == 0)
        return matrix;
    // Cells step along the rotated block axes, in the insert's own system.
    const std::uint32_t columns = std::max<std::uint32_t>(1, m_placement.columns);
    // The cell's column and row are whole numbers: the division is meant to truncate.
    const std::uint32_t column = cell % columns, row = cell / columns;
    const double dx = column * m_placement.columnSpacing * unit;
    const double dy = row * m_placement.rowSpacing * unit;
    const double c = std::cos(m_placement.rotation);
    const double s = std::sin(m_placement.rotation);
    const krt::geom::VECTOR_3D step =
        krt::geom::CEcs(GetExtrusion()).VectorToWorld({dx * c - dy * s, dx * s + dy * c, 0.0});
    return matrix * Matrix44::Translation(step);
}

void CEntBlockInsert::AddAttrib(CEntAttrib* attrib)
{
    if (!attrib || attrib->m_owner)
        return;
    CModifyingEnt scope(*this);
    attrib->m_owner = this;
    m_attribs.emplace_back(attrib);
    if (CountsUses())
        attrib->CountUses(+1);
}

bool CEntBlockInsert::RemoveAttrib(CEntAttrib* attrib)
{
    const auto found = std::find(m_attribs.begin(), m_attribs.end(), attrib);
    if (found == m_attribs.end())
        return false;
    CModifyingEnt scope(*this);
    if (CountsUses())
        attrib->CountUses(-1);
    krt::Ref<CEntAttrib> keep = *found;
    m_attribs.erase(found);
    attrib->m_owner = nullptr;
    return true;
}

void CEntBlockInsert::CountKindUses(int delta) const
{
    if (m_block)
        m_block->AddUse(delta);
    for (const krt::Ref<CEntAttrib>& attrib : m_attribs)
        attrib->CountUses(delta);
}

void CEntBlockInsert::AssignInsert(const CEntBlockInsert& other)
{
    m_block = other.m_block;
    m_placement = other.m_placement;
    // The attributes are restored in place where the tags line up, so that holders of them stay valid.
    std::vector<krt::Ref<CEntAttrib>> attribs;
    for (std::size_t i = 0; i < other.m_attribs.size(); ++i) {
        const CEntAttrib& saved = *other.m_attribs[i];
        krt::Ref<CEntAttrib> attrib;
        if (i < m_attribs.size()) {
            // Detached while written: the caller counts the uses of the whole insert.
            attrib = m_attribs[i];
            attrib->m_owner = nullptr;
            attrib->AssignValues(saved);
            attrib->AssignCommon(saved);
            attrib->m_owner = this;
        } else {
            attrib = saved.CloneAs<CEntAttrib>();
            attrib->m_owner = this;
        }
        attribs.push_back(std::move(attrib));
    }
    for (std::size_t i = other.m_attribs.size(); i < m_attribs.size(); ++i)
        m_attribs[i]->m_owner = nullptr;
    m_attribs = std::move(attribs);
}

bool CEntBlockInsert::EqualInsert(const CEntBlockInsert& other) const
{
    if (m_block != other.m_block || !(m_placement == other.m_placement) || m_attribs.size() != other.m_attribs.size())
        return false;
    for (std::size_t i = 0; i < m_attribs.size(); ++i)
        if (!m_attribs[i]->IsEqualTo(*other.m_attribs[i]))
            return false;
    return true;
}

void CEntFixedInsert::SetSize(double sizeX, double sizeY)
{
    CModifyingEnt scope(*this);
    m_sizeX = sizeX;
    m_sizeY = sizeY;
}

void CEntFixedInsert::AssignValues(const CEntFixedInsert& other)
{
    AssignInsert(other);
    m_sizeX = other.m_sizeX;
    m_sizeY = other.m_sizeY;
}

bool CEntFixedInsert::EqualValues(const CEntFixedInsert& other) const
{
    return EqualInsert(other) && m_sizeX == other.m_sizeX && m_sizeY == other.m_sizeY;
}

} // namespace qor
