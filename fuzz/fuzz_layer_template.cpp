// The layer template reader on any text: it reads the whole file or refuses it with a line and a message,
// and a refusal fills nothing.
#include "FuzzSupport.h"

#include "platform/exchange/templates/LayerTemplate.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"

using namespace qor;
using namespace qor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static const krt::Ref<CData> data = NewDocument();
    LayerTemplate out;
    const LayerTemplateResult result = ParseLayerTemplate(*data, AsText(bytes, size), "modello.lyt", out);
    if (!result) {
        Require(!result.message.IsEmpty(), "a refusal says why");
        Require(out.layers.empty() && out.ltypes.empty(), "a refusal fills nothing");
    } else {
        for (const krt::Ref<CLayer>& layer : out.layers)
            Require(layer && !layer->GetName().IsEmpty(), "a layer read has a name");
        for (const krt::Ref<CLtype>& ltype : out.ltypes)
            Require(ltype && !ltype->GetName().IsEmpty(), "a linetype read has a name");
    }
    return 0;
}
