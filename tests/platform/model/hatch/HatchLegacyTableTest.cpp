/*
 * Checks where hatch patterns come from: the fixed table of legacy types, the provider that serves
 * them beside user patterns, and the reader for pattern files. The table tests pin numbers, string
 * ids, names and tabs to each other. The provider is a single shared instance, so the test that
 * alters it clears it before and after. Another test lays each legacy line pattern in a square to
 * see that it draws a reasonable amount and looks unlike the others. The reader test feeds in good
 * and bad definitions and compares both the patterns kept and the problems reported by line.
 */
#include "HatchRecorder.h"

#include "platform/model/build/hatch/HatchPatternLines.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/model/entities/HatchLegacyTable.h"
#include "platform/model/entities/HatchPatternFile.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <set>
#include <string>

namespace qor {
namespace {

TEST(HatchLegacyTable, SixtyNineTypesInNumberOrderWithTheirIdsAndNames)
{
    const auto rows = GetLegacyHatchRows();
    ASSERT_EQ(rows.size(), 69u);
    std::set<std::uint32_t> ids;
    std::set<std::string_view> names;
    for (std::size_t i = 0; i < rows.size(); ++i) {
        // Numbering starts at -1 for the solid fill, so a type sits at index number + 1: type 53
        // is row 54.
        EXPECT_EQ(rows[i].number, static_cast<std::int32_t>(i) - 1);
        ids.insert(rows[i].stringId);
        names.insert(rows[i].name);
    }
    // Sets drop duplicates, so a full count of 69 proves that no id or name is used twice.
    EXPECT_EQ(ids.size(), 69u);
    EXPECT_EQ(names.size(), 69u);

    struct Row
    {
        std::int32_t number;
        std::uint32_t id;
        std::string_view name;
        std::uint32_t tab;
    };
    // Spot checks on each of the four tabs. In these rows the tab is the hundreds digit of the id
    // less one: 301 gives tab 2, 127 gives tab 0.
    for (const Row& row :
         {Row{-1, 100, "Solido", 0}, Row{0, 101, "Acciaio Angolare", 0}, Row{1, 301, "ANSI 31", 2},
          Row{8, 308, "ANSI 38", 2}, Row{9, 401, "AR B816", 3}, Row{19, 411, "AR SAND", 3}, Row{20, 127, "Scatola", 0},
          Row{22, 116, "Mattone", 0}, Row{38, 112, "Isolante", 0}, Row{39, 201, "ISO 2", 1}, Row{52, 214, "ISO 15", 1},
          Row{53, 114, "Linea", 0}, Row{60, 122, "Quadrato", 0}, Row{67, 135, "Catasto1", 0}}) {
        EXPECT_EQ(rows[static_cast<std::size_t>(row.number + 1)].name, row.name);
        EXPECT_EQ(GetLegacyHatchStringId(row.number), row.id) << row.name;
        EXPECT_EQ(GetLegacyHatchNumber(row.id), row.number) << row.name;
        EXPECT_EQ(GetLegacyHatchTab(row.id), row.tab) << row.name;
    }
    // 68 and -2 lie just outside the valid range of -1 to 67, and 0 stands for no string.
    EXPECT_EQ(GetLegacyHatchStringId(68), 0u);
    EXPECT_EQ(GetLegacyHatchStringId(-2), 0u);
    // An unknown id gives -1, which is also the number of the solid fill, so the result alone does
    // not tell the two apart.
    EXPECT_EQ(GetLegacyHatchNumber(136), -1);
    EXPECT_EQ(GetLegacyHatchNumber(500), -1);
}

TEST(HatchTypeProvider, LegacyTypesUserTypesAndLookups)
{
    CHatchTypeProvider& provider = CHatchTypeProvider::GetInstance();
    // Other tests use the same instance; clearing it first makes the result independent of the
    // order they run in.
    provider.Clear();
    const CHatchType* solid = provider.GetLegacyHatchType(-1);
    ASSERT_NE(solid, nullptr);
    EXPECT_TRUE(solid->IsSolid());
    EXPECT_TRUE(solid->GetLines().empty());
    // The name looked up is "solid", while the Italian "Solido" is the description. Find ignores
    // case, as the lookups below show too.
    EXPECT_EQ(provider.Find("solid"), solid);
    EXPECT_EQ(solid->GetDescription(), "Solido");
    EXPECT_EQ(provider.GetLegacyHatchType(-2), nullptr);
    EXPECT_EQ(provider.GetLegacyHatchType(68), nullptr);
    EXPECT_EQ(provider.Find("ansi 31"), provider.GetLegacyHatchType(1));
    EXPECT_EQ(provider.Find("mattone"), provider.GetLegacyHatchType(22));
    EXPECT_EQ(provider.Find("nessuno"), nullptr);
    EXPECT_FALSE(provider.GetLegacyHatchType(1)->IsRedefined());

    // A user type read from a pattern file is a pattern of its own.
    provider.AddUserHatch(CHatchType("Parcella", {{0.3, {0, 0}, {0.1, 2.0}, {1.0, -0.5}}}, "Parcella catastale"));
    ASSERT_EQ(provider.GetUserHatches().size(), 1u);
    const CHatchType* user = provider.GetUserHatches().front();
    EXPECT_TRUE(user->IsRedefined());
    EXPECT_EQ(provider.Find("PARCELLA"), user);
    EXPECT_EQ(user->GetLines().size(), 1u);

    // Redefining a legacy type keeps its address.
    const CHatchType* line = provider.GetLegacyHatchType(53);
    // Code that holds a pointer to the type, as line does here, sees the new definition without
    // looking it up again.
    provider.SetLegacyHatchType(53, CHatchType("Linea", {{0.0, {0, 0}, {0, 2.0}, {}}}));
    EXPECT_EQ(provider.GetLegacyHatchType(53), line);
    EXPECT_EQ(line->GetLines().front().offset.y, 2.0);

    // Drops the user pattern and puts the built-in spacing of 1.0 back, which also keeps the
    // redefinition from reaching later tests.
    provider.Clear();
    EXPECT_TRUE(provider.GetUserHatches().empty());
    EXPECT_EQ(provider.GetLegacyHatchType(53)->GetLines().front().offset.y, 1.0);
}

TEST(HatchTypeProvider, EveryLegacyPatternDrawsSomethingOfItsOwn)
{
    const CHatchTypeProvider& provider = CHatchTypeProvider::GetInstance();
    CHatchBdryCollection square;
    hatch::testing::AddSquare(square, 0, 0, 10, {652000.0, 5000000.0});
    const hatch::Outline outline = hatch::MakeOutline(square, 0);
    std::set<std::vector<double>> looks;
    // Starts at 0 because type -1 is the solid fill and has no lines to lay.
    for (std::int32_t number = 0; number <= 67; ++number) {
        const CHatchType* type = provider.GetLegacyHatchType(number);
        ASSERT_NE(type, nullptr);
        EXPECT_FALSE(type->IsSolid());
        ASSERT_FALSE(type->GetLines().empty()) << type->GetName().view();
        hatch::testing::CHatchRecorder recorder(outline.base);
        // Shared by the families of one pattern, so the work they cause adds up; it starts again
        // at 0 for the next pattern.
        std::uint64_t work = 0;
        for (const THatchLine& family : type->GetLines()) {
            // offset.y is the distance between neighbouring lines of a family. A value near zero
            // would pack them without end, and it may be negative, hence the absolute value.
            EXPECT_GT(std::abs(family.offset.y), 0.05) << type->GetName().view();
            EXPECT_EQ(hatch::LayFamily(outline, hatch::PlaceFamily(family, 1.0, 0.0), recorder, work),
                      hatch::LayResult::Done);
        }
        // Bounds for a 10 by 10 square at scale 1: fewer than 10 pieces would hardly show a
        // pattern, and 5000 or more would be too dense.
        EXPECT_GE(recorder.Count(), 10u) << type->GetName().view();
        EXPECT_LT(recorder.Count(), 5000u) << type->GetName().view();
        // What a pattern lays tells it from the others.
        std::vector<double> look;
        // Only the start point of a line goes in, relative to the square and rounded to a
        // thousandth, so 3.0004 becomes 3000 and tiny rounding differences do not make two equal
        // patterns look distinct.
        for (const auto& s : recorder.lines)
            look.insert(look.end(), {std::round((s.a.x - 652000.0) * 1e3), std::round((s.a.y - 5000000.0) * 1e3)});
        for (const auto& p : recorder.dots)
            look.insert(look.end(), {std::round((p.x - 652000.0) * 1e3), std::round((p.y - 5000000.0) * 1e3)});
        // insert reports false in second when an identical list is already in the set.
        EXPECT_TRUE(looks.insert(look).second) << type->GetName().view() << " looks like another pattern";
    }
}

TEST(HatchPatternFile, ReadsUserPatternsAndLeavesOutWhatDoesNotRead)
{
    using Reason = THatchPatternFile::Reason;
    // The text mixes line endings, has comments on their own line and after values, and ends
    // without a line break. Each faulty pattern has a single fault, so each reason can be matched
    // to one line.
    const THatchPatternFile file = ReadHatchPatternFile("; parcelle\r\n"
                                                        "*Parcella, confine catastale\n"
                                                        "45, 0,0, 0.5,2, 1.5,-0.25,0,-0.25\n"
                                                        "135, 1,0, 0,2 ; without dashes\n"
                                                        "*Pieno\n"
                                                        "*Rotto\n"
                                                        "0, 0,0, 0,1, 1,x\n"
                                                        "*Piatto\n"
                                                        "0, 0,0, 1,0\n"
                                                        "*Corto\n"
                                                        "0, 0,0\n"
                                                        "*Enorme\n"
                                                        "0, 0,0, 0,1e300\n"
                                                        "*, senza nome\n"
                                                        "*Ultimo\n"
                                                        "90,0,0,0,1");
    // One bad line drops its whole pattern, and reading goes on with the next header: Parcella,
    // Pieno and Ultimo remain.
    ASSERT_EQ(file.patterns.size(), 3u);
    const CHatchType& parcel = file.patterns[0];
    EXPECT_EQ(parcel.GetName(), "Parcella");
    EXPECT_EQ(parcel.GetDescription(), "confine catastale");
    EXPECT_TRUE(parcel.IsRedefined());
    ASSERT_EQ(parcel.GetLines().size(), 2u);
    // The values of a line are angle, origin x and y, offset x and y, then the dashes. Angles are
    // given in degrees and stored in radians, so 45 becomes pi / 4.
    EXPECT_EQ(parcel.GetLines()[0], (THatchLine{std::numbers::pi / 4, {0, 0}, {0.5, 2}, {1.5, -0.25, 0, -0.25}}));
    EXPECT_EQ(parcel.GetLines()[1].dashes.size(), 0u);
    EXPECT_EQ(file.patterns[1].GetName(), "Pieno"); // no lines: a plain fill
    EXPECT_TRUE(file.patterns[1].GetLines().empty());
    EXPECT_EQ(file.patterns[2].GetName(), "Ultimo");
    EXPECT_EQ(file.problems, (std::vector<THatchPatternFile::Problem>{{7, Reason::NotANumber},
                                                                      {9, Reason::NoSpacing},
                                                                      {11, Reason::TooFewValues},
                                                                      {13, Reason::OutOfRange},
                                                                      {14, Reason::NoName}}));

    // A definition before the first header belongs to no pattern. The empty pattern A after it is
    // not a problem.
    EXPECT_EQ(ReadHatchPatternFile("0,0,0,0,1\n*A\n").problems,
              (std::vector<THatchPatternFile::Problem>{{1, Reason::OutsidePattern}}));
    std::string many = "*Molti\n0,0,0,0,1";
    for (int i = 0; i < 65; ++i)
        many += ",1";
    EXPECT_EQ(ReadHatchPatternFile(many).problems,
              (std::vector<THatchPatternFile::Problem>{{2, Reason::TooManyDashes}}));
}

} // namespace
} // namespace qor
