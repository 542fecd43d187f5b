/*
 * Runs font registration against a scratch folder and checks which fonts end up in the global
 * CFontTable, in what order, and which one is the default. Each test first fills the folder, then
 * calls Register with the TrueType family names it wants, and finally looks at the returned names
 * and the table. The table is a singleton, so the fixture empties it around every test, and a test
 * that registers twice must empty it in between.
 */
#include "FontsFixture.h"

#include "platform/model/fonts/CFontTable.h"
#include "view/fonts/CFontFoo.h"
#include "view/fonts/CFontTruetype.h"
#include "view/fonts/CFontVect.h"
#include "view/fonts/RegisterCADFonts.h"

#include <gmock/gmock.h>

#include <fstream>

namespace view::test {
namespace {

using ::testing::ElementsAreArray;

// A fonts folder of its own, holding copies of some of the generated fonts.
class Registration : public Fonts
{
protected:
    // The base runs first to open the font context and clear the table. Leftovers of an
    // interrupted run are deleted, because copy_file without an overwrite option fails when the
    // target already exists.
    void SetUp() override
    {
        Fonts::SetUp();
        folder = std::filesystem::temp_directory_path() / "RegFonts";
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        Fonts::TearDown();
    }
    void Copy(std::string_view name)
    {
        std::filesystem::copy_file(FontFile(std::string(name)), folder / (std::string(name) + ".vf2"));
    }
    void CopyAll()
    {
        for (std::string_view name : kVectorFontNames)
            Copy(name);
    }
    // Registers from the scratch folder and returns the names in registration order. With no
    // argument there are no TrueType families, so system fonts cannot affect the result.
    std::vector<std::string> Register(std::vector<krt::String> families = {})
    {
        registered = RegisterCADFontsFrom(krt::String(folder.string()), families);
        std::vector<std::string> names;
        for (const auto& font : registered)
            names.emplace_back(font->GetName().view());
        return names;
    }
    // Gives a readable marker when the table has no default, so a comparison fails with a message
    // instead of dereferencing null.
    std::string Default() const
    {
        const qor::ICADFont* font = qor::CFontTable::GetInstance().GetDefault();
        return font ? std::string(font->GetName().view()) : std::string("(none)");
    }

    std::filesystem::path folder;
    std::vector<krt::Ref<IFontQUOR>> registered;
};

std::vector<std::string> VectorNamesWithout(std::string_view left)
{
    std::vector<std::string> names;
    for (std::string_view name : kVectorFontNames)
        if (name != left)
            names.emplace_back(name);
    return names;
}

TEST_F(Registration, VectorFontsComeInTheirOrderThenTheTrueTypeFamiliesAndTxtIsTheDefault)
{
    CopyAll();
    std::vector<std::string> expected = VectorNamesWithout("");
    expected.insert(expected.end(), {"Serif Uno", "Sans Due"});
    EXPECT_THAT(Register({"Serif Uno", "Sans Due"}), ElementsAreArray(expected));
    EXPECT_EQ(Default(), "Txt");
    // dynamic_cast yields null both for a missing font and for one of another class, so this
    // checks presence and kind together. The lower-case name also shows that lookup ignores case.
    EXPECT_NE(dynamic_cast<CFontVect*>(qor::CFontTable::GetInstance().Get("gothic")), nullptr);
    EXPECT_NE(dynamic_cast<CFontTruetype*>(qor::CFontTable::GetInstance().Get("Sans Due")), nullptr);
    EXPECT_EQ(CreateCADFont("SIMPLEX"), qor::CFontTable::GetInstance().Get("Simplex"));
    EXPECT_EQ(CreateCADFont("No such font"), qor::CFontTable::GetInstance().GetDefault());
}

TEST_F(Registration, MissingAndDamagedFilesAreSkippedAndTheFirstVectorFontLeft)
{
    CopyAll();
    std::filesystem::remove(folder / "Txt.vf2");
    // Opening for output truncates the copied font, leaving just this text: the file exists but
    // cannot be parsed.
    std::ofstream(folder / "Gothic.vf2", std::ios::binary) << "not a font at all, but long enough to be read";
    std::vector<std::string> expected = VectorNamesWithout("Txt");
    // The name must be in the list, since erasing end() is undefined behaviour.
    expected.erase(std::find(expected.begin(), expected.end(), "Gothic"));
    expected.push_back("Serif Uno");
    EXPECT_THAT(Register({"Serif Uno"}), ElementsAreArray(expected));
    EXPECT_EQ(Default(), "SanSerif");
}

TEST_F(Registration, WithoutVectorFontsTheDefaultIsATrueTypeTxtElseTheFirstFamily)
{
    // "TXT" wins although it is second, so the match ignores case and comes before the order of
    // the families.
    Register({"Serif Uno", "TXT", "Sans Due"});
    EXPECT_EQ(Default(), "TXT");
    qor::CFontTable::GetInstance().RemoveAll();
    Register({"Serif Uno", "Sans Due"});
    EXPECT_EQ(Default(), "Serif Uno");
}

TEST_F(Registration, WithNoFontAtAllThePlaceholderTxtIsRegistered)
{
    EXPECT_THAT(Register(), ElementsAreArray({"Txt"}));
    EXPECT_EQ(Default(), "Txt");
    EXPECT_NE(dynamic_cast<CFontFoo*>(qor::CFontTable::GetInstance().Get("Txt")), nullptr);
}

TEST_F(Registration, TheInstalledFontsFolderHoldsAllElevenVectorFonts)
{
    RegisterCADFonts();
    // Registration here used the real fonts folder, not the scratch one, so the copies play no
    // part.
    for (std::string_view name : kVectorFontNames)
        EXPECT_NE(dynamic_cast<CFontVect*>(qor::CFontTable::GetInstance().Get(name)), nullptr) << name;
    EXPECT_EQ(Default(), "Txt");
    EXPECT_TRUE(std::filesystem::exists(std::filesystem::path(FontsFolder().c_str()) / "Txt.vf2"));
}

} // namespace
} // namespace view::test
