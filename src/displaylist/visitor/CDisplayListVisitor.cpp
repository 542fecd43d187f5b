/*
 * Turns model entities into display entities, or draws them at once, by calling the factory set as
 * the target. For each entity SetEntAttributes first resolves colour, lineweight, linetype and the
 * packed word; VisitEnt then dispatches to the visit method of its kind, which prepares points and
 * picks the factory call. Inserts go through VisitInsert, which saves what the block's contents
 * inherit and puts it back afterwards. Entities with an extrusion off the Z axis may push their
 * own system on the shared projector, and each push needs its pop. GetExtentBdry is separate: it
 * measures all drawings.
 */
#include "displaylist/visitor/CDisplayListVisitor.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "displaylist/ents/CDisplayEntPolylineComplex.h"
#include "displaylist/factory/IDisplayEntFactory.h"
#include "displaylist/iter/CCalcEntBdryVisitor3D.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/util/DisplayEntWord.h"
#include "displaylist/util/FaceEdges.h"
#include "displaylist/util/IDrawHost.h"
#include "displaylist/util/KindsApart.h"
#include "displaylist/util/Tessellation.h"
#include "platform/geometry/Arc.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/Parallel.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntArc.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntEllipse.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolygon.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "platform/model/entities/CEntSolid.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/render/C3DRndProjector.h"
#include "platform/render/StandardTables.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/fonts/CFontVect.h"

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;

namespace {

constexpr std::uint32_t kLinetypeGenerationFlag = 0x20; // polyline flag: one pattern along the whole polyline
constexpr std::uint32_t kFaceTriangleFlag = 0x80;

bool IsOffZ(const VECTOR_3D& extrusion)
{
    // Expects a unit vector, of which only (0, 0, 1) has z = 1; an entity facing down, with (0, 0,
    // -1), therefore counts as off Z.
    return extrusion.z < 1.0;
}

// The styles of a drawing's texts, each with whether its font is a stroke font: few, so a list.
} // namespace

CDisplayListVisitor::CDisplayListVisitor(CDisplayListManager* manager, const krt::geom::CWndVpt* viewport,
                                         render::C3DRndProjector* projector, bool flat, bool buildMode,
                                         IDisplayEntFactory* target, bool indexColours)
    : m_viewport(viewport), m_projector(projector), m_manager(manager)
{
    Init(projector, flat, buildMode, target, indexColours);
}

// The list manager comes from the drawing manager; with neither, inserts are not built into lists
// and colours come from the standard table.
CDisplayListVisitor::CDisplayListVisitor(CQuorViewDrawMgr* drawMgr, const krt::geom::CWndVpt* viewport,
                                         render::C3DRndProjector* projector, bool flat, bool buildMode,
                                         IDisplayEntFactory* target, bool indexColours)
    : m_viewport(viewport), m_projector(projector), m_manager(drawMgr ? drawMgr->GetDisplayListManager() : nullptr),
      m_drawMgr(drawMgr)
{
    Init(projector, flat, buildMode, target, indexColours);
}

void CDisplayListVisitor::Init(render::C3DRndProjector* projector, bool flat, bool buildMode,
                               IDisplayEntFactory* target, bool indexColours)
{
    m_projector = projector;
    m_flat = flat;
    m_buildMode = buildMode;
    m_target = target;
    m_indexColours = indexColours;
    m_colour = 7;
    m_byBlockColour = 7;
    m_byBlockLineweight = qor::lwDefault;
    m_lineweight = 0;
    m_word = 0;
    m_thickness = 0.0;
    m_linetype = nullptr;
    m_extrusion = {0.0, 0.0, 1.0};
    m_outermostInsert = nullptr;
    m_inSelectedInsert = m_fixedInsert = m_acceptNonInserted = false;
    // Outside any insert, layer 0 and the continuous linetype are what is inherited. Without a
    // manager these two members are left as they were.
    if (m_manager && m_manager->GetQUOR()) {
        const qor::CData* data = m_manager->GetQUOR()->GetData();
        m_inheritedLinetype = data->GetLtypeContinuous();
        m_inheritedLayer = data->GetLayer0();
    }
}

// Changes only where the output goes and how: the attributes, the insert state and the projector's
// matrices carry on, so the target can be switched in the middle of a visit.
void CDisplayListVisitor::SetTarget(IDisplayEntFactory* target, bool buildMode, bool flat)
{
    m_target = target;
    m_buildMode = buildMode;
    m_flat = flat;
}

