// Damaged and hostile files: refused with a line and a reason, or read as far as sensible; never a crash,
// a hang or an unbounded allocation, and the document stays as it was.
#include "DxfFixture.h"

#include "platform/exchange/DwgEntryPoints.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/TableFunctions.h"

#include <gtest/gtest.h>

#include <cstring>
#include <random>

namespace qor::test {
namespace {

// Feeds DXF text and bytes composed in memory to the reader and checks the outcome: the place and
// the Italian message of a refusal, or the number of entities when the input is tolerated. After a
// refusal the document has to hold no entities, even if valid ones came before the fault. Other
// tests check the report of what was left out, blocks that refer to themselves, random damage and
// the binary form. The DWG entry points are tested with a fake codec that is registered for the
// whole process and must be removed again.
std::size_t CountEnts(const CData& data)
{
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    return ents.GetNoEnts();
}

// The header takes four lines, so line n of the body is line n + 4 of the file; the expected line
// numbers below are counted this way. The body must end with a line break, or its last value would
// run into the closing group.
std::string Entities(std::string_view body)
{
    return "  0\nSECTION\n  2\nENTITIES\n" + std::string(body) + "  0\nENDSEC\n  0\nEOF\n";
}

// One input the reader must refuse, with the exact place and message. The group that cannot be
// read is reported by the line of its code, not of its value.
struct Damaged
{
    const char* name;
    std::string text;
    std::uint64_t line;  // where the reader must stop
    const char* message; // what the user is told
};

TEST(DxfDamage, RefusedFilesSayWhereAndLeaveTheDocumentAsItWas)
{
    const std::string line = "  0\nLINE\n  8\nNUOVO\n 10\n1\n 20\n2\n 30\n0\n 11\n3\n 21\n4\n 31\n0\n";
    const Damaged cases[] = {
        {"bad number", Entities(line + "  0\nCIRCLE\n 10\n1,5\n 20\n0\n 40\n1\n"), 23,
         "riga 23: valore numerico non valido per il gruppo 10"},
        {"NaN", Entities("  0\nCIRCLE\n 10\nnan\n 20\n0\n 40\n1\n"), 7,
         "riga 7: valore numerico non valido per il gruppo 10"},
        {"infinite", Entities("  0\nPOINT\n 10\n1e999\n"), 7, "riga 7: valore numerico non valido per il gruppo 10"},
        {"bad group code", Entities(line + "abc\nLINE\n"), 21, "riga 21: codice di gruppo non valido"},
        {"code out of range", Entities("  0\nLINE\n99999\n1\n"), 7, "riga 7: codice di gruppo non valido"},
        {"truncated value", "  0\nSECTION\n  2\nENTITIES\n  0\nLINE\n 10", 7,
         "riga 7: file troncato: manca il valore del gruppo"},
        {"missing ENDSEC", "  0\nSECTION\n  2\nENTITIES\n" + line, 19, "riga 19: file troncato: manca ENDSEC"},
        {"missing ENDSEC of the tables", "  0\nSECTION\n  2\nTABLES\n", 1, "riga 1: file troncato: manca ENDSEC"},
        {"missing SEQEND", "  0\nSECTION\n  2\nENTITIES\n  0\nPOLYLINE\n 66\n1\n  0\nVERTEX\n 10\n0\n 20\n0\n", 13,
         "riga 13: file troncato: manca SEQEND"},
        {"no SECTION", "  0\nLINE\n", 1, "riga 1: atteso SECTION"},
        {"ENDSEC inside a block", "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  2\nB\n  0\nENDSEC\n", 9,
         "riga 9: ENDSEC prima di ENDBLK"},
        {"section without name", "  0\nSECTION\n 10\n0\n", 1, "riga 1: sezione senza nome"},
        {"entity in the header", "  0\nSECTION\n  2\nHEADER\n  0\nLINE\n", 5,
         "riga 5: gruppo inatteso nell'intestazione"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        krt::Ref<CData> data = NewDocument();
        CFileDXFReaderErrorDesc err;
        CACADSystemVars vars;
        // A value set beforehand, so that any write by the failed load would show.
        vars.ltypeScale = 9.0;
        EXPECT_FALSE(LoadText(*data, c.text, err, &vars));
        EXPECT_TRUE(err.HasError());
        EXPECT_EQ(err.GetLine(), c.line);
        EXPECT_EQ(ReadErrorMessage(err), c.message);
        EXPECT_EQ(CountEnts(*data), 0u);
        // Several cases hold a valid line on this layer before the fault. Finding the layer would
        // mean that the reader had changed the document before it knew the file was good.
        EXPECT_EQ(FindLayer(*data, "NUOVO"), nullptr);
        EXPECT_EQ(vars.ltypeScale, 9.0) << "the variables are untouched";
    }
}

// Inputs that once broke the reader (undefined behaviour, a crash or a changed document), kept as bytes.
TEST(DxfDamage, InputsThatOnceBrokeTheReaderAreRefusedWhereTheyGoWrong)
{
    // Both values stand in groups that hold integers: one has 75 digits, the other is a real far
    // beyond 64 bits. They must be refused as out of range before being converted. A small real
    // such as 2.0 in an integer group is accepted, as the next test shows.
    const Damaged cases[] = {
        {"integer group beyond 64 bits", Entities("  0\nLINE\n 62\n" + std::string(74, '4') + "1\n"), 7,
         "riga 7: valore fuori intervallo per il gruppo 62"},
        {"integer group beyond 64 bits in a table", "  0\nSECTION\n  2\nTABLES\n  0\nTABLE\n  2\nLAYER\n 70\n1e300\n",
         9, "riga 9: valore fuori intervallo per il gruppo 70"},
    };
    for (const Damaged& c : cases) {
        SCOPED_TRACE(c.name);
        krt::Ref<CData> data = NewDocument();
        CFileDXFReaderErrorDesc err;
        EXPECT_FALSE(LoadText(*data, c.text, err));
        EXPECT_EQ(err.GetLine(), c.line);
        EXPECT_EQ(ReadErrorMessage(err), c.message);
        EXPECT_EQ(CountEnts(*data), 0u);
    }
}

TEST(DxfDamage, TolerableOddnessIsRead)
{
    struct Case
    {
        const char* name;
        std::string text;
        std::size_t ents;
    };
    // Neither a layer nor heights are given, so every case that uses this line also relies on the
    // reader's defaults for them.
    const std::string line = "  0\nLINE\n 10\n1\n 20\n2\n 11\n3\n 21\n4\n";
    // The counts to expect are of model entities. The paper space line and the unknown entity do
    // not count, while a polyline without SEQEND counts along with the line after it. A stated
    // count of 2,000,000,000 vertices, or an array of 30000 by 30000, must not be turned into
    // memory: each is still one entity.
    const Case cases[] = {
        {"CRLF",
         [&] {
             std::string s;
             // Changes only the line ends, so a carriage return left on a value or an entity name
             // would make this case fail.
             for (char c : Entities(line))
                 s += c == '\n' ? std::string("\r\n") : std::string(1, c);
             return s;
         }(),
         1},
        {"rubbish after EOF", Entities(line) + "\x01\x02 garbage\n  0\nLINE\n", 1},
        {"no EOF", "  0\nSECTION\n  2\nENTITIES\n" + line + "  0\nENDSEC\n", 1},
        {"no handles, no header, no tables", Entities(line + line), 2},
        {"comments", "999\ncommento\n" + Entities(line), 1},
        {"unknown section", "  0\nSECTION\n  2\nTHUMBNAILIMAGE\n 90\n3\n310\nABCDEF\n  0\nENDSEC\n" + Entities(line),
         1},
        {"unknown entity", Entities("  0\nWIPEOUT\n 10\n0\n 20\n0\n" + line), 1},
        {"paper space", Entities("  0\nLINE\n 67\n1\n 10\n0\n 20\n0\n 11\n1\n 21\n1\n" + line), 1},
        {"polyline without SEQEND",
         Entities("  0\nPOLYLINE\n 66\n1\n 70\n8\n  0\nVERTEX\n 10\n0\n 20\n0\n 30\n0\n" + line), 2},
        {"huge counts", Entities("  0\nLWPOLYLINE\n 90\n2000000000\n 10\n0\n 20\n0\n 10\n1\n 20\n1\n"), 1},
        {"huge array", Entities("  0\nINSERT\n  2\nB\n 70\n30000\n 71\n30000\n"), 1},
        {"integer as real", Entities("  0\nLWPOLYLINE\n 90\n2.0\n 70\n1.0\n 10\n0\n 20\n0\n 10\n1\n 20\n1\n"), 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        krt::Ref<CData> data = NewDocument();
        CFileDXFReaderErrorDesc err;
        EXPECT_TRUE(LoadText(*data, c.text, err)) << ReadErrorMessage(err).str();
        EXPECT_EQ(CountEnts(*data), c.ents);
    }
}

TEST(DxfDamage, WhatIsLeftOutIsCountedByKind)
{
    // Two unknown entities, a line in paper space, a text whose \P splits it in two, and a line
    // with a true colour: each goes into a different counter.
    const std::string text =
        Entities("  0\nWIPEOUT\n  0\nWIPEOUT\n  0\nLINE\n 67\n1\n  0\nMTEXT\n 10\n0\n 20\n0\n 40\n2\n  1\nuno\\Pdue\n"
                 "  0\nLINE\n 10\n0\n 20\n0\n 11\n1\n 21\n0\n420\n16711680\n");
    krt::Ref<CData> data = NewDocument();
    CFileDXFReaderErrorDesc err;
    RecordingLogger logger;
    const std::filesystem::path path = WriteTemp("counted.dxf", text);
    // Imports from a real file instead of through LoadText, because the test also needs to see the
    // messages sent to the logger.
    ASSERT_TRUE(ImportDXF(*data, CFileStdLib(path, CFileStdLib::modeRead), 0, err, logger));
    EXPECT_EQ(err.Report().GetCount("WIPEOUT"), 2u);
    EXPECT_EQ(err.Report().GetCount("entità dello spazio carta"), 1u);
    // Counted once per MTEXT, although this one becomes two texts.
    EXPECT_EQ(err.Report().GetCount("MTEXT come testi"), 1u);
    EXPECT_EQ(err.Report().GetCount("colori veri approssimati"), 1u);
    EXPECT_EQ(CountEnts(*data), 3u); // two lines of text and the line
    EXPECT_FALSE(logger.messages.empty());
}

TEST(DxfDamage, BlocksThatContainThemselvesAreCut)
{
    // A inserts B, and B inserts both A and itself. Following the blocks from A, the insert of B
    // is sound, and the two inserts inside B each lead back to a block that is still open.
    const std::string text = "  0\nSECTION\n  2\nBLOCKS\n"
                             "  0\nBLOCK\n  2\nA\n 10\n0\n 20\n0\n  0\nINSERT\n  2\nB\n 10\n0\n 20\n0\n  0\nENDBLK\n"
                             "  0\nBLOCK\n  2\nB\n 10\n0\n 20\n0\n  0\nINSERT\n  2\nA\n 10\n0\n 20\n0\n"
                             "  0\nINSERT\n  2\nB\n 10\n0\n 20\n0\n  0\nENDBLK\n"
                             "  0\nENDSEC\n" +
                             Entities("  0\nINSERT\n  2\nA\n 10\n0\n 20\n0\n");
    krt::Ref<CData> data = NewDocument();
    CFileDXFReaderErrorDesc err;
    ASSERT_TRUE(LoadText(*data, text, err)) << ReadErrorMessage(err).str();
    // Only the two inserts inside B are cut. The drawing's own insert of A is kept, which gives
    // the one entity counted next.
    EXPECT_EQ(err.Report().GetCount("blocchi che contengono se stessi"), 2u);
    EXPECT_EQ(CountEnts(*data), 1u);
}

TEST(DxfDamage, RandomDamageNeverCrashes)
{
    krt::Ref<CData> source = DocumentWithEveryKind();
    const std::string good = SaveText(*source, enumDxfVersion::dxf2018);
    // A fixed seed, so that a round that fails can be run again with the same edits.
    std::mt19937 random(7);
    for (int round = 0; round < 60; ++round) {
        std::string bad = good;
        // One to eight edits per round, each spoiling the result of the one before.
        const int edits = 1 + static_cast<int>(random() % 8);
        for (int e = 0; e < edits; ++e) {
            const std::size_t at = random() % bad.size();
            switch (random() % 3) {
            case 0:
                // Any byte value can come out, including zero and bytes that are not text.
                bad[at] = static_cast<char>(random());
                break;
            case 1:
                // Removes up to 63 bytes; near the end erase simply stops at the last one. Even
                // eight such edits take no more than 504 bytes, so the text does not run empty and
                // the modulo by its size stays valid.
                bad.erase(at, random() % 64);
                break;
            default:
                // Copies up to 199 bytes from one place to another, which repeats groups, cuts
                // them in the middle or puts a section inside another.
                bad.insert(at, bad.substr(random() % bad.size(), random() % 200));
                break;
            }
        }
        krt::Ref<CData> data = NewDocument();
        CFileDXFReaderErrorDesc err;
        // Both outcomes are accepted, since some damage leaves a readable file. What is required
        // of a refusal is an error and an empty document.
        if (!LoadText(*data, bad, err, nullptr)) {
            EXPECT_TRUE(err.HasError());
            EXPECT_EQ(CountEnts(*data), 0u);
        }
    }
}

TEST(DxfDamage, BinaryFilesAreReadAndTheirDamageIsPlaced)
{
    // "0 SECTION 2 ENTITIES 0 POINT 10 x 20 y 0 ENDSEC 0 EOF" in the two-byte-code binary form.
    std::string bin("AutoCAD Binary DXF\r\n\x1a\0", 22);
    // Group codes are two bytes with the low byte first.
    auto code = [&bin](int c) {
        bin += static_cast<char>(c & 0xFF);
        bin += static_cast<char>(c >> 8);
    };
    // Strings are written with a closing zero byte and no length, so the reader finds the next
    // group only by reading to that zero.
    auto str = [&](int c, std::string_view s) {
        code(c);
        bin += s;
        bin += '\0';
    };
    // The eight bytes are copied as they lie in memory, which matches the format on a
    // little-endian machine.
    auto dbl = [&](int c, double v) {
        code(c);
        char bytes[8];
        std::memcpy(bytes, &v, 8);
        bin.append(bytes, 8);
    };
    str(0, "SECTION");
    str(2, "ENTITIES");
    str(0, "POINT");
    str(8, "0");
    dbl(10, 1520345.125);
    dbl(20, 5034567.875);
    str(0, "ENDSEC");
    str(0, "EOF");
    krt::Ref<CData> data = NewDocument();
    CFileDXFReaderErrorDesc err;
    ASSERT_TRUE(LoadText(*data, bin, err)) << ReadErrorMessage(err).str();
    EXPECT_EQ(CountEnts(*data), 1u);

    // The whole file has 90 bytes, so 60 remain. The group with code 10 starts at byte 55 and its
    // number at byte 57, which leaves three of the eight bytes; the error names the start of the
    // group.
    const std::string cut = bin.substr(0, bin.size() - 30);
    krt::Ref<CData> other = NewDocument();
    EXPECT_FALSE(LoadText(*other, cut, err));
    EXPECT_EQ(ReadErrorMessage(err), "byte 55: file binario troncato");
    EXPECT_EQ(err.GetLine(), 0u) << "binary files have no lines";
}

TEST(DxfDamage, AFileThatCannotBeReadSaysWhichAndWhy)
{
    const std::filesystem::path path = WriteTemp("scritto.dxf", Entities(""));
    const std::string name = path.string();
    krt::Ref<CData> data = NewDocument();
    CFileDXFReaderErrorDesc err;
    RecordingLogger logger;
    // The file exists but was opened for writing, so the refusal has to come from the mode and not
    // from a missing file.
    EXPECT_FALSE(ImportDXF(*data, CFileStdLib(path, CFileStdLib::modeWrite), 0, err, logger));
    EXPECT_EQ(ReadErrorMessage(err).str(), "impossibile leggere " + name + ": file non aperto in lettura");
    EXPECT_EQ(err.GetLine(), 0u);
    const std::filesystem::path missing = path.parent_path() / "manca.dxf";
    EXPECT_FALSE(ImportDXF(*data, CFileStdLib(missing, CFileStdLib::modeRead), 0, err, logger));
    // A search backwards from position 0 matches only at the very start, so this compares the
    // beginning of the message. The reason after the colon comes from the system and differs
    // between platforms.
    EXPECT_EQ(ReadErrorMessage(err).str().rfind("impossibile leggere " + missing.string() + ": ", 0), 0u)
        << ReadErrorMessage(err).str();
    EXPECT_EQ(CountEnts(*data), 0u);
}

// The DWG road: without a codec a clear refusal; with one, the codec is driven.
class FakeDwgCodec final : public IDwgCodec
{
public:
    // Stands in for a real codec without opening the path. It reports a version first, then
    // refuses if there is no password request, if the request is declined or if the answer is
    // wrong, and only after that does it touch the variables. The test can thus tell a refusal
    // from a success by ltypeScale.
    bool Read(CData&, CACADSystemVars* vars, const char* path, std::uint32_t, CFileDWGReaderErrorDesc& errorDesc,
              IFileReaderMessageLogger& logger, IFileReaderPasswordRequest* password) override
    {
        lastPath = path;
        logger.OnVersion("AC1032");
        krt::String typed;
        if (!password || !password->RequestPassword(typed) || typed != "SEGRETO") {
            errorDesc.SetError(0, "password errata");
            return false;
        }
        if (vars)
            vars->ltypeScale = 4.0;
        return true;
    }
    // Writes no file; keeping the path is enough to show that SaveDWG reached the codec.
    enumWriteDwgResult Write(const char* path, enumDwgVersion, const krt::geom::CRightRefSys*, std::uint32_t,
                             const CData&, const CACADSystemVars&, const CEntCollection&) override
    {
        lastPath = path;
        return enumWriteDwgResult::wdwgOk;
    }
    std::string lastPath;
};

// Gives the same answer every time and declines to retry, so a wrong password ends in a refusal
// and not in a loop.
class AnswerPassword final : public IFileReaderPasswordRequest
{
public:
    explicit AnswerPassword(krt::String answer) : m_answer(std::move(answer)) {}
    bool RequestPassword(krt::String& password) override
    {
        password = m_answer;
        return true;
    }
    bool AskRetryPassword() override { return false; }

private:
    krt::String m_answer;
};

TEST(DwgEntryPoints, WithoutACodecTheyRefuseAndTouchNothing)
{
    krt::Ref<CData> data = NewDocument();
    CFileDWGReaderErrorDesc err;
    RecordingLogger logger;
    CACADSystemVars vars;
    EXPECT_FALSE(LoadDWG(*data, vars, "/tmp/x.dwg", 0, err, logger, nullptr));
    EXPECT_FALSE(ImportDWG(*data, "/tmp/x.dwg", 0, err, logger, nullptr));
    EXPECT_EQ(ReadErrorMessage(err), "I file DWG non possono essere letti né scritti: manca il modulo DWG");
    EXPECT_FALSE(vars.ltypeScale);
    CEntCollection none;
    EXPECT_EQ(SaveDWG("/tmp/x.dwg", enumDwgVersion::dwg2018, nullptr, 0, *data, vars, none),
              enumWriteDwgResult::wdwgNoCodec);

    FakeDwgCodec codec;
    // Registers the address of a local object, and the registration outlives this test unless it
    // is undone.
    SetDwgCodec(&codec);
    AnswerPassword wrong("ALTRA"), right("SEGRETO");
    EXPECT_FALSE(LoadDWG(*data, vars, "a.dwg", 0, err, logger, &wrong));
    // Still unset after two kinds of failure: first without a codec, now with a wrong password.
    EXPECT_FALSE(vars.ltypeScale) << "a failed load leaves the variables alone";
    EXPECT_TRUE(LoadDWG(*data, vars, "a.dwg", 0, err, logger, &right));
    EXPECT_EQ(vars.ltypeScale, 4.0);
    EXPECT_EQ(logger.version, "AC1032");
    EXPECT_EQ(SaveDWG("b.dwg", enumDwgVersion::dwg2018, nullptr, 0, *data, vars, none), enumWriteDwgResult::wdwgOk);
    EXPECT_EQ(codec.lastPath, "b.dwg");
    // Has to happen before codec goes out of scope, otherwise the entry points would keep a
    // pointer to a destroyed object.
    SetDwgCodec(nullptr);
}

TEST(DxfRead, AMeshComesAsTheFacesOfItsBaseLevel)
{
    // Six vertices; a pentagon (split in a fan with its inner edges hidden) and a triangle; a face that names a
    // vertex beyond the list is left out.
    std::string body = "  0\nMESH\n 71\n2\n 72\n0\n 91\n0\n 92\n6\n";
    // The points (i, i * i) lie on a parabola, so no three are in line and none of the triangles
    // is degenerate.
    for (int i = 0; i < 6; ++i)
        body += " 10\n" + std::to_string(i) + "\n 20\n" + std::to_string(i * i) + "\n 30\n0\n";
    // The count 14 covers every number of the face list: 5 and its five indices, then twice 3 and
    // three indices, 6 + 4 + 4. Index 9 in the last face is beyond the six vertices.
    body += " 93\n14\n 90\n5\n 90\n0\n 90\n1\n 90\n2\n 90\n3\n 90\n4\n 90\n3\n 90\n0\n 90\n4\n 90\n5\n"
            " 90\n3\n 90\n0\n 90\n1\n 90\n9\n";
    krt::Ref<CData> data = NewDocument();
    CFileDXFReaderErrorDesc err;
    ASSERT_TRUE(LoadText(*data, Entities(body), err)) << ReadErrorMessage(err).str();
    CEntCollection ents;
    GetEntireEntCollection(*data, ents);
    ASSERT_EQ(ents.GetNoEnts(), 4u);
    // The pentagon gives the triangles 0-1-2, 0-2-3 and 0-3-4. Bit 1 hides the first edge and bit
    // 8 the one back to vertex 0, so the middle triangle shows only its edge 2-3, while the outer
    // two also keep a side of the pentagon along vertex 0. The separate triangle hides nothing.
    const std::uint32_t hidden[] = {4 | 8, 1 | 4 | 8, 1 | 4, 0};
    for (std::uint32_t i = 0; i < 4; ++i) {
        const auto* face = dynamic_cast<const CEnt3DFace*>(ents.GetEnt(i));
        ASSERT_NE(face, nullptr);
        // Only the four edge bits are compared.
        EXPECT_EQ(face->GetFlags() & 0xF, hidden[i]) << i;
    }
    EXPECT_EQ(err.Report().GetCount("MESH come facce 3D"), 1u);
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// A long chain of blocks, each inserting the next, and a drawing that inserts the first.
TEST(DxfDamage, DeepNestingIsReadWithoutExhaustingTheStack)
{
    // Deep enough that a reader calling itself once per level would run out of an ordinary stack.
    constexpr int kDepth = 150000;
    std::string text = "  0\nSECTION\n  2\nBLOCKS\n";
    for (int i = 0; i < kDepth; ++i) {
        text += "  0\nBLOCK\n  2\nB" + std::to_string(i) + "\n 10\n0\n 20\n0\n";
        // Each block names one that is defined only after it, so the inserts can be resolved only
        // once the later blocks are known.
        if (i + 1 < kDepth)
            text += "  0\nINSERT\n  2\nB" + std::to_string(i + 1) + "\n 10\n1\n 20\n0\n";
        else
            text += "  0\nINSERT\n  2\nB0\n 10\n0\n 20\n0\n"; // and the last closes the cycle
        text += "  0\nENDBLK\n";
    }
    text += "  0\nENDSEC\n" + Entities("  0\nINSERT\n  2\nB0\n 10\n0\n 20\n0\n");
    krt::Ref<CData> data = NewDocument();
    CFileDXFReaderErrorDesc err;
    ASSERT_TRUE(LoadText(*data, text, err)) << ReadErrorMessage(err).str();
    // Only the insert in the drawing counts; the inserts inside the blocks do not.
    EXPECT_EQ(CountEnts(*data), 1u);
    // At least one cut is required, not an exact number, so the test does not depend on the depth
    // at which the reader stops.
    EXPECT_GE(err.Report().GetCount("blocchi annidati troppo a fondo"), 1u);
}

} // namespace
} // namespace qor::test
