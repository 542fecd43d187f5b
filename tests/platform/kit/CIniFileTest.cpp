/*
 * Checks the settings file class against real files: a test puts exact bytes on disk, reads or
 * writes through krt::CIniFile, and compares values or the bytes left behind. Many tests wrap the
 * object in an inner scope, because its destructor writes pending changes and the file is read
 * only after that. The later tests bind the fields of a struct to section and key names through a
 * constexpr table and run the same round trip.
 */
#include "platform/kit/CIniFile.h"
#include "platform/kit/AtomicFile.h"
#include "platform/kit/IniFields.h"
#include "platform/kit/SpecialFolders.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <limits>

namespace {

namespace fs = std::filesystem;

// Gives each test a folder named after itself under the temporary directory, so tests with
// different names do not see each other's files.
class IniFile : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / testing::UnitTest::GetInstance()->current_test_info()->name();
        // Clears what an earlier run left, since a leftover file would change what a new CIniFile
        // reads.
        fs::remove_all(m_folder);
        fs::create_directories(m_folder);
    }
    fs::path File(const char* name = "quor.gei") const { return m_folder / name; }
    // Replaces the whole file. Binary mode keeps "\n" as one byte on every platform, and the
    // temporary stream closes at the end of the statement, so the bytes are on disk when Put
    // returns.
    void Put(const std::string& bytes, const char* name = "quor.gei") const
    {
        std::ofstream(File(name), std::ios::binary) << bytes;
    }
    std::string Get(const char* name = "quor.gei") const { return krt::ReadWholeFile(File(name)).value_or("<none>"); }

    fs::path m_folder;
};

TEST_F(IniFile, ABareNameLiesInTheSettingsFolder)
{
    const krt::CIniFile ini("quor.gei");
    // The file need not exist, which weakly_canonical allows for.
    EXPECT_EQ(ini.GetPath(), fs::weakly_canonical(krt::GetSpecialFolder(krt::SpecialFolder::Settings) / "quor.gei"));
}

TEST_F(IniFile, TypedValuesRoundTripAndBooleansAreZeroAndOne)
{
    // Picked to break lossy text: fractions with no exact binary form, values near both ends of
    // the range, and a negative zero.
    const double doubles[] = {0.1, 1.0 / 3.0, 5000000.123456789, -2.5e-308, 1e300, -0.0};
    {
        krt::CIniFile ini(File().string());
        for (int i = 0; i < 6; ++i)
            ini.WriteDouble("D", "v" + std::to_string(i), doubles[i]);
        ini.WriteBool("PERFORMANCE", "UseOpenGL", true);
        ini.WriteBool("PERFORMANCE", "TestOpenGL", false);
        // The least 32-bit integer is written as a subtraction because 2147483648 does not fit an
        // int before the minus is applied.
        ini.WriteLong("MOUSE", "MBtnMode", -2147483647 - 1);
        ini.WriteDWORD("OSNAP", "Mask", 0xFFFFFFFFu);
        ini.WriteShort("PREF", "Format", -3);
        // The lowest byte is written first: 0x01, 0x80 and 0xFF become "1,128,255".
        ini.WriteColor("PREF-COLOR", "BackGround", 0x00FF8001u);
        // Outer spaces and literal quotation marks are part of the value and must come back
        // unchanged.
        ini.WriteString("AXIS-NAMES", "X", "  Est  ");
        ini.WriteString("AXIS-NAMES", "Y", "\"Nord\"");
        ini.WriteString("PERSIST", "LastLoadedFile", "/home/rilievi/città.dxf");
    }
    const std::string disk = Get();
    EXPECT_NE(disk.find("UseOpenGL=1\nTestOpenGL=0\n"), std::string::npos) << disk;
    EXPECT_NE(disk.find("BackGround=1,128,255"), std::string::npos) << disk;
    const krt::CIniFile ini(File().string());
    for (int i = 0; i < 6; ++i) {
        // Section and key are asked for in another case than they were written, so this also
        // checks that lookup ignores case. The default 99.0 would reveal a missing key.
        const double back = ini.GetDouble("d", "V" + std::to_string(i), 99.0);
        EXPECT_EQ(back, doubles[i]);
        // -0.0 compares equal to 0.0, so the sign has to be checked separately.
        EXPECT_EQ(std::signbit(back), std::signbit(doubles[i]));
    }
    EXPECT_TRUE(ini.GetBool("performance", "useopengl", false));
    EXPECT_FALSE(ini.GetBool("PERFORMANCE", "TestOpenGL", true));
    EXPECT_EQ(ini.GetLong("MOUSE", "MBtnMode", 0), -2147483647 - 1);
    EXPECT_EQ(ini.GetDWORD("OSNAP", "Mask", 0), 0xFFFFFFFFu);
    EXPECT_EQ(ini.GetShort("PREF", "Format", 0), -3);
    EXPECT_EQ(ini.GetColor("PREF-COLOR", "BackGround", 0), 0x00FF8001u);
    EXPECT_EQ(ini.GetString("AXIS-NAMES", "X"), "  Est  ");
    EXPECT_EQ(ini.GetString("AXIS-NAMES", "Y"), "\"Nord\"");
    // The first argument is the section and the rest are keys. Only LastLoadedFile was written, so
    // the keys without a value are passed over.
    EXPECT_EQ(ini.GetLastFile("PERSIST", "LastExportedImage", "LastLoadedFile", "LastStoredFile", "LastLoadedFile"),
              "/home/rilievi/città.dxf");
    EXPECT_EQ(ini.GetLastFile("PERSIST", "Nothing"), "");
}

