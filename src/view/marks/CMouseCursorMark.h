#pragma once
#include "platform/geometry/Point.h"
#include "view/IMark.h"

#include <QtGui/QImage>

#include <cstdint>

class CQUORView;
class CQuorViewDrawMgr;
namespace krt {
class GDC;
}

// The kind of cursor an operation asks for: the high half of the cursor type.
namespace CursorKind {
inline constexpr std::uint32_t Mask = 0xFFFF0000;
inline constexpr std::uint32_t None = 0x10000; // no cursor of the view's own: only removes the current one
inline constexpr std::uint32_t Creation = 0x20000;
inline constexpr std::uint32_t Snapping = 0x30000;
inline constexpr std::uint32_t PickBox = 0x40000; // the default operation's selection box, whatever the format
inline constexpr std::uint32_t CrossHairWithBox = 0x50000;
} // namespace CursorKind

// The shape family of the cursor settings (CMouseCursorInfo::format); any other value draws no cursor.
enum class CursorFormat : std::uint32_t
{
    CrossHair = 1,
    Disc = 2,
    DiscArms = 3,
    DiscDiagonalArms = 4,
    DiscRing = 5,
    DiscBrackets = 6
};

// The view's own cursor at the operation's (snapped) position: a cross-hair or pick box drawn by inversion, or
// a disc shape that saves the pixels under it and puts them back to erase. Either way a move costs at most two
// small block copies, never a repaint.
class CMouseCursorMark : public IMark
{
public:
    // Draws one shape at pixel (x, y); dc is null when the shape is drawn by inversion through the drawing
    // manager's direct renderer.
    using ShapeDrawer = void (*)(CQUORView& view, krt::GDC* dc, int x, int y);

    // The save-under store of one view: the square of the front picture the last disc cursor covered.
    class CViewRepository
    {
    public:
        static constexpr int kSide = 128;

        // Copies the square of side 2r + 1 around (x, y) from the view's front picture.
        void Save(CQUORView& view, int x, int y, int radius);
        // Puts the last saved square back where it was taken.
        void Restore(CQUORView& view) const;

    private:
        QImage m_pixels{kSide, kSide, QImage::Format_RGB32};
        int m_halfSide = 0;
        int m_side = 0;
        int m_x = 0;
        int m_y = 0;
    };

    // The shape for a cursor type and the user's cursor format, and whether it is drawn by inversion; null when
    // the format draws none. Without the controller's leave to draw cursors that are not inverted, every shape
    // is drawn by inversion.
    static ShapeDrawer SelectShape(std::uint32_t cursorType, std::uint32_t format, bool& inverted);

    CMouseCursorMark(ShapeDrawer drawer, const krt::geom::PNT_3D& position);

    // Projects the position; draws only within max(size, search size) + 100 pixels of the window. Inverted
    // (flag Invertible): a pass with exclusive-or. Otherwise saves the pixels and draws, or restores them.
    void Draw(CQUORView* view, std::uint32_t flags) override;

    const krt::geom::PNT_3D& GetPosition() const noexcept { return m_position; }

private:
    ~CMouseCursorMark() override = default;

    krt::geom::PNT_3D m_position; // world
    ShapeDrawer m_drawer;
};

// The shape drawers, each with the settings of CMouseCursorInfo and the view's cursor axis ratio.
namespace CursorShapes {
void PlainCrossHair(CQUORView& view, krt::GDC* dc, int x, int y);
void SnappingCrossHair(CQUORView& view, krt::GDC* dc, int x, int y);
void PickBox(CQUORView& view, krt::GDC* dc, int x, int y);
void CrossHairWithPickBox(CQUORView& view, krt::GDC* dc, int x, int y);
void Disc(CQUORView& view, krt::GDC* dc, int x, int y);
void DiscArms(CQUORView& view, krt::GDC* dc, int x, int y);
void DiscDiagonalArms(CQUORView& view, krt::GDC* dc, int x, int y);
void DiscRing(CQUORView& view, krt::GDC* dc, int x, int y);
void DiscBrackets(CQUORView& view, krt::GDC* dc, int x, int y);
} // namespace CursorShapes
