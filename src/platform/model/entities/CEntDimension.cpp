#include "platform/model/entities/CEntDimension.h"

#include "platform/model/build/DimensionBuilder.h"
#include "platform/model/build/dimension/DimGeometry.h"
#include "platform/model/build/dimension/DimStyleFields.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CStyle.h"

#include <cmath>

namespace qor {

namespace {

constexpr std::string_view kValueMark = "<>";

} // namespace

CEntDimension::CEntDimension() = default;

CEntDimension::CEntDimension(const CEntDimension& other)
    : CEnt(other), IBlockQuery(other), m_style(other.m_style), m_text(other.m_text), m_textPnt(other.m_textPnt),
      m_textMoved(other.m_textMoved), m_block(other.m_block), m_overrides(other.m_overrides),
      m_textRotation(other.m_textRotation)
{
    HoldStyleItems();
}

CEntDimension::~CEntDimension() = default;

void CEntDimension::HoldStyleItems()
{
    const TDimStyle& data = m_style.GetData();
    m_heldItems[0] = krt::Ref<ITableItem>(data.textStyle);
    m_heldItems[1] = krt::Ref<ITableItem>(data.arrowBlock1);
    m_heldItems[2] = krt::Ref<ITableItem>(data.arrowBlock2);
}

void CEntDimension::ChangeStyle(CDimStyle* base, const TDimStyle& data, std::uint64_t overrides)
{
    const bool counts = CountsUses();
    if (counts)
        CountKindUses(-1);
    m_style = COverriddenDimStyle(base, data);
    m_overrides = overrides;
    HoldStyleItems();
    if (counts)
        CountKindUses(+1);
}

void CEntDimension::SetBaseDimStyle(CDimStyle* style)
{
    SetBaseDimStyle(nullptr, style);
}

void CEntDimension::SetBaseDimStyle(CObjectFactory* factory, CDimStyle* style)
{
    CModifyingEnt scope(*this);
    // The overridden fields keep their values; every other field follows the new base.
    const TDimStyle base = style ? style->GetData() : m_style.GetData();
    const TDimStyle data = MergeDimStyleFields(base, m_style.GetData(), m_overrides);
    ChangeStyle(style, data, style ? DiffDimStyleFields(base, data) : 0);
    Rebuild(factory);
}

void CEntDimension::OverrideDimStyle(const TDimStyle& data)
{
    OverrideDimStyle(nullptr, data);
}

void CEntDimension::OverrideDimStyle(CObjectFactory* factory, const TDimStyle& data)
{
    CModifyingEnt scope(*this);
    CDimStyle* base = m_style.GetBaseDimStyle();
    ChangeStyle(base, data, base ? DiffDimStyleFields(base->GetData(), data) : 0);
    Rebuild(factory);
}

void CEntDimension::SetTextEntered(const krt::String& text)
{
    SetTextEntered(nullptr, text);
}

void CEntDimension::SetTextEntered(CObjectFactory* factory, const krt::String& text)
{
    CModifyingEnt scope(*this);
    m_text = text;
    Rebuild(factory);
}

void CEntDimension::SetTextPnt(const krt::geom::PNT_3D& point)
{
    SetTextPlacement(point, true);
}

void CEntDimension::SetTextPlacement(const krt::geom::PNT_3D& point, bool moved)
{
    CModifyingEnt scope(*this);
    PlaceText(point, moved);
    Rebuild();
}

void CEntDimension::PlaceText(const krt::geom::PNT_3D& point, bool moved)
{
    m_textPnt = point;
    m_textMoved = moved;
}

krt::String CEntDimension::GetDisplayText() const
{
    const TDimStyle& style = m_style.GetData();
    const double measured = GetMeasurement();
    krt::String value = GetType() == EntType::DimAngular3Pt ? FormatDimAngularValue(measured, style)
                                                            : FormatDimLinearValue(measured, style);
    if (m_text.IsEmpty())
        return value;
    return m_text.Replace(kValueMark, value);
}

void CEntDimension::Rebuild(CObjectFactory* factory)
{
    CModifyingEnt scope(*this);
    // The base style may have changed since the overrides were set: its fields come in again.
    if (CDimStyle* base = m_style.GetBaseDimStyle()) {
        const TDimStyle data = MergeDimStyleFields(base->GetData(), m_style.GetData(), m_overrides);
        if (!(data == m_style.GetData()))
            ChangeStyle(base, data, DiffDimStyleFields(base->GetData(), data));
    }
    // A fresh block each time: clones and mementos may share the previous one, which stays as it was.
    krt::Ref<CBlock> block = CBlock::Create("*D", {}, 0, GetDimDocument(*this), true);
    const TDimPictureResult result = BuildDimensionPicture(*this, *block, factory);
    if (!m_textMoved)
        m_textPnt = result.textPnt;
    m_textRotation = result.textRotation;
    m_block = std::move(block);
}

void CEntDimension::SetBlock(CBlock* block)
{
    CModifyingEnt scope(*this);
    m_block = krt::Ref<CBlock>(block);
}

krt::geom::Matrix44 CEntDimension::GetPlacement(double pixelSize) const
{
    return GetCellMatrix(0, pixelSize);
}

krt::geom::Matrix44 CEntDimension::GetCellMatrix(std::uint32_t, double) const
{
    // The block is generated in world coordinates about the origin, so it is placed as it is.
    return krt::geom::Matrix44::Identity();
}

void CEntDimension::AssignDimension(const CEntDimension& other)
{
    m_style = other.m_style;
    m_overrides = other.m_overrides;
    m_text = other.m_text;
    m_textPnt = other.m_textPnt;
    m_textMoved = other.m_textMoved;
    m_textRotation = other.m_textRotation;
    m_block = other.m_block;
    HoldStyleItems();
}

bool CEntDimension::EqualDimension(const CEntDimension& other) const
{
    // The block is made from the rest, so it is not compared.
    return m_style == other.m_style && m_overrides == other.m_overrides && m_text == other.m_text &&
           m_textPnt == other.m_textPnt && m_textMoved == other.m_textMoved;
}

void CEntDimension::CountKindUses(int delta) const
{
    if (CDimStyle* base = m_style.GetBaseDimStyle())
        base->AddUse(delta);
    for (const krt::Ref<ITableItem>& item : m_heldItems)
        if (item)
            item->AddUse(delta);
}

// --- linear

void CEntDimensionLinear::SetDimension(const krt::geom::PNT_3D& ext1, const krt::geom::PNT_3D& ext2,
                                       const krt::geom::PNT_3D& dimLine, double angle)
{
    CModifyingEnt scope(*this);
    m_ext1 = ext1;
    m_ext2 = ext2;
    m_dimLine = dimLine;
    m_angle = angle;
    Rebuild();
}

void CEntDimensionLinear::SetDimension(CObjectFactory* factory, bool textMoved, const krt::geom::PNT_3D& ext1,
                                       const krt::geom::PNT_3D& ext2, const krt::geom::PNT_3D& dimLine,
                                       const krt::geom::PNT_3D& textPnt)
{
    CModifyingEnt scope(*this);
    m_ext1 = ext1;
    m_ext2 = ext2;
    m_dimLine = dimLine;
    PlaceText(textPnt, textMoved);
    Rebuild(factory);
}

double CEntDimensionLinear::GetMeasurement() const
{
    return GetDimLinearDistance(GetEcs(), m_ext1, m_ext2, m_angle);
}

void CEntDimensionLinear::AssignValues(const CEntDimensionLinear& other)
{
    AssignDimension(other);
    m_ext1 = other.m_ext1;
    m_ext2 = other.m_ext2;
    m_dimLine = other.m_dimLine;
    m_angle = other.m_angle;
}

bool CEntDimensionLinear::EqualValues(const CEntDimensionLinear& other) const
{
    return EqualDimension(other) && m_ext1 == other.m_ext1 && m_ext2 == other.m_ext2 && m_dimLine == other.m_dimLine &&
           m_angle == other.m_angle;
}

// --- aligned

void CEntDimensionAligned::SetDimension(const krt::geom::PNT_3D& ext1, const krt::geom::PNT_3D& ext2,
                                        const krt::geom::PNT_3D& dimLine)
{
    CModifyingEnt scope(*this);
    m_ext1 = ext1;
    m_ext2 = ext2;
    m_dimLine = dimLine;
    Rebuild();
}

void CEntDimensionAligned::SetDimension(CObjectFactory* factory, bool textMoved, const krt::geom::PNT_3D& ext1,
                                        const krt::geom::PNT_3D& ext2, const krt::geom::PNT_3D& dimLine,
                                        const krt::geom::PNT_3D& textPnt)
{
    CModifyingEnt scope(*this);
    m_ext1 = ext1;
    m_ext2 = ext2;
    m_dimLine = dimLine;
    PlaceText(textPnt, textMoved);
    Rebuild(factory);
}

double CEntDimensionAligned::GetLinearAngle() const
{
    const krt::geom::VECTOR_3D delta = GetEcs().VectorToRefSys(m_ext2 - m_ext1);
    return std::hypot(delta.x, delta.y) > 0.0 ? std::atan2(delta.y, delta.x) : 0.0;
}

double CEntDimensionAligned::GetMeasurement() const
{
    return GetDimLinearDistance(GetEcs(), m_ext1, m_ext2, GetLinearAngle());
}

void CEntDimensionAligned::AssignValues(const CEntDimensionAligned& other)
{
    AssignDimension(other);
    m_ext1 = other.m_ext1;
    m_ext2 = other.m_ext2;
    m_dimLine = other.m_dimLine;
}

bool CEntDimensionAligned::EqualValues(const CEntDimensionAligned& other) const
{
    return EqualDimension(other) && m_ext1 == other.m_ext1 && m_ext2 == other.m_ext2 && m_dimLine == other.m_dimLine;
}

// --- angular

void CEntDimensionAngular3Pt::SetDimension(const krt::geom::PNT_3D& vertex, const krt::geom::PNT_3D& p1,
                                           const krt::geom::PNT_3D& p2, const krt::geom::PNT_3D& arcPnt)
{
    CModifyingEnt scope(*this);
    m_vertex = vertex;
    m_p1 = p1;
    m_p2 = p2;
    m_arc = arcPnt;
    Rebuild();
}

void CEntDimensionAngular3Pt::SetDimension(CObjectFactory* factory, bool textMoved, const krt::geom::PNT_3D& vertex,
                                           const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& p2,
                                           const krt::geom::PNT_3D& arcPnt, const krt::geom::PNT_3D& textPnt)
{
    CModifyingEnt scope(*this);
    m_vertex = vertex;
    m_p1 = p1;
    m_p2 = p2;
    m_arc = arcPnt;
    PlaceText(textPnt, textMoved);
    Rebuild(factory);
}

double CEntDimensionAngular3Pt::GetMeasurement() const
{
    return GetDimAngularArc(GetEcs(), m_vertex, m_p1, m_p2, m_arc).sweep;
}

void CEntDimensionAngular3Pt::AssignValues(const CEntDimensionAngular3Pt& other)
{
    AssignDimension(other);
    m_vertex = other.m_vertex;
    m_p1 = other.m_p1;
    m_p2 = other.m_p2;
    m_arc = other.m_arc;
}

bool CEntDimensionAngular3Pt::EqualValues(const CEntDimensionAngular3Pt& other) const
{
    return EqualDimension(other) && m_vertex == other.m_vertex && m_p1 == other.m_p1 && m_p2 == other.m_p2 &&
           m_arc == other.m_arc;
}

} // namespace qor
