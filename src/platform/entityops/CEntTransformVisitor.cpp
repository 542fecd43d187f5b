#include "platform/entityops/CEntTransformVisitor.h"

#include "platform/geometry/Arc.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/tables/CBlock.h"

#include "platform/geometry/PntCld.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntPntCld.h"

#include <array>
#include <cmath>
#include <utility>
#include <vector>

namespace qor {

using krt::geom::CEcs;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

namespace {

// Lengths within this relative tolerance of one another count as equal when a shape must be kept.
constexpr double kShapeTolerance = 1e-9;

// What a map does to the plane of an entity's own system: the rebuilt system, the map from the old system's
// coordinates to the new one's, and whether the plane keeps its shapes (a similarity within the plane).
class CPlaneMap
{
public:
    CPlaneMap(const CAffineMap& map, const VECTOR_3D& extrusion) : m_old(extrusion)
    {
        const VECTOR_3D x = map.Vector(m_old.GetXAxis());
        const VECTOR_3D y = map.Vector(m_old.GetYAxis());
        m_scale = x.Norm();
        m_mirrored = map.Determinant() < 0.0;
        m_conformal = m_scale > 0.0 && std::isfinite(m_scale) &&
                      std::abs(y.Norm() - m_scale) <= m_scale * kShapeTolerance &&
                      std::abs(x.Dot(y)) <= m_scale * m_scale * kShapeTolerance;
        VECTOR_3D normal = x.Cross(y);
        if (m_mirrored)
            normal = -normal;
        // A normal the map keeps is kept bit for bit, so the system and its coordinates stay exact.
        const VECTOR_3D unit = extrusion.Normalized();
        if (!normal.Normalize() || (normal - unit).Norm() <= 1e-12)
            normal = extrusion;
        m_normal = normal;
        m_ecsMap = map.InFrames(m_old, CEcs(normal));
    }

    bool IsConformal() const noexcept { return m_conformal; }
    // The map reverses the plane's sense of turning: counter-clockwise becomes clockwise in the new system.
    bool IsMirrored() const noexcept { return m_mirrored; }
    double GetScale() const noexcept { return m_scale; }
    const CEcs& GetOldEcs() const noexcept { return m_old; }

    PNT_3D Point(const PNT_3D& ecs) const { return m_ecsMap.Point(ecs); }
    PNT_2D Point2D(const PNT_2D& ecs, double elevation) const { return Point(PNT_3D(ecs, elevation)).xy(); }
    // The map from the old system's coordinates to the new one's.
    const CAffineMap& InPlane() const noexcept { return m_ecsMap; }
    // A vector of the old system's coordinates in the new one's.
    VECTOR_3D Vector(const VECTOR_3D& ecs) const { return m_ecsMap.Vector(ecs); }
    // The direction at an angle of the old system, as an angle of the new one.
    double Angle(double angle) const
    {
        if (m_ecsMap.IsTranslation())
            return angle;
        const VECTOR_3D d = Vector({std::cos(angle), std::sin(angle), 0.0});
        return krt::geom::NormalizeAngle(std::atan2(d.y, d.x));
    }
    // The elevation of the plane after the map, from a point of it.
    double Elevation(const PNT_3D& ecs) const { return Point(ecs).z; }

