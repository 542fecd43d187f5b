#pragma once

#include "platform/model/build/hatch/HatchOutline.h"

#include <array>

namespace qor::hatch {

// Receives the pieces of a generated hatch in the outline's relative frame. Each call answers false when
// the piece was refused (the entity limit is reached); the generators stop there.
class IHatchSink
{
public:
    virtual ~IHatchSink() = default;

    virtual bool Line(Vec a, Vec b) = 0;
    virtual bool Dot(Vec p) = 0;
    // A filled quadrilateral, corners round its perimeter; a triangle repeats corner 2 as corner 3.
    virtual bool Fill(const std::array<Vec, 4>& corners) = 0;
};

} // namespace qor::hatch
