#pragma once

class QWidget;

namespace krt {
class String;
}

// The fillet dialog: a positive value and whether it is the radius (true) or the distance from the corner to
// the tangent points. 1 after OK (both written), 2 after Cancel (nothing written).
int RunFilletDialog(QWidget* parent, double* value, bool* radius);

// The offset distance, with the choice of a point instead: 1 after OK (a positive distance written), 2 after
// Cancel, kOffsetDialogPoint when "Punto..." was pressed (nothing written).
inline constexpr int kOffsetDialogPoint = 4794;
int RunGetDoubleOffsetDialog(QWidget* parent, const krt::String& caption, double* value);