qor::CDrawing* CDisplayListVisitor::GetEntDrawing(const qor::CEnt& ent) const
{
    // An entity that answers no drawing of its own is resolved against the drawing of the
    // outermost insert being visited.
    if (qor::CDrawing* drawing = ent.GetDrawing())
        return drawing;
    return m_outermostInsert ? m_outermostInsert->GetDrawing() : nullptr;
}

const displaylist::IEntColorProvider* CDisplayListVisitor::GetColorProvider(const qor::CEnt&) const
{
    return nullptr; // the model attaches no per-entity colour source
}

// Call this before visiting the entity: the visit methods read m_word and m_linetype as left here,
// and an insert hands the resolved values down to its block. A null layer means the entity's own,
// and a colour other than 0 overrides every other source.
void CDisplayListVisitor::SetEntAttributes(qor::CEnt& ent, qor::CLayer* layer, bool selected, std::int16_t colour)
{
    if (!layer)
        layer = ent.GetLayer();
    // The by-block colour passed along is the one the enclosing insert resolved to, or 7 outside
    // inserts.
    m_colour = colour != 0
                   ? colour
                   : static_cast<std::int16_t>(displaylist::ResolveEntColor(
                         GetEntDrawing(ent), &ent, GetColorProvider(m_outermostInsert ? *m_outermostInsert : ent),
                         ent.GetColor(), layer, static_cast<std::uint16_t>(m_byBlockColour)));
    const std::uint32_t code = ent.GetLineWidth();
    // By layer without a layer falls back to the default weight; by block takes the weight of the
    // insert around it. Other codes are used as they are.
    if (code == qor::lwByLayer)
        m_lineweight = layer ? static_cast<std::uint32_t>(layer->GetLineWidth()) : std::uint32_t{qor::lwDefault};
    else if (code == qor::lwByBlock)
        m_lineweight = m_byBlockLineweight;
    else
        m_lineweight = code;
    std::uint32_t value = static_cast<std::uint32_t>(m_colour);
    // The word carries either the colour index itself or the RGB value it stands for, depending on
    // how the visitor was set up.
    if (!m_indexColours) {
        const CQUOR* quor = m_manager ? m_manager->GetQUOR() : nullptr;
        value = quor ? GetClrNo(*quor, m_colour).Ref() : render::StandardColour(m_colour);
    }
    // An entity that belongs to a group counts as on even when its layer is off.
    const bool layerOn = ent.GetGroup() != nullptr || !(layer && layer->IsOff());
    selected = selected || ent.IsSelected();
    // The entity's own linetype; only a by-block one takes what the insert hands down.
    m_linetype = displaylist::ResolveEntLtype(ent.GetLtype(), layer, m_inheritedLinetype);
    displaylist::PackDisplayEntWord(value, static_cast<std::uint8_t>(m_lineweight), layerOn, true, selected, &m_word);
    // The factory is told the linetype here because most of its create calls receive only a dashed
    // flag.
    if (m_target)
        m_target->SetLinetype(m_linetype);
}

void CDisplayListVisitor::VisitEnt(qor::CEnt& ent)
{
    ent.Accept(static_cast<qor::IEntVisitor&>(*this));
}

bool CDisplayListVisitor::HasDashedLinetype() const
{
    // A linetype that has no dashes, or whose pattern is practically zero long, is drawn as
    // continuous, since no pattern could be repeated along a line.
    return m_linetype && !m_linetype->IsContinuous() && m_linetype->GetNoDashes() > 0 &&
           std::abs(m_linetype->GetPatternLength()) > 1e-12;
}

bool CDisplayListVisitor::UseOpenGLFor(const CQuorViewDrawMgr* drawMgr)
{
    // A drawing manager decides for its own view; the system variable counts only when there is
    // none.
    return drawMgr != nullptr ? drawMgr->UsesOpenGL() : CSystemVars::GetInstance().UseOpenGL();
}

bool CDisplayListVisitor::OpenGL() const
{
    return UseOpenGLFor(m_drawMgr);
}

void CDisplayListVisitor::SetExtrusion(const qor::CEnt& ent)
{
    // Both members are set for either case, so that nothing of the previously visited entity's
    // thickness or direction remains.
    m_thickness = ent.HasExtrusion() ? ent.GetThickness() : 0.0;
    m_extrusion = ent.HasExtrusion() ? ent.GetExtrusion() : VECTOR_3D{0.0, 0.0, 1.0};
}

// Makes the projector take points in the entity's own system. The answer says whether a matrix was
// pushed, and the caller must call PopTransform exactly when it is true, or later entities are
// projected through the wrong matrix.
bool CDisplayListVisitor::PushEcs(const qor::CEnt& ent)
{
    if (!ent.HasExtrusion() || !IsOffZ(ent.GetExtrusion()))
        return false;
    PushTransform(ent.GetEcs().GetToWorldMatrix());
    return true;
}

