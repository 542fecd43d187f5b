// Entities drawn at once through a visitor, the reaction to document changes, images, the paper panel and the
// boundary of an entity.
#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/VarId.h"
#include "core/api/DocumentSettings.h"
#include "displaylist/draw/CFlatDisplayEntDrawer.h"
#include "displaylist/ents/CDisplayBlock.h"
#include "displaylist/ents/CDisplayBlockInsert.h"
#include "displaylist/ents/CDisplayEnt.h"
#include "displaylist/ents/LeafDisplayEnts.h"
#include "displaylist/factory/CFlatDisplayEntFactory.h"
#include "displaylist/iter/CCalcEntBdryVisitor3D.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/text/TextDrawing.h"
#include "displaylist/util/DisplayEntWord.h"
#include "displaylist/util/EntAttributes.h"
#include "displaylist/util/PixelPoints.h"
#include "displaylist/util/TDrawContext.h"
#include "displaylist/visitor/CDisplayListVisitor.h"
#include "platform/geometry/PntCld.h"
#include "platform/image/CQUORImage.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/Parallel.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntPolyline2D.h"
#include "platform/model/entities/CEntTris.h"
#include "platform/model/tables/CLayer.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "platform/render/gl/CVertexData.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/drawmgr/ChangeDecision.h"
#include "view/drawmgr/PixelShapes.h"

#include <algorithm>
#include <utility>

namespace {
constexpr std::uint16_t kDefaultColour = 7;
// The colour of the paper panel around the sheet, and of the sheet's shadow (0x00BBGGRR).
constexpr std::uint32_t kPanelColour = 0xE4B696;
constexpr std::uint32_t kShadowColour = 0x828282;
// The shadow's offset in drawing units, so that it follows the zoom.
constexpr double kShadowOffset = 10.0;

// Entities that are always drawn, whatever their layer: inserts and the entities that group others.
bool IsAlwaysDrawn(const qor::CEnt& ent)
{
    return ent.GetGroup() != nullptr;
}

std::uint32_t PaletteRgb(const CQUOR& quor, std::uint16_t index)
{
    return GetClrNo(quor, index).Ref();
}

// Points and straight segments: their recorded cells, displaced, give the pixels a fresh projection gives. Curves
// are stepped again from the model, as are the other kinds: a curve's dashes follow its vertices, which the
// cells and a fresh projection may round to neighbouring pixels.
bool ReplaysAsProjected(const qor::CEnt& ent)
{
    switch (ent.GetType()) {
    case qor::EntType::Point:
    case qor::EntType::Line:
    case qor::EntType::Polyline3D:
        return true;
    case qor::EntType::Polyline2D:
        return !static_cast<const qor::CEntPolyline2D&>(ent).HasArcTraits();
    default:
        return false;
    }
}

// A selection dragged is copied out of the lists in ranges of this many entities, on up to this many threads.
constexpr std::size_t kCopiedGrain = 8192;
constexpr unsigned kCopiedThreads = 8;

// Texts and block inserts drawn again from the lists under a displacement: a text as its box below a pixel, else
// from the model under the displacement as a transform; an insert as its block's list, placed by its array
// cells displaced in world units, as a fresh build after the move places them. Left to the model: fixed inserts,
// inserts without a block list, and those with attributes of their own, which are drawn from the model anyway.
bool ReplaysFromLists(const qor::CEnt& ent, const CDisplayEnt& shown)
{
    if (ent.GetType() != qor::EntType::Text && ent.GetType() != qor::EntType::Insert)
        return false;
    if (dynamic_cast<const CDisplayEntText*>(&shown) != nullptr)
        return true;
    const auto* insert = dynamic_cast<const CDisplayBlockInsert*>(&shown);
    return insert != nullptr && dynamic_cast<const CDisplayBlockFixedInsert*>(insert) == nullptr &&
           insert->GetBlock() != nullptr && insert->GetChildren().empty();
}

krt::geom::RECT_2D MovedBack(const krt::geom::RECT_2D& r, double dx, double dy)
{
    if (!r.validRegion())
        return r;
    return {r.xmin - dx, r.ymin - dy, r.xmax - dx, r.ymax - dy};
}

// Whether a display entity's region tells where it is drawn: a fixed insert's is measured about its insertion
// point in pixels.
bool RegionPlacesIt(const qor::CEnt& ent, const CDisplayEnt* shown)
{
    return shown != nullptr && shown->GetRegion().validRegion() &&
           !(ent.IsEntFixed() && ent.GetType() == qor::EntType::FixedInsert);
}

// Whether entities within the region, moved by the displacement, may light anything in the window: beyond a
// margin of the window's own size nothing they draw reaches it, whatever its pens and marks.
bool MovedNearWindow(const krt::geom::RECT_2D& region, double dx, double dy, const krt::geom::RECT_2D& window)
{
    if (!window.validRegion())
        return true;
    const double margin = std::max(window.width(), window.height());
    const krt::geom::RECT_2D moved(region.xmin + dx - margin, region.ymin + dy - margin, region.xmax + dx + margin,
                                   region.ymax + dy + margin);
    return moved.intersect(window);
}

// The layer whose by-layer values an entity is drawn with: within an insert, one on layer 0 takes the layer the
// insert hands down, as its list was built and is drawn.
qor::CLayer* DrawnOnLayer(const qor::CEnt& ent, const CDisplayListVisitor& visitor)
{
    qor::CLayer* layer = ent.GetLayer();
    if (layer && layer->IsLayer0() && visitor.GetInheritedLayer())
        return visitor.GetInheritedLayer();
    return layer;
}
} // namespace

