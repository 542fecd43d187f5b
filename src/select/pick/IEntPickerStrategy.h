#pragma once
#include <cstdint>

namespace krt::geom {
struct Matrix44;
}
namespace qor {
class CEnt;
class CEntInsertStackState;
} // namespace qor

// What a picker asks and tells per candidate: whether to hit-test it, and each hit with the transform from the
// hit entity's own (block) coordinates to world, its hit code (segment, edge or vertex index; all bits set where
// none applies) and its distance in view-plane units. Implemented by the selectors and the snappers.
class IEntPickerStrategy
{
public:
    virtual bool AcceptEnt(const qor::CEntInsertStackState& state, const qor::CEnt* ent) = 0;
    virtual void OnEntHit(const qor::CEntInsertStackState& state, const krt::geom::Matrix44& toWorld,
                          const qor::CEnt* ent, std::uint32_t code, double distance) = 0;

protected:
    ~IEntPickerStrategy() = default;
};
