/*
 * Deletes picked points of a point cloud or picked triangles of a triangulation. Each click goes
 * to the base class first, then becomes a pick volume of four planes that narrows the candidates,
 * and an exact test on the projected parts decides which of them are selected. The selection is
 * stored in the entity itself, so every way out has to either delete it or drop it: Conclude
 * deletes and then finishes, while Finish and a terminating replacement release the object. The
 * shared class handles clicks, states and the end of the command; the two derived classes supply
 * the queries and the changes to their entity.
 */
#include "commands/space/cloud/ErasePartsCommands.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/ViewApi.h"
#include "platform/geometry/PntCld.h"
#include "platform/geometry/Polygon.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntTris.h"
#include "prompt/protocol/CPromptInterface.h"
#include "select/filter/CEntSelectorStrategies.h"
#include "view/CQUORView.h"
#include "view/projector/IProjector.h"

#include <algorithm>
#include <cmath>
#include <limits>

using krt::geom::PLANE_3D;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

namespace {

// Larger than any real squared distance: the first projected point replaces it, and a best
// distance still at this value fails the reach test in PickSingle.
constexpr double kNone = 1.7e200;

krt::Ref<IEntSelectorStrategy> OnlyKind(qor::EntType type)
{
    // The entries start cleared, and the one set to 1 is the kind that may be selected.
    CEntPermissionArray permissions{};
    permissions[static_cast<std::size_t>(type)] = 1;
    return CEntSelectorPermissionStrategy::Create(permissions);
}

// Each plane's constant lowered by m(plane).
template <class Lowering>
void LowerPlanes(std::vector<PLANE_3D>& planes, Lowering lowering)
{
    // Lowering d by m lowers the signed distance of every point by m. Positive is outside, so a
    // negative m moves the plane inwards.
    for (PLANE_3D& plane : planes)
        plane.d -= lowering(plane);
}

// The points of a cloud query: in a window, every point whose projection lies strictly inside; for a click, the
// point projected nearest to it (the first of equal ones).
class CErasePntCldListener final : public krt::IPntCldListener
{
public:
    // For a click, b and the half sizes are not used. The projector is held by reference and must
    // outlive the listener.
    CErasePntCldListener(const IProjector& projector, const PNT_2D& a, const PNT_2D& b, bool window)
        : m_projector(projector), m_window(window)
    {
        m_centre = window ? PNT_2D{(a.x + b.x) / 2, (a.y + b.y) / 2} : a;
        if (window) {
            // The absolute value lets the corners come in either order: (30, 20) and (10, 40) give
            // centre (20, 30) and half sizes 10 and 10. A point at x = 30 is then on the border
            // and not inside.
            m_halfWidth = std::abs(m_centre.x - a.x);
            m_halfHeight = std::abs(m_centre.y - a.y);
        }
    }

    // Results add up over calls, so a cloud may report its points in several batches. Indices are
    // collected here and applied after the query, which keeps the cloud unchanged while it is
    // being walked.
    void OnPnts(int count, const krt::CCldCadPnt* points) override
    {
        m_nothingReported = false;
        for (int i = 0; i < count; ++i) {
            PNT_2D p;
            // A point without a projection can be neither inside nor nearest.
            if (!m_projector.to2D(points[i].pos, p))
                continue;
            if (m_window) {
                if (std::abs(m_centre.x - p.x) < m_halfWidth && std::abs(m_centre.y - p.y) < m_halfHeight)
                    m_inside.push_back(points[i].index);
                continue;
            }
            const double dx = p.x - m_centre.x;
            const double dy = p.y - m_centre.y;
            // No root is needed to find the nearest; PickSingle squares its reach to match.
            const double squared = dx * dx + dy * dy;
            if (squared < m_bestSquared) {
                m_bestSquared = squared;
                m_best = points[i].index;
            }
        }
    }

