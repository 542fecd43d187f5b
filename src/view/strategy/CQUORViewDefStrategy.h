#pragma once
#include "core/CQuorViewNotifier.h"
#include "platform/kit/Ref.h"
#include "view/strategy/IQUORViewStrategy.h"

class IMark;

// The common base of the library's strategies: it shows the marks that operations publish through the
// controller's view notifier, forwards the paint phases to the host's sink and repaints the view when document
// settings that show change.
class CQUORViewDefStrategy : public IQUORViewStrategy, private CQuorViewNotifier::IEvent
{
public:
    CQUORViewDefStrategy(bool directDrawing, std::uint16_t shadeMode);

    // Joins / leaves the controller's view notifier.
    void Attach(CQUORView* view) override;
    void Detach() override;

    // The sink that the controller answers (the active view's).
    void OnPaintBegin(CQuorViewDrawMgr* drawer) override;
    void OnPaintPreEnd(CQuorViewDrawMgr* drawer) override;
    void OnPaintEnd(CQuorViewDrawMgr* drawer) override;

    // krt::CSourceEvent::IEvent: OnEnd redraws on regenerate-all, a global change, or a changed variable that
    // shows (ids 1..15, 104 linetype scale, 114 current UCS, 102 elevation while the grid is on); once.
    void OnBegin(krt::CSourceEvent*) override {}
    void OnEnd(krt::CSourceEvent* source) override;

protected:
    ~CQUORViewDefStrategy() override;

private:
    // CQuorViewNotifier::IEvent
    // Only in the active view: added invertible, kept as the active-view mark.
    void ShowSnapMark(IMark* marker) override;
    void ShowMouseCursor(IOperation* op, std::uint32_t cursorType, const krt::geom::PNT_3D& cursor) override;
    // Added invertible in every listening view, kept as the skeleton mark.
    void ShowSkeleton(COperationSkeletonMark* preview) override;
    // The cursor, the skeleton mark and the active-view mark removed and released.
    void ClearOperationMarks() override;

    krt::Ref<IMark> m_activeViewMark;
    krt::Ref<IMark> m_skeletonMark;
};