// --- immediate drawing

CQuorViewDrawMgr::CDrawerTarget::CDrawerTarget(CQuorViewDrawMgr& manager, CDisplayListVisitor* visitor)
    : m_manager(manager), m_visitor(visitor), m_managerTarget(manager.m_visitorTarget),
      m_visitorTarget(visitor != nullptr ? visitor->GetTarget() : nullptr)
{
    if (manager.m_drawer != nullptr)
        manager.SetVisitorTarget(manager.m_drawer, visitor);
}

CQuorViewDrawMgr::CDrawerTarget::~CDrawerTarget()
{
    if (m_manager.m_drawer != nullptr)
        m_manager.SetVisitorTarget(m_visitorTarget, m_visitor);
    m_manager.m_visitorTarget = m_managerTarget;
}

void CQuorViewDrawMgr::DrawEntDirect(qor::CEnt* ent, CDisplayListVisitor* visitor, bool highlight)
{
    if (ent == nullptr || visitor == nullptr)
        return;
    const bool always = IsAlwaysDrawn(*ent);
    if (!always && ent->GetLayer() != nullptr && !ent->GetLayer()->IsThawed())
        return;
    qor::CLayer* layer = ent->GetLayer();
    if (visitor->GetInheritedLayer() != nullptr && layer != nullptr && layer->IsLayer0())
        layer = visitor->GetInheritedLayer();
    const std::uint16_t keptByBlock = m_byBlockColour;
    if (always)
        m_byBlockColour = static_cast<std::uint16_t>(
            displaylist::GetEntOverrideColor(visitor->GetEntDrawing(*ent), visitor->GetColorProvider(*ent), ent));
    const CDrawerTarget drawer(*this, visitor);
    const std::uint32_t word = visitor->GetWord();
    visitor->SetEntAttributes(*ent, layer, highlight, static_cast<std::int16_t>(m_byBlockColour));
    // An entity on a layer that is off draws nothing, as its display entity does.
    if (displaylist::IsDisplayEntVisible(visitor->GetWord()))
        visitor->VisitEnt(*ent);
    visitor->SetWord(word);
    if (always)
        m_byBlockColour = keptByBlock;
}

void CQuorViewDrawMgr::DrawTextEntDirect(qor::CEnt* ent, CDisplayListVisitor* visitor)
{
    if (ent == nullptr || visitor == nullptr)
        return;
    qor::CLayer* layer = ent->GetLayer();
    if (visitor->GetInheritedLayer() != nullptr && layer != nullptr && layer->IsLayer0())
        layer = visitor->GetInheritedLayer();
    const CDrawerTarget drawer(*this, visitor);
    const std::uint32_t word = visitor->GetWord();
    visitor->SetEntAttributes(*ent, layer, false, 0);
    visitor->VisitEnt(*ent);
    visitor->SetWord(word);
}

void CQuorViewDrawMgr::DrawEntByVisitor(qor::CEnt* ent, CDisplayListVisitor* visitor)
{
    if (ent != nullptr && visitor != nullptr)
        visitor->VisitEnt(*ent);
}

void CQuorViewDrawMgr::DrawEntIfVisible(qor::CEnt* ent, CDisplayListVisitor* visitor)
{
    if (ent == nullptr || visitor == nullptr)
        return;
    if (!IsAlwaysDrawn(*ent) && ent->GetLayer() != nullptr && !ent->GetLayer()->IsThawed() &&
        m_lists->FindDisplayEnt(ent) == nullptr)
        return;
    visitor->VisitEnt(*ent);
}

void CQuorViewDrawMgr::DrawEntWithColor(qor::CEnt* ent, std::uint32_t rgb, CDisplayListVisitor* visitor)
{
    DrawEntColoured(ent, visitor, [&] {
        DoSetColor(rgb, static_cast<std::uint32_t>(ent->GetLineWidth()), false, ent->IsForcedLwVis());
    });
}

void CQuorViewDrawMgr::DrawEntWithColorIndex(qor::CEnt* ent, std::uint16_t index, CDisplayListVisitor* visitor)
{
    DrawEntColoured(ent, visitor, [&] {
        DoSetColorIndex(index, static_cast<std::uint32_t>(ent->GetLineWidth()), false, ent->IsForcedLwVis());
    });
}

