#pragma once

#include "platform/kit/Fault.h"
#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qor {

class CData;
class CLayer;
class CLtype;
enum class LtypeLoadError : unsigned;

// The layers of a template read from a file, with the linetypes they need that the drawing lacks: new
// objects, in no table yet. The layers' linetypes are those of the drawing where it has one of the name,
// else the new ones listed here, which must be added first.
struct LayerTemplate
{
    std::vector<krt::Ref<CLtype>> ltypes;
    std::vector<krt::Ref<CLayer>> layers;
};

// Why a layer template was not read or written.
enum class LayerTemplateError : std::uint8_t
{
    ReadFailed, // the file could not be read; the fault's reason says why
    SaveFailed, // the file could not be written; the old one is whole
    NotTemplate,
    BadVersion,
    BadRecord, // a line that is no record, or a field with a bad escape
    BadName,
    Duplicate,
    BadColour,
    UnknownLtype,
    BadLineWidth,
    BadState,
    BadPattern, // the pattern of a linetype record; the fault's pattern says why
};

// A template refused or a file that could not be read or written: the file, and the line of a damaged one.
struct LayerTemplateFault : krt::Fault<LayerTemplateError>
{
    LtypeLoadError pattern{};
};

// The outcome of reading or writing a layer template: true, or the fault.
struct LayerTemplateResult
{
    std::optional<LayerTemplateFault> fault;

    explicit operator bool() const noexcept { return !fault; }
};

// Layer templates (".lyt") are text in UTF-8, one record to a line, fields separated by tabs (a tab, a line
// end or a backslash inside a field is written \t, \n or \\):
//   qor4quor-layer-template <version>
//   linetype <name> <description> <pattern>              pattern as in linetype files: A,0.500000,-0.250000
//   layer <name> <colour 1..255> <linetype> <width code> <state>    state: "-" or off,frozen,locked
// Each linetype used by a layer, other than the drawing's special ones, comes before the layers.
constexpr std::string_view kLayerTemplateFormat = "qor4quor-layer-template";
constexpr unsigned kLayerTemplateVersion = 1;

// The template text of every layer of the drawing (private and external ones excepted), in table order.
std::string FormatLayerTemplate(const CData& data);
// Writes FormatLayerTemplate through a temporary file; on failure the old file stays whole.
LayerTemplateResult SaveLayers(const CData& data, std::string_view path);

// Reads a template; fills `out` only when the whole file is good. Text styles of linetype texts are found
// by name in the drawing, else its standard style is taken.
LayerTemplateResult ParseLayerTemplate(const CData& data, std::string_view text, const krt::String& path,
                                       LayerTemplate& out);
LayerTemplateResult LoadLayers(const CData& data, std::string_view path, LayerTemplate& out);

} // namespace qor
