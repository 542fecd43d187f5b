/*
 * Tests conversion between numbers and text: lenient and strict parsing, fixed and exact output,
 * and the type-aware krt_sprintf. Tables of cases fix the intended results, and two sweeps compare
 * against strtod and snprintf, which serve as the reference while the process is in the C locale.
 * Negative zero needs care throughout, since it compares equal to zero and formatted output drops
 * its sign.
 */
#include "platform/kit/Numbers.h"
#include "platform/kit/CAValueConverter.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <limits>

namespace {

TEST(Numbers, AtofReadsUpToTheFirstCharacterThatCannotBelong)
{
    struct Case
    {
        const char* text;
        double value;
    };
    // An exponent counts only if it has digits, so "1e+" reads as 1. A comma ends the number.
    // "nan", "inf" and hexadecimal text, which strtod would accept, give 0 here.
    const Case cases[] = {
        {"12.5abc", 12.5},
        {"  -3e2x", -300},
        {"1e", 1},
        {"1e+", 1},
        {".5", 0.5},
        {"5.", 5},
        {"+7", 7},
        {"1,5", 1},
        {"abc", 0},
        {"", 0},
        {"-", 0},
        {".", 0},
        {"-.e5", 0},
        {"nan", 0},
        {"inf", 0},
        {"1e999", std::numeric_limits<double>::infinity()},
        {"1e-999", 0},
        {"0x10", 0},
        {"5000000.123456789", 5000000.123456789},
        {"\t42\n", 42},
    };
    // Both functions have to give the same answer for each text.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(krt::krt_atof(c.text), c.value);
        EXPECT_EQ(krt::DoubleDaString(c.text), c.value);
    }
}

TEST(Numbers, AtofAgreesWithTheCLibraryOnDecimalText)
{
    // Texts made of the characters of decimal numbers and a few others, from a fixed pseudo-random sequence;
    // in the C locale strtod reads the same prefix.
    const std::string_view alphabet = "0123456789..eE+- a";
    // A fixed seed repeats the same 20000 texts in every run, so a failure can be reproduced.
    std::uint32_t state = 12345;
    for (int i = 0; i < 20000; ++i) {
        std::string text;
        // Gives a length from 1 to 9, so empty text is left to the table above.
        const int length = 1 + static_cast<int>((state >> 8) % 9);
        for (int k = 0; k < length; ++k) {
            state = state * 1664525u + 1013904223u;
            text += alphabet[(state >> 16) % alphabet.size()];
        }
        // The alphabet cannot spell "nan", "inf" or "0x", the forms where strtod reads more than
        // krt_atof, so the two must agree on each text.
        const double expected = std::strtod(text.c_str(), nullptr);
        EXPECT_EQ(krt::krt_atof(text), expected) << '"' << text << '"';
    }
}

TEST(Numbers, ParseDoubleWantsTheWholeText)
{
    // Surrounding spaces are allowed, but any other leftover character makes the result empty
    // instead of a partial number.
    EXPECT_EQ(krt::ParseDouble(" 2.5 "), 2.5);
    EXPECT_EQ(krt::ParseDouble("-1e-3"), -0.001);
    EXPECT_FALSE(krt::ParseDouble("2.5m"));
    EXPECT_FALSE(krt::ParseDouble(""));
    EXPECT_FALSE(krt::ParseDouble("1,5"));
    EXPECT_EQ(krt::ParseInteger("+12"), 12);
    EXPECT_FALSE(krt::ParseInteger("12.0"));
}

TEST(Numbers, StringDaDoubleHasFixedDecimalsAndNoMinusZero)
{
    EXPECT_EQ(krt::StringDaDouble(0.25, 0, 3), "0.250");
    // The digits round to zero, and the minus sign is dropped with them.
    EXPECT_EQ(krt::StringDaDouble(-0.0001, 0, 3), "0.000");
    EXPECT_EQ(krt::StringDaDouble(-1e-12, 0, 0), "0");
    // The second argument is the least width, filled with spaces on the left; 0 asks for no
    // padding.
    EXPECT_EQ(krt::StringDaDouble(1.5, 6, 1), "   1.5");
    EXPECT_EQ(krt::StringDaDouble(2.675, 0, 2), "2.67"); // its binary value is just below 2.675
}