template <typename SetColour>
void CQuorViewDrawMgr::DrawEntColoured(qor::CEnt* ent, CDisplayListVisitor* visitor, SetColour&& setColour)
{
    if (ent == nullptr)
        return;
    CDisplayListVisitor* v = visitor != nullptr ? visitor : FamilyDirectVisitor();
    if (v == nullptr)
        return;
    const CDrawerTarget drawer(*this, v);
    const std::uint32_t word = v->GetWord();
    v->SetEntAttributes(*ent, ent->GetLayer(), false, 0);
    setColour();
    // The lock holds the colour as set: an exclusive-or pen carries it mixed with the background already, and
    // every pen made under the lock mixes it in again.
    ForEachRendition([&](render::IRendition& r) {
        const render::TRenditionPen& pen = r.GetPen();
        r.DoLockColor(m_lockColour, render::RgbToColour(pen.rgb) ^ (pen.xorMode ? r.GetBkColor() : 0u));
    });
    DrawEntIfVisible(ent, v);
    ForEachRendition([&](render::IRendition& r) { r.DoLockColor(false, 0); });
    v->SetWord(word);
}

const std::vector<qor::CEnt*>* CQuorViewDrawMgr::DrawDisplacedFromLists(const qor::CEntCollection& ents,
                                                                        const krt::geom::PNT_3D& base,
                                                                        const krt::geom::PNT_3D& target,
                                                                        std::uint32_t rgb)
{
    render::IRenderer* renderer = FamilyDirectRenderer();
    CDisplayListVisitor* visitor = FamilyDirectVisitor();
    if (!m_lists || renderer == nullptr || visitor == nullptr || m_rendition == nullptr || UsesOpenGL() ||
        !IsComputationEnabled() || !m_useDisplayLists || m_exactDrawing || m_localOrigin == nullptr ||
        !m_localOrigin->IsValid() || m_rendition->IsPerspective())
        return nullptr;
    // Under a parallel projection a displacement moves every point of the view plane by one vector: the
    // recorded cells are drawn with the pixel origin moved back by it.
    krt::geom::PNT_3D from;
    krt::geom::PNT_3D to;
    if (!m_rendition->ProjectPoint3D(base, from) || !m_rendition->ProjectPoint3D(target, to))
        return nullptr;
    double cellWidth = 0.0;
    double cellHeight = 0.0;
    m_localOrigin->GetCellSize(cellWidth, cellHeight);
    if (!(cellWidth > 0.0) || !(cellHeight > 0.0))
        return nullptr;

    // The same entities in the same order, from the same lists in the same window and projection: the copy
    // holds. Anything the document changes clears it (OnEnd).
    const TDisplacedCopy* copy = m_displaced.get();
    bool same = copy && copy->ents.size() == ents.GetNoEnts() && copy->lists == m_lists.get() &&
                copy->origin.x == m_localOrigin->GetOrigin().x && copy->origin.y == m_localOrigin->GetOrigin().y &&
                copy->cellWidth == cellWidth && copy->cellHeight == cellHeight &&
                copy->projection == m_lists->GetProjector()->GetMatProjection();
    if (same) {
        qor::CEntCollection::Walk walk(ents);
        for (const qor::CEnt* ent : copy->ents)
            if (walk.GetNext() != ent) {
                same = false;
                break;
            }
    }
    // The lists may have been built again since without a change of the document (a regeneration at the same
    // window): the display entities replayed must still be the entities' own.
    if (same)
        same = std::all_of(copy->listed.begin(), copy->listed.end(),
                           [&](const auto& entry) { return m_lists->FindDisplayEnt(entry.first) == entry.second; });
    if (!same) {
        // Only lists that are up to date are copied; a copy already made holds cells of its own and goes on
        // being drawn while the lists wait to be built again (a regeneration during the drag), so that the
        // preview does not move to the model's rounding and back.
        if (!m_lists->IsValid())
            return nullptr;
        auto made = std::make_unique<TDisplacedCopy>();
        made->ents.reserve(ents.GetNoEnts());
        made->lists = m_lists.get();
        made->origin = m_localOrigin->GetOrigin();
        made->cellWidth = cellWidth;
        made->cellHeight = cellHeight;
        made->projection = m_lists->GetProjector()->GetMatProjection();
        std::vector<qor::CEnt*> order;
        order.reserve(ents.GetNoEnts());
        qor::CEntCollection::Walk walk(ents);
        while (qor::CEnt* ent = walk.GetNext())
            order.push_back(ent);
        made->ents.assign(order.begin(), order.end());
        // A large selection is copied range by range on several threads (nothing but the lists and the entities
        // is read, and nothing changes meanwhile); the ranges are joined in the selection's order.
        struct TCopied
        {
            displaylist::CRecordedShapes shapes;
            std::vector<std::pair<qor::CEnt*, CDisplayEnt*>> listed;
            std::vector<qor::CEnt*> fromModel;
            krt::geom::RECT_2D region;
            bool bounded = true;
        };
        std::vector<TCopied> copied(krt::RangeCount(order.size(), kCopiedGrain));
        const CDisplayListManager& lists = *m_lists;
        krt::ForRanges(order.size(), kCopiedGrain, krt::UsableThreads(kCopiedThreads),
                       [&](std::size_t range, std::size_t begin, std::size_t end) {
                           TCopied& out = copied[range];
                           for (std::size_t i = begin; i < end; ++i) {
                               qor::CEnt* ent = order[i];
                               CDisplayEnt* shown = lists.FindDisplayEnt(ent);
                               if (RegionPlacesIt(*ent, shown))
                                   out.region.updateRegion(shown->GetRegion());
                               else
                                   out.bounded = false;
                               if (shown != nullptr && ReplaysFromLists(*ent, *shown)) {
                                   out.listed.emplace_back(ent, shown);
                                   continue;
                               }
                               // Linetypes, images, curves, fills and what is not recorded are drawn from the
                               // model, under the displacement as a transform.
                               if (shown == nullptr || !ReplaysAsProjected(*ent) || shown->DrawsFromModel() ||
                                   !shown->CopyCells(out.shapes))
                                   out.fromModel.push_back(ent);
                           }
                       });
        made->bounded = true;
        for (const TCopied& range : copied) {
            made->bounded = made->bounded && range.bounded;
            made->region.updateRegion(range.region);
            made->shapes.Append(range.shapes);
            made->listed.insert(made->listed.end(), range.listed.begin(), range.listed.end());
            made->fromModel.insert(made->fromModel.end(), range.fromModel.begin(), range.fromModel.end());
        }
        m_displaced = std::move(made);
    }

    displaylist::CPixelPointBuffer points;
    displaylist::TDrawContext ctx;
    FillDrawContext(ctx, *visitor, points);
    // Displaced far out of the window (a base point typed far from the entities), the selection shows nothing:
    // neither the copy nor what the model draws is drawn.
    static const std::vector<qor::CEnt*> kNothing;
    if (m_displaced->bounded && m_displaced->region.validRegion() &&
        !MovedNearWindow(m_displaced->region, to.x - from.x, to.y - from.y, ctx.clipRect))
        return &kNothing;
    ctx.renderer = renderer;
    ctx.pixelOriginX -= (to.x - from.x) / cellWidth;
    ctx.pixelOriginY -= (to.y - from.y) / cellHeight;
    ctx.depthOffset += to.z - from.z;
    DoSetColor(rgb, 0, false, false);
    ForEachRendition([&](render::IRendition& r) {
        const render::TRenditionPen& pen = r.GetPen();
        r.DoLockColor(m_lockColour, render::RgbToColour(pen.rgb) ^ (pen.xorMode ? r.GetBkColor() : 0u));
    });
    m_displaced->shapes.Draw(ctx);
    if (!m_displaced->listed.empty()) {
        // The same moved origin places the lists' cells; what the texts and inserts draw from the model goes
        // under the displacement as a transform, and a text's box below a pixel is its region moved in the view
        // plane. Each is drawn as the list draw draws it, its attributes set first for what it draws from the
        // model.
        const double dx = to.x - from.x;
        const double dy = to.y - from.y;
        ctx.worldOffset = {dx, dy, to.z - from.z};
        ctx.clipRect = MovedBack(ctx.clipRect, dx, dy);
        SetDrawTransform(base, 1.0, 1.0, 1.0, 0.0, target);
        const bool recording = DoEnableDisplayList(true);
        displaylist::TDrawContext work = ctx;
        for (const auto& [ent, shown] : m_displaced->listed) {
            const bool highlight = shown->IsInsert() && shown->IsSelected();
            const std::uint32_t word = visitor->GetWord();
            visitor->SetEntAttributes(*ent, ent->GetLayer(), highlight, 0);
            shown->Draw(work, highlight);
            visitor->SetWord(word);
            work = ctx;
        }
        DoEnableDisplayList(recording);
        ResetDrawTransform();
    }
    ForEachRendition([&](render::IRendition& r) { r.DoLockColor(false, 0); });
    return &m_displaced->fromModel;
}