TEST_F(IniFile, AnInnerObjectsWritesSurviveTheOuterOne)
{
    Put("; written by hand\n[MOUSE]\nMBtnMode=1\nFuture=kept\n\n[UNKNOWN]\nA = b\n");
    {
        krt::CIniFile outer(File().string());
        outer.WriteLong("MOUSE", "MBtnMode", 2);
        {
            krt::CIniFile inner(File().string());
            EXPECT_EQ(inner.GetLong("MOUSE", "MBtnMode", 0), 2); // sees the outer's write
            inner.WriteString("PREF-COLOR", "Grid", "1,2,3");
            inner.WriteLong("MOUSE", "RBtn", 7);
        }
        // The outer object sees what the inner one wrote although it was opened earlier, so its
        // own later write does not bring back an old state.
        EXPECT_EQ(outer.GetString("PREF-COLOR", "Grid"), "1,2,3");
        outer.WriteLong("GRIPS", "Enable", 1);
    }
    // MBtnMode changes in place, and RBtn goes after the last key of its section, before the blank
    // line. The comment, the unknown section and the spacing of "A = b" are kept; new sections are
    // added at the end, each after a blank line.
    EXPECT_EQ(Get(), "; written by hand\n[MOUSE]\nMBtnMode=2\nFuture=kept\nRBtn=7\n\n[UNKNOWN]\nA = b\n\n"
                     "[PREF-COLOR]\nGrid=1,2,3\n\n[GRIPS]\nEnable=1\n");
}

TEST_F(IniFile, WritesMergeWithWhatAnotherProgramWroteMeanwhile)
{
    Put("[A]\nx=1\n");
    krt::CIniFile ini(File().string());
    ini.WriteString("A", "y", "2");
    // The file changes on disk while "y" is still pending. Flush applies just the object's own
    // change to the current content, so x stays 10 instead of going back to the 1 read at first.
    Put("[A]\nx=10\n[B]\nz=3\n");
    ASSERT_TRUE(ini.Flush());
    EXPECT_EQ(Get(), "[A]\nx=10\ny=2\n[B]\nz=3\n");
    // The key came from the other writer, and deleting it works all the same. The emptied section
    // keeps its header.
    ini.DeleteKey("B", "z");
    ASSERT_TRUE(ini.Flush());
    EXPECT_EQ(Get(), "[A]\nx=10\ny=2\n[B]\n");
    EXPECT_EQ(ini.GetString("B", "z", "none"), "none");
}

TEST_F(IniFile, UnreadableValuesGiveTheDefaults)
{
    // Truncated in the middle of a line, with garbage, a value out of range and an older code page.
    Put(std::string("[PREF]\nFormat=70000\nCrsDim=12abc\nSelByColor=maybe\nAngDir=1.5.2\nColor=300,0,0\n"
                    "Name=citt\xE0\n\x01\x02\xFF garbage\n[PERF\nUseOpenGL=1\n[OK]\nEnd=4") +
        std::string("\0x", 2));
    const krt::CIniFile ini(File().string());
    // 70000 is a number but exceeds the 32767 a short can hold, so the default is returned rather
    // than a wrapped value.
    EXPECT_EQ(ini.GetShort("PREF", "Format", 5), 5);
    // Leading digits are not enough: "12abc" is refused as a whole, and so is "1.5.2" below.
    EXPECT_EQ(ini.GetLong("PREF", "CrsDim", 15), 15);
    EXPECT_TRUE(ini.GetBool("PREF", "SelByColor", true));
    EXPECT_EQ(ini.GetDouble("PREF", "AngDir", 0.25), 0.25);
    // Each colour part must fit a byte; 300 does not, so the whole colour is refused.
    EXPECT_EQ(ini.GetColor("PREF", "Color", 0x123456), 0x123456u);
    // A lone 0xE0 byte is not valid UTF-8; it is read as the "à" of the older single-byte code
    // page.
    EXPECT_EQ(ini.GetString("PREF", "Name"), "città");
    EXPECT_EQ(ini.GetLong("PREF", "UseOpenGL", 0), 1); // "[PERF" is no header: the key stays in PREF
    // The last line has no line end and contains a zero byte. Both the line and the byte are kept,
    // so the expected string needs its explicit length of 3.
    EXPECT_EQ(ini.GetString("OK", "End"), std::string("4\0x", 3));
    EXPECT_EQ(ini.GetLong("MISSING", "Key", -1), -1);
}

