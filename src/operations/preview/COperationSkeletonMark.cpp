/*
 * Draws the temporary graphics of an operation as a list of small items, each an ISubEntity that
 * draws itself. The Add methods wrap their arguments in an item and pass it to AddSubEnt, which
 * stores it; Draw then walks the list for one view and skips the items that ShowsOn rules out.
 * Rectangles are projected first and drawn in pixels, while lines and entities go to the draw
 * manager in world coordinates. Items added as holding entities set m_holdsEntities, which makes
 * Draw save and restore the device context around the list.
 */
#include "operations/preview/COperationSkeletonMark.h"

#include "platform/geometry/Rect.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/tables/CLtype.h"
#include "platform/window/GDC.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"
#include "view/projector/IProjector.h"

#include <algorithm>
#include <cstdlib>
#include <optional>
#include <vector>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

constexpr std::uint32_t kTransformedColour = 0xFFFFFF;
constexpr int kDashLength = 5;
constexpr int kDashStep = 10;

// An axis-parallel pixel line from (x0, y0) that leaves out its end pixel, as a pen moved to the end does: the
// sides of a rectangle drawn head to tail meet without drawing a corner twice (previews are exclusive-or).
void PixelLine(CQuorViewDrawMgr& drawer, int x0, int y0, int x1, int y1)
{
    // With equal ends the steps below would move nothing back and still draw one pixel, though a
    // line without its end has none.
    if (x0 == x1 && y0 == y1)
        return;
    // Moves the end one pixel back towards the start: from x 10 to 20 the last pixel is 19, from
    // 20 to 10 it is 11, and an equal coordinate stays.
    const int ex = x1 - (x1 > x0) + (x1 < x0);
    const int ey = y1 - (y1 > y0) + (y1 < y0);
    // The drawer takes unsigned coordinates, in which a negative value would wrap to a huge one,
    // so they are held at 0.
    drawer.DoDrawLine(static_cast<std::uint32_t>(std::max(x0, 0)), static_cast<std::uint32_t>(std::max(y0, 0)),
                      static_cast<std::uint32_t>(std::max(ex, 0)), static_cast<std::uint32_t>(std::max(ey, 0)));
}

// One side of a window from (x0, y0) towards (x1, y1), solid or in 5-pixel dashes every 10 from its start.
void Side(CQuorViewDrawMgr& drawer, int x0, int y0, int x1, int y1, bool dashed)
{
    if (!dashed) {
        PixelLine(drawer, x0, y0, x1, y1);
        return;
    }
    // The side is axis-parallel, so one difference is 0 and the larger one is the length in
    // pixels.
    const int length = std::max(std::abs(x1 - x0), std::abs(y1 - y0));
    // The step along the side, -1, 0 or 1 on each axis, so that one loop serves all four
    // directions.
    const int dx = (x1 > x0) - (x1 < x0);
    const int dy = (y1 > y0) - (y1 < y0);
    for (int p = 0; p < length; p += kDashStep) {
        // The last dash stops at the end of the side: a length of 23 gives the pixels 0 to 4, 10
        // to 14 and 20 to 22.
        const int e = std::min(p + kDashLength, length);
        PixelLine(drawer, x0 + dx * p, y0 + dy * p, x0 + dx * e, y0 + dy * e);
    }
}

class CConstructionLineSubEnt final : public COperationSkeletonMark::ISubEntity
{
public:
    CConstructionLineSubEnt(CQUORView* view, const PNT_3D& a, const PNT_3D& b, std::uint32_t colour)
        : ISubEntity(view), m_a(a), m_b(b), m_colour(colour)
    {}
    void Draw(CQUORView&, CQuorViewDrawMgr& drawer, std::uint32_t) override
    {
        drawer.DoSetColor(m_colour, 0, false, false);
        drawer.DrawLine3D(m_a, m_b);
    }

private:
    PNT_3D m_a;
    PNT_3D m_b;
    std::uint32_t m_colour;
};