std::uint16_t CQuorViewDrawMgr::ResolvedColour(const qor::CEnt& ent, const CDisplayListVisitor& visitor) const
{
    return displaylist::ResolveEntColor(visitor.GetEntDrawing(ent), &ent, visitor.GetColorProvider(ent), ent.GetColor(),
                                        ent.GetLayer(), kDefaultColour);
}

void CQuorViewDrawMgr::DoDrawEnt(qor::CEnt* ent, CDisplayListVisitor* visitor, bool fine)
{
    CDisplayListVisitor* v = visitor != nullptr ? visitor : FamilyDirectVisitor();
    const CQUOR* quor = GetDocument();
    if (ent == nullptr || v == nullptr || quor == nullptr)
        return;
    const bool wasFine = std::exchange(m_fineCurves, fine);
    const std::uint16_t index = ResolvedColour(*ent, *v);
    if (m_indexColours)
        DrawEntWithColorIndex(ent, index, v);
    else
        DrawEntWithColor(ent, PaletteRgb(*quor, index), v);
    m_fineCurves = wasFine;
}

void CQuorViewDrawMgr::DoDrawEntSimple(qor::CEnt* ent, CDisplayListVisitor* visitor)
{
    CDisplayListVisitor* v = visitor != nullptr ? visitor : FamilyWireVisitor();
    const CQUOR* quor = GetDocument();
    if (ent == nullptr || v == nullptr || quor == nullptr || m_rendition == nullptr)
        return;
    const std::uint16_t index = ResolvedColour(*ent, *v);
    std::uint32_t colour = m_indexColours ? index : PaletteRgb(*quor, index);
    // Palette and background colours share one byte order (red low): equal, the entity would not show. Its
    // inverse is locked for the whole draw, or the drawer's pen would put the entity's own colour back.
    const bool inverted = colour == m_rendition->GetBkColor();
    if (inverted)
        colour ^= 0xFFFFFFu;
    const CDrawerTarget drawer(*this, v);
    const std::uint32_t word = v->GetWord();
    v->SetEntAttributes(*ent, ent->GetLayer(), false, 0);
    DoSetColor(colour, 1, false, false);
    if (inverted)
        ForEachRendition([&](render::IRendition& r) { r.DoLockColor(true, colour); });
    DrawEntIfVisible(ent, v);
    if (inverted)
        ForEachRendition([&](render::IRendition& r) { r.DoLockColor(false, 0); });
    v->SetWord(word);
}

