// What the draw loop and the display entities that draw from their model entity ask of the view's drawing
// manager: the resume state of a sliced draw, and immediate drawing through its drawers.
#pragma once

#include "platform/geometry/Point.h"

#include <cstdint>
#include <span>
#include <vector>

class CDisplayEnt;
class CDisplayListVisitor;
namespace qor {
class CEnt;
class TEXT_3D;
} // namespace qor
namespace render {
class IRenderer;
} // namespace render

namespace displaylist {

class IDrawHost
{
public:
    struct TResumePosition
    {
        // Where the draw goes on in the order it kept (0: from its start).
        std::uint32_t index = 0;
        // The lists' generation when the draw stopped: the kept order holds only while it is still theirs.
        std::uint64_t generation = 0;
    };

    // --- the resumable list draw
    virtual TResumePosition GetListResumePosition() const = 0;
    virtual void SetListResumePosition(TResumePosition position) = 0;
    // The list's display entities in the order they are drawn, kept while a sliced draw waits to resume.
    virtual std::vector<CDisplayEnt*>& GetListOrderVector() = 0;
    virtual void SetListInterrupted(bool interrupted) = 0;

    // --- immediate drawing: the visitor is pointed at the drawer for the call and back at its factory after
    virtual void DrawEntDirect(qor::CEnt* ent, CDisplayListVisitor* visitor, bool highlight) = 0;
    virtual void DrawTextEntDirect(qor::CEnt* ent, CDisplayListVisitor* visitor) = 0;
    // A text entity drawn at once through the text path (direct mode of the visitor).
    virtual void DrawText(qor::CEnt* textEnt, const qor::TEXT_3D& text, CDisplayListVisitor* visitor,
                          bool highlight) = 0;
    virtual void DrawComplexLineEnt(qor::CEnt* line, CDisplayListVisitor* visitor, bool highlight) = 0;
    // World points of a polyline handed to the linetype drawer (the segment flag passed on).
    virtual void DrawComplexPolylineEnt(qor::CEnt* polyline, std::span<const krt::geom::PNT_3D> points,
                                        std::uint8_t linetypeFlag, bool highlight, CDisplayListVisitor* visitor) = 0;
    virtual void DrawImageInView(const qor::CEnt* imageEntity, bool xorMode) = 0;
    // Through the renderer the caller draws with (the host's current one when null): a preview's cloud or surface
    // goes where the rest of the preview goes, never into the picture the view keeps.
    virtual void DrawPntCld(qor::CEnt* cloud, render::IRenderer* renderer) = 0;
    virtual void DrawTris(qor::CEnt* tris, render::IRenderer* renderer) = 0;
    // The fixed inserts of a drawing that the fixed-insert pass draws after the lists.
    virtual void AddFixedInserts(const std::vector<qor::CEnt*>& inserts) = 0;

protected:
    ~IDrawHost() = default;
};

} // namespace displaylist
