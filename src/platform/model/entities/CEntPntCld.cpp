/*
 * Makes the entity own its points: copying and assigning duplicate the cloud, and comparing looks
 * at the points rather than the pointers. SetPntCld instead keeps the very cloud it is handed and
 * sees to its tree.
 */
#include "platform/model/entities/CEntPntCld.h"

namespace qor {

namespace {

krt::Ref<krt::CPntCld> DeepCopy(const krt::Ref<krt::CPntCld>& cloud)
{
    // Adopt takes over the newly allocated copy; a null cloud stays null.
    return cloud ? krt::Ref<krt::CPntCld>::Adopt(new krt::CPntCld(*cloud)) : krt::Ref<krt::CPntCld>();
}

bool SamePoints(const krt::CPntCld& a, const krt::CPntCld& b)
{
    // Equal totals come first: they spare the point loop, and they let one index serve both
    // clouds.
    if (a.GetRefPnt() != b.GetRefPnt() || a.GetNumPnts() != b.GetNumPnts() || a.GetNumSelPnts() != b.GetNumSelPnts() ||
        a.GetNumLivePnts() != b.GetNumLivePnts())
        return false;
    for (std::uint32_t i = 0; i < a.GetNumPnts(); ++i)
        if (a.GetRelPnt(i) != b.GetRelPnt(i) || a.GetColor(i) != b.GetColor(i) ||
            a.IsPntSelected(i) != b.IsPntSelected(i) || a.IsPntDeleted(i) != b.IsPntDeleted(i))
            return false;
    return true;
}

} // namespace

CEntPntCld::CEntPntCld() = default;
CEntPntCld::CEntPntCld(const CEntPntCld& other) : TEntKind(other), m_cloud(DeepCopy(other.m_cloud)) {}
CEntPntCld::~CEntPntCld() = default;

void CEntPntCld::SetPntCld(krt::Ref<krt::CPntCld> cloud)
{
    CModifyingEnt scope(*this);
    m_cloud = std::move(cloud);
    // Drawing, picking and snapping walk the tree: a cloud handed over without one gets it here.
    if (m_cloud && !m_cloud->IsTreeValid())
        m_cloud->ComputeTree();
}

void CEntPntCld::AssignValues(const CEntPntCld& other)
{
    m_cloud = DeepCopy(other.m_cloud);
}

bool CEntPntCld::EqualValues(const CEntPntCld& other) const
{
    // With either side null, the result is true only when both are.
    if (!m_cloud || !other.m_cloud)
        return m_cloud == other.m_cloud;
    return SamePoints(*m_cloud, *other.m_cloud);
}

} // namespace qor
