/*
 * Draws short texts into a small picture and compares the lit pixels with boxes worked out from
 * the fonts' own strokes and measures; some cases check box corners, matrices and glyph records by
 * number alone. The fixture fills the shared font table, makes a style and readies a black image
 * with a renderer bound to it. A test then builds a text relative to the map origin, draws it
 * through DrawTextEnt and reads the image back. A second drawing in the same test needs Clear
 * first, or its ink adds to what is there. Font units become world units through k, the text
 * height over the cap height.
 */
#include "displaylist/text/TextDrawing.h"

#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/fonts/CFontTable.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "view/fonts/CFontFoo.h"
#include "view/fonts/CFontTruetype.h"
#include "view/fonts/CFontVect.h"
#include "view/fonts/RegisterCADFonts.h"

#include <QGuiApplication>
#include <QImage>

#include <gtest/gtest.h>

#include <filesystem>
#include <numbers>

namespace displaylist::test {
namespace {

using krt::geom::PNT_3D;
using qor::TextJust;

// A 101 x 101 plan view of the projection-plane window (0, 0)-(100, 100) standing on a map origin, so that world
// (X0 + x, Y0 + y) is pixel (x, 100 - y); the font table holds "Txt" from the generated fonts.
constexpr double X0 = 600000.0;

// An extent of ink: lowest and highest x and y.
struct Box
{
    // The limits start inverted, so the first point taken sets all four. A box that took no point
    // stays inverted and fails ExpectInk. Braced values go in this order: xmin, ymin, xmax, ymax.
    double xmin = 1e9, ymin = 1e9, xmax = -1e9, ymax = -1e9;
};
// A float near 5,000,000 moves in steps of 0.5, which is half a pixel in this view.
constexpr double Y0 = 5000000.0;

class TextDrawing : public ::testing::Test
{
protected:
    // Runs once for the suite, and makes a GUI application only if the process has none yet, since
    // Qt allows one at a time.
    static void SetUpTestSuite()
    {
        if (!QGuiApplication::instance()) {
            // Qt reads the platform name while the application is constructed, so it has to be set
            // before that; offscreen needs no display.
            qputenv("QT_QPA_PLATFORM", "offscreen");
            // QGuiApplication keeps a reference to argc and uses argv for as long as it lives, so
            // these are static like the application itself.
            static int argc = 1;
            static char name[] = "displaylist_text_tests";
            static char* argv[] = {name, nullptr};
            static QGuiApplication app(argc, argv);
        }
        view::OpenFontDC();
    }

    void SetUp() override
    {
        // The table is one instance for the whole process: it is emptied here and again in
        // TearDown, so that no font passes from one test to another.
        qor::CFontTable& table = qor::CFontTable::GetInstance();
        table.RemoveAll();
        txt = krt::MakeRef<view::CFontVect>(krt::String("Txt"),
                                            krt::String((std::filesystem::path(QOR_FONTS_DIR) / "Txt.vf2").string()));
        table.Add(txt.get());
        table.SetDefault(txt.get());
        style = qor::CStyle::Create("Standard", "Txt");
        Clear();
    }
    void TearDown() override { qor::CFontTable::GetInstance().RemoveAll(); }

