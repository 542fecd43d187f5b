/*
 * Checks which folder each index leads to: 0 to the shipped data, 1 to the user's settings and 2
 * to a temporary folder, while an unknown index fails. The settings test builds a small tree on
 * disk and points the lookups at it through environment variables. These belong to the whole
 * process, so it changes them back at its end.
 */
#include "platform/kit/SpecialFolders.h"
#include "platform/kit/AtomicFile.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

TEST(SpecialFolders, TheDataFolderIsFoundFromTheLibrarysOwnPlace)
{
    ::unsetenv("QOR4QUOR_DATA_DIR");
    krt::String path;
    ASSERT_TRUE(krt::FGetSpecialFolderPath(0, path));
    // In the build tree: build/lib/libqor4quor.so -> build/share/qor4quor.
    EXPECT_TRUE(path.EndsWith("/share/qor4quor")) << path.str();
    EXPECT_TRUE(fs::is_directory(path.str()));
    krt::String fonts;
    krt::FGetSpecialFolderPathAndSubDir(0, "Fonts", fonts);
    EXPECT_EQ(fonts, path + "/Fonts");
}

TEST(SpecialFolders, TheSettingsFolderFollowsXdgAndGetsTheShippedSupportFiles)
{
    // Copies the text, since later setenv calls may invalidate what getenv returned; the empty
    // fallback is there because a string cannot be built from null.
    const std::string previousConfig = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
    const fs::path root = fs::temp_directory_path() / "settings-case";
    // The folder name is fixed, so files left by an earlier run would otherwise pass for freshly
    // copied ones.
    fs::remove_all(root);
    fs::create_directories(root / "data" / "Support" / "Patterns");
    ASSERT_TRUE(krt::WriteFileAtomically(root / "data" / "Support" / "quor.lin", "*DOT\nA,0,-0.25\n"));
    ASSERT_TRUE(krt::WriteFileAtomically(root / "data" / "Support" / "Patterns" / "a.pat", "x"));
    ASSERT_TRUE(krt::WriteFileAtomically(root / "data" / "Support" / "utente.alias", "shipped"));
    fs::create_directories(root / "config" / "quor" / "Support");
    // The user's own file has the same name as a shipped one and must survive the copying with its
    // content "mine".
    ASSERT_TRUE(krt::WriteFileAtomically(root / "config" / "quor" / "Support" / "utente.alias", "mine"));
    ::setenv("QOR4QUOR_DATA_DIR", (root / "data").c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", (root / "config").c_str(), 1);

    krt::String linetypes;
    // The backslash in the request has to come back as a slash, and the file, so far only in the
    // data folder, must now exist in the settings folder.
    ASSERT_TRUE(krt::FGetSpecialFolderPathAndSubDir(1, "Support\\quor.lin", linetypes));
    EXPECT_EQ(linetypes.str(), (root / "config" / "quor" / "Support" / "quor.lin").string());
    EXPECT_EQ(krt::ReadWholeFile(linetypes.str()), "*DOT\nA,0,-0.25\n");
    EXPECT_TRUE(fs::exists(root / "config" / "quor" / "Support" / "Patterns" / "a.pat"));
    EXPECT_EQ(krt::ReadWholeFile(root / "config" / "quor" / "Support" / "utente.alias"), "mine");

    // Without XDG_CONFIG_HOME: ~/.config/quor.
    ::unsetenv("XDG_CONFIG_HOME");
    krt::String settings;
    ASSERT_TRUE(krt::FGetSpecialFolderPath(1, settings));
    EXPECT_EQ(settings.str(), (fs::path(std::getenv("HOME")) / ".config" / "quor").string());
    ::unsetenv("QOR4QUOR_DATA_DIR");
    ::setenv("XDG_CONFIG_HOME", previousConfig.c_str(), 1);
}

TEST(SpecialFolders, TheTemporaryFolderIsPrivateToTheProcess)
{
    krt::String first, again;
    ASSERT_TRUE(krt::FGetSpecialFolderPath(2, first));
    ASSERT_TRUE(krt::FGetSpecialFolderPath(2, again));
    EXPECT_EQ(first, again);
    struct stat info
    {};
    ASSERT_EQ(::stat(first.c_str(), &info), 0);
    EXPECT_TRUE(S_ISDIR(info.st_mode));
    // The mask drops the file type bits; 0700 leaves access to the owner alone.
    EXPECT_EQ(info.st_mode & 0777, 0700u);
    krt::String extracted;
    // The leading backslash serves as the separator itself, so the result has one slash there and
    // not two.
    krt::FGetSpecialFolderPathAndSubDir(2, "\\$$$Plenar_Native.dwg", extracted);
    EXPECT_EQ(extracted, first + "/$$$Plenar_Native.dwg");
}

TEST(SpecialFolders, AnUnknownIndexFails)
{
    krt::String path = "x";
    EXPECT_FALSE(krt::FGetSpecialFolderPath(7, path));
    EXPECT_EQ(krt::NormalizeSeparators("a\\b\\c.vf2"), "a/b/c.vf2");
}

} // namespace
