/*
 * Builds a complete vector font for the codes 32 to 255 from the strokes of one Hershey set. The
 * constructor derives the baseline, scale, x-height and descent from a few letters, and Char then
 * yields scaled strokes with the baseline at y 0 and y growing upwards. Compose picks a plain
 * character, an accented letter or a recipe from a table; the recipes combine, move, scale and
 * rotate shapes in floating point. Build walks the codes in order, substitutes a box where Compose
 * has nothing, and rounds each result to whole font units as the last step.
 */
#include "FontBuilder.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <stdexcept>

namespace fontgen {
namespace {

// Accented letters of Windows-1252: a run of consecutive codes sharing one base letter.
struct AccentRun
{
    // Code of the first accent in the run; the accent for a code is found at index code - first.
    unsigned first;
    char base;
    std::vector<Accent> accents;
};

using enum Accent;

// Code 0xE9 falls in the run that starts at 0xE8 with base 'e'; index 1 gives Acute. The order
// within a run must therefore follow the code page.
const std::vector<AccentRun> kAccentRuns = {
    {0xC0, 'A', {Grave, Acute, Circumflex, Tilde, Diaeresis, Ring}},
    {0xC7, 'C', {Cedilla}},
    {0xC8, 'E', {Grave, Acute, Circumflex, Diaeresis}},
    {0xCC, 'I', {Grave, Acute, Circumflex, Diaeresis}},
    {0xD1, 'N', {Tilde}},
    {0xD2, 'O', {Grave, Acute, Circumflex, Tilde, Diaeresis}},
    {0xD9, 'U', {Grave, Acute, Circumflex, Diaeresis}},
    {0xDD, 'Y', {Acute}},
    {0x8A, 'S', {Caron}},
    {0x8E, 'Z', {Caron}},
    {0x9F, 'Y', {Diaeresis}},
    {0xE0, 'a', {Grave, Acute, Circumflex, Tilde, Diaeresis, Ring}},
    {0xE7, 'c', {Cedilla}},
    {0xE8, 'e', {Grave, Acute, Circumflex, Diaeresis}},
    {0xEC, 'i', {Grave, Acute, Circumflex, Diaeresis}},
    {0xF1, 'n', {Tilde}},
    {0xF2, 'o', {Grave, Acute, Circumflex, Tilde, Diaeresis}},
    {0xF9, 'u', {Grave, Acute, Circumflex, Diaeresis}},
    {0xFD, 'y', {Acute}},
    {0xFF, 'y', {Diaeresis}},
    {0x9A, 's', {Caron}},
    {0x9E, 'z', {Caron}},
};

constexpr double kAccentGap = 0.10;    // between a letter and its accent, in cap heights
constexpr double kAccentHeight = 0.20; // of the accent lines
// Also in cap heights, measured from the middle of the mark to one side.
constexpr double kAccentHalfWidth = 0.15;

// True in the top 40 percent of the ink: for ink from 0 to 100, from y 60 up. Passed to InkWhere
// to find where an accent belongs.
bool IsUpperPart(const Box& ink, Point p)
{
    return p.y >= ink.y1 - 0.4 * ink.Height();
}

// The counterpart for the bottom 40 percent, used to place a cedilla.
bool IsLowerPart(const Box& ink, Point p)
{
    return p.y <= ink.y0 + 0.4 * ink.Height();
}

Shape Glyph(double advance, std::vector<Stroke> strokes)
{
    return {advance, std::move(strokes)};
}

// Two or three copies of a glyph side by side, as the doubled quotes and guillemets are made.
Shape Repeated(const Shape& one, int count, double step)
{
    // The advance is that of one copy plus the steps between copies, since Append leaves it alone.
    Shape out{one.advance + (count - 1) * step, {}};
    for (int i = 0; i < count; ++i)
        Append(out, Moved(one, i * step, 0));
    return out;
}

// A glyph with a small left bearing, its advance closing its ink with the same bearing.
Shape Bearing(Shape shape, double bearing)
{
    // Whatever advance the shape had is replaced, so recipes apply this last, once all strokes are
    // in place.
    const Box ink = Ink(shape);
    shape = Moved(std::move(shape), bearing - ink.x0, 0);
    shape.advance = ink.Width() + 2 * bearing;
    return shape;
}

// Sets a short text at reduced size and raises it as a whole until its highest ink touches the cap
// height.
Shape Superscript(const FontBuilder& f, const std::string& text, double size)
{
    Shape out;
    for (char c : text) {
        // Scaled shrinks the advance along with the strokes, so the sum below spaces the
        // characters at their reduced size.
        Shape part = Scaled(f.Char(c), size, size, {0, 0});
        Append(out, Moved(part, out.advance, 0));
        out.advance += part.advance;
    }
    const Box ink = Ink(out);
    return Moved(out, 0, f.Cap() - ink.y1);
}

// The numerator hangs from the cap height at the left, the denominator stands on the baseline at
// the right, and the slash takes the middle half of the width. With a cap height of 100 the ink is
// 90 wide, the bearings are 12 and the slash runs from 34.5 to 79.5.
Shape Fraction(const FontBuilder& f, char numerator, char denominator)
{
    const double size = 0.5;
    const double width = 0.9 * f.Cap();
    const double bearing = 0.12 * f.Cap();
    Shape top = Superscript(f, std::string(1, numerator), size);
    Shape out{width + 2 * bearing, {}};
    Append(out, Moved(top, bearing - Ink(top).x0, 0));
    Shape bottom = Scaled(f.Char(denominator), size, size, {0, 0});
    const Box low = Ink(bottom);
    Append(out, Moved(bottom, bearing + width - low.x1, -low.y0));
    Append(out, FittedTo(f.Char('/'), {bearing + 0.25 * width, 0, bearing + 0.75 * width, f.Cap()}));
    return out;
}

// A glyph turned upside down about its ink centre and lowered to hang from the x-height (¡, ¿).
Shape Inverted(const FontBuilder& f, char c)
{
    Shape shape = f.Char(c);
    const Box ink = Ink(shape);
    shape = Rotated(std::move(shape), std::numbers::pi, ink.Centre());
    // Usually negative: with ink from 0 to 100 and an x-height of 60 it is -40, and the sign then
    // spans -40 to 60.
    const double lift = f.XHeight() - Ink(shape).y1;
    return Moved(std::move(shape), 0, lift);
}

// Shrinks the angle sign, centres it on half the x-height and repeats it 0.3 cap heights apart.
Shape Guillemet(const FontBuilder& f, char c, int count)
{
    Shape one = f.Char(c);
    const Box ink = Ink(one);
    // Scaling about the ink centre leaves that centre in place, so the box measured before still
    // serves the next move.
    one = Scaled(std::move(one), 0.55, 0.55, ink.Centre());
    one = Moved(std::move(one), 0, f.XHeight() / 2 - ink.Centre().y);
    return Bearing(Repeated(one, count, 0.3 * f.Cap()), 0.12 * f.Cap());
}

// Two letters joined tightly, the second's ink starting where the first's ends (æ, œ).
Shape Ligature(const FontBuilder& f, char first, char second)
{
    Shape out = f.Char(first);
    const Shape next = f.Char(second);
    // The small subtraction makes the letters overlap. With a cap height of 100, ink ending at 80
    // and the next starting at 10, the shift is 66 and the second letter's ink starts at 76.
    const double shift = Ink(out).x1 - Ink(next).x0 - 0.04 * f.Cap();
    Append(out, Moved(next, shift, 0));
    out.advance = shift + next.advance;
    return out;
}

// The stroke reaches 0.08 cap heights beyond the ink on all four sides; the advance stays that of
// the letter.
Shape Slashed(const FontBuilder& f, char c)
{
    Shape out = f.Char(c);
    const Box ink = Ink(out);
    const double over = 0.08 * f.Cap();
    Append(out, FittedTo(f.Char('/'), {ink.x0 - over, ink.y0 - over, ink.x1 + over, ink.y1 + over}));
    return out;
}

// The circle is centred at half the cap height with a radius of 0.6, so it reaches 0.1 cap heights
// below the baseline and above the capitals. The letter inside is halved and centred on it.
Shape Circled(const FontBuilder& f, char c)
{
    const double radius = 0.6 * f.Cap();
    const double bearing = 0.12 * f.Cap();
    const Point centre{bearing + radius, f.Cap() / 2};
    Shape out{2 * (radius + bearing), {}};
    out.strokes = f.Lines({f.Circle(centre, radius)});
    Shape inner = f.Char(c);
    const Box ink = Ink(inner);
    inner = Scaled(std::move(inner), 0.5, 0.5, ink.Centre());
    Append(out, Moved(inner, centre.x - ink.Centre().x, centre.y - ink.Centre().y));
    return out;
}

// Raises the letter, then underlines it 0.1 cap heights below its ink. The line is as wide as the
// letter, so it must be measured after the raising.
Shape Ordinal(const FontBuilder& f, char c)
{
    Shape out = Superscript(f, std::string(1, c), 0.55);
    const Box ink = Ink(out);
    Append(out, Glyph(0, f.Lines({{{ink.x0, ink.y0 - 0.1 * f.Cap()}, {ink.x1, ink.y0 - 0.1 * f.Cap()}}})));
    return Bearing(std::move(out), 0.12 * f.Cap());
}

// A letter crossed by short bars at the given heights (in cap heights), from `from` to `to` (in ink widths).
Shape Barred(const FontBuilder& f, char c, const std::vector<double>& heights, double from, double to)
{
    // Positions below 0 or above 1 let a bar stick out of the letter; the advance is not widened
    // for it.
    Shape out = f.Char(c);
    const Box ink = Ink(out);
    for (double h : heights)
        Append(out, Glyph(0, f.Lines({{{ink.x0 + from * ink.Width(), h * f.Cap()},
                                       {ink.x0 + to * ink.Width(), h * f.Cap()}}})));
    return out;
}

// Stretches the set's hyphen to the given width and keeps its own height above the baseline. Just
// the strokes are taken from FittedTo, because its advance is scaled with the ink.
Shape Dash(const FontBuilder& f, double width)
{
    Shape dash = f.Char('-');
    const Box ink = Ink(dash);
    const double bearing = 0.1 * f.Cap();
    return {width + 2 * bearing, FittedTo(dash, {bearing, ink.y0, bearing + width, ink.y1}).strokes};
}

// Turns a mark into a character of its own. AccentMark draws around x 0, so half of it lies at
// negative x until Bearing moves it.
Shape SpacingAccent(const FontBuilder& f, Accent accent, double base)
{
    Shape mark = Moved(f.AccentMark(accent), 0, base);
    return Bearing(std::move(mark), 0.12 * f.Cap());
}

// A stem from 0.2 cap heights below the baseline to the cap height, with one bar for each entry of
// bars. The stem stands at half the advance.
Shape Dagger(const FontBuilder& f, const std::vector<double>& bars)
{
    const double half = 0.25 * f.Cap();
    const double x = half + 0.12 * f.Cap();
    std::vector<Stroke> lines = {{{x, -0.2 * f.Cap()}, {x, f.Cap()}}};
    for (double h : bars)
        lines.push_back({{x - half, h * f.Cap()}, {x + half, h * f.Cap()}});
    return Glyph(2 * x, f.Lines(std::move(lines)));
}

Shape PlusMinus(const FontBuilder& f)
{
    Shape plus = f.Char('+');
    const Box ink = Ink(plus);
    const double size = 0.6 * f.Cap();
    const double bar = 0.1 * f.Cap();
    // With a cap height of 100 the plus is fitted between y 25 and 85, which leaves room for the
    // minus at 10.
    Shape out{plus.advance, FittedTo(plus, {ink.Centre().x - size / 2, 2 * bar + 0.05 * f.Cap(),
                                            ink.Centre().x + size / 2, 2 * bar + 0.05 * f.Cap() + size})
                                .strokes};
    // The target box has no height, so the hyphen ends up on the single level y = bar.
    Append(out, FittedTo(f.Char('-'), {ink.Centre().x - size / 2, bar, ink.Centre().x + size / 2, bar}));
    return out;
}

// Places the set's full stop a quarter of the cap height above and below the hyphen, centred on
// it.
Shape Divide(const FontBuilder& f)
{
    Shape out = f.Char('-');
    const Box bar = Ink(out);
    Shape dot = f.Char('.');
    const Box ink = Ink(dot);
    for (double dy : {0.25, -0.25})
        Append(out, Moved(dot, bar.Centre().x - ink.Centre().x, bar.y0 + dy * f.Cap() - ink.Centre().y));
    return out;
}

Shape Times(const FontBuilder& f)
{
    Shape plus = f.Char('+');
    const Box ink = Ink(plus);
    // An eighth of a turn makes the upright cross a diagonal one.
    return Scaled(Rotated(std::move(plus), std::numbers::pi / 4, ink.Centre()), 0.8, 0.8, ink.Centre());
}

// Adds a stem at the left edge of the 'u', from its top down to the descent. Descent is a positive
// distance, hence the minus sign.
Shape Micro(const FontBuilder& f)
{
    Shape out = f.Char('u');
    const Box ink = Ink(out);
    Append(out, Glyph(0, f.Lines({{{ink.x0, ink.y1}, {ink.x0, -f.Descent()}}})));
    return out;
}

// Fits the small 'o' into a square of 0.4 cap heights whose top lies at the cap height.
Shape Degree(const FontBuilder& f)
{
    const Shape ring = f.Char('o');
    const double size = 0.4 * f.Cap();
    return Bearing(FittedTo(ring, {0, f.Cap() - size, size, f.Cap()}), 0.12 * f.Cap());
}

// Fills the disc with circles one font unit apart and a single point in the middle. A radius of 16
// gives 16 circles, from 16 down to 1.
Shape Bullet(const FontBuilder& f)
{
    const double radius = 0.16 * f.Cap();
    const Point centre{radius + 0.15 * f.Cap(), f.XHeight() / 2};
    std::vector<Stroke> rings;
    for (double r = radius; r > 0.5; r -= 1.0)
        rings.push_back(f.Circle(centre, r));
    rings.push_back({centre});
    return Glyph(2 * centre.x, std::move(rings));
}

// The vertical line passes through the middle of the ink and reaches 0.15 cap heights past it at
// both ends.
Shape Cent(const FontBuilder& f)
{
    Shape out = f.Char('c');
    const Box ink = Ink(out);
    const double x = ink.Centre().x;
    Append(out, Glyph(0, f.Lines({{{x, ink.y0 - 0.15 * f.Cap()}, {x, ink.y1 + 0.15 * f.Cap()}}})));
    return out;
}

// Fits the whole bar twice, above and below its middle, leaving 0.08 cap heights free on each side
// of it.
Shape BrokenBar(const FontBuilder& f)
{
    Shape bar = f.Char('|');
    const Box ink = Ink(bar);
    const double middle = ink.Centre().y;
    const double gap = 0.08 * f.Cap();
    Shape out{bar.advance, FittedTo(bar, {ink.x0, middle + gap, ink.x1, ink.y1}).strokes};
    Append(out, FittedTo(bar, {ink.x0, ink.y0, ink.x1, middle - gap}));
    return out;
}

// The hyphen gets a short stroke down from its right end, 0.2 cap heights long.
Shape Not(const FontBuilder& f)
{
    Shape dash = f.Char('-');
    const Box ink = Ink(dash);
    Shape out = dash;
    Append(out, Glyph(0, f.Lines({{{ink.x1, ink.y0}, {ink.x1, ink.y0 - 0.2 * f.Cap()}}})));
    return out;
}

// An opening quote is the apostrophe given half a turn about its own centre, which keeps it at the
// same height.
Shape Quote(const FontBuilder& f, bool opening, int count)
{
    Shape one = f.Char('\'');
    if (opening) {
        const Point centre = Ink(one).Centre();
        one = Rotated(std::move(one), std::numbers::pi, centre);
    }
    // The step is measured on the ink rather than the advance, so the gap between two marks is
    // 0.12 cap heights in every set.
    return Bearing(Repeated(one, count, Ink(one).Width() + 0.12 * f.Cap()), 0.1 * f.Cap());
}

Shape LowQuote(const FontBuilder& f, int count)
{
    const Shape one = f.Char(',');
    return Bearing(Repeated(one, count, Ink(one).Width() + 0.12 * f.Cap()), 0.1 * f.Cap());
}

Shape Ellipsis(const FontBuilder& f)
{
    const Shape dot = f.Char('.');
    // Stepping by the full advance makes the three dots as wide as three typed full stops.
    return Repeated(dot, 3, dot.advance);
}

Shape MiddleDot(const FontBuilder& f)
{
    const Shape dot = f.Char('.');
    return Moved(dot, 0, f.XHeight() / 2 - Ink(dot).Centre().y);
}

// A hand-drawn glyph: strokes given in cap heights, drawn to the weight of the set.
Shape Drawn(const FontBuilder& f, double advance, std::vector<Stroke> strokes)
{
    // The list is scaled in place before Lines thickens it, because the weight offsets are in font
    // units and must not be scaled.
    for (Stroke& stroke : strokes)
        for (Point& p : stroke)
            p = {p.x * f.Cap(), p.y * f.Cap()};
    return Glyph(advance * f.Cap(), f.Lines(std::move(strokes)));
}

// The per-mille sign: the percent sign with a second small circle beside its lower one.
Shape PerMille(const FontBuilder& f)
{
    Shape out = f.Char('%');
    const Box ink = Ink(out);
    Shape lower;
    // Keeps the strokes lying wholly below the middle of the ink; a slash that crosses the middle
    // is left out.
    for (const Stroke& stroke : out.strokes)
        if (std::all_of(stroke.begin(), stroke.end(), [&](Point p) { return p.y < ink.Centre().y; }))
            lower.strokes.push_back(stroke);
    const double step = Ink(lower).Width() + 0.08 * f.Cap();
    Append(out, Moved(lower, step, 0));
    // The advance grows by the same step as the copied circle, so the right bearing stays as it
    // was.
    out.advance += step;
    return out;
}

// The first stroke runs from the hook at the top down to the foot and along the baseline; the
// second is the crossbar.
Shape Pound(const FontBuilder& f)
{
    return Drawn(f, 0.8,
                 {{{0.64, 0.84},
                   {0.6, 0.94},
                   {0.5, 1.0},
                   {0.4, 1.0},
                   {0.31, 0.95},
                   {0.26, 0.86},
                   {0.25, 0.72},
                   {0.27, 0.5},
                   {0.25, 0.28},
                   {0.2, 0.12},
                   {0.1, 0.0},
                   {0.66, 0.0},
                   {0.7, 0.06}},
                  {{0.1, 0.48}, {0.5, 0.48}}});
}

// The upper bow follows the ascender of 'l' and the lower one the x-height, so the letter adapts
// to the proportions of each set's small letters.
Shape SharpS(const FontBuilder& f)
{
    const double a = Ink(f.Char('l')).y1 / f.Cap(); // ascender
    const double h = f.XHeight() / f.Cap();
    return Drawn(f, 0.72,
                 {{{0.12, 0.0},
                   {0.12, a - 0.2},
                   {0.15, a - 0.08},
                   {0.24, a - 0.01},
                   {0.36, a},
                   {0.46, a - 0.05},
                   {0.51, a - 0.15},
                   {0.48, a - 0.26},
                   {0.36, h + 0.02},
                   {0.5, h - 0.04},
                   {0.58, h - 0.18},
                   {0.6, h * 0.4},
                   {0.55, h * 0.15},
                   {0.45, 0.01},
                   {0.34, 0.0},
                   {0.26, 0.04}}});
}

// The section sign: two S shapes stacked, the lower one hanging below the baseline.
Shape Section(const FontBuilder& f)
{
    const Shape s = f.Char('S');
    const double width = 0.45 * f.Cap();
    const double bearing = 0.12 * f.Cap();
    Shape out{width + 2 * bearing, {}};
    // This box ends at 0.4 cap heights while the next one reaches up to 0.6, so the two curves
    // overlap there.
    Append(out, FittedTo(s, {bearing, 0.4 * f.Cap(), bearing + width, f.Cap()}));
    Append(out, FittedTo(s, {bearing, -0.2 * f.Cap(), bearing + width, 0.6 * f.Cap()}));
    return out;
}

// A circle with four diagonal ticks. Its centre lies at half the advance, 0.42 of 0.84 cap
// heights.
Shape Currency(const FontBuilder& f)
{
    const double r = 0.22 * f.Cap();
    const Point c{0.42 * f.Cap(), 0.42 * f.Cap()};
    std::vector<Stroke> strokes = {f.Circle(c, r)};
    // A tick starts 0.72 r out in both x and y, a distance of about 1.02 r from the centre, and so
    // begins just at the circle.
    for (double sx : {-1.0, 1.0})
        for (double sy : {-1.0, 1.0})
            strokes.push_back({{c.x + sx * r * 0.72, c.y + sy * r * 0.72}, {c.x + sx * r * 1.2, c.y + sy * r * 1.2}});
    return Glyph(0.84 * f.Cap(), f.Lines(std::move(strokes)));
}

// Two stems reach below the baseline; the right one runs on along the top and around the bowl back
// to the left stem.
Shape Pilcrow(const FontBuilder& f)
{
    return Drawn(
        f, 0.75,
        {{{0.45, -0.15}, {0.45, 1.0}},
         {{0.6, -0.15}, {0.6, 1.0}, {0.3, 1.0}, {0.2, 0.94}, {0.14, 0.82}, {0.15, 0.64}, {0.24, 0.52}, {0.45, 0.48}}});
}

struct Composition
{
    unsigned code;
    // A plain function pointer: the named recipes fit directly, and the lambdas in the table
    // convert to it because they capture nothing.
    Shape (*make)(const FontBuilder&);
};

// Windows-1252 signs beyond ASCII that the strokes of a set can make; the accented letters are in
// kAccentRuns. Codes in neither table get the missing-glyph box.
const Composition kCompositions[] = {
    {0x80,
     [](const FontBuilder& f) {
         // The bars begin a quarter of the letter's width to the left of the 'C' and end inside
         // it.
         return Barred(f, 'C', {0.42, 0.58}, -0.25, 0.7);
     }},
    {0x82, [](const FontBuilder& f) { return LowQuote(f, 1); }},
    {0x84, [](const FontBuilder& f) { return LowQuote(f, 2); }},
    {0x85, Ellipsis},
    {0x86, [](const FontBuilder& f) { return Dagger(f, {0.65}); }},
    {0x87,
     [](const FontBuilder& f) {
         // Two bars, one near the top and one low on the stem, make the double dagger.
         return Dagger(f, {0.7, 0.25});
     }},
    {0x88, [](const FontBuilder& f) { return SpacingAccent(f, Circumflex, f.Cap() + kAccentGap * f.Cap()); }},
    {0x89, PerMille},
    {0x8B, [](const FontBuilder& f) { return Guillemet(f, '<', 1); }},
    {0x8C, [](const FontBuilder& f) { return Ligature(f, 'O', 'E'); }},
    {0x91, [](const FontBuilder& f) { return Quote(f, true, 1); }},
    {0x92, [](const FontBuilder& f) { return Quote(f, false, 1); }},
    {0x93, [](const FontBuilder& f) { return Quote(f, true, 2); }},
    {0x94, [](const FontBuilder& f) { return Quote(f, false, 2); }},
    {0x95, Bullet},
    {0x96, [](const FontBuilder& f) { return Dash(f, f.Char('n').advance); }},
    {0x97, [](const FontBuilder& f) { return Dash(f, f.Char('M').advance); }},
    {0x98, [](const FontBuilder& f) { return SpacingAccent(f, Tilde, f.Cap() + kAccentGap * f.Cap()); }},
    {0x99, [](const FontBuilder& f) { return Bearing(Superscript(f, "TM", 0.45), 0.1 * f.Cap()); }},
    {0x9B, [](const FontBuilder& f) { return Guillemet(f, '>', 1); }},
    {0x9C, [](const FontBuilder& f) { return Ligature(f, 'o', 'e'); }},
    {0xA0, [](const FontBuilder& f) { return f.Char(' '); }},
    {0xA1, [](const FontBuilder& f) { return Inverted(f, '!'); }},
    {0xA2, Cent},
    {0xA3, Pound},
    {0xA4, Currency},
    {0xA7, Section},
    {0xA5,
     [](const FontBuilder& f) {
         // Both bars lie below half the cap height and cross the middle of the letter.
         return Barred(f, 'Y', {0.3, 0.15}, 0.2, 0.8);
     }},
    {0xA6, BrokenBar},
    {0xA8, [](const FontBuilder& f) { return SpacingAccent(f, Diaeresis, f.Cap() + kAccentGap * f.Cap()); }},
    {0xA9, [](const FontBuilder& f) { return Circled(f, 'C'); }},
    {0xAA, [](const FontBuilder& f) { return Ordinal(f, 'a'); }},
    {0xAB, [](const FontBuilder& f) { return Guillemet(f, '<', 2); }},
    {0xAC, Not},
    {0xAD, [](const FontBuilder& f) { return f.Char('-'); }},
    {0xAE, [](const FontBuilder& f) { return Circled(f, 'R'); }},
    {0xAF, [](const FontBuilder& f) { return SpacingAccent(f, Macron, f.Cap() + kAccentGap * f.Cap()); }},
    {0xB0, Degree},
    {0xB1, PlusMinus},
    {0xB2, [](const FontBuilder& f) { return Bearing(Superscript(f, "2", 0.6), 0.1 * f.Cap()); }},
    {0xB3, [](const FontBuilder& f) { return Bearing(Superscript(f, "3", 0.6), 0.1 * f.Cap()); }},
    {0xB4, [](const FontBuilder& f) { return SpacingAccent(f, Acute, f.Cap() + kAccentGap * f.Cap()); }},
    {0xB5, Micro},
    {0xB6, Pilcrow},
    {0xB7, MiddleDot},
    {0xB8, [](const FontBuilder& f) { return SpacingAccent(f, Cedilla, 0); }},
    {0xB9, [](const FontBuilder& f) { return Bearing(Superscript(f, "1", 0.6), 0.1 * f.Cap()); }},
    {0xBA, [](const FontBuilder& f) { return Ordinal(f, 'o'); }},
    {0xBB, [](const FontBuilder& f) { return Guillemet(f, '>', 2); }},
    {0xBC, [](const FontBuilder& f) { return Fraction(f, '1', '4'); }},
    {0xBD, [](const FontBuilder& f) { return Fraction(f, '1', '2'); }},
    {0xBE, [](const FontBuilder& f) { return Fraction(f, '3', '4'); }},
    {0xBF, [](const FontBuilder& f) { return Inverted(f, '?'); }},
    {0xC6, [](const FontBuilder& f) { return Ligature(f, 'A', 'E'); }},
    {0xD0, [](const FontBuilder& f) { return Barred(f, 'D', {0.5}, -0.15, 0.35); }},
    {0xD7, Times},
    {0xD8, [](const FontBuilder& f) { return Slashed(f, 'O'); }},
    {0xDF, SharpS},
    {0xE6, [](const FontBuilder& f) { return Ligature(f, 'a', 'e'); }},
    {0xF7, Divide},
    {0xF8, [](const FontBuilder& f) { return Slashed(f, 'o'); }},
};

// The box drawn for a code the set cannot make, so that a missing character shows rather than vanishes.
Shape MissingGlyph(const FontBuilder& f)
{
    const double bearing = 0.12 * f.Cap();
    const double width = 0.5 * f.Cap();
    const double height = f.XHeight();
    // The fifth point repeats the first to close the rectangle. The strokes bypass Lines, so the
    // box is drawn one line thick at every weight.
    return Glyph(width + 2 * bearing,
                 {{{bearing, 0}, {bearing + width, 0}, {bearing + width, height}, {bearing, height}, {bearing, 0}}});
}

// Rounds a composed glyph to font units, dropping points that round onto their predecessor.
render::GlyphDesign Rounded(const Shape& shape)
{
    render::GlyphDesign out;
    out.advance = static_cast<int>(std::lround(shape.advance));
    for (const Stroke& stroke : shape.strokes) {
        render::GlyphStroke points;
        for (const Point& p : stroke) {
            const render::FontPoint q{static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y))};
            // The first point is kept in any case, so a stroke that shrinks to one spot survives
            // as a dot: (10.2, 5.1) and (10.4, 4.9) both give (10, 5) and leave one point.
            if (points.empty() || points.back() != q)
                points.push_back(q);
        }
        if (!points.empty())
            out.strokes.push_back(std::move(points));
    }
    return out;
}

