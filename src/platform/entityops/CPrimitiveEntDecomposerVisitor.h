#pragma once

#include "platform/entityops/CAffineMap.h"
#include "platform/geometry/Line.h"
#include "platform/model/entities/IEntVisitor.h"

#include <cstdint>

namespace krt::geom {
class CRefSys;
}

namespace qor {

class CEnt;
class CEntBlockInsert;
class IBlockQuery;

// Receives what a decomposition yields, in world coordinates.
class IPrimitiveSink
{
public:
    virtual ~IPrimitiveSink() = default;
    virtual void AddPoint(const krt::geom::PNT_3D& point) = 0;
    virtual void AddLine(const krt::geom::LINE_3D& line) = 0;
    // True when only the box of the output matters: curves then come as the chords between their ends and
    // extreme points, without the steps between.
    virtual bool WantsBoundsOnly() const { return false; }
    // The frame along whose axes that box is taken, and so the curves' extreme points: a view's frame for a box
    // in its projection plane, where the extremes along the world axes would cut off a tilted circle. Null for
    // the world axes.
    virtual const krt::geom::CRefSys* GetBoundsFrame() const { return nullptr; }
};

// Breaks entities down into 3D points and lines in world coordinates: curves into chords of at most five degrees that
// include their extreme points along every axis of the sink's bounds frame (so a box of the output in that frame is the
// exact box of the curve), texts into their boxes, wide 2D polylines into their silhouettes, inserts through their
// block and the matrix of every array cell, hatches and dimensions through their generated blocks, nested blocks to
// kMaxBlockNesting levels (deeper content yields nothing), and thickness into the extruded copy with its side edges.
// Invisible attributes, the attribute definitions of blocks (but constant visible ones) and the deleted triangles and
// points of terrain models yield nothing; hidden face edges yield only their corners. Fixed inserts are measured with
// the pixel size (block units are pixels).
class CPrimitiveEntDecomposerVisitor : public IConstEntVisitor
{
public:
    explicit CPrimitiveEntDecomposerVisitor(IPrimitiveSink& sink, double pixelSize = 1.0)
        : m_sink(&sink), m_pixelSize(pixelSize)
    {}

    // Decomposes one entity (in world coordinates, or in block coordinates under the current placement).
    void DoVisit(const CEnt& ent);
    void SetSink(IPrimitiveSink& sink) noexcept { m_sink = &sink; }
    double GetPixelSize() const noexcept { return m_pixelSize; }
    void SetPixelSize(double pixelSize) noexcept { m_pixelSize = pixelSize; }

    void visit(const CEntPnt& ent) override;
    void visit(const CEntLine& ent) override;
    void visit(const CEntCircle& ent) override;
    void visit(const CEntArc& ent) override;
    void visit(const CEntPolyline3D& ent) override;
    void visit(const CEntText& ent) override;
    void visit(const CEntAttdef& ent) override;
    void visit(const CEntInsert& ent) override;
    void visit(const CEntAttrib& ent) override;
    void visit(const CEntHatch& ent) override;
    void visit(const CEnt3DFace& ent) override;
    void visit(const CEntPolyline2D& ent) override;
    void visit(const CEntEllipse& ent) override;
    void visit(const CEntSolid& ent) override;
    void visit(const CEntDimensionLinear& ent) override;
    void visit(const CEntDimensionAligned& ent) override;
    void visit(const CEntDimensionAngular3Pt& ent) override;
    void visit(const CEntFixedInsert& ent) override;
    void visit(const CEntPolygon& ent) override;
    void visit(const CEntImage& ent) override;
    void visit(const CEntPntCld& ent) override;
    void visit(const CEntTris& ent) override;

protected:
    // Fixed inserts: true decomposes them through their block at the pixel size, false yields only their
    // insertion point.
    void SetExpandFixed(bool expand) noexcept { m_expandFixed = expand; }

private:
    class CPlacementScope;
    class CEntScope;

    // Output through the current placement (block to world), with the current entity's thickness.
    void Point(const krt::geom::PNT_3D& p);
    void Line(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b);
    void Chain(const krt::geom::PNT_3D* pnts, std::size_t count, bool closed);
    void WorldPoint(const krt::geom::PNT_3D& p);
    void WorldLine(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b);
    // The curve centre + u cos t + v sin t for t from t0 to t1, in the current coordinates.
    void Conic(const krt::geom::PNT_3D& centre, const krt::geom::VECTOR_3D& u, const krt::geom::VECTOR_3D& v, double t0,
               double t1);
    void Text(const CEnt& ent);
    void BlockReference(const IBlockQuery& query);
    void Attributes(const CEntBlockInsert& insert);

    IPrimitiveSink* m_sink;
    double m_pixelSize;
    bool m_expandFixed = true;
    CAffineMap m_toWorld;           // block coordinates to world while inside blocks
    krt::geom::VECTOR_3D m_extrude; // the current entity's thickness, in world coordinates
    std::uint32_t m_depth = 0;
};

// The decomposer that boundary computers hold: fixed inserts are measured at the pixel size last set (the
// view's, or 1.0), or only by their insertion point.
class CPrimitiveEntDecomposerAutoFixedVisitor final : public CPrimitiveEntDecomposerVisitor
{
public:
    CPrimitiveEntDecomposerAutoFixedVisitor(IPrimitiveSink& sink, double pixelSize = 1.0, bool expandFixed = true)
        : CPrimitiveEntDecomposerVisitor(sink, pixelSize)
    {
        SetExpandFixed(expandFixed);
    }
};

} // namespace qor
