#pragma once

#include "platform/geometry/Matrix44.h"
#include "platform/geometry/ProjSys.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/Ref.h"
#include "platform/render/C3DRndProjector.h"
#include "platform/render/RenderTypes.h"

#include <QFont>
#include <QPoint>

#include <functional>
#include <memory>
#include <span>

class QImage;
class QPainter;

namespace render {

// The pen a rendition's colour operations leave for the renderers.
struct TRenditionPen
{
    std::uint32_t rgb = 0;    // 0xRRGGBB as drawn
    std::int32_t width = 1;   // device pixels; 1 is a thin line
    bool highlighted = false; // selected or asked for: drawn dashed
    bool xorMode = false;     // the renderer draws exclusive-or; rgb is then the value xor'ed in
};

// Where and how a view is drawn: the target picture, the window viewport, the projection through a shared
// projector, the palette, background and pens, the clip rectangle and the current TrueType font. Renderers
// draw into a rendition; several renderers (buffered, flat, direct) may draw into one.
//
// A raster rendition draws into a pair of images the window layer owns: the back picture that buffered
// renderers fill and the front picture that direct renderers and marks draw on; presenting copies from back to
// front. A printer rendition draws through a painter only and turns colour indices into its plotter pens.
class IRendition
{
public:
    enum class Kind
    {
        Raster,
        Printer,
    };

    virtual ~IRendition() = default;
    virtual Kind GetKind() const = 0;

    // Targets. A raster rendition draws on images in device pixels; a null front means one picture only.
    virtual void SetTarget(QImage* back, QImage* front, double devicePixelRatio) = 0;
    virtual QImage* GetBackImage() const = 0;
    virtual QImage* GetFrontImage() const = 0;
    virtual double GetDevicePixelRatio() const = 0;
    // A printer rendition's painter, and its device pixels per millimetre.
    virtual void SetPainter(QPainter* painter, double dotsPerMm) = 0;
    virtual QPainter* GetPainter() const = 0;
    virtual double GetDotsPerMm() const = 0;
    // Called when a renderer presents a rectangle of the back picture (the window layer copies and repaints).
    virtual void SetPresentHook(std::function<void(const TPixelRect&)> hook) = 0;
    virtual void Present(const TPixelRect& rect) = 0;
    // What renderers draw on the front picture is gathered (NoteDrawn) and handed to the damage hook when a
    // renderer finishes or presents, so that the window copies that part to the screen at its next paint.
    virtual void SetDamageHook(std::function<void(const TPixelRect&)> hook) = 0;
    virtual void NoteDrawn(const TPixelRect& rect) = 0;
    virtual void FlushDamage() = 0;

    // Window viewport: the projection-plane window and the pixels it fills.
    virtual krt::geom::CWndVpt* GetWndVpt() = 0;
    virtual void SetWndVpt(const krt::geom::CWndVpt& viewport) = 0;

    // Projection, through the projector the rendition shares with its display lists.
    virtual void SetProjection(C3DRndProjector* projector) = 0;
    virtual C3DRndProjector* GetProjector() const = 0;
    virtual void SetProjSys(const krt::geom::CProjSys& sys) = 0;
    virtual const krt::geom::CProjSys& GetProjSys() const = 0;
    virtual void SetViewSys(const krt::geom::PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis,
                            const krt::geom::VECTOR_3D& yAxis, bool perspective, double targetDistance,
                            double frontPlane, double backPlane) = 0;
    virtual bool IsPerspective() const = 0;
    virtual const krt::geom::Matrix44& GetMatProjection() const = 0;
    virtual bool ProjectPoint3D(const krt::geom::PNT_3D& world, krt::geom::PNT_3D& out) const = 0;
    virtual bool ProjectLine3DTo2D(const krt::geom::PNT_3D& a, const krt::geom::PNT_3D& b, krt::geom::PNT_3D& outA,
                                   krt::geom::PNT_3D& outB) const = 0;
    virtual void PushMatrix(const krt::geom::Matrix44& model) = 0;
    virtual void PopMatrix() = 0;
    virtual double GetFrontClipPlane() const = 0;
    virtual double GetBackClipPlane() const = 0;