// Fixed pitch: every glyph centred in one cell, squeezed across when its ink is wider than the cell allows.
Shape InCell(Shape shape, double cell, double bearing)
{
    // A blank has no ink to centre and takes just the cell's advance.
    if (!shape.strokes.empty()) {
        const Box ink = Ink(shape);
        const double room = cell - 2 * bearing;
        // With a cell of 60 and bearings of 8 there is room for 44, so ink 88 wide is halved
        // across; heights are not touched.
        if (ink.Width() > room)
            shape = Scaled(std::move(shape), room / ink.Width(), 1, ink.Centre());
        shape = Moved(std::move(shape), cell / 2 - ink.Centre().x, 0);
    }
    // Set last, because Scaled may have changed it.
    shape.advance = cell;
    return shape;
}

} // namespace

// The bounding box of the stroke points; the advance does not enter into it.
Box Ink(const Shape& shape)
{
    return InkWhere(shape, nullptr);
}

// Runs in two passes, since keep judges each point against the box of the whole ink. A null keep
// asks for that whole box.
Box InkWhere(const Shape& shape, bool (*keep)(const Box& ink, Point p))
{
    constexpr double inf = std::numeric_limits<double>::infinity();
    Box all{inf, inf, -inf, -inf};
    const auto grow = [](Box& box, Point p) {
        box = {std::min(box.x0, p.x), std::min(box.y0, p.y), std::max(box.x1, p.x), std::max(box.y1, p.y)};
    };
    for (const Stroke& stroke : shape.strokes)
        for (const Point& p : stroke)
            grow(all, p);
    // The box is still inverted when there was no point at all; a zero box spares callers from
    // infinite values.
    if (all.x0 > all.x1)
        return {0, 0, 0, 0};
    if (!keep)
        return all;
    Box part{inf, inf, -inf, -inf};
    for (const Stroke& stroke : shape.strokes)
        for (const Point& p : stroke)
            if (keep(all, p))
                grow(part, p);
    // If keep accepts no point, the whole ink is returned, so callers get a usable box.
    return part.x0 > part.x1 ? all : part;
}

