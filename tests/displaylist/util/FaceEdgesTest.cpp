// A 3D face's hidden edges leave gaps in its outline; the visible ones join into chains across corner 0.
#include "displaylist/util/FaceEdges.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using krt::geom::PNT_3D;

// Corners 0..3 at x = 0..3, so that a chain reads as the corner numbers it passes.
std::string Chains(std::uint32_t flags)
{
    const std::array<PNT_3D, 4> corners{PNT_3D(0, 0, 0), PNT_3D(1, 0, 0), PNT_3D(2, 0, 0), PNT_3D(3, 0, 0)};
    std::string out;
    for (const auto& chain : displaylist::VisibleFaceEdges(corners, flags)) {
        if (!out.empty())
            out += ' ';
        for (const PNT_3D& p : chain)
            out += std::to_string(static_cast<int>(p.x));
    }
    return out;
}

TEST(FaceEdges, HiddenEdgesLeaveGapsAndVisibleOnesJoin)
{
    const struct
    {
        std::uint32_t flags;
        const char* chains;
    } cases[] = {
        {0, "01230"}, {1, "1230"},   {2, "2301"}, {4, "3012"},         {8, "0123"},
        {5, "12 30"}, {10, "23 01"}, {15, ""},    {0x80 | 0, "01230"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Chains(c.flags), c.chains) << "flags " << c.flags;
}

} // namespace
