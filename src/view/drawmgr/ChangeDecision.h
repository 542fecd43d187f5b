// What a document change asks of a view's picture: nothing, a redraw, or a regeneration of the display lists.
// The drawing manager gathers the facts from the change event and its own state; the rule itself is here, on
// plain values, so that its thresholds are checked without a window.
#pragma once

#include <cstddef>
#include <cstdint>

namespace view {

struct TChangeFacts
{
    bool hasView = false;
    bool openGL = false;     // the view draws with OpenGL
    bool flatShaded = false; // the view draws flat shaded (drawer or factory)

    // Variables of the change (the ids of the settings announcements).
    bool backgroundColour = false; // 4
    bool selectedColour = false;   // 6
    bool lineWidthDisplay = false; // 13
    bool linetypeScale = false;    // 104
    bool lights = false;           // 116
    bool options = false;          // 123

    bool everythingChanged = false;
    bool regenerateAll = false;
    bool drawingsChanged = false;
    bool drawingOrderChanged = false;
    bool selectionNotices = false; // either selection counter is not zero

    // Entity counts; for an OpenGL view after netting added against removed (see the drawing manager).
    std::size_t added = 0;
    std::size_t modified = 0;
    std::size_t removed = 0;
    std::size_t selected = 0;   // first selection collection
    std::size_t deselected = 0; // second selection collection

    std::uint32_t displayEnts = 0; // display entities the view's lists hold
    bool validatedAtBegin = false; // the view had painted when the change began
};

struct TChangeDecision
{
    bool redraw = false;
    bool regenerate = false;
    // The regeneration is asked only by the share of changed entities: the display lists apply such a change
    // themselves, entity by entity, and the view rebuilds only what it keeps of its own (buffers, picture).
    bool listsFollow = false;
    bool backgroundChanged = false; // both renditions take the new background; OpenGL buffers are rebuilt
    bool relight = false;
    bool recolourSelection = false; // the renditions take the new selected-entity colour
};

// Fewer display entities than this are always updated entity by entity.
inline constexpr std::uint32_t kRegenerateFloor = 100000;

TChangeDecision DecideOnChange(const TChangeFacts& facts);

} // namespace view
