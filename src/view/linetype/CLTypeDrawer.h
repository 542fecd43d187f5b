// Draws lines, polylines, 2D polylines with arc segments and arcs with the dash pattern of a model linetype:
// natively through the renderer's standard patterns, or by walking the dashes in the view plane, centred on
// each segment (or run on along a whole polyline), skipping what is off the window.
#pragma once

#include "platform/geometry/Point.h"

#include <cstdint>
#include <memory>
#include <span>

namespace qor {
class CEnt;
class CEntPolyline2D;
class CLtype;
class TEXT_3D;
} // namespace qor
namespace render {
class IRenderer;
class IRendition;
} // namespace render

// The display-list visitor that is building, or null for previews; passed on to the drawing of texts.
class CDisplayListVisitor;

namespace view {

class CLTypeDrawer
{
public:
    // What the drawer asks of the view drawing manager that owns it.
    class IOwner
    {
    public:
        // The document's linetype scale.
        virtual double GetLtypeScale() const = 0;
        // Display-list recording on or off; answers the previous state.
        virtual bool DoEnableDisplayList(bool on) = 0;
        // An embedded text, placed in the view plane already, drawn with the entity's pen.
        virtual void DrawText(const qor::CEnt* entity, const qor::TEXT_3D& text, CDisplayListVisitor* ctx,
                              bool highlight) = 0;

    protected:
        ~IOwner() = default;
    };

    class IComplexLineDrawer;
    class CSeparatedComplexLineDrawer;
    class CLtGenDrawComplexLineDrawer;

    explicit CLTypeDrawer(IOwner* owner);
    virtual ~CLTypeDrawer();
    CLTypeDrawer(const CLTypeDrawer&) = delete;
    CLTypeDrawer& operator=(const CLTypeDrawer&) = delete;

    // The renderer, rendition, linetype and entity of what follows. A scale of exactly 1 stands for the
    // document's linetype scale; each drawing call multiplies in the entity's own.
    void SetLtype(render::IRenderer* renderer, render::IRendition* rendition, qor::CLtype* ltype,
                  const qor::CEnt* entity, bool highlight, double scale);
    double GetScale() const { return m_scale; }

    // One world line. A line of no length is a dot.
    virtual void DrawLine(std::uint32_t stdIndex, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, bool native,
                          CDisplayListVisitor* ctx, double scale);
    // A polyline through world points: the pattern restarts on each segment, or with continuous runs on.
    void DrawSegment(std::uint32_t stdIndex, std::span<const krt::geom::PNT_3D> points, double scale, bool continuous,
                     bool native, CDisplayListVisitor* ctx);
    // A whole 2D polyline, segment by segment, its arcs with a running pattern.
    void DrawArcOfPolyline(const qor::CEntPolyline2D& polyline, const qor::CLtype* byBlockLinetype, double scale,
                           bool native, CDisplayListVisitor* ctx);
    // The world points of an arc, with a running pattern.
    void DrawArcDashes(std::uint32_t stdIndex, std::span<const krt::geom::PNT_3D> points, double scale, bool native,
                       CDisplayListVisitor* ctx);

    // The walk along one segment (view-plane points, or world points with native), s the pattern scale.
    void WalkDashes(std::uint32_t stdIndex, const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, double s,
                    bool native, CDisplayListVisitor* ctx);
    // An embedded text at a view-plane point, turned by angle and scaled by s.
    void DrawLtypeText(const qor::TEXT_3D& text, const krt::geom::PNT_3D& at, double angle, double s,
                       CDisplayListVisitor* ctx);

    // View-plane primitives of the walks: a line (clipped near the window first) and a dot.
    void DrawViewLine(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b);
    void DrawDot(const krt::geom::PNT_3D& p);

private:
    void DrawPolylineDashes(std::span<const krt::geom::PNT_3D> points, CDisplayListVisitor* ctx, std::uint32_t stdIndex,
                            double scale, bool continuous);
    unsigned RegionCode(const krt::geom::PNT_3D& p) const;

    std::unique_ptr<CSeparatedComplexLineDrawer> m_separated;
    std::unique_ptr<CLtGenDrawComplexLineDrawer> m_continuous;
    IComplexLineDrawer* m_current = nullptr;
    IOwner* m_owner = nullptr;
    render::IRenderer* m_renderer = nullptr;
    render::IRendition* m_rendition = nullptr;
    qor::CLtype* m_ltype = nullptr;
    double m_scale = 1.0;
    const qor::CEnt* m_entity = nullptr;
    bool m_highlight = false;
};

} // namespace view