TEST_F(IniFile, AnyBytesReadWithoutHarmAndKeepWhatIsWrittenAfter)
{
    const std::string_view pieces[] = {"[", "]", "=", "\n", "\r\n", "A", "b", " ", ";", "\"", "\xE0", "\xFF", "1", "."};
    // The fixed seed makes every run produce the same 200 inputs of 60 pieces each.
    std::uint32_t state = 7;
    for (int round = 0; round < 200; ++round) {
        std::string bytes;
        for (int k = 0; k < 60; ++k) {
            state = state * 1664525u + 1013904223u;
            // The high bits are used because the low bits of such a generator repeat after short
            // cycles.
            bytes += pieces[(state >> 16) % std::size(pieces)];
        }
        Put(bytes);
        {
            krt::CIniFile ini(File().string());
            (void)ini.GetLong("A", "b", 0);
            (void)ini.GetString("b", "A");
            // The random bytes may already hold this section and key, even several times; the
            // value written here must be the one found afterwards.
            ini.WriteDouble("A", "b", 0.1);
            ini.WriteString("New", "Key", "value");
        }
        const krt::CIniFile again(File().string());
        // The input is printed on failure, and ASSERT ends the test there, so the first bad input
        // is the one shown.
        ASSERT_EQ(again.GetDouble("a", "B", 0), 0.1) << bytes;
        ASSERT_EQ(again.GetString("NEW", "key"), "value") << bytes;
    }
}

TEST_F(IniFile, AFileThatCannotBeWrittenIsReportedNotACrash)
{
    // An ordinary file stands where the path below needs a folder, so the settings file cannot be
    // created.
    Put("not a folder", "plain");
    {
        krt::CIniFile ini((File("plain") / "quor.gei").string());
        ini.WriteBool("PERFORMANCE", "TestOpenGL", true);
        // Failure is returned with a reason in text and stays available through GetLastResult;
        // nothing is thrown.
        const krt::FileResult result = ini.Flush();
        EXPECT_FALSE(result);
        EXPECT_FALSE(result.reason.IsEmpty());
        EXPECT_FALSE(ini.GetLastResult());
        EXPECT_TRUE(ini.GetBool("PERFORMANCE", "TestOpenGL", false)); // kept for this run
    }
    // Checked after the scope, so the destructor has also met the unwritable path and left the
    // blocking file alone.
    EXPECT_EQ(Get("plain"), "not a folder");
}

} // namespace

namespace {

// The member initializers are the defaults: reading leaves a field as it is when its key is
// missing or unreadable.
struct GripOptions
{
    bool enable = true;
    std::int32_t dimension = 5;
    std::uint32_t color = 0x0000FF;
    double scale = 1.0;
    krt::String name = "default";
    std::int16_t format = 2;
};

// Each row ties a section and key to a member, and the helper's name fixes how the value is
// written. The order of rows is the order in which new keys reach the file.
constexpr krt::IniField<GripOptions> kGripRows[] = {
    krt::IniBool("GRIPS", "Enable", &GripOptions::enable), krt::IniLong("GRIPS", "Dimension", &GripOptions::dimension),
    krt::IniColor("GRIPS", "Color", &GripOptions::color),  krt::IniDouble("GRIPS", "Scale", &GripOptions::scale),
    krt::IniText("GRIPS", "Name", &GripOptions::name),     krt::IniShort("GRIPS", "Format", &GripOptions::format),
};

TEST_F(IniFile, ATableOfRowsReadsWithTheOwnersDefaultsAndWritesInOrder)
{
    Put("[GRIPS]\nDimension=9\nScale=oops\n");
    GripOptions options;
    {
        krt::CIniFile ini(File().string());
        krt::ReadIniFields<GripOptions>(ini, kGripRows, options);
        EXPECT_EQ(options.dimension, 9);
        EXPECT_EQ(options.scale, 1.0); // unreadable: the default stays
        EXPECT_EQ(options.name, "default");
        options.color = 0x00332211;
        options.scale = 0.1;
        krt::WriteIniFields<GripOptions>(ini, kGripRows, options);
    }
    // Dimension and Scale were in the file and keep their places; the other keys follow in row
    // order. The colour 0x00332211 gives 17,34,51, lowest byte first.
    EXPECT_EQ(Get(), "[GRIPS]\nDimension=9\nScale=0.1\nEnable=1\nColor=17,34,51\nName=default\nFormat=2\n");
    GripOptions again;
    // Set to a value that is neither the default nor the stored one, so the 0.1 below can only
    // come from the file.
    again.scale = 7;
    krt::CIniFile ini(File().string());
    krt::ReadIniFields<GripOptions>(ini, kGripRows, again);
    EXPECT_EQ(again.scale, 0.1);
    EXPECT_EQ(again.color, 0x00332211u);
}

} // namespace
