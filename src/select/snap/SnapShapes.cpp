/*
 * Draws the marker of a snap kind as lines and circles on a sink. ShapeOf picks a fixed table of
 * strokes whose points are multiples of the size d plus a pixel constant, and DrawSnapShape
 * resolves them against the given centre and d, so one table serves different sizes. The first
 * call of ShapeOf builds the ten shape tables, whichever kind is asked for; later calls share them
 * read-only.
 */
#include "select/snap/SnapComputers.h"

#include <vector>

namespace {

// A pixel offset from the marker's centre, each axis a·d + b.
struct TOffset
{
    int xd, xc, yd, yc;
};
enum class Stroke
{
    Path,   // lines through the points in order
    Lines,  // pairs of points
    Circle, // the circle inscribed in the box of the two points
};
struct TStroke
{
    Stroke kind;
    // A path of n points gives n - 1 lines, so a closed outline has to repeat its first point at
    // the end. A circle reads points 0 and 1 without checking that they exist.
    std::vector<TOffset> points;
};

// (x ± d + c, y ± d + c) in the Part's notation: P(a, b, c, e) is (x + a·d + b, y + c·d + e).
constexpr TOffset P(int a, int b, int c, int e)
{
    return {a, b, c, e};
}

// The shapes, indexed by kind; doubled outlines one pixel inside the first make the strokes two pixels thick.
const std::vector<TStroke>& ShapeOf(SnapKind kind)
{
    static const std::vector<TStroke> kEnd = {
        {Stroke::Path, {P(-1, 0, -1, 0), P(1, 0, -1, 0), P(1, 0, 1, 0), P(-1, 0, 1, 0), P(-1, 0, -1, 0)}},
        {Stroke::Path, {P(-1, 1, -1, 1), P(1, -1, -1, 1), P(1, -1, 1, -1), P(-1, 1, 1, -1), P(-1, 1, -1, 1)}},
    };
    static const std::vector<TStroke> kMid = {
        {Stroke::Path, {P(0, 0, -1, 0), P(-1, 0, 1, 0), P(-1, 0, 1, 1), P(1, 0, 1, 1), P(1, 0, 1, 0), P(0, 1, -1, 2)}},
        {Stroke::Path, {P(0, 0, -1, 1), P(-1, 1, 1, 0), P(1, -1, 1, 0), P(0, 0, -1, 3)}},
    };
    // Both diagonals consist of a full line and two neighbours shifted by one pixel. The
    // neighbours are one pixel shorter on each axis, which keeps them inside the box from -d to d.
    static const std::vector<TStroke> kIntersection = {
        {Stroke::Lines,
         {P(-1, 0, -1, 0), P(1, 0, 1, 0), P(-1, 0, -1, 1), P(1, -1, 1, 0), P(-1, 1, -1, 0), P(1, 0, 1, -1),
          P(1, 0, -1, 0), P(-1, 0, 1, 0), P(1, 0, -1, 1), P(-1, 1, 1, 0), P(1, -1, -1, 0), P(-1, 0, 1, -1)}},
    };
    static const std::vector<TStroke> kCentre = {
        {Stroke::Circle, {P(-1, 0, -1, 0), P(1, 0, 1, 0)}},
    };
    static const std::vector<TStroke> kQuadrant = {
        {Stroke::Path, {P(0, 0, -1, 0), P(1, 0, 0, 0), P(0, 0, 1, 0), P(-1, 0, 0, 0), P(0, 0, -1, 0)}},
        {Stroke::Path, {P(0, 0, -1, 1), P(1, -1, 0, 0), P(0, 0, 1, -1), P(-1, 1, 0, 0), P(0, 0, -1, 1)}},
    };
    // The two bars lie on rows -d and -d - 1, just outside the circle's box: with d = 5 the box
    // starts at row -4 and the bars are on rows -5 and -6.
    static const std::vector<TStroke> kTangent = {
        {Stroke::Circle, {P(-1, 1, -1, 1), P(1, 0, 1, 0)}},
        {Stroke::Lines, {P(-1, 1, -1, 0), P(1, -1, -1, 0), P(-1, 1, -1, -1), P(1, -1, -1, -1)}},
    };
    // The square's outline reaches column 1 and row -1. The legs start at column 2 and row -2, so
    // they continue its edges without drawing over them.
    static const std::vector<TStroke> kPerpendicular = {
        {Stroke::Path, {P(-1, 0, 0, -1), P(0, 1, 0, -1), P(0, 1, 1, 0), P(-1, 0, 1, 0), P(-1, 0, 0, -1)}},
        {Stroke::Path, {P(-1, 1, 0, 0), P(0, 0, 0, 0), P(0, 0, 1, -1), P(-1, 1, 1, -1), P(-1, 1, 0, 0)}},
        {Stroke::Lines,
         {P(0, 2, 1, -1), P(1, 0, 1, -1), P(0, 2, 1, 0), P(1, 0, 1, 0), P(-1, 1, 0, -2), P(-1, 1, -1, 0),
          P(-1, 0, 0, -2), P(-1, 0, -1, 0)}},
    };
    static const std::vector<TStroke> kInsertion = {
        {Stroke::Path,
         {P(-1, 1, -1, 1), P(0, 0, -1, 1), P(0, 0, 0, -1), P(1, -1, 0, -1), P(1, -1, 1, -1), P(0, 0, 1, -1),
          P(0, 0, 0, 1), P(-1, 1, 0, 1), P(-1, 1, -1, 1)}},
        {Stroke::Path,
         {P(-1, 0, -1, 0), P(0, 1, -1, 0), P(0, 1, 0, -2), P(1, 0, 0, -2), P(1, 0, 1, 0), P(0, -1, 1, 0),
          P(0, -1, 0, 2), P(-1, 0, 0, 2), P(-1, 0, -1, 0)}},
    };
    static const std::vector<TStroke> kNode = {
        {Stroke::Circle, {P(-1, 0, -1, 0), P(1, 0, 1, 0)}},
        {Stroke::Lines, {P(-1, 0, -1, 0), P(1, 0, 1, 0), P(-1, 0, 1, 0), P(1, 0, -1, 0)}},
    };
    static const std::vector<TStroke> kNearest = {
        {Stroke::Path, {P(-1, 0, -1, 0), P(1, 0, -1, 0), P(-1, 0, 1, 0), P(1, 0, 1, 0), P(-1, 0, -1, 0)}},
    };
    switch (kind) {
    case SnapKind::EndPoint:
        return kEnd;
    case SnapKind::MidPoint:
        return kMid;
    case SnapKind::Intersection:
        return kIntersection;
    case SnapKind::Centre:
        return kCentre;
    case SnapKind::Quadrant:
        return kQuadrant;
    case SnapKind::Tangent:
        return kTangent;
    case SnapKind::Perpendicular:
        return kPerpendicular;
    case SnapKind::Insertion:
        return kInsertion;
    case SnapKind::Node:
        return kNode;
    case SnapKind::Nearest:
        return kNearest;
    // A kind without a marker gets an empty table, for which DrawSnapShape draws nothing. It is
    // static because a reference to it is returned.
    default: {
        static const std::vector<TStroke> kNone;
        return kNone;
    }
    }
}

// The nearest marker's two inner bars, only from d = 3 on.
constexpr TOffset kNearestBars[] = {P(-1, 2, -1, 1), P(1, -2, -1, 1), P(-1, 2, 1, -1), P(1, -2, 1, -1)};

} // namespace

