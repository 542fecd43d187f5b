/*
 * Pins down the string class: UTF-8 text measured in characters, trimming, comparison, conversion
 * to and from older code pages, replacing, and number formatting. Tables of cases drive the
 * comparison and code page tests, with a trace or a page number in the message to tell which row
 * failed. The last test changes the global locale, which the whole process shares, and puts it
 * back at its end.
 */
#include "platform/kit/String.h"
#include "platform/kit/Numbers.h"

#include <gtest/gtest.h>

#include <clocale>
#include <locale>

namespace {

using krt::CodePage;
using krt::String;

TEST(String, CountsCharactersNotBytes)
{
    // The letters à and ì take two bytes each in UTF-8, so 14 characters fill 16 bytes. Mid(9)
    // skips "Città di ", which is 9 characters but 10 bytes.
    const String city = "Città di Forlì";
    EXPECT_EQ(city.Length(), 14u);
    EXPECT_EQ(city.Size(), 16u);
    EXPECT_EQ(city.Left(5), "Città");
    EXPECT_EQ(city.Mid(9), "Forlì");
    EXPECT_EQ(city.Mid(6, 2), "di");
    EXPECT_EQ(city.Right(1), "ì");
    // A length or a start beyond the end is cut to what is there: the whole text here, an empty
    // one below.
    EXPECT_EQ(city.Left(100), city);
    EXPECT_EQ(city.Mid(100), "");
}

TEST(String, TrimRemovesBlanksAtBothEndsOnly)
{
    EXPECT_EQ(String(" \t a b \r\n").Trim(), "a b");
    EXPECT_EQ(String("   ").Trim(), "");
    EXPECT_EQ(String("  x ").TrimLeft(), "x ");
    EXPECT_EQ(String("  x ").TrimRight(), "  x");
}

TEST(String, ComparisonsGiveZeroWhenEqual)
{
    struct Case
    {
        const char* a;
        const char* b;
        int exact;
        int ignoringCase;
    };
    // An exact comparison puts capitals first, as L (0x4C) comes before l (0x6C). The accented and
    // Polish rows need case folding beyond ASCII, and "ab" against "abc" shows that a prefix sorts
    // first.
    const Case cases[] = {
        {"Layer", "Layer", 0, 0}, {"LAYER", "layer", -1, 0}, {"CITTÀ", "città", -1, 0}, {"Über", "über", -1, 0},
        {"abc", "abd", -1, -1},   {"ab", "abc", -1, -1},     {"b", "A", 1, 1},          {"", "", 0, 0},
        {"ŁÓDŹ", "łódź", -1, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        // The results must be exactly -1, 0 or 1; a byte difference of the right sign would not
        // pass.
        EXPECT_EQ(String(c.a).Compare(c.b), c.exact);
        EXPECT_EQ(String(c.a).CompareIgnoreCase(c.b), c.ignoringCase);
        // Swapping the operands has to flip the sign, which sorting relies on.
        EXPECT_EQ(String(c.b).CompareIgnoreCase(c.a), -c.ignoringCase);
    }
    // Strings that are equal when case is ignored must share a hash, or a hashed container would
    // look for them in different buckets.
    EXPECT_EQ(krt::IgnoreCaseHash()("Città"), krt::IgnoreCaseHash()("CITTÀ"));
    EXPECT_EQ(String("perché Ä").ToUpper(), "PERCHÉ Ä");
    EXPECT_EQ(String("PERCHÉ").ToLower(), "perché");
}

TEST(String, CodePageRoundTrip)
{
    // "€ à è ì ò ù °" in Windows-1252.
    const std::string bytes = "\x80 \xE0 \xE8 \xEC \xF2 \xF9 \xB0";
    const String text = String::FromCodePage(bytes);
    EXPECT_EQ(text, "€ à è ì ò ù °");
    EXPECT_EQ(text.ToCodePage(), bytes);
    // Latin-1 has no euro sign at 0x80.
    EXPECT_EQ(String::FromCodePage("\x80", CodePage::Latin1), "\xC2\x80");
    // Each character the page lacks becomes one question mark, not one for each of its UTF-8
    // bytes.
    EXPECT_EQ(String("€ ₿").ToCodePage(CodePage::Latin1), "? ?");
    // Every byte survives a round trip, the five undefined ones included.
    std::string all;
    // The counter is an int because an unsigned char would wrap to 0 and never reach 256.
    for (int b = 1; b < 256; ++b)
        all += static_cast<char>(b);
    EXPECT_EQ(String::FromCodePage(all).ToCodePage(), all);
}

TEST(String, EveryCodePageHasItsOwnLetters)
{
    struct Case
    {
        CodePage page;
        char byte;
        const char* character;
    };
    const Case cases[] = {
        {CodePage::Windows1250, '\xEC', "ě"}, {CodePage::Windows1251, '\xC6', "Ж"},
        {CodePage::Windows1252, '\x80', "€"}, {CodePage::Windows1253, '\xD9', "Ω"},
        {CodePage::Windows1254, '\xFE', "ş"}, {CodePage::Windows1255, '\xE0', "א"},
        {CodePage::Windows1256, '\xDA', "ع"}, {CodePage::Windows1257, '\xF8', "ų"},
        {CodePage::Windows1258, '\xF5', "ơ"}, {CodePage::Latin1, '\xE0', "à"},
        {CodePage::Latin2, '\xB3', "ł"},      {CodePage::Latin9, '\xA4', "€"},
        {CodePage::Dos437, '\xCE', "╬"},      {CodePage::Dos850, '\x85', "à"},
    };
    for (const Case& c : cases) {
        const std::string byte(1, c.byte);
        EXPECT_EQ(String::FromCodePage(byte, c.page), c.character) << static_cast<int>(c.page);
        EXPECT_EQ(String(c.character).ToCodePage(c.page), byte) << static_cast<int>(c.page);
        // Every byte of the page comes back from its character; one the page leaves unassigned above 0x9F
        // reads as U+FFFD.
        for (int b = 0x80; b < 0x100; ++b) {
            const std::string one(1, static_cast<char>(b));
            const String read = String::FromCodePage(one, c.page);
            // Once a byte has been read as U+FFFD nothing tells which byte it was, so such bytes
            // are left out of the round trip.
            if (read != "\xEF\xBF\xBD") {
                EXPECT_EQ(read.ToCodePage(c.page), one) << static_cast<int>(c.page) << " byte " << b;
            }
        }
    }
    EXPECT_EQ(String("ě").ToCodePage(CodePage::Windows1252), "?");
    EXPECT_EQ(String::FromCodePage("\xAA", CodePage::Windows1253), "\xEF\xBF\xBD"); // unassigned in 1253
}

TEST(String, TellsUtf8FromAnOlderCodePage)
{
    EXPECT_TRUE(String::IsValidUtf8("città €"));
    EXPECT_FALSE(String::IsValidUtf8("citt\xE0"));
    EXPECT_FALSE(String::IsValidUtf8("\xC3"));         // truncated
    EXPECT_FALSE(String::IsValidUtf8("\xC0\xAF"));     // overlong
    EXPECT_FALSE(String::IsValidUtf8("\xED\xA0\x80")); // surrogate
    // In UTF-8 the byte 0xE0 opens a three-byte sequence, and nothing follows it here. The text is
    // therefore read by code page, where 0xE0 is à.
    EXPECT_EQ(String::FromUtf8OrCodePage("citt\xE0"), "città");
    EXPECT_EQ(String::FromUtf8OrCodePage("città"), "città");
}

TEST(String, ReplaceAndFind)
{
    EXPECT_EQ(String("Support\\quor.lin").Replace("\\", "/"), "Support/quor.lin");
    // The inserted text is not searched again; otherwise this replacement would never end.
    EXPECT_EQ(String("aaa").Replace("a", "aa"), "aaaaaa");
    // An empty search text matches nowhere and leaves the string as it was.
    EXPECT_EQ(String("abc").Replace("", "x"), "abc");
    // The position is counted from the start of the string and not from the offset: 5, not 2.
    EXPECT_EQ(String("abcabc").Find("c", 3), 5u);
}

// A locale whose decimal mark is a comma, as the Italian one.
struct CommaDecimal : std::numpunct<char>
{
    char do_decimal_point() const override { return ','; }
};

TEST(String, ValueOfUsesAPointUnderAnyLocaleAndNeverShowsMinusZero)
{
    // The locale takes ownership of the new facet. As a locale built this way has no name, setting
    // it need not reach the C library, so setlocale is called as well.
    const std::locale previous = std::locale::global(std::locale(std::locale::classic(), new CommaDecimal));
    std::setlocale(LC_NUMERIC, "it_IT.UTF-8"); // may be missing; the classic one then stays
    EXPECT_EQ(String::ValueOf(3.14159, 2), "3.14");
    // The sign is dropped according to the rounded result: -0.0004 becomes 0.000, while -0.0006
    // rounds to -0.001 and keeps it.
    EXPECT_EQ(String::ValueOf(-0.0004, 3), "0.000");
    EXPECT_EQ(String::ValueOf(-0.0, 0), "0");
    EXPECT_EQ(String::ValueOf(-0.0006, 3), "-0.001");
    EXPECT_EQ(String::ValueOf(5000000.125, 6), "5000000.125000");
    EXPECT_EQ(String::ValueOf(2.5, 0), "2"); // round half to even, as printf does
    EXPECT_EQ(String::ValueOf(-42), "-42");
    EXPECT_DOUBLE_EQ(krt::krt_atof("1.5"), 1.5);
    std::setlocale(LC_NUMERIC, "C");
    std::locale::global(previous);
}

} // namespace