    // Starts again from a black image in plan view, with a new projector, rendition and renderer.
    // Any view a test has set on the rendition is lost and must be set again afterwards.
    void Clear()
    {
        image = QImage(101, 101, QImage::Format_RGB32);
        image.fill(0xFF000000u);
        projector = krt::MakeRef<render::C3DRndProjector>();
        rendition = render::CreateGDIRendition(projector.get());
        rendition->SetTarget(&image, nullptr, 1.0);
        rendition->SetProjSys(
            krt::geom::CProjSys({X0, Y0, 0.0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis));
        // 100 units span the 100 steps between 101 pixels, so one unit is one pixel and whole
        // units fall on pixels.
        rendition->SetWndVpt(krt::geom::CWndVpt(krt::geom::RECT_2D(0, 0, 100, 100), 101, 101));
        renderer = render::CreateRendererGDI();
        renderer->Bind(*rendition);
        renderer->BeginPass(*rendition, {});
        // The colour goes into the draw state of the renderer just made, so it is set again at
        // every Clear: white, which Lit tells from the black ground.
        rendition->SetRGBColor(0xFFFFFF, 0, false, false, renderer->GetDrawState());
    }

    // Takes x and y relative to the map origin, and the style the fixture holds at the time of the
    // call, so a test changes font by changing or replacing that style.
    qor::TEXT_3D Text(const char* string, double height, double x, double y, TextJust just = TextJust::Left,
                      std::uint16_t flags = 0, double rotation = 0.0) const
    {
        return qor::TEXT_3D(qor::CTextContext(string, height, 0.0, 1.0, rotation), style.get(), {X0 + x, Y0 + y, 0},
                            just, flags);
    }
    void Draw(const qor::TEXT_3D& text, bool direct = false)
    {
        DrawTextEnt(text, renderer.get(), rendition.get(), false, true, direct);
    }

    // A point outside the image counts as unlit, so callers may probe past the edge. The mask
    // drops the alpha byte, which is set even in black pixels.
    bool Lit(int x, int y) const { return image.valid(x, y) && (image.pixel(x, y) & 0xFFFFFFu) != 0; }
    int CountLit() const
    {
        int n = 0;
        for (int y = 0; y < 101; ++y)
            for (int x = 0; x < 101; ++x)
                n += Lit(x, y);
        return n;
    }
    // The box of the lit pixels, in world units relative to the map origin (x right, y up).
    Box Ink() const
    {
        Box box;
        for (int y = 0; y < 101; ++y)
            for (int x = 0; x < 101; ++x)
                if (Lit(x, y)) {
                    box.xmin = std::min(box.xmin, double(x));
                    box.xmax = std::max(box.xmax, double(x));
                    // Rows run downwards: row 30 is y = 70 in the world, so the lowest lit row
                    // gives ymin.
                    box.ymin = std::min(box.ymin, 100.0 - y);
                    box.ymax = std::max(box.ymax, 100.0 - y);
                }
        return box;
    }
    // The ink of one glyph of "Txt" in font units.
    Box GlyphInk(unsigned code) const
    {
        // Takes the strokes' points only, with no pen width. A glyph without strokes gives the
        // inverted box.
        Box box;
        for (const auto& stroke : txt->Font().Strokes(code))
            for (const auto& p : stroke) {
                box.xmin = std::min(box.xmin, double(p.x));
                box.xmax = std::max(box.xmax, double(p.x));
                box.ymin = std::min(box.ymin, double(p.y));
                box.ymax = std::max(box.ymax, double(p.y));
            }
        return box;
    }
    // Allows one pixel each way, for the rounding of stroke ends to pixels.
    void ExpectInk(const Box& expected) const
    {
        const Box ink = Ink();
        EXPECT_NEAR(ink.xmin, expected.xmin, 1.0);
        EXPECT_NEAR(ink.xmax, expected.xmax, 1.0);
        EXPECT_NEAR(ink.ymin, expected.ymin, 1.0);
        EXPECT_NEAR(ink.ymax, expected.ymax, 1.0);
    }

    krt::Ref<view::CFontVect> txt;
    krt::Ref<qor::CStyle> style;
    // The rendition draws into this member through its address. Members are destroyed in reverse
    // order, so the renderer and the rendition go before the image.
    QImage image;
    krt::Ref<render::C3DRndProjector> projector;
    std::unique_ptr<render::IRendition> rendition;
    krt::Ref<render::IRenderer> renderer;
};

TEST_F(TextDrawing, EachJustificationPutsItsPointOfTheBoxOnTheAnchor)
{
    // "H" 30 units tall at (50, 50): its box is the advance wide and the cap high (no descender), so the
    // justification moves the glyph by a fraction of these.
    const double h = 30.0, k = h / txt->GetCapHeight();
    int width = 0, top = 0, bottom = 0;
    // The extent comes back in font units, with bottom measured from the baseline and negative
    // below it.
    txt->GetTextExtent("H", true, false, false, width, top, bottom);
    // The box is never lower than the cap height, and its bottom never lies above the baseline,
    // whatever the extent says.
    const double w = width * k, boxTop = std::max(h, top * k), boxBottom = std::min(0.0, bottom * k);
    const Box glyph = GlyphInk('H');
    for (std::uint32_t just = 0; just < qor::kTextJustCount; ++just) {
        SCOPED_TRACE(just);
        // Columns are left, centre and right; rows are baseline, top, middle and bottom. Value 7
        // gives column 1 and row 2, so the glyph moves left by w / 2 and down by half of boxTop +
        // boxBottom.
        const std::uint32_t column = just % 3, row = just / 3;
        const double dx = column == 0 ? 0.0 : column == 1 ? -w / 2 : -w;
        const double dy = row == 0 ? 0.0 : row == 1 ? -boxTop : row == 2 ? -(boxTop + boxBottom) / 2 : -boxBottom;
        Clear();
        Draw(Text("H", h, 50, 50, static_cast<TextJust>(just)));
        ExpectInk(
            {50 + dx + glyph.xmin * k, 50 + dy + glyph.ymin * k, 50 + dx + glyph.xmax * k, 50 + dy + glyph.ymax * k});
    }
}

TEST_F(TextDrawing, BackwardAndUpsideDownMirrorTheInkAboutTheBasePoint)
{
    const double h = 30.0, k = h / txt->GetCapHeight();
    const Box g = GlyphInk('L');
    const struct
    {
        // Mirroring swaps the ends as well as the signs: a glyph from 2 to 20 units right of the
        // base point at x = 50 lies, backward, from 30 to 48.
        std::uint16_t flags;
        Box ink;
    } cases[] = {
        {0, {50 + g.xmin * k, 50 + g.ymin * k, 50 + g.xmax * k, 50 + g.ymax * k}},
        {qor::textflag::Backward, {50 - g.xmax * k, 50 + g.ymin * k, 50 - g.xmin * k, 50 + g.ymax * k}},
        {qor::textflag::UpsideDown, {50 + g.xmin * k, 50 - g.ymax * k, 50 + g.xmax * k, 50 - g.ymin * k}},
        {qor::textflag::Backward | qor::textflag::UpsideDown,
         {50 - g.xmax * k, 50 - g.ymax * k, 50 - g.xmin * k, 50 - g.ymin * k}},
    };
    // Both ways of drawing must give the same ink for the same flags.
    for (bool direct : {false, true})
        for (const auto& c : cases) {
            SCOPED_TRACE(testing::Message() << "flags " << c.flags << (direct ? " spatial" : " view plane"));
            Clear();
            Draw(Text("L", h, 50, 50, TextJust::Left, c.flags), direct);
            ExpectInk(c.ink);
            // The foot of the L runs from the stem towards the text's direction.
            const bool backward = c.flags & qor::textflag::Backward;
            const bool upsideDown = c.flags & qor::textflag::UpsideDown;
            // The box alone would also fit an L flipped within it. The corner where the foot ends
            // tells them apart, as the L leaves the other corner on that side empty. One row
            // either way is allowed for rounding.
            const int footY = 100 - static_cast<int>(std::lround(50 + (upsideDown ? -1 : 1) * g.ymin * k));
            const int footEnd = static_cast<int>(std::lround(50 + (backward ? -1 : 1) * g.xmax * k));
            EXPECT_TRUE(Lit(footEnd, footY) || Lit(footEnd, footY - 1) || Lit(footEnd, footY + 1));
        }
}

TEST_F(TextDrawing, AQuarterTurnStandsTheTextUp)
{
    const double h = 30.0, k = h / txt->GetCapHeight();
    const Box g = GlyphInk('L');
    Draw(Text("L", h, 50, 20, TextJust::Left, 0, std::numbers::pi / 2));
    // A quarter turn takes (x, y) to (-y, x), so the glyph's top becomes the left edge of the ink
    // and its left side the bottom.
    ExpectInk({50 - g.ymax * k, 20 + g.xmin * k, 50 - g.ymin * k, 20 + g.xmax * k});
}

TEST_F(TextDrawing, AnEntityOnAReversedExtrusionIsMirroredInWorld)
{
    // Seen from below, the entity's X axis is the world's -X: its "L" reads backward in the plan view.
    const auto data = qor::CData::Create("Grafica", qor::CQuorSourceEvent::Create().get(), nullptr, nullptr);
    const krt::Ref<qor::CEntText> ent = data->GetObjectFactory()->Create<qor::CEntText>();
    // The base point is in the entity's own system. With x reversed, -(X0 + 50) there is X0 + 50
    // in the world, so the anchor is again pixel column 50.
    ent->SetText(qor::TEXT_3D(qor::CTextContext("L", 30.0), style.get(), {-(X0 + 50), Y0 + 50, 0}));
    ent->SetExtrusion({0, 0, -1});
    const double k = 30.0 / txt->GetCapHeight();
    const Box g = GlyphInk('L');
    for (bool direct : {false, true}) {
        SCOPED_TRACE(direct);
        Clear();
        DrawTextEnt(*ent, renderer.get(), rendition.get(), false, direct);
        ExpectInk({50 - g.xmax * k, 50 + g.ymin * k, 50 - g.xmin * k, 50 + g.ymax * k});
    }
    // On the world Z axis the same entity reads forward.
    ent->SetText(Text("L", 30.0, 50, 50));
    // The entity's system is now the world's, which is why the base point was given again without
    // the change of sign.
    ent->SetExtrusion({0, 0, 1});
    Clear();
    DrawTextEnt(*ent, renderer.get(), rendition.get(), false, false);
    ExpectInk({50 + g.xmin * k, 50 + g.ymin * k, 50 + g.xmax * k, 50 + g.ymax * k});
}

TEST_F(TextDrawing, VerticalTextStacksItsCharactersOneLinePitchApart)
{
    // Changes the fixture's style in place, so the text built below takes it up.
    style->SetStyle("Txt", 0.0, 1.0, 0.0, 0, true);
    const double k = 20.0 / txt->GetCapHeight();
    const double pitch = (txt->GetCapHeight() + txt->GetLeading() + txt->GetDescent()) * k;
    const Box g = GlyphInk('I');
    Draw(Text("II", 20.0, 50, 80));
    ExpectInk({50 + g.xmin * k, 80 - pitch + g.ymin * k, 50 + g.xmax * k, 80 + g.ymax * k});
}

TEST_F(TextDrawing, InPerspectiveTrueTypeTextIsItsBoxAndVectorTextItsStrokes)
{
    const std::vector<krt::String> families = view::SystemTrueTypeFamilies();
    // The machine must have at least one TrueType family, or the test fails here.
    ASSERT_FALSE(families.empty());
    auto font = krt::MakeRef<view::CFontTruetype>(families.front());
    qor::CFontTable::GetInstance().Add(font.get());
    const auto trueTypeStyle = qor::CStyle::Create("TT", families.front());
    // Clear puts the plan view back, so the perspective is set after it, before each drawing to be
    // compared.
    const auto perspective = [&] {
        Clear();
        rendition->SetViewSys({X0 + 50, Y0 + 50, 0}, krt::geom::VECTOR_3D::VctXAxis, krt::geom::VECTOR_3D::VctYAxis,
                              true, 1000.0, -900.0, 1e9);
    };
    const qor::TEXT_3D text(qor::CTextContext("Hg", 30.0), trueTypeStyle.get(), {X0 + 30, Y0 + 40, 0});
    perspective();
    Draw(text);
    // QImage shares its pixels until one side changes, and Clear assigns a new image, so this copy
    // keeps the drawing.
    const QImage drawn = image;
    perspective();
    std::array<PNT_3D, 5> corners;
    ASSERT_TRUE(TextBoxCorners(text.Context(), *font, text.GetBasePoint(), false, false, true, false, false, corners));
    renderer->DrawPolyline3D(*rendition, corners);
    // Without this, two blank images would pass as equal.
    EXPECT_GT(CountLit(), 40);
    EXPECT_EQ(drawn, image);

    // A vector font draws its strokes there, not the box.
    const qor::TEXT_3D strokes = Text("H", 30.0, 30, 40);
    perspective();
    Draw(strokes);
    const QImage glyphs = image;
    EXPECT_GT(CountLit(), 20);
    perspective();
    ASSERT_TRUE(
        TextBoxCorners(strokes.Context(), *txt, strokes.GetBasePoint(), false, false, true, false, false, corners));
    renderer->DrawPolyline3D(*rendition, corners);
    EXPECT_NE(glyphs, image);
}

TEST_F(TextDrawing, ItalianLettersAndSignsAllDrawInk)
{
    const krt::String string("àèìòù °±Ø");
    const std::string codes = string.ToCodePage();
    // Five accented letters, a space and three signs take one byte each in the code page, so the
    // loop can go byte by byte.
    ASSERT_EQ(codes.size(), 9u);
    for (std::size_t i = 0; i < codes.size(); ++i) {
        if (codes[i] == ' ')
            continue;
        // The std::string copies the characters before the temporary String they come from is
        // destroyed.
        const std::string one = krt::String::FromCodePage(codes.substr(i, 1)).view().data();
        SCOPED_TRACE(one);
        Clear();
        Draw(Text(one.c_str(), 40, 30, 30));
        EXPECT_GT(CountLit(), 20);
    }
    // An accent is ink above the plain letter.
    Clear();
    Draw(Text("a", 40, 30, 30));
    const double plainTop = Ink().ymax;
    Clear();
    Draw(Text("à", 40, 30, 30));
    EXPECT_GT(Ink().ymax, plainTop + 3);
}

TEST_F(TextDrawing, TextBelowThreePixelsIsDrawnAsItsBox)
{
    // 2 units tall "HHHHHHHH": the closed box from the base point, as wide as the text.
    const qor::TEXT_3D text = Text("HHHHHHHH", 2.0, 20, 50);
    const double k = 2.0 / txt->GetCapHeight();
    int width = 0, top = 0, bottom = 0;
    txt->GetTextExtent("HHHHHHHH", true, false, false, width, top, bottom);
    Draw(text);
    // One unit is one pixel, so the text is 2 pixels high and its right edge lies at 20 plus the
    // advance of the eight letters.
    const int right = static_cast<int>(std::lround(20 + width * k));
    const int yTop = 100 - static_cast<int>(std::lround(50 + top * k));
    EXPECT_TRUE(Lit(20, 50));
    EXPECT_TRUE(Lit(right, 50));
    EXPECT_TRUE(Lit(right, yTop));
    EXPECT_TRUE(Lit(20, yTop));
    EXPECT_TRUE(Lit((20 + right) / 2, 50));
    EXPECT_EQ(Ink().xmax, right);

    std::array<PNT_3D, 5> corners;
    ASSERT_TRUE(TextBoxCorners(text.Context(), *txt, text.GetBasePoint(), false, false, true, false, false, corners));
    // The fifth corner repeats the first, so a polyline through all five closes the box.
    EXPECT_EQ(corners[4], corners[0]);

    Clear();
    // A text of blanks leaves no ink, not even its box.
    Draw(Text("   ", 2.0, 20, 50));
    EXPECT_EQ(CountLit(), 0);
    EXPECT_FALSE(IsNotBlank(" \t"));
    EXPECT_TRUE(IsNotBlank(" à"));
}

TEST_F(TextDrawing, BoxCornersFollowBackwardUpsideDownAndRotation)
{
    const view::CFontFoo foo("Foo"); // 8 units a character, 8 high
    const qor::CTextContext context("ab", 8.0);
    std::array<PNT_3D, 5> c;
    ASSERT_TRUE(TextBoxCorners(context, foo, {10, 20, 3}, false, true, true, false, false, c));
    // Corners run from the base point along the advance, then to the far corner and back above the
    // base point. "ab" is 16 by 8, so backward puts corner 1 at 10 - 16 = -6, while corner 3 stays
    // above the base at 20 + 8 = 28.
    EXPECT_LT(c[1].dist(PNT_3D{-6, 20, 3}), 1e-12); // a backward text's box lies left of its base point
    EXPECT_LT(c[3].dist(PNT_3D{10, 28, 3}), 1e-12);
    ASSERT_TRUE(TextBoxCorners(context, foo, {10, 20, 3}, true, false, true, false, false, c));
    // Upside down, the far corner lies below the baseline: (10 + 16, 20 - 8).
    EXPECT_LT(c[2].dist(PNT_3D{26, 12, 3}), 1e-12);
    const qor::CTextContext turned("ab", 8.0, 0.0, 1.0, std::numbers::pi / 2);
    ASSERT_TRUE(TextBoxCorners(turned, foo, {0, 0, 0}, false, false, true, false, false, c));
    // The far corner (16, 8) turns to (-8, 16).
    EXPECT_NEAR(c[2].x, -8, 1e-12);
    EXPECT_NEAR(c[2].y, 16, 1e-12);
    // An oblique text leans its top by tan(angle) times the height.
    const qor::CTextContext oblique("ab", 8.0, std::numbers::pi / 4);
    ASSERT_TRUE(TextBoxCorners(oblique, foo, {0, 0, 0}, false, false, true, false, false, c));
    // The tangent of 45 degrees is 1, so the top moves right by the full height of 8: corner 3
    // from 0 to 8, corner 2 from 16 to 24.
    EXPECT_NEAR(c[3].x, 8, 1e-12);
    EXPECT_NEAR(c[2].x, 24, 1e-12);
}

TEST_F(TextDrawing, GlyphMatricesAndOpenGLFontSizes)
{
    const krt::geom::CWndVpt& vp = *rendition->GetWndVpt();
    render::MAT2 m;
    // The scale of 2 is returned as the result and taken out of the matrix, which is left as the
    // identity, with 65536 for 1.
    EXPECT_EQ(BuildTextMat2({2, 0, 0, 2}, vp, false, 1.0, &m), 2.0);
    EXPECT_EQ(m, (render::MAT2{65536, 0, 0, 65536}));

    // OpenGL TrueType keeps the drawn font within bounds and scales it.
    const struct
    {
        double pixels;
        bool fast;
        // Height times scale gives back the size in pixels each time: 100 x 1.2 = 120, 120 x 2.5 =
        // 300, 10 x 6 = 60.
        double height, scale;
    } cases[] = {{120, false, 100, 1.2}, {300, false, 120, 2.5}, {40, true, 30, 40.0 / 30}, {60, true, 10, 6}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.pixels);
        double height = 100.0, scale = 0.0;
        TextTransform({}, Text("x", c.pixels, 0, 0), krt::geom::Matrix44::Identity(), vp, true, true, c.fast, height,
                      scale, &m, nullptr);
        EXPECT_NEAR(height, c.height, 1e-9);
        EXPECT_NEAR(scale, c.scale, 1e-9);
    }

