#pragma once
#include "platform/geometry/Point.h"

#include <cstdint>
#include <span>
#include <vector>

class CGripHandler;
class COperationSkeletonMark;
class CQUORView;
class IGrip;
class IOperation;
namespace krt::geom {
class CProjSys;
class CWndVpt;
} // namespace krt::geom
namespace qor {
class CEnt;
}

// A drag of the grips shown at one place: the hot grip and every grip whose marker coincides with it as the view
// shows it, in the handler's order, so that coincident grips of several entities move together. Its owner (the
// default operation) hears the handler and forgets the grips that are about to go.
class CGripDrag
{
public:
    // Makes the grip hot and gathers the grips shown with it, from the view's positions; false, with nothing
    // selected, for an index the view does not show.
    bool Start(CGripHandler& handler, const CQUORView& view, std::uint32_t hot);
    // The same from positions in the view plane (in the handler's order), the view's viewport and projection.
    bool Start(CGripHandler& handler, std::span<const krt::geom::PNT_2D> shown, const krt::geom::CWndVpt& viewport,
               const krt::geom::CProjSys& projection, std::uint32_t gripSize, std::uint32_t hot);

    bool IsActive() const noexcept { return !m_grips.empty(); }
    const std::vector<IGrip*>& GetGrips() const noexcept { return m_grips; }
    IGrip* GetFirst() const noexcept { return m_grips.empty() ? nullptr : m_grips.front(); }
    // The hot grip's world position, where the drag starts.
    krt::geom::PNT_3D GetHotPos() const;

    // Each dragged grip's preview with the grip at the point.
    void DrawDrag(const krt::geom::PNT_3D& point, COperationSkeletonMark& mark) const;
    // Moves the dragged grips to the point in one change: each entity only after entityModify agreed, one undo
    // record kept only when something changed; then the hot grip is cleared and the moved entities get new
    // grips. Answers whether a grip moved.
    bool Commit(IOperation& op, const krt::geom::PNT_3D& point);
    // Ends the drag without moving: the hot grip is cleared.
    void Cancel();

    // The handler is about to delete the entity's grips (OnRemovedEntGrips), or all of them.
    void Forget(const qor::CEnt* ent);
    void Clear() noexcept
    {
        m_grips.clear();
        m_handler = nullptr;
    }

private:
    CGripHandler* m_handler = nullptr;
    std::vector<IGrip*> m_grips;
};
