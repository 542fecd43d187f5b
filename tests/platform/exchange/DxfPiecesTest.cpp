// The entities of a large file are read in pieces on several threads: whatever the pieces, the document, the
// handles, what is counted and where a damaged file is refused are those of one reading from the start.
#include "DxfFixture.h"

#include "platform/exchange/CDxfReader.h"
#include "platform/exchange/CDxfWriter.h"
#include "platform/model/entities/CEnt.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/tables/TableFunctions.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <utility>
#include <vector>

namespace qor::test {
namespace {

struct Outcome
{
    bool ok = false;
    std::uint64_t line = 0;
    krt::String reason;
    std::map<krt::String, std::uint32_t> counts;
    std::vector<std::pair<EntType, std::uint64_t>> entities; // kind and handle, in table order
    std::string saved;
};

// Loads the text with the entities read in pieces of about pieceBytes (0: in one go).
Outcome Read(std::string_view text, std::size_t pieceBytes)
{
    krt::Ref<CData> data = NewDocument();
    CFileDXFReaderErrorDesc err;
    RecordingLogger logger;
    CACADSystemVars vars;
    CDxfReader reader(*data, err, logger);
    reader.SetEntityPieceBytes(pieceBytes);
    Outcome out;
    out.ok = reader.Read(text, &vars);
    out.line = err.GetLine();
    out.reason = ReadErrorReason(err);
    out.counts = err.Report().GetCounts();
    CEntCollection ents;
    GetEntireEntCollection(*data, ents);
    for (const CEnt* e : ents.Snapshot())
        out.entities.emplace_back(e->GetType(), e->GetHandle());
    if (out.ok)
        out.saved = SaveText(*data, enumDxfVersion::dxf2018, vars);
    return out;
}

void ExpectSameAsOneReading(const std::string& text)
{
    const Outcome whole = Read(text, 0);
    for (const std::size_t piece : {1u, 7u, 64u, 300u, 1000u}) {
        SCOPED_TRACE("pieces of " + std::to_string(piece) + " bytes");
        const Outcome pieces = Read(text, piece);
        EXPECT_EQ(pieces.ok, whole.ok);
        EXPECT_EQ(pieces.line, whole.line);
        EXPECT_EQ(pieces.reason, whole.reason);
        EXPECT_EQ(pieces.counts, whole.counts);
        EXPECT_EQ(pieces.entities, whole.entities);
        EXPECT_EQ(pieces.saved, whole.saved);
    }
}

std::string Entities(const std::string& body, const std::string& after = "  0\nENDSEC\n  0\nEOF\n")
{
    return "  0\nSECTION\n  2\nBLOCKS\n  0\nBLOCK\n  8\n0\n  2\nB\n 70\n2\n 10\n0\n 20\n0\n 30\n0\n"
           "  0\nATTDEF\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  1\n\n  2\nN\n  3\nN?\n 70\n0\n"
           "  0\nENDBLK\n  8\n0\n  0\nENDSEC\n"
           "  0\nSECTION\n  2\nENTITIES\n" +
           body + after;
}

// Entities whose lines look like the starts of others: values "0" and "LINE", comments, polylines with and
// without their SEQEND, inserts with attributes, a kind the reader does not know.
std::string Survey(int copies)
{
    std::string body;
    for (int i = 0; i < copies; ++i) {
        const std::string n = std::to_string(i);
        body += "  0\nLINE\n  8\n0\n 10\n" + n + "\n 20\n0\n 30\n0\n 11\n" + n + ".5\n 21\n1\n 31\n0\n";
        body += "999\nun commento\n  0\nTEXT\n  8\nQUOTE\n 10\n" + n + "\n 20\n2\n 30\n0\n 40\n1\n  1\n0\n";
        body += "  0\nPOLYLINE\n  8\nCURVE\n 66\n1\n 70\n0\n";
        for (int v = 0; v < 3; ++v)
            body +=
                "  0\nVERTEX\n  8\nCURVE\n 10\n" + std::to_string(i + v) + "\n 20\n" + std::to_string(v) + "\n 30\n0\n";
        body += i % 3 == 0 ? "" : "  0\nSEQEND\n  8\nCURVE\n";
        body += "  0\nINSERT\n  8\nALBERI\n 66\n1\n  2\nB\n 10\n" + n + "\n 20\n3\n 30\n0\n";
        body += "  0\nATTRIB\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 40\n1\n  1\nLINE\n  2\nN\n 70\n0\n  0\nSEQEND\n";
        body += "  0\nPOINT\n  8\nPUNTI\n 10\n" + n + "\n 20\n4\n 30\n100." + n + "\n";
        body += "  0\nWIPEOUT\n  8\n0\n 10\n0\n 20\n0\n";
    }
    return body;
}

// The line (1-based) at which the first occurrence of what begins.
std::uint64_t LineOf(const std::string& text, const std::string& what)
{
    const std::size_t at = text.find(what);
    return static_cast<std::uint64_t>(std::count(text.begin(), text.begin() + static_cast<std::ptrdiff_t>(at), '\n')) +
           1;
}

TEST(DxfPieces, ADrawingReadInPiecesIsTheDrawingReadInOneGo)
{
    ExpectSameAsOneReading(Entities(Survey(40)));
    std::string crlf;
    for (const char c : Entities(Survey(12)))
        crlf += c == '\n' ? std::string("\r\n") : std::string(1, c);
    ExpectSameAsOneReading(crlf);
    // Every kind and table the writer knows, in the versions with and without sequences.
    for (const enumDxfVersion version : {enumDxfVersion::dxfR12, enumDxfVersion::dxf2018})
        ExpectSameAsOneReading(SaveText(*DocumentWithEveryKind(), version));
}

// The common kinds are made on the reading threads and given their handles and table items in file order; what
// the record says besides its geometry, and what makes it another kind or no entity, is as in one reading.
TEST(DxfPieces, TheKindsMadeOnTheReadingThreadsAreThoseOfOneReading)
{
    std::string body;
    for (int i = 0; i < 30; ++i) {
        const std::string n = std::to_string(i);
        const std::string layer = "STRATO" + std::to_string(i % 7); // new layers, made in the order they come
        body += "  0\nLINE\n  5\n" + std::to_string(0x400 + i) + "\n  8\n" + layer + "\n 62\n" + std::to_string(i % 9) +
                "\n 10\n" + n + "\n 20\n0\n 30\n0\n 11\n" + n + ".5\n 21\n1\n 31\n0\n";
        body += "  0\nCIRCLE\n  8\n" + layer + "\n  6\nTRATTO" + n + "\n370\n35\n 10\n" + n +
                "\n 20\n5\n 30\n0\n 40\n-2.5\n";
        body += "  0\nARC\n  8\n0\n 39\n2\n 48\n0.5\n 10\n" + n + "\n 20\n6\n 30\n0\n 40\n3\n 50\n10\n 51\n200\n";
        body += "  0\nPOINT\n  8\nPUNTI\n420\n" + std::to_string(0x102030 + i) + "\n 10\n" + n + "\n 20\n4\n 30\n1\n";
        body += "  0\n3DLINE\n  8\n0\n210\n0\n220\n1\n230\n0\n 10\n" + n + "\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n1\n";
        body += "  0\nLINE\n 67\n1\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n"; // paper space
        body += "  0\nLINE\n  8\n0\n 10\n0\n 20\n0\n 30\n0\n 11\n1\n 21\n1\n 31\n0\n"
                "1001\nALTRO\n1000\nx\n";
        // A fitted polyline whose only vertex is the curve's: no entity. Then one wide, with bulges and a curve.
        body += "  0\nPOLYLINE\n  8\nCURVE\n 66\n1\n 70\n2\n  0\nVERTEX\n  8\nCURVE\n 10\n1\n 20\n1\n 30\n0\n"
                " 70\n1\n  0\nSEQEND\n";
        body += "  0\nPOLYLINE\n  8\nCURVE\n 66\n1\n 70\n" + std::to_string(i % 2 == 0 ? 1 : 132) +
                "\n 30\n7\n 40\n0.5\n 41\n0.5\n";
        for (int v = 0; v < 4; ++v)
            body += "  0\nVERTEX\n  8\nCURVE\n 10\n" + std::to_string(i + v) + "\n 20\n" + std::to_string(v) +
                    "\n 30\n0\n 42\n0." + std::to_string(v) + "\n";
        body += "  0\nSEQEND\n";
    }
    const std::string text = Entities(body);
    const Outcome whole = Read(text, 0);
    ASSERT_TRUE(whole.ok) << whole.reason.str();
    EXPECT_EQ(whole.entities.size(), 30u * 7);
    ExpectSameAsOneReading(text);
}

TEST(DxfPieces, DamageInALaterPieceIsRefusedAtItsLine)
{
    const std::string body = Survey(40);
    struct Case
    {
        const char* name;
        std::string text;
        std::uint64_t line;
    };
    const std::string bad = "  0\nCIRCLE\n  8\n0\n 10\n1,5\n";
    const std::string badCode = "  0\nLINE\n  8\n0\nabc\n1\n";
    const std::string cut = "  0\nPOLYLINE\n  8\nCURVE\n 66\n1\n  0\nVERTEX\n 10\n1\n 20\n2\n";
    const Case cases[] = {
        {"bad number", Entities(body + bad + Survey(2)), LineOf(Entities(body + bad), " 10\n1,5\n")},
        {"bad group code", Entities(body + badCode + Survey(2)), LineOf(Entities(body + badCode), "abc\n")},
        {"no ENDSEC", Entities(body, ""), 0},
        {"no SEQEND at the end", Entities(body + cut, ""), 0},
        {"EOF among the entities", Entities(body, "  0\nEOF\n"), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const Outcome whole = Read(c.text, 0);
        EXPECT_FALSE(whole.ok);
        if (c.line != 0) {
            EXPECT_EQ(whole.line, c.line) << whole.reason.str();
        }
        EXPECT_TRUE(whole.entities.empty());
        ExpectSameAsOneReading(c.text);
    }
}

// The entities are written in pieces on several threads, their handles numbered afterwards: the text is the
// text written in one go, also where a piece meets what only one writer in file order may give (images).
TEST(DxfPieces, ADrawingWrittenInPiecesIsTheTextWrittenInOneGo)
{
    krt::Ref<CData> survey = NewDocument();
    CFileDXFReaderErrorDesc err;
    ASSERT_TRUE(LoadText(*survey, Entities(Survey(40)), err)) << qor::ReadErrorMessage(err).str();
    const krt::Ref<CData> everyKind = DocumentWithEveryKind();
    for (const CData* data : {survey.get(), everyKind.get()})
        for (const enumDxfVersion version :
             {enumDxfVersion::dxfR12, enumDxfVersion::dxf2000, enumDxfVersion::dxf2018}) {
            SCOPED_TRACE(static_cast<int>(version));
            CEntCollection ents;
            GetEntireEntCollection(*data, ents);
            const CACADSystemVars vars;
            CDxfWriter whole(*data, version, vars, nullptr);
            whole.SetPieceEntities(0);
            const std::string once = whole.Write(ents);
            ASSERT_GT(once.size(), 1000u);
            for (const std::size_t piece : {1u, 3u, 50u}) {
                SCOPED_TRACE(piece);
                CDxfWriter inPieces(*data, version, vars, nullptr);
                inPieces.SetPieceEntities(piece);
                EXPECT_EQ(inPieces.Write(ents), once);
            }
        }
}

} // namespace
} // namespace qor::test
