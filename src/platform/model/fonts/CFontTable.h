#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <string>
#include <unordered_map>
#include <vector>

namespace qor {

class ICADFont;

// The fonts known to the process, by file name (case ignored); text styles find their font here. A
// process-wide singleton, emptied by shutdownCore.
class CFontTable
{
public:
    static CFontTable& GetInstance();

    // Registers the font under its file name, replacing one of the same name.
    void Add(ICADFont* font);
    // The font of that file name, or null.
    ICADFont* Get(std::string_view fileName) const;
    // The font used when a style's font is missing (the first added, unless set).
    ICADFont* GetDefault() const;
    void SetDefault(ICADFont* font);
    void RemoveAll();
    // The fonts in the order they were registered (a replaced font keeps its place).
    std::size_t Size() const noexcept { return m_order.size(); }
    ICADFont* operator[](std::size_t index) const { return m_order[index]; }

private:
    CFontTable() = default;
    std::unordered_map<std::string, krt::Ref<ICADFont>> m_fonts;
    std::vector<ICADFont*> m_order; // held by m_fonts
    krt::Ref<ICADFont> m_default;
};

} // namespace qor
