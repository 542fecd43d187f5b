/*
 * Creates linetypes, edits their definition and keeps the use counts of the text styles their
 * patterns refer to. SetDashSeq and Copy both go through ReplaceDashes, which moves those counts,
 * whereas AssignValues leaves them to its caller. The kind is fixed at construction.
 */
#include "platform/model/tables/CLtype.h"

#include "platform/model/tables/CStyle.h"

#include <cmath>

namespace qor {

double CLtypeComplexDashSeq::GetPatternLength() const noexcept
{
    double length = 0.0;
    // Gaps are stored as negative lengths, hence the absolute value: 0.5, -0.25, 0 gives 0.75, not
    // 0.25.
    for (const ILtypeComplexDash& dash : m_dashes)
        length += std::abs(dash.GetLength());
    return length;
}

krt::Ref<CLtype> CLtype::Create(const krt::String& name, const krt::String& description,
                                const CLtypeComplexDashSeq& dashes, std::uint32_t flags)
{
    krt::Ref<CLtype> ltype = krt::Ref<CLtype>::Adopt(new CLtype(name, flags, Kind::Pattern));
    ltype->m_description = description;
    ltype->m_dashes = dashes;
    return ltype;
}

krt::Ref<CLtype> CLtype::CreateSpecial(Kind kind)
{
    static constexpr const char* kNames[] = {"", "CONTINUOUS", "BYLAYER", "BYBLOCK"};
    static constexpr const char* kDescriptions[] = {"", "Solid line", "", ""};
    // The kind's numeric value indexes both arrays, so their order must follow the enum: ByLayer
    // is 2 and picks "BYLAYER".
    const auto index = static_cast<std::size_t>(kind);
    krt::Ref<CLtype> ltype = krt::Ref<CLtype>::Adopt(new CLtype(kNames[index], 0, kind));
    ltype->m_description = kDescriptions[index];
    return ltype;
}

void CLtype::SetLtype(const krt::String& name, std::uint32_t flags, const krt::String& description)
{
    // A special linetype silently ignores the new name but still takes the flags and description.
    if (CanBeRenamed())
        SetName(name);
    SetFlags(flags);
    if (description != m_description) {
        m_description = description;
        AnnounceChange();
    }
}

void CLtype::SetDashSeq(const CLtypeComplexDashSeq& dashes)
{
    if (dashes == m_dashes)
        return;
    ReplaceDashes(dashes);
    AnnounceChange();
}

void CLtype::Copy(const CLtype& other)
{
    if (&other == this)
        return;
    m_description = other.m_description;
    ReplaceDashes(other.m_dashes);
    SetFlags(other.GetFlags());
    AnnounceChange();
}

void CLtype::ReplaceDashes(const CLtypeComplexDashSeq& dashes)
{
    // CountItemUses walks the current m_dashes, so the old uses have to go before the assignment
    // and the new ones come after it.
    if (CountsUses())
        CountItemUses(-1);
    m_dashes = dashes;
    if (CountsUses())
        CountItemUses(+1);
}

void CLtype::CountItemUses(int delta) const
{
    // Counts per text element, so a style used by two elements gets delta twice; plain dashes and
    // texts without a style are passed over.
    for (std::uint32_t i = 0; i < m_dashes.GetNoDashes(); ++i)
        if (const TEXT_3D* text = m_dashes.GetDash(i).GetText(); text && text->GetStyle())
            text->GetStyle()->AddUse(delta);
}

krt::Ref<ITableItem> CLtype::NewCopy() const
{
    return krt::Ref<ITableItem>::Adopt(new CLtype(*this));
}

void CLtype::AssignValues(const ITableItem& other)
{
    const auto& ltype = static_cast<const CLtype&>(other);
    m_description = ltype.m_description;
    m_dashes = ltype.m_dashes;
}

bool CLtype::EqualValues(const ITableItem& other) const
{
    const auto& ltype = static_cast<const CLtype&>(other);
    return m_kind == ltype.m_kind && m_description == ltype.m_description && m_dashes == ltype.m_dashes;
}

} // namespace qor
