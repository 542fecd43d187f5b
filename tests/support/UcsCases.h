#pragma once
// The user coordinate systems that drawing tests run their examples under: the world, a moved, a turned and a
// tilted one, and two at map coordinates (northing 5,000,000).

#include "core/api/DocumentApi.h"
#include "core/api/ViewApi.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/RefSys.h"

#include <cmath>
#include <numbers>
#include <ostream>
#include <string>

#include <gtest/gtest.h>

namespace qor::test {

struct UcsCase
{
    const char* name;
    krt::geom::PNT_3D origin;
    krt::geom::VECTOR_3D x;
    krt::geom::VECTOR_3D y;
};

inline void PrintTo(const UcsCase& ucs, std::ostream* out)
{
    *out << ucs.name;
}

// Makes the UCS current and shows its (-10, -10) to (30, 20) in the plan view; answers the UCS.
inline krt::geom::CRightRefSys UseUcs(CQUOR& doc, CQUORView& view, const UcsCase& ucs)
{
    SetCurUcs(doc, ucs.origin, ucs.x, ucs.y);
    const krt::geom::CRightRefSys frame(ucs.origin, ucs.x, ucs.y);
    const krt::geom::PNT_3D corner = frame.ToWorld({-10, -10, 0});
    SetViewWindowRect(view, krt::geom::RECT_2D(corner.x, corner.y, corner.x + 40, corner.y + 30));
    return frame;
}

inline std::string UcsCaseName(const testing::TestParamInfo<UcsCase>& param)
{
    return param.param.name;
}

namespace ucs {
inline const double kC30 = std::cos(std::numbers::pi / 6);
inline const double kS30 = std::sin(std::numbers::pi / 6);
inline const double kC40 = std::cos(2 * std::numbers::pi / 9);
inline const double kS40 = std::sin(2 * std::numbers::pi / 9);

inline const UcsCase kWorld{"World", {0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
inline const UcsCase kMoved{"Moved", {-7, -4, 3}, {1, 0, 0}, {0, 1, 0}};
inline const UcsCase kTurned{"Turned", {100, 50, 0}, {kC30, kS30, 0}, {-kS30, kC30, 0}};
inline const UcsCase kTilted{"Tilted", {10, 20, 5}, {kC30, kS30, 0}, {-kS30 * kC40, kC30* kC40, kS40}};
inline const UcsCase kMapMoved{"MapMoved", {612340, 5012340, 120}, {1, 0, 0}, {0, 1, 0}};
inline const UcsCase kMapTurned{"MapTurned", {612345.25, 5012345.75, 120}, {kC30, kS30, 0}, {-kS30, kC30, 0}};

inline const UcsCase kAll[] = {kWorld, kMoved, kTurned, kTilted, kMapMoved, kMapTurned};
// Those whose plane is the plan view's: a click there is a point of the UCS plane.
inline const UcsCase kFlat[] = {kWorld, kMoved, kTurned, kMapMoved, kMapTurned};
// Flat, and with integer UCS points on the pixels of a plan view whose corner is an integer UCS point.
inline const UcsCase kOnPixels[] = {kWorld, kMoved, kMapMoved};
} // namespace ucs

} // namespace qor::test