    bool NothingReported() const noexcept { return m_nothingReported; }
    const std::vector<std::uint32_t>& Inside() const noexcept { return m_inside; }
    // 0 is a valid index as well as the initial value, so the result counts only together with
    // BestSquaredDistance.
    std::uint32_t Best() const noexcept { return m_best; }
    double BestSquaredDistance() const noexcept { return m_bestSquared; }

private:
    const IProjector& m_projector;
    bool m_window;
    PNT_2D m_centre;
    double m_halfWidth = kNone;
    double m_halfHeight = kNone;
    std::uint32_t m_best = 0;
    double m_bestSquared = kNone;
    bool m_nothingReported = true;
    std::vector<std::uint32_t> m_inside;
};

// Whether no plane leaves all three vertices outside: the triangles a query by planes reports.
bool MayCross(const std::vector<PLANE_3D>& planes, const PNT_3D (&v)[3])
{
    // A coarse test that may let a triangle through: one vertex beyond the left plane and two
    // beyond the top one pass, though no part need be inside. The callers' tests on the projected
    // triangle settle it. A vertex exactly on a plane does not count as outside.
    return std::none_of(planes.begin(), planes.end(), [&](const PLANE_3D& plane) {
        return plane.GetSignedDistance(v[0]) > 0 && plane.GetSignedDistance(v[1]) > 0 &&
               plane.GetSignedDistance(v[2]) > 0;
    });
}

// Walks the live triangles that may lie inside the planes, with their vertices projected.
template <class Visit>
void QueryTris(const qor::CTris& tris, const std::vector<PLANE_3D>& planes, const IProjector& projector, Visit visit)
{
    // Deleted triangles are skipped but keep their number, so t is the index that SelectTriangle
    // expects.
    for (std::uint32_t t = 0; t < tris.GetNoTriangles(); ++t) {
        const qor::CTris::Triangle& triangle = tris.GetTriangle(t);
        if (triangle.deleted)
            continue;
        const PNT_3D v[3] = {tris.GetVertex(triangle.v[0]), tris.GetVertex(triangle.v[1]),
                             tris.GetVertex(triangle.v[2])};
        if (!MayCross(planes, v))
            continue;
        PNT_2D p[3];
        // A triangle is visited when all three vertices project; with one missing there is no
        // outline to test.
        if (projector.to2D(v[0], p[0]) && projector.to2D(v[1], p[1]) && projector.to2D(v[2], p[2]))
            visit(t, p);
    }
}

} // namespace

// --- the pick volume

TPickVolume ViewPickVolume(const krt::geom::CProjSys& proj, const krt::geom::CWndVpt& viewport,
                           std::uint32_t searchSize)
{
    const krt::geom::RECT_2D& w = viewport.GetWindowRect();
    // The corners go round the rectangle, so that neighbours in the array share a side of the
    // view.
    const PNT_3D corners[4] = {proj.ProjectFromPlane0(w.xmin, w.ymin), proj.ProjectFromPlane0(w.xmin, w.ymax),
                               proj.ProjectFromPlane0(w.xmax, w.ymax), proj.ProjectFromPlane0(w.xmax, w.ymin)};
    TPickVolume volume;
    // CalcRectPlanes writes through a bare pointer, so the four planes must exist before the call.
    volume.planes.resize(4);
    krt::geom::CalcRectPlanes(proj, corners, volume.planes.data());
    double sx = 0.0;
    double sy = 0.0;
    viewport.GetScaleFactors(sx, sy);
    // With a pixel size of 0.5, a search size of 10 and sx = 2 the tolerance is 1 + 5 = 6. A scale
    // of zero leaves the two pixels instead of dividing by it.
    volume.tolerance = 2.0 * viewport.GetPixelSize() + (sx > 0.0 ? searchSize / sx : 0.0);
    return volume;
}

// Each plane is moved to the corner that lies further out. With signed distances -7 and -2 the
// larger is -2, and lowering d by -2 turns them into -5 and 0: that corner is on the plane, the
// other 5 inside. The corners may come in any order.
void BoundToWindow(TPickVolume& volume, const PNT_3D& a, const PNT_3D& b)
{
    LowerPlanes(volume.planes, [&](const PLANE_3D& plane) {
        return std::max(plane.GetSignedDistance(a), plane.GetSignedDistance(b));
    });
}

// Each plane ends up `tolerance` beyond the click. With the click at -10 and a tolerance of 3, d
// is lowered by -7 and the click lies at -3, that is 3 inside.
void BoundToClick(TPickVolume& volume, const PNT_3D& click)
{
    LowerPlanes(volume.planes,
                [&](const PLANE_3D& plane) { return plane.GetSignedDistance(click) + volume.tolerance; });
}

// --- the shared command

