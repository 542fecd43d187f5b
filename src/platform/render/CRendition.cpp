// The GDI-family renditions: one class for the raster and printer forms, which differ only in their target
// and in how a colour becomes a pen.
#include "platform/render/CPicturePainters.h"
#include "platform/render/IRendition.h"
#include "platform/render/StandardTables.h"
#include "platform/render/gl/CGLContext.h"

#include <QImage>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace render {

namespace {

using krt::geom::PNT_3D;

// Screen pixels per millimetre at the reference 96 dots per inch.
constexpr double kScreenDotsPerMm = 96.0 / 25.4;
// This slot sits one past the 256 numbered colours, so no colour index from 0 to 255 can collide
// with it.
constexpr int kSelectedIndex = 256;

// Keeps the drawing state that renderers read: target pictures or painter, projector, palette,
// clip, font and current pen. The pen setters all end in MakePen, which settles colour and width
// at once, so a later change of palette, lock, background or width settings reaches only pens made
// afterwards. What was drawn is gathered by NoteDrawn and handed on by FlushDamage.
class CRendition final : public IRendition
{
public:
    // A non-null pens pointer selects the printer form and must lead to 256 entries. They are
    // copied, so the caller's table need not outlive this object.
    CRendition(C3DRndProjector* projector, const TPrinterPen* pens) : m_projector(projector)
    {
        // The projection methods below use m_projector without a check, so a missing projector is
        // replaced by a fresh one here.
        if (!m_projector)
            m_projector = krt::MakeRef<C3DRndProjector>();
        for (int i = 0; i < 256; ++i)
            m_palette[i] = StandardColour(i);
        m_palette[kSelectedIndex] = StandardColour(1);
        if (pens) {
            m_printer = true;
            m_pens.assign(pens, pens + 256);
        }
    }

    Kind GetKind() const override { return m_printer ? Kind::Printer : Kind::Raster; }

    // Only a picture that is in neither slot of the new pair has its painter ended, so swapping
    // back and front, or setting the same pair again, leaves running painters alone. A ratio of
    // zero or less becomes 1.
    void SetTarget(QImage* back, QImage* front, double devicePixelRatio) override
    {
        // Pictures left behind keep no painter of a pass.
        for (QImage* old : {m_back, m_front})
            if (old != back && old != front)
                CPicturePainters::End(old);
        m_back = back;
        m_front = front;
        m_dpr = devicePixelRatio > 0.0 ? devicePixelRatio : 1.0;
    }
    QImage* GetBackImage() const override { return m_back; }
    // With no separate front picture the back one serves as both, and Present then has nothing to
    // copy.
    QImage* GetFrontImage() const override { return m_front ? m_front : m_back; }
    double GetDevicePixelRatio() const override { return m_dpr; }
    // A resolution of zero or less falls back to the screen's, which keeps the divisions and
    // widths in WidthOfCode meaningful.
    void SetPainter(QPainter* painter, double dotsPerMm) override
    {
        m_painter = painter;
        m_dotsPerMm = dotsPerMm > 0.0 ? dotsPerMm : kScreenDotsPerMm;
    }
    QPainter* GetPainter() const override { return m_painter; }
    // The raster form ignores the value given to SetPainter and scales the screen density by the
    // pixel ratio: at ratio 2 that is about 7.56 dots per millimetre.
    double GetDotsPerMm() const override { return m_printer ? m_dotsPerMm : kScreenDotsPerMm * m_dpr; }
    void SetPresentHook(std::function<void(const TPixelRect&)> hook) override { m_present = std::move(hook); }
    void Present(const TPixelRect& rect) override
    {
        // An installed hook replaces the copy entirely and receives the rectangle unchecked, even
        // when it is empty or no pictures are set.
        if (m_present) {
            m_present(rect);
            return;
        }
        if (!m_front || !m_back || m_front == m_back || rect.IsEmpty())
            return;
        // Built from two corner points, a QRect includes its right and bottom pixels, so the
        // rectangle's far edges count as part of it. Cutting it to the back picture keeps the
        // source inside the image.
        const QRect r = QRect(QPoint(rect.left, rect.top), QPoint(rect.right, rect.bottom)).intersected(m_back->rect());
        if (r.isEmpty())
            return;
        // Qt allows one active painter per image, so a painter still open on the front picture has
        // to end before the local one begins.
        CPicturePainters::End(m_front);
        QPainter p(m_front);
        // Source mode overwrites the front pixels, alpha included, instead of blending the new
        // picture over the old one.
        p.setCompositionMode(QPainter::CompositionMode_Source);
        // A painter on an image with a device pixel ratio scales its coordinates by that ratio.
        // The inverse scale cancels this, so r is placed in real pixels.
        const double dpr = m_front->devicePixelRatio();
        p.setWorldTransform(QTransform::fromScale(1.0 / dpr, 1.0 / dpr));
        p.drawImage(r.topLeft(), *m_back, r);
    }

