/*
 * Draws rectangles and parallelograms as closed 3D polylines of four corners. The shared base
 * class collects the points and asks the virtual Corners for the outline, both for the preview and
 * for the final entity, so the two agree. Corners uses the current point in place of the last one
 * until that has been picked. The corners are computed in the current UCS and returned in world
 * coordinates.
 */
#include "commands/create/RectangleCommands.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/model/entities/CEntPolyline3D.h"
#include "prompt/protocol/CPromptInterface.h"

namespace {

krt::Ref<qor::CEntPolyline3D> Outline(krt::Ref<qor::CEntPolyline3D> polyline,
                                      const std::array<krt::geom::PNT_3D, 4>& corners)
{
    // A polyline that couldn't be created is passed on as null, and the preview tests for that.
    if (!polyline)
        return polyline;
    polyline->SetCtrlPnts({qor::CVertex3D::Create(corners[0]), qor::CVertex3D::Create(corners[1]),
                           qor::CVertex3D::Create(corners[2]), qor::CVertex3D::Create(corners[3])});
    polyline->Close(true);
    return polyline;
}

} // namespace

std::array<krt::geom::PNT_3D, 4> RectangleCorners(const krt::geom::CRefSys& ucs, const krt::geom::PNT_3D& a,
                                                  const krt::geom::PNT_3D& b)
{
    const krt::geom::PNT_3D p = ucs.ToRefSys(a);
    const krt::geom::PNT_3D q = ucs.ToRefSys(b);
    // The outline stays level at the first corner's height. In the UCS, (0, 0, 1) and (4, 3, 7)
    // give (0, 0, 1), (0, 3, 1), (4, 3, 1) and (4, 0, 1).
    return {ucs.ToWorld({p.x, p.y, p.z}), ucs.ToWorld({p.x, q.y, p.z}), ucs.ToWorld({q.x, q.y, p.z}),
            ucs.ToWorld({q.x, p.y, p.z})};
}

std::array<krt::geom::PNT_3D, 4> ParallelogramCorners(const krt::geom::CRefSys& ucs, const krt::geom::PNT_3D& p0,
                                                      const krt::geom::PNT_3D& p1, const krt::geom::PNT_3D& p2)
{
    const krt::geom::PNT_3D a = ucs.ToRefSys(p0);
    const krt::geom::PNT_3D b = ucs.ToRefSys(p1);
    const krt::geom::PNT_3D c = ucs.ToRefSys(p2);
    // The fourth corner is the third moved back by the first side: (0, 0), (4, 0) and (5, 3) give
    // (1, 3). All four take the first point's height.
    return {ucs.ToWorld(a), ucs.ToWorld({b.x, b.y, a.z}), ucs.ToWorld({c.x, c.y, a.z}),
            ucs.ToWorld({c.x - (b.x - a.x), c.y - (b.y - a.y), a.z})};
}

void COperationQuadrilateral::doLButtonDown(IOperationAdjustment adjustment)
{
    (void)adjustment;
    if (GetNoPntSelected() == 1)
        SetCurElevation();
    if (GetNoPntSelected() == GetNoPoints()) {
        CQUOR& quor = GetQUOR();
        // If the entity isn't added, control falls through to the prompt and the command doesn't
        // finish.
        if (AddEntity(Outline(CreateEntPolyline3D(quor, 0, 0), Corners()))) {
            SetDlgPromptNextState(static_cast<int>(action::kStart));
            CPromptInterface::GetInstance().UpdatePrompt(true);
            Finish();
            return;
        }
    }
    PromptNextPoint();
}

void COperationQuadrilateral::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    // Corners reads every point but the last from the picked ones, so it may be called only when
    // exactly one is still open.
    if (GetNoPntSelected() + 1 != GetNoPoints())
        return;
    if (const krt::Ref<qor::CEntPolyline3D> preview =
            Outline(CreateConstructionEntPolyline3D(GetQUOR(), 0, 0), Corners()))
        mark->AddEntity(*preview, false);
}

COperationRect::COperationRect(CQUOR* quor, std::int64_t param)
    : COperationQuadrilateral(quor, kNumber, param, {qor::Str::SpecifyFirstCorner, qor::Str::SpecifyOppositeCorner})
{
    SetValueLong(static_cast<int>(ValueId::Ortho), 0);
}

std::array<krt::geom::PNT_3D, 4> COperationRect::Corners() const
{
    const krt::geom::PNT_3D& opposite = GetNoPntSelected() >= 2 ? GetPntSelected(1) : GetCurrentPoint();
    return RectangleCorners(GetCurUcsRefSys(GetQUOR()), GetPntSelected(0), opposite);
}

COperationParallelogramma::COperationParallelogramma(CQUOR* quor, std::int64_t param)
    : COperationQuadrilateral(quor, kNumber, param,
                              {qor::Str::SpecifyParallelogramFirst, qor::Str::SpecifyParallelogramSecond,
                               qor::Str::SpecifyParallelogramThird})
{}

void COperationParallelogramma::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    // A single point doesn't define an outline yet, so the first side is shown as a line to the
    // current point.
    if (GetNoPntSelected() == 1)
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
    else
        COperationQuadrilateral::OnDrawOperationSkeleton(mark);
}

std::array<krt::geom::PNT_3D, 4> COperationParallelogramma::Corners() const
{
    const krt::geom::PNT_3D& third = GetNoPntSelected() >= 3 ? GetPntSelected(2) : GetCurrentPoint();
    return ParallelogramCorners(GetCurUcsRefSys(GetQUOR()), GetPntSelected(0), GetPntSelected(1), third);
}