// Shifts the strokes and leaves the advance alone; callers that need another advance set it
// themselves.
Shape Moved(Shape shape, double dx, double dy)
{
    for (Stroke& stroke : shape.strokes)
        for (Point& p : stroke)
            p = {p.x + dx, p.y + dy};
    return shape;
}

Shape Scaled(Shape shape, double sx, double sy, Point about)
{
    for (Stroke& stroke : shape.strokes)
        for (Point& p : stroke)
            p = {about.x + (p.x - about.x) * sx, about.y + (p.y - about.y) * sy};
    // The advance follows the horizontal factor, whatever point the strokes are scaled about.
    shape.advance *= sx;
    return shape;
}

// Turns anticlockwise for positive angles, as y grows upwards here. The advance is not changed.
Shape Rotated(Shape shape, double radians, Point about)
{
    const double c = std::cos(radians);
    const double s = std::sin(radians);
    for (Stroke& stroke : shape.strokes)
        for (Point& p : stroke) {
            const double x = p.x - about.x;
            const double y = p.y - about.y;
            p = {about.x + c * x - s * y, about.y + s * x + c * y};
        }
    return shape;
}

// Moves the ink to the origin, scales it to the target's size and moves it into place. The two
// directions are scaled independently, so proportions may change.
Shape FittedTo(const Shape& shape, const Box& target)
{
    const Box ink = Ink(shape);
    // Ink without extent in one direction, such as a plain hyphen or bar, keeps the factor 1,
    // which avoids dividing by zero.
    const double sx = ink.Width() > 0 ? target.Width() / ink.Width() : 1;
    const double sy = ink.Height() > 0 ? target.Height() / ink.Height() : 1;
    Shape out = Scaled(Moved(shape, -ink.x0, -ink.y0), sx, sy, {0, 0});
    out = Moved(std::move(out), target.x0, target.y0);
    // Flat ink cannot fill the target's height, so it is centred in it instead of lying on the
    // lower edge.
    if (ink.Height() == 0)
        out = Moved(std::move(out), 0, target.Centre().y - target.y0);
    if (ink.Width() == 0)
        out = Moved(std::move(out), target.Centre().x - target.x0, 0);
    return out;
}

