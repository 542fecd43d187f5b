/*
 * Turns a drawing's layers into template text and reads such text back into new layer and linetype
 * objects. Saving formats the whole text first and then writes it in one atomic step; loading
 * reads the bytes and feeds them to CLayerTemplateReader one line at a time. The reader remembers
 * the names it has seen and the linetypes it has made, so the order of lines matters: the header
 * first, and a linetype the drawing lacks before the layers that use it. The first refused line
 * ends the reading and becomes a fault with its line number.
 */
#include "platform/exchange/templates/LayerTemplate.h"

#include "platform/exchange/linetypes/LtypePattern.h"
#include "platform/kit/AtomicFile.h"
#include "platform/kit/Numbers.h"
#include "platform/model/core/ModelTypes.h"
#include "platform/model/data/CData.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TableFunctions.h"

#include <algorithm>
#include <array>
#include <filesystem>
#include <optional>
#include <unordered_set>

namespace qor {

namespace {

// 16 MiB, the size limit that LoadLayers hands to ReadWholeFile.
constexpr std::size_t kMaxFileBytes = std::size_t(16) << 20;

// The layer states a template keeps, by their words in the file.
struct StateWord
{
    std::string_view word;
    std::uint32_t flag;
};
// FormatState writes the words in this order; ParseState takes them in any order.
constexpr std::array<StateWord, 3> kStateWords = {{
    {"off", layerflag::Off},
    {"frozen", layerflag::Frozen},
    {"locked", layerflag::Locked},
}};
// Masks a layer's flags before they are formatted. It must name the same flags as kStateWords,
// since a flag without a word there would be dropped without notice.
constexpr std::uint32_t kTemplateFlags = layerflag::Off | layerflag::Frozen | layerflag::Locked;

// The char8_t view makes std::filesystem decode the bytes as UTF-8; a plain char path would be
// read in the platform's narrow encoding.
std::filesystem::path FilePath(std::string_view path)
{
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

// The backslash is escaped too, so that a field holding a real backslash followed by "t" does not
// come back as a tab. After this no field contains a raw tab or line end, which lets the reader
// split on them first.
std::string Escape(std::string_view field)
{
    std::string out;
    for (const char c : field) {
        switch (c) {
        case '\t':
            out += "\\t";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\\':
            out += "\\\\";
            break;
        default:
            out += c;
        }
    }
    return out;
}

// Exact inverse of Escape. A backslash at the end of the field, or before any other letter than
// these, gives nullopt, which ReadLine reports as BadRecord.
std::optional<std::string> Unescape(std::string_view field)
{
    std::string out;
    for (std::size_t i = 0; i < field.size(); ++i) {
        if (field[i] != '\\') {
            out += field[i];
            continue;
        }
        if (++i == field.size())
            return std::nullopt;
        switch (field[i]) {
        case 't':
            out += '\t';
            break;
        case 'n':
            out += '\n';
            break;
        case 'r':
            out += '\r';
            break;
        case '\\':
            out += '\\';
            break;
        default:
            return std::nullopt;
        }
    }
    return out;
}

// Off and Locked together give "off,locked"; no flag at all gives "-", so the field is never
// empty.
std::string FormatState(std::uint32_t flags)
{
    std::string state;
    for (const StateWord& word : kStateWords)
        if ((flags & word.flag) != 0)
            state += (state.empty() ? "" : ",") + std::string(word.word);
    return state.empty() ? "-" : state;
}

// Strict on purpose of round trips: an unknown word, a repeated word and an empty one are all
// refused. The loop runs while pos <= size, so the empty word after the comma in "off," is still
// looked at and fails, as does an empty field.
std::optional<std::uint32_t> ParseState(std::string_view text)
{
    if (text == "-")
        return 0u;
    std::uint32_t flags = 0;
    for (std::size_t pos = 0; pos <= text.size();) {
        const std::size_t comma = std::min(text.find(',', pos), text.size());
        const std::string_view word = text.substr(pos, comma - pos);
        const auto found = std::ranges::find(kStateWords, word, &StateWord::word);
        if (found == kStateWords.end() || (flags & found->flag) != 0)
            return std::nullopt;
        flags |= found->flag;
        pos = comma + 1;
    }
    return flags;
}

// Takes 64 bits so that a parsed number is checked before it is narrowed to the enum. The writer
// replaces a width that fails this test with lwDefault, while the reader refuses the line.
bool IsTemplateWidth(std::int64_t code)
{
    return (code >= lw000 && code <= lw211) || code == lwDefault;
}

bool IsExported(const CLayer& layer)
{
    return !layer.IsPrivate() && (layer.GetFlags() & itemflag::XRef) == 0;
}

// The linetypes a template must carry: those of the exported layers that every drawing does not have.
bool NeedsDefinition(const CLtype* ltype)
{
    return ltype != nullptr && ltype->IsPattern() && (ltype->GetFlags() & itemflag::XRef) == 0;
}

// Why the reader refused a line.
struct Refusal
{
    LayerTemplateError code;
    // Set only with BadPattern; otherwise it stays zero, which is none of the LtypeLoadError
    // values.
    LtypeLoadError pattern{};
};

Refusal Refuse(LayerTemplateError code)
{
    return {code};
}

// Reads the template line by line into `out`; the first refusal ends it.
class CLayerTemplateReader
{
public:
    CLayerTemplateReader(const CData& data, LayerTemplate& out) : m_data(data), m_out(out) {}

    std::optional<Refusal> ReadLine(unsigned number, std::string_view line)
    {
        std::vector<std::string> fields;
        // Splits on raw tabs before unescaping, so an escaped tab stays inside its field. With pos
        // <= size even an empty line yields one field, which is why fields[0] can be read below,
        // and a trailing tab yields an empty last field.
        for (std::size_t pos = 0; pos <= line.size();) {
            const std::size_t tab = std::min(line.find('\t', pos), line.size());
            std::optional<std::string> field = Unescape(line.substr(pos, tab - pos));
            if (!field)
                return Refuse(LayerTemplateError::BadRecord);
            fields.push_back(krt::String::FromUtf8OrCodePage(*field).str());
            pos = tab + 1;
        }
        // The first line is taken as the header whatever it holds, so a file of another kind is
        // refused as NotTemplate and not as a bad record.
        if (number == 1)
            return ReadHeader(fields);
        if (fields[0] == "linetype" && fields.size() == 4)
            return ReadLtype(fields);
        if (fields[0] == "layer" && fields.size() == 6)
            return ReadLayer(fields);
        return Refuse(LayerTemplateError::BadRecord);
    }

private:
    std::optional<Refusal> ReadHeader(const std::vector<std::string>& fields)
    {
        if (fields.size() != 2 || fields[0] != kLayerTemplateFormat)
            return Refuse(LayerTemplateError::NotTemplate);
        // Versions from 1 up to the current one pass, so a template from a newer format is refused
        // before any of its records are read.
        const std::optional<std::int64_t> version = krt::ParseInteger(fields[1]);
        if (!version || *version < 1 || *version > kLayerTemplateVersion)
            return Refuse(LayerTemplateError::BadVersion);
        return std::nullopt;
    }

    std::optional<Refusal> ReadLtype(const std::vector<std::string>& fields)
    {
        const krt::String name(fields[1]);
        if (!is_valid_table_name14(name, false))
            return Refuse(LayerTemplateError::BadName);
        // Names are compared in upper case, so "Gas" and "GAS" clash. The name is recorded even
        // when the drawing already has that linetype and no new one is made.
        if (!m_ltypeNames.insert(name.ToUpper().str()).second)
            return Refuse(LayerTemplateError::Duplicate);
        CLtypeComplexDashSeq dashes;
        // A lone "A" is a linetype without dashes. It bypasses the parser, which refuses patterns
        // of fewer than two elements, and leaves the sequence empty.
        if (fields[3] != "A") {
            try {
                dashes = ParseLtypePattern(fields[3], name, [this](const krt::String& style) {
                    CStyle* found = FindStyle(m_data, style);
                    return found ? found : GetStyleStandard(m_data);
                });
            } catch (const CLtypeLoaderLoadError& error) {
                // The parser reports by throwing, the reader by returning; the exception stops
                // here and only its code is kept.
                return Refusal{LayerTemplateError::BadPattern, error.GetCode()};
            }
        }
        // The drawing's own linetype of the name stays as it is; the template's layers use it.
        if (FindLtype(m_data, name) == nullptr)
            m_out.ltypes.push_back(CLtype::Create(name, krt::String(fields[2]), dashes, 0));
        return std::nullopt;
    }

    std::optional<Refusal> ReadLayer(const std::vector<std::string>& fields)
    {
        const krt::String name(fields[1]);
        if (!is_valid_table_name14(name, false))
            return Refuse(LayerTemplateError::BadName);
        if (!m_layerNames.insert(name.ToUpper().str()).second)
            return Refuse(LayerTemplateError::Duplicate);
        const std::optional<std::int64_t> colour = krt::ParseInteger(fields[2]);
        if (!colour || *colour < 1 || *colour > 255)
            return Refuse(LayerTemplateError::BadColour);
        // The drawing's linetype wins over one made from this template. The second search sees
        // only the linetype records read so far, so a layer placed before its new linetype is
        // refused as UnknownLtype.
        CLtype* ltype = FindLtype(m_data, fields[3]);
        if (ltype == nullptr) {
            const auto found = std::ranges::find_if(m_out.ltypes, [&](const krt::Ref<CLtype>& item) {
                return item->GetName().EqualsIgnoreCase(fields[3]);
            });
            ltype = found != m_out.ltypes.end() ? found->get() : nullptr;
        }
        if (ltype == nullptr || ltype->IsByLayer() || ltype->IsByBlock())
            return Refuse(LayerTemplateError::UnknownLtype);
        const std::optional<std::int64_t> width = krt::ParseInteger(fields[4]);
        if (!width || !IsTemplateWidth(*width))
            return Refuse(LayerTemplateError::BadLineWidth);
        const std::optional<std::uint32_t> flags = ParseState(fields[5]);
        if (!flags)
            return Refuse(LayerTemplateError::BadState);
        // The casts cannot lose anything, as colour and width passed their range tests above.
        // Nothing is appended unless every field of the record was good.
        m_out.layers.push_back(CLayer::Create(name, static_cast<std::int16_t>(*colour), ltype,
                                              static_cast<enumLineWidth>(*width), *flags));
        return std::nullopt;
    }

    // Both are references: the drawing and the collecting LayerTemplate must outlive the reader.
    const CData& m_data;
    LayerTemplate& m_out;
    std::unordered_set<std::string> m_ltypeNames;
    std::unordered_set<std::string> m_layerNames;
};

// The defaults suit failures of the file as a whole, which have no line to name; the parser passes
// the line, counted from 1.
LayerTemplateResult Failure(LayerTemplateError code, std::string_view path, unsigned line = 0, krt::String reason = {},
                            LtypeLoadError pattern = {})
{
    return {LayerTemplateFault{{code, krt::String(path), line, {}, std::move(reason)}, pattern}};
}

} // namespace

std::string FormatLayerTemplate(const CData& data)
{
    std::string text = krt::krt_sprintf("%s\t%u\n", kLayerTemplateFormat, kLayerTemplateVersion).str();
    // Holds the linetypes already written, by pointer, so one shared by many layers is defined
    // once.
    std::unordered_set<const CLtype*> written;
    // Layer records are gathered apart and appended at the end. That puts each linetype record
    // ahead of all layers, as ReadLayer needs, after a single walk over the table.
    std::string layers;
    CLayerTable::CIterator walk(*GetMainLayerTable(data));
    while (const CLayer* layer = walk.GetNext()) {
        if (!IsExported(*layer))
            continue;
        // A layer's own values are never by layer or by block; should a foreign file have left one so, the
        // template says what such a layer draws with, so that it reads back.
        const CLtype* ltype = layer->GetLtype();
        if (ltype == nullptr || ltype->IsByLayer() || ltype->IsByBlock())
            ltype = GetLtypeContinuous(data);
        // Values that ReadLayer would refuse are replaced here: a colour outside 1 to 255 becomes
        // white, an unknown width the default.
        const int colour = layer->GetColor() >= 1 && layer->GetColor() <= 255 ? layer->GetColor() : color::White;
        const int width = IsTemplateWidth(layer->GetLineWidth()) ? layer->GetLineWidth() : lwDefault;
        // insert is reached only for linetypes that need a definition, and its second is true just
        // the first time.
        if (NeedsDefinition(ltype) && written.insert(ltype).second)
            text += "linetype\t" + Escape(ltype->GetName()) + '\t' + Escape(ltype->GetDescription()) + '\t' +
                    Escape(FormatLtypePattern(ltype->GetDashSeq())) + '\n';
        layers += "layer\t" + Escape(layer->GetName()) + '\t' + std::to_string(colour) + '\t' +
                  Escape(ltype->GetName()) + '\t' + std::to_string(width) + '\t' +
                  FormatState(layer->GetFlags() & kTemplateFlags) + '\n';
    }
    return text + layers;
}

LayerTemplateResult SaveLayers(const CData& data, std::string_view path)
{
    const krt::FileResult written = krt::WriteFileAtomically(FilePath(path), FormatLayerTemplate(data));
    if (!written)
        return Failure(LayerTemplateError::SaveFailed, path, 0, written.reason);
    return {};
}

LayerTemplateResult ParseLayerTemplate(const CData& data, std::string_view text, const krt::String& path,
                                       LayerTemplate& out)
{
    // Collects apart from `out`, so that a refusal halfway through the file leaves the caller's
    // object untouched.
    LayerTemplate read;
    CLayerTemplateReader reader(data, read);
    unsigned number = 0;
    for (std::size_t pos = 0; pos < text.size();) {
        const std::size_t end = std::min(text.find('\n', pos), text.size());
        std::string_view line = text.substr(pos, end - pos);
        pos = end + 1;
        ++number;
        // Accepts files with CR LF line ends. A real carriage return inside a field was written as
        // \r by Escape and is not affected.
        if (line.ends_with('\r'))
            line.remove_suffix(1);
        // Blank lines are skipped but still counted, so the line in a fault matches what an editor
        // shows. An empty first line goes to the reader and fails as a header.
        if (line.empty() && number > 1)
            continue;
        if (const std::optional<Refusal> refusal = reader.ReadLine(number, line))
            return Failure(refusal->code, path.view(), number, {}, refusal->pattern);
    }
    // Only an empty text gets here without a line read; without this test it would pass as a
    // template with no layers.
    if (number == 0)
        return Failure(LayerTemplateError::NotTemplate, path.view(), 1);
    out = std::move(read);
    return {};
}

LayerTemplateResult LoadLayers(const CData& data, std::string_view path, LayerTemplate& out)
{
    krt::FileResult failure;
    const std::optional<std::string> bytes = krt::ReadWholeFile(FilePath(path), &failure, kMaxFileBytes);
    if (!bytes)
        return Failure(LayerTemplateError::ReadFailed, path, 0, failure.reason);
    return ParseLayerTemplate(data, *bytes, krt::String(path), out);
}

} // namespace qor