void DrawSnapShape(SnapKind kind, ISnapShapeSink& drawer, std::uint32_t x, std::uint32_t y, std::uint32_t d)
{
    // A negative multiplier wraps when cast, and the unsigned sum wraps back: x = 100, d = 5 and
    // P(-1, 1, ...) give 100 - 5 + 1 = 96. A point left of zero comes out as the two's complement
    // of its negative value.
    const auto px = [&](const TOffset& o) { return x + static_cast<std::uint32_t>(o.xd) * d + o.xc; };
    const auto py = [&](const TOffset& o) { return y + static_cast<std::uint32_t>(o.yd) * d + o.yc; };
    const auto lines = [&](const TOffset* p, std::size_t n) {
        for (std::size_t i = 0; i + 1 < n; i += 2)
            drawer.Line(px(p[i]), py(p[i]), px(p[i + 1]), py(p[i + 1]));
    };
    for (const TStroke& stroke : ShapeOf(kind)) {
        const TOffset* p = stroke.points.data();
        switch (stroke.kind) {
        case Stroke::Path:
            for (std::size_t i = 1; i < stroke.points.size(); ++i)
                drawer.Line(px(p[i - 1]), py(p[i - 1]), px(p[i]), py(p[i]));
            break;
        case Stroke::Lines:
            lines(p, stroke.points.size());
            break;
        case Stroke::Circle:
            drawer.Circle(px(p[0]), py(p[0]), px(p[1]), py(p[1]));
            break;
        }
    }
    // The bars run from -d + 2 to d - 2. At d = 3 that is -1 to 1; at d = 2 both ends would fall
    // on 0, and below that they would change places.
    if (kind == SnapKind::Nearest && d >= 3)
        lines(kNearestBars, std::size(kNearestBars));
}