    // Palette entries 1..255, 256 the selected-entity colour; colours 0x00BBGGRR, red in the low byte.
    virtual void SetColor(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) = 0;
    virtual std::uint32_t GetColor(int index) const = 0;
    virtual void SetBkColor(std::uint32_t colour) = 0;
    virtual std::uint32_t GetBkColor() const = 0;
    // While locked, every pen takes the lock colour (a monochrome picture).
    virtual void DoLockColor(bool lock, std::uint32_t colour) = 0;
    virtual bool IsColorLocked() const = 0;
    // Highlighted pens take the selection colour while this is on.
    virtual void DoColorSelectedEnts(bool on, std::uint32_t colour) = 0;
    virtual void SetLineWidthSettings(const TLineWidthSettings& settings) = 0;

    // The pen for what follows: colour 0x00BBGGRR, line-width code, highlighted, forced line width, and the
    // drawing state of the renderer that will draw.
    virtual void SetRGBColor(std::uint32_t colour, std::uint32_t lineWidthCode, bool highlighted, bool forcedWidth,
                             std::uint32_t drawState) = 0;
    // The same by palette index (a printer takes the index's plotter pen).
    virtual void SetIndexColor(int index, std::uint32_t lineWidthCode, bool highlighted, bool forcedWidth,
                               std::uint32_t drawState) = 0;
    // Marks: the given colour always, the width forced.
    virtual void SetMarkColor(std::uint32_t colour, std::uint32_t lineWidthCode, bool highlighted,
                              std::uint32_t drawState) = 0;
    virtual void SetBackgroundFillColor(std::uint32_t colour) = 0;
    virtual const TRenditionPen& GetPen() const = 0;

    // The pixels drawing is limited to (window pixels, inclusive); an empty rectangle means the whole viewport.
    virtual void SetClipRect(const TPixelRect& rect) = 0;
    virtual const TPixelRect& GetClipRect() const = 0;

    // The TrueType font of the texts that follow: face, pixel height, glyph matrix, vertical and style flags, and
    // a pixel offset of vertical text.
    virtual void SetFont(const krt::String& face, int height, const MAT2& glyph, bool horizontal, bool bold,
                         bool italic, int xOffset, int yOffset) = 0;
    virtual const QFont& GetFont() const = 0;
    virtual const MAT2& GetFontMatrix() const = 0;
    virtual QPoint GetFontOffset() const = 0;
};

// A screen (or memory picture) rendition on the projector.
std::unique_ptr<IRendition> CreateGDIRendition(C3DRndProjector* projector);
// A printer rendition with 256 plotter pens indexed by colour index (entry 0 unused).
std::unique_ptr<IRendition> CreateGDIRenditionPrinter(C3DRndProjector* projector,
                                                      std::span<const TPrinterPen, 256> pens);
// The rendition of the OpenGL family: null without a usable OpenGL context. There is no OpenGL printer
// rendition (printing draws through a painter): the printer form answers null.
std::unique_ptr<IRendition> CreateOGLRendition(C3DRndProjector* projector);
std::unique_ptr<IRendition> CreateOGLRenditionPrinter(C3DRndProjector* projector,
                                                      std::span<const TPrinterPen, 256> pens);

// 0x00BBGGRR to 0xRRGGBB and back.
constexpr std::uint32_t ColourToRgb(std::uint32_t c)
{
    return ((c & 0xFFu) << 16) | (c & 0xFF00u) | ((c >> 16) & 0xFFu);
}
constexpr std::uint32_t RgbToColour(std::uint32_t rgb)
{
    return ColourToRgb(rgb);
}

} // namespace render
