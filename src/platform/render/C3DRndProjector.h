#pragma once

#include "platform/geometry/Matrix44.h"
#include "platform/geometry/ProjSys.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"

#include <vector>

namespace render {

// Maps world points to the projection plane of a view with their depth, through a stack of model matrices
// (block inserts, previews). The projected x and y are projection-plane coordinates, which a window viewport
// turns into pixels; they are not world coordinates even in plan, where they are offset by the view's origin.
class C3DRndProjector : public krt::IRefCounter
{
public:
    C3DRndProjector() = default;

    // Copies another projector's projection and matrix stack.
    void Set(const C3DRndProjector& other);

    const krt::geom::CProjSys& GetProjSys() const { return m_projSys; }
    void SetProjSys(const krt::geom::CProjSys& sys);
    // The view system: origin and axes of the projection plane, perspective and its distances.
    void SetViewSys(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                    const krt::geom::VECTOR_3D& yAxis, bool perspective, double targetDistance, double frontPlane,
                    double backPlane);
    bool IsPerspective() const { return m_projSys.IsPerspective(); }
    // The nearest view depth a perspective shows: the front plane, and never the eye itself. Segments are cut
    // there, by this projector and by the OpenGL family alike.
    static double NearestShownDepth(const krt::geom::CProjSys& sys);

    // The model matrix applies before the projection; a push composes the matrix with the current one.
    void PushMatrix(const krt::geom::Matrix44& model);
    void PopMatrix();
    std::size_t GetMatrixDepth() const { return m_stack.size(); }
    const krt::geom::Matrix44& GetModelMatrix() const { return m_model; }

    // The model matrix times the world-to-view matrix (row vectors): a point times it gives view coordinates,
    // before the perspective division.
    const krt::geom::Matrix44& GetMatProjection() const { return m_projection; }

    // The projection of a point: (x, y) on the projection plane and the view depth in z. False when a perspective
    // cannot show it (behind the front plane or the eye).
    bool ProjectPoint3D(const krt::geom::PNT_3D& world, krt::geom::PNT_3D& out) const;
    // The projection of a segment, cut at the front plane (and, in perspective, before the eye) but not at the
    // sides, so that a dash pattern walked along the result does not move when the view pans. False when nothing
    // of the segment is in front of the viewer. The optional parameters give the kept part of the world segment.
    bool ProjectLine3DTo2D(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, krt::geom::PNT_3D& outA,
                           krt::geom::PNT_3D& outB, double* tA = nullptr, double* tB = nullptr) const;

    // View coordinates (before division) of a world point through the model matrix.
    krt::geom::PNT_3D ToView(const krt::geom::PNT_3D& world) const { return m_projection.Transform(world); }
    // The projection-plane point of view coordinates; false behind the front plane in perspective.
    bool ViewToPlane(const krt::geom::PNT_3D& view, krt::geom::PNT_3D& out) const;

private:
    ~C3DRndProjector() override = default;
    void Update();

    krt::geom::CProjSys m_projSys;
    krt::geom::Matrix44 m_model;
    std::vector<krt::geom::Matrix44> m_stack;
    krt::geom::Matrix44 m_projection;
};

} // namespace render
