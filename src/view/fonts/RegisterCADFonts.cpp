/*
 * Fills the model's font table in a fixed order, vector fonts, then TrueType families, then a
 * placeholder if nothing else was registered, and picks the default. RegisterCADFonts gathers the
 * folder and the families for RegisterCADFontsFrom; CreateCADFont later looks names up in the same
 * table.
 */
#include "view/fonts/RegisterCADFonts.h"

#include "platform/kit/SpecialFolders.h"
#include "platform/model/fonts/CFontTable.h"
#include "view/fonts/CFontFoo.h"
#include "view/fonts/CFontTruetype.h"
#include "view/fonts/CFontVect.h"

#include <QFontDatabase>
#include <QGuiApplication>

namespace view {

krt::String FontsFolder()
{
    krt::String folder;
    krt::FGetSpecialFolderPathAndSubDir(static_cast<int>(krt::SpecialFolder::Data), "Fonts", folder);
    return folder;
}

std::vector<krt::String> SystemTrueTypeFamilies()
{
    std::vector<krt::String> families;
    if (!QGuiApplication::instance())
        return families;
    for (const QString& family : QFontDatabase::families(QFontDatabase::Latin))
        if (QFontDatabase::isScalable(family))
            families.emplace_back(family.toStdString());
    return families;
}

std::vector<krt::Ref<IFontQUOR>> RegisterCADFontsFrom(const krt::String& folder,
                                                      std::span<const krt::String> trueTypeFamilies)
{
    qor::CFontTable& table = qor::CFontTable::GetInstance();
    std::vector<krt::Ref<IFontQUOR>> registered;
    // A plain pointer is enough, because registered holds a reference to the font until the
    // function returns.
    IFontQUOR* candidate = nullptr;
    for (std::size_t i = 0; i < kVectorFontNames.size(); ++i) {
        const krt::String name(kVectorFontNames[i]);
        krt::Ref<IFontQUOR> font;
        try {
            font = krt::MakeRef<CFontVect>(name, krt::String(folder.view()) + "\\" + name + ".vf2");
        } catch (const CFontVect::fontFileError&) {
            continue; // the system simply offers fewer fonts
        }
        // The first vector font that loads becomes the candidate: when "Txt" cannot be read,
        // "SanSerif" takes its place.
        if (i == 0 || !candidate)
            candidate = font.get();
        table.Add(font.get());
        registered.push_back(std::move(font));
    }
    for (const krt::String& family : trueTypeFamilies) {
        // Constructing the font measures nothing, so a long list of families costs little here.
        auto font = krt::MakeRef<CFontTruetype>(family);
        table.Add(font.get());
        registered.push_back(std::move(font));
    }

    // Without a candidate no vector font was loaded, so the search below sees TrueType families
    // only.
    IFontQUOR* chosen = candidate;
    if (!chosen) {
        // The last font called "txt" in any case, else the first registered.
        for (const auto& font : registered)
            if (font->GetName().EqualsIgnoreCase("txt"))
                chosen = font.get();
        if (!chosen && !registered.empty())
            chosen = registered.front().get();
    }
    // Reached only when registered is empty; the placeholder makes sure that SetDefault gets a
    // font.
    if (!chosen) {
        auto placeholder = krt::MakeRef<CFontFoo>(krt::String("Txt"));
        table.Add(placeholder.get());
        chosen = placeholder.get();
        registered.push_back(std::move(placeholder));
    }
    table.SetDefault(chosen);
    return registered;
}

void RegisterCADFonts()
{
    const std::vector<krt::String> families = SystemTrueTypeFamilies();
    RegisterCADFontsFrom(FontsFolder(), families);
}

IFontQUOR* CreateCADFont(const char* name)
{
    const qor::CFontTable& table = qor::CFontTable::GetInstance();
    qor::ICADFont* font = table.Get(name ? name : "");
    if (!font)
        font = table.GetDefault();
    // The table hands out the model's font type, so the result is also null for a font that is not
    // an IFontQUOR.
    return dynamic_cast<IFontQUOR*>(font);
}

} // namespace view
