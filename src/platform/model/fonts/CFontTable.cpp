#include "platform/model/fonts/CFontTable.h"

#include "platform/model/fonts/ICADFont.h"

#include <algorithm>

namespace qor {

namespace {

std::string Key(std::string_view name)
{
    return krt::String(name).ToLower().str();
}

} // namespace

CFontTable& CFontTable::GetInstance()
{
    static CFontTable table;
    return table;
}

void CFontTable::Add(ICADFont* font)
{
    if (!font)
        return;
    krt::Ref<ICADFont>& slot = m_fonts[Key(font->GetName())];
    if (slot)
        std::replace(m_order.begin(), m_order.end(), slot.get(), font);
    else
        m_order.push_back(font);
    slot = krt::Ref<ICADFont>(font);
    if (!m_default)
        m_default = krt::Ref<ICADFont>(font);
}

ICADFont* CFontTable::Get(std::string_view fileName) const
{
    const auto found = m_fonts.find(Key(fileName));
    return found == m_fonts.end() ? nullptr : found->second.get();
}

ICADFont* CFontTable::GetDefault() const
{
    return m_default.get();
}

void CFontTable::SetDefault(ICADFont* font)
{
    m_default = krt::Ref<ICADFont>(font);
}

void CFontTable::RemoveAll()
{
    m_order.clear();
    m_fonts.clear();
    m_default.reset();
}

} // namespace qor
