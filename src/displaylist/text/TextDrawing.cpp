/*
 * Turns a model text into one renderer call: a box outline, a TrueType text, a plane stroke text
 * or a spatial stroke text. Both DrawTextEnt forms end in DrawText, which picks the font, measures
 * the text on screen, chooses among those four and hands over the base point of the left-justified
 * text. TextTransform works out the pixel height and the glyph matrix for the TrueType and plane
 * stroke cases, with BuildTextMat2 packing the matrix into fixed point. The spatial case skips it
 * and carries height, width factor and mirrors in the stroke scales instead.
 */
#include "displaylist/text/TextDrawing.h"

#include "core/CSystemVars.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/fonts/CFontTable.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/render/IRenderer.h"
#include "platform/render/IRendition.h"
#include "view/fonts/IFontQUOR.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <numbers>

namespace displaylist {

using krt::geom::Matrix44;
using krt::geom::PNT_3D;

namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Converts to 16.16 fixed point, so 1.0 becomes 65536 and 0.5 becomes 32768. NaN gives 0, and the
// clamp comes before the cast because converting an out-of-range double to an integer is
// undefined.
std::int32_t Fixed(double v)
{
    const double f = v * 65536.0;
    if (!(f == f))
        return 0;
    return static_cast<std::int32_t>(std::clamp(f, -2147483648.0, 2147483647.0));
}

// Horizontal over vertical scale of the viewport. Heights here are measured with the y scale, so x
// terms are multiplied by this to come out in x pixels; a zero y scale gives 1.
double RatioFactor(const krt::geom::CWndVpt& viewport)
{
    double sx = 1.0, sy = 1.0;
    viewport.GetScaleFactors(sx, sy);
    return sy != 0.0 ? sx / sy : 1.0;
}

double ViewYDistance(const krt::geom::CWndVpt& viewport, double d)
{
    double sx = 1.0, sy = 1.0;
    viewport.GetScaleFactors(sx, sy);
    return d * sy;
}

double ViewXDistance(const krt::geom::CWndVpt& viewport, double d)
{
    double sx = 1.0, sy = 1.0;
    viewport.GetScaleFactors(sx, sy);
    return d * sx;
}

const view::IFontQUOR* FontNamed(std::string_view name)
{
    return dynamic_cast<const view::IFontQUOR*>(qor::CFontTable::GetInstance().Get(name));
}

// How a text is drawn. spatialOnly: the text lies in a plane of its own (a tilted extrusion), under the
// rendition's model matrix, where only the spatial paths apply.
void DrawText(const qor::TEXT_3D& text, render::IRenderer& renderer, render::IRendition& rendition, bool openGL,
              bool projected, bool direct, bool spatialOnly)
{
    const view::IFontQUOR* font = TextFont(text);
    const qor::CStyle* style = text.GetStyle();
    if (!font || !rendition.GetWndVpt())
        return;
    const krt::geom::CWndVpt& viewport = *rendition.GetWndVpt();
    const double size = TextScreenSize(text, rendition, viewport);
    bool trueType = font->IsTrueType();
    const bool horizontal = style ? style->IsHoriz() : true;
    const qor::CTextContext& context = text.Context();

    // 2. The mode.
    bool box = false;
    // OpenGL texts are never boxed and are not projected here, so the base stays as the text gives
    // it. A direct TrueType text changes to the strokes of Txt, but keeps its own font when Txt is
    // not found.
    if (openGL) {
        projected = false;
        if (direct && trueType) {
            if (const view::IFontQUOR* txt = FontNamed("Txt")) {
                font = txt;
                trueType = font->IsTrueType();
            }
        }
    } else {
        // For the raster renderers a TrueType text in perspective or in a tilted plane also
        // becomes a box, whatever its size; a stroke font there goes on to the spatial path.
        box = size < kMinTextPixels || (trueType && (rendition.IsPerspective() || spatialOnly));
    }
    PNT_3D base = TextDrawBase(text);
    const bool bold = style && style->IsBold(), italic = style && style->IsItalic();

    // 4. Too small to read: the box.
    if (box) {
        std::array<PNT_3D, 5> corners;
        if (!TextBoxCorners(context, *font, base, text.IsUpsideDown(), text.IsBackward(), horizontal, bold, italic,
                            corners))
            return;
        if (projected) {
            renderer.DrawPolyline3D(rendition, corners);
        } else {
            std::array<render::TPixelPoint, 5> pixels;
            for (std::size_t i = 0; i < corners.size(); ++i)
                pixels[i] = {viewport.GetViewXInt(corners[i].x), viewport.GetViewYInt(corners[i].y), corners[i].z};
            renderer.DrawPolyline(rendition, pixels);
        }
        return;
    }

    const bool fast = CSystemVars::GetInstance().DrawTTFast();
    const view::TDeviceMapping dc;

    // 5. TrueType through the rendition's font.
    if (trueType) {
        // In and out value: it goes into TextTransform as the font's cap height and comes back as
        // the font height to ask for.
        double height = font->GetCapHeight();
        const Matrix44 m = projected ? rendition.GetMatProjection() : Matrix44::Identity();
        double scale = 1.0;
        render::MAT2 glyph;
        TextTransform(dc, text, m, viewport, openGL, true, fast, height, scale, &glyph, nullptr);
        const int H = RoundToInt(height);
        // The offsets stay at -1 for horizontal text and when the font reports none for vertical
        // text.
        int xOffset = -1, yOffset = -1;
        if (!horizontal) {
            double dx = 0.0, dy = 0.0;
            if (font->GetVerticalOffset(dc, context, m, text.IsUpsideDown(), text.IsBackward(), dx, dy)) {
                xOffset = static_cast<int>(ViewXDistance(viewport, dx));
                yOffset = -static_cast<int>(ViewYDistance(viewport, dy));
            }
        }
        const krt::String& face = font->GetName();
        if (openGL)
            rendition.SetFont(face, H - 1, glyph, horizontal, bold, italic, xOffset, yOffset);
        rendition.SetFont(face, H, glyph, horizontal, bold, italic, xOffset, yOffset);
        if (openGL && height != 0.0) {
            // World units per pixel. The entries are taken out of fixed point, scaled and packed
            // again: with f = 0.5 an entry of 65536 becomes 32768. This follows SetFont, so the
            // rendition's font gets the unscaled matrix.
            const double f = viewport.GetWorldYDistance(height) / height;
            for (std::int32_t* v : {&glyph.eM11, &glyph.eM12, &glyph.eM21, &glyph.eM22})
                *v = Fixed(*v / 65536.0 * f);
        }
        if (projected) {
            PNT_3D onPlane;
            // A base that cannot be projected draws nothing, though the font has already been set
            // on the rendition.
            if (!rendition.ProjectPoint3D(base, onPlane))
                return;
            base = onPlane;
        }
        renderer.DrawTrueTypeText(rendition, glyph, context.GetText(), base, scale, fast);
        return;
    }

    // 6. The strokes of a vector font.
    render::TTextVectInfos infos;
    if (!font->GetVectorData(infos) || infos.heightUnits == 0)
        return;
    // World units per font unit: a text 2.5 high in a font of 10 units gives yScale 0.25, and a
    // width factor of 0.8 then gives xScale 0.2. The test for zero heightUnits above guards this
    // division.
    infos.yScale = context.GetHeight() / infos.heightUnits;
    infos.xScale = context.GetWidthFactor() * infos.yScale;
    // Kept as a full turn less the angle, except that zero stays zero, so the mirror step of the
    // spatial path can still test for no slant.
    infos.oblique = context.GetOblique() != 0.0 ? kTwoPi - context.GetOblique() : 0.0;
    infos.rotation = context.GetRotate();
    infos.horizontal = horizontal;
    infos.fontName = font->GetName();
    infos.origin = base;
    // The OpenGL renderers draw strokes as world points under the rendition's matrices, so their texts take
    // the spatial path, in any view; the raster renderers draw plane texts in pixels.
    if (!openGL && !rendition.IsPerspective() && !direct && !spatialOnly) {
        Matrix44 m = Matrix44::Identity();
        if (projected) {
            if (!rendition.ProjectPoint3D(base, infos.origin))
                return;
            m = rendition.GetMatProjection();
        }
        double height = infos.heightUnits;
        double scale = 1.0;
        TextTransform(dc, text, m, viewport, openGL, false, fast, height, scale, &infos.glyphMatrix,
                      &infos.uprightMatrix);
        // The transform gives the height of a font 100 units high; the renderer takes the pixels of the cap.
        height = height * infos.heightUnits / 100.0;
        infos.height = openGL && height < 0.5 ? 1u : static_cast<std::uint32_t>(std::max(0, RoundToInt(height)));
        renderer.DrawVectorText(rendition, context.GetText(), infos);
    } else {
        // No TextTransform runs on this path, so mirrors become negative scales. Backward text
        // also has its slant angle turned round, from a full turn less the angle back to the
        // angle.
        if (text.IsUpsideDown())
            infos.yScale = -infos.yScale;
        if (text.IsBackward()) {
            infos.xScale = -infos.xScale;
            if (infos.oblique != 0.0)
                infos.oblique = kTwoPi - infos.oblique;
        }
        renderer.DrawVectorText3D(rendition, context.GetText(), infos);
    }
}

} // namespace

