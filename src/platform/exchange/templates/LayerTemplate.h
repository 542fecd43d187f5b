#pragma once

#include "platform/kit/Ref.h"
#include "platform/kit/String.h"

#include <string>
#include <string_view>
#include <vector>

namespace qor {

class CData;
class CLayer;
class CLtype;

// The layers of a template read from a file, with the linetypes they need that the drawing lacks: new
// objects, in no table yet. The layers' linetypes are those of the drawing where it has one of the name,
// else the new ones listed here, which must be added first.
struct LayerTemplate
{
    std::vector<krt::Ref<CLtype>> ltypes;
    std::vector<krt::Ref<CLayer>> layers;
};

// The outcome of reading or writing a layer template: on failure an Italian message naming the file, and
// the line for a damaged one.
struct LayerTemplateResult
{
    bool ok = true;
    unsigned line = 0;
    krt::String message;

    explicit operator bool() const noexcept { return ok; }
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
