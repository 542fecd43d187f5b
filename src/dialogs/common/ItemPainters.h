#pragma once

#include <QtCore/QRect>
#include <QtGui/QPalette>

#include <cstdint>

class CQUOR;
class QPainter;
namespace qor {
class CLayer;
class CLtype;
} // namespace qor

// One entry of an owner-drawn list or combo to paint: where, in which state, and its item data (a colour
// index, a line-width code, or a linetype), negative data being the lists' special entries.
struct TDrawItem
{
    TDrawItem(QPainter& p, const QRect& r, std::int64_t value) : painter(p), rect(r), data(value) {}

    QPainter& painter;
    QRect rect;
    std::int64_t data = 0;
    const qor::CLtype* ltype = nullptr;
    bool selected = false;
    bool focused = false;
    bool enabled = true;
    QPalette palette;
};

// Special item data of the owner-drawn value lists.
namespace itemdata {
inline constexpr std::int64_t ColorOther = -1;      // opens the colour dialog; sorts last
inline constexpr std::int64_t ColorHidden = -2;     // differing colours: an entry of no height
inline constexpr std::int64_t ColorLabel = -3;      // drawn like ColorOther, label only
inline constexpr std::int64_t LtypeOther = -3;      // "Altri..."
inline constexpr std::int64_t LtypeVaries = -4;     // differing linetypes: "*VARIE*"
inline constexpr std::int64_t LineWidthLast = -4;   // sorts last
inline constexpr std::int64_t LineWidthHidden = -5; // differing widths: an entry of no height
} // namespace itemdata

// A linetype's pattern as a short sample line across the rectangle, `repeats` times (twice as many for a
// pattern shorter than 10 units); a solid line where the pattern's elements would be under a pixel.
void DrawLtypeSample(QPainter& painter, const qor::CLtype* ltype, int left, int right, int top, int bottom, int repeats,
                     bool selectPen = true);
// A line-width entry: its sample in the left half (at most 14 pixels thick), its name or inch value in the right.
void DrawLineWidthItem(const TDrawItem& item, const CQUOR* document, const qor::CLayer* layer, std::uint32_t blockCode,
                       unsigned displayScale, bool millimetres, std::uint32_t defaultCode);
// DrawLineWidthItem with the application's display settings, read now.
void DrawItemLineWidth(const TDrawItem& item, const CQUOR* document, const qor::CLayer* layer, std::uint32_t blockCode);
// A colour entry: a swatch and the colour's name, or the label of the entry that opens the colour dialog.
void DrawItemColor(const TDrawItem& item, const CQUOR* document, bool otherLabel = false);
// A linetype entry: its sample in the left half and its full name, or "Altri..." / "*VARIE*".
void DrawItemLtype(const TDrawItem& item, const CQUOR* document);
