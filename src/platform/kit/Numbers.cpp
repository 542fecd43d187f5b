/*
 * Reads numbers from text and formats them back, resting on the charconv functions, whose results
 * do not depend on the locale. The floating-point readers share NumberPrefix, which settles how
 * much of a text is a number, and ReadNumber, which converts that part. FormatPrintf walks its
 * format once, gathers each directive's flags and counts, draws arguments strictly in order and
 * sends the formatted body through Pad. An argument is coerced from the type it really holds, so a
 * conversion letter that does not fit it still gives a defined value.
 */
#include "platform/kit/Numbers.h"

#include "platform/kit/Utf8.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>
#include <system_error>

namespace krt {

namespace {

// A fixed set, unlike std::isspace, which depends on the locale and is undefined for negative char
// values.
bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

// Length of the longest prefix of `text` that is a decimal number: sign, digits, a point, digits and an
// exponent only when digits follow it. 0 when there is no digit.
std::size_t NumberPrefix(std::string_view text)
{
    std::size_t i = 0;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    // Counts digits on both sides of the point together, so "5." and ".5" are numbers while "."
    // and "-." are not.
    std::size_t digits = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i)
        ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        for (; i < text.size() && IsDigit(text[i]); ++i)
            ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        // Looks ahead with j and moves i only once a digit is found: "2e+5" gives 4, but "2e+"
        // gives 1 and leaves the "e+" outside the number.
        std::size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// Reads a number known to be well formed; out-of-range values become infinite or zero, as they would
// in the hardware's arithmetic.
double ReadNumber(std::string_view number)
{
    bool negative = false;
    // from_chars rejects a leading plus, so the sign is taken off here and applied at the end.
    if (!number.empty() && (number[0] == '+' || number[0] == '-')) {
        negative = number[0] == '-';
        number.remove_prefix(1);
    }
    double value = 0;
    const auto result = std::from_chars(number.data(), number.data() + number.size(), value);
    if (result.ec == std::errc::result_out_of_range) {
        // Decide between overflow and underflow by the exponent's size.
        const std::size_t e = number.find_first_of("eE");
        const bool tiny = e != std::string_view::npos && number.substr(e + 1).starts_with('-');
        value = tiny ? 0.0 : std::numeric_limits<double>::infinity();
    }
    return negative ? -value : value;
}

std::string_view TrimBlanks(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsBlank(text.back()))
        text.remove_suffix(1);
    return text;
}

// Drops the minus sign of a text whose digits are all zero ("-0.000" -> "0.000").
void DropNegativeZero(std::string& text)
{
    if (text.empty() || text[0] != '-')
        return;
    for (std::size_t i = 1; i < text.size(); ++i) {
        const char c = text[i];
        if (c == 'e' || c == 'E')
            break;
        if (c >= '1' && c <= '9')
            return;
        // The first character that is neither a zero nor a point shows that this is not a zero, so
        // the sign stays.
        if (c != '0' && c != '.')
            return; // inf, nan
    }
    text.erase(0, 1);
}

std::string ToChars(double value, std::chars_format format, int precision)
{
    // Large enough for the longest fixed text at 40 decimals: a sign, 309 digits, a point and 40
    // more make 351. A finite value that needs more room comes back as "overflow".
    char buffer[512];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value, format, precision);
    if (result.ec != std::errc())
        return std::isfinite(value) ? std::string("overflow") : std::string(value < 0 ? "-inf" : "inf");
    std::string text(buffer, result.ptr);
    // Rounding can leave a bare minus: -0.04 at one decimal is "-0.0" and becomes "0.0".
    DropNegativeZero(text);
    return text;
}

} // namespace

double krt_atof(std::string_view text)
{
    while (!text.empty() && IsBlank(text.front()))
        text.remove_prefix(1);
    // Whatever follows the number is ignored: "12abc" gives 12. A text without a number gives 0,
    // which the caller cannot tell from a real zero; ParseDouble can.
    const std::size_t length = NumberPrefix(text);
    return length == 0 ? 0.0 : ReadNumber(text.substr(0, length));
}

std::optional<double> ParseDouble(std::string_view text)
{
    text = TrimBlanks(text);
    const std::size_t length = NumberPrefix(text);
    // The number must fill the whole trimmed text, so "12abc" and an empty text are refused. A
    // value too large for a double is not refused: "1e400" gives infinity.
    if (length == 0 || length != text.size())
        return std::nullopt;
    return ReadNumber(text);
}

