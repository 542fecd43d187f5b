#include "platform/model/tables/CDimStyle.h"

#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CStyle.h"

namespace qor {

krt::Ref<CDimStyle> CDimStyle::Create(const krt::String& name, const TDimStyle& data, std::uint32_t flags)
{
    return krt::Ref<CDimStyle>::Adopt(new CDimStyle(name, data, flags));
}

CDimStyle::CDimStyle(const krt::String& name, const TDimStyle& data, std::uint32_t flags)
    : ITableItem(name, flags), m_data(data)
{
    HoldItems();
}

CDimStyle::CDimStyle(const CDimStyle& other) : ITableItem(other), IDimStyle(other), m_data(other.m_data)
{
    HoldItems();
}

CDimStyle::~CDimStyle() = default;

void CDimStyle::HoldItems()
{
    m_heldStyle = krt::Ref<CStyle>(m_data.textStyle);
    m_heldArrow1 = krt::Ref<CBlock>(m_data.arrowBlock1);
    m_heldArrow2 = krt::Ref<CBlock>(m_data.arrowBlock2);
}

void CDimStyle::CountItemUses(int delta) const
{
    for (ITableItem* item : {static_cast<ITableItem*>(m_data.textStyle), static_cast<ITableItem*>(m_data.arrowBlock1),
                             static_cast<ITableItem*>(m_data.arrowBlock2)})
        if (item)
            item->AddUse(delta);
}

void CDimStyle::SetData(const TDimStyle& data)
{
    if (data == m_data)
        return;
    if (CountsUses())
        CountItemUses(-1);
    m_data = data;
    HoldItems();
    if (CountsUses())
        CountItemUses(+1);
    AnnounceChange();
}

krt::Ref<ITableItem> CDimStyle::NewCopy() const
{
    return krt::Ref<ITableItem>::Adopt(new CDimStyle(*this));
}

void CDimStyle::AssignValues(const ITableItem& other)
{
    m_data = static_cast<const CDimStyle&>(other).m_data;
    HoldItems();
}

bool CDimStyle::EqualValues(const ITableItem& other) const
{
    return m_data == static_cast<const CDimStyle&>(other).m_data;
}

COverriddenDimStyle::COverriddenDimStyle() = default;

COverriddenDimStyle::COverriddenDimStyle(CDimStyle* base) : m_base(base)
{
    if (base)
        m_data = base->GetData();
}

COverriddenDimStyle::COverriddenDimStyle(CDimStyle* base, const TDimStyle& data) : m_base(base), m_data(data) {}
COverriddenDimStyle::COverriddenDimStyle(const COverriddenDimStyle& other) = default;
COverriddenDimStyle& COverriddenDimStyle::operator=(const COverriddenDimStyle& other) = default;
COverriddenDimStyle::~COverriddenDimStyle() = default;

void COverriddenDimStyle::SetBaseDimStyle(CDimStyle* base)
{
    m_base = krt::Ref<CDimStyle>(base);
}

bool COverriddenDimStyle::HasDataRedefined() const
{
    return m_base ? !(m_base->GetData() == m_data) : false;
}

} // namespace qor
