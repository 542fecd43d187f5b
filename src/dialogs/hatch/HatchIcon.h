#pragma once

#include <QtGui/QImage>

namespace qor {
class CHatchType;
}

// The icon of a hatch pattern, drawn from its own lines: a square of side `units` drawing units at scale 1,
// black on white, filled for a solid pattern. The pattern chooser shows these, so a user's own pattern gets
// a true picture like the built-in ones.
QImage DrawHatchIcon(const qor::CHatchType& pattern, int pixels = 32, double units = 4.0);