void CDisplayListVisitor::PushTransform(const krt::geom::Matrix44& matrix)
{
    // Without a projector both push and pop do nothing, so the calls stay paired either way.
    if (m_projector)
        m_projector->PushMatrix(matrix);
}

void CDisplayListVisitor::PopTransform()
{
    if (m_projector)
        m_projector->PopMatrix();
}

// The factor by which the current projection enlarges lengths in the plane, used to choose point
// counts. It is the geometric mean of the X and Y scales: 2 and 8 give 4. Call it after PushEcs,
// so that the entity's own matrix is included.
double CDisplayListVisitor::GetTessellationScale() const
{
    if (!m_projector)
        return 1.0;
    const krt::geom::Matrix44 m = m_projector->GetProjSys().GetToRefSysMatrix();
    const auto length = [&m](int row) {
        return std::sqrt(m[row][0] * m[row][0] + m[row][1] * m[row][1] + m[row][2] * m[row][2]);
    };
    return std::sqrt(length(0) * length(1));
}

krt::geom::RECT_2D CDisplayListVisitor::GetExtentBdry() const
{
    krt::geom::RECT_2D extent;
    // Without a manager, its model or a projector there is nothing to measure, and the default
    // rectangle is returned.
    if (!m_manager || !m_manager->GetQUOR() || !m_projector)
        return extent;
    CCalcEntBdryVisitor3D::CEntBdryComputer computer(m_projector->GetProjSys(), m_viewport);
    const qor::CDrawingManager& drawings = m_manager->GetQUOR()->GetData()->GetDrawingManager();
    // The entities of all drawings are counted together, so many small drawings can reach the
    // threshold as well as one large one.
    std::size_t count = 0;
    for (std::uint32_t i = 0; i < drawings.GetNoDrawings(); ++i)
        count += drawings.GetDrawingAtPos(i)->GetEntTable().GetNoEnts();
    // The extents are a union of boxes, the same in any order: the plain kinds of a large drawing and its texts
    // in stroke fonts are measured on other threads, each range with a computer of its own; inserts, texts in
    // other fonts and the rest here, since their measures walk blocks and may reach the window system's fonts.
    std::vector<const qor::CEnt*> apart;
    if (count >= displaylist::kHandledApart)
        apart.reserve(count);
    displaylist::StrokeStyles strokeStyles;
    for (std::uint32_t i = 0; i < drawings.GetNoDrawings(); ++i)
        for (const qor::CEnt* ent = drawings.GetDrawingAtPos(i)->GetEntTable().GetFirst(); ent;
             ent = qor::CEntTable::GetNext(ent)) {
            // Below the threshold nothing is set apart, and the whole measure runs in this loop.
            // The style list is filled on this thread only, before the others start.
            if (count >= displaylist::kHandledApart &&
                (displaylist::IsHandledApart(*ent) || displaylist::IsStrokeText(*ent, strokeStyles))) {
                apart.push_back(ent);
                continue;
            }
            krt::geom::RECT_2D r;
            extent.updateRegion(computer.Compute(r, *ent));
        }
    if (apart.empty())
        return extent;
    // One box for each range: a thread writes only to the box of the range it holds, so no lock is
    // needed.
    std::vector<krt::geom::RECT_2D> ranges(krt::RangeCount(apart.size(), displaylist::kApartGrain));
    krt::ForRanges(apart.size(), displaylist::kApartGrain, krt::UsableThreads(displaylist::kApartThreads),
                   [&](std::size_t range, std::size_t begin, std::size_t end) {
                       CCalcEntBdryVisitor3D::CEntBdryComputer own(m_projector->GetProjSys(), m_viewport);
                       for (std::size_t i = begin; i < end; ++i) {
                           krt::geom::RECT_2D r;
                           ranges[range].updateRegion(own.Compute(r, *apart[i]));
                       }
                   });
    // The boxes are joined on the calling thread, once the ranges are done.
    for (const krt::geom::RECT_2D& r : ranges)
        extent.updateRegion(r);
    return extent;
}

// --- inserts

bool CDisplayListVisitor::BeginInsert(qor::CEnt* insert)
{
    // An insert nested in another leaves the outermost one in place. The answer tells whether this
    // call set it, and has to reach EndInsert, so that only the outermost insert clears it.
    if (m_outermostInsert)
        return false;
    m_outermostInsert = insert;
    return true;
}

void CDisplayListVisitor::EndInsert(bool forget)
{
    if (forget)
        m_outermostInsert = nullptr;
}

