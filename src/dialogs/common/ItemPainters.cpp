/*
 * Paints the entries of owner-drawn lists: line widths, colours and linetypes. An entry painter
 * leaves a disabled entry undrawn; otherwise it saves the painter's state, fills the background,
 * settles the special data values and draws a sample or swatch with a label to its right. Every
 * return after the save restores the painter first, because the caller goes on using the same
 * QPainter. Text colours come from the item's palette, and labels go through one helper that
 * shortens them to the space left.
 */
#include "dialogs/common/ItemPainters.h"

#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentSettings.h"
#include "dialogs/common/LineWidthNames.h"
#include "platform/kit/Numbers.h"
#include "platform/model/tables/CColors.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "resources/strings/Str.h"

#include <QtGui/QPainter>

#include <algorithm>
#include <cmath>
#include <cstdlib>

using qor::Str;

namespace {

constexpr int kMaxSamplePixels = 14;
// Codes are compared unsigned, so negative item data lands far above this limit and takes the
// "varies" branch.
constexpr std::uint32_t kLastLineWidthCode = 31;
// Short patterns are drawn with twice as many repeats.
constexpr double kShortPattern = 10.0;

QString ToQ(const krt::String& text)
{
    return QString::fromUtf8(text.c_str());
}

// Cuts the text with an ellipsis to fit. In a narrow row the text rectangle can have a negative
// width, which is taken as 0.
void DrawText(QPainter& painter, const QRect& rect, const QString& text, int flags = Qt::AlignLeft)
{
    const QString shown = painter.fontMetrics().elidedText(text, Qt::ElideRight, std::max(0, rect.width()));
    painter.drawText(rect, flags | Qt::AlignVCenter | Qt::TextSingleLine, shown);
}

// Takes the colour of the pen in force, so callers set their text pen first; save and restore give
// that pen back for the label. The rectangle shrinks by 1 because drawRect with a one-pixel pen
// covers one pixel more than the width and height it is given.
void DrawFocus(QPainter& painter, const QRect& rect)
{
    QPen pen(Qt::DotLine);
    pen.setColor(painter.pen().color());
    painter.save();
    painter.setPen(pen);
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(rect.adjusted(0, 0, -1, -1));
    painter.restore();
}

QColor ToQColor(const krt::GColor& colour)
{
    return colour.ToQColor();
}

// With a document the colour is looked up through that document; without one the static colour
// table answers.
QColor PaletteColour(const CQUOR* document, long index)
{
    if (document)
        return ToQColor(GetClrNo(*document, index));
    return ToQColor(krt::GColor::FromRef(qor::CColors::GetRgb(static_cast<std::int32_t>(index))));
}

} // namespace

// Turns the pattern length into pixels per unit, then steps through the elements from left to
// right until the right end is reached. A null linetype has no elements and gives a solid line.
// With selectPen false the caller's own pen is used, width included.
void DrawLtypeSample(QPainter& painter, const qor::CLtype* ltype, int left, int right, int top, int bottom, int repeats,
                     bool selectPen)
{
    const int x0 = left + 2;
    const int x1 = right - 2;
    const int y = (top + bottom) / 2;
    if (x1 - x0 <= 0)
        return;
    painter.save();
    if (selectPen)
        painter.setPen(QPen(painter.pen().color(), 1));
    const auto line = [&](int from, int to) { painter.drawLine(QPoint(from, y), QPoint(to, y)); };
    const std::uint32_t count = ltype ? ltype->GetNoDashes() : 0;
    const double length = ltype ? ltype->GetPatternLength() : 0.0;
    // For 100 pixels, 2 repeats and a pattern of length 20 the scale is 100 / 40 = 2.5. A pattern
    // of length 5 gets 100 / 10 = 10, halved below to 5, so one repeat takes 25 pixels and four
    // fit.
    double scale = length > 0.0 && repeats > 0 ? (x1 - x0) / (repeats * length) : 0.0;
    if (length < kShortPattern)
        scale /= 2.0;
    // The count is tested first, which keeps the division from running with 0. The second test is
    // the average room per element: 4 elements sharing a 3-pixel repeat get 0.75, truncated to 0,
    // and the line is drawn solid.
    if (count == 0 || static_cast<long long>(scale * length / count) < 1) {
        line(x0, x1);
        painter.restore();
        return;
    }
    // Elements are walked cyclically; a cycle that moves nowhere (texts and dots only) ends the walk.
    for (int x = x0, cycleStart = x0; x < x1;) {
        for (std::uint32_t i = 0; i < count && x < x1; ++i) {
            const qor::ILtypeComplexDash& dash = ltype->GetDash(i);
            if (!dash.IsSimple())
                continue;
            const double value = dash.GetLength();
            const int from = x;
            // A positive length draws a dash, a negative one only moves on as a gap, and 0 sets a
            // point. Steps are cut to whole pixels and stop at the right end, so the last dash may
            // be shortened.
            x = std::min(x + static_cast<int>(std::fabs(value) * scale), x1);
            if (value > 0)
                line(from, x);
            else if (value == 0)
                painter.drawPoint(x, y);
        }
        // Without this check a cycle whose steps all come to 0 pixels would loop forever.
        if (x == cycleStart)
            break;
        cycleStart = x;
    }
    painter.restore();
}