class CConstructionLineLtypeSubEnt final : public COperationSkeletonMark::ISubEntity
{
public:
    CConstructionLineLtypeSubEnt(CQUORView* view, const PNT_3D& a, const PNT_3D& b, std::uint32_t colour,
                                 qor::CLtype& ltype, double scale)
        : ISubEntity(view), m_a(a), m_b(b), m_colour(colour), m_ltype(&ltype), m_scale(scale)
    {}
    void Draw(CQUORView&, CQuorViewDrawMgr& drawer, std::uint32_t) override
    {
        drawer.DoSetColor(m_colour, 0, false, false);
        drawer.DrawLtypeLine3D(m_a, m_b, *m_ltype, m_scale);
    }

private:
    PNT_3D m_a;
    PNT_3D m_b;
    std::uint32_t m_colour;
    // Held through a Ref, as the item is drawn after the call that added it has returned.
    krt::Ref<qor::CLtype> m_ltype;
    double m_scale;
};

// A rectangle given by two world corners, drawn in pixels of the view.
class CCornersSubEnt : public COperationSkeletonMark::ISubEntity
{
public:
    CCornersSubEnt(CQUORView* view, const PNT_3D& a, const PNT_3D& b, std::uint32_t colour)
        : ISubEntity(view), m_a(a), m_b(b), m_colour(colour)
    {}

protected:
    // The view's viewport with both corners in the view plane; null when either does not project.
    const krt::geom::CWndVpt* Project(const CQUORView& view, PNT_2D& pa, PNT_2D& pb) const
    {
        const krt::geom::CWndVpt* viewport = view.GetWndVpt();
        const IProjector* projector = view.GetProjector();
        // The outputs can be relied on only when the result is not null; if the first corner
        // fails, pb is never computed.
        if (!viewport || !projector || !projector->To2D(m_a, pa) || !projector->To2D(m_b, pb))
            return nullptr;
        return viewport;
    }

    PNT_3D m_a;
    PNT_3D m_b;
    std::uint32_t m_colour;
};

// The selection window clipped to the window of the viewport; a side that lies outside is left
// out, not drawn along the border.
class CSelectionRectSubEnt final : public CCornersSubEnt
{
public:
    using CCornersSubEnt::CCornersSubEnt;
    void Draw(CQUORView& view, CQuorViewDrawMgr& drawer, std::uint32_t) override
    {
        PNT_2D pa;
        PNT_2D pb;
        const krt::geom::CWndVpt* viewport = Project(view, pa, pb);
        if (!viewport)
            return;
        // Dragged from right to left: a crossing window, drawn with the other line weight and dashed.
        drawer.DoSetColor(m_colour, m_a.x > m_b.x ? 1u : 0u, false, false);
        const bool dashed = pa.x > pb.x;

        const krt::geom::RECT_2D spanned(pa, pb);
        const krt::geom::RECT_2D& window = viewport->GetWindowRect();
        krt::geom::RECT_2D shown;
        // The part common to the rectangle and the window: with a window from x 0 to 100 and
        // corners at -20 and 50, shown runs from 0 to 50.
        shown.xmin = std::max(spanned.xmin, window.xmin);
        shown.xmax = std::min(spanned.xmax, window.xmax);
        shown.ymin = std::max(spanned.ymin, window.ymin);
        shown.ymax = std::min(spanned.ymax, window.ymax);
        if (!shown.validRegion())
            return;
        // In that example the left side at -20 is cut, so only the other sides are drawn, top and
        // bottom reaching to 0. The tests are strict: a side exactly on the border still counts as
        // visible.
        const bool leftCut = spanned.xmin < window.xmin;
        const bool rightCut = spanned.xmax > window.xmax;
        const bool bottomCut = spanned.ymin < window.ymin;
        const bool topCut = spanned.ymax > window.ymax;

        const int left = viewport->GetViewXInt(shown.xmin);
        const int right = viewport->GetViewXInt(shown.xmax);
        const int top = viewport->GetViewYInt(shown.ymax);
        const int bottom = viewport->GetViewYInt(shown.ymin);
        // Clockwise from the top left corner.
        if (!topCut)
            Side(drawer, left, top, right, top, dashed);
        if (!rightCut)
            Side(drawer, right, top, right, bottom, dashed);
        if (!bottomCut)
            Side(drawer, right, bottom, left, bottom, dashed);
        if (!leftCut)
            Side(drawer, left, bottom, left, top, dashed);
    }
};

