#pragma once

#include "platform/model/entities/CModifyingEnt.h"
#include "platform/model/entities/TEntKind.h"

#include <memory>

namespace krt {
class CPntCld;
}

namespace qor {

// A point cloud entity: the cloud (reference point, relative points, level-of-detail tree, per-point
// selection and deletion) is the geometry layer's; the entity owns one and copies it deeply.
class CEntPntCld final : public TEntKind<CEntPntCld, CEnt, EntType::PointCloud>
{
public:
    // Null while the entity has no cloud.
    const krt::CPntCld* GetPntCld() const noexcept { return m_cloud.get(); }
    // Takes the cloud over.
    void SetPntCld(std::unique_ptr<krt::CPntCld> cloud);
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
    krt::CPntCld* MutablePntCld() noexcept { return m_cloud.get(); }

    std::unique_ptr<krt::CPntCld> m_cloud;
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
