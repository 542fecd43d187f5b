// The process's font context: where TrueType metrics are measured. Qt measures fonts through its font database,
// which lives with the GUI application; OpenFontDC checks that it is there and CloseFontDC ends its use, so that
// no TrueType font is measured before start-up or after shut-down.
#pragma once

namespace view {

// Takes the font context; false when no GUI application exists (TrueType fonts then answer placeholder metrics).
bool OpenFontDC();
void CloseFontDC();
bool IsFontDCOpen();

// The mapping of a device context as text placement reads it: window and viewport extents. The default
// mapping (all extents 1) is a screen's and a memory picture's.
struct TDeviceMapping
{
    int windowExtentX = 1;
    int windowExtentY = 1;
    int viewportExtentX = 1;
    int viewportExtentY = 1;
};

} // namespace view
