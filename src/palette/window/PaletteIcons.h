#pragma once

#include <QtGui/QPixmap>

// The palette's button pictures, drawn rather than loaded: quick select (a funnel), pick objects (an arrow
// over a box), the pick mode (a box with a plus or a minus), and the grid's row buttons (three dots, a pick
// arrow).
namespace PaletteIcons {
QPixmap QuickSelect();
QPixmap PickObjects();
QPixmap PickMode(bool deselectOnPick);
QPixmap Dots();
QPixmap PickArrow();
} // namespace PaletteIcons
