#pragma once

#include "platform/geometry/PntCld.h"
#include "platform/kit/Ref.h"
#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/entities/TEntKind.h"

namespace qor {

// A point cloud entity: the cloud (reference point, relative points, level-of-detail tree, per-point
// selection and deletion) is the geometry layer's; the entity holds its own and copies it deeply, so that a
// memento or clone never shares the points that a later edit changes.
class CEntPntCld final : public TEntKind<CEntPntCld, CEnt, EntType::PointCloud>
{
public:
    // Null while the entity has no cloud.
    const krt::CPntCld* GetPntCld() const noexcept { return m_cloud.get(); }
    // Takes the cloud (the entity's own from now on).
    void SetPntCld(krt::Ref<krt::CPntCld> cloud);
    // Changes the cloud in place (selection, deletion) inside one announced change.
    template <class Edit>
    void EditPntCld(Edit edit);

private:
    friend class TEntKind<CEntPntCld, CEnt, EntType::PointCloud>;
    friend class CObjectFactory;
    CEntPntCld();
    CEntPntCld(const CEntPntCld& other);
    ~CEntPntCld() override;
    void AssignValues(const CEntPntCld& other);
    bool EqualValues(const CEntPntCld& other) const;

    krt::Ref<krt::CPntCld> m_cloud;
};

template <class Edit>
void CEntPntCld::EditPntCld(Edit edit)
{
    if (!m_cloud)
        return;
    CModifyingEnt scope(*this);
    edit(*m_cloud);
}

} // namespace qor
