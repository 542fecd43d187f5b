#include "platform/exchange/hatch/UserHatchPatterns.h"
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
    Write("zona.PAT", "*Zona\n0, 0, 0, 0, 2\n");
    Write("catasto.pat", "; patterns of the land registry\n"
                         "*Parcella, confine di parcella\n"
                         "45, 0, 0, 0, 1, 0.5, -0.25\n"
                         "*Rotto\n"
                         "0, 0, 0, uno, 1\n"
                         "*Fosso\n"
                         "90, 0, 0, 0, 0.5\n");
    Write("note.txt", "*Ignorato\n0, 0, 0, 0, 1\n");

    const std::vector<krt::String> report = LoadUserHatchPatterns(folder, provider);

    EXPECT_THAT(UserNames(), ElementsAre("Parcella", "Fosso", "Zona"));
    for (const CHatchType* type : provider.GetUserHatches())
        EXPECT_TRUE(type->IsRedefined());
    ASSERT_EQ(report.size(), 1u);
    EXPECT_THAT(report[0].str(), HasSubstr("alla linea 5"));
    EXPECT_THAT(report[0].str(), HasSubstr("catasto.pat"));
    EXPECT_THAT(report[0].str(), HasSubstr("valore non numerico"));
}

TEST_F(UserPatternFolder, MissingFolderAddsNothingAndReportsNothing)
{
    EXPECT_TRUE(LoadUserHatchPatterns(folder / "assente", provider).empty());
    EXPECT_TRUE(provider.GetUserHatches().empty());
}

} // namespace
} // namespace qor
