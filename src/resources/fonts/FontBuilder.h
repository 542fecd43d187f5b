// Builds one ".vf2" font from one Hershey set: the ASCII glyphs scaled to font units, and the rest of
// Windows-1252 composed from them (accented letters, signs, fractions, quotes) where the strokes allow.
#pragma once

#include "HersheyFont.h"
#include "platform/render/VectorFont.h"

#include <optional>
#include <string>
#include <vector>

namespace fontgen {

// A point and a glyph in font units while a glyph is composed; rounded only when the font is encoded.
struct Point
{
    double x = 0;
    double y = 0;
};

using Stroke = std::vector<Point>;

struct Shape
{
    double advance = 0;
    std::vector<Stroke> strokes;
};

struct Box
{
    double x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    double Width() const { return x1 - x0; }
    double Height() const { return y1 - y0; }
    Point Centre() const { return {(x0 + x1) / 2, (y0 + y1) / 2}; }
};

enum class Accent
{
    Grave,
    Acute,
    Circumflex,
    Tilde,
    Diaeresis,
    Ring,
    Cedilla,
    Caron,
    Macron
};

struct FontStyle
{
    const char* name;    // the font's name and file name
    const char* hershey; // the .jhf set it is made from
    int weight;          // strokes side by side in the lines drawn here, to match the set's own strokes
    bool fixedPitch;     // every advance equal
};

class FontBuilder
{
public:
    // The cap height of every font, in font units; coordinates must stay within -128..127.
    static constexpr double kCapHeight = 42;

    FontBuilder(const FontStyle& style, const HersheyFont& data);

    render::VectorFontDesign Build() const;

    // The pieces the composition table works with.
    double Cap() const { return kCapHeight; }
    double XHeight() const { return xHeight_; }
    double Descent() const { return descent_; }
    Shape Char(char c) const;
    Shape Accented(char base, Accent accent) const;
    Shape AccentMark(Accent accent) const; // centred on x = 0, resting on y = 0 (the cedilla hangs from it)
    Stroke Circle(Point centre, double radius) const;
    // Hand-drawn lines, repeated side by side to the weight of the set.
    std::vector<Stroke> Lines(std::vector<Stroke> strokes) const;

private:
    std::optional<Shape> Compose(unsigned code) const;

    const FontStyle& style_;
    const HersheyFont& data_;
    double scale_ = 1;    // font units per Hershey unit
    double baseline_ = 0; // Hershey y of the baseline
    double xHeight_ = 0;
    double descent_ = 0;
};

// Geometry on shapes, shared by the composition table.
Box Ink(const Shape& shape);
Box InkWhere(const Shape& shape, bool (*keep)(const Box& ink, Point p));
Shape Moved(Shape shape, double dx, double dy);
Shape Scaled(Shape shape, double sx, double sy, Point about);
Shape Rotated(Shape shape, double radians, Point about);
Shape FittedTo(const Shape& shape, const Box& target);
void Append(Shape& to, const Shape& from);

} // namespace fontgen
