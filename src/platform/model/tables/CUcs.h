#pragma once

#include "platform/geometry/RefSys.h"
#include "platform/kit/Ref.h"
#include "platform/model/tables/CTableImp.h"

namespace qor {

// A named user coordinate system (right-handed).
class CUcs final : public ITableItem
{
public:
    static krt::Ref<CUcs> Create(const krt::String& name, const krt::geom::CRightRefSys& refSys);
    // The system at the origin with the X axis and the Y axis (made orthogonal to X), as the predefined ones.
    static krt::Ref<CUcs> Create(const krt::String& name, const krt::geom::PNT_3D& origin,
                                 const krt::geom::VECTOR_3D& xAxis, const krt::geom::VECTOR_3D& yAxis)
    {
        return Create(name, krt::geom::CRightRefSys(origin, xAxis, yAxis));
    }

    const krt::geom::CRightRefSys& GetRefSys() const noexcept { return m_refSys; }
    void SetRefSys(const krt::geom::CRightRefSys& refSys);

protected:
    krt::Ref<ITableItem> NewCopy() const override;
    void AssignValues(const ITableItem& other) override;
    bool EqualValues(const ITableItem& other) const override;

private:
    CUcs(const krt::String& name, const krt::geom::CRightRefSys& refSys) : ITableItem(name), m_refSys(refSys) {}
    CUcs(const CUcs& other) = default;

    krt::geom::CRightRefSys m_refSys;
};

class CUcsTable final : public TTable<CUcs>
{
public:
    explicit CUcsTable(CData* data) : TTable(data, false) {}
};

} // namespace qor
