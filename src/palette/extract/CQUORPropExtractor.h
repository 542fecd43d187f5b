#pragma once

#include "palette/extract/PropertyFlags.h"
#include "palette/types/CQUORPropertyTypes.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/RefSys.h"
#include "platform/window/propertygrid/IPropExtractor.h"
#include "resources/strings/Str.h"

#include <array>
#include <cstdint>
#include <optional>
#include <span>

class CQUOR;
namespace qor {
class CEnt;
class CQuorUserType;
} // namespace qor

// A row of an extractor's table: what it lists (label 0: answered but not listed, as the whole point that
// component rows belong to) and how it reads and writes its value. X is the extractor class.
template <class X>
struct TPropertyRow
{
    std::int32_t id = 0;
    qor::Str label{};
    PropType type = PropType::Dist;
    std::uint32_t flags = 0;
    std::uint32_t right = 0; // what the entity's user type must grant; 0 nothing
    krt::CPolyValue (*get)(const X&) = nullptr;
    void (*set)(X&, const krt::CPolyValue&) = nullptr; // null: the row writes nothing
    bool (*offered)(const X&) = nullptr;               // a further condition of the extractor's
    krt::CPolyValue (*range)(const X&) = nullptr;      // the limits of a PROPF_RANGE row
    std::uint32_t (*moreFlags)(const X&) = nullptr;    // flags that depend on the entity, added when listed
};

constexpr qor::Str kUnlisted{};

// Joins row tables into one.
template <class Row, std::size_t... N>
constexpr auto ConcatRows(const std::array<Row, N>&... parts)
{
    std::array<Row, (N + ...)> all{};
    std::size_t at = 0;
    ((std::copy(parts.begin(), parts.end(), all.begin() + static_cast<std::ptrdiff_t>(at)), at += N), ...);
    return all;
}

// The base of the palette's and quick select's extractors: the document and the shared value types, and the
// one routine that answers a request from a row table.
class CQUORPropExtractor : public krt::IPropExtractor
{
public:
    CQUORPropExtractor(CQUOR* document, CQUORPropertyTypes* types) : m_document(document), m_types(types) {}

    CQUOR& Doc() const noexcept { return *m_document; }
    CQUORPropertyTypes& Types() const noexcept { return *m_types; }
    // The document's current user coordinate system, in which points and vectors are shown.
    const krt::geom::CRightRefSys& Ucs() const;

    // One component (0, 1, 2) of a point already turned into the rows' system: GetValue writes it (false),
    // SetValue reads it into the point (true: the caller writes the point back); false for anything else.
    static bool ExchangeCoordinate(krt::CPropertyExchange& exchange, krt::geom::PNT_3D& point, unsigned index);

    // A point or vector travels as an array of three doubles, X, Y, Z.
    static krt::CPolyValue PointValue(const krt::geom::PNT_3D& point);
    static std::optional<krt::geom::PNT_3D> PointOf(const krt::CPolyValue& value);
    static double& Component(krt::geom::PNT_3D& point, int axis);

protected:
    // Answers the request from the rows, in their order: each row whose right the user type grants (and
    // whose own condition holds) is listed, or read, written or asked for its range when the id is its.
    // True when a row answered.
    template <class X>
    static bool AnswerRows(X& self, krt::CPropertyExchange& exchange, std::span<const TPropertyRow<X>> rows);

    CQUOR* m_document;
    CQUORPropertyTypes* m_types;
};

// The document's current settings, shown when nothing is selected.
class CQUORNoEntPropExtractor final : public CQUORPropExtractor
{
public:
    using CQUORPropExtractor::CQUORPropExtractor;
    void Exchange(krt::CPropertyExchange& exchange) override;
    static bool Can(std::uint32_t) { return true; }
};

