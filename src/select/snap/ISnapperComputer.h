#pragma once
#include "platform/geometry/Matrix44.h"
#include "platform/geometry/Point.h"
#include "platform/kit/IRefCounter.h"
#include "platform/kit/Ref.h"
#include "select/snap/ISnapper.h"
#include "select/snap/SnapKinds.h"

#include <cstdint>

class CQUORView;
class IProjector;
namespace qor {
class CEnt;
class CEntInsertStackState;
} // namespace qor

// Finds the candidate of one snap kind on a hit entity and makes the kind's marker. CSnapperMulti makes one per
// enabled kind for each snap through the creation table.
class ISnapperComputer : public krt::IRefCounter
{
public:
    SnapKind GetKind() const noexcept { return m_kind; }
    std::uint32_t GetBit() const noexcept { return SnapBit(m_kind); }

    // Whether the kind has a candidate on this hit, and which (world coordinates).
    virtual bool Compute(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld,
                         const qor::CEnt* ent, std::uint32_t code, const krt::geom::PNT_2D& cursor, double ax,
                         double ay, const krt::geom::PNT_3D& lastPoint, std::uint32_t pickedCount,
                         krt::geom::PNT_3D& point) = 0;
    virtual krt::Ref<ISnapper::ISnapperMark> CreateMark(const krt::geom::PNT_3D& point) const = 0;

protected:
    ISnapperComputer(CQUORView& view, SnapKind kind) : m_view(&view), m_kind(kind) {}

    CQUORView* m_view;
    SnapKind m_kind;
};

// The creation table, indexed by kind 0 to 12: null for kinds without a computer.
using SnapperComputerFactory = krt::Ref<ISnapperComputer> (*)(CQUORView& view);
SnapperComputerFactory GetSnapperComputerFactory(std::uint32_t kind) noexcept;

// The nearest-candidate rule of the feature-point runs: of n world candidates, the one whose projection is
// strictly nearest the cursor (squared 2D distance; ties keep the earlier); none for n = 0.
const krt::geom::PNT_3D* NearestCandidate(const krt::geom::PNT_3D* candidates, std::uint32_t count,
                                          const krt::geom::PNT_2D& cursor, const IProjector& projector);
