#pragma once

namespace qor {

// The length of the vector (x, y), found without squaring a large component, so that it does not overflow
// while the length itself is representable.
double Hypot(double x, double y) noexcept;

} // namespace qor