    void SetDamageHook(std::function<void(const TPixelRect&)> hook) override { m_damaged = std::move(hook); }
    void NoteDrawn(const TPixelRect& rect) override
    {
        if (rect.IsEmpty())
            return;
        if (m_damage.IsEmpty()) {
            m_damage = rect;
            return;
        }
        // The damage grows to the box around both rectangles, which may cover pixels nobody drew:
        // {0, 0, 10, 10} with {20, 5, 30, 8} gives {0, 0, 30, 10}.
        m_damage = {std::min(m_damage.left, rect.left), std::min(m_damage.top, rect.top),
                    std::max(m_damage.right, rect.right), std::max(m_damage.bottom, rect.bottom)};
    }
    void FlushDamage() override
    {
        // The damage is cleared before the hook runs, so anything the hook itself draws and notes
        // starts a new rectangle instead of being lost. Without a hook the damage is simply
        // dropped.
        const TPixelRect damage = std::exchange(m_damage, TPixelRect{});
        if (!damage.IsEmpty() && m_damaged)
            m_damaged(damage);
    }

    krt::geom::CWndVpt* GetWndVpt() override { return &m_viewport; }
    void SetWndVpt(const krt::geom::CWndVpt& viewport) override { m_viewport = viewport; }

    // Null is ignored and the current projector stays, because the forwarding methods rely on
    // having one.
    void SetProjection(C3DRndProjector* projector) override
    {
        if (projector)
            m_projector = krt::Ref<C3DRndProjector>(projector);
    }
    C3DRndProjector* GetProjector() const override { return m_projector.get(); }
    void SetProjSys(const krt::geom::CProjSys& sys) override { m_projector->SetProjSys(sys); }
    const krt::geom::CProjSys& GetProjSys() const override { return m_projector->GetProjSys(); }
    void SetViewSys(const PNT_3D& origin, const krt::geom::VECTOR_3D& xAxis, const krt::geom::VECTOR_3D& yAxis,
                    bool perspective, double targetDistance, double frontPlane, double backPlane) override
    {
        m_projector->SetViewSys(origin, xAxis, yAxis, perspective, targetDistance, frontPlane, backPlane);
    }
    bool IsPerspective() const override { return m_projector->IsPerspective(); }
    const krt::geom::Matrix44& GetMatProjection() const override { return m_projector->GetMatProjection(); }
    bool ProjectPoint3D(const PNT_3D& world, PNT_3D& out) const override
    {
        return m_projector->ProjectPoint3D(world, out);
    }
    bool ProjectLine3DTo2D(const PNT_3D& a, const PNT_3D& b, PNT_3D& outA, PNT_3D& outB) const override
    {
        return m_projector->ProjectLine3DTo2D(a, b, outA, outB);
    }
    void PushMatrix(const krt::geom::Matrix44& model) override { m_projector->PushMatrix(model); }
    void PopMatrix() override { m_projector->PopMatrix(); }
    double GetFrontClipPlane() const override { return GetProjSys().GetFrontPlane(); }
    double GetBackClipPlane() const override { return GetProjSys().GetBackPlane(); }