// Copies strokes but not the advance, which stays with the caller. The two shapes must be
// different objects, because a vector cannot insert a range of its own elements.
void Append(Shape& to, const Shape& from)
{
    to.strokes.insert(to.strokes.end(), from.strokes.begin(), from.strokes.end());
}

FontBuilder::FontBuilder(const FontStyle& style, const HersheyFont& data) : style_(style), data_(data)
{
    // The letter H gives the baseline and the cap height of the set; all sets share the same scale rule.
    int top = std::numeric_limits<int>::max();
    int bottom = std::numeric_limits<int>::min();
    for (const auto& stroke : data_.Glyph('H').strokes)
        for (const HersheyPoint& p : stroke) {
            top = std::min(top, p.y);
            bottom = std::max(bottom, p.y);
        }
    // Also catches an 'H' without strokes, where the limits are still at their starting values,
    // and so protects the division below.
    if (bottom <= top)
        throw std::runtime_error(std::string(style.hershey) + ": the letter H has no height");
    // Baseline and scale must be set before the first call of Char, which uses both; the x-height
    // and descent below are measured on its results.
    baseline_ = bottom;
    scale_ = kCapHeight / (bottom - top);
    xHeight_ = Ink(Char('x')).y1;
    // The descent is the deepest ink among the small letters with tails, kept as a positive
    // distance.
    for (char c : {'g', 'j', 'p', 'q', 'y'})
        descent_ = std::max(descent_, -Ink(Char(c)).y0);
}