CErasePartsOperation::CErasePartsOperation(CQUOR* quor, long number)
    : IOperationSelect(quor, number, 0, static_cast<short>(State::Pick), static_cast<short>(State::Pick), 0, true)
{}

CErasePartsOperation::~CErasePartsOperation() = default;

void CErasePartsOperation::Init(CQUORView* view)
{
    IOperationSelect::Init(view);
    // Nothing to work on: the command ends before any click can reach it.
    if (!Object())
        Finish();
}

void CErasePartsOperation::Finish()
{
    // Whatever is still picked is dropped, however the command ends.
    ReleaseObject();
    IOperationSelect::Finish();
}

void CErasePartsOperation::OperationReplaced()
{
    // Another command takes over: the picks must not wait in the object for a later run's Enter to delete them.
    if (IsTerminating())
        ReleaseObject();
    IOperationSelect::OperationReplaced();
}

void CErasePartsOperation::ReleaseObject()
{
    if (!Object())
        return;
    // Deselecting needs the object, so it comes before forgetting; the view is regenerated last to
    // show the parts without their selection.
    DeselectAll();
    ForgetObject();
    Regenerate();
}

void CErasePartsOperation::Regenerate() const
{
    if (CQUORView* view = GetQUOR().GetActiveView())
        RegenView(*view);
}

void CErasePartsOperation::OnEntsRemoved(const qor::CEntCollection& removed)
{
    IOperationSelect::OnEntsRemoved(removed);
    // The pointer is dropped without deselecting, since the entity is leaving the model. Later
    // clicks then do nothing here, and Enter just ends the command.
    if (Object() && removed.IsInserted(Object()))
        ForgetObject();
}

void CErasePartsOperation::SetDlgPromptNextState(int state)
{
    const long id = state == -1 ? GetCurrentAction() : state;
    if (id != action::kStart) {
        IOperationSelect::SetDlgPromptNextState(state);
        return;
    }
    // A selection answer: nothing is typed, so neither prompt offers a value to send. The picks live in the
    // object; the document's selection, which Enter at a selection prompt asks for, holds the object while any
    // part is picked (doLButtonDown).
    Ask(Action::Select, qor::Str::SelectObjects, {}, answer::kSelection, answer::kAnyNumber);
}

bool CErasePartsOperation::AcceptAction(long id) const
{
    (void)id;
    // The current action decides, not the id asked about: while the selection prompt is up,
    // DoAction lets other ids through to IOperation.
    return GetCurrentAction() == action::kStart;
}

void CErasePartsOperation::DoAction(long id)
{
    if (!AcceptAction(id))
        return;
    SetCurrentAction(id);
    if (id != action::kStart)
        IOperation::DoAction(id);
    else
        Conclude(); // Enter answered the selection: the picks go, as with the right button
}

void CErasePartsOperation::OnEnter()
{
    // The picks are concluded only if SubmitTypedInput returns true.
    if (CPromptInterface::GetInstance().SubmitTypedInput(true))
        Conclude();
}

void CErasePartsOperation::Conclude()
{
    CPromptInterface& prompt = CPromptInterface::GetInstance();
    if (!Object()) {
        Finish();
        return;
    }
    if (m_physicalState == static_cast<short>(State::Pick)) {
        // Deleting has to come first: Finish deselects the parts and clears the pointer that
        // DeleteSelected uses.
        DeleteSelected();
        Finish();
        prompt.UpdatePrompt(true);
        return;
    }
    // A window waits for its second corner: it stays open.
    IOperationSelect::OnEnter();
    prompt.UpdatePrompt(true);
}