void CQuorViewDrawMgr::DrawText(qor::CEnt* textEnt, const qor::TEXT_3D& text, CDisplayListVisitor* visitor,
                                bool highlight, bool projected)
{
    if (m_rendition == nullptr)
        return;
    // Without a visitor (the texts of a linetype drawn from the lists) the entity's pen is the current one.
    if (IDisplayEntFactory* target = visitor != nullptr ? visitor->GetTarget() : nullptr)
        target->SetPen(visitor->GetWord(), highlight, textEnt != nullptr && textEnt->IsForcedLwVis());
    const bool direct = visitor != nullptr && visitor == FamilyDirectVisitor();
    render::IRenderer* renderer = direct ? FamilyDirectRenderer() : m_renderer;
    if (renderer != nullptr)
        displaylist::DrawTextEnt(text, renderer, m_rendition, UsesOpenGL(), projected, direct);
}

void CQuorViewDrawMgr::DrawText(qor::CEnt* textEnt, const qor::TEXT_3D& text, CDisplayListVisitor* visitor,
                                bool highlight)
{
    DrawText(textEnt, text, visitor, highlight, true);
}

void CQuorViewDrawMgr::DrawText(const qor::CEnt* entity, const qor::TEXT_3D& text, CDisplayListVisitor* ctx,
                                bool highlight)
{
    DrawText(const_cast<qor::CEnt*>(entity), text, ctx, highlight, false);
}

void CQuorViewDrawMgr::DrawDecomposedEnt(qor::CEnt* insert, std::int32_t word, CDisplayListVisitor* visitor,
                                         qor::CLayer* byBlockLayer)
{
    if (insert == nullptr || visitor == nullptr || m_drawer == nullptr)
        return;
    const bool fixed = m_fixedInsertPass || (insert->IsEntFixed() && insert->GetType() == qor::EntType::FixedInsert);
    m_drawingFixedInsert = fixed;
    if (fixed && m_renderer != nullptr)
        m_renderer->SetFixedInsertMode(true);
    m_drawer->CreateInsertEnt(insert, static_cast<std::uint32_t>(word), visitor, byBlockLayer, IsNordOriented(), fixed,
                              nullptr, {}, 1.0, {}, std::nullopt);
    m_drawingFixedInsert = false;
    if (fixed && m_renderer != nullptr)
        m_renderer->SetFixedInsertMode(false);
}

void CQuorViewDrawMgr::DrawPntCld(qor::CEnt* cloud, render::IRenderer* renderer)
{
    auto* ent = dynamic_cast<qor::CEntPntCld*>(cloud);
    render::IRenderer* r = renderer != nullptr ? renderer : m_renderer;
    if (ent == nullptr || ent->GetPntCld() == nullptr || r == nullptr || m_rendition == nullptr)
        return;
    // The entity being recorded is the caller's (the cloud itself, or the insert whose block holds it).
    const qor::CDrawing* drawing = cloud->GetDrawing();
    const bool force = drawing != nullptr && drawing->UseColor();
    const CQUOR* quor = GetDocument();
    const std::uint32_t colour =
        force && quor != nullptr ? GetClrNo(*quor, static_cast<long>(drawing->GetColor())).Ref() : 0;
    // Points picked for erasing show in the colour of selected entities.
    const std::uint32_t selected = quor != nullptr ? GetClrEntSelected(*quor).Ref() : 0x000000FF;
    r->DrawPointCloud(*m_rendition, {ent->GetPntCld(), selected}, force, colour);
}