    // On the raster renderers: a text twice as wide as high is drawn at twice the height with a matrix halving y.
    qor::TEXT_3D wide = Text("x", 10, 0, 0);
    wide.Context().SetWidthFactor(2.0);
    double height = 100.0, scale = 0.0;
    TextTransform({}, wide, krt::geom::Matrix44::Identity(), vp, false, false, false, height, scale, &m, nullptr);
    // 10 units at width factor 2 become a font height of 20; halving y brings the height back to
    // 10 and leaves the width doubled.
    EXPECT_NEAR(height, 20.0, 1e-9);
    EXPECT_EQ(m, (render::MAT2{65536, 0, 0, 32768}));
}

TEST_F(TextDrawing, TheRenderersTextRecordNeverLacksAHeight)
{
    render::TTextVectInfos infos;
    InitTextVectInfos(style.get(), infos);
    // Compares addresses: the record points into the font's own glyph block, so it is valid only
    // while the font lives.
    EXPECT_EQ(infos.glyphData, txt->Font().GlyphBlock().data());
    EXPECT_EQ(infos.heightUnits, txt->Font().CapHeight());
    EXPECT_DOUBLE_EQ(infos.yScale, 1.0 / txt->Font().CapHeight());

    // A TrueType standard style with "Txt" missing, then with the placeholder as "Txt": no strokes, height 1.
    qor::CFontTable& table = qor::CFontTable::GetInstance();
    table.RemoveAll();
    auto family = krt::MakeRef<view::CFontTruetype>(krt::String("Serif Uno"));
    table.Add(family.get());
    const auto trueTypeStyle = qor::CStyle::Create("TT", "Serif Uno");
    // The order matters: the placeholder added in the second round stays in the table, so the
    // round without it has to come first.
    for (bool placeholder : {false, true}) {
        SCOPED_TRACE(placeholder);
        if (placeholder)
            table.Add(krt::MakeRef<view::CFontFoo>(krt::String("Txt")).get());
        render::TTextVectInfos none;
        InitTextVectInfos(trueTypeStyle.get(), none);
        EXPECT_EQ(none.glyphData, nullptr);
        // A height of 1 rather than 0 keeps a division by it defined, and agrees with the scale of
        // 1.
        EXPECT_EQ(none.heightUnits, 1u);
        EXPECT_EQ(none.yScale, 1.0);
    }
}

TEST_F(TextDrawing, TrueTypeTextDrawsOnItsBaseline)
{
    const std::vector<krt::String> families = view::SystemTrueTypeFamilies();
    ASSERT_FALSE(families.empty());
    auto font = krt::MakeRef<view::CFontTruetype>(families.front());
    qor::CFontTable::GetInstance().Add(font.get());
    // Replaces the fixture's style, which Text reads, so the same helper now builds TrueType text.
    style = qor::CStyle::Create("TT", families.front());
    Draw(Text("HH", 30, 20, 40));
    // The cap of "H" stands on the baseline, 30 units tall, from the base point along the advance.
    const Box ink = Ink();
    EXPECT_NEAR(ink.ymin, 40, 2.0);
    EXPECT_NEAR(ink.ymax, 70, 2.0);
    EXPECT_GE(ink.xmin, 19);
    // An upper bound only, as the last H need not fill its advance; the advance is scaled from
    // font units by 30 over the cap height.
    EXPECT_LE(ink.xmax, 20 + 2 * font->Advance('H') * 30.0 / font->GetCapHeight() + 1);
}

} // namespace
} // namespace displaylist::test
