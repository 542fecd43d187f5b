#include "platform/model/fonts/CFontTable.h"

#include "platform/model/fonts/ICADFont.h"

#include <algorithm>

namespace qor {

namespace {

// Every text asks for its style's font when it is measured and drawn: a name in ASCII, as font file names are,
// is lowered byte by byte, without a character mapping or (for a short name) any allocation.
std::string Key(std::string_view name)
{
    if (std::any_of(name.begin(), name.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; }))
        return krt::String(name).ToLower().str();
    std::string key(name);
    for (char& c : key)
        if (c >= 'A' && c <= 'Z')
            c = static_cast<char>(c - 'A' + 'a');
    return key;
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