// Hershey y grows downwards, so it is subtracted from the baseline. If 'H' runs from -12 to 9, y 9
// maps to 0 and y -12 to the full cap height. The glyph's left bound becomes x 0.
Shape FontBuilder::Char(char c) const
{
    const HersheyGlyph& glyph = data_.Glyph(c);
    Shape shape{(glyph.right - glyph.left) * scale_, {}};
    for (const auto& stroke : glyph.strokes) {
        Stroke& out = shape.strokes.emplace_back();
        for (const HersheyPoint& p : stroke)
            out.push_back({(p.x - glyph.left) * scale_, (baseline_ - p.y) * scale_});
    }
    return shape;
}

// Thickens strokes by adding copies shifted right and up by 1 to weight - 1 units. Weight 1
// returns the strokes unchanged; weight 3 turns each stroke into five.
std::vector<Stroke> FontBuilder::Lines(std::vector<Stroke> strokes) const
{
    // Fixed before the loop, because the vector grows and the copies must not be copied again.
    const std::size_t drawn = strokes.size();
    for (int i = 1; i < style_.weight; ++i)
        for (std::size_t s = 0; s < drawn; ++s)
            for (const auto& [dx, dy] : {std::pair{double(i), 0.0}, std::pair{0.0, double(i)}}) {
                // Copied out first, since push_back may move the vector's storage.
                Stroke copy = strokes[s];
                for (Point& p : copy)
                    p = {p.x + dx, p.y + dy};
                strokes.push_back(std::move(copy));
            }
    return strokes;
}

