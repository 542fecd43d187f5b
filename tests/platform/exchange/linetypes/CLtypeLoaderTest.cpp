/*
 * Drives the linetype file loader through a fixture that writes small .lin files into a temporary
 * folder, loads them and compares names, patterns, reported codes and the text written back. The
 * fixture ties a document, a recording notifier and the loader together: the loader reports each
 * refused definition to the notifier and asks it for text styles it cannot find, and the tests
 * then read what the notifier gathered. A load replaces the loader's list, while the notifier
 * keeps adding, so tests that load repeatedly either clear it or count on the total. The last part
 * reads the shipped linetype library and the starter alias file themselves.
 */
#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "core/io/FaultMessages.h"
#include "platform/exchange/linetypes/CLtypeLoader.h"
#include "platform/exchange/linetypes/SupportFiles.h"
#include "platform/kit/AtomicFile.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/render/StandardTables.h"
#include "resources/strings/Str.h"

#include <clocale>
#include <csignal>
#include <filesystem>
#include <locale>
#include <set>
#include <sstream>
#include <string>
#include <sys/resource.h>
#include <vector>

namespace qor {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Answers as the load dialog does: reports become the dialog's message texts, missing styles the standard.
class RecordingNotifier : public CLtypeLoader::IErrorNotifier
{
public:
    // A null fallback makes this notifier refuse unknown styles, which the loader then reports as
    // code 3.
    explicit RecordingNotifier(CStyle* fallback) : m_fallback(fallback) {}
    void OnLoadError(const krt::String& path, unsigned line, const krt::String& name, unsigned code) override
    {
        // Building the message through FaultMessage lets the tests compare the final wording, with
        // path, line and name filled in, and not just the code.
        messages.push_back(FaultMessage(LtypeFault{static_cast<LtypeLoadError>(code), path, line, name, {}}).str());
        codes.push_back(code);
    }
    CStyle* ResolveStyle(const krt::String&) override { return m_fallback; }

    // Both lists grow together, one entry for each report. A test that clears only the codes must
    // look at the end of the messages.
    std::vector<std::string> messages;
    std::vector<unsigned> codes;

private:
    CStyle* m_fallback;
};

// A comma as the decimal mark, as under an Italian locale, for C++ streams and, where installed, for C.
class ItalianLocale
{
public:
    // The new locale owns the facet and deletes it with its last reference. global() returns the
    // locale it replaces, which is kept for the destructor.
    ItalianLocale() : m_previous(std::locale::global(std::locale(std::locale::classic(), new Comma)))
    {
        // A locale put together from a facet has no name, so installing it cannot be relied on to
        // change the C library's locale, which is set here. If the Italian locale is not installed
        // this call changes nothing, and only the stream half is exercised.
        std::setlocale(LC_ALL, "it_IT.UTF-8");
    }
    ~ItalianLocale()
    {
        std::locale::global(m_previous);
        std::setlocale(LC_ALL, "C");
    }

private:
    struct Comma : std::numpunct<char>
    {
        char do_decimal_point() const override { return ','; }
    };
    std::locale m_previous;
};

// The member order matters: the notifier and the loader are built from the document's tables, so
// the document comes first. Destruction runs backwards, so the loader goes before the notifier it
// points to, and both go before the document.
class LtypeFile : public ::testing::Test
{
protected:
    // The folder is named after the running test, so tests in this fixture do not overwrite each
    // other's files, and a test can count what its own folder holds.
    LtypeFile()
        : data(CData::Create("Grafica", CQuorSourceEvent::Create().get(), nullptr, nullptr)),
          notifier(GetStyleStandard(*data)), loader(GetMainStyleTable(*data)),
          folder(fs::temp_directory_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        fs::create_directories(folder);
        loader.SetErrorNotifier(&notifier);
    }

    // Uses EXPECT and not ASSERT because a fatal assertion can only return from a void function.
    std::string Write(const std::string& name, const std::string& bytes)
    {
        const fs::path path = folder / name;
        EXPECT_TRUE(krt::WriteFileAtomically(path, bytes));
        return path.string();
    }
    // The marker keeps an unreadable file apart from an empty one in a failure message.
    static std::string Read(const std::string& path) { return krt::ReadWholeFile(path).value_or("<missing>"); }