void CErasePartsOperation::doLButtonDown(IOperationAdjustment adjustment)
{
    // State and points are read before the base class handles the click, because it changes both;
    // afterwards it could no longer be told whether this click closed a window.
    const short before = m_physicalState;
    const PNT_3D click = GetCurrentPoint();
    const PNT_3D corner = GetPntSelected(0);
    IOperationSelect::doLButtonDown(adjustment);
    CQUORView* view = GetQUOR().GetActiveView();
    const IProjector* projector = GetProjector();
    // The base class has had the click by now; without an object, a view or a projector there is
    // nothing to pick in.
    if (!Object() || !view || !projector)
        return;

    TPickVolume volume = ViewPickVolume(GetProjSys(*view), GetViewWndVpt(*view),
                                        CSystemVars::GetInstance().GetMouseCursorInfo().GetSearchSize());
    // A window's second corner; else a click, also when the base picked the object's entity itself.
    const bool window = before == static_cast<short>(State::SecondCorner);
    bool picked = false;
    if (window) {
        // The planes cut down the candidates in space; the projected corners a and b serve the
        // exact test.
        BoundToWindow(volume, corner, click);
        PNT_2D a;
        PNT_2D b;
        if (projector->to2D(corner, a) && projector->to2D(click, b))
            picked = PickWindow(volume, *projector, a, b);
    } else {
        BoundToClick(volume, click);
        PNT_2D at;
        if (projector->to2D(click, at))
            picked = PickSingle(volume, *projector, at);
        // The base class may have read the click as a window's first corner or as a pick of the
        // whole entity. Whether a part was hit overrides both readings: a hit returns to Pick, a
        // miss waits for the second corner.
        if (picked && m_physicalState == static_cast<short>(State::SecondCorner)) {
            // The click found a part: no window.
            purgePoints(0);
            SetPhysicalState(static_cast<short>(State::Pick));
        } else if (!picked && m_physicalState == static_cast<short>(State::Pick) && GetNoPntSelected() == 0 &&
                   GetPntSelected(0) == click) {
            // The base took the click for the object's entity, as it does anywhere inside the entity's box, and
            // set the point aside: beside the parts the click starts a window there, as it does outside.
            purgePoints(1);
            // The next click finds this state in `before` and closes the window, with this click
            // as its first corner.
            SetPhysicalState(static_cast<short>(State::SecondCorner));
        }
    }
    // HasPicks is false without an object, so Object() can be used here.
    if (HasPicks() && !Object()->IsSelected())
        SelectPickedEnt(Object()); // a click beside the parts deselected it
    // A click that selected no part leaves the object's look unchanged, so the view is not
    // regenerated.
    if (picked)
        Regenerate();
}

// --- point clouds

COperationErasePntCld::COperationErasePntCld(CQUOR* quor, long number, std::int64_t param)
    : CErasePartsOperation(quor, number),
      m_cloud(dynamic_cast<qor::CEntPntCld*>(reinterpret_cast<qor::CEnt*>(static_cast<std::intptr_t>(param))))
{}

COperationErasePntCld::~COperationErasePntCld() = default;

// An entity without cloud data counts as no object, as does a parameter of another entity type,
// which the dynamic_cast turned into null. The picking and deleting methods use m_cloud unchecked
// and rely on their callers testing Object() first.
qor::CEnt* COperationErasePntCld::Object() const
{
    return m_cloud && m_cloud->GetPntCld() ? m_cloud : nullptr;
}

krt::Ref<IEntSelectorStrategy> COperationErasePntCld::GetSelectFilterStrategy() const
{
    return OnlyKind(qor::EntType::PointCloud);
}

bool COperationErasePntCld::PickWindow(const TPickVolume& volume, const IProjector& projector, const PNT_2D& a,
                                       const PNT_2D& b)
{
    CErasePntCldListener listener(projector, a, b, true);
    m_cloud->GetPntCld()->GetPnts_Clip(listener, volume.planes, 1);
    // With nothing inside, the entity is not opened for a change.
    if (listener.NothingReported() || listener.Inside().empty())
        return false;
    m_cloud->EditPntCld([&](krt::CPntCld& cloud) {
        for (const std::uint32_t index : listener.Inside())
            cloud.SelPnt(index, false);
    });
    return true;
}

bool COperationErasePntCld::PickSingle(const TPickVolume& volume, const IProjector& projector, const PNT_2D& click)
{
    CErasePntCldListener listener(projector, click, click, false);
    m_cloud->GetPntCld()->GetPnts_Clip(listener, volume.planes, 1);
    // The click volume is a square of half side `tolerance`, whose corners lie about 1.41
    // tolerances away. With a tolerance of 3 the reach is 6: a point projected at offset (3, 3)
    // has squared distance 18, below 36, and is accepted.
    const double reach = 2.0 * volume.tolerance;
    if (listener.NothingReported() || listener.BestSquaredDistance() > reach * reach)
        return false;
    m_cloud->EditPntCld([&](krt::CPntCld& cloud) { cloud.SelPnt(listener.Best(), true); });
    return true;
}

void COperationErasePntCld::DeleteSelected()
{
    m_cloud->EditPntCld([](krt::CPntCld& cloud) { cloud.DelSelPnts(); });
}

