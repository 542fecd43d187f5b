#pragma once
#include "select/snap/FeaturePointVisitors.h"
#include "select/snap/ISnapperComputer.h"
#include "select/snap/IntersectionSnap.h"
#include "select/snap/TangentPerpVisitors.h"

#include <optional>

// What a marker shape is drawn with: pixel lines and circles inscribed in a pixel box (not filled). The mark
// hands its view's drawing manager over through this.
class ISnapShapeSink
{
public:
    virtual void Line(std::uint32_t x0, std::uint32_t y0, std::uint32_t x1, std::uint32_t y1) = 0;
    virtual void Circle(std::uint32_t left, std::uint32_t top, std::uint32_t right, std::uint32_t bottom) = 0;

protected:
    ~ISnapShapeSink() = default;
};

// Draws the marker shape of a kind centred on the window pixel (x, y) (y down) with the settings' marker size d;
// the tangent-tangent-radius marker uses the tangent shape. One table of pixel paths, lines and circles per kind;
// the pixel arithmetic is unsigned 32-bit.
void DrawSnapShape(SnapKind kind, ISnapShapeSink& drawer, std::uint32_t x, std::uint32_t y, std::uint32_t d);

// The marker of one kind.
template <SnapKind Kind>
class TSnapperMark final : public ISnapper::ISnapperMark
{
public:
    explicit TSnapperMark(const krt::geom::PNT_3D& point) : ISnapperMark(point) {}

protected:
    void DrawShape(ISnapShapeSink& drawer, std::uint32_t x, std::uint32_t y, std::uint32_t d) override
    {
        DrawSnapShape(Kind, drawer, x, y, d);
    }
};

// A computer that runs its kind's candidate visitor over the hit and keeps the candidate nearest the cursor.
template <class Visitor, SnapKind Kind>
class TSnapperComputer final : public ISnapperComputer
{
public:
    using CSnapperMark = TSnapperMark<Kind>;

    explicit TSnapperComputer(CQUORView& view) : ISnapperComputer(view, Kind), m_visitor(view) {}

    bool Compute(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt* ent,
                 std::uint32_t code, const krt::geom::PNT_2D& cursor, double ax, double ay,
                 const krt::geom::PNT_3D& lastPoint, std::uint32_t pickedCount, krt::geom::PNT_3D& point) override;
    krt::Ref<ISnapper::ISnapperMark> CreateMark(const krt::geom::PNT_3D& point) const override
    {
        return krt::Ref<ISnapper::ISnapperMark>::Adopt(new CSnapperMark(point));
    }

private:
    Visitor m_visitor;
};

using CEndPntSnapperComputer = TSnapperComputer<CEntEndPointVisitor, SnapKind::EndPoint>;
using CMidPntSnapperComputer = TSnapperComputer<CEntMidPointVisitor, SnapKind::MidPoint>;
using CCenterPntSnapperComputer = TSnapperComputer<CEntCenterPointVisitor, SnapKind::Centre>;
using CQuadrantPntSnapperComputer = TSnapperComputer<CEntQuadrantPointVisitor, SnapKind::Quadrant>;
// Tangent and perpendicular give nothing while the operation has no point yet (picked count 0).
using CTangentPntSnapperComputer = TSnapperComputer<CEntTangentPointVisitor, SnapKind::Tangent>;
using CProiexPerpendicularPntSnapperComputer = TSnapperComputer<CEntProiexPerpPointVisitor, SnapKind::Perpendicular>;
using CInsertPointSnapperComputer = TSnapperComputer<CEntInsertPointVisitor, SnapKind::Insertion>;
using CPointSnapperComputer = TSnapperComputer<CEntPointVisitor, SnapKind::Node>;
using CNearestSnapperComputer = TSnapperComputer<CEntNearestVisitor, SnapKind::Nearest>;

// Intersection: the hit entity and a second one picked again at the same cursor and aperture by a single
// selector whose filter refuses the first, both reduced to a primitive in the plane of the current UCS; of
// several crossings the one whose projection is nearest the cursor. A factory that gives no strategy finds no
// second entity.
class CIntersectionPntSnapperComputer final : public ISnapperComputer
{
public:
    using CSnapperMark = TSnapperMark<SnapKind::Intersection>;

    explicit CIntersectionPntSnapperComputer(CQUORView& view);

    bool Compute(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld, const qor::CEnt* ent,
                 std::uint32_t code, const krt::geom::PNT_2D& cursor, double ax, double ay,
                 const krt::geom::PNT_3D& lastPoint, std::uint32_t pickedCount, krt::geom::PNT_3D& point) override;
    krt::Ref<ISnapper::ISnapperMark> CreateMark(const krt::geom::PNT_3D& point) const override
    {
        return krt::Ref<ISnapper::ISnapperMark>::Adopt(new CSnapperMark(point));
    }

private:
    // The second entity of an intersection: the best hit of the aperture other than the first entity.
    struct TSecondHit
    {
        qor::CEnt* ent = nullptr;
        qor::CEntInsertStackState state;
        krt::geom::Matrix44 transform;
        std::uint32_t code = 0;
    };
    // One snap hits many first entities in one aperture, and the best hit other than a given entity is the best
    // hit of all unless it is that entity, then the best hit without it: two picks at most, not one per hit.
    const TSecondHit& SecondHit(const qor::CEnt* first, const krt::geom::PNT_2D& cursor, double ax, double ay);
    TSecondHit PickSecond(const qor::CEnt* excluded, const krt::geom::PNT_2D& cursor, double ax, double ay) const;

    CEntIntersPointVisitor m_visitor;
    krt::geom::PNT_3D m_result;
    krt::geom::PNT_2D m_cursor;
    bool m_found = false;
    // The two picks, for the aperture they were made in.
    std::optional<TSecondHit> m_best;
    std::optional<TSecondHit> m_bestWithoutIt;
    krt::geom::PNT_2D m_pickedCursor;
    double m_pickedAx = 0.0;
    double m_pickedAy = 0.0;
};