    std::vector<std::string> Names() const
    {
        std::vector<std::string> names;
        for (unsigned i = 0; i < loader.GetNoLtypes(); ++i)
            names.push_back(loader.GetLtype(i)->GetName().str());
        return names;
    }
    // The dash index counts plain dashes and texts alike: in A,.5,-.2,["GAS",...],-.25 the text is
    // number 2. The caller must name an element that holds a text.
    const TEXT_3D& TextOf(unsigned ltype, unsigned dash) const
    {
        const TEXT_3D* text = loader.GetLtype(ltype)->GetDash(dash).GetText();
        EXPECT_NE(text, nullptr);
        return *text;
    }

    krt::Ref<CData> data;
    RecordingNotifier notifier;
    CLtypeLoader loader;
    fs::path folder;
};

TEST_F(LtypeFile, LoadReportsTheBadDefinitionByLineAndSavesTheRestInTheWritersFormat)
{
    const std::string path = Write("example.lin", ";; t\n"
                                                  "*GAS,Gas, media\n"
                                                  "A,.5,-.2,[\"GAS\",NOPE,s=.1,R=-45,X=-.1,Q=9],-.25\n"
                                                  "\n"
                                                  "*BAD,x\n"
                                                  ";; c\n"
                                                  "A,-1,2\n"
                                                  "*TWO\n"
                                                  "A,0,-3\n");
    loader.Load(path);
    EXPECT_THAT(notifier.messages, ElementsAre("Definizione di BAD non corretta alla linea 7 nel file " + path +
                                               ": Il primo tratto deve essere non negativo"));
    EXPECT_THAT(Names(), ElementsAre("GAS", "TWO"));
    EXPECT_EQ(loader.GetLtype(0)->GetDescription(), "Gas, media");
    EXPECT_EQ(loader.GetLtype(1)->GetDescription(), "");
    EXPECT_EQ(TextOf(0, 2).GetStyle(), GetStyleStandard(*data)); // NOPE resolved by the notifier

    // Lookup ignores case, so "two" finds TWO.
    EXPECT_EQ(loader.FindLtype("two"), loader.GetLtype(1));
    loader.RemoveLtype(loader.FindLtype("TWO"));
    EXPECT_EQ(loader.FindLtype("TWO"), nullptr);
    // The written form is normalised: six decimals, the resolved style's name in place of NOPE,
    // -45 degrees as 315, and the Y that was not given as zero.
    const std::string expected = "*GAS,Gas, media\n"
                                 "A,0.500000,-0.200000,[\"GAS\",Standard,S=0.100000,R=315.000000,X=-0.100000,"
                                 "Y=0.000000],-0.250000\n";
    ASSERT_TRUE(loader.Save(path));
    EXPECT_EQ(Read(path), expected);
    {
        // The comma separates fields in this format, so a locale's decimal comma would turn 0.5
        // into two fields. The output must therefore be the same bytes under this locale, which
        // lasts until the end of the block.
        const ItalianLocale italian;
        const std::string again = Write("again.lin", "");
        ASSERT_TRUE(loader.Save(again));
        EXPECT_EQ(Read(again), expected);
    }
}

TEST_F(LtypeFile, EachBadDefinitionIsReportedWithItsCodeAndTheNextOneStillLoads)
{
    struct Case
    {
        const char* pattern;
        unsigned code;
    };
    // Each pattern has a single expected code. In the fourth case the next header is consumed as
    // the pattern of BAD, so NEXT never becomes a definition of its own.
    const Case cases[] = {
        {"B,1,-1", 1},
        {"a,1,-1", 1},
        {"A ,1,-1", 1},
        {"*NEXT,not a pattern", 1},
        {"A,1,,-1", 2},
        {"A,1,-1,", 2},
        {"A,1,[\"T\"],-1", 2},             // closed right after the text: no style
        {"A,1,[\"T\",Standard,S=1", 2},    // no closing bracket
        {"A,1,[\"T\"", 2},                 // the text is the last field
        {"A,1,[\"T\",],-1", 2},            // empty parameters
        {"A,1,[\"T\",Standard,S1],-1", 2}, // no "=" in second place
        {"A,1,[\"T\",Standard,S=],-1", 2}, // too short
        {"A,1,-1e999", 2},                 // no finite number
        {"A,1,[\"T\",Standard,S=1e999],-1", 2},
        {"A", 4},
        {"A,1", 4},
        {"A,-1,2", 6},
        {"A,[\"T\",Standard],1", 7},
        {"A,1,[T,Standard],-1", 5},
        {"A,1,[\"\",Standard],-1", 5},
        {"A,1,[\"T,Standard],-1", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.pattern);
        // The notifier outlives the round, so without this the codes of earlier cases would still
        // be in the list. The messages are not cleared, hence back() below.
        notifier.codes.clear();
        loader.Load(Write("bad.lin", std::string("*BAD,d\n;; comment\n\n") + c.pattern + "\n*GOOD\nA,1,-1\n"));
        EXPECT_THAT(notifier.codes, ElementsAre(c.code));
        EXPECT_THAT(notifier.messages.back(), ::testing::HasSubstr(" alla linea 4 nel file "));
        // A single GOOD, and not one more for each round, also shows that a load replaces the
        // previous list.
        EXPECT_THAT(Names(), ElementsAre("GOOD"));
    }
    // A code the loader never gives reads as the first one.
    for (const unsigned code : {0u, 1u, 8u})
        EXPECT_EQ(LtypeErrorText(static_cast<LtypeLoadError>(code)), "Codice di allineamento non valido");
    EXPECT_EQ(LtypeErrorText(LtypeLoadError::TextFirst), "Il primo tratto non puo' essere un testo");
}

TEST_F(LtypeFile, AStyleNeitherInTheDrawingNorResolvedRefusesTheDefinition)
{
    RecordingNotifier refusing(nullptr);
    loader.SetErrorNotifier(&refusing);
    // S1 spells the style in lower case and S2 names one that does not exist, so only S2 has to go
    // to the notifier.
    const std::string path = Write("styles.lin", "*S1\nA,1,[\"T\",standard],-1\n*S2\nA,1,[\"T\",NOPE],-1\n");
    loader.Load(path);
    EXPECT_THAT(refusing.codes, ElementsAre(3u));
    EXPECT_THAT(Names(), ElementsAre("S1")); // the drawing's style, found ignoring case

    // The list of the refusing notifier must stay as the first load left it, with its one entry,
    // while the definition is still dropped.
    loader.SetErrorNotifier(nullptr); // without a notifier: skipped, not reported
    loader.Load(path);
    EXPECT_THAT(Names(), ElementsAre("S1"));
    EXPECT_THAT(refusing.codes, ElementsAre(3u));
}

TEST_F(LtypeFile, TextElementsTakeTheirParametersInEitherCaseAndKeepTheRestAsCreated)
{
    // KEYS mixes cases, repeats S and has an unknown Z. TURNS has one angle below zero, one
    // ordinary and one of exactly a full turn. SKIP puts a stray character where the comma after
    // the text would be.
    loader.Load(Write("texts.lin",
                      "*PLAIN\nA,1,[\"P\",Standard],-1\n"
                      "*KEYS\nA,1,[\"K\",Standard,y=2,x=3,s=4,S=5,Z=7],-1\n"
                      "*TURNS\nA,1,[\"a\",Standard,R=-90],[\"b\",Standard,R=90],[\"c\",Standard,R=360],-1\n"
                      "*SKIP\nA,1,[\"s\",Standard]x-2,-3\n"));
    ASSERT_THAT(Names(), ElementsAre("PLAIN", "KEYS", "TURNS", "SKIP"));
    // PLAIN gives no parameters, so its text must equal one built directly with these values.
    const TEXT_3D plain(CTextContext("P", 1.0, 0.0, 1.0, 0.0), GetStyleStandard(*data), krt::geom::PNT_3D{});
    EXPECT_EQ(TextOf(0, 1), plain);

    const TEXT_3D& keys = TextOf(1, 1);
    EXPECT_EQ(keys.Context().GetHeight(), 5.0); // the last of s and S
    EXPECT_EQ(keys.GetBasePoint().x, 3.0);
    EXPECT_EQ(keys.GetBasePoint().y, 2.0);
    // No R was given, so the rotation stays zero although the other keys were set.
    EXPECT_EQ(keys.Context().GetRotate(), 0.0);

    // Angles are given in degrees and held in radians, with a turn added to negative ones: -90
    // becomes 270 degrees, which is 4.712389.
    EXPECT_NEAR(TextOf(2, 1).Context().GetRotate(), 4.712389, 1e-6);
    EXPECT_NEAR(TextOf(2, 2).Context().GetRotate(), 1.570796, 1e-6);
    // A rotation of 360 is not folded to zero but held about 1.2e-12 below a full turn. The two
    // lines together pin it to that narrow gap.
    EXPECT_NEAR(TextOf(2, 3).Context().GetRotate(), 6.2831853071784, 1e-12);
    EXPECT_LT(TextOf(2, 3).Context().GetRotate(), 6.283185307179586);
    // Written back in [0, 360): just below a full turn is written as none.
    const std::string turns = FormatLtypePattern(loader.GetLtype(2)->GetDashSeq());
    EXPECT_THAT(turns, ::testing::HasSubstr("R=270.000000"));
    EXPECT_THAT(turns, ::testing::HasSubstr("R=90.000000"));
    EXPECT_THAT(turns, ::testing::HasSubstr("[\"c\",Standard,S=1.000000,R=0.000000,"));

    // The character after "]" is passed over whatever it is.
    ASSERT_EQ(loader.GetLtype(3)->GetNoDashes(), 4u);
    // The elements are 1, the text, -2 and -3. Only the x is lost, so the number right behind it
    // is read whole.
    EXPECT_EQ(loader.GetLtype(3)->GetDash(2).GetLength(), -2.0);
}

TEST_F(LtypeFile, LinesAreCountedWhateverTheyHoldAndLongOnesAreCut)
{
    // A header of 4095 characters and its line end: the end is read as a line of its own.
    const std::string longHeader = "*LONG," + std::string(4095 - 6, 'd');
    // The blank line between header and pattern, the trailing blanks and the carriage returns must
    // not upset the CRLF definition, nor may the text before the first header.
    const std::string path = Write("lines.lin", "text before the first header\n"
                                                "; a single semicolon is no comment\n"
                                                "*CRLF,with blanks \t\r\n"
                                                "   \r\n"
                                                "A,1,-1 \r\n" +
                                                    longHeader + "\nA,1\n*LAST,at the end\n");
    loader.Load(path);
    EXPECT_THAT(notifier.messages, ElementsAre(::testing::HasSubstr("LONG non corretta alla linea 8 nel")));
    EXPECT_THAT(Names(), ElementsAre("CRLF")); // LAST has no pattern line: dropped, not reported
    EXPECT_EQ(loader.GetLtype(0)->GetDescription(), "with blanks");

    loader.Load(Write("comments.lin", ";; only\n\n;; comments\nand text\n"));
    EXPECT_THAT(Names(), IsEmpty());
    // Still the one message from the first load: text without a header is no error.
    EXPECT_EQ(notifier.messages.size(), 1u);

    // A missing file is told by the result alone; the notifier hears nothing.
    EXPECT_FALSE(loader.Load((folder / "missing.lin").string()));
    EXPECT_THAT(Names(), IsEmpty());
    EXPECT_EQ(notifier.messages.size(), 1u);
}

TEST_F(LtypeFile, SavingAndLoadingAgainKeepsEveryValue)
{
    // Latin-1 bytes of "proprietà" and "città": files are in the 8-bit character set.
    const std::string path = Write("round.lin", "*NODESC\nA,0,-.125\n"
                                                "*CONF,propriet\xE0\nA,.5,-.05,[\"citt\xE0\",Standard,S=.08,R=30,"
                                                "X=-.25,Y=-.04],-.65,0.1234567\n");
    // In memory the names and texts are UTF-8, so the single byte E0 of the file becomes the
    // two-byte form compared below.
    loader.Load(path);
    ASSERT_THAT(Names(), ElementsAre("NODESC", "CONF"));
    EXPECT_EQ(loader.GetLtype(1)->GetDescription(), "propriet\u00E0");
    EXPECT_EQ(TextOf(1, 2).GetText(), "citt\u00E0");

    // The second load replaces the loader's list, so these references keep the first linetypes
    // alive for the comparison.
    const std::vector<krt::Ref<CLtype>> before = {krt::Ref<CLtype>(loader.GetLtype(0)),
                                                  krt::Ref<CLtype>(loader.GetLtype(1))};
    ASSERT_TRUE(loader.Save(path));
    // Six decimals are kept, so 0.1234567 is rounded to 0.123457. The accented letters go back to
    // single bytes, and a missing description leaves a comma after the name.
    EXPECT_EQ(Read(path), "*NODESC,\nA,0.000000,-0.125000\n"
                          "*CONF,propriet\xE0\nA,0.500000,-0.050000,[\"citt\xE0\",Standard,S=0.080000,R=30.000000,"
                          "X=-0.250000,Y=-0.040000],-0.650000,0.123457\n");
    loader.Load(path);
    EXPECT_THAT(notifier.messages, IsEmpty());
    ASSERT_EQ(loader.GetNoLtypes(), 2u);
    for (unsigned i = 0; i < 2; ++i) {
        EXPECT_EQ(loader.GetLtype(i)->GetName(), before[i]->GetName());
        EXPECT_EQ(loader.GetLtype(i)->GetDescription(), before[i]->GetDescription());
    }
    // Only the first pattern can be compared whole, because the last dash of CONF was rounded on
    // writing.
    EXPECT_EQ(loader.GetLtype(0)->GetDashSeq(), before[0]->GetDashSeq());
    const TEXT_3D& text = TextOf(1, 2);
    // The angle went from degrees to radians and back, so it is compared with a tolerance. The
    // base point has few enough decimals to return exactly.
    EXPECT_NEAR(text.Context().GetRotate(), before[1]->GetDash(2).GetText()->Context().GetRotate(), 1e-9);
    EXPECT_EQ(text.GetBasePoint(), before[1]->GetDash(2).GetText()->GetBasePoint());
    EXPECT_EQ(loader.GetLtype(1)->GetDash(4).GetLength(), 0.123457);
}

TEST_F(LtypeFile, AFailedSaveKeepsTheOldFileAndSaysWhy)
{
    const std::string path = Write("library.lin", "*OLD,the library\nA,1,-1\n");
    loader.Load(path);
    // Each added entry takes some forty bytes, so the new library runs to about two thousand, far
    // past the limit of 256 set below, and the write has to fail partway.
    for (int i = 0; i < 50; ++i)
        loader.AddLtype(
            CLtype::Create("N" + std::to_string(i), "a longer library", loader.GetLtype(0)->GetDashSeq()).get());

    // The disk fills up while the new library is written.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limits{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limits), 0);
    // Only the soft limit is lowered. The hard one stays, so the process may raise the soft limit
    // again afterwards.
    rlimit small = limits;
    small.rlim_cur = 256;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    // With SIGXFSZ ignored, a write past the limit returns an error; by default the signal would
    // end the whole test program.
    const krt::FileResult full = loader.Save(path);
    // Limit and signal are put back before the first expectation, so that nothing written later in
    // the process runs into them.
    setrlimit(RLIMIT_FSIZE, &limits);
    std::signal(SIGXFSZ, previous);

    EXPECT_FALSE(full);
    EXPECT_EQ(Read(path), "*OLD,the library\nA,1,-1\n");
    EXPECT_THAT(FileSaveMessage(path, full.reason).str(),
                ::testing::StartsWith("Impossibile salvare il file " + path + ": "));
    // The folder holds library.lin and nothing else, so a partly written file would raise the
    // count.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1); // no leftovers

    EXPECT_FALSE(loader.Save((folder / "no such folder" / "x.lin").string()));
}

TEST_F(LtypeFile, TheShippedLibraryLoadsWithoutAnErrorAndHoldsTheStandardLinetypes)
{
    const krt::String path = GetDefaultLtypeFilePath();
    // With no fallback, a style the library names but the drawing lacks shows up as an error and
    // is not quietly replaced by the standard one.
    RecordingNotifier strict(nullptr);
    loader.SetErrorNotifier(&strict);
    ASSERT_TRUE(loader.Load(path));
    EXPECT_THAT(strict.messages, IsEmpty());

    // The standard linetypes first, as the drawing's standard table has them.
    ASSERT_GT(loader.GetNoLtypes(), render::kStandardLinetypes.size());
    for (unsigned i = 0; i < render::kStandardLinetypes.size(); ++i) {
        const render::StandardLinetype& standard = render::kStandardLinetypes[i];
        const CLtype& ltype = *loader.GetLtype(i);
        SCOPED_TRACE(standard.name);
        EXPECT_EQ(ltype.GetName(), standard.name);
        EXPECT_EQ(ltype.GetDescription(), standard.description);
        // Fatal, because the loop below indexes the standard pattern by the linetype's own dash
        // count.
        ASSERT_EQ(ltype.GetNoDashes(), standard.pattern.size());
        for (unsigned d = 0; d < ltype.GetNoDashes(); ++d)
            EXPECT_EQ(ltype.GetDash(d).GetLength(), standard.pattern[d]);
    }
    const std::vector<std::string> names = Names();
    for (const char* name : {"GAS", "ACQUA", "RECINZIONE", "CONFINE"})
        EXPECT_THAT(names, ::testing::Contains(name));
    unsigned withTexts = 0;
    // The comparison counts as 0 or 1, so the sum is the number of text elements in the whole
    // library.
    for (unsigned i = 0; i < loader.GetNoLtypes(); ++i)
        for (unsigned d = 0; d < loader.GetLtype(i)->GetNoDashes(); ++d)
            withTexts += loader.GetLtype(i)->GetDash(d).GetText() != nullptr;
    EXPECT_GE(withTexts, 4u);
}

TEST(SupportFiles, TheStarterAliasesNameCommandsAndHideNone)
{
    const std::optional<std::string> text = krt::ReadWholeFile(GetSpecialFolderSubDirPath(1, kAliasFile).str());
    ASSERT_TRUE(text);
    // Command names and their Italian aliases have the fixed ids of the command table, all below the ids of the
    // library's own prompts, keywords and messages (20000 up), whose words ("3p") are typed at prompts only.
    constexpr std::uint32_t kOwnTexts = 20000;
    // Kept in lower case. The alias file is compared as it stands, so its command words have to be
    // in lower case too.
    std::set<std::string> commands;
    for (const krt::StringTableEntry& entry : LibraryStringTable())
        if (entry.id < kOwnTexts)
            commands.insert(krt::String(entry.text).ToLower().str());

    std::set<std::string> aliases;
    std::istringstream lines(*text);
    std::string line;
    while (std::getline(lines, line)) {
        SCOPED_TRACE(line);
        std::istringstream words(line);
        std::string alias, command, extra;
        // Needs two words, so an empty line in the file fails here as well, and a third word fails
        // on the next line.
        ASSERT_TRUE(words >> alias >> command);
        EXPECT_FALSE(words >> extra);
        EXPECT_TRUE(commands.contains(command)) << "not a command";
        EXPECT_FALSE(commands.contains(alias)) << "would hide a command";
        // insert() reports false when the alias is already in the set, which catches a second line
        // for the same alias.
        EXPECT_TRUE(aliases.insert(alias).second) << "given twice";
    }
    EXPECT_GE(aliases.size(), 30u);
}

// Files that once broke the reader's promises, kept as found (bytes as they were).
TEST_F(LtypeFile, DefinitionsTheReaderOnceAcceptedWronglyAreReported)
{
    struct Case
    {
        const char* name;
        std::string bytes;
        std::vector<unsigned> codes;
        std::vector<std::string> names;
    };
    // The first case passes a length of 22 because the literal holds zero bytes, which would
    // otherwise end the string. In the second the pattern is well formed, so code 2 can only come
    // from the missing name.
    const Case cases[] = {
        {"a header without a name",
         std::string("*TRATTEGGI*TRATT;GGI\0\0", 22) + std::string(51, '\x9f') +
             "O,Tratteggio __ _2\xc4\n*B5\n*,AD\nA,-0,2. . . .\xce\xd3\n\xc9\n",
         {1, 2}, // the first definition's pattern is the header "*B5"
         {}},
        {"a name that is only a comma", "*,\nA,.5,-.25\n*BUONA\nA,.5,-.25\n", {2}, {"BUONA"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        notifier.codes.clear();
        loader.Load(Write("found.lin", c.bytes));
        EXPECT_EQ(notifier.codes, c.codes);
        EXPECT_EQ(Names(), c.names);
    }
}

} // namespace
} // namespace qor
