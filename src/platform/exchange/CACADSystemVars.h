#pragma once

#include "platform/geometry/Point.h"
#include "platform/kit/String.h"
#include "platform/model/tables/CDimStyle.h"

#include <cstdint>
#include <optional>

namespace qor {

// The system variables a drawing file exchanges with the document's settings, group by group. A group the
// file did not hold stays empty, so that applying a loaded set changes only what the file said.
struct CACADSystemVars
{
    struct Limits
    {
        krt::geom::PNT_2D min;
        krt::geom::PNT_2D max;
        friend bool operator==(const Limits&, const Limits&) = default;
    };
    struct ElevationThickness
    {
        double elevation = 0.0;
        double thickness = 0.0;
        friend bool operator==(const ElevationThickness&, const ElevationThickness&) = default;
    };
    // Unit format as in the file ($LUNITS: 1 scientific, 2 decimal, 3 engineering, 4 architectural,
    // 5 fractional) and number of decimals.
    struct LinearUnits
    {
        std::int32_t format = 2;
        std::int32_t precision = 4;
        friend bool operator==(const LinearUnits&, const LinearUnits&) = default;
    };
    // $AUNITS (0 decimal degrees, 1 d m s, 2 grads, 3 radians, 4 surveyor's), $AUPREC, $ANGBASE (radians),
    // $ANGDIR (clockwise).
    struct Angles
    {
        std::int32_t format = 0;
        std::int32_t precision = 0;
        double startDirection = 0.0;
        bool clockwise = false;
        friend bool operator==(const Angles&, const Angles&) = default;
    };
    // The current user coordinate system: its name (empty: unnamed) and frame.
    struct Ucs
    {
        krt::String name;
        krt::geom::PNT_3D origin;
        krt::geom::VECTOR_3D xAxis{1.0, 0.0, 0.0};
        krt::geom::VECTOR_3D yAxis{0.0, 1.0, 0.0};
        friend bool operator==(const Ucs&, const Ucs&) = default;
    };
    // The dimension variables with the name of the style they belong to ($DIMSTYLE).
    struct DimVars
    {
        krt::String styleName;
        TDimStyle values;
        friend bool operator==(const DimVars&, const DimVars&) = default;
    };

    std::optional<Limits> limits;
    std::optional<double> ltypeScale;
    std::optional<double> polylineWidth;
    std::optional<ElevationThickness> elevation;
    std::optional<DimVars> dimVars;
    std::optional<bool> ortho;
    std::optional<bool> lineWidthDisplay;
    std::optional<bool> polylineLtGen;
    std::optional<LinearUnits> linearUnits;
    std::optional<Angles> angles;
    std::optional<Ucs> currentUcs;
    // The 8-bit code page of a file before version 2007 ($DWGCODEPAGE); a save in version 12 or 2000 writes its
    // strings in it, in Windows-1252 when unset.
    std::optional<krt::CodePage> codePage;

    void Clear() { *this = CACADSystemVars(); }
    friend bool operator==(const CACADSystemVars&, const CACADSystemVars&) = default;
};

} // namespace qor