    void SetColor(int index, std::uint8_t red, std::uint8_t green, std::uint8_t blue) override
    {
        // Red goes into the low byte and blue into the third: red 255, green 128, blue 0 is stored
        // as 0x0080FF. The selection slot can be set here too, and other indices are ignored.
        if (index >= 0 && index <= kSelectedIndex)
            m_palette[index] = red | (green << 8) | (static_cast<std::uint32_t>(blue) << 16);
    }
    std::uint32_t GetColor(int index) const override
    {
        return index >= 0 && index <= kSelectedIndex ? m_palette[index] : 0;
    }
    void SetBkColor(std::uint32_t colour) override { m_background = colour & 0xFFFFFFu; }
    std::uint32_t GetBkColor() const override { return m_background; }
    // The colour is stored even when the lock is being released, but MakePen reads it only while
    // the lock is on.
    void DoLockColor(bool lock, std::uint32_t colour) override
    {
        m_locked = lock;
        m_lockColour = colour & 0xFFFFFFu;
    }
    bool IsColorLocked() const override { return m_locked; }
    void DoColorSelectedEnts(bool on, std::uint32_t colour) override
    {
        m_colourSelected = on;
        // The selection slot is overwritten whether or not the override is switched on.
        m_palette[kSelectedIndex] = colour & 0xFFFFFFu;
    }
    void SetLineWidthSettings(const TLineWidthSettings& settings) override { m_widths = settings; }

    void SetRGBColor(std::uint32_t colour, std::uint32_t lineWidthCode, bool highlighted, bool forcedWidth,
                     std::uint32_t drawState) override
    {
        MakePen(colour, WidthOfCode(lineWidthCode, forcedWidth), highlighted, drawState);
    }
    void SetIndexColor(int index, std::uint32_t lineWidthCode, bool highlighted, bool forcedWidth,
                       std::uint32_t drawState) override
    {
        // Indices 1 to 255 on a printer take their colour from the pen table, not the palette. A
        // pen that overrides supplies its own width in dots, at least 1; otherwise the line width
        // code decides.
        if (m_printer && index >= 1 && index <= 255) {
            const TPrinterPen& pen = m_pens[index];
            const std::int32_t width =
                pen.overrides ? std::max(pen.width, 1) : std::max(WidthOfCode(lineWidthCode, forcedWidth), 1);
            MakePen(RgbToColour(pen.colour), width, highlighted, drawState);
            return;
        }
        // Clamping keeps the selection slot out of reach: index 256 draws with colour 255, and -1
        // with colour 0.
        MakePen(GetColor(std::clamp(index, 0, 255)), WidthOfCode(lineWidthCode, forcedWidth), highlighted, drawState);
    }
    void SetMarkColor(std::uint32_t colour, std::uint32_t lineWidthCode, bool highlighted,
                      std::uint32_t drawState) override
    {
        // The lock is lifted just for this pen so that a mark keeps its own colour, then put back.
        // The width is forced, so the code counts even when line widths are not displayed.
        const bool locked = m_locked;
        m_locked = false;
        MakePen(colour, WidthOfCode(lineWidthCode, true), highlighted, drawState);
        m_locked = locked;
    }
    // The fill that follows takes this colour, thin, in the drawing mode of the pen it replaces.
    void SetBackgroundFillColor(std::uint32_t colour) override
    {
        m_backgroundFill = colour & 0xFFFFFFu;
        // The old pen's mode is read before MakePen overwrites it. Passing false for highlighted
        // keeps the selection colour from replacing the fill colour.
        MakePen(m_backgroundFill, 1, false, m_pen.xorMode ? DrawState::kXor : 0u);
    }
    const TRenditionPen& GetPen() const override { return m_pen; }

    void SetClipRect(const TPixelRect& rect) override { m_clip = rect; }
    const TPixelRect& GetClipRect() const override { return m_clip; }