// Saves what the enclosing level hands down and installs what this insert hands to its block. It
// relies on SetEntAttributes having run for the insert, because colour, lineweight, linetype and
// selection are taken from the members that call fills.
void CDisplayListVisitor::PushInsertState(qor::CEnt& insert)
{
    m_insertStates.push_back(
        {m_inheritedLayer, m_inheritedLinetype, m_byBlockColour, m_byBlockLineweight, m_inSelectedInsert});
    // An insert on layer 0 passes on the layer it inherits itself: inside an insert on layer A, a
    // nested one on layer 0 still gives A to its own layer-0 entities.
    if (insert.GetLayer() && !insert.GetLayer()->IsLayer0())
        m_inheritedLayer = insert.GetLayer();
    m_byBlockColour = m_colour;
    m_byBlockLineweight = m_lineweight;
    m_inheritedLinetype = m_linetype ? m_linetype : m_inheritedLinetype;
    // Selection goes down through all levels: once an outer insert is selected, everything within
    // counts as selected.
    m_inSelectedInsert = insert.IsSelected() || displaylist::IsDisplayEntSelected(m_word) || m_inSelectedInsert;
}

// Restores the state saved by the matching PushInsertState, last in, first out; with nothing saved
// it does nothing. The attributes of the current entity, such as m_colour and m_word, are not part
// of it.
void CDisplayListVisitor::PopInsertState()
{
    if (m_insertStates.empty())
        return;
    const TInsertState& s = m_insertStates.back();
    m_inheritedLayer = s.layer;
    m_inheritedLinetype = s.linetype;
    m_byBlockColour = s.byBlockColour;
    m_byBlockLineweight = s.byBlockLineweight;
    m_inSelectedInsert = s.inSelectedInsert;
    m_insertStates.pop_back();
}

// Creates or draws an insert in one of two ways. In build mode the block's contents are built once
// and shared where possible, else only the region is kept; in direct mode the target draws the
// block now. Without a target only the state is saved and restored.
void CDisplayListVisitor::VisitInsert(qor::CEnt& insert)
{
    const bool outermost = BeginInsert(&insert);
    // Visiting the block's entities with this same visitor overwrites m_word, so the insert's own
    // word is kept aside and put back.
    const std::uint32_t word = m_word;
    PushInsertState(insert);
    // The layer that the block's layer-0 entities take: the insert's own, once installed.
    qor::CLayer* byBlockLayer = m_inheritedLayer;
    if (m_target && m_manager && m_projector && m_buildMode) {
        PNT_3D projected;
        const auto* blockInsert = dynamic_cast<const qor::CEntBlockInsert*>(&insert);
        if (blockInsert)
            m_projector->ProjectPoint3D(insert.GetEcs().ToWorld(blockInsert->GetInsertPnt()), projected);
        // A display block is shared only when its contents don't depend on where the insert
        // stands: perspective, fixed and complex inserts are left out.
        const bool shareable = !m_projector->IsPerspective() && !m_fixedInsert && !IsComplexInsert(insert);
        std::vector<std::unique_ptr<CDisplayEnt>> attributes;
        bool ok = false;
        krt::Ref<CDisplayBlock> block;
        // With a list to adopt into, nothing new is built: a display block that exists already is
        // looked up, and only for shareable inserts without attributes.
        if (m_adopted) {
            CDisplayBlock* found = shareable && blockInsert && blockInsert->GetNoAttribs() == 0
                                       ? FindDisplayBlock(*m_manager, insert, 1.0, *this)
                                       : nullptr;
            if (!found) {
                // This early way out has to undo the same three things as the end of the method,
                // or the following entities would inherit from this insert.
                PopInsertState();
                m_word = word;
                EndInsert(outermost);
                return;
            }
            m_adopted->push_back(found);
            block = krt::Ref<CDisplayBlock>::Adopt(found);
        } else if (shareable) {
            block = m_manager->BuildInsertContent(insert, attributes, *this, ok);
        }
        std::optional<krt::geom::RECT_2D> region;
        // Without a shared block the insert is created with its measured bounding region instead,
        // and attributes made by an unsuccessful build are dropped.
        if (!block) {
            attributes.clear();
            CCalcEntBdryVisitor3D::CEntBdryComputer computer(m_projector->GetProjSys(), m_viewport);
            krt::geom::RECT_2D r;
            region = computer.Compute(r, insert);
        }
        m_word = word;
        const double pixelSize = m_viewport ? m_viewport->GetPixelSize() : 1.0;
        m_target->CreateInsertEnt(&insert, word, this, byBlockLayer, m_manager->IsLocked(), m_fixedInsert,
                                  std::move(block), projected, pixelSize, std::move(attributes), region);
    } else if (m_target) {
        // Direct mode: the drawer draws the block's entities at once, cell by cell.
        m_target->CreateInsertEnt(&insert, word, this, byBlockLayer, false, m_fixedInsert, nullptr, {}, 0.0, {},
                                  std::nullopt);
    }
    PopInsertState();
    m_word = word;
    EndInsert(outermost);
}