// The rows every entity shares (drawing, colour, layer, linetype, scales, width, thickness), each as its
// user type permits.
class CQUOREntPropExtractor : public CQUORPropExtractor
{
public:
    CQUOREntPropExtractor(CQUOR* document, CQUORPropertyTypes* types, qor::CEnt* ent);
    void Exchange(krt::CPropertyExchange& exchange) override;

    qor::CEnt* GetEnt() const noexcept { return m_ent; }
    qor::CQuorUserType* GetUserType() const noexcept { return m_userType; }
    bool Can(std::uint32_t right) const;

    // The ids of the rows every entity shares (drawing to thickness); no kind has rows of its own under them.
    static constexpr bool IsCommonRowId(std::int32_t id) noexcept { return id >= 0x400001 && id <= 0x400008; }

protected:
    qor::CEnt* m_ent;
    qor::CQuorUserType* m_userType;
};

// The extractor of one entity kind: the common rows, then the kind's table (Self::Rows()).
template <class Self, class Ent, class Base = CQUOREntPropExtractor>
class TEntKindPropExtractor : public Base
{
public:
    using Base::Base;
    Ent& Entity() const { return static_cast<Ent&>(*this->GetEnt()); }
    void Exchange(krt::CPropertyExchange& exchange) override
    {
        Base::Exchange(exchange);
        // The base alone answers a common row: a palette reading a large selection asks for them most.
        if (exchange.mode != krt::AddToTable && CQUOREntPropExtractor::IsCommonRowId(exchange.id))
            return;
        CQUORPropExtractor::AnswerRows(static_cast<Self&>(*this), exchange, Self::Rows());
    }

    friend class CQUORPropExtractor;
};

template <class X>
bool CQUORPropExtractor::AnswerRows(X& self, krt::CPropertyExchange& exchange, std::span<const TPropertyRow<X>> rows)
{
    for (const TPropertyRow<X>& row : rows) {
        if (exchange.mode != krt::AddToTable && exchange.id != row.id)
            continue;
        if ((row.right && !self.Can(row.right)) || (row.offered && !row.offered(self)))
            continue;
        switch (exchange.mode) {
        case krt::AddToTable:
            if (row.label != kUnlisted)
                DoAddPropertyToTable(exchange, row.id, static_cast<std::uint32_t>(row.label),
                                     &self.Types().Get(row.type),
                                     row.flags | (row.moreFlags ? row.moreFlags(self) : 0));
            break;
        case krt::GetValue:
            if (row.get)
                exchange.value = row.get(self);
            return true;
        case krt::SetValue:
            if (row.set && !(row.flags & PROPF_READONLY))
                row.set(self, exchange.value);
            return true;
        case krt::GetRange:
            if (row.range)
                exchange.value = row.range(self);
            return true;
        }
    }
    return false;
}

// --- the component pattern of points: the whole point in world coordinates under one id, its components in
// the current UCS under the next three.

template <class X, krt::geom::PNT_3D (*Get)(const X&)>
krt::CPolyValue WorldPointValue(const X& x)
{
    return CQUORPropExtractor::PointValue(Get(x));
}

template <class X, void (*Set)(X&, const krt::geom::PNT_3D&)>
void SetWorldPoint(X& x, const krt::CPolyValue& value)
{
    if (const std::optional<krt::geom::PNT_3D> point = CQUORPropExtractor::PointOf(value))
        Set(x, *point);
}

template <class X, krt::geom::PNT_3D (*Get)(const X&), int Axis>
krt::CPolyValue UcsComponent(const X& x)
{
    krt::geom::PNT_3D point = x.Ucs().ToRefSys(Get(x));
    return krt::CPolyValue(CQUORPropExtractor::Component(point, Axis));
}

template <class X, krt::geom::PNT_3D (*Get)(const X&), void (*Set)(X&, const krt::geom::PNT_3D&), int Axis>
void SetUcsComponent(X& x, const krt::CPolyValue& value)
{
    krt::geom::PNT_3D point = x.Ucs().ToRefSys(Get(x));
    CQUORPropExtractor::Component(point, Axis) = value.GetDoubleValue();
    Set(x, x.Ucs().ToWorld(point));
}

