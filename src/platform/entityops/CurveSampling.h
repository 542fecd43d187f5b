#pragma once

#include "platform/geometry/Point.h"

#include <cstdint>
#include <vector>

namespace qor {

// Curves become chords of at most this angle (5 degrees): a sagitta under 0.1 % of the radius.
inline constexpr double kMaxChordAngle = krt::geom::kPi / 36.0;

// The number of chords that follow an arc of the given sweep (radians), at least one.
std::uint32_t ArcPieces(double sweep);

// The parameters at which the curve c + u cos t + v sin t is sampled from t0 to t1 (t1 > t0): both ends, the
// parameters where a world coordinate is extreme (so boxes of the samples are exact), and, with subdivide,
// enough between them for chords of at most kMaxChordAngle.
std::vector<double> ConicParams(const krt::geom::VECTOR_3D& u, const krt::geom::VECTOR_3D& v, double t0, double t1,
                                bool subdivide = true);

} // namespace qor