// A closed polygon with sides of about 4.2 units, and never fewer than 8 sides. A radius of 16
// gives 24 sides.
Stroke FontBuilder::Circle(Point centre, double radius) const
{
    const int steps = std::max(8, static_cast<int>(std::ceil(radius * 1.5)));
    Stroke circle;
    // Runs one step past the last corner, so the final point falls on the first and closes the
    // circle.
    for (int i = 0; i <= steps; ++i) {
        const double a = 2 * std::numbers::pi * i / steps;
        circle.push_back({centre.x + radius * std::cos(a), centre.y + radius * std::sin(a)});
    }
    return circle;
}

// Marks are drawn around x 0 with their foot at y 0, so callers can place them by the centre and
// edge of a letter. The cedilla hangs below 0 instead.
Shape FontBuilder::AccentMark(Accent accent) const
{
    const double h = kAccentHeight * Cap();
    const double w = kAccentHalfWidth * Cap();
    switch (accent) {
    case Grave:
        return Glyph(0, Lines({{{-0.6 * w, h}, {0.6 * w, 0}}}));
    case Acute:
        return Glyph(0, Lines({{{-0.6 * w, 0}, {0.6 * w, h}}}));
    case Circumflex:
        return Glyph(0, Lines({{{-w, 0}, {0, h}, {w, 0}}}));
    case Caron:
        return Glyph(0, Lines({{{-w, h}, {0, 0}, {w, h}}}));
    case Macron:
        return Glyph(0, Lines({{{-w, h / 2}, {w, h / 2}}}));
    case Tilde: {
        Stroke wave;
        for (int i = 0; i <= 10; ++i) {
            const double u = -0.9 + 1.8 * i / 10;
            // The sine makes the wave highest left of the middle, h at u = -0.5, and lowest at u =
            // 0.5, where it is 0.
            wave.push_back({1.1 * w * u, h * (0.5 - 0.5 * std::sin(std::numbers::pi * u))});
        }
        return Glyph(0, Lines({wave}));
    }
    case Diaeresis: {
        // Uses the set's own full stop, so the dots match its weight without passing through
        // Lines.
        const Shape dot = Char('.');
        const Box ink = Ink(dot);
        Shape out;
        for (double x : {-0.75 * w, 0.75 * w})
            Append(out, Moved(dot, x - ink.Centre().x, h / 2 - ink.Centre().y));
        return out;
    }
    case Ring: {
        const double size = 1.1 * h;
        return FittedTo(Char('o'), {-size / 2, 0, size / 2, size});
    }
    case Cedilla:
        return Glyph(0, Lines({{{0.02 * Cap(), 0.02 * Cap()},
                                {-0.03 * Cap(), -0.1 * Cap()},
                                {0.06 * Cap(), -0.14 * Cap()},
                                {0.08 * Cap(), -0.2 * Cap()},
                                {0.03 * Cap(), -0.26 * Cap()},
                                {-0.08 * Cap(), -0.27 * Cap()}}}));
    }
    // Reached by a value that none of the cases handles.
    throw std::logic_error("unknown accent");
}