class CRectSubEnt final : public CCornersSubEnt
{
public:
    using CCornersSubEnt::CCornersSubEnt;
    void Draw(CQUORView& view, CQuorViewDrawMgr& drawer, std::uint32_t) override
    {
        PNT_2D pa;
        PNT_2D pb;
        const krt::geom::CWndVpt* viewport = Project(view, pa, pb);
        if (!viewport)
            return;
        const int x1 = viewport->GetViewXInt(pa.x);
        const int y1 = viewport->GetViewYInt(pa.y);
        const int x2 = viewport->GetViewXInt(pb.x);
        const int y2 = viewport->GetViewYInt(pb.y);
        drawer.DoSetColor(m_colour, 0, false, false);
        // The sides run head to tail through the four corners, each leaving its last pixel to the
        // next. The corners need no sorting, since PixelLine works in either direction.
        PixelLine(drawer, x1, y1, x2, y1);
        PixelLine(drawer, x2, y1, x2, y2);
        PixelLine(drawer, x2, y2, x1, y2);
        PixelLine(drawer, x1, y2, x1, y1);
    }
};

class CDrawTransformedEntsSubEnt final : public COperationSkeletonMark::ISubEntity
{
public:
    CDrawTransformedEntsSubEnt(CQUORView* view, double scale, double rotation, const PNT_3D& base, const PNT_3D& target,
                               const qor::CEntCollection& ents)
        : ISubEntity(view), m_scale(scale), m_rotation(rotation), m_base(base), m_target(target)
    {
        // The item fills a collection of its own, so a later change to the caller's collection
        // does not alter the preview.
        m_ents.AddAll(ents);
    }
    void Draw(CQUORView&, CQuorViewDrawMgr& drawer, std::uint32_t) override
    {
        // A displacement replays what the view recorded of the entities; only what it keeps no picture of is
        // visited under the transform. The preview is exclusive-or, so the order of the two parts is free.
        if (m_scale == 1.0 && m_rotation == 0.0)
            if (const std::vector<qor::CEnt*>* rest =
                    drawer.DrawDisplacedFromLists(m_ents, m_base, m_target, kTransformedColour)) {
                // The list names the entities that were not replayed and can be empty. A null
                // result instead sends all of them down the path below.
                if (!rest->empty())
                    DrawTransformed(drawer, *rest);
                return;
            }
        std::vector<qor::CEnt*> fromModel;
        fromModel.reserve(m_ents.GetNoEnts());
        qor::CEntCollection::Walk walk(m_ents);
        while (qor::CEnt* ent = walk.GetNext())
            fromModel.push_back(ent);
        DrawTransformed(drawer, fromModel);
    }

private:
    void DrawTransformed(CQuorViewDrawMgr& drawer, const std::vector<qor::CEnt*>& ents) const
    {
        // The transform is state of the drawer, so it is reset after the loop; otherwise later
        // items of the mark would be drawn transformed too.
        drawer.SetDrawTransform(m_base, m_scale, m_scale, m_scale, m_rotation, m_target);
        // The call returns the setting it replaces, which is put back at the end.
        // COperationSkeletonMark::Draw does the same around its items, so the two nest.
        const bool recording = drawer.DoEnableDisplayList(true);
        for (qor::CEnt* ent : ents)
            drawer.DrawEntWithColor(ent, kTransformedColour, nullptr);
        drawer.ResetDrawTransform();
        drawer.DoEnableDisplayList(recording);
    }

    double m_scale;
    double m_rotation;
    PNT_3D m_base;
    PNT_3D m_target;
    qor::CEntCollection m_ents;
};

} // namespace

// An item without a view shows everywhere. Otherwise its view must be the one drawn or have that
// one as its slave view; the test is not made the other way round.
bool COperationSkeletonMark::ISubEntity::ShowsOn(const CQUORView& view) const noexcept
{
    return !m_view || m_view == &view || m_view->GetSlaveView() == &view;
}