std::optional<std::int64_t> ParseInteger(std::string_view text)
{
    text = TrimBlanks(text);
    // from_chars accepts a minus sign but not a plus.
    if (text.starts_with('+'))
        text.remove_prefix(1);
    std::int64_t value = 0;
    const auto result = std::from_chars(text.data(), text.data() + text.size(), value);
    // The end pointer catches trailing characters, as in "12a" or "1.5", and the error code
    // catches values beyond 64 bits.
    if (text.empty() || result.ec != std::errc() || result.ptr != text.data() + text.size())
        return std::nullopt;
    return value;
}

String StringDaDouble(double value, int width, int decimals)
{
    // The upper bound on decimals keeps any finite value within the buffer of ToChars.
    std::string text = ToChars(value, std::chars_format::fixed, std::clamp(decimals, 0, 40));
    // The width is a minimum: 2.5 with width 6 and 2 decimals gives "  2.50", while a longer text
    // is kept whole.
    if (width > 0 && text.size() < static_cast<std::size_t>(width))
        text.insert(0, static_cast<std::size_t>(width) - text.size(), ' ');
    return String(std::move(text));
}

double DoubleDaString(std::string_view text)
{
    return krt_atof(text);
}

String ExactDoubleText(double value)
{
    // Without a format or precision, to_chars writes the shortest text that reads back as the same
    // double, so 0.1 stays "0.1". That never comes near 64 characters. The sign of a negative zero
    // is kept here.
    char buffer[64];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return String(std::string_view(buffer, result.ptr));
}

namespace {

struct Directive
{
    bool left = false, plus = false, space = false, zero = false, alternate = false;
    int width = 0;
    // -1 means that no precision was given, which differs from 0: the integer and floating
    // conversions treat the two differently.
    int precision = -1;
    char conversion = 0;
};

class Arguments
{
public:
    explicit Arguments(std::span<const PrintfArg> args) : m_args(args) {}
    // Gives null once the arguments run out, which callers must check. The pointer refers into the
    // caller's span.
    const PrintfArg* Next() { return m_next < m_args.size() ? &m_args[m_next++] : nullptr; }

private:
    std::span<const PrintfArg> m_args;
    std::size_t m_next = 0;
};

long long AsInteger(const PrintfArg& arg)
{
    if (const auto* i = std::get_if<long long>(&arg))
        return *i;
    // Values from 2^63 up wrap to negative ones with the same bits, which AsUnsigned never meets
    // because it takes unsigned arguments directly.
    if (const auto* u = std::get_if<unsigned long long>(&arg))
        return static_cast<long long>(*u);
    if (const auto* d = std::get_if<double>(&arg)) {
        // Beyond the integers the value saturates, as no conversion is defined there.
        constexpr double kBeyond = 9223372036854775808.0; // 2^63
        if (!std::isfinite(*d))
            return 0;
        // The bounds are uneven because -2^63 fits a long long and 2^63 does not. The largest long
        // long has no exact double, so the test uses 2^63 itself.
        if (*d >= kBeyond || *d < -kBeyond)
            return *d > 0 ? std::numeric_limits<long long>::max() : std::numeric_limits<long long>::min();
        return static_cast<long long>(*d);
    }
    if (const auto* p = std::get_if<const void*>(&arg))
        return static_cast<long long>(reinterpret_cast<std::uintptr_t>(*p));
    // Reached by a text argument, which counts as 0.
    return 0;
}

unsigned long long AsUnsigned(const PrintfArg& arg)
{
    if (const auto* u = std::get_if<unsigned long long>(&arg))
        return *u;
    // A negative value wraps, so -1 prints in hexadecimal as sixteen f digits.
    return static_cast<unsigned long long>(AsInteger(arg));
}

double AsDouble(const PrintfArg& arg)
{
    if (const auto* d = std::get_if<double>(&arg))
        return *d;
    // Taken before the integer path, which would turn values from 2^63 up negative.
    if (const auto* u = std::get_if<unsigned long long>(&arg))
        return static_cast<double>(*u);
    return static_cast<double>(AsInteger(arg));
}

void Pad(std::string& out, std::string body, const Directive& directive, bool numeric)
{
    const std::size_t width = directive.width > 0 ? static_cast<std::size_t>(directive.width) : 0;
    // The width never cuts a body that is longer. The order of the branches makes the left flag
    // win over the zero flag.
    if (body.size() >= width) {
        out += body;
    } else if (directive.left) {
        out += body;
        out.append(width - body.size(), ' ');
    } else if (directive.zero && numeric) {
        // Zeros go between the sign or hexadecimal prefix and the digits: "-5" at width 5 becomes
        // "-0005", and "0x1f" at width 8 becomes "0x00001f".
        std::size_t sign = (!body.empty() && (body[0] == '-' || body[0] == '+' || body[0] == ' ')) ? 1 : 0;
        if (body.compare(sign, 2, "0x") == 0 || body.compare(sign, 2, "0X") == 0)
            sign += 2;
        body.insert(sign, width - body.size(), '0');
        out += body;
    } else {
        out.append(width - body.size(), ' ');
        out += body;
    }
}

std::string SignPrefix(bool negative, const Directive& directive)
{
    if (negative)
        return "-";
    return directive.plus ? "+" : (directive.space ? " " : "");
}

std::string FormatInteger(const PrintfArg& arg, const Directive& directive)
{
    const char c = directive.conversion;
    bool negative = false;
    unsigned long long magnitude = 0;
    int base = 10;
    if (c == 'd' || c == 'i') {
        const long long value = AsInteger(arg);
        negative = value < 0;
        // Negated in unsigned arithmetic, since the smallest long long has no positive counterpart
        // and negating it as signed would overflow; here it gives 2^63.
        magnitude = negative ? 0ull - static_cast<unsigned long long>(value) : static_cast<unsigned long long>(value);
    } else {
        magnitude = AsUnsigned(arg);
        base = (c == 'x' || c == 'X') ? 16 : (c == 'o' ? 8 : 10);
    }
    // Octal is the longest form used, with 22 digits for 64 bits.
    char buffer[72];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, magnitude, base);
    std::string digits(buffer, result.ptr);
    if (c == 'X')
        for (char& d : digits)
            d = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
    // The precision is a minimum number of digits, with the sign outside it: -42 at precision 5
    // gives "-00042". Zero at precision 0 gives no digits.
    if (directive.precision >= 0) {
        if (directive.precision == 0 && magnitude == 0)
            digits.clear();
        else if (digits.size() < static_cast<std::size_t>(directive.precision))
            digits.insert(0, static_cast<std::size_t>(directive.precision) - digits.size(), '0');
    }
    std::string prefix = (c == 'd' || c == 'i') ? SignPrefix(negative, directive) : "";
    // Zero gets no hexadecimal prefix, with the alternate flag set or not.
    if (directive.alternate && magnitude != 0) {
        if (c == 'x')
            prefix += "0x";
        else if (c == 'X')
            prefix += "0X";
    }
    // The alternate octal form always begins with a zero, for the value zero too.
    if (directive.alternate && c == 'o' && !digits.starts_with('0'))
        prefix += "0";
    return prefix + digits;
}

