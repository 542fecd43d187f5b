#pragma once
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/factory/IDisplayEntFactory.h"

namespace displaylist {
class CLocalOriginStack;
}

// Makes the wireframe display entities: points, lines (dashed ones complex), polylines, sets of walls and
// faces, texts, inserts, images, clouds and triangulations, each linked at the end of the target list and
// recorded in the target map. A chain clipped at the window keeps one display entity with a break at each gap;
// fills are clipped as polygons.
class CWFDisplayEntFactory : public IDisplayEntFactory
{
public:
    CWFDisplayEntFactory(render::C3DRndProjector* projector, displaylist::CLocalOriginStack* window, double scale);

    bool CreatePointEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::PNT_3D& point) override;
    void CreateLineEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::PNT_3D& start,
                       const krt::geom::PNT_3D& end) override;
    void CreateLineSegEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& line) override;
    void CreateLineLtEnt(qor::CEnt* ent, qor::CLtype* byBlockLinetype, std::uint32_t word,
                         const krt::geom::LINE_3D& line) override;
    void CreateSolidEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& first,
                        const krt::geom::LINE_3D& second, bool complex) override;
    void DrawViewLine(qor::CEnt*, std::uint32_t, const krt::geom::LINE_3D&) override {}
    void CreatePolyline2DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points, bool wide,
                             bool complex) override;
    void CreateThickPolyline2DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points,
                                  bool wide, bool complex) override;
    void CreatePolyline3DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points, bool wide,
                             bool complex, std::uint8_t linetypeFlag) override;
    void CreateWidePolyline3DEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points,
                                 bool wide, bool complex) override;
    void CreateThicknessEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> base,
                            const krt::geom::VECTOR_3D& extrusion, bool complex, std::uint8_t linetypeFlag) override;
    void CreatePolygonEnt(qor::CEnt* ent, std::uint32_t word) override;
    void CreateTriangleEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 3>& corners,
                           bool filled, bool complex, bool openGL, CDisplayListVisitor* visitor) override;
    void CreateQuadEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners, bool filled,
                       bool complex, bool openGL, CDisplayListVisitor* visitor) override;
    void CreateFaceEdgesEnt(qor::CEnt* ent, std::uint32_t word, std::span<const std::vector<krt::geom::PNT_3D>> chains,
                            bool dashed) override;
    void CreateThickFaceEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners,
                            double height, bool triangle, bool openGL, CDisplayListVisitor* visitor) override;
    void CreateTextEnt(qor::CEnt* ent, std::uint32_t word, const std::array<krt::geom::PNT_3D, 4>& corners,
                       bool link) override;
    void CreateInsertEnt(qor::CEnt* ent, std::uint32_t word, CDisplayListVisitor* visitor, qor::CLayer* byBlockLayer,
                         bool nordOriented, bool fixed, krt::Ref<CDisplayBlock> block,
                         const krt::geom::PNT_3D& projectedInsertion, double scale,
                         std::vector<std::unique_ptr<CDisplayEnt>> children,
                         const std::optional<krt::geom::RECT_2D>& region) override;
    void CreateImageEnt(qor::CEnt* ent, std::uint32_t word) override;
    void CreatePntCldEnt(qor::CEnt* ent, std::uint32_t word) override;
    void CreateTrisEnt(qor::CEnt* ent, std::uint32_t background, std::uint32_t word) override;

    CDisplayEnt* GetLastCreated() const override { return m_last; }
    std::unique_ptr<CDisplayEnt> TakeLastCreated() override;
    void SetTarget(CDisplayList* list, CEntDisplayMap* map) override;
    void ProjectPolygonPoints(std::span<const krt::geom::PNT_3D> points, double& minX, double& maxY,
                              std::vector<render::TPixelPoint>& out) override;

protected:
    struct TSavedTarget
    {
        CDisplayList* list;
        CEntDisplayMap* map;
    };

    // Links the new entity (region updated first) into the target list and map; remembers it as the last.
    void AppendCreated(std::unique_ptr<CDisplayEnt> created);
    // The same without the region update. Without a target list the entity waits for TakeLastCreated.
    void Link(std::unique_ptr<CDisplayEnt> created);
    // The visible runs of a chain as cells: each segment cut at the front plane and clipped at the window; a
    // gap begins a new run.
    std::vector<std::vector<render::TPixelPoint>> ProjectPoints(std::span<const krt::geom::PNT_3D> points) const;
    // Pieces of one entity are made unlinked and unmapped, then wrapped in one set.
    TSavedTarget BeginPieces();
    void CollectPiece(std::vector<std::unique_ptr<CDisplayEnt>>& pieces);
    void EndPieces(qor::CEnt* ent, std::uint32_t word, const TSavedTarget& saved,
                   std::vector<std::unique_ptr<CDisplayEnt>> pieces);
    void MakeLineEnt(qor::CEnt* ent, std::uint32_t word, const krt::geom::LINE_3D& line, bool complexAllowed);
    void MakePolylineEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points, bool closed,
                         bool silhouette, bool wide, bool complex, std::uint8_t linetypeFlag);
    void MakePolygonEnt(qor::CEnt* ent, std::uint32_t word, std::span<const krt::geom::PNT_3D> points);

    render::C3DRndProjector* m_projector;
    displaylist::CLocalOriginStack* m_window;
    double m_scale;
    CDisplayList* m_list = nullptr;
    CDisplayEnt* m_last = nullptr;
    CEntDisplayMap* m_map = nullptr;
    std::vector<std::unique_ptr<CDisplayEnt>> m_orphans; // made without a target list, not yet taken
};
