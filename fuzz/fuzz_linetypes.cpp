// The linetype file reader on any bytes: every definition is read or reported, and each one read has a
// name and can be written back and read again to the same set.
#include "FuzzSupport.h"

#include "platform/exchange/linetypes/CLtypeLoader.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/TableFunctions.h"

using namespace qor;
using namespace qor::fuzz;

namespace {

class Notifier : public CLtypeLoader::IErrorNotifier
{
public:
    explicit Notifier(CStyle* fallback) : m_fallback(fallback) {}
    void OnLoadError(const krt::String& path, unsigned line, const krt::String& name, unsigned code) override
    {
        (void)CLtypeLoader::FormatLoadError(path, line, name, code);
        Require(line > 0, "a refusal names its line");
        ++refused;
    }
    CStyle* ResolveStyle(const krt::String&) override { return m_fallback; }
    unsigned refused = 0;

private:
    CStyle* m_fallback;
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    static const krt::Ref<CData> data = NewDocument();
    Notifier notifier(GetStyleStandard(*data));
    CLtypeLoader loader(GetMainStyleTable(*data));
    loader.SetErrorNotifier(&notifier);
    const std::filesystem::path& path = WriteScratch(".lin", AsText(bytes, size));
    Require(loader.Load(path.string()).IsOk(), "a file that is there is read");
    for (unsigned i = 0; i < loader.GetNoLtypes(); ++i)
        Require(!loader.GetLtype(i)->GetName().IsEmpty(), "a linetype read has a name");

    // What was read is written in the writer's own format, which reads back whole.
    const std::string written = loader.FormatFile();
    Notifier again(GetStyleStandard(*data));
    CLtypeLoader reread(GetMainStyleTable(*data));
    reread.SetErrorNotifier(&again);
    Require(reread.Load(WriteScratch(".lin", written).string()).IsOk(), "the written file is read");
    Require(again.refused == 0, "the written file has no bad definition");
    Require(reread.GetNoLtypes() == loader.GetNoLtypes(), "the written file has every linetype");
    Require(reread.FormatFile() == written, "writing is stable");
    return 0;
}