COperationSkeletonMark::CDrawEntSubEnt::CDrawEntSubEnt(CQUORView* view, qor::CEnt& ent, std::uint32_t colour,
                                                       bool ownColour)
    : ISubEntity(view), m_ent(&ent), m_colour(colour), m_ownColour(ownColour)
{}

void COperationSkeletonMark::CDrawEntSubEnt::Draw(CQUORView&, CQuorViewDrawMgr& drawer, std::uint32_t)
{
    if (m_ownColour)
        drawer.DoDrawEnt(m_ent.get(), nullptr, false);
    else
        drawer.DrawEntWithColor(m_ent.get(), m_colour, nullptr);
}

krt::Ref<COperationSkeletonMark> COperationSkeletonMark::Create(std::uint32_t colour)
{
    return krt::Ref<COperationSkeletonMark>::Adopt(new COperationSkeletonMark(colour));
}

void COperationSkeletonMark::AddConstructionLine(const PNT_3D& a, const PNT_3D& b, CQUORView* view)
{
    AddSubEnt(std::make_unique<CConstructionLineSubEnt>(view, a, b, m_colour), false);
}

void COperationSkeletonMark::AddConstructionLineLtype(const PNT_3D& a, const PNT_3D& b, qor::CLtype& ltype,
                                                      double scale, CQUORView* view)
{
    AddSubEnt(std::make_unique<CConstructionLineLtypeSubEnt>(view, a, b, m_colour, ltype, scale), false);
}

void COperationSkeletonMark::AddSelectionRect(const PNT_3D& corner1, const PNT_3D& corner2, CQUORView* view)
{
    AddSubEnt(std::make_unique<CSelectionRectSubEnt>(view, corner1, corner2, m_colour), false);
}

void COperationSkeletonMark::AddRect(const PNT_3D& corner1, const PNT_3D& corner2, CQUORView* view)
{
    AddSubEnt(std::make_unique<CRectSubEnt>(view, corner1, corner2, m_colour), false);
}

void COperationSkeletonMark::AddEntity(qor::CEnt& ent, bool ownColour, CQUORView* view)
{
    AddSubEnt(std::make_unique<CDrawEntSubEnt>(view, ent, m_colour, ownColour), true);
}

void COperationSkeletonMark::AddTransfEntity(const PNT_3D& base, const PNT_3D& target, double scale, double rotation,
                                             const qor::CEntCollection& ents, CQUORView* view)
{
    // The mark's own colour is not passed on, because this item draws in kTransformedColour.
    AddSubEnt(std::make_unique<CDrawTransformedEntsSubEnt>(view, scale, rotation, base, target, ents), true);
}

void COperationSkeletonMark::AddSubEnt(std::unique_ptr<ISubEntity> sub, bool holdsEntities)
{
    // A null item is dropped here, so Draw can call through each stored pointer without a check.
    if (!sub)
        return;
    m_subs.push_back(std::move(sub));
    // Once set, the flag stays set: one item with entities is enough for Draw to save the device
    // context for the whole list.
    m_holdsEntities = m_holdsEntities || holdsEntities;
}

void COperationSkeletonMark::Draw(CQUORView* view, std::uint32_t flags)
{
    // Without a view or a draw manager nothing is drawn, and the return comes before DoBeginDraw,
    // so no drawing is left open.
    CQuorViewDrawMgr* drawer = view ? view->GetViewDrawMgr() : nullptr;
    if (!drawer)
        return;
    drawer->DoBeginDraw(true, true, true);
    const bool recording = drawer->DoEnableDisplayList(true);
    // Entities set pens, brushes and fonts of their own: they draw inside a scope of the device context.
    krt::GDC* dc = m_holdsEntities ? drawer->GetDC() : nullptr;
    // Holds a state exactly when dc is not null, which lets the restore below read it unchecked.
    std::optional<krt::GDC::State> saved;
    if (dc)
        saved = dc->SaveState();
    for (const std::unique_ptr<ISubEntity>& sub : m_subs)
        if (sub->ShowsOn(*view))
            sub->Draw(*view, *drawer, flags);
    if (dc)
        dc->RestoreState(*saved);
    drawer->DoEnableDisplayList(recording);
    drawer->DoEndDraw(true);
}
