// Strings of the file: code pages, "\U+" escapes and the "%%" control codes, both ways.
#include "DxfFixture.h"

#include "platform/exchange/DxfText.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"

#include <gtest/gtest.h>

#include <cmath>

namespace qor::test {
namespace {

using dxf::TextEncoding;

// Each row pairs the raw bytes of a value with the UTF-8 that DecodeText must return, so page
// conversion, escapes and control codes are checked through the same call. Input that can't be
// decoded is never dropped: it comes back unchanged, in the 8-bit reading or as a replacement
// character.
TEST(DxfText, DecodesEscapesControlCodesAndCodePages)
{
    struct Case
    {
        std::string_view bytes;
        TextEncoding encoding;
        std::string_view utf8;
    };
    // The byte 0x80 shows why the encoding matters: Windows-1252 has the euro sign there, Latin-1
    // the control character U+0080. The two escapes D83D and DE00 are a surrogate pair and must
    // join into the one character U+1F600, not become two. "100%%%" gives "100%", while "%%u" has
    // no character to stand for it and stays as typed. An escaped zero becomes U+FFFD, so no NUL
    // gets into the string.
    const Case cases[] = {
        {"plain", TextEncoding::Windows1252, "plain"},
        {"Citt\xE0", TextEncoding::Windows1252, "Città"},
        {"\x80 5", TextEncoding::Windows1252, "€ 5"},
        {"\x80", TextEncoding::Latin1, "\xC2\x80"},
        {"Citt\xC3\xA0", TextEncoding::Utf8, "Città"},
        {"Citt\xE0", TextEncoding::Utf8, "Città"}, // not UTF-8 after all: the 8-bit reading
        {"\\U+00E8 \\u+20ac", TextEncoding::Windows1252, "è €"},
        {"\\U+D83D\\U+DE00", TextEncoding::Utf8, "\xF0\x9F\x98\x80"},
        {"\\U+12", TextEncoding::Utf8, "\\U+12"}, // too short: kept
        {"%%c10 %%d %%p0,5 100%%%", TextEncoding::Windows1252, "∅10 ° ±0,5 100%"},
        {"%%u sottolineato", TextEncoding::Windows1252, "%%u sottolineato"},
        {"\\U+0000", TextEncoding::Utf8, "\xEF\xBF\xBD"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(dxf::DecodeText(c.bytes, c.encoding), c.utf8) << c.bytes;
}

TEST(DxfText, EncodesWhatTheCodePageLacksAsEscapesAndReadsItBack)
{
    // A value in the file ends with its line, so the newline has to leave as \U+000A in both
    // encodings. Windows-1252 has bytes for à (E0) and € (80) but not for ∅ or 中. The last
    // character lies above U+FFFF and needs two escapes there, while UTF-8 writes it as it is.
    const std::string_view text = "Città € ∅ 中 a\nb \xF0\x9F\x98\x80";
    EXPECT_EQ(dxf::EncodeText(text, TextEncoding::Windows1252),
              "Citt\xE0 \x80 \\U+2205 \\U+4E2D a\\U+000Ab \\U+D83D\\U+DE00");
    EXPECT_EQ(dxf::EncodeText(text, TextEncoding::Utf8), "Città € ∅ 中 a\\U+000Ab \xF0\x9F\x98\x80");
    // Latin-1 has no euro sign either, so its round trip holds only if that character is escaped
    // too.
    for (TextEncoding e : {TextEncoding::Windows1252, TextEncoding::Utf8, TextEncoding::Latin1})
        EXPECT_EQ(dxf::DecodeText(dxf::EncodeText(text, e), e), text);
}

TEST(DxfText, TheFileSaysItsCodePage)
{
    // Builds the smallest file with one layer. The header with version and code page comes before
    // the table, and the name's bytes go in untouched, so the reader alone decides what they mean.
    auto layerFile = [](std::string_view version, std::string_view page, std::string_view name) {
        return "  0\nSECTION\n  2\nHEADER\n  9\n$ACADVER\n  1\n" + std::string(version) + "\n  9\n$DWGCODEPAGE\n  3\n" +
               std::string(page) +
               "\n  0\nENDSEC\n  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\n" +
               std::string(name) + "\n 70\n0\n 62\n1\n  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n";
    };
    struct Case
    {
        // Owns its text because layerFile returns a temporary; a string_view here would dangle
        // once the array is built.
        std::string text;
        std::string_view layer;
    };
    // The same letter à arrives as E0, as 85 in DOS850, as C3 A0 in UTF-8 and as an escape, and
    // must end as the same name. Page names are accepted in upper and lower case.
    const Case cases[] = {
        {layerFile("AC1015", "ANSI_1252", "Citt\xE0"), "Città"},
        {layerFile("AC1015", "ISO8859-1", "Citt\xE0"), "Città"},
        {layerFile("AC1032", "ANSI_1252", "Citt\xC3\xA0"), "Città"}, // UTF-8 from 2007, whatever the page says
        {layerFile("AC1009", "ANSI_1252", "Citt\\U+00E0"), "Città"},
        {layerFile("AC1015", "ANSI_1250", "T\xEC\x9A\xEDn"), "Těšín"},
        {layerFile("AC1009", "ANSI_1251", "\xC6"), "Ж"},
        {layerFile("AC1015", "ANSI_1254", "Ku\xFE"), "Kuş"},
        {layerFile("AC1015", "DOS850", "Citt\x85"), "Città"},
        {layerFile("AC1015", "iso8859-15", "\xA4"), "€"},
    };
    for (const Case& c : cases) {
        krt::Ref<CData> data = NewDocument();
        CFileDXFReaderErrorDesc err;
        ASSERT_TRUE(LoadText(*data, c.text, err)) << qor::ReadErrorMessage(err).str();
        // The lookup uses the UTF-8 name, so a name decoded with the wrong page is simply not
        // found.
        EXPECT_NE(FindLayer(*data, c.layer), nullptr) << c.layer;
    }
}

TEST(DxfText, AnEasternEuropeanNameRoundTripsThroughAnAnsi1250File)
{
    // Both versions store text in a code page and not in UTF-8, so the page asked for decides the
    // bytes.
    for (const enumDxfVersion version : {enumDxfVersion::dxfR12, enumDxfVersion::dxf2000}) {
        krt::Ref<CData> original = NewDocument();
        AddNewLayer(*original, "Žďár Těšín");
        CACADSystemVars asked;
        asked.codePage = krt::CodePage::Windows1250;
        const std::string text = SaveText(*original, version, asked);
        EXPECT_NE(text.find("$DWGCODEPAGE\n  3\nANSI_1250\n"), std::string::npos);
        // Ž, ď and á are 8E, EF and E1 in Windows-1250. Finding these bytes proves that the
        // letters were not written as escapes, which a reload alone would not show.
        EXPECT_NE(text.find("\x8E\xEF\xE1r T\xEC\x9A\xEDn"), std::string::npos) << "written in the page itself";

        krt::Ref<CData> loaded = NewDocument();
        CFileDXFReaderErrorDesc err;
        CACADSystemVars read;
        ASSERT_TRUE(LoadText(*loaded, text, err, &read)) << qor::ReadErrorMessage(err).str();
        EXPECT_TRUE(err.Report().IsEmpty());
        EXPECT_NE(FindLayer(*loaded, "Žďár Těšín"), nullptr);
        // The page read from the file comes back in the variables, the same place where a save
        // looks for it.
        EXPECT_EQ(read.codePage, krt::CodePage::Windows1250);
    }
    // Not asked for a page: Windows-1252, with escapes for the letters it lacks.
    krt::Ref<CData> plain = NewDocument();
    AddNewLayer(*plain, "Těšín");
    const std::string text = SaveText(*plain, enumDxfVersion::dxf2000);
    EXPECT_NE(text.find("$DWGCODEPAGE\n  3\nANSI_1252\n"), std::string::npos);
    // Of the three accented letters only ě is missing from Windows-1252. The letters š and í have
    // the same bytes, 9A and ED, in both pages, so they stay single bytes beside the escape.
    EXPECT_NE(text.find("T\\U+011B\x9A\xEDn"), std::string::npos);
}

TEST(DxfImport, ImportKeepsTheDocumentsItemsLoadTakesTheFiles)
{
    const std::string file =
        "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n  0\nLAYER\n  2\nMURI\n 70\n0\n 62\n5\n"
        "  0\nENDTAB\n  0\nENDSEC\n  0\nEOF\n";
    // The variables pointer selects the mode: with one the call loads and the file's layer wins,
    // with null it imports and the document's layer wins.
    for (bool load : {false, true}) {
        krt::Ref<CData> data = NewDocument();
        AddNewLayer(*data, "Muri")->SetColor(2);
        CFileDXFReaderErrorDesc err;
        CACADSystemVars vars;
        ASSERT_TRUE(LoadText(*data, file, err, load ? &vars : nullptr));
        // "Muri" in the document and "MURI" in the file are one layer, since names match without
        // regard to case. Its colour ends as 5 from the file or stays 2.
        EXPECT_EQ(FindLayer(*data, "muri")->GetColor(), load ? 5 : 2);
        // The count is two in both modes, so the file's layer was merged into the existing one and
        // not added beside it.
        EXPECT_EQ(GetMainLayerTable(*data)->GetNoItems(), 2u);
    }
}

TEST(DxfText, MTextColumnDataDoesNotMoveOrTurnTheText)
{
    // After the embedded-object marker the column data repeats 10, 11, 40 and 71 with other meanings.
    const std::string file = "  0\nSECTION\n  2\nENTITIES\n  0\nMTEXT\n 10\n5\n 20\n7\n 30\n0\n 40\n2\n 71\n1\n"
                             "  1\nuno\\Pdue\n101\nEmbedded Object\n 70\n1\n 10\n1\n 20\n0\n 30\n0\n"
                             " 11\n0\n 21\n1\n 31\n0\n 40\n9\n 41\n0\n 71\n2\n  0\nENDSEC\n  0\nEOF\n";
    // Read as ordinary groups, the column data would move the text to (1,0), turn it by 90 degrees
    // through the direction (0,1), make it 9 high and change its justification. The checks below
    // each catch one of these.
    krt::Ref<CData> data = NewDocument();
    CFileDXFReaderErrorDesc err;
    ASSERT_TRUE(LoadText(*data, file, err)) << qor::ReadErrorMessage(err).str();
    CEntCollection ents;
    GetEntireEntCollection(*data, ents);
    // The \P ends a paragraph, and each line of an MTEXT becomes a text entity of its own.
    ASSERT_EQ(ents.GetNoEnts(), 2u);
    const auto* first = dynamic_cast<const CEntText*>(ents.GetEnt(0));
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetText().GetText(), "uno");
    EXPECT_DOUBLE_EQ(first->GetText().Context().GetRotate(), 0.0);
    EXPECT_DOUBLE_EQ(first->GetText().Context().GetHeight(), 2.0);
    EXPECT_EQ(first->GetText().GetJust(), TextJust::TopLeft);
    EXPECT_DOUBLE_EQ(first->GetText().GetBasePoint().x, 5.0);
    EXPECT_DOUBLE_EQ(first->GetText().GetBasePoint().y, 7.0);
}

TEST(DxfText, AlignedAndFittedTextsStillEndAtTheirEndPoint)
{
    // 72 = 3 aligned (the height follows), 72 = 5 fitted (the width follows); both run from (2,1) to (14,6).
    for (const int mode : {3, 5}) {
        SCOPED_TRACE(mode);
        const std::string file = "  0\nSECTION\n  2\nENTITIES\n  0\nTEXT\n 10\n2\n 20\n1\n 30\n0\n 40\n2.5\n"
                                 "  1\nHHHH\n 72\n" +
                                 std::to_string(mode) + "\n 11\n14\n 21\n6\n 31\n0\n  0\nENDSEC\n  0\nEOF\n";
        krt::Ref<CData> data = NewDocument();
        CFileDXFReaderErrorDesc err;
        ASSERT_TRUE(LoadText(*data, file, err)) << qor::ReadErrorMessage(err).str();
        CEntCollection ents;
        GetEntireEntCollection(*data, ents);
        ASSERT_EQ(ents.GetNoEnts(), 1u);
        const TEXT_3D& text = dynamic_cast<const CEntText*>(ents.GetEnt(0))->GetText();
        double x[4], y[4];
        text.GetExtremes(x, y);
        // From (2,1) to (14,6) is 12 across and 5 up, so the base line must be 13 long and turned
        // by atan2(5,12), about 22.6 degrees.
        EXPECT_NEAR(std::hypot(x[1] - x[0], y[1] - y[0]), 13.0, 1e-9);
        EXPECT_NEAR(text.Context().GetRotate(), std::atan2(5.0, 12.0), 1e-12);
        // The model keeps a plain left-justified text whose size was chosen to fill the span.
        // Fitting keeps the height of 2.5 and changes the width factor; aligning keeps the factor
        // at 1 and changes the height.
        EXPECT_EQ(text.GetJust(), TextJust::Left);
        if (mode == 5)
            EXPECT_DOUBLE_EQ(text.Context().GetHeight(), 2.5);
        else
            EXPECT_DOUBLE_EQ(text.Context().GetWidthFactor(), 1.0);
    }
}

TEST(DxfText, AnAttributeOfATurnedOverInsertStaysWhereTheFilePutsIt)
{
    // Insert and attribute both on the normal (0,0,-1), whose system has X along world -X: the file's (12,6) is
    // the world's (-12,6). Loaded, and loaded again after a save, the attribute stands there.
    const std::string file =
        "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n 70\n2\n 10\n0\n 20\n0\n 30\n0\n  0\nENDBLK\n"
        "  0\nENDSEC\n  0\nSECTION\n  2\nENTITIES\n  0\nINSERT\n 66\n1\n  2\nB\n 10\n10\n 20\n5\n 30\n0\n"
        "210\n0\n220\n0\n230\n-1\n  0\nATTRIB\n 10\n12\n 20\n6\n 30\n0\n 40\n1\n  1\nV\n  2\nT\n 70\n0\n"
        "210\n0\n220\n0\n230\n-1\n  0\nSEQEND\n  0\nENDSEC\n  0\nEOF\n";
    krt::Ref<CData> data = NewDocument();
    CFileDXFReaderErrorDesc err;
    ASSERT_TRUE(LoadText(*data, file, err)) << qor::ReadErrorMessage(err).str();
    // The first pass checks the drawing as loaded, the second the one saved and reloaded at the
    // end of the first. An error in the save that cancels one in the load would still show in the
    // first pass.
    for (int pass = 0; pass < 2; ++pass) {
        SCOPED_TRACE(pass);
        CEntCollection ents;
        GetEntireEntCollection(*data, ents);
        ASSERT_EQ(ents.GetNoEnts(), 1u);
        const auto* insert = dynamic_cast<const CEntBlockInsert*>(ents.GetEnt(0));
        ASSERT_TRUE(insert && insert->GetNoAttribs() == 1);
        const CEntAttrib& attrib = *insert->GetAttrib(0);
        // The order matters: the base point first leaves the attribute's own system, given by its
        // extrusion, and only then goes through the insert's placement into the world. The model
        // thus holds the attribute relative to its insert.
        const krt::geom::PNT_3D world = insert->GetPlacement(1.0).Transform(
            krt::geom::CEcs(attrib.GetExtrusion()).ToWorld(attrib.GetText().GetBasePoint()));
        EXPECT_NEAR(world.x, -12.0, 1e-9);
        EXPECT_NEAR(world.y, 6.0, 1e-9);
        EXPECT_NEAR(world.z, 0.0, 1e-9);
        krt::Ref<CData> again = NewDocument();
        ASSERT_TRUE(LoadText(*again, SaveText(*data, enumDxfVersion::dxf2018), err))
            << qor::ReadErrorMessage(err).str();
        data = again;
    }
}

TEST(DxfText, MTextWrapsAtItsReferenceWidth)
{
    // No width: one line; a width narrower than any word: a word a line, never a word broken.
    for (const auto& [width, lines] : {std::pair{"", 1u}, std::pair{" 41\n0.1\n", 3u}, std::pair{" 41\n1000\n", 1u}}) {
        const std::string file = "  0\nSECTION\n  2\nENTITIES\n  0\nMTEXT\n 10\n0\n 20\n0\n 40\n1\n" +
                                 std::string(width) + "  1\nuno due tre\n  0\nENDSEC\n  0\nEOF\n";
        krt::Ref<CData> data = NewDocument();
        CFileDXFReaderErrorDesc err;
        ASSERT_TRUE(LoadText(*data, file, err)) << qor::ReadErrorMessage(err).str();
        CEntCollection ents;
        GetEntireEntCollection(*data, ents);
        EXPECT_EQ(ents.GetNoEnts(), lines) << width;
    }
}

} // namespace
} // namespace qor::test
