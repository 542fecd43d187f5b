// Filling the model's font table at start-up, and finding a font by name for the host.
#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/String.h"
#include "view/fonts/IFontQUOR.h"

#include <array>
#include <span>
#include <string_view>
#include <vector>

namespace view {

// The vector fonts in registration order; each is the file "<name>.vf2" of the fonts folder.
inline constexpr std::array<std::string_view, 11> kVectorFontNames = {
    "Txt", "SanSerif", "Gothic", "Triplex", "Bold", "Simplex", "Script", "Euro", "Lcom", "Tscr", "Mono",
};

// The sub-folder "Fonts" of the installed data folder.
krt::String FontsFolder();
// The scalable families of the system that write Latin, as the font database lists them (none without a GUI
// application).
std::vector<krt::String> SystemTrueTypeFamilies();

// Registers the vector fonts of the fonts folder (a missing or damaged file is skipped), then the system's
// TrueType families, and sets the table's default font.
void RegisterCADFonts();
// The same from a given folder and list of families; answers the fonts registered, in order.
std::vector<krt::Ref<IFontQUOR>> RegisterCADFontsFrom(const krt::String& folder,
                                                      std::span<const krt::String> trueTypeFamilies);

// The registered font of that name (case ignored), else the table's default; null when the table is empty.
IFontQUOR* CreateCADFont(const char* name);

} // namespace view
