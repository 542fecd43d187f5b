/*
 * Runs the dimension commands on one shared click and preview flow, with each command supplying
 * its prompts and its MakeDimension. The same MakeDimension serves the preview and the final
 * entity, differing only in the table info passed in, so what is drawn under the cursor is what
 * the last click adds. It reads the picked points by index and therefore runs only when at most
 * the position is still to be picked.
 */
#include "commands/create/DimensionCommands.h"

#include "core/CQUOR.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/model/entities/CEntDimension.h"
#include "prompt/protocol/CPromptInterface.h"

#include <algorithm>
#include <cmath>

// Decides by where q lies relative to the box of a and b in UCS axes. For a (0,0) and b (10,5), q
// (4,20) is within x only and gives horizontal, q (20,3) is within y only and gives vertical.
// Inside both or neither, as at (4,3) or (20,20), the previous answer stands, so the preview does
// not flip there.
bool IsLinearDimHorizontal(const krt::geom::CRefSys& ucs, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b,
                           const krt::geom::PNT_3D& q, bool previous)
{
    const krt::geom::PNT_3D p0 = ucs.ToRefSys(a);
    const krt::geom::PNT_3D p1 = ucs.ToRefSys(b);
    const krt::geom::PNT_3D at = ucs.ToRefSys(q);
    const bool insideX = at.x >= std::min(p0.x, p1.x) && at.x <= std::max(p0.x, p1.x);
    const bool insideY = at.y >= std::min(p0.y, p1.y) && at.y <= std::max(p0.y, p1.y);
    return insideX == insideY ? previous : insideX;
}

void COperationDim::doLButtonDown(IOperationAdjustment adjustment)
{
    (void)adjustment;
    // Done once, right after the first point, before the remaining ones are picked.
    if (GetNoPntSelected() == 1)
        SetCurElevation();
    if (GetNoPntSelected() == GetNoPoints()) {
        TTableInfo info;
        RetriveCurrentTableInfo(GetQUOR(), info.layer, info.ltype, info.colour, info.width);
        // The command ends only if the entity was added; otherwise the prompt goes on.
        if (AddEntity(MakeDimension(info))) {
            Finish();
            return;
        }
    }
    PromptNextPoint();
}

void COperationDim::OnDrawOperationSkeleton(COperationSkeletonMark* mark)
{
    const std::uint32_t picked = GetNoPntSelected();
    if (picked == 0)
        return;
    // While more than the position is missing, only a line to the cursor is shown. With three
    // points to pick, one picked gives 2 < 3 and the line; two picked give 3 < 3, which fails, and
    // the real dimension is previewed.
    if (picked + 1 < GetNoPoints()) {
        mark->AddConstructionLine(GetPntSelected(0), GetCurrentPoint());
        return;
    }
    // The preview takes the construction properties rather than the current ones used for the
    // final entity.
    TTableInfo info;
    RetriveConstructionTableInfo(GetQUOR(), info.layer, info.ltype, info.colour, info.width);
    if (const krt::Ref<qor::CEnt> preview = MakeDimension(info))
        mark->AddEntity(*preview, false);
}

COperationDimLinear::COperationDimLinear(CQUOR* quor, std::int64_t param)
    : COperationDim(quor, kNumber, param,
                    {qor::Str::SpecifyFirstExtensionOrigin, qor::Str::SpecifySecondExtensionOrigin,
                     qor::Str::SpecifyDimLinePosition})
{}

krt::Ref<qor::CEnt> COperationDimLinear::MakeDimension(const TTableInfo& info)
{
    const krt::geom::CRightRefSys& ucs = GetCurUcsRefSys(GetQUOR());
    const krt::geom::PNT_3D& position = GetCurrentPoint();
    // The result is stored because it is the "previous" of the next call: the orientation shown in
    // the preview carries over to the click.
    m_horizontal = IsLinearDimHorizontal(ucs, GetPntSelected(0), GetPntSelected(1), position, m_horizontal);
    const krt::geom::VECTOR_3D& direction = m_horizontal ? ucs.GetXAxis() : ucs.GetYAxis();
    const krt::geom::CEcs ecs(ucs.GetZAxis());
    // The angle is measured against the entity system's axes, not the UCS ones. If the two systems
    // share their X axis, horizontal gives 0 and vertical gives pi/2; in a UCS turned about Z the
    // turn is included.
    const double angle = std::atan2(direction.Dot(ecs.GetYAxis()), direction.Dot(ecs.GetXAxis()));
    return krt::Ref<qor::CEnt>(CreateEntDimLinear(GetQUOR(), info.layer, info.ltype, info.colour, info.width,
                                                  GetPntSelected(0), GetPntSelected(1), position, angle)
                                   .get());
}

COperationDimAligned::COperationDimAligned(CQUOR* quor, std::int64_t param)
    : COperationDim(quor, kNumber, param,
                    {qor::Str::SpecifyFirstExtensionOrigin, qor::Str::SpecifySecondExtensionOrigin,
                     qor::Str::SpecifyDimLinePosition})
{}

// No angle is worked out here; the two origins and the position are passed as they are.
krt::Ref<qor::CEnt> COperationDimAligned::MakeDimension(const TTableInfo& info)
{
    return krt::Ref<qor::CEnt>(CreateEntDimAligned(GetQUOR(), info.layer, info.ltype, info.colour, info.width,
                                                   GetPntSelected(0), GetPntSelected(1), GetCurrentPoint())
                                   .get());
}

COperationDimAngular::COperationDimAngular(CQUOR* quor, std::int64_t param)
    : COperationDim(quor, kNumber, param,
                    {qor::Str::SpecifyOrigin, qor::Str::SpecifyRadiusSecondEnd, qor::Str::SpecifyArcEnd,
                     qor::Str::SpecifyDimArcPosition})
{}

krt::Ref<qor::CEnt> COperationDimAngular::MakeDimension(const TTableInfo& info)
{
    const krt::geom::CEcs ecs(GetCurUcsRefSys(GetQUOR()).GetZAxis());
    // Three points are picked before the position, so index 2 is valid here. Only the arc position
    // is converted to the entity system; the others go in as picked.
    return krt::Ref<qor::CEnt>(CreateEntDimAngular3Pt(GetQUOR(), info.layer, info.ltype, info.colour, info.width,
                                                      GetPntSelected(0), GetPntSelected(1), GetPntSelected(2),
                                                      ecs.ToRefSys(GetCurrentPoint()))
                                   .get());
}