void CQuorViewDrawMgr::DrawTris(qor::CEnt* tris, render::IRenderer* renderer)
{
    auto* ent = dynamic_cast<qor::CEntTris*>(tris);
    render::IRenderer* r = renderer != nullptr ? renderer : m_renderer;
    if (ent == nullptr || r == nullptr || m_rendition == nullptr)
        return;
    const qor::CTris& surface = ent->GetTris();
    std::vector<krt::geom::PNT_3D> vertices;
    vertices.reserve(surface.GetNoVertices());
    for (std::uint32_t i = 0; i < surface.GetNoVertices(); ++i)
        vertices.push_back(surface.GetVertex(i));
    std::vector<std::uint32_t> triangles;
    triangles.reserve(std::size_t{3} * surface.GetNoTriangles());
    for (std::uint32_t i = 0; i < surface.GetNoTriangles(); ++i) {
        const qor::CTris::Triangle& t = surface.GetTriangle(i);
        if (!t.deleted)
            triangles.insert(triangles.end(), t.v.begin(), t.v.end());
    }
    r->SetLightsManager(m_lights);
    r->DrawTriangulation(*m_rendition, {vertices, triangles});
}

void CQuorViewDrawMgr::DrawComplexLineEnt(qor::CEnt* line, CDisplayListVisitor* visitor, bool highlight)
{
    if (line == nullptr || visitor == nullptr)
        return;
    const CDrawerTarget drawer(*this, visitor);
    if (visitor->GetTarget() == nullptr)
        return;
    visitor->SetExtrusion(*line);
    if (!IsAlwaysDrawn(*line) && line->GetLayer() != nullptr && !line->GetLayer()->IsThawed())
        return;
    const std::uint32_t word = visitor->GetWord();
    visitor->SetEntAttributes(*line, DrawnOnLayer(*line, *visitor), highlight, 0);
    visitor->VisitEnt(*line);
    visitor->SetWord(word);
}

void CQuorViewDrawMgr::DrawComplexPolylineEnt(qor::CEnt* polyline, std::span<const krt::geom::PNT_3D> points,
                                              std::uint8_t linetypeFlag, bool highlight, CDisplayListVisitor* visitor)
{
    if (polyline == nullptr || visitor == nullptr)
        return;
    const CDrawerTarget drawer(*this, visitor);
    if (visitor->GetTarget() == nullptr)
        return;
    visitor->SetExtrusion(*polyline);
    if (!IsAlwaysDrawn(*polyline) && polyline->GetLayer() != nullptr && !polyline->GetLayer()->IsThawed())
        return;
    const std::uint32_t word = visitor->GetWord();
    visitor->SetEntAttributes(*polyline, DrawnOnLayer(*polyline, *visitor), highlight, 0);
    visitor->GetTarget()->DrawComplexPolyline(
        polyline, points, linetypeFlag, displaylist::IsDisplayEntSelected(visitor->GetWord()), UsesOpenGL(), visitor);
    visitor->SetWord(word);
}

void CQuorViewDrawMgr::GetExtentBdry(krt::geom::RECT_2D& out) const
{
    out.initRegion();
    if (!m_lists || m_rendition == nullptr)
        return;
    auto* self = const_cast<CQuorViewDrawMgr*>(this);
    if (!IsComputationEnabled())
        self->InvalidateAll();
    const std::unique_ptr<CDisplayListVisitor> visitor = self->MakePassVisitor();
    out = visitor->GetExtentBdry();
}

void CQuorViewDrawMgr::SetDoColorSelectedEnts(bool on)
{
    const CQUOR* quor = GetDocument();
    if (quor == nullptr)
        return;
    const std::uint32_t selected = GetClrEntSelected(*quor).Ref();
    ForEachRendition([&](render::IRendition& r) { r.DoColorSelectedEnts(on, selected); });
    m_dirty = true;
    ResetDrawState();
    if (m_view != nullptr)
        m_view->RedrawView();
}

// --- document changes

void CQuorViewDrawMgr::OnBegin(krt::CSourceEvent* /*source*/)
{
    m_viewValidatedAtBegin = m_view != nullptr && m_view->IsValidatedView();
    m_listChangesAtBegin = m_lists ? m_lists->GetNoChangesHeard() : 0;
}

void CQuorViewDrawMgr::RemoveCommonEnts(const qor::CEntCollection& from, qor::CEntCollection& to)
{
    qor::CEntCollection::Walk walk(from);
    while (qor::CEnt* ent = walk.GetNext())
        to.Remove(ent);
}