// Two codes are at work: the entry's own code chooses the label, the resolved one the thickness. A
// by-layer entry thus keeps its by-layer name while its sample shows the layer's width.
void DrawLineWidthItem(const TDrawItem& item, const CQUOR* document, const qor::CLayer* layer, std::uint32_t blockCode,
                       unsigned displayScale, bool millimetres, std::uint32_t defaultCode)
{
    (void)document;
    if (!item.enabled)
        return;
    QPainter& painter = item.painter;
    painter.save();
    painter.fillRect(item.rect, item.palette.color(QPalette::Base));
    // The entry for differing widths shows background only, which is what a closed combo displays
    // while it is current.
    if (item.data == itemdata::LineWidthHidden) {
        painter.restore();
        return;
    }
    QColor text = item.palette.color(QPalette::Text);
    if (item.selected) {
        painter.fillRect(item.rect, item.palette.color(QPalette::Highlight));
        text = item.palette.color(QPalette::HighlightedText);
    }
    painter.setPen(text);
    if (item.focused)
        DrawFocus(painter, item.rect);
    const std::uint32_t code = static_cast<std::uint32_t>(item.data);
    if (code > kLastLineWidthCode) {
        DrawText(painter, item.rect.adjusted(3, 0, 0, 0), ToQ(qor::LoadStr(Str::Varie)));
        painter.restore();
        return;
    }
    // Without a layer the code is not resolved at all; by layer and by block then have no width of
    // their own and get the thinnest sample.
    const std::uint32_t resolved = layer ? GetRealLineWidth(code, layer, blockCode) : code;
    const int hundredths = GetLwHundredths(resolved, defaultCode);
    // At 96 dpi and 100 %, 211 hundredths give 96 * 211 / 2540 = 7 pixels. Width 0 still gets a
    // one-pixel pen below.
    const int width =
        std::min(HundredthsMmToPixels(hundredths * static_cast<int>(displayScale) / 100), kMaxSamplePixels);
    const int middle = (item.rect.left() + item.rect.right() + 1) / 2;
    const int y = item.rect.center().y();
    QPen pen(item.selected ? QColor(Qt::white) : item.palette.color(QPalette::Text), std::max(width, 1));
    // Flat caps end the sample at its end points; square caps would lengthen a thick line by half
    // its width on both sides.
    pen.setCapStyle(Qt::FlatCap);
    pen.setJoinStyle(Qt::MiterJoin);
    painter.setPen(pen);
    painter.drawLine(QPoint(item.rect.left() + 2, y), QPoint(middle - 2, y));
    painter.setPen(text);
    // The three symbolic codes keep their names in inch mode too. A real width of 25 hundredths
    // reads 25 / 2540 = 0.010''.
    const bool named = millimetres || code == qor::lwDefault || code == qor::lwByLayer || code == qor::lwByBlock;
    const krt::String label = named ? GetEnumStringLw(code) : krt::krt_sprintf("%.3f''", hundredths / 2540.0);
    DrawText(painter, QRect(QPoint(middle + 6, item.rect.top()), item.rect.bottomRight()), ToQ(label));
    painter.restore();
}

