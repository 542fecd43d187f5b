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
#include <optional>

namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

constexpr std::uint32_t kTransformedColour = 0xFFFFFF;
constexpr int kDashLength = 5;
constexpr int kDashStep = 10;

// Both corners in the view plane; false when either does not project.
bool ProjectCorners(const CQUORView& view, const PNT_3D& a, const PNT_3D& b, PNT_2D& pa, PNT_2D& pb)
{
    const IProjector* projector = view.GetProjector();
    return projector && projector->To2D(a, pa) && projector->To2D(b, pb);
}

// A pixel line; coordinates inside the viewport are never negative.
void PixelLine(CQuorViewDrawMgr& drawer, int x0, int y0, int x1, int y1)
{
    drawer.DoDrawLine(static_cast<std::uint32_t>(std::max(x0, 0)), static_cast<std::uint32_t>(std::max(y0, 0)),
                      static_cast<std::uint32_t>(std::max(x1, 0)), static_cast<std::uint32_t>(std::max(y1, 0)));
}

// A horizontal (fixed y) or vertical (fixed x) side from 'from' to 'to', solid or in 5-pixel dashes every 10.
void Side(CQuorViewDrawMgr& drawer, bool horizontal, int fixed, int from, int to, bool dashed)
{
    if (from > to)
        std::swap(from, to);
    const auto segment = [&](int s, int e) {
        if (horizontal)
            PixelLine(drawer, s, fixed, e, fixed);
        else
            PixelLine(drawer, fixed, s, fixed, e);
    };
    if (!dashed) {
        segment(from, to);
        return;
    }
    for (int p = from; p < to; p += kDashStep)
        segment(p, std::min(p + kDashLength, to));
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
    krt::Ref<qor::CLtype> m_ltype;
    double m_scale;
};

class CSelectionRectSubEnt final : public COperationSkeletonMark::ISubEntity
{
public:
    CSelectionRectSubEnt(CQUORView* view, const PNT_3D& a, const PNT_3D& b, std::uint32_t colour)
        : ISubEntity(view), m_a(a), m_b(b), m_colour(colour)
    {}
    void Draw(CQUORView& view, CQuorViewDrawMgr& drawer, std::uint32_t) override
    {
        PNT_2D pa;
        PNT_2D pb;
        const krt::geom::CWndVpt* viewport = view.GetWndVpt();
        if (!viewport || !ProjectCorners(view, m_a, m_b, pa, pb))
            return;
        // Dragged from right to left: a crossing window, drawn with the other line weight and dashed.
        drawer.DoSetColor(m_colour, m_a.x > m_b.x ? 1u : 0u, false, false);
        const bool dashed = pa.x > pb.x;

        const krt::geom::RECT_2D spanned(pa, pb);
        const krt::geom::RECT_2D& window = viewport->GetWindowRect();
        krt::geom::RECT_2D shown;
        shown.xmin = std::max(spanned.xmin, window.xmin);
        shown.xmax = std::min(spanned.xmax, window.xmax);
        shown.ymin = std::max(spanned.ymin, window.ymin);
        shown.ymax = std::min(spanned.ymax, window.ymax);
        if (!shown.validRegion())
            return;
        const bool leftCut = spanned.xmin < window.xmin;
        const bool rightCut = spanned.xmax > window.xmax;
        const bool bottomCut = spanned.ymin < window.ymin;
        const bool topCut = spanned.ymax > window.ymax;

        const int left = viewport->GetViewXInt(shown.xmin);
        const int right = viewport->GetViewXInt(shown.xmax);
        const int top = viewport->GetViewYInt(shown.ymax);
        const int bottom = viewport->GetViewYInt(shown.ymin);
        if (!topCut)
            Side(drawer, true, top, left, right, dashed);
        if (!bottomCut)
            Side(drawer, true, bottom, left, right, dashed);
        if (!leftCut)
            Side(drawer, false, left, top, bottom, dashed);
        if (!rightCut)
            Side(drawer, false, right, top, bottom, dashed);
    }

private:
    PNT_3D m_a;
    PNT_3D m_b;
    std::uint32_t m_colour;
};

class CRectSubEnt final : public COperationSkeletonMark::ISubEntity
{
public:
    CRectSubEnt(CQUORView* view, const PNT_3D& a, const PNT_3D& b, std::uint32_t colour)
        : ISubEntity(view), m_a(a), m_b(b), m_colour(colour)
    {}
    void Draw(CQUORView& view, CQuorViewDrawMgr& drawer, std::uint32_t) override
    {
        PNT_2D pa;
        PNT_2D pb;
        const krt::geom::CWndVpt* viewport = view.GetWndVpt();
        if (!viewport || !ProjectCorners(view, m_a, m_b, pa, pb))
            return;
        const int x1 = viewport->GetViewXInt(pa.x);
        const int y1 = viewport->GetViewYInt(pa.y);
        const int x2 = viewport->GetViewXInt(pb.x);
        const int y2 = viewport->GetViewYInt(pb.y);
        drawer.DoSetColor(m_colour, 0, false, false);
        PixelLine(drawer, x1, y1, x2, y1);
        PixelLine(drawer, x2, y1, x2, y2);
        PixelLine(drawer, x2, y2, x1, y2);
        PixelLine(drawer, x1, y2, x1, y1);
    }

private:
    PNT_3D m_a;
    PNT_3D m_b;
    std::uint32_t m_colour;
};

class CDrawTransformedEntsSubEnt final : public COperationSkeletonMark::ISubEntity
{
public:
    CDrawTransformedEntsSubEnt(CQUORView* view, double scale, double rotation, const PNT_3D& base, const PNT_3D& target,
                               const qor::CEntCollection& ents)
        : ISubEntity(view), m_scale(scale), m_rotation(rotation), m_base(base), m_target(target)
    {
        m_ents.AddAll(ents);
    }
    void Draw(CQUORView&, CQuorViewDrawMgr& drawer, std::uint32_t) override
    {
        drawer.SetDrawTransform(m_base, m_scale, m_scale, m_scale, m_rotation, m_target);
        const bool recording = drawer.DoEnableDisplayList(true);
        qor::CEntCollection::Walk walk(m_ents);
        while (qor::CEnt* ent = walk.GetNext())
            drawer.DrawEntWithColor(ent, kTransformedColour, nullptr);
        drawer.ResetDrawTransform();
        drawer.DoEnableDisplayList(recording);
    }

private:
    double m_scale;
    double m_rotation;
    PNT_3D m_base;
    PNT_3D m_target;
    qor::CEntCollection m_ents;
};

} // namespace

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
    AddSubEnt(std::make_unique<CDrawTransformedEntsSubEnt>(view, scale, rotation, base, target, ents), true);
}

void COperationSkeletonMark::AddSubEnt(std::unique_ptr<ISubEntity> sub, bool holdsEntities)
{
    if (!sub)
        return;
    m_subs.push_back(std::move(sub));
    m_holdsEntities = m_holdsEntities || holdsEntities;
}

void COperationSkeletonMark::Draw(CQUORView* view, std::uint32_t flags)
{
    CQuorViewDrawMgr* drawer = view ? view->GetViewDrawMgr() : nullptr;
    if (!drawer)
        return;
    drawer->DoBeginDraw(true, true, true);
    const bool recording = drawer->DoEnableDisplayList(true);
    // Entities set pens, brushes and fonts of their own: they draw inside a scope of the device context.
    krt::GDC* dc = m_holdsEntities ? drawer->GetDC() : nullptr;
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
