#pragma once

#include <QPainter>
#include <QTransform>

#include <cstdint>

class QImage;

namespace render {

// The painters kept open on pictures across the primitives of a drawing pass. Beginning a painter (and giving it
// its transform, clip and pen) costs as much as a short wide stroke, so a renderer in a pass keeps one painter per
// picture instead of one per primitive. There is at most one painter on a picture, shared by every renderer that
// draws there, for a picture takes one painter at a time. Bits written straight into the picture meanwhile are
// safe, as the painter reads the picture afresh at every stroke; but whoever paints on a picture with a painter of
// its own, reallocates it or lets it go must end its kept painter first (End).
class CPicturePainters
{
public:
    struct TKept
    {
        QImage* image = nullptr;
        QPainter painter;
        // The transform it was begun with (device pixels), to which a primitive that turns it goes back.
        QTransform base;
        // The clip last given to it (ClipStamp of the renderer's clip), so that it is given again only when it
        // changed; 0: none yet.
        std::uint64_t clipStamp = 0;
    };

    // The painter kept open on the picture, or null.
    static TKept* Find(const QImage* image);
    // The painter kept open on the picture, begun in device pixels without a clip when there is none; null when the
    // picture cannot be painted on.
    static TKept* Open(QImage& image);
    // Ends the painter kept on the picture, when there is one.
    static void End(const QImage* image);
    // A number never given before, for a clip that has changed.
    static std::uint64_t NewClipStamp();
};

} // namespace render
