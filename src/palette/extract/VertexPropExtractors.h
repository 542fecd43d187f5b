#pragma once

#include "palette/extract/CQUORPropExtractor.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"

#include <algorithm>

// The extractors of entities made of vertices: a selector row chooses the current vertex, whose rows follow
// it. The selector and the vertex rows are shown for one entity only (the single-entity flag).
template <class Self, class Ent>
class TVertexPropExtractor : public TEntKindPropExtractor<Self, Ent>
{
public:
    TVertexPropExtractor(CQUOR* document, CQUORPropertyTypes* types, qor::CEnt* ent, bool singleEntity)
        : TEntKindPropExtractor<Self, Ent>(document, types, ent), m_single(singleEntity)
    {}

    bool IsSingle() const noexcept { return m_single; }
    // The current vertex, never beyond the last one the entity has now.
    std::uint32_t Vertex() const
    {
        const std::uint32_t count = static_cast<const Self&>(*this).VertexCount();
        return count == 0 ? 0 : std::min(m_vertex, count - 1);
    }
    void SetVertex(std::uint32_t vertex) noexcept { m_vertex = vertex; }

protected:
    std::uint32_t m_vertex = 0;
    bool m_single;
};

// A 2D polyline: the current vertex with its segment widths, the global width, elevation, area, length,
// closure and linetype generation, and the alignment data that a road user type answers.
class CQUOREntPolyline2DPropExtractor final
    : public TVertexPropExtractor<CQUOREntPolyline2DPropExtractor, qor::CEntPolyline2D>
{
public:
    // The alignment rows of one selected group of elements are shown as for one entity.
    CQUOREntPolyline2DPropExtractor(CQUOR* document, CQUORPropertyTypes* types, qor::CEnt* ent, bool singleEntity);
    void Exchange(krt::CPropertyExchange& exchange) override;
    static std::span<const TPropertyRow<CQUOREntPolyline2DPropExtractor>> Rows();
    std::uint32_t VertexCount() const { return Entity().GetNoCtrlPnts(); }
};

class CQUOREntPolyline3DPropExtractor final
    : public TVertexPropExtractor<CQUOREntPolyline3DPropExtractor, qor::CEntPolyline3D>
{
public:
    using TVertexPropExtractor::TVertexPropExtractor;
    static std::span<const TPropertyRow<CQUOREntPolyline3DPropExtractor>> Rows();
    std::uint32_t VertexCount() const { return Entity().GetNoCtrlPnts(); }
};

class CQUOREnt3DFacePropExtractor final : public TVertexPropExtractor<CQUOREnt3DFacePropExtractor, qor::CEnt3DFace>
{
public:
    using TVertexPropExtractor::TVertexPropExtractor;
    static std::span<const TPropertyRow<CQUOREnt3DFacePropExtractor>> Rows();
    static std::uint32_t VertexCount() { return 4; }
};

class CQUOREntSolidPropExtractor final : public TVertexPropExtractor<CQUOREntSolidPropExtractor, qor::CEntSolid>
{
public:
    using TVertexPropExtractor::TVertexPropExtractor;
    static std::span<const TPropertyRow<CQUOREntSolidPropExtractor>> Rows();
    static std::uint32_t VertexCount() { return 4; }
};

class CQUOREntPolygonPropExtractor final : public TVertexPropExtractor<CQUOREntPolygonPropExtractor, qor::CEntPolygon>
{
public:
    using TVertexPropExtractor::TVertexPropExtractor;
    static std::span<const TPropertyRow<CQUOREntPolygonPropExtractor>> Rows();
    std::uint32_t VertexCount() const { return Entity().GetNoCtrlPnts(); }
};

// The length and area of a 2D polyline over its visible vertices, in its own plane.
double Polyline2DLength(const qor::CEntPolyline2D& polyline);
double Polyline2DArea(const qor::CEntPolyline2D& polyline);
// The signed area between a bulged segment's arc and its chord (positive for a positive bulge).
double BulgeSegmentArea(const krt::geom::PNT_2D& start, const krt::geom::PNT_2D& end, double bulge);

// The records that the road rows exchange with the entity's user type: the entity, then the value.
template <class T>
struct TUserTypeRecord
{
    qor::CEnt* ent = nullptr;
    T value{};
};

// The codes of those exchanges.
namespace roadcode {
constexpr std::uint32_t Chainage = 1, Length = 2, Azimuth = 3, StartX = 4, StartY = 5, EndX = 6, EndY = 7;
constexpr std::uint32_t CurveRadius = 11, SetCurveRadius = 12, CurveAngle = 13, CurveCenterX = 14, CurveCenterY = 15,
                        CurveRadiusEditable = 16;
constexpr std::uint32_t ClothoidA = 21, SetClothoidA = 22, ClothoidN = 23, SetClothoidN = 24, ClothoidRadius = 25,
                        ClothoidEditable = 26;
constexpr std::uint32_t ContA = 31, ContN = 32, ContStartRadius = 33, ContEndRadius = 34;
constexpr std::uint32_t ProfileCode = 51, ProfileDesc = 52, ProfileEditable = 53, SetProfileCode = 54,
                        ProfileCodes = 55;
} // namespace roadcode
