#pragma once
#include "displaylist/util/EntAttributes.h"
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/model/entities/IEntVisitor.h"

#include <cstdint>
#include <vector>

class CDisplayBlock;
class CDisplayListManager;
namespace displaylist {
class IDrawHost;
}
class CQuorViewDrawMgr;
class IDisplayEntFactory;
namespace krt::geom {
class CWndVpt;
}
namespace qor {
class CDrawing;
class CEnt;
class CLayer;
class CLtype;
} // namespace qor
namespace render {
class C3DRndProjector;
}

// Turns model entities into display entities (build mode: through a factory into the manager's lists) or draws
// them at once (direct mode: through a drawer of the drawing manager). It resolves each entity's colour, line
// width, linetype and visibility with what it inherits from the inserts being expanded, takes curves and
// extruded points to world (also for tilted or reversed extrusions and for a 2D polyline's arcs, which extrude
// along the polyline's own extrusion), and hands thickness on as walls.
class CDisplayListVisitor : private qor::IEntVisitor
{
public:
    // Build mode (the manager's builds): no drawing manager.
    CDisplayListVisitor(CDisplayListManager* manager, const krt::geom::CWndVpt* viewport,
                        render::C3DRndProjector* projector, bool flat, bool buildMode, IDisplayEntFactory* target,
                        bool indexColours);
    // Direct mode (the drawing manager's four visitors): the manager is the drawing manager's lists.
    CDisplayListVisitor(CQuorViewDrawMgr* drawMgr, const krt::geom::CWndVpt* viewport,
                        render::C3DRndProjector* projector, bool flat, bool buildMode, IDisplayEntFactory* target,
                        bool indexColours);
    ~CDisplayListVisitor() override = default;

    void Init(render::C3DRndProjector* projector, bool flat, bool buildMode, IDisplayEntFactory* target,
              bool indexColours);
    void SetTarget(IDisplayEntFactory* target, bool buildMode, bool flat);

    // Before every VisitEnt: colour, line width, linetype (its own; only by-block takes the insert's) and the
    // packed word.
    void SetEntAttributes(qor::CEnt& ent, qor::CLayer* layer, bool selected, std::int16_t colour);
    void VisitEnt(qor::CEnt& ent);
    // The common visit of inserts, fixed inserts, hatches and dimensions: a shared block list per appearance.
    virtual void VisitInsert(qor::CEnt& insert);

    void SetExtrusion(const qor::CEnt& ent);
    void ClearThickness() noexcept { m_thickness = 0.0; }
    qor::CDrawing* GetEntDrawing(const qor::CEnt& ent) const;
    const displaylist::IEntColorProvider* GetColorProvider(const qor::CEnt& ent) const;
    krt::geom::RECT_2D GetExtentBdry() const;

    // The outermost insert being expanded; false when one is recorded already.
    bool BeginInsert(qor::CEnt* insert);
    void EndInsert(bool forget);
    // The inherited layer, linetype, colour and line width around an insert's contents.
    void PushInsertState(qor::CEnt& insert);
    void PopInsertState();
    // The OpenGL rendition's matrix stack for an OpenGL view, else the projector's.
    void PushTransform(const krt::geom::Matrix44& matrix);
    void PopTransform();

    // Whether a factory operation sees OpenGL: the drawing manager's view, else the application setting.
    static bool UseOpenGLFor(const CQuorViewDrawMgr* drawMgr);
    bool HasDashedLinetype() const;

