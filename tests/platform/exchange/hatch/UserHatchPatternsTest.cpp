/*
 * Checks the shipped hatch patterns against the legacy table, and the loading of a user's own
 * pattern files from a folder. The loading tests write small files into a temporary folder, call
 * LoadUserHatchPatterns, then compare the names held by the provider with the faults returned. The
 * provider is one shared instance for the whole process, so the fixture clears it before and after
 * each test.
 */
#include "platform/exchange/hatch/UserHatchPatterns.h"
#include "core/io/FaultMessages.h"
#include "platform/kit/AtomicFile.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/model/entities/HatchLegacyTable.h"
#include "platform/model/entities/HatchPatternFile.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <set>
#include <string>

namespace qor {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAre;
using ::testing::HasSubstr;

// The shipped file is the only source of the legacy patterns: it must read whole, hold one pattern for
// each legacy name and no other, and no two of them may draw the same lines.
TEST(ShippedHatchPatterns, OnePatternForEachLegacyTypeAndAllDistinct)
{
    const THatchPatternFile file = ReadHatchPatternFile(GetShippedHatchPatternText());
    EXPECT_THAT(file.problems, ::testing::IsEmpty());
    // One pattern for each of the legacy numbers 0 to 67 that the last loop walks through.
    ASSERT_EQ(file.patterns.size(), 68u);

    std::set<std::string> legacyNames;
    for (const TLegacyHatchRow& row : GetLegacyHatchRows())
        if (row.number >= 0)
            legacyNames.insert(std::string(row.name));
    std::set<std::string> fileNames;
    for (const CHatchType& pattern : file.patterns) {
        fileNames.insert(pattern.GetName().str());
        EXPECT_FALSE(pattern.GetLines().empty()) << pattern.GetName().str();
    }
    EXPECT_EQ(fileNames, legacyNames);

    // Starting b after a compares each pair once and never a pattern with itself.
    for (std::size_t a = 0; a < file.patterns.size(); ++a)
        for (std::size_t b = a + 1; b < file.patterns.size(); ++b)
            EXPECT_NE(file.patterns[a].GetLines(), file.patterns[b].GetLines())
                << file.patterns[a].GetName().str() << " = " << file.patterns[b].GetName().str();

    // The legacy types are those patterns, not user types.
    for (std::int32_t number = 0; number <= 67; ++number) {
        const CHatchType type = MakeLegacyHatchType(number);
        EXPECT_FALSE(type.IsRedefined());
        EXPECT_FALSE(type.GetLines().empty());
    }
}

class UserPatternFolder : public ::testing::Test
{
protected:
    UserPatternFolder()
        : folder(fs::temp_directory_path() / ::testing::UnitTest::GetInstance()->current_test_info()->name())
    {
        // Removes what an interrupted earlier run may have left; an old file would otherwise be
        // loaded with the new ones.
        fs::remove_all(folder);
        fs::create_directories(folder);
        provider.Clear();
    }
    ~UserPatternFolder() override
    {
        provider.Clear();
        fs::remove_all(folder);
    }
    void Write(const std::string& name, const std::string& bytes)
    {
        // ASSERT_TRUE returns from this helper only: after a failed write the test is marked as
        // failed but goes on.
        ASSERT_TRUE(krt::WriteFileAtomically(folder / name, bytes));
    }
    std::vector<std::string> UserNames() const
    {
        std::vector<std::string> names;
        for (const CHatchType* type : provider.GetUserHatches())
            names.push_back(type->GetName().str());
        return names;
    }

    fs::path folder;
    CHatchTypeProvider& provider = CHatchTypeProvider::GetInstance();
};

TEST_F(UserPatternFolder, GoodPatternsOfEveryPatFileInNameOrderBadOnesReportedByLine)
{
    // Written first, yet its pattern must come last, since files are taken by name. The upper-case
    // extension counts as well.
    Write("zona.PAT", "*Zona\n0, 0, 0, 0, 2\n");
    Write("catasto.pat", "; patterns of the land registry\n"
                         "*Parcella, confine di parcella\n"
                         "45, 0, 0, 0, 1, 0.5, -0.25\n"
                         "*Rotto\n"
                         "0, 0, 0, uno, 1\n"
                         "*Fosso\n"
                         "90, 0, 0, 0, 0.5\n");
    Write("note.txt", "*Ignorato\n0, 0, 0, 0, 1\n");

    const std::vector<UserHatchFault> report = LoadUserHatchPatterns(folder, provider);

    // Parcella and Fosso keep their order within the file, and Fosso shows that reading goes on
    // after the bad Rotto. The .txt file adds nothing.
    EXPECT_THAT(UserNames(), ElementsAre("Parcella", "Fosso", "Zona"));
    for (const CHatchType* type : provider.GetUserHatches())
        EXPECT_TRUE(type->IsRedefined());
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].code, UserHatchError::BadPattern);
    EXPECT_EQ(report[0].pattern, THatchPatternFile::Reason::NotANumber);
    // Lines count from 1 and include the comment: the fifth is the one with "uno" where a number
    // belongs.
    EXPECT_EQ(report[0].line, 5u);
    EXPECT_EQ(FaultMessage(report[0]), "Tratteggio non corretto alla linea 5 nel file " +
                                           (folder / "catasto.pat").string() + ": valore non numerico");
}

// A file far larger than any pattern file is not read; the other files are.
TEST_F(UserPatternFolder, AFileThatCannotBeReadIsReportedAndTheOthersRead)
{
    Write("enorme.pat", "*Enorme\n0, 0, 0, 0, 1\n");
    // Grows the file to 17 MiB. It still begins with a well-formed pattern, so the missing name
    // "Enorme" shows that nothing was taken from it.
    fs::resize_file(folder / "enorme.pat", std::uintmax_t(17) << 20);
    Write("zona.pat", "*Zona\n0, 0, 0, 0, 2\n");

    const std::vector<UserHatchFault> report = LoadUserHatchPatterns(folder, provider);

    EXPECT_THAT(UserNames(), ElementsAre("Zona"));
    ASSERT_EQ(report.size(), 1u);
    EXPECT_EQ(report[0].code, UserHatchError::Unreadable);
    EXPECT_EQ(FaultMessage(report[0]), "Impossibile leggere il file di tratteggi " + (folder / "enorme.pat").string() +
                                           ": " + report[0].reason.str());
    EXPECT_FALSE(report[0].reason.IsEmpty());
}

TEST_F(UserPatternFolder, MissingFolderAddsNothingAndReportsNothing)
{
    // The subfolder is never created. Having no pattern folder is a normal state and not a fault.
    EXPECT_TRUE(LoadUserHatchPatterns(folder / "assente", provider).empty());
    EXPECT_TRUE(provider.GetUserHatches().empty());
}

} // namespace
} // namespace qor