// Adds the mark above or below the letter and keeps the letter's advance, so accented text is
// spaced like plain text.
Shape FontBuilder::Accented(char base, Accent accent) const
{
    Shape letter = Char(base);
    if (base == 'i') // the accent replaces the dot: keep only the strokes that reach below the x-height
        std::erase_if(letter.strokes, [this](const Stroke& s) {
            return std::all_of(s.begin(), s.end(), [this](Point p) { return p.y > xHeight_ + 0.1 * Cap(); });
        });
    // Measured after the dot of the 'i' is gone; otherwise the accent would be placed above the
    // dot.
    const Box ink = Ink(letter);
    if (accent == Cedilla) {
        const Box foot = InkWhere(letter, IsLowerPart);
        Append(letter, Moved(AccentMark(accent), foot.Centre().x, ink.y0));
        return letter;
    }
    // Centring on the upper part makes the accent follow the top of the letter, even where the
    // foot is wider or shifted.
    const Box head = InkWhere(letter, IsUpperPart);
    Append(letter, Moved(AccentMark(accent), head.Centre().x, ink.y1 + kAccentGap * Cap()));
    return letter;
}

// Tries plain characters first, then the accent runs, then the recipes. An empty result means that
// the set has no drawing for the code, and Build puts the box there.
std::optional<Shape> FontBuilder::Compose(unsigned code) const
{
    if (code >= 32 && code <= 126)
        return Char(static_cast<char>(code));
    for (const AccentRun& run : kAccentRuns)
        if (code >= run.first && code < run.first + run.accents.size())
            return Accented(run.base, run.accents[code - run.first]);
    for (const Composition& composition : kCompositions)
        if (composition.code == code)
            return composition.make(*this);
    return std::nullopt;
}

