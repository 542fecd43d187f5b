#pragma once
#include "platform/geometry/Line.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/Ref.h"
#include "platform/render/RenderTypes.h"

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <span>
#include <vector>

class CDisplayBlock;
class CDisplayEnt;
class CDisplayList;
class CDisplayListVisitor;
class CEntDisplayMap;
namespace qor {
class CEnt;
class CLayer;
class CLtype;
} // namespace qor
namespace render {
class C3DRndProjector;
class IRenderer;
} // namespace render

// What the visitor hands an entity on to: a factory that makes display entities into the target list (build
// mode), or a drawer that draws them at once (direct mode). Every operation takes the model
// entity and its packed word first; points are world points unless said otherwise. Transforms are pushed on the
// projector's matrix stack.
class IDisplayEntFactory
{
public:
    virtual ~IDisplayEntFactory() = default;

    // False, and nothing made, when the point does not project into the window.
    virtual bool CreatePointEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::PNT_3D& point) = 0;
    virtual void CreateLineEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::PNT_3D& start,
                               const krt::geom::PNT_3D& end) = 0;
    virtual void CreateLineSegEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& line) = 0;
    virtual void CreateLineLtEnt(qor::CEnt* ent, qor::CLtype* byBlockLinetype, std::uint32_t word,
                                 const krt::geom::LINE_3D& line) = 0;
    virtual void CreateSolidEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& first,
                                const krt::geom::LINE_3D& second, bool complex) = 0;
    // A line whose x and y are view-plane coordinates.
    virtual void DrawViewLine(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& line) = 0;
    virtual void CreatePolyline2DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points,
                                     bool wide, bool complex) = 0;
    virtual void CreateThickPolyline2DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points,
                                          bool wide, bool complex) = 0;
    virtual void CreatePolyline3DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points,
                                     bool wide, bool complex, std::uint8_t linetypeFlag) = 0;
    virtual void CreateWidePolyline3DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points,
                                         bool wide, bool complex) = 0;
    // Walls along the extrusion vector.
    virtual void CreateThicknessEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> base,
                                    const krt::geom::VECTOR_3D& extrusion, bool complex, std::uint8_t linetypeFlag) = 0;
    virtual void CreatePolygonEnt(qor::CEnt* ent, std::uint32_t word) = 0;
    virtual void CreateTriangleEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 3>& corners,
                                   bool filled, bool complex, bool openGL, CDisplayListVisitor* visitor) = 0;
    // The visible edges of a 3D face whose flags hide some: open chains, drawn as one entity.
    virtual void CreateFaceEdgesEnt(qor::CEnt* ent, std::uint32_t word,
                                    std::span<const std::vector<krt::geom::PNT_3D>> chains, bool dashed) = 0;
    virtual void CreateQuadEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners,
                               bool filled, bool complex, bool openGL, CDisplayListVisitor* visitor) = 0;
    virtual void CreateThickFaceEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners,
                                    double height, bool triangle, bool openGL, CDisplayListVisitor* visitor) = 0;
    virtual void CreateTextEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners,
                               bool link) = 0;
    virtual void CreateInsertEnt(qor::CEnt* ent, std::uint32_t word, CDisplayListVisitor* visitor,
                                 qor::CLayer* byBlockLayer, bool nordOriented, bool fixed,
                                 krt::Ref<CDisplayBlock> block, const krt::geom::PNT_3D& projectedInsertion,
                                 double scale, std::vector<std::unique_ptr<CDisplayEnt>> children,
                                 const std::optional<krt::geom::RECT_2D>& region) = 0;
    virtual void CreateImageEnt(qor::CEnt* ent, std::uint32_t word) = 0;
    virtual void CreatePntCldEnt(qor::CEnt* ent, std::uint32_t word) = 0;
    virtual void CreateTrisEnt(qor::CEnt* ent, std::uint32_t background, std::uint32_t word) = 0;

    virtual CDisplayEnt* GetLastCreated() const { return nullptr; }
    // The last created display entity when it went to no target list: the caller owns it now.
    virtual std::unique_ptr<CDisplayEnt> TakeLastCreated() { return nullptr; }
    virtual void SetRenderer(render::IRenderer*) {}
    // Everything made afterwards goes to the list (when not null) and the map (when not null).
    virtual void SetTarget(CDisplayList*, CEntDisplayMap*) {}
    virtual void SetLinetype(qor::CLtype*) {}
    virtual void SetPen(std::uint32_t /*word*/, bool /*highlighted*/, bool /*forcedLineweight*/) {}
    virtual void DrawComplexPolyline(qor::CEnt* /*ent*/, std::span<const krt::geom::PNT_3D> /*points*/,
                                     std::uint8_t /*linetypeFlag*/, bool /*highlighted*/, bool /*openGL*/,
                                     CDisplayListVisitor* /*visitor*/)
    {}
    // A polygon's points as pixel points, with the smallest x and largest y; clipped as a polygon (a fill
    // never loses area at the window edge).
    virtual void ProjectPolygonPoints(std::span<const krt::geom::PNT_3D> points, double& minX, double& maxY,
                                      std::vector<render::TPixelPoint>& out) = 0;
};