// --- curves and polylines

bool CDisplayListVisitor::FineCurves() const
{
    return m_drawMgr != nullptr && m_drawMgr->IsFineCurves();
}

// Appends to points rather than replacing them and answers how many were added: 0 without a
// viewport or when the stepper refuses the sweep. The points lie in the system of the centre and
// share its z.
std::uint32_t CDisplayListVisitor::AppendArcPoints(const PNT_3D& centre, double radius, double start, double end,
                                                   bool reversed, std::vector<PNT_3D>& points) const
{
    displaylist::TCurveStepper stepper;
    if (!m_viewport)
        return 0;
    displaylist::InitArcStepper(stepper, *m_viewport, GetTessellationScale(), radius, start, end, reversed,
                                FineCurves());
    for (std::uint32_t i = 0; i < stepper.count; ++i) {
        points.push_back({centre.x + radius * stepper.cos, centre.y + radius * stepper.sin, centre.z});
        stepper.Advance();
    }
    return stepper.count;
}

// Picks the display entity for a line of points that is not wide. Thickness goes first, since
// walls are another kind of entity; next, points that include arcs become a 2D polyline, the rest
// a 3D one.
void CDisplayListVisitor::BuildPolyline(qor::CEnt& ent, std::vector<PNT_3D>& points, bool arcs, bool linetypeGeneration)
{
    const bool dashed = HasDashedLinetype();
    if (m_thickness != 0.0) {
        m_target->CreateThicknessEnt(&ent, m_word, points, m_extrusion * m_thickness, dashed,
                                     linetypeGeneration ? 1 : 0);
    } else if (arcs) {
        m_target->CreatePolyline2DEnt(&ent, m_word, points, false, dashed);
    } else {
        m_target->CreatePolyline3DEnt(&ent, m_word, points, false, dashed, linetypeGeneration ? 1 : 0);
    }
}

// Must directly follow the creation of the entity, because it works on the last one the factory
// created. It applies only to dashed lines without thickness in build mode.
void CDisplayListVisitor::KeepWorldPoints(const qor::CEnt& ent, const std::vector<PNT_3D>& points)
{
    // Points drawn under the entity's own system are taken to world, so that its dashes lie where it is.
    if (!m_buildMode || !HasDashedLinetype() || m_thickness != 0.0 || !m_target)
        return;
    auto* created = dynamic_cast<CDisplayEntPolylineComplex*>(m_target->GetLastCreated());
    // The factory may have made another kind of entity, which has no world points to keep.
    if (!created)
        return;
    if (ent.HasExtrusion() && IsOffZ(ent.GetExtrusion())) {
        const krt::geom::CEcs ecs = ent.GetEcs();
        std::vector<PNT_3D> world;
        world.reserve(points.size());
        for (const PNT_3D& p : points)
            world.push_back(ecs.ToWorld(p));
        created->SetWorldPoints(world.data(), static_cast<std::uint32_t>(world.size()), false);
    } else {
        created->SetWorldPoints(points.data(), static_cast<std::uint32_t>(points.size()), false);
    }
}

