// qor-fontgen: writes the eleven vector fonts of the library from the Hershey stroke data.
//   qor-fontgen HERSHEY_FOLDER OUTPUT_FOLDER
// The fonts are part of the build, never edited by hand; this table decides which set each one is made of.
#include "FontBuilder.h"
#include "HersheyFont.h"

#include <exception>
#include <filesystem>
#include <iostream>

namespace {

// Name, Hershey set, stroke weight, fixed pitch.
const fontgen::FontStyle kFonts[] = {
    {"Txt", "futural", 1, false},      // the plainest single-stroke sans, the default font
    {"SanSerif", "futuram", 2, false}, // the same sans in double strokes
    {"Gothic", "gothiceng", 2, false}, // blackletter
    {"Triplex", "rowmant", 3, false},  // roman with serifs, triple strokes
    {"Bold", "timesrb", 3, false},     // heavy serif roman
    {"Simplex", "rowmans", 1, false},  // single-stroke roman
    {"Script", "scripts", 1, false},   // single-stroke cursive
    {"Euro", "rowmand", 2, false},     // double-stroke sans of European drafting
    {"Lcom", "timesr", 2, false},      // light serif roman
    {"Tscr", "scriptc", 2, false},     // double-stroke cursive
    {"Mono", "rowmans", 1, true},      // single-stroke roman in equal cells
};

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::cerr << "usage: qor-fontgen HERSHEY_FOLDER OUTPUT_FOLDER\n";
        return 2;
    }
    const std::filesystem::path data = argv[1];
    const std::filesystem::path output = argv[2];
    try {
        std::filesystem::create_directories(output);
        for (const fontgen::FontStyle& style : kFonts) {
            const fontgen::HersheyFont set(data / (std::string(style.hershey) + ".jhf"));
            const render::VectorFont font = render::VectorFont::Encode(fontgen::FontBuilder(style, set).Build());
            font.Write(output / (std::string(style.name) + ".vf2"));
        }
    } catch (const std::exception& e) {
        std::cerr << "qor-fontgen: " << e.what() << '\n';
        return 1;
    }
    return 0;
}