void DrawItemLineWidth(const TDrawItem& item, const CQUOR* document, const qor::CLayer* layer, std::uint32_t blockCode)
{
    const CSystemVars& settings = CSystemVars::GetInstance();
    DrawLineWidthItem(item, document, layer, blockCode, settings.GetScaleLw(), settings.GetUnitLw(),
                      static_cast<std::uint32_t>(settings.GetDefaultLineWidth()));
}

void DrawItemColor(const TDrawItem& item, const CQUOR* document, bool otherLabel)
{
    if (!item.enabled)
        return;
    QPainter& painter = item.painter;
    painter.save();
    painter.fillRect(item.rect, item.palette.color(QPalette::Base));
    if (item.data == itemdata::ColorHidden) {
        painter.restore();
        return;
    }
    // The swatch is a square as high as the row less 2 pixels above and below: a 20-pixel row
    // gives 16 by 16. The bottom must be set first, since the right edge is derived from the
    // height.
    QRect swatch(item.rect.left() + 2, item.rect.top() + 2, 0, 0);
    swatch.setBottom(item.rect.bottom() - 2);
    swatch.setRight(swatch.left() + swatch.height() - 1);
    QString text;
    if (item.data == itemdata::ColorOther || item.data == itemdata::ColorLabel) {
        text = ToQ(qor::LoadStr(otherLabel ? Str::ColorChoose : Str::ColorOther));
    } else {
        // Data 0 and data above 255 get a white swatch, while the name is still looked up by the
        // data itself.
        const long index = item.data == 0 || item.data > 255 ? qor::color::White : static_cast<long>(item.data);
        text = ToQ(qor::CColors::GetInstance()[static_cast<std::int32_t>(item.data)]);
        painter.setPen(QColor(8, 0, 0));
        painter.setBrush(PaletteColour(document, index));
        painter.drawRect(swatch);
    }
    // The text starts at the same place whether or not a swatch was drawn, and the highlight
    // covers only this part, leaving the swatch in its true colour.
    const QRect textRect(QPoint(swatch.right() + 5, item.rect.top()), item.rect.bottomRight());
    QColor textColour = item.palette.color(QPalette::Text);
    if (item.selected) {
        painter.fillRect(textRect, item.palette.color(QPalette::Highlight));
        textColour = item.palette.color(QPalette::HighlightedText);
    }
    painter.setPen(textColour);
    if (item.focused)
        DrawFocus(painter, textRect);
    DrawText(painter, textRect, text);
    painter.restore();
}

void DrawItemLtype(const TDrawItem& item, const CQUOR* document)
{
    (void)document;
    if (!item.enabled)
        return;
    QPainter& painter = item.painter;
    painter.save();
    painter.fillRect(item.rect, item.palette.color(QPalette::Base));
    QColor textColour = item.palette.color(QPalette::Text);
    // Focus wins over selection: a focused entry gets the highlight, one that is only selected the
    // button colour with normal text.
    if (item.focused) {
        painter.fillRect(item.rect, item.palette.color(QPalette::Highlight));
        textColour = item.palette.color(QPalette::HighlightedText);
    } else if (item.selected) {
        painter.fillRect(item.rect, item.palette.color(QPalette::Button));
    }
    painter.setPen(textColour);
    if (item.data == itemdata::LtypeVaries) {
        DrawText(painter, item.rect, ToQ(qor::LoadStr(Str::Varie)));
        painter.restore();
        return;
    }
    const int sampleRight = (item.rect.left() + item.rect.right() + 1) / 2;
    QString text;
    if (item.data == itemdata::LtypeOther || !item.ltype) {
        text = QStringLiteral("Altri...");
    } else {
        // QRect::bottom() is the last row inside the rectangle, hence the + 1. The sample replaces
        // the pen with a one-pixel one in the text colour and restores it before the label is
        // drawn.
        DrawLtypeSample(painter, item.ltype, item.rect.left(), sampleRight, item.rect.top(), item.rect.bottom() + 1, 2);
        text = ToQ(item.ltype->GetFullName());
    }
    DrawText(painter, QRect(QPoint(sampleRight + 6, item.rect.top()), item.rect.bottomRight()), text);
    painter.restore();
}
