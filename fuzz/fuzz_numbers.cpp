// Number reading on any text: the strict reader agrees with the lenient one where it accepts, gives
// no NaN, and the exact text of a finite number reads back to it.
#include "FuzzSupport.h"

#include "platform/kit/Numbers.h"

#include <cmath>

using namespace qor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view text = AsText(bytes, size);
    const double lenient = krt::krt_atof(text);
    (void)krt::DoubleDaString(text);
    if (const std::optional<double> strict = krt::ParseDouble(text)) {
        Require(!std::isnan(*strict), "no NaN is read");
        // Beyond the doubles a number reads as infinite, as the arithmetic would make it; the rest round-trip.
        const std::optional<double> back = krt::ParseDouble(krt::ExactDoubleText(*strict).str());
        Require(!std::isfinite(*strict) || (back && *back == *strict), "the exact text reads back");
        Require(lenient == *strict || std::isnan(lenient), "the lenient reader agrees");
    }
    if (const std::optional<std::int64_t> integer = krt::ParseInteger(text))
        Require(krt::ParseInteger(std::to_string(*integer)) == integer, "an integer reads back");

    // A format from outside (a translated text) with numbers and texts to fill it.
    const krt::PrintfArg args[] = {lenient, 42LL, std::string_view("testo"), 7ULL};
    (void)krt::FormatPrintf(text, args);
    return 0;
}