// Appends the polyline's points in world coordinates, so callers push no system for them. False
// means the entity is neither kind of polyline, and nothing was added.
bool CDisplayListVisitor::GetPolylinePoints(qor::CEnt& ent, std::vector<PNT_3D>& points) const
{
    if (const auto* p3 = dynamic_cast<const qor::CEntPolyline3D*>(&ent)) {
        for (std::uint32_t i = 0; i < p3->GetNoVisibleVertex(); ++i)
            points.push_back(p3->GetVertex(i));
        return true;
    }
    const auto* p2 = dynamic_cast<const qor::CEntPolyline2D*>(&ent);
    if (!p2)
        return false;
    // Vertices and the arcs of bulged segments, all taken to world through the polyline's own system.
    const qor::CEntPolyline2DWorldConverter world(*p2);
    const std::uint32_t n = p2->GetNoVisibleVertex();
    for (std::uint32_t i = 0; i < n; ++i) {
        points.push_back(world.GetVisVertexWorldPos(i));
        const qor::CVertex2D& v = p2->GetVisVertex(i);
        // The last vertex starts no segment, and a bulge of practically zero is a straight one:
        // the vertices alone are enough.
        if (i + 1 >= n || std::abs(v.bulge) <= 1e-12)
            continue;
        const krt::geom::PNT_2D& next = p2->GetVisVertex(i + 1).pos;
        const auto same = [](double a, double b) {
            // Finite values are compared with a tolerance that grows with their size. Infinite
            // ones must be equal, since their difference would be a NaN.
            return std::isfinite(a) && std::isfinite(b) ? std::abs(a - b) <= std::abs(b) * 1e-12 + 1e-12 : a == b;
        };
        // Coinciding ends leave no chord on which an arc could be built.
        if (same(v.pos.x, next.x) && same(v.pos.y, next.y))
            continue;
        krt::geom::ARC_3D arc;
        if (!krt::geom::createArcFromBulge(v.pos, next, v.bulge, p2->GetElevation(), arc))
            continue;
        std::vector<PNT_3D> arcPoints;
        // The arc runs counter-clockwise; with a negative bulge it is walked from its end, so that
        // the points still lead from this vertex to the next.
        if (v.bulge < 0)
            AppendArcPoints(arc.centre, arc.radius, arc.start, arc.end, true, arcPoints);
        else
            AppendArcPoints(arc.centre, arc.radius, arc.start, arc.end, false, arcPoints);
        // Arc points include both ends, so the vertices at either side appear twice: two vertices
        // joined by an arc of 25 points give 27.
        for (const PNT_3D& a : arcPoints)
            points.push_back(world.GetWorldPos(a.xy()));
    }
    return true;
}

// --- the entity kinds

void CDisplayListVisitor::visit(qor::CEntPnt& ent)
{
    SetExtrusion(ent);
    const PNT_3D& p = ent.GetPnt();
    // A point with thickness is seen as a line along its extrusion.
    if (m_thickness != 0.0)
        m_target->CreateLineEnt(&ent, m_word, p, p + m_extrusion * m_thickness);
    else
        m_target->CreatePointEnt(&ent, m_word, p);
}

void CDisplayListVisitor::visit(qor::CEntLine& ent)
{
    SetExtrusion(ent);
    const krt::geom::LINE_3D line{ent.GetStartPnt(), ent.GetEndPnt()};
    const bool dashed = HasDashedLinetype();
    // A line with thickness becomes a wall between the line and its copy raised along the
    // extrusion. The end points are used as they are, without PushEcs.
    if (m_thickness != 0.0) {
        const VECTOR_3D up = m_extrusion * m_thickness;
        m_target->CreateSolidEnt(&ent, m_word, line, {line.p1 + up, line.p2 + up}, dashed);
    } else if (dashed) {
        m_target->CreateLineLtEnt(&ent, m_inheritedLinetype, m_word, line);
    } else {
        m_target->CreateLineSegEnt(&ent, m_word, line);
    }
}

void CDisplayListVisitor::visit(qor::CEntCircle& ent)
{
    SetExtrusion(ent);
    // The points below are in the circle's own system, where the extrusion is Z. The pushed matrix
    // turns it to world, so keeping the world direction here would turn the walls twice.
    m_extrusion = {0.0, 0.0, 1.0};
    const bool pushed = PushEcs(ent);
    std::vector<PNT_3D> points;
    if (m_viewport) {
        displaylist::TCurveStepper stepper;
        displaylist::InitCircleStepper(stepper, *m_viewport, GetTessellationScale(), ent.GetRadius(), FineCurves());
        const PNT_3D& c = ent.GetCenter();
        for (std::uint32_t i = 0; i < stepper.count; ++i) {
            points.push_back({c.x + ent.GetRadius() * stepper.cos, c.y + ent.GetRadius() * stepper.sin, c.z});
            stepper.Advance();
        }
        if (points.size() > 1)
            points.back() = points.front();
    }
    BuildPolyline(ent, points, false, true);
    KeepWorldPoints(ent, points);
    if (pushed)
        PopTransform();
}

void CDisplayListVisitor::visit(qor::CEntArc& ent)
{
    SetExtrusion(ent);
    // As for the circle, walls rise along Z in the arc's own system; PushEcs reads the direction
    // from the entity, not from this member.
    m_extrusion = {0.0, 0.0, 1.0};
    const bool pushed = PushEcs(ent);
    // The angles as every measure of the arc reads them, so that its region holds what is drawn.
    const krt::geom::CAngleParamModel range(ent.GetStartAngle(), ent.GetEndAngle());
    std::vector<PNT_3D> points;
    AppendArcPoints(ent.GetCenter(), ent.GetRadius(), range.GetStart(), range.GetEnd(), false, points);
    BuildPolyline(ent, points, false, true);
    KeepWorldPoints(ent, points);
    if (pushed)
        PopTransform();
}