void CQuorViewDrawMgr::OnEnd(krt::CSourceEvent* source)
{
    m_displaced.reset();
    auto* event = dynamic_cast<qor::CQuorSourceEvent*>(source);
    if (event == nullptr || !m_lists)
        return;
    const auto IsVar = [event](VarId id) { return event->IsQUORVarChanged(static_cast<std::uint32_t>(id)); };
    view::TChangeFacts facts;
    facts.hasView = m_view != nullptr;
    facts.openGL = UsesOpenGL();
    facts.flatShaded = (m_drawer != nullptr && m_drawer == static_cast<IDisplayEntFactory*>(m_openGLFlatDrawer.get()) &&
                        m_openGLFlatDrawer != nullptr) ||
                       m_lists->GetFactory() == static_cast<IDisplayEntFactory*>(m_lists->GetFlatFactory());
    facts.backgroundColour = IsVar(VarId::BackgroundColour);
    facts.selectedColour = IsVar(VarId::SelectedColour);
    facts.lineWidthDisplay = IsVar(VarId::DisplayLineWidth);
    facts.linetypeScale = IsVar(VarId::LtypeScale);
    facts.lights = IsVar(VarId::Lights);
    facts.options = IsVar(VarId::FastTrueType);
    facts.everythingChanged = event->IsEverythingChanged();
    facts.regenerateAll = event->IsRegenerateAll();
    facts.drawingsChanged = !event->GetChangedDrawings().empty();
    facts.drawingOrderChanged = event->IsDrawingOrderChanged();
    facts.selectionNotices = event->GetNoSelectedNotices() != 0 || event->GetNoDeselectedNotices() != 0;
    facts.added = event->GetAddedEnts().GetNoEnts();
    facts.modified = event->GetModifiedEnts().GetNoEnts();
    facts.removed = event->GetRemovedEnts().GetNoEnts();
    facts.selected = event->GetSelectedEnts().GetNoEnts();
    facts.deselected = event->GetDeselectedEnts().GetNoEnts();
    facts.displayEnts = m_lists->GetNoDisplayEnts();
    facts.validatedAtBegin = m_viewValidatedAtBegin;

    const view::TChangeDecision decision = view::DecideOnChange(facts);
    CQUOR* quor = GetDocument();
    if (decision.backgroundChanged && quor != nullptr) {
        const krt::GColor background = GetClrGrphWndBkGrnd(*quor);
        ForEachRendition([&](render::IRendition& r) { r.SetBkColor(background.Ref()); });
        m_buffersToRebuild = true;
        // Colours that meet the background are drawn otherwise (inverted): the buffers are recorded again.
        if (render::CVertexData* data = m_lists->GetVertexData())
            data->SetNeedsFullDraw(true);
    }
    if (decision.recolourSelection && quor != nullptr) {
        const std::uint32_t selected = GetClrEntSelected(*quor).Ref();
        ForEachRendition([&](render::IRendition& r) { r.DoColorSelectedEnts(quor->DoColorSelectedEnts(), selected); });
    }
    if (facts.openGL && !decision.regenerate)
        UpdateVertexBuffers(*event);

    if (PlanPartRedraw(*event, decision)) {
        if (decision.regenerate)
            NoteListsFollowed();
        // The window paints again; the picture stays, to be drawn again where the change lies.
        if (m_view != nullptr) {
            m_view->BeginViewTransform(false);
            m_view->EndViewTransform();
        }
        return;
    }
    m_dirty = m_dirty || decision.regenerate || decision.redraw;
    if (m_dirty)
        ResetDrawState();
    if (decision.regenerate)
        RegenerateLists(decision.listsFollow);
    if (decision.redraw && m_view != nullptr)
        m_view->RedrawView();
}

// An OpenGL view follows a change entity by entity: what was removed leaves the vertex buffers, what was
// added, changed or (de)selected is recorded again; an entity added and removed by the same change is neither.
void CQuorViewDrawMgr::UpdateVertexBuffers(qor::CQuorSourceEvent& event)
{
    render::CVertexData* data = m_lists->GetVertexData();
    if (data == nullptr || m_renderer == nullptr || m_rendition == nullptr || data->NeedsFullDraw())
        return;
    const qor::CEntCollection& added = event.GetAddedEnts();
    const qor::CEntCollection& removed = event.GetRemovedEnts();
    {
        qor::CEntCollection::Walk walk(removed);
        while (qor::CEnt* ent = walk.GetNext())
            if (!added.IsInserted(ent))
                data->RemoveEntity(ent);
    }
    std::unique_ptr<CDisplayListVisitor> visitor = MakePassVisitor();
    SetVisitorTarget(m_drawer, visitor.get());
    const bool recording = m_renderer->EnableDisplayList(*m_rendition, false);
    std::vector<qor::CEnt*> done;
    const auto record = [&](const qor::CEntCollection& ents) {
        qor::CEntCollection::Walk walk(ents);
        while (qor::CEnt* ent = walk.GetNext()) {
            if (removed.IsInserted(ent) || std::find(done.begin(), done.end(), ent) != done.end())
                continue;
            done.push_back(ent);
            qor::CDrawing* drawing = ent->GetDrawing();
            if (drawing == nullptr || !drawing->IsVisible() ||
                (ent->IsEntFixed() && ent->GetType() == qor::EntType::FixedInsert))
                continue;
            m_renderer->SetCurrentEntity(ent, drawing);
            DrawEntDirect(ent, visitor.get(), false);
        }
    };
    record(added);
    record(event.GetModifiedEnts());
    record(event.GetSelectedEnts());
    record(event.GetDeselectedEnts());
    m_renderer->SetCurrentEntity(nullptr, nullptr);
    m_renderer->EnableDisplayList(*m_rendition, recording);
}

// --- images

