/*
 * Checks how clipboard formats are classified and turned into a drawing path, an extracted drawing
 * file or plain text. Most tests hand CClipboardCadReader a list of formats built in memory or
 * call its static helpers on a single format; the last one goes through the system clipboard. The
 * fixture supplies a real file, because a path counts only when it names an existing one. It also
 * clears both extraction files before a test, since their paths are fixed and one test would
 * otherwise see what another wrote.
 */
#include "core/api/DocumentApi.h"
#include "drawings/clipboard/CClipboardCadReader.h"
#include "platform/kit/SpecialFolders.h"
#include "support/QtApplication.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

namespace fs = std::filesystem;
using krt::ClipboardFormat;

namespace {

// Encodes text as little-endian sixteen-bit units with a zero unit at the end: "A" becomes the
// bytes 41 00 00 00. This is right for plain ASCII, where the high byte is zero.
std::string Wide(std::string_view text)
{
    std::string bytes;
    for (char c : text)
        bytes += {c, '\0'};
    // Built by count, since a literal made of zero bytes would convert to an empty string and lose
    // the terminator.
    return bytes + std::string(2, '\0');
}

// Binary mode keeps the bytes comparable one by one. A file that can't be opened gives an empty
// string, just as an empty file does.
std::string ReadAll(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

class ClipboardProbe : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = krt::GetSpecialFolder(krt::SpecialFolder::Temporary) / "probe";
        fs::create_directories(folder);
        // The blank in the name shows that a path isn't cut at spaces.
        drawing = (folder / "a drawing.dwg").string();
        // The temporary stream closes at the end of the statement, so the file is complete before
        // a test looks for it.
        std::ofstream(drawing) << "AC1015";
        // remove_all accepts a missing path, deletes a non-empty folder left there and removes a
        // link without touching its target.
        fs::remove_all(CClipboardCadReader::GetStreamFilePath(true).str());
        fs::remove_all(CClipboardCadReader::GetStreamFilePath(false).str());
    }
    void TearDown() override { fs::remove_all(folder); }

    fs::path folder;
    std::string drawing;
};

} // namespace

// The class is taken from the quoted label, not from the bare name. "AutoCAD" matches as a
// beginning, so "AutoCAD.r16" counts and "xAutoCAD" doesn't; the other names must match whole,
// which leaves "Native2" out.
TEST(ClipboardFormatLabels, ClassesFollowTheLabel)
{
    struct Case
    {
        std::string name;
        ClipboardFormatClass expected;
    } cases[] = {
        {"CF_TEXT", ClipboardFormatClass::Text},
        {"AutoCAD.r16", ClipboardFormatClass::ForeignPath},
        {"AutoCAD", ClipboardFormatClass::ForeignPath},
        {"xAutoCAD", ClipboardFormatClass::Other},
        {"Object Descriptor", ClipboardFormatClass::ObjectDescriptor},
        {"Object Descriptor2", ClipboardFormatClass::Other},
        {"Embed Source", ClipboardFormatClass::EmbedSource},
        {"Native", ClipboardFormatClass::Native},
        {"Native2", ClipboardFormatClass::Other},
        {"text/html", ClipboardFormatClass::Other},
        {"", ClipboardFormatClass::Other},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ClassifyClipboardFormat(GetClipboardFormatLabel({c.name, {}})), c.expected) << c.name;
    EXPECT_EQ(GetClipboardFormatLabel({"Native", {}}), "\"Native\"");
    EXPECT_EQ(GetClipboardFormatLabel({"", {}}), "ERROR finding format name");
    // With its two quotes the label would be 402 characters long; it is cut to 255.
    EXPECT_EQ(GetClipboardFormatLabel({std::string(400, 'n'), {}}).size(), 255u);
    // A lone quote is shorter than an opening and a closing one together and must still be
    // classified without trouble.
    EXPECT_EQ(ClassifyClipboardFormat("\""), ClipboardFormatClass::Other);
}

TEST_F(ClipboardProbe, AnEmptyClipboardOffersNothing)
{
    const CClipboardCadReader reader(CClipboardCadReader::Formats{});
    // Preset, so the last check shows that the outputs are emptied even when nothing is found.
    krt::String path("stale"), embed("stale"), native("stale"), text("stale");
    EXPECT_FALSE(reader.IsPasteEnabled());
    EXPECT_FALSE(reader.IsForeignPathPresent());
    EXPECT_FALSE(reader.IsTextPresent());
    EXPECT_FALSE(reader.ReadForeignDrawing(path, embed, native));
    EXPECT_FALSE(reader.GetText(text));
    EXPECT_TRUE(path.IsEmpty() && embed.IsEmpty() && native.IsEmpty() && text.IsEmpty());
}

