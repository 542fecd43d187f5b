// Text conversion on any bytes: decoding always advances and ends at the end, counts and offsets agree,
// and what the code-page conversions give is valid UTF-8 that converts back.
#include "FuzzSupport.h"

#include "platform/kit/String.h"
#include "platform/kit/Utf8.h"

using namespace qor::fuzz;

// One decoding pass gathers a character count and a re-encoded copy, which the later checks hold
// against the library's own counting, offsets and validation.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view text = AsText(bytes, size);
    std::size_t characters = 0;
    std::string reencoded;
    for (std::size_t pos = 0; pos < text.size(); ++characters) {
        const std::size_t before = pos;
        const char32_t c = krt::utf8::Decode(text, pos);
        // The loop ends only because each call moves pos forward; a decoder that stood still on a
        // malformed byte would hang here.
        Require(pos > before && pos <= text.size(), "decoding advances within the text");
        krt::utf8::Append(reencoded, c);
        (void)krt::utf8::ToLower(c);
        (void)krt::utf8::ToUpper(c);
    }
    Require(krt::utf8::CountCharacters(text) == characters, "counting agrees with decoding");
    // The count is one past the last character's index: "aé" has 2 characters in 3 bytes, so
    // offset 2 gives 3, and empty text gives 0.
    Require(krt::utf8::OffsetOfCharacter(text, characters) == text.size(), "the offset past the end is the size");
    Require(krt::String::IsValidUtf8(reencoded), "decoded text encodes as UTF-8");
    // Malformed input is left out because its copy, already required to be valid, cannot equal it.
    if (krt::String::IsValidUtf8(text))
        Require(reencoded == text, "valid UTF-8 decodes and encodes to itself");

    for (krt::CodePage page : {krt::CodePage::Windows1252, krt::CodePage::Latin1}) {
        const krt::String converted = krt::String::FromCodePage(text, page);
        Require(krt::String::IsValidUtf8(converted.str()), "a code page converts to UTF-8");
        (void)converted.ToCodePage(page);
        Require(krt::String::IsValidUtf8(krt::String::FromUtf8OrCodePage(text, page).str()), "either way UTF-8");
    }
    // These results are dropped: the calls run on text that may be malformed, empty or shorter
    // than the ranges asked for.
    const krt::String string(text);
    (void)string.Length();
    (void)string.Mid(1, 3);
    (void)string.Left(2);
    (void)string.CompareIgnoreCase("abc");
    (void)string.ToUpper();
    return 0;
}
