// Embedded texts drawn for real: a drawing manager's side that hands the placed text to the text drawing, and
// ink where the pattern puts the texts.
#include "view/linetype/CLTypeDrawer.h"

#include "displaylist/text/TextDrawing.h"
#include "platform/model/fonts/CFontTable.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "view/fonts/CFontVect.h"
#include "view/fonts/FontDC.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>

namespace {

// Stands in for the drawing manager: the drawer computes where each text goes and calls back here,
// and the text is drawn with the same renderer and rendition as the dashes, so both land in one
// image.
class TextOwner final : public view::CLTypeDrawer::IOwner
{
public:
    // A scale of 1 keeps pattern lengths equal to drawing units, which the expected x positions
    // rely on.
    double GetLtypeScale() const override { return 1.0; }
    bool DoEnableDisplayList(bool) override { return false; }
    void DrawText(const qor::CEnt*, const qor::TEXT_3D& text, CDisplayListVisitor*, bool) override
    {
        // Already in the view plane: drawn unprojected.
        displaylist::DrawTextEnt(text, renderer, rendition, false, false, false);
    }

    // Plain pointers, not owned. DrawText dereferences both, so they must be set before the first
    // DrawLine and outlive the drawer's use.
    render::IRenderer* renderer = nullptr;
    render::IRendition* rendition = nullptr;
};

} // namespace

TEST(LinetypeText, TextsStandWhereThePatternPutsThem)
{
    // Qt picks its platform plugin when the application object is built, so the variable is set
    // first; argc and argv are static because Qt keeps references to them.
    if (!QGuiApplication::instance()) {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "view_linetype_tests";
        static char* argv[] = {name, nullptr};
        static QGuiApplication app(argc, argv);
    }
    view::OpenFontDC();
    qor::CFontTable& table = qor::CFontTable::GetInstance();
    // The font table is shared by the whole process, so fonts left by other tests are dropped
    // first.
    table.RemoveAll();
    auto txt = krt::MakeRef<view::CFontVect>(krt::String("Txt"),
                                             krt::String((std::filesystem::path(QOR_FONTS_DIR) / "Txt.vf2").string()));
    table.Add(txt.get());
    table.SetDefault(txt.get());
    auto style = qor::CStyle::Create("Standard", "Txt");

    QImage image(101, 101, QImage::Format_RGB32);
    image.fill(0xFF000000u);
    auto projector = krt::MakeRef<render::C3DRndProjector>();
    auto rendition = render::CreateGDIRendition(projector.get());
    rendition->SetTarget(&image, nullptr, 1.0);
    rendition->SetProjSys(
        krt::geom::CProjSys({0, 0, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
    // 100 units over 101 pixels puts one unit on one pixel step: x 15 is column 15.
    rendition->SetWndVpt(krt::geom::CWndVpt(krt::geom::RECT_2D(0, 0, 100, 100), 101, 101));
    auto renderer = render::CreateRendererGDI();
    renderer->Bind(*rendition);
    renderer->BeginPass(*rendition, {});
    rendition->SetRGBColor(0xFFFFFF, 0, false, false, renderer->GetDrawState());

    // A dash of 30, a text "H" 10 high, a gap of 20: on 100 units, centred, the texts stand at x 15 and 65.
    qor::CLtypeComplexDashSeq seq;
    seq.AddDashDouble(30);
    seq.AddDashText(qor::TEXT_3D(qor::CTextContext("H", 10.0), style.get(), {0, 0, 0}));
    // The period is 30 + 20 = 50, as the text adds no length. Centring starts the first dash at
    // -15, so dashes cover 0-15, 35-65 and 85-100.
    seq.AddDashDouble(-20);
    auto ltype = qor::CLtype::Create("Testo", {}, seq);

    TextOwner owner;
    owner.renderer = renderer.get();
    owner.rendition = rendition.get();
    view::CLTypeDrawer drawer(&owner);
    drawer.SetLtype(renderer.get(), rendition.get(), ltype.get(), nullptr, false, 1.0);
    drawer.DrawLine(0, {0, 20, 0}, {100, 20, 0}, false, nullptr, 1.0);

    // Takes y upwards as in the drawing, while image rows count downwards: y 25 is row 75. Both
    // ends are included and the mask ignores alpha.
    auto inkInRow = [&](int y, int from, int to) {
        for (int x = from; x <= to; ++x)
            if ((image.pixel(x, 100 - y) & 0xFFFFFFu) != 0)
                return true;
        return false;
    };
    // y 25 is halfway up letters standing on the line at y 20, clear of the dashes, so ink there
    // comes from the texts.
    EXPECT_TRUE(inkInRow(25, 14, 24));
    EXPECT_TRUE(inkInRow(25, 64, 74));
    EXPECT_FALSE(inkInRow(25, 0, 12));
    EXPECT_FALSE(inkInRow(25, 27, 62));
    EXPECT_FALSE(inkInRow(25, 77, 100));
    EXPECT_TRUE(inkInRow(20, 40, 60));  // the dash
    EXPECT_FALSE(inkInRow(20, 27, 33)); // the gap after the first text
    // EXPECT checks don't leave the test, so this runs even after one fails.
    table.RemoveAll();
}
