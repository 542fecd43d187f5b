#pragma once
#include "platform/entityops/CPrimitiveEntDecomposerVisitor.h"
#include "platform/geometry/Rect.h"

namespace krt::geom {
class CProjSys;
class CWndVpt;
} // namespace krt::geom
namespace qor {
class CEnt;
}

// The projected extents of entities, for display-entity regions and the extents of a view.
class CCalcEntBdryVisitor3D
{
public:
    // Decomposes an entity into world points and lines and grows a view-plane rectangle by their projections.
    class CEntBdryComputer final : private qor::IPrimitiveSink
    {
    public:
        // The viewport (may be null) gives the pixel size at which fixed inserts are measured.
        CEntBdryComputer(const krt::geom::CProjSys& proj, const krt::geom::CWndVpt* viewport);

        // The entity's projected region, also answered in out; empty when nothing of it projects.
        krt::geom::RECT_2D Compute(krt::geom::RECT_2D& out, const qor::CEnt& entity);

        const krt::geom::CProjSys& GetProjSys() const noexcept { return *m_proj; }
        const krt::geom::CWndVpt* GetWndVpt() const noexcept { return m_viewport; }

    private:
        void AddPoint(const krt::geom::PNT_3D& point) override;
        void AddLine(const krt::geom::LINE_3D& line) override;
        // Curves are measured at their extremes along the view's axes; a perspective bends those, so there they
        // come in steps.
        bool WantsBoundsOnly() const override;
        const krt::geom::CRefSys* GetBoundsFrame() const override;

        const krt::geom::CProjSys* m_proj;
        const krt::geom::CWndVpt* m_viewport;
        qor::CPrimitiveEntDecomposerAutoFixedVisitor m_decomposer;
        krt::geom::RECT_2D* m_out = nullptr;
    };
};