TEST_F(ClipboardProbe, PathsInEightAndSixteenBitTextThatNameAnExistingFile)
{
    krt::String path;
    // The return value is the number of bytes in the format, not a success flag; success shows in
    // the path.
    EXPECT_EQ(CClipboardCadReader::ReadForeignPath({"AutoCAD.r16", drawing}, path), drawing.size());
    EXPECT_EQ(path.str(), drawing);
    CClipboardCadReader::ReadForeignPath({"AutoCAD.r16", Wide(drawing)}, path);
    EXPECT_EQ(path.str(), drawing);
    // A path up to its zero byte; a missing file, a folder and another format give none.
    CClipboardCadReader::ReadForeignPath({"AutoCAD.r16", drawing + std::string(1, '\0') + "junk"}, path);
    EXPECT_EQ(path.str(), drawing);
    for (const ClipboardFormat& format :
         {ClipboardFormat{"AutoCAD.r16", drawing + ".missing"}, ClipboardFormat{"AutoCAD.r16", folder.string()},
          ClipboardFormat{"Native", drawing}, ClipboardFormat{"AutoCAD", "\x01"}}) {
        // On the first round the path still holds the drawing found above, so its being empty
        // afterwards proves that a refused format clears it.
        CClipboardCadReader::ReadForeignPath(format, path);
        EXPECT_TRUE(path.IsEmpty()) << format.bytes;
        EXPECT_FALSE(CClipboardCadReader::HasForeignPath(format));
    }

    EXPECT_TRUE(CClipboardCadReader({{"AutoCAD.r16", drawing}}).IsPasteEnabled());
    // The last path format decides, also when its file is missing.
    const CClipboardCadReader lastMissing({{"AutoCAD.r16", drawing}, {"AutoCAD.r15", drawing + ".missing"}});
    EXPECT_FALSE(lastMissing.IsForeignPathPresent());
    krt::String embed, native;
    EXPECT_FALSE(lastMissing.ReadForeignDrawing(path, embed, native));
    EXPECT_TRUE(path.IsEmpty());
}

TEST_F(ClipboardProbe, NativeDataIsWrittenFromItsSignatureOnBesideTheForeignPath)
{
    // Twenty bytes precede the signature and must be dropped. The remaining 3026 of the 3046 bytes
    // must reach the file whole, including the long tail.
    const std::string data = std::string(20, 'x') + "AC1015 rest of the drawing" + std::string(3000, 'd');
    const CClipboardCadReader reader({{"AutoCAD.r16", drawing}, {"Native", data}, {"CF_TEXT", "testo"}});
    krt::String path, embed, native;
    ASSERT_TRUE(reader.ReadForeignDrawing(path, embed, native));
    EXPECT_EQ(path.str(), drawing);
    // No "Embed Source" format is offered, so that output stays empty although the call succeeds.
    EXPECT_TRUE(embed.IsEmpty());
    EXPECT_EQ(native.str(), CClipboardCadReader::GetStreamFilePath(true).str());
    EXPECT_EQ(fs::path(native.str()).parent_path(), krt::GetSpecialFolder(krt::SpecialFolder::Temporary));
    EXPECT_EQ(fs::path(native.str()).filename(), "$$$Plenar_Native.dwg");
    EXPECT_EQ(ReadAll(native.str()), data.substr(20));

    // The next extraction replaces the file.
    CClipboardCadReader::ExtractDrawingStream({"Native", "AC10 second"}, true, native);
    // The earlier file was 3026 bytes long and this one is 11, so equality also shows that no old
    // tail remains.
    EXPECT_EQ(ReadAll(native.str()), "AC10 second");
    // "Embed Source" goes to its own file.
    CClipboardCadReader::ExtractDrawingStream({"Embed Source", "AC10 embedded"}, false, embed);
    EXPECT_EQ(fs::path(embed.str()).filename(), "$$$Plenar_Embed Source.dwg");
    EXPECT_EQ(ReadAll(native.str()), "AC10 second");
}

