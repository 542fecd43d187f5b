#pragma once

#include "platform/model/core/ModelTypes.h"
#include "platform/model/tables/CDimStyle.h"

#include <cstdint>
#include <numbers>
#include <span>
#include <string_view>

namespace qor::dxf {

// DXF gives angles in degrees; the model keeps radians.
constexpr double kDegToRad = std::numbers::pi / 180.0;
constexpr double kRadToDeg = 180.0 / std::numbers::pi;

// The name of our extended data: what DXF cannot say about our drawings and kinds travels under it.
inline constexpr std::string_view kAppName = "QOR4QUOR";

// Keys of our extended data (a 1000 string naming what the following values are).
namespace xkey {
inline constexpr std::string_view Kind = "KIND";           // the model kind an approximated entity stands for
inline constexpr std::string_view Drawing = "DRAWING";     // 1071: position of the entity's drawing
inline constexpr std::string_view Size = "SIZE";           // 1040, 1040: fixed insert size
inline constexpr std::string_view Filled = "FILLED";       // 1070: polygon filled
inline constexpr std::string_view Flags = "FLAGS";         // 1071: 3D face flags beyond the edges
inline constexpr std::string_view Image = "IMAGE";         // 1000 file, 1071 width, 1071 height, 1010 insert,
                                                           // 1040 scale x, 1040 scale y, 1040 rotation
inline constexpr std::string_view Radii = "RADII";         // 1040, 1040: ellipse radii in the model's order
inline constexpr std::string_view Placement = "PLACEMENT"; // 1040 x 3: image pixel sizes and rotation, exact
inline constexpr std::string_view Width = "WIDTH";
inline constexpr std::string_view Part = "PART";     // 1071 index, 1071 count: a triangulation written in parts
inline constexpr std::string_view RefPnt = "REFPNT"; // 1010: a point cloud's reference point
inline constexpr std::string_view DimVars =
    "DIMVARS"; // pairs 1070 code, 1040 value: style fields R12 lacks         // 1040: 3D polyline width
inline constexpr std::string_view Ellipse = "ELLIPSE"; // 1040 x 8: centre, radii, rotation, parameters
inline constexpr std::string_view InBlock = "INBLOCK"; // 1040 x 5: an attribute's point, rotation, height, exact
} // namespace xkey

// Values of xkey::Kind.
namespace xkind {
inline constexpr std::string_view FixedInsert = "FIXEDINSERT";
inline constexpr std::string_view Polygon = "POLYGON";
inline constexpr std::string_view Triangulation = "TRIANGULATION";
inline constexpr std::string_view Image = "IMAGE";
inline constexpr std::string_view Ellipse = "ELLIPSE";
inline constexpr std::string_view PointCloud = "POINTCLOUD"; // an insert of a block of its points
} // namespace xkind

// DXF line weights in hundredths of a millimetre, by the model's width code 0 to 23.
inline constexpr std::int16_t kLineWeights[] = {0,  5,  9,  13, 15, 18,  20,  25,  30,  35,  40,  50,
                                                53, 60, 70, 80, 90, 100, 106, 120, 140, 158, 200, 211};
enumLineWidth LineWidthOfWeight(std::int64_t weight) noexcept;
std::int16_t WeightOfLineWidth(enumLineWidth width) noexcept;

// The nearest palette index (1 to 255) of a true colour 0xRRGGBB.
std::int16_t NearestColorIndex(std::uint32_t rgb);

// One dimension variable: its name in the header, its group code in styles and overrides, and the field.
struct DimVarRow
{
    enum class Kind
    {
        Double,
        UInt32,
        UInt16,
        UInt8,
        Zeros,     // zero suppression, ours against DXF's bits
        Separator, // decimal separator as a character code
        LinearFmt, // ours 0 scientific, 1 decimal; DXF 1 and 2
    };
    std::string_view name;
    int code;
    Kind kind;
    double TDimStyle::*dbl = nullptr;
    std::uint32_t TDimStyle::*u32 = nullptr;
    std::uint16_t TDimStyle::*u16 = nullptr;
    std::uint8_t TDimStyle::*u8 = nullptr;
    bool modern = false; // not in version 12
};
std::span<const DimVarRow> DimVarRows();

// A value of a row as the file writes it, and back.
double DimVarValue(const DimVarRow& row, const TDimStyle& style);
void SetDimVarValue(const DimVarRow& row, TDimStyle& style, double value);

} // namespace qor::dxf
