#pragma once
#include "platform/geometry/Point.h"

#include <cstdint>

namespace render {
class CLightsManager;
}

// The word of a face recoloured by the lights: its colour times the lighting of the face's normal (from the
// first three corners; the fourth may be null).
std::uint32_t ComputeFaceLighting(const render::CLightsManager& lights, std::uint32_t word, const krt::geom::PNT_3D& a,
                                  const krt::geom::PNT_3D& b, const krt::geom::PNT_3D& c, const krt::geom::PNT_3D* d);
