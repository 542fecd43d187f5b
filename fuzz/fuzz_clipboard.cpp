// The paste command's look at the clipboard, on formats made of any bytes: no probe reads past a format's data,
// a path given is one that opens, and an extracted drawing is a file that begins with its signature.
#include "FuzzSupport.h"

#include "drawings/clipboard/CClipboardCadReader.h"

#include <filesystem>

using namespace qor::fuzz;

namespace {

// Formats from the input: each is a name line, then its data up to a line "--" (or the end); every format is
// copied into a buffer of its own size, so that the address sanitizer sees a read past its end.
CClipboardCadReader::Formats Split(std::string_view text)
{
    CClipboardCadReader::Formats formats;
    while (!text.empty() && formats.size() < 8) {
        const std::size_t eol = text.find('\n');
        krt::ClipboardFormat format;
        format.name = std::string(text.substr(0, eol));
        text = eol == std::string_view::npos ? std::string_view{} : text.substr(eol + 1);
        const std::size_t end = text.find("\n--\n");
        format.bytes = std::string(text.substr(0, end));
        text = end == std::string_view::npos ? std::string_view{} : text.substr(end + 4);
        formats.push_back(std::move(format));
    }
    return formats;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size)
{
    const CClipboardCadReader reader(Split(AsText(bytes, size)));
    (void)reader.IsPasteEnabled();
    (void)reader.IsTextPresent();
    krt::String text;
    if (reader.GetText(text))
        Require(!text.IsEmpty(), "a text found is not empty");

    krt::String path, embedFile, nativeFile;
    (void)reader.ReadForeignDrawing(path, embedFile, nativeFile);
    if (!path.IsEmpty())
        Require(std::filesystem::is_regular_file(path.str()), "a foreign path names a file");
    for (const krt::String* file : {&embedFile, &nativeFile}) {
        if (file->IsEmpty())
            continue;
        std::ifstream in(file->str(), std::ios::binary);
        char signature[4] = {};
        Require(in.read(signature, 4) && std::string_view(signature, 4) == "AC10",
                "an extracted drawing begins with its signature");
        std::filesystem::remove(file->str());
    }
    return 0;
}
