#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <string>
#include <unordered_map>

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

private:
    CFontTable() = default;
    std::unordered_map<std::string, krt::Ref<ICADFont>> m_fonts;
    krt::Ref<ICADFont> m_default;
};

} // namespace qor
