#include "platform/exchange/linetypes/LtypePattern.h"

#include "platform/kit/Numbers.h"
#include "platform/model/tables/CStyle.h"

#include <cmath>

namespace qor {

namespace {

// The factor of the file format: slightly below pi / 180, so that R=360 stays just below a full turn and
// a rotation written back reads as the same value.
constexpr double kDegreesToRadians = 0.01745329251994;
constexpr double kFullTurn = 6.283185307179586;

[[noreturn]] void Refuse(const krt::String& name, LtypeLoadError error)
{
    throw CLtypeLoaderLoadError(name, error);
}

// The field that starts at `from`: up to the next comma or the end of the line.
std::string_view FieldAt(std::string_view line, std::size_t from)
{
    const std::size_t comma = line.find(',', from);
    return line.substr(from, comma == std::string_view::npos ? std::string_view::npos : comma - from);
}

char Upper(char c)
{
    return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c;
}

// A text element starting at `from` ("[" at that place); returns the element and moves `next` to where the
// following element starts (npos when the line ends with this one).
TEXT_3D ParseTextElement(std::string_view line, std::size_t from, std::size_t& next, const krt::String& name,
                         const LtypeStyleResolver& resolveStyle)
{
    const std::string_view textField = FieldAt(line, from);
    if (textField.ends_with(']'))
        Refuse(name, LtypeLoadError::BadSequence);
    if (textField.size() < 4 || textField[1] != '"' || textField.back() != '"')
        Refuse(name, LtypeLoadError::UnsupportedText);
    const krt::String text(textField.substr(2, textField.size() - 3));

    const std::size_t restStart = from + textField.size();
    if (restStart >= line.size()) // the text field is the last field of the line
        Refuse(name, LtypeLoadError::BadSequence);
    const std::size_t close = line.find(']', restStart + 1);
    if (close == std::string_view::npos)
        Refuse(name, LtypeLoadError::BadSequence);
    const std::string_view parameters = line.substr(restStart + 1, close - restStart - 1);
    if (parameters.empty())
        Refuse(name, LtypeLoadError::BadSequence);
    next = close + 2 < line.size() ? close + 2 : std::string_view::npos;

    std::size_t pos = 0;
    const auto nextParameter = [&] {
        const std::string_view field = FieldAt(parameters, pos);
        pos += field.size() + 1;
        return field;
    };
    const krt::String styleName(nextParameter());
    CStyle* style = resolveStyle ? resolveStyle(styleName) : nullptr;
    if (style == nullptr)
        Refuse(name, LtypeLoadError::UndefinedStyle);

    TEXT_3D element(CTextContext(text, 1.0, 0.0, 1.0, 0.0), style, krt::geom::PNT_3D{});
    krt::geom::PNT_3D offset = element.GetBasePoint();
    while (pos <= parameters.size()) {
        const std::string_view parameter = nextParameter();
        if (parameter.size() < 3 || parameter[1] != '=')
            Refuse(name, LtypeLoadError::BadSequence);
        const double value = krt::krt_atof(parameter.substr(2));
        if (!std::isfinite(value))
            Refuse(name, LtypeLoadError::BadSequence);
        switch (Upper(parameter[0])) {
        case 'S':
            element.Context().SetHeight(value);
            break;
        case 'R':
            element.Context().SetRotate(LtypeTextRotationFromDegrees(value));
            break;
        case 'X':
            offset.x = value;
            break;
        case 'Y':
            offset.y = value;
            break;
        default:
            break; // other keys belong to other programs' files and are skipped
        }
    }
    element.SetBasePoint(offset);
    return element;
}

// An angle brought into [0, 2 pi) by whole turns.
double NormalizeTurn(double radians)
{
    if (!std::isfinite(radians))
        return 0.0;
    radians = std::fmod(radians, kFullTurn);
    while (radians < 0.0)
        radians += kFullTurn;
    while (radians >= kFullTurn)
        radians -= kFullTurn;
    return radians;
}

} // namespace

double LtypeTextRotationFromDegrees(double degrees)
{
    return NormalizeTurn(degrees * kDegreesToRadians);
}

CLtypeComplexDashSeq ParseLtypePattern(std::string_view line, const krt::String& name,
                                       const LtypeStyleResolver& resolveStyle)
{
    const std::size_t firstComma = line.find(',');
    if (line.substr(0, firstComma) != "A")
        Refuse(name, LtypeLoadError::BadAlignment);

    CLtypeComplexDashSeq dashes;
    std::size_t pos = firstComma == std::string_view::npos ? std::string_view::npos : firstComma + 1;
    while (pos != std::string_view::npos) {
        const std::string_view field = FieldAt(line, pos);
        if (field.empty())
            Refuse(name, LtypeLoadError::BadSequence);
        const bool first = dashes.GetNoDashes() == 0;
        if (field.front() == '[') {
            if (first)
                Refuse(name, LtypeLoadError::TextFirst);
            std::size_t next = std::string_view::npos;
            dashes.AddDashText(ParseTextElement(line, pos, next, name, resolveStyle));
            pos = next;
            continue;
        }
        const double length = krt::krt_atof(field);
        if (!std::isfinite(length)) // a number no pattern can draw
            Refuse(name, LtypeLoadError::BadSequence);
        if (first && length < 0.0)
            Refuse(name, LtypeLoadError::NegativeFirstDash);
        dashes.AddDashDouble(length);
        pos = pos + field.size() < line.size() ? pos + field.size() + 1 : std::string_view::npos;
    }
    if (dashes.GetNoDashes() < 2)
        Refuse(name, LtypeLoadError::TooFewDashes);
    return dashes;
}

std::string FormatLtypePattern(const CLtypeComplexDashSeq& dashes)
{
    std::string line = "A";
    for (std::uint32_t i = 0; i < dashes.GetNoDashes(); ++i) {
        const ILtypeComplexDash& dash = dashes.GetDash(i);
        line += ',';
        const TEXT_3D* text = dash.GetText();
        if (text == nullptr) {
            line += krt::String::ValueOf(dash.GetLength(), 6).view();
            continue;
        }
        // The rotation goes out in [0, 360) also where the division by the format's factor rounds up to a
        // full turn.
        krt::String degrees = krt::String::ValueOf(NormalizeTurn(text->Context().GetRotate()) / kDegreesToRadians, 6);
        if (degrees == "360.000000")
            degrees = "0.000000";
        const CStyle* style = text->GetStyle();
        line += krt::krt_sprintf(
                    "[\"%s\",%s,S=%s,R=%s,X=%s,Y=%s]", text->GetText(), style ? style->GetName() : krt::String(),
                    krt::String::ValueOf(text->Context().GetHeight(), 6), degrees,
                    krt::String::ValueOf(text->GetBasePoint().x, 6), krt::String::ValueOf(text->GetBasePoint().y, 6))
                    .view();
    }
    return line;
}

} // namespace qor
