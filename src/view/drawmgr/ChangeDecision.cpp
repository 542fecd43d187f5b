/*
 * Turns the facts of a change into a decision in two stages: sweeping changes settle it at once,
 * and otherwise the number of touched entities is weighed against the size of the lists, after
 * which later tests can only add a redraw.
 */
#include "view/drawmgr/ChangeDecision.h"

namespace view {

TChangeDecision DecideOnChange(const TChangeFacts& f)
{
    TChangeDecision d;
    d.backgroundChanged = f.hasView && f.backgroundColour;
    d.relight = d.backgroundChanged || (f.lights && f.flatShaded);

    const bool bigChange = d.relight || f.everythingChanged || f.drawingsChanged || f.drawingOrderChanged ||
                           f.lineWidthDisplay || (f.openGL && (f.linetypeScale || f.options || f.regenerateAll));
    if (bigChange) {
        d.redraw = true;
        // A new background alone repaints: the lists hold no background.
        d.regenerate = !d.backgroundChanged;
        return d;
    }

    if (!f.openGL && f.selectionNotices)
        d.redraw = true;
    if (f.hasView && f.selectedColour) {
        d.recolourSelection = true;
        d.redraw = true;
    }

    std::size_t total = f.modified + f.removed;
    if (f.openGL)
        total += f.selected + f.deselected;
    if (total == 0) {
        if (f.added != 0)
            d.redraw = true;
    } else if (f.displayEnts < kRegenerateFloor || total * 100 < f.displayEnts) {
        // With 200000 display entities, 1999 changes give 199900 and only redraw; 2000 changes
        // reach 200000 and regenerate.
        d.redraw = true;
    } else {
        d.regenerate = true;
        d.listsFollow = true;
    }

    if (f.openGL && (f.selected != 0 || f.deselected != 0))
        d.redraw = true;
    if (f.validatedAtBegin)
        d.redraw = true;
    return d;
}

} // namespace view
