#pragma once

#include "palette/extract/CQUORPropExtractor.h"
#include "platform/model/entities/CEntHatch.h"
#include "platform/model/entities/CEntImage.h"

// A hatch: its pattern, the pattern's angle and scale, and its elevation; every change regenerates it.
class CQUOREntHatchPropExtractor final : public TEntKindPropExtractor<CQUOREntHatchPropExtractor, qor::CEntHatch>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    static std::span<const TPropertyRow<CQUOREntHatchPropExtractor>> Rows();
};

// A raster image: its placement, size, scale, file and whether it is shown.
class CQUOREntImagePropExtractor final : public TEntKindPropExtractor<CQUOREntImagePropExtractor, qor::CEntImage>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    static std::span<const TPropertyRow<CQUOREntImagePropExtractor>> Rows();
};
