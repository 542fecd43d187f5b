/*
 * Checks printer output in three ways: by counting pixels painted on a picture, by reading the pen
 * width the rendition chose, and by writing a PDF. The helpers supply a pen table, a rendition
 * built on it and a sheet of two lines, one for each kind of pen. A painter and its dots per
 * millimetre must be set on the rendition before anything is drawn, and the painter is ended
 * before pixels or file are read.
 */
#include "RenderFixture.h"

#include <QFile>
#include <QPainter>
#include <QPdfWriter>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <array>

using namespace render;
using namespace render::test;

namespace {

std::array<TPrinterPen, 256> Pens()
{
    std::array<TPrinterPen, 256> pens{};
    for (int i = 1; i < 256; ++i)
        pens[i] = {0x000000, false, 1};
    // Set after the loop, which would otherwise overwrite it with the plain black pen.
    pens[1] = {0xFF0000, true, 9}; // red, 9 device units wide, whatever the entity's width
    return pens;
}

void DrawSheet(IRendition& rendition, IRenderer& renderer)
{
    // The colour index picks the pen for the next polyline, so it is set before each one. The
    // lines lie 30 units apart, which keeps the wide stroke out of the rows where the thin one is
    // counted.
    rendition.SetIndexColor(1, 0, false, false, renderer.GetDrawState());
    const TPixelPoint line[] = {{20, 50, 0}, {80, 50, 0}};
    renderer.DrawPolyline(rendition, line);
    rendition.SetIndexColor(2, 0, false, false, renderer.GetDrawState());
    const TPixelPoint thin[] = {{20, 80, 0}, {80, 80, 0}};
    renderer.DrawPolyline(rendition, thin);
}

std::unique_ptr<IRendition> PrinterRendition(int size)
{
    const auto pens = Pens();
    auto rendition = CreateGDIRenditionPrinter(nullptr, pens);
    // The window limits are inclusive: size 101 spans 0 to 100 over 101 pixels, so one unit is one
    // pixel.
    rendition->SetWndVpt(krt::geom::CWndVpt(krt::geom::RECT_2D(0, 0, size - 1, size - 1), size, size));
    return rendition;
}

} // namespace

TEST(PrinterRendition, ColourIndicesTakeThePlotterPens)
{
    // The printer form draws through a painter only; here the painter is on a picture, to be probed.
    QImage sheet(101, 101, QImage::Format_RGB32);
    sheet.fill(0xFFFFFFFFu);
    auto rendition = PrinterRendition(101);
    EXPECT_EQ(rendition->GetKind(), IRendition::Kind::Printer);
    QPainter painter(&sheet);
    rendition->SetPainter(&painter, 4.0);
    auto renderer = CreateRendererGDIDirect();
    DrawSheet(*rendition, *renderer);
    painter.end();
    int thick = 0;
    // Column 50 is the middle of the line, away from its ends, so the count of red rows is the
    // stroke's width.
    for (int y = 40; y <= 60; ++y)
        thick += sheet.pixel(50, y) == 0xFFFF0000u;
    // The pen is 9 wide; one pixel either way is allowed for rounding.
    EXPECT_GE(thick, 8);
    EXPECT_LE(thick, 10);
    int thin = 0;
    for (int y = 70; y <= 90; ++y)
        thin += sheet.pixel(50, y) == 0xFF000000u;
    // At 4 dots per millimetre a screen pixel, 25.4 / 96 = 0.265 mm, is 1.06 dots, hence one row.
    EXPECT_EQ(thin, 1);
}

TEST(PrinterRendition, ThinLinesKeepAScreenPixelsWidthOnPaperAndWidthsAlwaysCount)
{
    // At 1200 dots per inch a screen pixel (1/96 inch) is 12.5 dots; line-width code 11 is 0.50 mm, 23.6 dots.
    const double dotsPerMm = 1200 / 25.4;
    const struct
    {
        const char* what;
        std::uint32_t code;
        bool display;
        int dots;
    } cases[] = {
        {"no width of its own", 0, true, 12},
        {"0.50 mm", 11, true, 24},
        {"0.50 mm, widths not shown on the screen", 11, false, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto rendition = PrinterRendition(101);
        QImage sheet(101, 101, QImage::Format_RGB32);
        QPainter painter(&sheet);
        rendition->SetPainter(&painter, dotsPerMm);
        rendition->SetLineWidthSettings({100, 0, c.display});
        // Index 2 has no fixed width in the pen table, so the entity's code decides; index 1 would
        // impose its own 9.
        rendition->SetIndexColor(2, c.code, false, false, 0);
        EXPECT_EQ(rendition->GetPen().width, c.dots);
    }
}

TEST(PrinterRendition, WritesAPdf)
{
    EnsureGuiApplication();
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString path = dir.filePath("sheet.pdf");
    {
        QPdfWriter pdf(path);
        pdf.setResolution(300);
        QPainter painter(&pdf);
        auto rendition = PrinterRendition(1000);
        // Must match the resolution set on the writer: 300 dots per inch is about 11.8 per
        // millimetre.
        rendition->SetPainter(&painter, 300 / 25.4);
        auto renderer = CreateRendererGDIDirect();
        DrawSheet(*rendition, *renderer);
        // Ending the painter completes the document, and the block then destroys the writer before
        // the file is opened for reading.
        ASSERT_TRUE(painter.end());
    }
    QFile file(path);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("%PDF-"));
    EXPECT_GT(bytes.size(), 500);
}