TEST(Numbers, TheValueConverterPadsFixedDecimals)
{
    EXPECT_EQ(krt::CAValueConverter(2).ToString(-0.004), "0.00");
    // The arguments are decimals, width and fill character: "12.500" has 6 characters, so a width
    // of 8 adds two stars.
    EXPECT_EQ(krt::CAValueConverter::ToString(12.5, 3, 8, '*'), "**12.500");
    // The width is a minimum: a longer text is not cut.
    EXPECT_EQ(krt::CAValueConverter::ToString(12.5, 1, 2), "12.5");
}

TEST(Numbers, ExactTextReadsBackToTheSameDouble)
{
    // The list includes the smallest and the largest positive double as well as a negative zero.
    for (const double value :
         {0.1, 1.0 / 3.0, 5000000.123456789, -2.5e-308, 4.9e-324, 1.7976931348623157e308, -0.0, 123456789012345678.0}) {
        const krt::String text = krt::ExactDoubleText(value);
        const auto back = krt::ParseDouble(text);
        // Ends the test if parsing failed, because the lines below dereference the result.
        ASSERT_TRUE(back) << text.str();
        EXPECT_EQ(std::signbit(*back), std::signbit(value));
        EXPECT_EQ(*back, value) << text.str();
    }
}

TEST(Numbers, SprintfFormatsAsPrintfInTheCLocale)
{
    struct Case
    {
        const char* format;
        krt::String got;
        const char* want;
    };
    // A writable array, so that a plain char pointer is tried as well as literals and krt::String.
    char text[] = "testo";
    // The first column only labels a failure; the call beside it does the work. An argument is
    // converted to what the directive wants, so 2 under %f gives "2.000000" and 2.9 under %d is
    // cut to "2". Precision on text counts characters: "%.5s" keeps "città", which is 6 bytes. A
    // directive without an argument yields nothing, and a lone % at the end is copied.
    const Case cases[] = {
        {"%s", krt::krt_sprintf("%s", "città"), "città"},
        {"%s", krt::krt_sprintf("%s", krt::String("x")), "x"},
        {"%s", krt::krt_sprintf("%s", text), "testo"},
        {"%d", krt::krt_sprintf("%d", -42), "-42"},
        {"%5d|%-5d|", krt::krt_sprintf("%5d|%-5d|", 42, 42), "   42|42   |"},
        {"%05d", krt::krt_sprintf("%05d", -42), "-0042"},
        {"%+d", krt::krt_sprintf("%+d", 7), "+7"},
        {"%x %X %#x %o", krt::krt_sprintf("%x %X %#x %o", 255, 255, 255, 8), "ff FF 0xff 10"},
        {"%u", krt::krt_sprintf("%u", 4000000000u), "4000000000"},
        {"%f", krt::krt_sprintf("%f", 1.5), "1.500000"},
        {"%.3f", krt::krt_sprintf("%.3f", -0.0001), "0.000"},
        {"%8.2f", krt::krt_sprintf("%8.2f", 3.14159), "    3.14"},
        {"%-8.2f|", krt::krt_sprintf("%-8.2f|", 3.14159), "3.14    |"},
        {"%08.2f", krt::krt_sprintf("%08.2f", -3.14159), "-0003.14"},
        {"%e", krt::krt_sprintf("%e", 12345.678), "1.234568e+04"},
        {"%g", krt::krt_sprintf("%g", 0.0001), "0.0001"},
        {"%g", krt::krt_sprintf("%g", 1e20), "1e+20"},
        {"%.*f", krt::krt_sprintf("%.*f", 2, 1.0), "1.00"},
        {"%*d", krt::krt_sprintf("%*d", 4, 1), "   1"},
        {"%ld %lf", krt::krt_sprintf("%ld %lf", 3L, 0.5), "3 0.500000"},
        {"%c%%", krt::krt_sprintf("%c%%", 'A'), "A%"},
        {"%f of int", krt::krt_sprintf("%f", 2), "2.000000"},
        {"%d of double", krt::krt_sprintf("%d", 2.9), "2"},
        {"%.2s", krt::krt_sprintf("%.2s", "abc"), "ab"},
        {"%.4s", krt::krt_sprintf("%.4s", "città"), "citt"},
        {"%.5s", krt::krt_sprintf("%.5s", "città!"), "città"},
        {"missing", krt::krt_sprintf("a%db"), "ab"},
        {"trailing %", krt::krt_sprintf("50%"), "50%"},
        {"10406", krt::krt_sprintf("Il valore non e' compreso tra %f e %f", 0.0, 10.0),
         "Il valore non e' compreso tra 0.000000 e 10.000000"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got, c.want) << c.format;
}

// Arguments beyond what a directive can take, as found by fuzzing: integers saturate, widths stay bounded.
TEST(Numbers, SprintfBoundsArgumentsBeyondTheirDirective)
{
    struct Case
    {
        const char* format;
        krt::String got;
        std::string want;
    };
    // 1e35 stops at the largest 64-bit integer, whose low byte gives the character 0xff under %c.
    // Widths are held to 99999, hence 99998 spaces beside "1"; a negative width aligns left. The
    // unfinished "%1" is copied as text. The expected string is split after \xff because the
    // digits that follow would otherwise join the escape.
    const Case cases[] = {
        {"%d of 1e35", krt::krt_sprintf("%d", 1e35), "9223372036854775807"},
        {"%d of -1e35", krt::krt_sprintf("%d", -1e35), "-9223372036854775808"},
        {"%x of 2^64", krt::krt_sprintf("%x", 18446744073709551616.0), "7fffffffffffffff"},
        {"found", krt::krt_sprintf("1e35*9% #0c12.3|%fn%1", 1e35, 42, "testo", 7),
         "1e35*9\xff"
         "12.3|42.000000n%1"},
        {"%*d of a huge width", krt::krt_sprintf("%*d|", 2000000000, 1), std::string(99998, ' ') + "1|"},
        {"%*d of the least int", krt::krt_sprintf("%*d|", std::numeric_limits<int>::min(), 1),
         "1" + std::string(99998, ' ') + "|"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(c.got.str(), c.want) << c.format;
}

TEST(Numbers, SprintfAgreesWithTheCLibraryAcrossFlagsWidthsAndPrecisions)
{
    // The test process runs in the C locale, where the C library's printf is the reference.
    const char* flags[] = {"", "-", "+", " ", "0", "#", "-+", "+0"};
    const char* widths[] = {"", "1", "8"};
    const char* precisions[] = {"", ".0", ".3", ".10"};
    const double doubles[] = {0.0, -0.0, 1.5, -2.675, 5000000.123456789, 1e-7, 123456789.0, -1e300, 0.5};
    const long long integers[] = {0, 7, -42, 2147483647, -9000000000LL};
    // Counts the comparisons actually made, so that a sweep that skips too much cannot pass
    // unnoticed.
    int compared = 0;
    for (const char* flag : flags)
        for (const char* width : widths)
            for (const char* precision : precisions) {
                for (const char conversion : {'f', 'e', 'g', 'E', 'G'})
                    for (const double value : doubles) {
                        const std::string format = std::string("%") + flag + width + precision + conversion;
                        // Large enough for the longest result: -1e300 under %.10f takes 301
                        // digits, a sign, a point and 10 decimals, 313 characters in all.
                        char expected[512];
                        std::snprintf(expected, sizeof expected, format.c_str(), value);
                        const std::string want = expected;
                        // Minus zero is the one intended difference, tested on its own.
                        if (std::signbit(value) && want.find_first_of("123456789") == std::string::npos)
                            continue;
                        EXPECT_EQ(krt::krt_sprintf(format, value), want) << format << " of " << value;
                        ++compared;
                    }
                for (const char conversion : {'d', 'x', 'o'})
                    for (const long long value : integers) {
                        // In C, %x and %o take unsigned values, so negative integers are compared
                        // under %d alone.
                        if (conversion != 'd' && value < 0)
                            continue;
                        // The C library needs "ll" to read a long long argument correctly;
                        // krt_sprintf gets the same format and must accept the prefix.
                        const std::string format = std::string("%") + flag + width + precision + "ll" + conversion;
                        char expected[512];
                        std::snprintf(expected, sizeof expected, format.c_str(), value);
                        EXPECT_EQ(krt::krt_sprintf(format, value), expected) << format << " of " << value;
                        ++compared;
                    }
            }
    // The 96 combinations of flag, width and precision each give 40 comparisons of doubles,
    // negative zero left out, and 11 of integers: 4896 in all, well above this bound.
    EXPECT_GT(compared, 2000);
}

} // namespace
