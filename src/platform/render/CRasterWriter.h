#pragma once

#include <cstdint>
#include <span>
#include <vector>

class QImage;

namespace render {

// Writes thin lines, points and depth-tested triangles straight into the bits of a 32-bit image, inside a set
// of non-overlapping clip rectangles. Coordinates are 64-bit pixels, so that a line from far outside the
// window is clipped exactly: every pixel drawn is the one the whole line would have drawn, whatever the clip,
// and no pixel of one call is written twice, so that exclusive-or drawing twice restores the picture.
class CRasterWriter
{
public:
    struct Rect
    {
        std::int64_t left, top, right, bottom; // inclusive
    };

    // False (and nothing is drawn) when the image is missing or not of a 32-bit RGB format.
    bool Bind(QImage* image);
    bool IsBound() const { return m_bits != nullptr; }
    int Width() const { return m_width; }
    int Height() const { return m_height; }

    // The rectangles drawn into, each cut to the image; empty means the whole image.
    void SetClipRects(std::span<const Rect> rects);
    // colour 0xRRGGBB; with xor the pixel is exclusive-or'ed with it. pattern: bit i says whether pixel i of
    // every 16 along a line is drawn (0xFFFF solid).
    void SetPen(std::uint32_t colour, bool xorMode, std::uint16_t pattern = 0xFFFF);
    // A depth buffer of Width() x Height() doubles, nearer is smaller; null for none.
    void SetDepthBuffer(double* depth) { m_depth = depth; }
    // The pattern position of the next line's first pixel; lines advance it by their length.
    void SetPatternPhase(std::uint32_t phase) { m_phase = phase; }
    std::uint32_t PatternPhase() const { return m_phase; }

    void Pixel(std::int64_t x, std::int64_t y, double depth = 0.0);
    // A pixel of a colour of its own (0xRRGGBB) under the pen's exclusive-or mode, the pen left as it is: the
    // points of a cloud, each in its colour, several threads at once when each has pixels of its own.
    void Dot(std::int64_t x, std::int64_t y, std::uint32_t colour, double depth = 0.0) const;
    // The line from (x0, y0) to (x1, y1); skipLast leaves out its last pixel, so that polylines draw each
    // vertex once.
    void Line(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, double z0 = 0.0, double z1 = 0.0,
              bool skipLast = false);
    // Fills the pixels whose centres lie in the triangle (left and top edges in, right and bottom edges out),
    // with the depth of its plane.
    void Triangle(const double x[3], const double y[3], const double z[3]);

private:
    void Put(std::int64_t x, std::int64_t y, double depth);
    void SolidLineInside(std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, std::int64_t skipK);
    void LineInRect(const Rect& r, std::int64_t x0, std::int64_t y0, std::int64_t x1, std::int64_t y1, double z0,
                    double z1, std::int64_t skipK, bool reversed);

    std::uint32_t* m_bits = nullptr;
    std::int64_t m_stride = 0; // in pixels
    int m_width = 0;
    int m_height = 0;
    std::vector<Rect> m_rects;
    std::uint32_t m_colour = 0xFF000000u;
    bool m_xor = false;
    std::uint16_t m_pattern = 0xFFFF;
    std::uint32_t m_phase = 0;
    double* m_depth = nullptr;
};

} // namespace render
