/*
 * Carries a drag from the picked grip to the change in the model. Start makes one grip hot and
 * collects borrowed pointers to it and to the grips whose markers coincide with it; DrawDrag
 * previews them, and Commit or Cancel ends the drag. The handler owns the grips, so a pointer must
 * be dropped through Forget or Clear before its grip is destroyed.
 */
#include "operations/grips/CGripDrag.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/IEventNotify.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "operations/base/IOperation.h"
#include "operations/grips/CGripHandler.h"
#include "operations/grips/CGripMark.h"
#include "operations/grips/IGrip.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/entities/CEntCollection.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <algorithm>

bool CGripDrag::Start(CGripHandler& handler, std::span<const krt::geom::PNT_2D> shown,
                      const krt::geom::CWndVpt& viewport, const krt::geom::CProjSys& projection, std::uint32_t gripSize,
                      std::uint32_t hot)
{
    Clear();
    // The shorter list sets the bound: with 5 grips held and 3 positions given, index 3 is
    // refused.
    const std::uint32_t count = std::min<std::uint32_t>(handler.GetNoGrips(), static_cast<std::uint32_t>(shown.size()));
    if (hot >= count)
        return false;
    handler.SelectGrip(hot);
    m_handler = &handler;
    const krt::geom::PNT_2D at = GetGripMarkerPos(*handler.GetGrip(hot), shown[hot], viewport, projection, gripSize);
    for (std::uint32_t i = 0; i < count; ++i) {
        IGrip* grip = handler.GetGrip(i);
        // The hot grip is taken by index because a NaN coordinate does not compare equal even to
        // itself.
        if (i == hot || SameGripMarkerPos(GetGripMarkerPos(*grip, shown[i], viewport, projection, gripSize), at))
            m_grips.push_back(grip);
    }
    return true;
}

krt::geom::PNT_3D CGripDrag::GetHotPos() const
{
    krt::geom::PNT_3D pos;
    if (m_handler)
        if (const IGrip* hot = m_handler->GetGrip(m_handler->GetHotGrip()))
            hot->GetPos(pos);
    return pos;
}

void CGripDrag::DrawDrag(const krt::geom::PNT_3D& point, COperationSkeletonMark& mark) const
{
    for (const IGrip* grip : m_grips)
        grip->DrawDrag(point, mark);
}

bool CGripDrag::Commit(IOperation& op, const krt::geom::PNT_3D& point)
{
    if (!m_handler)
        return false;
    CGripHandler& handler = *m_handler;
    // The state is emptied before the listeners are called, so IsActive is already false while the
    // entities change.
    const std::vector<IGrip*> grips = std::move(m_grips);
    Clear();

    CQUOR& quor = op.GetQUOR();
    krt::CEventBracket bracket(quor.GetQuorSourceEvent());
    auto* record =
        op.GetValueLong(static_cast<int>(ValueId::RecordUndo)) != 0 ? new CEntAutoCmdExecuted(&quor) : nullptr;
    IEventNotify& sink = op.GetEventNotify();
    qor::CEntCollection moved; // in the order of their first dragged grip
    for (IGrip* grip : grips) {
        qor::CEnt* ent = grip->GetEnt();
        if (!ent || !sink.entityModify(op, *ent))
            continue;
        moved.Add(ent);
        grip->MoveTo(point);
        sink.entityModified(op, *ent);
    }
    if (record) {
        if (record->SomethingHappened()) {
            record->StopRecording();
            op.AddCmdExecuted(record);
        } else {
            record->DiscardCmd();
        }
    }
    // This comes after the loop, since UpdateEntGrips destroys the dragged grips, and before the
    // update, which can drop the hot index without sending OnUnselectGrip.
    handler.UnselectGrip();
    if (!moved.IsEmpty())
        handler.UpdateEntGrips(moved);
    return !moved.IsEmpty();
}

void CGripDrag::Cancel()
{
    CGripHandler* handler = m_handler;
    Clear();
    if (handler)
        handler->UnselectGrip();
}

void CGripDrag::Forget(const qor::CEnt* ent)
{
    // Reads the entity through the grip, so it has to run while the handler still holds the grips.
    std::erase_if(m_grips, [ent](const IGrip* grip) { return grip->GetEnt() == ent; });
}
