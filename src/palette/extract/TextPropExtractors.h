#pragma once

#include "palette/extract/CQUORPropExtractor.h"
#include "platform/model/entities/CEntText.h"

// A single-line text: its string, style, justification, shape and position.
class CQUOREntTextPropExtractor : public TEntKindPropExtractor<CQUOREntTextPropExtractor, qor::CEntTextBase>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    static std::span<const TPropertyRow<CQUOREntTextPropExtractor>> Rows();
};

// An attribute definition: its tag, prompt and default value, then the text's rows but the string.
class CQUOREntAttdefPropExtractor final
    : public TEntKindPropExtractor<CQUOREntAttdefPropExtractor, qor::CEntAttdef, CQUOREntPropExtractor>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    static std::span<const TPropertyRow<CQUOREntAttdefPropExtractor>> Rows();
};

// Brings a rotation into [0, 2 pi) by whole turns.
double WrapTextRotation(double angle);
