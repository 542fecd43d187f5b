#pragma once
#include "platform/geometry/Point.h"
#include "platform/model/entities/IEntVisitor.h"

#include <cstdint>
#include <optional>

class CQUOR;
class CQUORView;
class IOperation;
struct TSnapResult;

// Runs the coordinate-entry dialog; on OK (1) stores the point in world coordinates.
int DoSnapSelectPntDialog(CQUOR& quor, CQUORView* parent, krt::geom::PNT_3D& point);

// Where a vertex goes into a polyline segment that a point was snapped on: the segment and the fraction, or the
// bulge split of an arc segment by the snapped point's own angle. Nothing at either end of the segment.
struct TVertexInsertion
{
    std::uint32_t segment;
    double t;
};
std::optional<TVertexInsertion> VertexInsertionOnSegment(std::uint32_t segment, double t,
                                                         double tolerance = 2e-12) noexcept;

// Inserts the vertex into the polyline's segment (2D: the bulge split at the point's angle; 3D: the point).
class CInsertPntVisitor final : public qor::IEntVisitor
{
public:
    CInsertPntVisitor(const krt::geom::PNT_3D& point, std::uint32_t segment) : m_point(point), m_segment(segment) {}
    void visit(qor::CEntPolyline2D& ent) override;
    void visit(qor::CEntPolyline3D& ent) override;
    bool Inserted() const noexcept { return m_inserted; }

private:
    krt::geom::PNT_3D m_point;
    std::uint32_t m_segment;
    bool m_inserted = false;
};

// After an accepted point snapped on a polyline: asks entityModify, brackets the change, inserts and records
// undo. False when nothing was inserted.
bool InsertSnappedVertex(IOperation& op, const TSnapResult& snap, const krt::geom::PNT_3D& point);

// The dynamic input's locked values constrain the point last, after grid, snap and ortho, for moves and clicks
// alike; a click also gives the dynamic input its answer.
void ApplyDynamicInputLocks(krt::geom::PNT_3D& point, bool click);
