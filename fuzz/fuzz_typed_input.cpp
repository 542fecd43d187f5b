// The command line's reading of a typed answer, on any text, against keywords and both angle systems: the
// result is one the prompt knows, a keyword found is one of the state's, and every coordinate read is finite.
#include "FuzzSupport.h"

#include "core/IAngleConverter.h"
#include "prompt/protocol/PromptTypes.h"
#include "prompt/protocol/TypedInput.h"

#include <cmath>
#include <numbers>

using namespace qor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static const std::vector<TAction> actions{
        {100, "Specificare punto successivo o [Annulla/Chiudi]"}, {101, "Annulla"}, {102, "Chiudi"}, {103, "cHiudi"}};
    static const CDegreeConverter degrees;
    static const CGradsConverter grads(std::numbers::pi / 2, true);
    const std::string_view text = AsText(bytes, size);
    for (const IAngleConverter* angles :
         {static_cast<const IAngleConverter*>(&degrees), static_cast<const IAngleConverter*>(&grads)}) {
        for (bool hasDefault : {false, true}) {
            const TParsedInput input = ParseTypedInput(text, actions, hasDefault, *angles);
            const int r = static_cast<int>(input.result);
            Require(r >= -4 && r <= 4, "a known result");
            if (input.result == ParseResult::Keyword)
                Require(input.option > 0 && input.option < static_cast<int>(actions.size()), "a keyword of the state");
            if (r >= 1 && r <= 3)
                for (int i = 0; i < r; ++i)
                    Require(std::isfinite(input.components[i]), "a coordinate read is finite");
        }
    }
    return 0;
}