std::string FormatFloating(double value, const Directive& directive)
{
    const char c = directive.conversion;
    const int precision = directive.precision < 0 ? 6 : directive.precision;
    std::string text;
    if (!std::isfinite(value)) {
        text = std::isnan(value) ? "nan" : (value < 0 ? "-inf" : "inf");
    } else if (c == 'f' || c == 'F') {
        text = ToChars(value, std::chars_format::fixed, precision);
        if (directive.alternate && precision == 0)
            text += '.';
    } else if (c == 'e' || c == 'E') {
        text = ToChars(value, std::chars_format::scientific, precision);
        if (directive.alternate && precision == 0)
            text.insert(text.find('e'), ".");
    } else if (!directive.alternate) {
        // The general format drops trailing zeros and counts significant digits, of which there is
        // at least one.
        text = ToChars(value, std::chars_format::general, precision == 0 ? 1 : precision);
    } else {
        // The alternate general form keeps its trailing zeros and its point: the style of %g with the
        // digits of %e or %f.
        const int significant = precision == 0 ? 1 : precision;
        const std::string scientific = ToChars(value, std::chars_format::scientific, significant - 1);
        // The exponent is read from the rounded text, because rounding can raise it: 99.99 at 3
        // digits is "1.00e+02", so the exponent is 2, the fixed form gets 0 decimals and the
        // result is "100.".
        const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
        if (exponent < -4 || exponent >= significant) {
            text = scientific;
            if (text.find('.') == std::string::npos)
                text.insert(text.find('e'), ".");
        } else {
            text = ToChars(value, std::chars_format::fixed, significant - 1 - exponent);
            if (text.find('.') == std::string::npos)
                text += '.';
        }
    }
    if (c == 'E' || c == 'G' || c == 'F')
        for (char& d : text)
            d = static_cast<char>(std::toupper(static_cast<unsigned char>(d)));
    // A minus is already in the text when the value has one. As ToChars drops it from a rounded
    // zero, -0.04 with the plus flag and one decimal gives "+0.0".
    if (!text.starts_with('-'))
        text.insert(0, SignPrefix(false, directive));
    return text;
}

} // namespace

