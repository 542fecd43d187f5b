/*
 * The matchers compare by distance, strictly below one shared tolerance, and the entity ones cast
 * the pointer first, so null or another kind of entity is a mismatch, not a crash.
 */
#pragma once
// Matchers of the model's entities and points, with the examples' tolerance.

#include "platform/geometry/Point.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"

#include <gmock/gmock.h>

namespace qor::test {

inline constexpr double kTolerance = 1e-6;

MATCHER_P2(IsLine, a, b, "is a line from " + testing::PrintToString(a) + " to " + testing::PrintToString(b))
{
    const auto* line = dynamic_cast<const qor::CEntLine*>(arg);
    // The ends are compared in order: the same segment running from b to a does not match.
    return line && line->GetStartPnt().dist(a) < kTolerance && line->GetEndPnt().dist(b) < kTolerance;
}

MATCHER_P(IsPoint, p, "is a point entity at " + testing::PrintToString(p))
{
    const auto* point = dynamic_cast<const qor::CEntPnt*>(arg);
    return point && point->GetPnt().dist(p) < kTolerance;
}

MATCHER_P(Near, p, "is near " + testing::PrintToString(p))
{
    return arg.dist(p) < kTolerance;
}

} // namespace qor::test