// Glyphs carry no code of their own: their position is code - firstChar, so each code from 32 to
// 255 must add exactly one, 224 in all.
render::VectorFontDesign FontBuilder::Build() const
{
    render::VectorFontDesign design;
    design.description = std::string("qor4quor vector font ") + style_.name + ", Hershey " + style_.hershey;
    design.firstChar = 32;
    design.capHeight = static_cast<std::uint32_t>(kCapHeight);
    design.spacing = 0;
    design.descent = static_cast<std::uint32_t>(std::lround(descent_));
    // Lines of vertical text are five thirds of the cap height apart, as drafting standards space them.
    const long pitch = std::lround(kCapHeight * 5 / 3);
    // What remains of the line pitch after capitals and descent. With a cap height of 90 the pitch
    // is 150, and a descent of 30 leaves 30; a descent beyond two thirds of the cap height gives
    // 0.
    design.leading = static_cast<std::uint32_t>(std::max(0L, pitch - design.capHeight - long{design.descent}));
    design.xHeight = static_cast<std::uint32_t>(std::lround(xHeight_));
    // Used for fixed pitch alone: a tenth wider than the 'n' of the set.
    const double cell = Char('n').advance * 1.1;
    for (unsigned code = design.firstChar; code <= 255; ++code) {
        // Code 127 is a control character and gets an empty glyph rather than the box, which keeps
        // the positions of later codes right.
        Shape shape = code == 127 ? Shape{} : Compose(code).value_or(MissingGlyph(*this));
        if (style_.fixedPitch)
            shape = InCell(std::move(shape), cell, 0.08 * Cap());
        design.glyphs.push_back(Rounded(shape));
    }
    return design;
}

} // namespace fontgen