bool COperationErasePntCld::HasPicks() const
{
    // Object() comes first because it also guarantees that GetPntCld() is not null.
    return Object() && m_cloud->GetPntCld()->GetNumSelPnts() != 0;
}

void COperationErasePntCld::DeselectAll()
{
    // The count is checked so that a cloud without picks is not edited just to clear them.
    if (Object() && m_cloud->GetPntCld()->GetNumSelPnts() != 0)
        m_cloud->EditPntCld([](krt::CPntCld& cloud) { cloud.UnSelPnts(); });
}

// --- triangulations

COperationEraseTri::COperationEraseTri(CQUOR* quor, long number, std::int64_t param)
    : CErasePartsOperation(quor, number),
      m_tris(dynamic_cast<qor::CEntTris*>(reinterpret_cast<qor::CEnt*>(static_cast<std::intptr_t>(param))))
{}

COperationEraseTri::~COperationEraseTri() = default;

qor::CEnt* COperationEraseTri::Object() const
{
    // Null when the parameter was no triangulation or the entity was removed; Init ends the
    // command in the first case.
    return m_tris;
}

krt::Ref<IEntSelectorStrategy> COperationEraseTri::GetSelectFilterStrategy() const
{
    return OnlyKind(qor::EntType::Triangulation);
}

namespace {

// Selects the triangles in one change of the entity.
bool SelectTriangles(qor::CEntTris& ent, const std::vector<std::uint32_t>& indices)
{
    if (indices.empty())
        return false;
    // The change is made on a copy and handed back by one SetTris, however many triangles were
    // hit. The copy keeps the numbering, so the indices from QueryTris still apply.
    qor::CTris tris = ent.GetTris();
    for (const std::uint32_t index : indices)
        tris.SelectTriangle(index, true);
    ent.SetTris(std::move(tris));
    return true;
}

} // namespace

bool COperationEraseTri::PickWindow(const TPickVolume& volume, const IProjector& projector, const PNT_2D& a,
                                    const PNT_2D& b)
{
    // The corners go round the window: a = (0, 0) and b = (4, 2) give (0, 0), (0, 2), (4, 2), (4,
    // 0). Any order that jumps across the diagonal would make the outline cross itself.
    const krt::geom::Polygon2D outline = {a, {a.x, b.y}, b, {b.x, a.y}};
    std::vector<std::uint32_t> hit;
    QueryTris(m_tris->GetTris(), volume.planes, projector, [&](std::uint32_t index, const PNT_2D(&p)[3]) {
        std::vector<krt::geom::Polygon2D> common;
        // Overlap is enough: a triangle partly inside is picked, and so is one that covers the
        // whole window with no vertex in it.
        if (krt::geom::DoBoolOperation(outline, {p[0], p[1], p[2]}, krt::geom::kBoolIntersection, common) > 0)
            hit.push_back(index);
    });
    return SelectTriangles(*m_tris, hit);
}

bool COperationEraseTri::PickSingle(const TPickVolume& volume, const IProjector& projector, const PNT_2D& click)
{
    std::vector<std::uint32_t> hit;
    // Every triangle under the click is picked, also those lying behind one another in the view,
    // unlike the single nearest point of a cloud. The tolerance merely narrows the candidates; the
    // click itself must be inside the projected triangle.
    QueryTris(m_tris->GetTris(), volume.planes, projector, [&](std::uint32_t index, const PNT_2D(&p)[3]) {
        if (krt::geom::IsPntInsideTriangle(p[0], p[1], p[2], click))
            hit.push_back(index);
    });
    return SelectTriangles(*m_tris, hit);
}

void COperationEraseTri::DeleteSelected()
{
    // m_tris is not tested here: Conclude gets this far only with an object.
    m_tris->DeleteSelected();
}

bool COperationEraseTri::HasPicks() const
{
    return m_tris && m_tris->GetTris().GetNoSelected() != 0;
}

void COperationEraseTri::DeselectAll()
{
    // ReleaseObject has checked the object. Without a selection the copy and the SetTris are
    // spared, so the entity stays unchanged.
    if (m_tris->GetTris().GetNoSelected() == 0)
        return;
    qor::CTris tris = m_tris->GetTris();
    tris.SelectAll(false);
    m_tris->SetTris(std::move(tris));
}