void CDisplayListVisitor::visit(qor::CEntEllipse& ent)
{
    SetExtrusion(ent);
    m_extrusion = {0.0, 0.0, 1.0};
    const bool pushed = PushEcs(ent);
    const qor::CEntEllipse::Values& e = ent.GetEllipse();
    // The parameters as the ellipse's region and every measure of it read them.
    const krt::geom::CAngleParamModel range = ent.GetParamRange();
    const double start = range.GetStart(), end = range.GetEnd();
    std::vector<PNT_3D> points;
    if (m_viewport) {
        displaylist::TCurveStepper stepper;
        displaylist::InitArcStepper(stepper, *m_viewport, GetTessellationScale(), std::min(e.radius1, e.radius2), start,
                                    end, false, false);
        const double cr = std::cos(e.rotation), sr = std::sin(e.rotation);
        for (std::uint32_t i = 0; i < stepper.count; ++i) {
            // Points are placed by the ellipse's parameter and then rotated: with radii 4 and 2,
            // parameter 90 degrees gives (0, 2), which a rotation of 90 degrees takes to (-2, 0).
            const double x = e.radius1 * stepper.cos, y = e.radius2 * stepper.sin;
            points.push_back({e.center.x + x * cr - y * sr, e.center.y + x * sr + y * cr, e.center.z});
            stepper.Advance();
        }
    }
    BuildPolyline(ent, points, false, true);
    KeepWorldPoints(ent, points);
    if (pushed)
        PopTransform();
}

// No system is pushed here, unlike for circles and arcs: GetPolylinePoints already answers world
// points, and a push would transform them a second time.
void CDisplayListVisitor::visit(qor::CEntPolyline2D& ent)
{
    SetExtrusion(ent);
    // The points are taken to world; the walls rise along the polyline's own extrusion.
    m_extrusion = ent.HasExtrusion() ? ent.GetEcs().GetZAxis() : VECTOR_3D{0.0, 0.0, 1.0};
    const bool generation = (ent.GetFlags() & kLinetypeGenerationFlag) != 0;
    std::vector<PNT_3D> points;
    if (!GetPolylinePoints(ent, points))
        return;
    if (!ent.IsWide()) {
        // Narrow polylines follow the common path; wide ones have their own create calls, with or
        // without walls.
        BuildPolyline(ent, points, ent.HasArcTraits(), generation);
    } else if (m_thickness != 0.0) {
        m_target->CreateThickPolyline2DEnt(&ent, m_word, points, true, true);
    } else {
        m_target->CreatePolyline2DEnt(&ent, m_word, points, true, true);
    }
}

void CDisplayListVisitor::visit(qor::CEntPolyline3D& ent)
{
    SetExtrusion(ent);
    const bool generation = (ent.GetFlags() & kLinetypeGenerationFlag) != 0;
    std::vector<PNT_3D> points;
    // The answer can be ignored, since a 3D polyline is always accepted.
    GetPolylinePoints(ent, points);
    if (ent.IsWide())
        m_target->CreatePolyline3DEnt(&ent, m_word, points, true, true, generation ? 1 : 0);
    else
        BuildPolyline(ent, points, false, generation);
}

void CDisplayListVisitor::visit(qor::CEntSolid& ent)
{
    SetExtrusion(ent);
    m_extrusion = {0.0, 0.0, 1.0};
    const bool pushed = PushEcs(ent);
    std::array<PNT_3D, 4> c{};
    // Corners are flat points in the solid's own system; the elevation supplies the z they share.
    for (std::uint32_t i = 0; i < 4; ++i)
        c[i] = {ent.GetCorner(i).x, ent.GetCorner(i).y, ent.GetElevation()};
    const bool dashed = HasDashedLinetype();
    // Thickness is tested before shape, and the thick face is told whether it is a triangle. Flat
    // solids are asked for filled.
    if (m_thickness != 0.0)
        m_target->CreateThickFaceEnt(&ent, m_word, c, m_thickness, ent.IsTriangular(), OpenGL(), this);
    else if (ent.IsTriangular())
        m_target->CreateTriangleEnt(&ent, m_word, {c[0], c[1], c[2]}, true, dashed, OpenGL(), this);
    else
        m_target->CreateQuadEnt(&ent, m_word, c, true, dashed, OpenGL(), this);
    if (pushed)
        PopTransform();
}

