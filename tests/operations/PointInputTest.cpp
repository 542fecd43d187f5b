/*
 * Checks that a position along a segment gives a vertex insertion strictly inside it and none at
 * or beyond its ends.
 */
#include "operations/base/PointInput.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

TEST(VertexInsertionBounds, NothingAtEitherEndOfTheSegment)
{
    struct Case
    {
        double t;
        bool inserted;
    };
    // 1e-13 is refused and 1e-6 accepted, so the end tolerance lies between them; NaN is refused
    // too.
    for (const Case c : {Case{0.0, false}, Case{1e-13, false}, Case{0.5, true}, Case{1e-6, true}, Case{1.0, false},
                         Case{1.0 + 1e-12, false}, Case{1.5, false}, Case{-0.2, false},
                         Case{std::numeric_limits<double>::quiet_NaN(), false}}) {
        const auto insertion = VertexInsertionOnSegment(3, c.t);
        EXPECT_EQ(insertion.has_value(), c.inserted) << "t = " << c.t;
        if (insertion) {
            EXPECT_EQ(insertion->segment, 3u);
            EXPECT_EQ(insertion->t, c.t);
        }
    }
}

} // namespace
