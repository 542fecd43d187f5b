/*
 * Stores a named coordinate system and supplies the copy, assign and compare steps that the base
 * item's mementos call.
 */
#include "platform/model/tables/CUcs.h"

namespace qor {

krt::Ref<CUcs> CUcs::Create(const krt::String& name, const krt::geom::CRightRefSys& refSys)
{
    return krt::Ref<CUcs>::Adopt(new CUcs(name, refSys));
}

void CUcs::SetRefSys(const krt::geom::CRightRefSys& refSys)
{
    // Announces even when the same system is set again, as no comparison is made.
    m_refSys = refSys;
    AnnounceChange();
}

krt::Ref<ITableItem> CUcs::NewCopy() const
{
    return krt::Ref<ITableItem>::Adopt(new CUcs(*this));
}

void CUcs::AssignValues(const ITableItem& other)
{
    m_refSys = static_cast<const CUcs&>(other).m_refSys;
}

bool CUcs::EqualValues(const ITableItem& other) const
{
    // Equality is exact on origin and all three axes, with no tolerance.
    const auto& ucs = static_cast<const CUcs&>(other).m_refSys;
    return m_refSys.GetOrigin() == ucs.GetOrigin() && m_refSys.GetXAxis() == ucs.GetXAxis() &&
           m_refSys.GetYAxis() == ucs.GetYAxis() && m_refSys.GetZAxis() == ucs.GetZAxis();
}

} // namespace qor
