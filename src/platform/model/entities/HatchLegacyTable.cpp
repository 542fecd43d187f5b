#include "platform/model/entities/HatchLegacyTable.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>
#include <stdexcept>

namespace qor {

namespace {

constexpr std::array<TLegacyHatchRow, 69> kRows{{
    {-1, 100, "Solido"},
    {0, 101, "Acciaio Angolare"},
    {1, 301, "ANSI 31"},
    {2, 302, "ANSI 32"},
    {3, 303, "ANSI 33"},
    {4, 304, "ANSI 34"},
    {5, 305, "ANSI 35"},
    {6, 306, "ANSI 36"},
    {7, 307, "ANSI 37"},
    {8, 308, "ANSI 38"},
    {9, 401, "AR B816"},
    {10, 402, "AR B816C"},
    {11, 403, "AR B88"},
    {12, 404, "AR BRELM"},
    {13, 405, "AR BRSTD"},
    {14, 406, "AR CONC"},
    {15, 407, "AR HBONE"},
    {16, 408, "AR PARQ1"},
    {17, 409, "AR RROOF"},
    {18, 410, "AR RSHKE"},
    {19, 411, "AR SAND"},
    {20, 127, "Scatola"},
    {21, 118, "Ottone"},
    {22, 116, "Mattone"},
    {23, 115, "Mattone e Pietra"},
    {24, 104, "Argilla"},
    {25, 129, "Sughero"},
    {26, 105, "Croce"},
    {27, 132, "Tratto"},
    {28, 106, "Dolomite"},
    {29, 121, "Punti"},
    {30, 130, "Terra"},
    {31, 108, "Escher"},
    {32, 109, "Flex"},
    {33, 107, "Erba"},
    {34, 111, "Grata"},
    {35, 110, "Esagonale"},
    {36, 117, "Miele"},
    {37, 123, "Hound"},
    {38, 112, "Isolante"},
    {39, 201, "ISO 2"},
    {40, 202, "ISO 3"},
    {41, 203, "ISO 4"},
    {42, 204, "ISO 5"},
    {43, 205, "ISO 6"},
    {44, 206, "ISO 7"},
    {45, 207, "ISO 8"},
    {46, 208, "ISO 9"},
    {47, 209, "ISO 10"},
    {48, 210, "ISO 11"},
    {49, 211, "ISO 12"},
    {50, 212, "ISO 13"},
    {51, 213, "ISO 14"},
    {52, 214, "ISO 15"},
    {53, 114, "Linea"},
    {54, 113, "Limo e Sabbia"},
    {55, 124, "Rete"},
    {56, 125, "Rete3"},
    {57, 119, "Plastica Tipo1"},
    {58, 120, "Plastica Tipo2"},
    {59, 126, "Cemento"},
    {60, 122, "Quadrato"},
    {61, 128, "Stella"},
    {62, 102, "Acciaio"},
    {63, 103, "Acquitrino"},
    {64, 131, "Trans"},
    {65, 133, "Triangolo"},
    {66, 134, "Zigzag"},
    {67, 135, "Catasto1"},
}};

using Families = std::vector<THatchLine>;

double Radians(double degrees)
{
    return degrees * std::numbers::pi / 180.0;
}

// A family given in its own frame: the origin as distances along and across the lines from the pattern's
// origin, the offset from line to line along and across.
THatchLine P(double degrees, double originAlong, double originAcross, double along, double across,
             std::vector<double> dashes = {})
{
    const double a = Radians(degrees);
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {a,
            {originAlong * c - originAcross * s, originAlong * s + originAcross * c},
            {along, across},
            std::move(dashes)};
}

// A family given on a lattice of the plane: an origin point and the step (x, y) from one line to the next,
// chosen with the dash period so that every dash starts on a lattice point.
THatchLine F(double degrees, double x, double y, double stepX, double stepY, std::vector<double> dashes = {})
{
    const double a = Radians(degrees);
    const double c = std::cos(a);
    const double s = std::sin(a);
    return {a, {x, y}, {stepX * c + stepY * s, -stepX * s + stepY * c}, std::move(dashes)};
}

Families Join(std::initializer_list<Families> parts)
{
    Families all;
    for (const Families& part : parts)
        all.insert(all.end(), part.begin(), part.end());
    return all;
}

Families Rotated(Families families, double degrees)
{
    const double a = Radians(degrees);
    const double c = std::cos(a);
    const double s = std::sin(a);
    for (THatchLine& family : families) {
        family.angle += a;
        family.origin = {family.origin.x * c - family.origin.y * s, family.origin.x * s + family.origin.y * c};
    }
    return families;
}

// Courses of the given height and bricks of the given length in running bond.
Families Brick(double height, double length)
{
    return {P(0, 0, 0, 0, height), F(90, 0, 0, length / 2, height, {height, -height})};
}

// A honeycomb of flat-topped hexagons of the given side: each hexagon owns its top edge and its two right
// edges, so three dashed families draw every edge once.
Families Hexagons(double side)
{
    const double h = side * std::sqrt(3.0) / 2.0;
    return {F(0, -side / 2, h, 1.5 * side, h, {side, -2 * side}), F(60, side / 2, -h, 0, 2 * h, {side, -2 * side}),
            F(120, side, 0, 0, 2 * h, {side, -2 * side})};
}

// Rows of zigzags of the given width and height per tooth, one row every pitch.
Families Zigzags(double width, double height, double pitch)
{
    const double degrees = std::atan2(height, width / 2) * 180.0 / std::numbers::pi;
    const double stroke = std::hypot(width / 2, height);
    return {F(degrees, 0, 0, 0, pitch, {stroke, -stroke}), F(-degrees, width / 2, height, 0, pitch, {stroke, -stroke})};
}

// Herringbone of bricks two units by one, square to the axes: every edge of the tiling lies on a grid
// line, in dashes of three units and gaps of one that step along with the lines.
Families Herringbone(double unit)
{
    return {F(0, -unit, 0, unit, unit, {3 * unit, -unit}), F(90, 0, 0, unit, unit, {3 * unit, -unit})};
}

// Triangles of side 1 on a lattice of side 2, pointing up, or down when flipped (both: a star).
Families Triangles(bool down)
{
    const double r3 = std::sqrt(3.0);
    if (!down)
        return {F(0, 0, 0, 1, r3, {1, -1}), F(60, 0, 0, 2, 0, {1, -1}), F(120, 1, 0, 2, 0, {1, -1})};
    const double low = -r3 / 6;
    return {F(0, 0, r3 / 3, 1, r3, {1, -1}), F(60, 0.5, low, 2, 0, {1, -1}), F(120, 0.5, low, 2, 0, {1, -1})};
}

// The ISO 128 line of that dash sequence (in tenths), as diagonal lines.
Families Iso(std::vector<double> dashes)
{
    for (double& dash : dashes)
        dash *= 0.1;
    return {P(45, 0, 0, 0.3, 0.5, std::move(dashes))};
}

Families Lines(std::int32_t number)
{
    const double r3 = std::sqrt(3.0);
    switch (number) {
    case 0:
        return {F(0, 0, 0, 0, 1, {0.5, -0.5}), F(90, 0, 0, 1, 0, {0.5, -0.5})};
    case 1:
        return {P(45, 0, 0, 0, 1)};
    case 2:
        return {P(45, 0, 0, 0, 1), P(45, 0, 0.25, 0, 1)};
    case 3:
        return {P(45, 0, 0, 0, 1), P(45, 0, 0.5, 0.25, 1, {0.5, -0.25})};
    case 4:
        return {P(45, 0, 0, 0, 1.2), P(45, 0, 0.15, 0, 1.2), P(45, 0, 0.3, 0, 1.2), P(45, 0, 0.45, 0, 1.2)};
    case 5:
        return {P(45, 0, 0, 0, 1), P(45, 0, 0.5, 0, 1, {0.6, -0.2, 0, -0.2})};
    case 6:
        return {P(45, 0, 0, 0.35, 0.7, {0.8, -0.2, 0, -0.2})};
    case 7:
        return {P(45, 0, 0, 0, 1), P(135, 0, 0, 0, 1)};
    case 8:
        return {P(45, 0, 0, 0, 1), P(135, 0, 0, 0.5, 1, {0.6, -1.4})};
    case 9:
        return Brick(0.8, 1.6);
    case 10:
        return {P(0, 0, 0, 0, 0.8), P(0, 0, 0.05, 0, 0.8), F(90, 0, 0.05, 0.8, 0.8, {0.75, -0.85}),
                F(90, 0.05, 0.05, 0.8, 0.8, {0.75, -0.85})};
    case 11:
        return Brick(0.8, 0.8);
    case 12:
        return {P(0, 0, 0, 0, 0.4), F(90, 0, 0, 1.6, 0, {0.4, -0.4}), F(90, 0.4, 0.4, 0.8, 0, {0.4, -0.4})};
    case 13:
        return Brick(0.65, 2.0);
    case 14:
        return {P(50, 0, 0, 2.1, 2.6, {0.4, -3.6}), P(355, 0, 0, -1.2, 2.9, {0.3, -3.0}),
                P(100.5, 0.35, 0.3, 1.7, 2.3, {0.35, -3.2}), P(0, 0.5, 0.5, 0.9, 1.3, {0, -1.7}),
                P(30, 1, 1, 0.6, 1.9, {0, -2.3})};
    case 15:
        return Rotated(Herringbone(0.35), 45);
    case 16: {
        Families parquet{P(0, 0, 0, 0, 1), P(90, 0, 0, 0, 1)};
        for (int i = 0; i < 5; ++i) {
            const double at = 0.1 + 0.2 * i;
            parquet.push_back(F(90, at, 0, 1, 1, {1, -1}));
            parquet.push_back(F(0, 1, at, 1, 1, {1, -1}));
        }
        return parquet;
    }
    case 17:
        return {P(0, 0, 0, 0.55, 1, {3, -0.5, 1.5, -0.8}), P(0, 1.3, 0.33, 0.9, 1, {2.2, -0.6, 1.0, -1.2}),
                P(0, 0.4, 0.67, 1.4, 1, {1.5, -0.4, 2.6, -0.9})};
    case 18:
        return {P(0, 0, 0, 0, 1), F(90, 0, 0, 0.6, 1, {1, -1}), F(90, 0.35, 0, 0.9, 1, {1, -1})};
    case 19:
        return {P(37.5, 0, 0, 0.13, 0.31, {0, -0.52}), P(7.5, 0.1, 0.2, 0.21, 0.27, {0, -0.41}),
                P(-32.5, 0.05, 0.1, 0.17, 0.35, {0, -0.6}), P(-37.5, 0.2, 0.05, 0.29, 0.23, {0, -0.47})};
    case 20:
        return {P(0, 0, 0, 0, 1),
                P(90, 0, 0, 0, 1),
                F(0, 0.25, 0.25, 0, 1, {0.5, -0.5}),
                F(0, 0.25, 0.75, 0, 1, {0.5, -0.5}),
                F(90, 0.25, 0.25, 1, 0, {0.5, -0.5}),
                F(90, 0.75, 0.25, 1, 0, {0.5, -0.5})};
    case 21:
        return {P(0, 0, 0, 0, 1), P(0, 0, 0.5, 0.25, 1, {0.5, -0.25})};
    case 22:
        return Brick(0.5, 1.0);
    case 23:
        return {P(0, 0, 0, 0, 0.5), F(90, 0, 0, 1, 0, {0.5, -0.5}), F(90, 0.25, 0.5, 2, 0, {0.5, -0.5})};
    case 24:
        return {P(0, 0, 0, 0, 0.8), P(0, 0, 0.1, 0, 0.8), P(0, 0, 0.2, 0, 0.8), P(0, 0, 0.5, 0.2, 0.8, {0.4, -0.4})};
    case 25: {
        const double step = std::sqrt(0.125);
        return {P(0, 0, 0, 0, 1), P(135, 0, 0, step, step, {2 * step, -2 * step})};
    }
    case 26:
        return {F(0, -0.1, 0, 0, 1, {0.2, -0.8}), F(90, 0, -0.1, 1, 0, {0.2, -0.8})};
    case 27:
        return {P(0, 0, 0, 0.5, 0.5, {0.5, -0.5})};
    case 28: {
        const double gap = 1.5 * std::sqrt(2.0) - 0.5;
        return {P(0, 0, 0, 0, 1.5), F(45, 0.3, 0.3, 1, 0, {0.5, -gap}), F(135, 0.8, 0.3, 1, 0, {0.5, -gap})};
    }
    case 29:
        return {P(0, 0, 0, 0.25, 0.5, {0, -0.5})};
    case 30: {
        Families earth;
        for (int i = 0; i < 3; ++i) {
            earth.push_back(P(0, 0, 0.1 + 0.15 * i, 0.5, 0.5, {0.5, -0.5}));
            earth.push_back(P(90, 0, -(0.6 + 0.15 * i), 0.5, 0.5, {0.5, -0.5}));
        }
        return earth;
    }
    case 31:
        return {F(0, 0, 0, 1, r3, {1, -1}), F(60, 1, 0, 2, 0, {1, -1}), F(120, 0, 0, 2, 0, {1, -1})};
    case 32: {
        const double bump = std::sqrt(0.125);
        const double period = 2 * std::sqrt(2.0);
        return {F(0, 0, 0, 0, 1, {1, -1}), F(45, 1, 0, 0, 1, {bump, -(period - bump)}),
                F(45, 1.75, -0.25, 0, 1, {bump, -(period - bump)}),
                F(-45, 1.25, 0.25, 0, 1, {2 * bump, -(period - 2 * bump)})};
    }
    case 33: {
        const double diagonal = 4 * std::sqrt(2.0);
        return {F(90, 0, 0, 1, 2, {0.3, -3.7}), F(45, 0, 0, 1, 2, {0.3, -(diagonal - 0.3)}),
                F(135, 0, 0, 1, -2, {0.3, -(diagonal - 0.3)})};
    }
    case 34:
        return {P(0, 0, 0, 0, 0.25), P(90, 0, 0, 0, 1)};
    case 35:
        return Hexagons(0.5);
    case 36:
        return Rotated(Hexagons(0.3), 90);
    case 37:
        return {P(0, 0, 0, 0.25, 0.25, {0.75, -0.25}), P(90, 0, 0, 0.25, 0.25, {0.75, -0.25}),
                P(45, 0, 0, 0, std::sqrt(0.125), {std::sqrt(0.125), -std::sqrt(0.125)})};
    case 38:
        return Join({Zigzags(1, 1, 2), {P(0, 0, 1.5, 0, 2)}});
    case 39:
        return Iso({12, -3});
    case 40:
        return Iso({12, -18});
    case 41:
        return Iso({24, -3, 0, -3});
    case 42:
        return Iso({24, -3, 0, -3, 0, -3});
    case 43:
        return Iso({24, -3, 0, -3, 0, -3, 0, -3});
    case 44:
        return Iso({0, -3});
    case 45:
        return Iso({24, -3, 6, -3});
    case 46:
        return Iso({24, -3, 6, -3, 6, -3});
    case 47:
        return Iso({12, -3, 0, -3});
    case 48:
        return Iso({12, -3, 12, -3, 0, -3});
    case 49:
        return Iso({12, -3, 0, -3, 0, -3});
    case 50:
        return Iso({12, -3, 12, -3, 0, -3, 0, -3});
    case 51:
        return Iso({12, -3, 0, -3, 0, -3, 0, -3});
    case 52:
        return Iso({12, -3, 12, -3, 0, -3, 0, -3, 0, -3});
    case 53:
        return {P(0, 0, 0, 0, 1)};
    case 54:
        return {P(0, 0, 0, 0, 1), P(0, 0.125, 0.5, 0.125, 1, {0, -0.25})};
    case 55:
        return {P(45, 0, 0, 0, 0.5), P(135, 0, 0, 0, 0.5)};
    case 56:
        return {P(0, 0, 0, 0, 1), P(60, 0, 0, 0, 1), P(120, 0, 0, 0, 1)};
    case 57:
        return {P(0, 0, 0, 0, 1), P(0, 0, 0.2, 0, 1)};
    case 58:
        return {P(0, 0, 0, 0, 1.2), P(0, 0, 0.15, 0, 1.2), P(0, 0, 0.3, 0, 1.2),
                P(0, 0, 0.75, 0.25, 1.2, {0.5, -0.25})};
    case 59:
        return {P(0, 0, 0, 0.3, 0.5, {0, -0.6}), P(60, 0.2, 0.1, 0.75, 0.35, {0.25, -1.25}),
                P(-60, 0.45, 0.3, 0.6, 0.55, {0.25, -1.5}), P(15, 0.1, 0.4, 1.1, 0.65, {0.3, -1.9})};
    case 60:
        return {P(0, 0, 0, 0, 1), P(90, 0, 0, 0, 1)};
    case 61:
        return Join({Triangles(false), Triangles(true)});
    case 62:
        return {P(45, 0, 0, 0, 0.75), P(45, 0, 0.15, 0, 0.75)};
    case 63:
        return {F(0, 0, 0, 1, 0.8, {0.8, -1.2}), F(90, 0.4, 0, 1, 0.8, {0.25, -1.35}),
                F(90, 0.25, 0, 1, 0.8, {0.15, -1.45}), F(90, 0.55, 0, 1, 0.8, {0.15, -1.45})};
    case 64:
        return {P(0, 0, 0, 0, 1), F(90, 0, 0, 0.5, 1, {1, -1})};
    case 65:
        return Triangles(false);
    case 66:
        return Zigzags(1, 0.5, 0.5);
    case 67:
        return {P(45, 0, 0, 0, 2), P(45, 0, 1, 0.45, 2, {0.6, -0.3, 0, -0.3})};
    default:
        break;
    }
    throw std::out_of_range("legacy hatch type");
}

} // namespace

std::span<const TLegacyHatchRow> GetLegacyHatchRows()
{
    return kRows;
}

std::uint32_t GetLegacyHatchStringId(std::int32_t number)
{
    const auto index = number + 1;
    return index >= 0 && index < static_cast<std::int32_t>(kRows.size())
               ? kRows[static_cast<std::size_t>(index)].stringId
               : 0;
}

std::int32_t GetLegacyHatchNumber(std::uint32_t stringId)
{
    const auto found = std::find_if(kRows.begin(), kRows.end(),
                                    [stringId](const TLegacyHatchRow& row) { return row.stringId == stringId; });
    return found != kRows.end() ? found->number : -1;
}

CHatchType MakeLegacyHatchType(std::int32_t number)
{
    if (number == -1)
        return CHatchType::Solid();
    const std::uint32_t id = GetLegacyHatchStringId(number);
    if (id == 0)
        throw std::out_of_range("legacy hatch type");
    const krt::String name(kRows[static_cast<std::size_t>(number + 1)].name);
    return CHatchType(name, Lines(number), name);
}

} // namespace qor