TEST_F(ClipboardProbe, TheSignatureCountsOnlyWithinTheFirst4096BytesAndTheData)
{
    // What counts is where the signature starts: at offset 4095 it is found although it runs past
    // the limit, at 4096 it isn't. "xxAC1" ends in the middle of the signature, so the search must
    // also stop at the end of the data.
    struct Case
    {
        std::string data;
        bool found;
    } cases[] = {
        {"AC10", true},
        {std::string(4095, 'x') + "AC1015", true},
        {std::string(4096, 'x') + "AC1015", false},
        {"xxAC1", false},
        {"AC1", false},
        {"", false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(CClipboardCadReader::HasDrawingSignature({"Native", c.data}), c.found) << c.data.size();
        krt::String native("left alone");
        CClipboardCadReader::ExtractDrawingStream({"Native", c.data}, true, native);
        // Without a signature the output keeps its old value; it is not cleared as it is after a
        // failed write.
        EXPECT_EQ(native.str() != "left alone", c.found) << c.data.size();
    }
    // Another stream's format is not handled.
    krt::String native("left alone");
    // Returns the 4 bytes of the data although nothing was extracted, so the count can't be read
    // as success.
    EXPECT_EQ(CClipboardCadReader::ExtractDrawingStream({"Embed Source", "AC10"}, true, native), 4u);
    EXPECT_EQ(native.str(), "left alone");
}

TEST_F(ClipboardProbe, APlantedLinkIsNotFollowedAndAFailedWriteGivesNoPath)
{
    const fs::path target = CClipboardCadReader::GetStreamFilePath(true).str();
    const fs::path victim = folder / "victim";
    std::ofstream(victim) << "keep";
    // Opening this path for writing would go through the link and overwrite the other file. The
    // link itself has to be replaced by a regular file.
    fs::create_symlink(victim, target);
    krt::String native;
    CClipboardCadReader::ExtractDrawingStream({"Native", "AC10 data"}, true, native);
    EXPECT_EQ(ReadAll(victim), "keep");
    EXPECT_FALSE(fs::is_symlink(target));
    EXPECT_EQ(ReadAll(native.str()), "AC10 data");

    // A file that cannot be made: no path, not even the one of an earlier extraction.
    fs::remove(target);
    // A folder with something in it can be neither opened as a file nor deleted by a plain remove,
    // which forces the write to fail. The output still holds the path of the extraction above and
    // must lose it.
    fs::create_directories(target / "occupied");
    CClipboardCadReader::ExtractDrawingStream({"Native", "AC10 data"}, true, native);
    EXPECT_TRUE(native.IsEmpty());
    // Done here because TearDown deletes the probe folder alone.
    fs::remove_all(target);
}

TEST_F(ClipboardProbe, TextIsReadUpToItsZeroByte)
{
    // The explicit length of 9 keeps the zero byte and what follows it in the data; without it the
    // string would end at "riga".
    const CClipboardCadReader reader({{"text/html", "<b>"}, {"CF_TEXT", std::string("riga\0coda", 9)}});
    krt::String text;
    EXPECT_TRUE(reader.IsTextPresent());
    EXPECT_TRUE(reader.IsPasteEnabled());
    EXPECT_TRUE(reader.GetText(text));
    EXPECT_EQ(text.str(), "riga");
    // Both bytes are counted although the text ends at the first.
    EXPECT_EQ(CClipboardCadReader::GetFormatText({"CF_TEXT", std::string("\0x", 2)}, text), 2u);
    EXPECT_TRUE(text.IsEmpty());
    // The first text format decides presence; the last one gives the text.
    const CClipboardCadReader two({{"CF_TEXT", std::string(1, '\0')}, {"CF_TEXT", "dopo"}});
    EXPECT_FALSE(two.IsTextPresent());
    EXPECT_TRUE(two.GetText(text));
    EXPECT_EQ(text.str(), "dopo");
}

TEST(ClipboardProbes, DescriptorsAndWideText)
{
    // "AcadDocument" takes 24 bytes in sixteen-bit units, so cutting to 23 leaves its last letter
    // half there and must not match. "AutoCA" is one letter short.
    struct Case
    {
        std::string data;
        bool foreign;
    } cases[] = {
        {Wide("AutoCAD Drawing"), true},
        {"\x10\0\0\0" + Wide("AcadDocument"), true},
        {"x" + Wide("AcadDocument"), true}, // odd offset
        {Wide("Other program"), false},
        {Wide("AcadDocument").substr(0, 23), false}, // its last unit cut
        {Wide("AutoCA"), false},
        {"A", false},
        {"", false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CClipboardCadReader::IsForeignDescriptor({"Object Descriptor", c.data}), c.foreign) << c.data;
    // The same content under another format name is no descriptor.
    EXPECT_FALSE(CClipboardCadReader::IsForeignDescriptor({"Native", Wide("AutoCAD")}));

    // Wide means a non-zero first byte followed by a zero one. A single zero byte has no second
    // byte to look at and is not wide.
    EXPECT_TRUE(CClipboardCadReader::IsWideText(std::string("a\0", 2)));
    EXPECT_FALSE(CClipboardCadReader::IsWideText("ab"));
    EXPECT_FALSE(CClipboardCadReader::IsWideText(std::string(1, '\0')));
    EXPECT_TRUE(CClipboardCadReader::HasFormatText({"x", "a"}));
    EXPECT_FALSE(CClipboardCadReader::HasFormatText({"x", std::string(1, '\0')}));
}

TEST(ClipboardPaste, TheSystemClipboardIsReadAndLeftAlone)
{
    krt::GClipboard::Set({{"application/x-other", "abc"}, {std::string(krt::GClipboard::kText), "P 1,2"}});
    EXPECT_TRUE(IsPasteEnabled());
    krt::String text;
    // Built without a format list, the reader takes its formats from the system clipboard.
    EXPECT_TRUE(CClipboardCadReader().GetText(text));
    EXPECT_EQ(text.str(), "P 1,2");
    EXPECT_EQ(krt::GClipboard::Get("CF_TEXT"), "P 1,2");
    // Leaves nothing behind for later tests and, with no formats left, must turn pasting off.
    krt::GClipboard::Clear();
    EXPECT_FALSE(IsPasteEnabled());
}
