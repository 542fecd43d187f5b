#pragma once

#include "platform/kit/String.h"
#include "platform/model/tables/CDimStyle.h"

#include <cstdint>

namespace qor {

class CBlock;
class CData;
class CEntDimension;
class CObjectFactory;

// Fills block (private, emptied first) with the dimension's picture, in world coordinates relative to the
// origin: extension lines, the dimension line or arc, the arrowheads (as inserts of arrow blocks) and the
// text, all from the effective style's fields.
void BuildDimensionBlock(const CEntDimension& dimension, CBlock& block, CObjectFactory* factory);

// A measured value as the style shows it: linear scale, rounding to the increment, precision, decimal
// separator, zero suppression, prefix and suffix; angles (radians in) in the style's angular format, with
// its precision, zero suppression and the decimal separator (prefix and suffix are units of lengths).
krt::String FormatDimLinearValue(double value, const TDimStyle& style);
krt::String FormatDimAngularValue(double radians, const TDimStyle& style);

// The arrowhead type a block stands for: its predefined type when it is one of the arrowhead blocks (by
// name, or by what it draws: a file from elsewhere), arrowUserBlock for any other block, arrowClosedFilled
// for null.
IDimStyle::enumDimArrowType GetDimArrowBlockType(const CBlock* block);
// The block of a predefined arrowhead type in the document, made and added to the block table when missing;
// null for arrowClosedFilled (drawn without a block) and arrowUserBlock.
CBlock* VerifyPresentDimArrowBlockType(CData& data, IDimStyle::enumDimArrowType type);
// The block name of a predefined arrowhead type ("" for type 0).
krt::String GetDimArrowBlockName(IDimStyle::enumDimArrowType type);
// True for the arrowheads that cross the dimension line (ticks, oblique strokes, the integral, none): the
// dimension line then runs past the extension lines by the style's dimension-line extension.
bool UseExtendBeyondThickness(IDimStyle::enumDimArrowType type);

} // namespace qor