// Rounds halves upwards, so 2.5 gives 3 and -2.5 gives -2. NaN gives 0 and values beyond the int
// range stop at its ends, which keeps the final cast defined.
int RoundToInt(double x)
{
    if (!(x == x))
        return 0;
    const double r = std::floor(x + 0.5);
    if (r >= static_cast<double>(std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    if (r <= static_cast<double>(std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    return static_cast<int>(r);
}

bool IsNotBlank(const krt::String& text)
{
    return std::any_of(text.view().begin(), text.view().end(),
                       [](char c) { return !std::isspace(static_cast<unsigned char>(c)); });
}

// Takes the style's font when it offers the IFontQUOR interface, otherwise the table's default
// font. The result is null when the default does not offer it either, and callers must test for
// that.
const view::IFontQUOR* TextFont(const qor::TEXT_3D& text)
{
    const qor::CStyle* style = text.GetStyle();
    if (style)
        if (const auto* font = dynamic_cast<const view::IFontQUOR*>(style->GetFont()))
            return font;
    return dynamic_cast<const view::IFontQUOR*>(qor::CFontTable::GetInstance().GetDefault());
}

// Finds where the text would start if it were left-justified, since the renderers get only a base
// point and no justification. With the anchor at x 100, a right-justified box starting at 60 and a
// left-justified one at 100, the base is 100 + (60 - 100) = 60. The z of the anchor is kept.
PNT_3D TextDrawBase(const qor::TEXT_3D& text)
{
    if (text.GetJust() == qor::TextJust::Left)
        return text.GetBasePoint();
    // The model places the box for the justification; the same text justified left has its base at the
    // anchor, so the shift between the two boxes is the shift of the base.
    qor::TEXT_3D left = text;
    left.SetJust(qor::TextJust::Left);
    double x[4], y[4], lx[4], ly[4];
    text.GetExtremes(x, y);
    left.GetExtremes(lx, ly);
    const PNT_3D& anchor = text.GetBasePoint();
    return {anchor.x + (x[0] - lx[0]), anchor.y + (y[0] - ly[0]), anchor.z};
}

// Estimates the text's height in pixels by sending its width and height directions through the
// projection and the viewport scale, then taking the largest single x or y component. It is not a
// true length: a height of 2.5 at scale 4 gives 10 unrotated, but about 7.07 when turned by 45
// degrees. DrawText compares it with kMinTextPixels.
double TextScreenSize(const qor::TEXT_3D& text, const render::IRendition& rendition, const krt::geom::CWndVpt& viewport)
{
    double sx = 1.0, sy = 1.0;
    viewport.GetScaleFactors(sx, sy);
    const Matrix44& P = rendition.GetMatProjection();
    const double P0 = P[0][0], P1 = P[0][1], P4 = P[1][0], P5 = P[1][1];
    const qor::CTextContext& context = text.Context();
    const double c = std::cos(context.GetRotate()), s = std::sin(context.GetRotate());
    const double w = context.GetWidthFactor();
    const double k = std::max({std::abs(sx * (P0 * w * c + P4 * w * s)), std::abs(sy * (P1 * w * c + P5 * w * s)),
                               std::abs(sx * (P4 * c - P0 * s)), std::abs(sy * (P5 * c - P1 * s))});
    return context.GetHeight() * k;
}

// Packs the matrix and returns its largest absolute entry k. Without split the entries are divided
// by k, so {3, 0, 0, 3} is packed as {1, 0, 0, 1} with k = 3, and the caller has to multiply the
// height by k to keep the size. An all-zero matrix returns 0 and is not divided. M is a copy, so
// the caller's values stay as they were.
double BuildTextMat2(std::array<double, 4> M, const krt::geom::CWndVpt& viewport, bool split, double widthFactor,
                     render::MAT2* out)
{
    double k = 0.0;
    for (double v : M)
        k = std::max(k, std::abs(v));
    if (k != 0.0 && !split)
        for (double& v : M)
            v /= k;
    // The split form is not divided by k, though k is still returned. Ratio and width factor are
    // taken out of the entries, and a zero factor gives a zero entry rather than an infinite one.
    if (split) {
        const double R = RatioFactor(viewport);
        const double Rw = R * widthFactor;
        M[0] *= Rw != 0.0 ? 1.0 / Rw : 0.0;
        M[2] *= R != 0.0 ? 1.0 / R : 0.0;
        M[1] *= widthFactor != 0.0 ? -1.0 / widthFactor : 0.0;
        M[3] *= -1.0;
    }
    if (out)
        *out = {Fixed(M[0]), Fixed(M[1]), Fixed(M[2]), Fixed(M[3])};
    return k;
}

// Computes the font height and glyph matrix for one text. On entry height is the font's own height
// in its units, and on return it is the height for a font 100 units high; scale differs from 1
// only for OpenGL TrueType. Either matrix pointer may be null, but asking for upright also selects
// the split form for OpenGL strokes.
void TextTransform(const view::TDeviceMapping& dc, const qor::TEXT_3D& text, const Matrix44& m,
                   const krt::geom::CWndVpt& viewport, bool openGL, bool trueType, bool fast, double& height,
                   double& scale, render::MAT2* glyph, render::MAT2* upright)
{
    const qor::CTextContext& context = text.Context();
    // 1.-3. The pixel height, the angles and the font height.
    double h = context.GetHeight();
    // Only OpenGL strokes keep the height in world units; the other cases take it in pixels.
    if (!openGL || trueType)
        h = ViewYDistance(viewport, h);
    double r = 0.0, o = 0.0;
    if (openGL) {
        r = kTwoPi - context.GetRotate();
        o = context.GetOblique();
    } else {
        r = context.GetRotate();
        o = kTwoPi - context.GetOblique();
    }
    if (o != 0.0 && text.IsBackward())
        o = kTwoPi - o;
    // A text of 14 pixels with a font height of 70 gives 14 * 100 / 70 = 20. A zero font height
    // gives 0.
    height = height != 0.0 ? h * 100.0 / height : 0.0;
    scale = 1.0;
    // 4. OpenGL TrueType draws a font of a bounded size, scaled.
    if (openGL && trueType) {
        const double H = height;
        // Height and scale still multiply to H. In fast mode H = 80 is drawn at 10 with scale 8;
        // otherwise H = 300 is drawn at 120 with scale 2.5, and anything below 200 at 100.
        const double Hp = fast ? (H >= 50.0 ? 10.0 : 30.0) : (H >= 200.0 ? 0.4 * H : 100.0);
        scale = H / Hp;
        height = Hp;
    }
    // 5.-6. Mirrors and the device mapping.
    const double sx = text.IsBackward() ? -1.0 : 1.0;
    double sy = openGL ? -1.0 : 1.0;
    if (text.IsUpsideDown())
        sy = -sy;
    int vw = 0, vh = 0;
    viewport.GetViewportSize(vw, vh);
    // An extent of 1 counts as 1, any other as the viewport's size, so when window and viewport
    // extents are both other than 1 they cancel and only the mirror sign is left.
    const double wx = dc.windowExtentX != 1 ? vw : 1.0, wy = dc.windowExtentY != 1 ? vh : 1.0;
    const double vx = dc.viewportExtentX != 1 ? vw : 1.0, vy = dc.viewportExtentY != 1 ? vh : 1.0;
    const double kx = (vx != 0.0 ? wx / vx : 1.0) * sx;
    const double ky = (vy != 0.0 ? wy / vy : 1.0) * sy;
    // 7. The matrix. The raster renderers read glyph matrices y up, so the shear of the oblique angle o (given
    // here as 2π less the angle) is tan(2π - o); the OpenGL family takes the angle itself.
    const double c = std::cos(r), s = std::sin(r);
    // For a slant of 15 degrees the raster case has o = 345 degrees, whose tangent is -0.268, so t
    // comes out as +0.268. Backward text had o turned round above and gets the opposite sign.
    const double t = openGL ? std::tan(o) : -std::tan(o);
    const double w = context.GetWidthFactor();
    const double R = RatioFactor(viewport);
    const double m0 = m[0][0], m1 = m[0][1], m4 = m[1][0], m5 = m[1][1];
    const double a = s * w * kx, b = c * w * kx;
    const double d = (t * c - s) * ky, e = (t * s + c) * ky;
    // The first two entries are the baseline direction after projection, the last two the up
    // direction including the slant. R multiplies just the x entries, because the height was
    // scaled by the y scale.
    const std::array<double, 4> M = {(m0 * b + m4 * a) * R, m1 * b + m5 * a, (m0 * d + m4 * e) * R, m1 * d + m5 * e};
    // 8. The same without the oblique angle.
    if (upright) {
        // Equals M with t = 0: the baseline is shared and only the up direction changes. Its own k
        // is dropped, so it is normalised apart from the glyph matrix and does not affect the
        // height.
        const std::array<double, 4> U = {M[0], M[1], (m4 * c * ky - m0 * s * ky) * R, m5 * c * ky - m1 * s * ky};
        BuildTextMat2(U, viewport, false, 1.0, upright);
    }
    // 9. The normalised glyph matrix and the height it is drawn at. The split form (ratio and width factor
    // divided out) is the OpenGL family's; the raster renderers take the normalised matrix.
    if (!openGL || !trueType) {
        const double k = BuildTextMat2(M, viewport, openGL && upright, w, glyph);
        // Gives back the size taken out of the matrix: with height 20 and a largest entry of 1.5,
        // the glyph entries shrink by 1.5 and the height becomes 30.
        height *= k;
    } else if (glyph) {
        *glyph = {Fixed(M[0]), Fixed(M[1]), Fixed(M[2]), Fixed(M[3])};
    }
}

// Gives the text's outline as a closed loop, the fifth point repeating the first so that it can be
// drawn as a polyline. Returns false for blank text and for a zero cap height, which is the
// divisor of the scale; out is then left untouched.
bool TextBoxCorners(const qor::CTextContext& context, const view::IFontQUOR& font, const PNT_3D& base, bool upsideDown,
                    bool backward, bool horizontal, bool bold, bool italic, std::array<PNT_3D, 5>& out)
{
    if (!IsNotBlank(context.GetText()) || font.GetCapHeight() == 0)
        return false;
    const double k = context.GetHeight() / font.GetCapHeight();
    int width = 0, top = 0, bottom = 0;
    font.GetTextExtent(context.GetText().c_str(), horizontal, bold, italic, width, top, bottom);
    const double wf = context.GetWidthFactor();
    const double o = context.GetOblique();
    const double rotation = context.GetRotate();
    if (!upsideDown && !backward && rotation == 0.0) {
        const double x0 = base.x, x1 = base.x + width * k * wf;
        const double y0 = base.y + bottom * k, y1 = base.y + top * k;
        if (o != 0.0 && horizontal) {
            const double t = std::tan(o);
            // Each corner shifts by its own height times the tangent: with k = 1, top = 10 and a
            // tangent of 0.268 the top edge moves 2.68 along x. Vertical text takes the unslanted
            // branch.
            out = {PNT_3D{x0 + t * k * bottom, y0, base.z}, PNT_3D{x1 + t * k * bottom, y0, base.z},
                   PNT_3D{x1 + t * k * top, y1, base.z}, PNT_3D{x0 + t * k * top, y1, base.z}, PNT_3D{}};
        } else {
            out = {PNT_3D{x0, y0, base.z}, PNT_3D{x1, y0, base.z}, PNT_3D{x1, y1, base.z}, PNT_3D{x0, y1, base.z},
                   PNT_3D{}};
        }
        out[4] = out[0];
        return true;
    }
    const double sy = upsideDown ? -1.0 : 1.0;
    const double sx = backward ? -1.0 : 1.0;
    const double op = (backward || upsideDown) ? kTwoPi - o : o;
    const double t = horizontal ? std::tan(op) : 0.0;
    const double length = width * k * wf * sx;
    const double uv[4][2] = {{0.0, bottom * k * sy},
                             {length, bottom * k * sy},
                             {t * k * top * sx + length, top * k * sy},
                             {t * k * top * sx, top * k * sy}};
    const double c = std::cos(rotation), s = std::sin(rotation);
    // Turns the corners about the base, after the mirror signs are applied: at 90 degrees a corner
    // 5 along the baseline lands 5 above the base.
    for (int i = 0; i < 4; ++i)
        out[i] = {base.x + uv[i][0] * c - uv[i][1] * s, base.y + uv[i][0] * s + uv[i][1] * c, base.z};
    out[4] = out[0];
    return true;
}

// Fills in stroke data for a style, scaled so that the font's height units come to 1. A null
// style, or a font without strokes, falls back to Txt and then to an empty glyph set.
void InitTextVectInfos(const qor::CStyle* style, render::TTextVectInfos& out)
{
    const view::IFontQUOR* font = style ? dynamic_cast<const view::IFontQUOR*>(style->GetFont()) : nullptr;
    if (!font || !font->GetVectorData(out)) {
        font = FontNamed("Txt");
        if (!font || !font->GetVectorData(out)) {
            // Neither gives strokes (missing, TrueType or the placeholder): an empty glyph set of height 1.
            font = nullptr;
            out.glyphData = out.glyphIndex = nullptr;
            out.glyphBlockSize = 0;
            out.spacing = out.leading = out.descent = 0;
            // The unit height keeps the division below defined, giving scales of 1 for the empty
            // set.
            out.height = out.heightUnits = 1;
        }
    }
    out.xScale = out.yScale = 1.0 / out.heightUnits;
    out.oblique = 0.0;
    out.rotation = 0.0;
    out.horizontal = style ? style->IsHoriz() : true;
    out.fontName = font ? font->GetName() : krt::String("Txt");
    out.origin = {0.0, 0.0, 0.0};
}

void DrawTextEnt(const qor::TEXT_3D& text, render::IRenderer* renderer, render::IRendition* rendition, bool openGL,
                 bool projected, bool direct)
{
    if (renderer && rendition)
        DrawText(text, *renderer, *rendition, openGL, projected, direct, false);
}

void DrawTextEnt(const qor::CEntTextBase& text, render::IRenderer* renderer, render::IRendition* rendition, bool openGL,
                 bool direct)
{
    if (!renderer || !rendition)
        return;
    const krt::geom::VECTOR_3D& normal = text.GetExtrusion();
    if (normal == krt::geom::VECTOR_3D::VctZAxis) {
        DrawText(text.GetText(), *renderer, *rendition, openGL, true, direct, false);
        return;
    }
    // A text in a plane of its own: drawn in that plane's system, taken to world by the model matrix.
    rendition->PushMatrix(text.GetEcs().GetToWorldMatrix());
    DrawText(text.GetText(), *renderer, *rendition, openGL, true, direct, true);
    rendition->PopMatrix();
}

} // namespace displaylist