void CDisplayListVisitor::visit(qor::CEnt3DFace& ent)
{
    // A 3D face has no thickness, so what the previous entity left is cleared. Its corners are
    // taken without a push.
    ClearThickness();
    std::array<PNT_3D, 4> c{};
    for (std::uint32_t i = 0; i < 4; ++i)
        c[i] = ent.GetVertexPos(i);
    const bool dashed = HasDashedLinetype();
    const bool triangle = (ent.GetFlags() & kFaceTriangleFlag) != 0;
    // Hidden edges stay hidden in a wireframe; a filled face shows its whole area.
    if (!m_flat && (ent.GetFlags() & displaylist::kFaceHiddenEdges) != 0) {
        // VisibleFaceEdges expects a triangle's third corner twice, whatever the fourth holds.
        if (triangle)
            c[3] = c[2];
        const auto chains = displaylist::VisibleFaceEdges(c, ent.GetFlags());
        m_target->CreateFaceEdgesEnt(&ent, m_word, chains, dashed);
    } else if (triangle) {
        m_target->CreateTriangleEnt(&ent, m_word, {c[0], c[1], c[2]}, m_flat, dashed, OpenGL(), this);
    } else {
        m_target->CreateQuadEnt(&ent, m_word, c, m_flat, dashed, OpenGL(), this);
    }
}

// Shared by texts, attribute definitions and attributes; the cast below allows only entities
// derived from CEntTextBase. In build mode the manager makes the display entity; otherwise the
// host draws the text at once, and without a host nothing appears.
void CDisplayListVisitor::VisitText(qor::CEnt& ent)
{
    SetExtrusion(ent);
    const bool pushed = PushEcs(ent);
    // A text inside a selected insert is highlighted even if it isn't selected itself.
    const bool highlight = m_inSelectedInsert || ent.IsSelected();
    const auto& text = static_cast<qor::CEntTextBase&>(ent).GetText();
    if (m_buildMode && m_manager)
        m_manager->MakeTextEnt(ent, text, *this, highlight, true);
    else if (m_host)
        m_host->DrawText(&ent, text, this, highlight);
    if (pushed)
        PopTransform();
}

void CDisplayListVisitor::visit(qor::CEntText& ent)
{
    VisitText(ent);
}

void CDisplayListVisitor::visit(qor::CEntAttdef& ent)
{
    VisitText(ent);
}

void CDisplayListVisitor::visit(qor::CEntAttrib& ent)
{
    VisitText(ent);
}

void CDisplayListVisitor::visit(qor::CEntInsert& ent)
{
    VisitInsert(ent);
}

void CDisplayListVisitor::visit(qor::CEntFixedInsert& ent)
{
    // The flag holds just for this visit: it keeps the block from being shared and is handed to
    // the factory.
    m_fixedInsert = true;
    VisitInsert(ent);
    m_fixedInsert = false;
}

void CDisplayListVisitor::visit(qor::CEntHatch& ent)
{
    // A hatch is handled as an insert, with this flag raised only while its contents are visited.
    m_acceptNonInserted = true;
    VisitInsert(ent);
    m_acceptNonInserted = false;
}

void CDisplayListVisitor::visit(qor::CEntDimensionLinear& ent)
{
    // Dimensions are handled as inserts too, so their contents inherit colour, layer and linetype
    // in the same way.
    VisitInsert(ent);
}

void CDisplayListVisitor::visit(qor::CEntDimensionAligned& ent)
{
    VisitInsert(ent);
}

void CDisplayListVisitor::visit(qor::CEntDimensionAngular3Pt& ent)
{
    VisitInsert(ent);
}

void CDisplayListVisitor::visit(qor::CEntPolygon& ent)
{
    SetExtrusion(ent);
    // No points are prepared for polygons, images, point clouds and surfaces: the factory receives
    // the entity itself along with the word.
    m_target->CreatePolygonEnt(&ent, m_word);
}

void CDisplayListVisitor::visit(qor::CEntImage& ent)
{
    SetExtrusion(ent);
    m_target->CreateImageEnt(&ent, m_word);
}

void CDisplayListVisitor::visit(qor::CEntPntCld& ent)
{
    SetExtrusion(ent);
    m_target->CreatePntCldEnt(&ent, m_word);
}

void CDisplayListVisitor::visit(qor::CEntTris& ent)
{
    SetExtrusion(ent);
    const CQUOR* quor = m_manager ? m_manager->GetQUOR() : nullptr;
    // Without a manager there are no settings to read the window's background from, and 0 is
    // passed.
    const std::uint32_t background = quor ? GetClrGrphWndBkGrnd(*quor).Ref() : 0;
    m_target->CreateTrisEnt(&ent, background, m_word);
}
