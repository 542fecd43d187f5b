// quor-convert: a drawing file read into a document and written again, through the library's exported
// interface only.
//
//     quor-convert IN.dxf OUT.dxf
//     quor-convert IN.dxf OUT.png      the drawing's extents in plan, 1600 x 1000 pixels
//
// It needs no screen and never waits for anyone: a refused file prints the reader's message (with the line
// it stopped at) and the program ends with 1. What a read left out or approximated is printed too.

#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/QuorModule.h"
#include "core/io/DrawingFiles.h"
#include "core/io/FaultMessages.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/Rect.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"

#include "view/print/OffscreenImages.h"

#include <QtGui/QGuiApplication>

#include <cstdio>
#include <cstdlib>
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

constexpr std::uint32_t kPictureWidth = 1600;
constexpr std::uint32_t kPictureHeight = 1000;
// The share of the picture left free around the drawing on its longer side.
constexpr double kMargin = 0.02;

// The plan picture of the drawing's extents, with the picture's proportions.
int DrawPicture(CQUOR& cad, const char* out)
{
    const krt::geom::CProjSys plan;
    krt::geom::RECT_2D window = GetExtentBdry(cad, plan, nullptr);
    if (!window.validRegion()) // a drawing without entities is read well: its picture is blank
        window = krt::geom::RECT_2D(0.0, 0.0, 0.0, 0.0);
    const double cx = (window.xmin + window.xmax) / 2.0;
    const double cy = (window.ymin + window.ymax) / 2.0;
    double width = (window.xmax - window.xmin) * (1.0 + 2.0 * kMargin);
    double height = (window.ymax - window.ymin) * (1.0 + 2.0 * kMargin);
    const double aspect = double(kPictureWidth) / double(kPictureHeight);
    if (width < height * aspect)
        width = height * aspect;
    else
        height = width / aspect;
    if (!(width > 0.0)) { // a single point
        width = aspect;
        height = 1.0;
    }
    window = krt::geom::RECT_2D(cx - width / 2.0, cy - height / 2.0, cx + width / 2.0, cy + height / 2.0);
    QImage picture;
    if (!CreateViewDib(cad, plan, window, kPictureWidth, kPictureHeight, picture) || !SaveDib(out, picture)) {
        std::fprintf(stderr, "quor-convert: %s: l'immagine non si può scrivere\n", out);
        return 1;
    }
    return 0;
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
        std::fprintf(stderr, "quor-convert: %s: %s\n", in, qor::ReadErrorMessage(error).c_str());
        return 1;
    }
    // What the read left out or approximated (an image file not found among them) is told, and is no failure.
    for (const auto& [kind, count] : error.Report().GetCounts())
        std::fprintf(stderr, "quor-convert: %s: %s: %u\n", in, kind.c_str(), count);
    if (EndsWith(out, ".png"))
        return DrawPicture(*cad, out);
    if (!EndsWith(out, ".dxf")) {
        std::fprintf(stderr, "quor-convert: %s: si scrivono solo file .dxf o .png\n", out);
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
        std::fprintf(stderr, "uso: quor-convert IN.dxf OUT.dxf|OUT.png\n");
        return 1;
    }
    // Pictures are drawn with the fonts of the windowing system, which needs no screen for it.
    if (!std::getenv("QT_QPA_PLATFORM"))
        setenv("QT_QPA_PLATFORM", "offscreen", 1);
    QGuiApplication application(argc, argv);
    const int result = Convert(argv[1], argv[2]);
    freeQUOR();
    return result;
}