// A vector (a world direction) shown in the current UCS, read-only.
template <class X, krt::geom::VECTOR_3D (*Get)(const X&)>
krt::CPolyValue UcsVectorValue(const X& x)
{
    return CQUORPropExtractor::PointValue(x.Ucs().VectorToRefSys(Get(x)));
}

template <class X, krt::geom::VECTOR_3D (*Get)(const X&), int Axis>
krt::CPolyValue UcsVectorComponent(const X& x)
{
    krt::geom::PNT_3D vector = x.Ucs().VectorToRefSys(Get(x));
    return krt::CPolyValue(CQUORPropExtractor::Component(vector, Axis));
}

// The four rows of a point: the whole point (id) and its components (id + 1 to id + 3) with the flags.
template <class X, krt::geom::PNT_3D (*Get)(const X&), void (*Set)(X&, const krt::geom::PNT_3D&)>
constexpr std::array<TPropertyRow<X>, 4> PointRows(std::int32_t id, qor::Str x, qor::Str y, qor::Str z,
                                                   std::uint32_t flags, std::uint32_t right)
{
    return {{
        {id, kUnlisted, PropType::Dist, 0, right, WorldPointValue<X, Get>, SetWorldPoint<X, Set>},
        {id + 1, x, PropType::Dist, flags | PROPF_COORD_X, right, UcsComponent<X, Get, 0>,
         SetUcsComponent<X, Get, Set, 0>},
        {id + 2, y, PropType::Dist, flags | PROPF_COORD_Y, right, UcsComponent<X, Get, 1>,
         SetUcsComponent<X, Get, Set, 1>},
        {id + 3, z, PropType::Dist, flags | PROPF_COORD_Z, right, UcsComponent<X, Get, 2>,
         SetUcsComponent<X, Get, Set, 2>},
    }};
}

// The same rows of a point that is shown only.
template <class X, krt::geom::PNT_3D (*Get)(const X&)>
constexpr std::array<TPropertyRow<X>, 4> ReadOnlyPointRows(std::int32_t id, qor::Str x, qor::Str y, qor::Str z,
                                                           std::uint32_t right)
{
    return {{
        {id, kUnlisted, PropType::Dist, 0, right, WorldPointValue<X, Get>, nullptr},
        {id + 1, x, PropType::Dist, PROPF_READONLY | PROPF_COORD_X, right, UcsComponent<X, Get, 0>, nullptr},
        {id + 2, y, PropType::Dist, PROPF_READONLY | PROPF_COORD_Y, right, UcsComponent<X, Get, 1>, nullptr},
        {id + 3, z, PropType::Dist, PROPF_READONLY | PROPF_COORD_Z, right, UcsComponent<X, Get, 2>, nullptr},
    }};
}

// The four rows of a read-only vector shown in the current UCS.
template <class X, krt::geom::VECTOR_3D (*Get)(const X&)>
constexpr std::array<TPropertyRow<X>, 4> VectorRows(std::int32_t id, qor::Str x, qor::Str y, qor::Str z,
                                                    std::uint32_t right)
{
    return {{
        {id, kUnlisted, PropType::Dist, 0, right, UcsVectorValue<X, Get>, nullptr},
        {id + 1, x, PropType::Dist, PROPF_READONLY | PROPF_COORD_X, right, UcsVectorComponent<X, Get, 0>, nullptr},
        {id + 2, y, PropType::Dist, PROPF_READONLY | PROPF_COORD_Y, right, UcsVectorComponent<X, Get, 1>, nullptr},
        {id + 3, z, PropType::Dist, PROPF_READONLY | PROPF_COORD_Z, right, UcsVectorComponent<X, Get, 2>, nullptr},
    }};
}

// A double and a text as values.
inline krt::CPolyValue DoubleValue(double value)
{
    return krt::CPolyValue(value);
}