bool CQuorViewDrawMgr::DrawImages(const std::vector<CQUORImage*>& images, const krt::geom::CProjSys& proj,
                                  const krt::geom::CWndVpt& /*viewport*/, bool backgroundPainted)
{
    if ((m_view != nullptr && !m_view->IsImageVisible()) || images.empty() || proj.IsPerspective())
        return true;
    if (m_renderer == nullptr || m_rendition == nullptr)
        return true;
    const render::TPixelRect client = ViewportRect();
    const CQUOR* quor = GetDocument();
    const krt::GColor background = quor != nullptr ? GetClrGrphWndBkGrnd(*quor) : krt::GColor();
    bool drawn = false;
    for (CQUORImage* image : images) {
        render::TPixelRect out;
        // An image that an entity places is drawn by that entity, once, where it lies.
        if (image->IsPlacedByEntity() || !DoDrawImage(client, proj, image, nullptr, out, nullptr))
            continue;
        if (!drawn && !backgroundPainted)
            for (const render::TPixelRect& band : view::BandsAroundImage(out, client.right, client.bottom))
                FillRectAtBackPlane(band, *m_renderer, *m_rendition, background);
        drawn = true;
    }
    return !drawn && !backgroundPainted;
}

// --- paper panel and boundary

void CQuorViewDrawMgr::DoDrawPlotPanel(const krt::geom::PNT_2D& corner, double width, double height)
{
    if (m_renderer == nullptr || m_rendition == nullptr)
        return;
    render::TPixelRect client = ViewportRect();
    if (m_view != nullptr) {
        const QRect r = m_view->rect();
        client = {0, 0, r.width(), r.height()};
    }
    const krt::GColor panel = krt::GColor::FromRef(kPanelColour);
    const krt::geom::CWndVpt& viewport = *m_rendition->GetWndVpt();
    krt::geom::PNT_3D a;
    krt::geom::PNT_3D b;
    m_rendition->ProjectPoint3D({corner.x, corner.y, 0.0}, a);
    m_rendition->ProjectPoint3D({corner.x + width, corner.y + height, 0.0}, b);
    const krt::geom::RECT_2D paper(a.xy(), b.xy());
    const krt::geom::RECT_2D visible = paper.intersection(viewport.GetWindowRect());
    if (!visible.validRegion()) {
        FillRectAtBackPlane(client, *m_renderer, *m_rendition, panel);
        return;
    }
    const auto toPixels = [&](const krt::geom::RECT_2D& r) {
        return render::TPixelRect{viewport.GetViewXInt(r.xmin), viewport.GetViewYInt(r.ymax),
                                  viewport.GetViewXInt(r.xmax), viewport.GetViewYInt(r.ymin)};
    };
    const render::TPixelRect p = toPixels(visible);
    for (const render::TPixelRect& band : view::PlotPanelBands(p, client.right, client.bottom))
        FillRectAtBackPlane(band, *m_renderer, *m_rendition, panel);
    krt::geom::RECT_2D shadow = paper;
    shadow.xmin += kShadowOffset;
    shadow.xmax += kShadowOffset;
    shadow.ymin -= kShadowOffset;
    shadow.ymax -= kShadowOffset;
    shadow = shadow.intersection(viewport.GetWindowRect());
    if (shadow.validRegion())
        FillRectAtBackPlane(toPixels(shadow), *m_renderer, *m_rendition, krt::GColor::FromRef(kShadowColour));
    if (const CQUOR* quor = GetDocument())
        FillRectAtBackPlane(p, *m_renderer, *m_rendition, GetClrGrphWndBkGrnd(*quor));

    // The outline goes through the current renderer, standing in for the direct one.
    krt::Ref<render::IRenderer>& direct = UsesOpenGL() ? m_openGLDirectRenderer : m_gdiDirectRenderer;
    const krt::Ref<render::IRenderer> keptDirect = direct;
    direct = krt::Ref<render::IRenderer>(m_renderer);
    DoSetColor(0, 0, false, false);
    const auto x = [](std::int32_t v) { return static_cast<std::uint32_t>(v); };
    DoDrawLine(x(p.left - 1), x(p.bottom + 1), x(p.right + 1), x(p.bottom + 1));
    DoDrawLine(x(p.right + 1), x(p.bottom + 1), x(p.right + 1), x(p.top - 1));
    DoDrawLine(x(p.right + 1), x(p.top - 1), x(p.left - 1), x(p.top - 1));
    DoDrawLine(x(p.left - 1), x(p.top - 1), x(p.left - 1), x(p.bottom + 1));
    direct = keptDirect;
}

krt::geom::RECT_2D CQuorViewDrawMgr::GetBdryOfEnt(const qor::CEnt* ent, const krt::geom::CProjSys& proj)
{
    krt::geom::RECT_2D region;
    if (ent == nullptr)
        return region;
    CCalcEntBdryVisitor3D::CEntBdryComputer computer(proj, m_rendition != nullptr ? m_rendition->GetWndVpt() : nullptr);
    computer.Compute(region, *ent);
    return region;
}
