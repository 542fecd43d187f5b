#pragma once

#include "palette/extract/CQUORPropExtractor.h"
#include "platform/model/entities/CEntBlockInsert.h"

#include <vector>

// What inserts and fixed inserts share: the block's name and one row per attribute whose tag has an id in
// the type set's id maker (the first extractor of a listing makes the ids, the others find them).
class CQUOREntInsertBasePropExtractor : public CQUOREntPropExtractor
{
public:
    CQUOREntInsertBasePropExtractor(CQUOR* document, CQUORPropertyTypes* types, qor::CEnt* insert);

    // "Nome" and the attribute rows, whatever the user type grants.
    void ExchangeBlockRows(krt::CPropertyExchange& exchange);

    struct TAttribRow
    {
        std::uint32_t position; // among the insert's attributes
        std::int32_t id;
    };

protected:
    qor::CEntBlockInsert& Insert() const { return static_cast<qor::CEntBlockInsert&>(*m_ent); }

private:
    std::vector<TAttribRow> m_attribs; // ascending ids
};

// A block insert: position, scales and rotation.
class CQUOREntInsertPropExtractor final
    : public TEntKindPropExtractor<CQUOREntInsertPropExtractor, qor::CEntInsert, CQUOREntInsertBasePropExtractor>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    void Exchange(krt::CPropertyExchange& exchange) override;
    static std::span<const TPropertyRow<CQUOREntInsertPropExtractor>> Rows();
};

// A fixed insert: position, its size in pixels and rotation.
class CQUOREntFixedInsertPropExtractor final
    : public TEntKindPropExtractor<CQUOREntFixedInsertPropExtractor, qor::CEntFixedInsert,
                                   CQUOREntInsertBasePropExtractor>
{
public:
    using TEntKindPropExtractor::TEntKindPropExtractor;
    void Exchange(krt::CPropertyExchange& exchange) override;
    static std::span<const TPropertyRow<CQUOREntFixedInsertPropExtractor>> Rows();
};
