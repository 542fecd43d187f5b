/*
 * Checks that a file is replaced whole or not at all, and that reading respects its limits.
 * Writing goes to a temporary beside the target that takes its place at Commit, so the tests look
 * at the old content and at the number of entries in the folder after success, abandonment and
 * failure. Special files, links and permissions are covered because a plain rename would treat
 * them wrongly. Reading is tried with missing, oversized, large and sizeless files.
 */
#include "platform/kit/AtomicFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sys/stat.h>

namespace {

namespace fs = std::filesystem;

class AtomicFile : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / testing::UnitTest::GetInstance()->current_test_info()->name();
        // The folder is emptied at the start, since leftovers of an interrupted run would upset
        // the counts of files.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    std::size_t FilesInFolder() const
    {
        // Entries are counted at the top level, with folders and pipes included, so a stray
        // temporary raises the number.
        return static_cast<std::size_t>(std::distance(fs::directory_iterator(m_folder), fs::directory_iterator()));
    }

    fs::path m_folder;
};

TEST_F(AtomicFile, ReplacesTheTargetWholeAndKeepsItsPermissions)
{
    const fs::path target = m_folder / "drawing.dxf";
    ASSERT_TRUE(krt::WriteFileAtomically(target, "old"));
    ::chmod(target.c_str(), 0640);
    // The length is given because the text holds a zero byte, at which a plain literal would end:
    // 3 + 1 + 4 = 8.
    ASSERT_TRUE(krt::WriteFileAtomically(target, std::string("new\0data", 8)));
    EXPECT_EQ(krt::ReadWholeFile(target), std::string("new\0data", 8));
    // This is 0640, set on the old file. The new content arrives in a new file, so the permissions
    // have to be carried over.
    EXPECT_EQ(fs::status(target).permissions() & fs::perms::all,
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(FilesInFolder(), 1u); // no temporary left
}

TEST_F(AtomicFile, AWriterThatDoesNotCommitLeavesTheOldFile)
{
    const fs::path target = m_folder / "quor.lin";
    ASSERT_TRUE(krt::WriteFileAtomically(target, "old content"));
    {
        // The inner block matters: the writer's destructor runs at its end and must remove the
        // temporary before the files are counted.
        krt::CAtomicFileWriter writer(target);
        writer.Write("half of the new ");
        // An exception or a refusal leaves before Commit.
    }
    EXPECT_EQ(krt::ReadWholeFile(target), "old content");
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(AtomicFile, AFailedReplaceLeavesTheOldOneAndSaysWhy)
{
    const fs::path target = m_folder / "occupied";
    // A folder with something in it cannot be replaced by renaming a file onto it, so the failure
    // comes at Commit, after the data was written.
    fs::create_directories(target / "inside");
    krt::CAtomicFileWriter writer(target);
    writer.Write("data");
    const krt::FileResult result = writer.Commit();
    EXPECT_FALSE(result);
    EXPECT_NE(result.reason.Find(target.string()), std::string::npos) << result.reason.str();
    EXPECT_TRUE(fs::is_directory(target / "inside"));
    // The one entry is the folder itself; the temporary is gone while the writer still exists.
    EXPECT_EQ(FilesInFolder(), 1u);

    const krt::FileResult nowhere = krt::WriteFileAtomically(m_folder / "missing" / "x.txt", "data");
    // Without a parent folder there is nowhere to put a temporary, and the system's own error code
    // must reach the caller.
    EXPECT_EQ(nowhere.error, std::errc::no_such_file_or_directory);
}

// A special file (here a pipe; a device behaves alike) is never replaced by a rename.
TEST_F(AtomicFile, RefusesToReplaceASpecialFile)
{
    const fs::path pipe = m_folder / "pipe";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    // A rename would succeed and turn the pipe into a plain file, while opening it for writing
    // would wait for a reader. So the kind of target must be checked first.
    const krt::FileResult result = krt::WriteFileAtomically(pipe, "data");
    EXPECT_FALSE(result);
    EXPECT_NE(result.reason.Find(pipe.string()), std::string::npos) << result.reason.str();
    EXPECT_TRUE(fs::is_fifo(pipe));
    EXPECT_EQ(FilesInFolder(), 1u);
}

TEST_F(AtomicFile, WritingThroughALinkKeepsTheLink)
{
    const fs::path real = m_folder / "real.gei";
    const fs::path link = m_folder / "link.gei";
    ASSERT_TRUE(krt::WriteFileAtomically(real, "a"));
    fs::create_symlink(real, link);
    // Renaming onto the link's own path would put a plain file in its place and leave the real
    // file old, so the link has to be followed first.
    ASSERT_TRUE(krt::WriteFileAtomically(link, "b"));
    EXPECT_TRUE(fs::is_symlink(link));
    EXPECT_EQ(krt::ReadWholeFile(real), "b");
}

TEST_F(AtomicFile, ReadingRefusesMissingAndOversizedFiles)
{
    krt::FileResult failure;
    EXPECT_FALSE(krt::ReadWholeFile(m_folder / "none", &failure));
    EXPECT_EQ(failure.error, std::errc::no_such_file_or_directory);
    EXPECT_FALSE(krt::ReadWholeFile(m_folder, &failure)); // a folder is no file
    ASSERT_TRUE(krt::WriteFileAtomically(m_folder / "big", std::string(100, 'x')));
    // The limit is inclusive: 100 bytes are refused at 99 and read at 100. A limit of 0 means no
    // bytes and does not mean unlimited.
    EXPECT_FALSE(krt::ReadWholeFile(m_folder / "big", &failure, 99));
    EXPECT_EQ(failure.error, std::errc::file_too_large);
    EXPECT_EQ(krt::ReadWholeFile(m_folder / "big", nullptr, 100)->size(), 100u);
    EXPECT_FALSE(krt::ReadWholeFile(m_folder / "big", &failure, 0));
    EXPECT_EQ(failure.error, std::errc::file_too_large);
}

TEST_F(AtomicFile, ReadsALargeFileWholeInItsOrder)
{
    // Large enough to be read in several pieces at once, and not a whole number of them.
    std::string bytes((std::size_t(41) << 20) + 5, '\0');
    // The pattern repeats every 251 bytes, which does not divide a mebibyte, and i >> 20 shifts it
    // further with each one, so pieces put back in the wrong order would not match.
    for (std::size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>((i * 131 + (i >> 20)) % 251);
    ASSERT_TRUE(krt::WriteFileAtomically(m_folder / "large", bytes));
    const std::optional<std::string> read = krt::ReadWholeFile(m_folder / "large");
    ASSERT_TRUE(read);
    // Comparing inside EXPECT_TRUE keeps a failure from printing some 43 million bytes.
    EXPECT_TRUE(*read == bytes);
    krt::FileResult failure;
    EXPECT_FALSE(krt::ReadWholeFile(m_folder / "large", &failure, bytes.size() - 1));
    EXPECT_EQ(failure.error, std::errc::file_too_large);
}

TEST_F(AtomicFile, ReadsAFileThatTellsNoSize)
{
    // Files of the system report no size and are read to their end all the same.
    const std::optional<std::string> status = krt::ReadWholeFile("/proc/self/status");
    ASSERT_TRUE(status);
    // The rest of this text changes from run to run, so its fixed beginning is what can be
    // compared.
    EXPECT_TRUE(status->starts_with("Name:")) << *status;
}

} // namespace