    void SetFont(const krt::String& face, int height, const MAT2& glyph, bool horizontal, bool bold, bool italic,
                 int xOffset, int yOffset) override
    {
        m_font = QFont(QString::fromUtf8(face.c_str()));
        // Qt refuses a pixel size of zero or less, so one pixel is the least.
        m_font.setPixelSize(std::max(height, 1));
        m_font.setBold(bold);
        m_font.setItalic(italic);
        m_fontMatrix = glyph;
        m_fontOffset = horizontal ? QPoint(0, 0) : QPoint(xOffset, yOffset);
    }
    const QFont& GetFont() const override { return m_font; }
    const MAT2& GetFontMatrix() const override { return m_fontMatrix; }
    QPoint GetFontOffset() const override { return m_fontOffset; }

private:
    // Turns a line width code into device dots. At about 23.6 dots per millimetre (600 per inch)
    // the printer minimum is 23.6 / 3.78, rounded to 6 dots.
    std::int32_t WidthOfCode(std::uint32_t code, bool forced) const
    {
        // On paper no line is thinner than a pixel of the screen: a printer's dot is a few hundredths of a
        // millimetre, and a thin line drawn with one would all but vanish.
        const std::int32_t thinnest =
            m_printer
                ? std::max<std::int32_t>(1, static_cast<std::int32_t>(std::lround(m_dotsPerMm / kScreenDotsPerMm)))
                : 1;
        if (code == 29)
            code = m_widths.defaultCode;
        // Showing line widths is a setting of the screen; a page always has them.
        if (!m_widths.display && !forced && !m_printer)
            return thinnest;
        // A width of 25 hundredths at 100 percent is 0.25 mm: 0.94 dots on a screen at ratio 1,
        // rounded to 1, and 1.89 at ratio 2, rounded to 2.
        const double mm = LineWidthHundredths(code) / 100.0 * m_widths.scalePercent / 100.0;
        return std::max(thinnest, static_cast<std::int32_t>(std::lround(mm * GetDotsPerMm())));
    }

    void MakePen(std::uint32_t colour, std::int32_t width, bool highlighted, std::uint32_t drawState)
    {
        // The lock wins over the selection colour, and both win over the colour asked for.
        if (m_locked)
            colour = m_lockColour;
        else if (highlighted && m_colourSelected)
            colour = m_palette[kSelectedIndex];
        m_pen.rgb = ColourToRgb(colour & 0xFFFFFFu);
        m_pen.width = width;
        m_pen.highlighted = highlighted;
        // Exclusive-or is dropped on a printer, where the pen keeps its plain colour.
        m_pen.xorMode = (drawState & DrawState::kXor) != 0 && !m_printer;
        // Exclusive-or with colour ^ background shows the colour where the background was.
        if (m_pen.xorMode)
            m_pen.rgb ^= ColourToRgb(m_background);
    }

    krt::Ref<C3DRndProjector> m_projector;
    krt::geom::CWndVpt m_viewport;
    // Both pictures are borrowed: nothing here frees them, so they must stay alive while they are
    // the target.
    QImage* m_back = nullptr;
    QImage* m_front = nullptr;
    double m_dpr = 1.0;
    QPainter* m_painter = nullptr;
    double m_dotsPerMm = kScreenDotsPerMm;
    std::function<void(const TPixelRect&)> m_present;
    std::function<void(const TPixelRect&)> m_damaged;
    TPixelRect m_damage;
    bool m_printer = false;
    // Empty in the raster form, 256 entries in the printer form; m_printer guards the lookup.
    std::vector<TPrinterPen> m_pens;
    std::array<std::uint32_t, 257> m_palette{};
    std::uint32_t m_background = 0;
    std::uint32_t m_backgroundFill = 0;
    bool m_locked = false;
    std::uint32_t m_lockColour = 0;
    bool m_colourSelected = false;
    TLineWidthSettings m_widths;
    TRenditionPen m_pen;
    TPixelRect m_clip;
    QFont m_font;
    MAT2 m_fontMatrix;
    QPoint m_fontOffset;
};

} // namespace

std::unique_ptr<IRendition> CreateGDIRendition(C3DRndProjector* projector)
{
    return std::make_unique<CRendition>(projector, nullptr);
}

std::unique_ptr<IRendition> CreateGDIRenditionPrinter(C3DRndProjector* projector,
                                                      std::span<const TPrinterPen, 256> pens)
{
    return std::make_unique<CRendition>(projector, pens.data());
}

// The OpenGL renderers draw in a framebuffer and hand its pixels to the same pair of pictures, so their
// rendition is the raster one; there is none without a usable context.
std::unique_ptr<IRendition> CreateOGLRendition(C3DRndProjector* projector)
{
    // Callers must be ready for a null result here and choose another rendition.
    if (gl::CGLContext::Get() == nullptr)
        return nullptr;
    return std::make_unique<CRendition>(projector, nullptr);
}

// Printing draws through a painter, which only the raster family serves: there is no OpenGL printer rendition.
std::unique_ptr<IRendition> CreateOGLRenditionPrinter(C3DRndProjector*, std::span<const TPrinterPen, 256>)
{
    return nullptr;
}

} // namespace render
