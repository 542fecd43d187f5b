// quor-convert: a drawing file read into a document and written again, through the library's exported
// interface only.
//
//     quor-convert IN.dxf OUT.dxf
//
// It needs no screen and never waits for anyone: a refused file prints the reader's message (with the line
// it stopped at) and the program ends with 1.

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/QuorModule.h"
#include "core/io/DrawingFiles.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"

#include <cstdio>
#include <memory>
#include <string_view>

namespace {

bool EndsWith(std::string_view text, std::string_view tail)
{
    if (text.size() < tail.size())
        return false;
    for (std::size_t i = 0; i < tail.size(); ++i) {
        const char c = text[text.size() - tail.size() + i];
        if ((c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c) != tail[i])
            return false;
    }
    return true;
}

int Convert(const char* in, const char* out)
{
    // A document as a host makes one: its undo manager, a sink that lets everything through, one graphic drawing.
    krt::CChangeTransactionManager transactions;
    IEventNotify sink;
    const std::unique_ptr<CQUOR> cad(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
    qor::CDrawingManager& drawings = cad->GetData()->GetDrawingManager();
    drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());

    qor::CFileDXFReaderErrorDesc error;
    if (!LoadDXF(*cad, in, 0, error)) {
        std::fprintf(stderr, "quor-convert: %s: %s\n", in, error.GetMessage().c_str());
        return 1;
    }
    if (EndsWith(out, ".png")) {
        std::fprintf(stderr, "quor-convert: %s: le immagini non si possono ancora scrivere\n", out);
        return 1;
    }
    if (!EndsWith(out, ".dxf")) {
        std::fprintf(stderr, "quor-convert: %s: si scrivono solo file .dxf\n", out);
        return 1;
    }
    switch (SaveDXF(*cad, out, qor::enumDxfVersion::dxf2018, 0, nullptr)) {
    case qor::enumWriteDxfResult::wdxfOk:
        return 0;
    case qor::enumWriteDxfResult::wdxfCannotOpen:
        std::fprintf(stderr, "quor-convert: %s: il file non si può creare\n", out);
        return 1;
    default:
        std::fprintf(stderr, "quor-convert: %s: scrittura non riuscita (disco pieno?)\n", out);
        return 1;
    }
}

} // namespace

int main(int argc, char** argv)
{
    if (argc != 3) {
        std::fprintf(stderr, "uso: quor-convert IN.dxf OUT.dxf\n");
        return 1;
    }
    const int result = Convert(argv[1], argv[2]);
    freeQUOR();
    return result;
}