    // Writes the new extrusion, when it differs.
    void ApplyExtrusion(CEnt& ent) const
    {
        if (!(m_normal == ent.GetExtrusion()))
            ent.SetExtrusion(m_normal);
    }

private:
    CEcs m_old;
    CAffineMap m_ecsMap;
    VECTOR_3D m_normal;
    double m_scale = 1.0;
    bool m_mirrored = false;
    bool m_conformal = true;
};

// Thickness follows the map's scale; a mirror along the extrusion turns the extrusion, not the thickness.
void ScaleThickness(CEnt& ent, double scale)
{
    if (ent.HasExtrusion() && ent.GetThickness() != 0.0 && scale != 1.0 && scale > 0.0)
        ent.SetThickness(ent.GetThickness() * scale);
}

// For world-coordinate kinds that carry an extrusion (points, lines): the extrusion is turned as a direction.
void MapWorldExtrusion(CEnt& ent, const CAffineMap& map)
{
    if (!ent.HasExtrusion())
        return;
    const CPlaneMap plane(map, ent.GetExtrusion());
    plane.ApplyExtrusion(ent);
    const double scale = map.UniformScale();
    ScaleThickness(ent, scale);
}

} // namespace

CObjectFactory* CEntTransformVisitor::Factory(const CEnt& ent) const
{
    if (m_factory)
        return m_factory;
    const CData* data = ent.GetData();
    return data ? data->GetObjectFactory() : nullptr;
}

// --- world kinds

void CEntTransformVisitor::visit(CEntPnt& ent)
{
    CModifyingEnt scope(ent);
    ent.SetPnt(m_map.Point(ent.GetPnt()));
    MapWorldExtrusion(ent, m_map);
}

void CEntTransformVisitor::visit(CEntLine& ent)
{
    CModifyingEnt scope(ent);
    ent.SetLine(m_map.Point(ent.GetStartPnt()), m_map.Point(ent.GetEndPnt()));
    MapWorldExtrusion(ent, m_map);
}

void CEntTransformVisitor::visit(CEntPolyline3D& ent)
{
    std::vector<CVertex3D> vertices = ent.GetCtrlPnts();
    for (CVertex3D& vertex : vertices)
        vertex.pos = m_map.Point(vertex.pos);
    CModifyingEnt scope(ent);
    ent.SetCtrlPnts(std::move(vertices));
    const double scale = m_map.UniformScale();
    if (ent.IsWide() && scale > 0.0 && scale != 1.0)
        ent.DoSetWidth(ent.GetWidth() * scale);
}

void CEntTransformVisitor::visit(CEnt3DFace& ent)
{
    std::array<PNT_3D, 4> corners;
    for (std::uint32_t i = 0; i < 4; ++i)
        corners[i] = m_map.Point(ent.GetVertexPos(i));
    ent.SetVertexes(corners);
}

void CEntTransformVisitor::visit(CEntPolygon& ent)
{
    std::vector<PNT_3D> pnts = ent.GetCtrlPnts();
    for (PNT_3D& p : pnts)
        p = m_map.Point(p);
    ent.SetCtrlPnts(std::move(pnts));
}

void CEntTransformVisitor::visit(CEntTris& ent)
{
    CTris tris = ent.GetTris();
    for (std::uint32_t i = 0; i < tris.GetNoVertices(); ++i)
        tris.SetVertex(i, m_map.Point(tris.GetVertex(i)));
    ent.SetTris(std::move(tris));
}

void CEntTransformVisitor::visit(CEntPntCld& ent)
{
    // The offsets from the reference point turn with the map; the reference point carries the position.
    const CAffineMap& map = m_map;
    ent.EditPntCld([&map](krt::CPntCld& cloud) {
        const PNT_3D reference = cloud.GetRefPnt();
        if (!map.IsTranslation())
            for (std::uint32_t i = 0; i < cloud.GetNumPnts(); ++i)
                cloud.SetPntIgnoreRef(i, PNT_3D(map.Vector(VECTOR_3D(cloud.GetRelPnt(i)))));
        cloud.SetRefPnt(map.Point(reference));
        cloud.ComputeTree();
    });
}

// --- kinds in their own system

void CEntTransformVisitor::visit(CEntCircle& ent)
{
    const CPlaneMap plane(m_map, ent.GetExtrusion());
    if (!plane.IsConformal())
        return Refuse();
    CModifyingEnt scope(ent);
    ent.SetCircle(plane.Point(ent.GetCenter()), ent.GetRadius() * plane.GetScale());
    plane.ApplyExtrusion(ent);
    ScaleThickness(ent, plane.GetScale());
}

void CEntTransformVisitor::visit(CEntArc& ent)
{
    const CPlaneMap plane(m_map, ent.GetExtrusion());
    if (!plane.IsConformal())
        return Refuse();
    double start = plane.Angle(ent.GetStartAngle());
    double end = plane.Angle(ent.GetEndAngle());
    if (plane.IsMirrored())
        std::swap(start, end);
    // Each end is turned on its own: a whole turn, whose ends turn to one angle, stays whole.
    if (krt::geom::CAngleParamModel(ent.GetStartAngle(), ent.GetEndAngle()).IsClosed())
        end = start + krt::geom::kTwoPi;
    CModifyingEnt scope(ent);
    ent.SetArc(plane.Point(ent.GetCenter()), ent.GetRadius() * plane.GetScale(), start, end);
    plane.ApplyExtrusion(ent);
    ScaleThickness(ent, plane.GetScale());
}

namespace {

double PositiveAngle(double angle)
{
    return angle < 0.0 ? angle + krt::geom::kTwoPi : angle;
}

// An ellipse under a map that distorts its plane is still an ellipse: the images of its two semi-axes are
// conjugate semi-diameters, whose principal axes (turned by t0 from them) give the new axes, and the
// parameters shift by t0 (a whole ellipse stays whole). False when the image is flat.
bool DistortEllipse(const CPlaneMap& plane, bool whole, CEntEllipse::Values& values)
{
    const double c = std::cos(values.rotation);
    const double s = std::sin(values.rotation);
    const VECTOR_3D u = plane.Vector({c * values.radius1, s * values.radius1, 0.0});
    const VECTOR_3D v = plane.Vector({-s * values.radius2, c * values.radius2, 0.0});
    const double t0 = 0.5 * std::atan2(2.0 * u.Dot(v), u.Dot(u) - v.Dot(v));
    const VECTOR_3D a1 = u * std::cos(t0) + v * std::sin(t0);
    VECTOR_3D a2 = v * std::cos(t0) - u * std::sin(t0);
    const double r1 = std::hypot(a1.x, a1.y);
    const double r2 = std::hypot(a2.x, a2.y);
    if (!(r1 > 0.0) || !(r2 > 0.0))
        return false;
    double start = values.startParam - t0;
    double end = values.endParam - t0;
    if (a1.x * a2.y - a1.y * a2.x < 0.0) {
        // The second axis came out clockwise of the first: it is turned round and the parameters run back.
        a2 = -a2;
        const double reversed = -start;
        start = -end;
        end = reversed;
    }
    values.center = plane.Point(values.center);
    values.radius1 = r1;
    values.radius2 = r2;
    values.rotation = krt::geom::NormalizeAngle(std::atan2(a1.y, a1.x));
    values.startParam = whole ? 0.0 : krt::geom::NormalizeAngle(start);
    values.endParam = whole ? 0.0 : krt::geom::NormalizeAngle(end);
    return true;
}

} // namespace

void CEntTransformVisitor::visit(CEntEllipse& ent)
{
    const CPlaneMap plane(m_map, ent.GetExtrusion());
    if (!plane.IsConformal()) {
        CEntEllipse::Values values = ent.GetEllipse();
        if (!DistortEllipse(plane, ent.GetParamRange().IsClosed(), values))
            return Refuse();
        CModifyingEnt scope(ent);
        ent.SetEllipse(values);
        plane.ApplyExtrusion(ent);
        return;
    }
    CEntEllipse::Values values = ent.GetEllipse();
    values.center = plane.Point(values.center);
    values.radius1 *= plane.GetScale();
    values.radius2 *= plane.GetScale();
    values.rotation = plane.Angle(values.rotation);
    if (plane.IsMirrored() && !ent.GetParamRange().IsClosed()) {
        // The second axis now lies clockwise of the first: the parameters run the other way.
        const double start = -values.endParam;
        const double end = -values.startParam;
        values.startParam = PositiveAngle(start);
        values.endParam = PositiveAngle(end);
    }
    CModifyingEnt scope(ent);
    ent.SetEllipse(values);
    plane.ApplyExtrusion(ent);
    ScaleThickness(ent, plane.GetScale());
}

void CEntTransformVisitor::visit(CEntSolid& ent)
{
    const CPlaneMap plane(m_map, ent.GetExtrusion());
    std::array<PNT_2D, 4> corners;
    double elevation = ent.GetElevation();
    for (std::uint32_t i = 0; i < 4; ++i) {
        const PNT_3D p = plane.Point(PNT_3D(ent.GetCorner(i), ent.GetElevation()));
        corners[i] = p.xy();
        elevation = p.z;
    }
    CModifyingEnt scope(ent);
    ent.SetSolid(corners, elevation);
    plane.ApplyExtrusion(ent);
    ScaleThickness(ent, m_map.UniformScale());
}

void CEntTransformVisitor::visit(CEntPolyline2D& ent)
{
    const CPlaneMap plane(m_map, ent.GetExtrusion());
    const bool curved = ent.HasArcTraits() || ent.IsWide();
    if (curved && !plane.IsConformal())
        return Refuse();
    const double scale = plane.IsConformal() ? plane.GetScale() : 1.0;
    std::vector<CVertex2D> vertices = ent.GetCtrlPnts();
    double elevation = plane.Elevation(PNT_3D(0.0, 0.0, ent.GetElevation()));
    for (CVertex2D& vertex : vertices) {
        const PNT_3D p = plane.Point(PNT_3D(vertex.pos, ent.GetElevation()));
        vertex.pos = p.xy();
        elevation = p.z;
        if (plane.IsMirrored())
            vertex.bulge = -vertex.bulge;
        vertex.startWidth *= scale;
        vertex.endWidth *= scale;
    }
    CModifyingEnt scope(ent);
    ent.SetCtrlPnts(std::move(vertices));
    if (elevation != ent.GetElevation())
        ent.SetElevation(elevation);
    if (ent.GetConstantWidth() != 0.0 && scale != 1.0)
        ent.SetConstantWidth(ent.GetConstantWidth() * scale);
    plane.ApplyExtrusion(ent);
    ScaleThickness(ent, m_map.UniformScale());
}

// Texts, attribute definitions and attributes: the anchor, the direction of the base line and the height
// follow the map; a mirror is given by the backward or upside-down flag, whichever keeps the text nearer
// its former reading direction.
class CEntTransformVisitor::CTextHandler
{
public:
    static bool Apply(CEntTextBase& ent, const CAffineMap& map)
    {
        const CPlaneMap plane(map, ent.GetExtrusion());
        if (!plane.IsConformal())
            return false;
        TEXT_3D text = ent.GetText();
        CTextContext& context = text.Context();
        const double rotation = context.GetRotate();
        double newRotation = plane.Angle(rotation);
        std::uint16_t flags = text.GetFlags();
        if (plane.IsMirrored()) {
            // The base line against its image, in world coordinates.
            const VECTOR_3D base = plane.GetOldEcs().GetDirAtAngle(rotation);
            if (map.Vector(base).Dot(base) < 0.0) {
                newRotation = krt::geom::NormalizeAngle(newRotation + krt::geom::kPi);
                flags ^= textflag::Backward;
            } else {
                flags ^= textflag::UpsideDown;
            }
        }
        context.SetRotate(newRotation);
        context.SetHeight(context.GetHeight() * plane.GetScale());
        text.SetBasePoint(plane.Point(text.GetBasePoint()));
        text.SetFlags(flags);
        CModifyingEnt scope(ent);
        ent.SetText(text);
        plane.ApplyExtrusion(ent);
        ScaleThickness(ent, plane.GetScale());
        return true;
    }
};

void CEntTransformVisitor::visit(CEntText& ent)
{
    if (!CTextHandler::Apply(ent, m_map))
        Refuse();
}

void CEntTransformVisitor::visit(CEntAttdef& ent)
{
    if (!CTextHandler::Apply(ent, m_map))
        Refuse();
}

void CEntTransformVisitor::visit(CEntAttrib& ent)
{
    // An attribute lies in its insert's block coordinates: the world map is seen through the placement.
    const CEntBlockInsert* owner = ent.GetOwner();
    if (!owner) {
        if (!CTextHandler::Apply(ent, m_map))
            Refuse();
        return;
    }
    const CAffineMap placement = CAffineMap::FromMatrix(owner->GetPlacement());
    const CAffineMap inBlock = CAffineMap::Compose(CAffineMap::Compose(placement, m_map), placement.Inverse());
    if (!CTextHandler::Apply(ent, inBlock))
        Refuse();
}

namespace {

// Inserts and fixed inserts: the insertion point, the direction of the block's X axis and the scales follow
// the map; a mirror negates the Y scale and the row spacing, so the block's Y axis follows its image.
bool MapInsert(CEntBlockInsert& ent, const CAffineMap& map)
{
    const CPlaneMap plane(map, ent.GetExtrusion());
    if (!plane.IsConformal())
        return false;
    TInsertPlacement placement = ent.GetPlacementValues();
    const double scale = plane.GetScale();
    placement.insertPnt = plane.Point(placement.insertPnt);
    placement.rotation = plane.Angle(placement.rotation);
    placement.scaleX *= scale;
    placement.scaleY *= scale;
    placement.scaleZ *= scale;
    placement.columnSpacing *= scale;
    placement.rowSpacing *= scale;
    if (plane.IsMirrored()) {
        placement.scaleY = -placement.scaleY;
        placement.rowSpacing = -placement.rowSpacing;
    }
    CModifyingEnt scope(ent);
    ent.SetPlacementValues(placement);
    plane.ApplyExtrusion(ent);
    ScaleThickness(ent, scale);
    return true;
}

} // namespace

void CEntTransformVisitor::visit(CEntInsert& ent)
{
    if (!MapInsert(ent, m_map))
        Refuse();
}

void CEntTransformVisitor::visit(CEntFixedInsert& ent)
{
    if (!MapInsert(ent, m_map))
        Refuse();
}

void CEntTransformVisitor::visit(CEntImage& ent)
{
    // An image lies in the XY plane: the map must keep that plane and the image's shape.
    const VECTOR_3D z = m_map.Vector(VECTOR_3D::VctZAxis);
    TImagePlacement placement = ent.GetImageParams();
    const VECTOR_3D u = m_map.Vector({std::cos(placement.rotation), std::sin(placement.rotation), 0.0});
    const VECTOR_3D v = m_map.Vector({-std::sin(placement.rotation), std::cos(placement.rotation), 0.0});
    const double scale = u.Norm();
    const bool flat = std::abs(u.z) <= scale * kShapeTolerance && std::abs(v.z) <= scale * kShapeTolerance &&
                      std::abs(z.x) + std::abs(z.y) <= z.Norm() * kShapeTolerance;
    const bool conformal = scale > 0.0 && std::abs(v.Norm() - scale) <= scale * kShapeTolerance &&
                           std::abs(u.Dot(v)) <= scale * scale * kShapeTolerance;
    if (!flat || !conformal)
        return Refuse();
    placement.insertPnt = m_map.Point(placement.insertPnt);
    if (!m_map.IsTranslation())
        placement.rotation = krt::geom::NormalizeAngle(std::atan2(u.y, u.x));
    placement.scaleX *= scale;
    placement.scaleY *= u.x * v.y - u.y * v.x < 0.0 ? -scale : scale;
    ent.SetImageInfo(ent.GetImage(), placement);
}

void CEntTransformVisitor::visit(CEntHatch& ent)
{
    const CPlaneMap plane(m_map, ent.GetExtrusion());
    if (!plane.IsConformal())
        return Refuse();
    const THatchDef& old = ent.GetDef();
    const double elevation = old.elevation;
    const bool mirrored = plane.IsMirrored();
    const double scale = plane.GetScale();
    THatchDef def = old;
    def.boundaries.Clear();
    for (std::uint32_t i = 0; i < old.boundaries.GetNoBdrys(); ++i) {
        THatchBdry loop = old.boundaries.GetBdry(i);
        for (PNT_2D& vertex : loop.vertices)
            vertex = plane.Point2D(vertex, elevation);
        for (double& bulge : loop.bulges)
            if (mirrored)
                bulge = -bulge;
        for (THatchEdge& edge : loop.edges) {
            edge.start = plane.Point2D(edge.start, elevation);
            edge.end = plane.Point2D(edge.end, elevation);
            edge.center = plane.Point2D(edge.center, elevation);
            edge.radius *= scale;
            const VECTOR_3D axis = plane.Vector({edge.majorAxis.x, edge.majorAxis.y, 0.0});
            edge.majorAxis = krt::geom::VECTOR_2D(axis.x, axis.y);
            if (edge.kind == THatchEdge::Kind::EllipseArc) {
                // Parameters count from the major axis, which the map carries along.
                if (mirrored) {
                    edge.startAngle = -edge.startAngle;
                    edge.endAngle = -edge.endAngle;
                }
            } else {
                edge.startAngle = plane.Angle(edge.startAngle);
                edge.endAngle = plane.Angle(edge.endAngle);
            }
            if (mirrored)
                edge.ccw = !edge.ccw;
        }
        def.boundaries.Add(std::move(loop));
    }
    def.angle = plane.Angle(old.angle);
    def.scale = old.scale * scale;
    // Pattern lines are scaled and turned about the hatch system's origin: their origins move by the image
    // of that origin, so the pattern stays fixed to the boundaries. A mirror mirrors each family in the
    // pattern's own axes: its angle, the across part of its origin and of its step change sign.
    if (!old.pattern.IsSolid() && def.scale != 0.0) {
        const PNT_2D image = plane.Point2D({0.0, 0.0}, elevation);
        const double c = std::cos(def.angle);
        const double s = std::sin(def.angle);
        const krt::geom::VECTOR_2D shift((image.x * c + image.y * s) / def.scale,
                                         (-image.x * s + image.y * c) / def.scale);
        std::vector<THatchLine> lines = old.pattern.GetLines();
        for (THatchLine& line : lines) {
            if (mirrored) {
                line.angle = -line.angle;
                line.origin.y = -line.origin.y;
                line.offset.y = -line.offset.y;
            }
            line.origin = line.origin + shift;
        }
        def.pattern = CHatchType(old.pattern.GetName(), std::move(lines), old.pattern.GetDescription());
        def.pattern.SetRedefined(old.pattern.IsRedefined());
    }
    def.seedPnt = plane.Point2D(old.seedPnt, elevation);
    def.elevation = plane.Elevation(PNT_3D(old.seedPnt, elevation));
    CModifyingEnt scope(ent);
    plane.ApplyExtrusion(ent);
    // A hatch read with its pattern entities but no boundaries cannot generate them again: they are mapped,
    // from the old system's coordinates to the new one's.
    if (old.boundaries.GetNoBdrys() == 0) {
        CEntTransformVisitor inPlane(Factory(ent), plane.InPlane());
        CEntTable::Walk walk(ent.GetBlock()->GetEntTable());
        while (CEnt* part = walk.GetNext())
            part->Accept(inPlane);
    }
    ent.SetDef(def, Factory(ent));
    ScaleThickness(ent, scale);
}

namespace {

// Dimensions: the definition points are world points, the text point (when the user placed it) follows the
// map in the entity's system, and the block is generated again; setDefinition writes the kind's points.
template <class Dimension, class SetDefinition>
bool MapDimension(Dimension& ent, const CAffineMap& map, CObjectFactory* factory, SetDefinition setDefinition)
{
    const CPlaneMap plane(map, ent.GetExtrusion());
    if (!plane.IsConformal())
        return false;
    CModifyingEnt scope(ent);
    plane.ApplyExtrusion(ent);
    setDefinition(ent, plane);
    if (ent.IsTextMoved())
        ent.SetTextPnt(plane.Point(ent.GetTextPnt()));
    ent.Rebuild(factory);
    return true;
}

} // namespace

void CEntTransformVisitor::visit(CEntDimensionLinear& ent)
{
    const CAffineMap& map = m_map;
    if (!MapDimension(ent, map, Factory(ent), [&map](CEntDimensionLinear& d, const CPlaneMap& plane) {
            d.SetDimension(map.Point(d.GetExtPnt1()), map.Point(d.GetExtPnt2()), map.Point(d.GetDimLinePnt()),
                           plane.Angle(d.GetAngle()));
        }))
        Refuse();
}

void CEntTransformVisitor::visit(CEntDimensionAligned& ent)
{
    const CAffineMap& map = m_map;
    if (!MapDimension(ent, map, Factory(ent), [&map](CEntDimensionAligned& d, const CPlaneMap&) {
            d.SetDimension(map.Point(d.GetExtPnt1()), map.Point(d.GetExtPnt2()), map.Point(d.GetDimLinePnt()));
        }))
        Refuse();
}

void CEntTransformVisitor::visit(CEntDimensionAngular3Pt& ent)
{
    const CAffineMap& map = m_map;
    // The arc point lies in the entity's own system, like the text point.
    if (!MapDimension(ent, map, Factory(ent), [&map](CEntDimensionAngular3Pt& d, const CPlaneMap& plane) {
            d.SetDimension(map.Point(d.GetVertex()), map.Point(d.GetPnt1()), map.Point(d.GetPnt2()),
                           plane.Point(d.GetArcPnt()));
        }))
        Refuse();
}

} // namespace qor