String FormatPrintf(std::string_view format, std::span<const PrintfArg> args)
{
    Arguments next(args);
    std::string out;
    out.reserve(format.size() + 16);
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i++];
        if (c != '%') {
            out += c;
            continue;
        }
        if (i < format.size() && format[i] == '%') {
            out += '%';
            ++i;
            continue;
        }
        Directive directive;
        for (; i < format.size(); ++i) {
            const char flag = format[i];
            if (flag == '-')
                directive.left = true;
            else if (flag == '+')
                directive.plus = true;
            else if (flag == ' ')
                directive.space = true;
            else if (flag == '0')
                directive.zero = true;
            else if (flag == '#')
                directive.alternate = true;
            else
                break;
        }
        // Reads a width or precision, either written out or taken from the next argument for a
        // star. Stars therefore use up arguments before the value they format; a missing one
        // counts as 0.
        const auto readCount = [&](int& count) {
            if (i < format.size() && format[i] == '*') {
                ++i;
                const PrintfArg* arg = next.Next();
                // Bounded as written widths are, so that an argument cannot ask for gigabytes of padding.
                count = arg ? static_cast<int>(std::clamp(AsInteger(*arg), -99999LL, 99999LL)) : 0;
                return;
            }
            count = 0;
            while (i < format.size() && IsDigit(format[i]) && count < 100000)
                count = count * 10 + (format[i++] - '0');
        };
        readCount(directive.width);
        // A negative width from a star means left alignment: -5 and 42 for "%*d" give "42" and
        // three spaces. The clamp keeps the negation within int.
        if (directive.width < 0) {
            directive.left = true;
            directive.width = -directive.width;
        }
        if (i < format.size() && format[i] == '.') {
            ++i;
            // A point without digits leaves 0 here, not "no precision"; a negative count from a
            // star restores that state.
            readCount(directive.precision);
            if (directive.precision < 0)
                directive.precision = -1;
        }
        // Length modifiers are skipped, since each argument carries its own type.
        while (i < format.size() && std::string_view("hlLqjzt").find(format[i]) != std::string_view::npos)
            ++i;
        // The format ended inside a directive, which is copied as it stands, so "50%" prints
        // unchanged. No further percent sign can follow its start, so rfind finds that start.
        if (i >= format.size()) {
            out += format.substr(format.rfind('%'));
            break;
        }
        directive.conversion = format[i++];
        // Taken before the letter is examined, so an unknown conversion uses up an argument too.
        // With none left, the directive prints nothing.
        const PrintfArg* arg = next.Next();
        if (!arg)
            continue;
        switch (directive.conversion) {
        case 'd':
        case 'i':
        case 'u':
        case 'x':
        case 'X':
        case 'o':
            // A given precision turns zero filling off, so 5 under "%08.3d" gives five spaces and
            // "005".
            Pad(out, FormatInteger(*arg, directive), directive, directive.precision < 0);
            break;
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
            // Infinities and NaN are filled with spaces even under the zero flag, as zeros would
            // make no sense before "inf".
            Pad(out, FormatFloating(AsDouble(*arg), directive), directive, std::isfinite(AsDouble(*arg)));
            break;
        case 'c':
            Pad(out, std::string(1, static_cast<char>(AsInteger(*arg))), directive, false);
            break;
        case 's': {
            std::string_view text;
            // Declared outside the branch because text may view it until the padding is done.
            // Numbers are accepted as well: a double prints in its shortest exact form, other
            // types as integers.
            std::string number;
            if (const auto* s = std::get_if<std::string_view>(arg)) {
                text = *s;
            } else {
                number = std::holds_alternative<double>(*arg) ? ExactDoubleText(std::get<double>(*arg)).str()
                                                              : std::to_string(AsInteger(*arg));
                text = number;
            }
            // The precision counts characters, so a text is never cut inside one.
            if (directive.precision >= 0)
                text = text.substr(0, utf8::OffsetOfCharacter(text, static_cast<std::size_t>(directive.precision)));
            Pad(out, std::string(text), directive, false);
            break;
        }
        case 'p': {
            // Printed as hexadecimal with a prefix through a copy of the directive; a null pointer
            // gives a plain "0".
            const auto address = static_cast<unsigned long long>(AsUnsigned(*arg));
            Directive hex = directive;
            hex.conversion = 'x';
            hex.alternate = true;
            Pad(out, FormatInteger(PrintfArg(address), hex), directive, false);
            break;
        }
        default:
            // An unknown letter is shown after its percent sign, without the flags, width or
            // precision that were read.
            out += '%';
            out += directive.conversion;
            break;
        }
    }
    return String(std::move(out));
}

} // namespace krt
