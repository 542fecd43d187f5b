// The settings file reader on any bytes: every value it finds is read back by every typed getter, and a
// key written then read gives what was written.
#include "FuzzSupport.h"

#include "platform/kit/CIniFile.h"

#include <vector>

using namespace qor::fuzz;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const std::string_view text = AsText(bytes, size);
    const std::filesystem::path& path = WriteScratch(".ini", text);
    krt::CIniFile ini(path.string());

    // Sections and keys are taken from the input itself, so that the getters meet what the file holds.
    std::string section;
    std::vector<std::pair<std::string, std::string>> keys;
    for (std::size_t begin = 0; begin < text.size() && keys.size() < 64;) {
        std::size_t end = text.find('\n', begin);
        if (end == std::string_view::npos)
            end = text.size();
        const std::string_view line = text.substr(begin, end - begin);
        if (line.size() > 1 && line.front() == '[' && line.find(']') != std::string_view::npos)
            section = std::string(line.substr(1, line.find(']') - 1));
        else if (const std::size_t eq = line.find('='); eq != std::string_view::npos)
            keys.emplace_back(section, std::string(line.substr(0, eq)));
        begin = end + 1;
    }
    for (const auto& [sec, key] : keys) {
        (void)ini.HasKey(sec, key);
        const krt::String value = ini.GetString(sec, key);
        Require(krt::String::IsValidUtf8(value.str()), "a value is UTF-8");
        (void)ini.GetLong(sec, key, 0);
        (void)ini.GetDWORD(sec, key, 0);
        (void)ini.GetShort(sec, key, 0);
        (void)ini.GetBool(sec, key, false);
        (void)ini.GetDouble(sec, key, 0.0);
        (void)ini.GetColor(sec, key, 0);
    }
    ini.WriteString("Fuzz", "Chiave", "valore");
    Require(ini.GetString("Fuzz", "Chiave") == "valore", "a key written reads back");
    ini.DeleteKey("Fuzz", "Chiave");
    return 0;
}
