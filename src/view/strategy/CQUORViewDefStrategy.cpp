/*
 * Connects a view with its controller in three ways: marks published by operations are added to
 * the view, paint phases are passed to the event sink, and document events that change what shows
 * lead to a redraw. Attach and Detach bound the time in which the notifier's calls arrive. The
 * snap and skeleton marks are held from the moment they are shown until ClearOperationMarks takes
 * them out of the view.
 */
#include "view/strategy/CQUORViewDefStrategy.h"

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "operations/preview/COperationSkeletonMark.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "view/CQUORView.h"
#include "view/IMark.h"

#include <iterator>

namespace {

// Document variables whose change shows in a view: the graphic and application settings 1 to 15, the linetype
// scale and the current UCS; the elevation only while the grid is shown.
constexpr std::uint32_t kLtypeScale = 104;
constexpr std::uint32_t kCurrentUcs = 114;
constexpr std::uint32_t kElevation = 102;
// Inclusive: the loop asks for ids 1 to 15.
constexpr std::uint32_t kLastShownSetting = 15;

bool ChangesWhatShows(const qor::CQuorSourceEvent& event, bool gridOn)
{
    // Spares the id-by-id questions for events that changed no variable.
    if (!event.IsAnyVarChanged())
        return false;
    for (std::uint32_t id = 1; id <= kLastShownSetting; ++id)
        if (event.IsQUORVarChanged(id))
            return true;
    // A new elevation counts only with the grid on; the linetype scale and the UCS count
    // regardless of it.
    return event.IsQUORVarChanged(kLtypeScale) || event.IsQUORVarChanged(kCurrentUcs) ||
           (gridOn && event.IsQUORVarChanged(kElevation));
}

} // namespace

CQUORViewDefStrategy::CQUORViewDefStrategy(bool directDrawing, std::uint16_t shadeMode)
    : IQUORViewStrategy(directDrawing, shadeMode)
{}

CQUORViewDefStrategy::~CQUORViewDefStrategy() = default;

void CQUORViewDefStrategy::Attach(CQUORView* view)
{
    IQUORViewStrategy::Attach(view);
    if (m_quor)
        m_quor->GetViewNotifier().AddListener(this);
}

void CQUORViewDefStrategy::Detach()
{
    // The destructor does not leave the notifier, so Detach has to be called before the strategy
    // goes away.
    if (m_quor)
        m_quor->GetViewNotifier().RemoveListener(this);
}

void CQUORViewDefStrategy::OnPaintBegin(CQuorViewDrawMgr* drawer)
{
    // The drawer is dereferenced and the controller used without a test, so both must exist while
    // painting.
    m_quor->GetEventNotify().OnPaintBegin(m_view, *drawer);
}

void CQUORViewDefStrategy::OnPaintPreEnd(CQuorViewDrawMgr* drawer)
{
    m_quor->GetEventNotify().OnPaintPreEnd(m_view, *drawer);
}

void CQUORViewDefStrategy::OnPaintEnd(CQuorViewDrawMgr* drawer)
{
    m_quor->GetEventNotify().OnPaintEnd(m_view, *drawer);
}

void CQUORViewDefStrategy::OnEnd(krt::CSourceEvent* source)
{
    // A null source or another kind of event gives null here and is ignored.
    const auto* event = dynamic_cast<const qor::CQuorSourceEvent*>(source);
    if (!event || !m_view)
        return;
    // The reasons are joined in one condition, so an event with several of them still asks for one
    // redraw.
    if (event->IsRegenerateAll() || event->IsEverythingChanged() || ChangesWhatShows(*event, m_grid.gridOn))
        m_view->RedrawView();
}

void CQUORViewDefStrategy::ShowSnapMark(IMark* marker)
{
    // Other views listen to the same notifier, so this test keeps the snap mark out of them.
    if (!m_view || m_quor->GetActiveView() != m_view)
        return;
    m_view->AddMark(marker, MarkFlag::Invertible);
    m_activeViewMark = krt::Ref<IMark>(marker);
}

void CQUORViewDefStrategy::ShowMouseCursor(IOperation* op, std::uint32_t cursorType, const krt::geom::PNT_3D& cursor)
{
    if (m_view)
        m_view->DrawMouseCursor(op, cursorType, cursor);
}

void CQUORViewDefStrategy::ShowSkeleton(COperationSkeletonMark* preview)
{
    if (!m_view)
        return;
    m_view->AddMark(preview, MarkFlag::Invertible);
    // Kept because ClearOperationMarks is not told which mark to remove.
    m_skeletonMark = krt::Ref<IMark>(preview);
}

void CQUORViewDefStrategy::ClearOperationMarks()
{
    if (!m_view)
        return;
    m_view->ClearMouseCursor();
    // Moved into a local, which keeps the mark alive through RemoveMark and drops the reference
    // afterwards. A mark that was never shown skips the call.
    if (const krt::Ref<IMark> skeleton = std::move(m_skeletonMark))
        m_view->RemoveMark(skeleton.get());
    if (const krt::Ref<IMark> marker = std::move(m_activeViewMark))
        m_view->RemoveMark(marker.get());
}
