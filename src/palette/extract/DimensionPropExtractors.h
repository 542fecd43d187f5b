#pragma once

#include "palette/extract/CQUORPropExtractor.h"
#include "platform/model/entities/CEntDimension.h"

// The rows every dimension shares: its style and, field by field, the style values it carries. A change of
// a value never changes the style: it becomes an override stored on the dimension.
class CQUOREntDimensionPropExtractor : public CQUOREntPropExtractor
{
public:
    using CQUOREntPropExtractor::CQUOREntPropExtractor;
    void Exchange(krt::CPropertyExchange& exchange) override;
    qor::CEntDimension& Dim() const { return static_cast<qor::CEntDimension&>(*m_ent); }
    static std::span<const TPropertyRow<CQUOREntDimensionPropExtractor>> Rows();
};

// Rotated and aligned dimensions add their primary units.
class CQUOREntDimensionLinearAndAlignedPropExtractor final
    : public TEntKindPropExtractor<CQUOREntDimensionLinearAndAlignedPropExtractor, qor::CEntDimension,
                                   CQUOREntDimensionPropExtractor>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    static std::span<const TPropertyRow<CQUOREntDimensionLinearAndAlignedPropExtractor>> Rows();
};

// Three-point angular dimensions add their angular units.
class CQUOREntDimensionAngularPropExtractor final
    : public TEntKindPropExtractor<CQUOREntDimensionAngularPropExtractor, qor::CEntDimension,
                                   CQUOREntDimensionPropExtractor>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    static std::span<const TPropertyRow<CQUOREntDimensionAngularPropExtractor>> Rows();
};

// The zero-suppression code of a pair of flags (0 both, 1 none, 2 trailing only, 3 leading only) and back.
bool SuppressesLeadingZeros(std::uint32_t code);
bool SuppressesTrailingZeros(std::uint32_t code);
std::uint32_t ZeroSuppressionCode(bool leading, bool trailing);