    std::uint32_t GetWord() const noexcept { return m_word; }
    void SetWord(std::uint32_t word) noexcept { m_word = word; }
    bool IsFixedInsert() const noexcept { return m_fixedInsert; }
    void SetFixedInsert(bool on) noexcept { m_fixedInsert = on; }
    bool AcceptsNonInserted() const noexcept { return m_acceptNonInserted; }
    qor::CLayer* GetInheritedLayer() const noexcept { return m_inheritedLayer; }
    qor::CLtype* GetLinetype() const noexcept { return m_linetype; }
    qor::CLtype* GetByBlockLinetype() const noexcept { return m_inheritedLinetype; }
    std::int16_t GetByBlockColour() const noexcept { return m_byBlockColour; }
    std::uint32_t GetByBlockLineweight() const noexcept { return m_byBlockLineweight; }
    bool IsInSelectedInsert() const noexcept { return m_inSelectedInsert; }
    std::int16_t GetColour() const noexcept { return m_colour; }
    std::uint32_t GetLineweight() const noexcept { return m_lineweight; }
    qor::CEnt* GetOutermostInsert() const noexcept { return m_outermostInsert; }
    bool IsBuildMode() const noexcept { return m_buildMode; }
    bool IsFlat() const noexcept { return m_flat; }
    // The mean scale of the projection's x and y axes: what tessellation counts are chosen by.
    double GetTessellationScale() const;
    IDisplayEntFactory* GetTarget() const noexcept { return m_target; }
    // Direct mode: the drawing manager's text path (texts are not drawn by the drawers).
    void SetDrawHost(displaylist::IDrawHost* host) noexcept { m_host = host; }
    displaylist::IDrawHost* GetDrawHost() const noexcept { return m_host; }
    CDisplayListManager* GetManager() const noexcept { return m_manager; }
    CQuorViewDrawMgr* GetDrawMgr() const noexcept { return m_drawMgr; }
    const krt::geom::CWndVpt* GetWndVpt() const noexcept { return m_viewport; }
    render::C3DRndProjector* GetProjector() const noexcept { return m_projector; }
    // On another thread, building a large change apart: an insert takes only an appearance that the manager's
    // block cache holds already, without counting a reference to it (the counts are not shared between threads),
    // and records it in adopted for the calling thread to count; an insert that needs more (an appearance to
    // build, attributes, a block that cannot be shared) gives nothing, to be built on the calling thread.
    void SetApart(std::vector<CDisplayBlock*>* adopted) noexcept { m_adopted = adopted; }

private:
    void visit(qor::CEntPnt& ent) override;
    void visit(qor::CEntLine& ent) override;
    void visit(qor::CEntCircle& ent) override;
    void visit(qor::CEntArc& ent) override;
    void visit(qor::CEntPolyline3D& ent) override;
    void visit(qor::CEntText& ent) override;
    void visit(qor::CEntAttdef& ent) override;
    void visit(qor::CEntInsert& ent) override;
    void visit(qor::CEntAttrib& ent) override;
    void visit(qor::CEntHatch& ent) override;
    void visit(qor::CEnt3DFace& ent) override;
    void visit(qor::CEntPolyline2D& ent) override;
    void visit(qor::CEntEllipse& ent) override;
    void visit(qor::CEntSolid& ent) override;
    void visit(qor::CEntDimensionLinear& ent) override;
    void visit(qor::CEntDimensionAligned& ent) override;
    void visit(qor::CEntDimensionAngular3Pt& ent) override;
    void visit(qor::CEntFixedInsert& ent) override;
    void visit(qor::CEntPolygon& ent) override;
    void visit(qor::CEntImage& ent) override;
    void visit(qor::CEntPntCld& ent) override;
    void visit(qor::CEntTris& ent) override;

    bool OpenGL() const;
    // The drawing manager draws this entity with fine curves (the flag of its DoDrawEnt).
    bool FineCurves() const;
    void BuildPolyline(qor::CEnt& ent, std::vector<krt::geom::PNT_3D>& points, bool arcs, bool linetypeGeneration);
    // The points of a curve taken to world through the entity's coordinate system (dashes run along them).
    void KeepWorldPoints(const qor::CEnt& ent, const std::vector<krt::geom::PNT_3D>& points);
    std::uint32_t AppendArcPoints(const krt::geom::PNT_3D& centre, double radius, double start, double end,
                                  bool reversed, std::vector<krt::geom::PNT_3D>& points) const;
    bool GetPolylinePoints(qor::CEnt& ent, std::vector<krt::geom::PNT_3D>& points) const;
    void VisitText(qor::CEnt& ent);
    // Pushes the to-world matrix of the entity's own system when its extrusion is not the Z axis.
    bool PushEcs(const qor::CEnt& ent);

    struct TInsertState
    {
        qor::CLayer* layer;
        qor::CLtype* linetype;
        std::int16_t byBlockColour;
        std::uint32_t byBlockLineweight;
        bool inSelectedInsert;
    };

    const krt::geom::CWndVpt* m_viewport;
    render::C3DRndProjector* m_projector;
    IDisplayEntFactory* m_target = nullptr;
    bool m_flat = false;
    bool m_buildMode = true;
    bool m_indexColours = false;
    CDisplayListManager* m_manager = nullptr;
    CQuorViewDrawMgr* m_drawMgr = nullptr; // null in build mode
    displaylist::IDrawHost* m_host = nullptr;
    qor::CLtype* m_linetype = nullptr;
    krt::geom::VECTOR_3D m_extrusion{0.0, 0.0, 1.0};
    double m_thickness = 0.0;
    std::int16_t m_colour = 7;
    std::uint32_t m_lineweight = 0;
    std::uint32_t m_word = 0;
    qor::CLayer* m_inheritedLayer = nullptr;
    qor::CLtype* m_inheritedLinetype = nullptr;
    qor::CEnt* m_outermostInsert = nullptr;
    bool m_inSelectedInsert = false;
    bool m_fixedInsert = false;
    bool m_acceptNonInserted = false;
    std::int16_t m_byBlockColour = 7;
    std::uint32_t m_byBlockLineweight = 29;
    std::vector<TInsertState> m_insertStates;
    std::vector<CDisplayBlock*>* m_adopted = nullptr; // set apart
};
