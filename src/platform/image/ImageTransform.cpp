/*
 * Resamples an image into an upright world grid, from either a projective calibration or a grid of
 * calibrated cells. Each entry point works out the world box, the range of source pixel sizes and
 * a mapping from target rows back to source positions, then hands them to Resample. That settles
 * the pixel size and conversion, allocates the target and lets RunRows spread the rows over
 * threads. For each row the mapping fills two arrays of source positions and a kernel turns them
 * into pixels, writing a background where a position falls outside the source. Mappings and
 * kernels hold pointers and references to their inputs, which must therefore outlive the run.
 */
#include "platform/image/ImageTransform.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace pix {

namespace {

// The null result marks the failure; the reason is written just when the caller passed somewhere
// to put it.
krt::Ref<CDibImage> Refuse(krt::String* failure, const char* reason)
{
    if (failure)
        *failure = reason;
    return {};
}

// The source positions (pixel centres at whole numbers) of one target row's pixels.
using RowMapping = std::function<void(int row, int width, double* u, double* v)>;
// Writes one target row from the source positions of its pixels.
using RowKernel = std::function<void(const double* u, const double* v, int width, uchar* target)>;

// Runs the rows on all cores, telling the progress on this thread. False when the progress refused the work.
bool RunRows(QImage& target, const RowMapping& mapping, const RowKernel& kernel, IProgressWork* progress)
{
    const int height = target.height(), width = target.width();
    // Row addresses are taken here: the workers never touch the image object itself.
    uchar* const bits = target.bits();
    const qsizetype bytesPerLine = target.bytesPerLine();
    constexpr int kChunk = 8;
    std::atomic<int> nextRow{0}, rowsDone{0};
    std::atomic<bool> refused{false};
    std::mutex mutex;
    std::condition_variable wake;
    // Each worker owns its position buffers and claims blocks of rows from a shared counter, so no
    // two threads write the same row and the pixels need no lock. A height of 20 is shared out as
    // 8, 8 and 4 rows.
    const auto work = [&] {
        std::vector<double> u(static_cast<std::size_t>(width)), v(static_cast<std::size_t>(width));
        for (;;) {
            const int first = nextRow.fetch_add(kChunk);
            // The counter runs past the height once the rows are used up, which is how each worker
            // learns to stop. A refusal is noticed here, between blocks, so a block already begun
            // is finished.
            if (first >= height || refused.load(std::memory_order_relaxed))
                break;
            const int last = std::min(height, first + kChunk);
            for (int row = first; row < last; ++row) {
                mapping(row, width, u.data(), v.data());
                kernel(u.data(), v.data(), width, bits + row * bytesPerLine);
            }
            // Counted after the rows are written, and by the true block length, so the sum reaches
            // the height exactly when all rows are done.
            rowsDone.fetch_add(last - first);
            wake.notify_one();
        }
    };
    // The library may report 0 when the number of cores is unknown; one worker is then still
    // started.
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
    std::vector<std::thread> workers;
    workers.reserve(cores);
    for (unsigned i = 0; i < cores; ++i)
        workers.emplace_back(work);
    if (progress)
        progress->StartProgress(height);
    int reported = 0;
    while (reported < height && !refused) {
        {
            std::unique_lock lock(mutex);
            // The workers notify without taking the mutex, so a wake-up can slip by between the
            // test and the wait. The 30 ms limit bounds the delay that would cause.
            wake.wait_for(lock, std::chrono::milliseconds(30), [&] { return rowsDone.load() > reported; });
        }
        const int done = rowsDone.load();
        if (done > reported) {
            // The progress receives the rows finished since its last call, not the total.
            if (progress && !progress->StepProgress(done - reported))
                refused = true;
            reported = done;
        }
    }
    // The workers use this function's local variables by reference, so they must all have ended
    // before it returns, after a refusal too.
    for (std::thread& worker : workers)
        worker.join();
    if (progress)
        progress->EndProgress();
    return !refused;
}

// The nearest source pixel, or -1 outside the image.
inline int Nearest(double u, int size)
{
    // The negated test also turns away NaN, which would otherwise reach the conversion to int.
    if (!(u >= -0.5 && u < size - 0.5))
        return -1;
    // Halves go up: 2.5 gives pixel 3. The clamp matters just below the upper limit, where adding
    // 0.5 can round up to the size itself: the largest double below 0.5 gives 1 in an image one
    // pixel wide.
    return std::clamp(static_cast<int>(std::floor(u + 0.5)), 0, size - 1);
}

// The two neighbours and the 8-bit weight of the second for bilinear sampling, false outside the image.
inline bool Neighbours(double u, int size, int& i0, int& i1, int& weight)
{
    if (!(u >= -0.5 && u < size - 0.5))
        return false;
    const double f = std::floor(u);
    i0 = static_cast<int>(f);
    // In 256ths: position 2.25 gives pixels 2 and 3 and weight 64. A fraction very near 1 rounds
    // to 256, which leaves the first neighbour with no weight.
    weight = static_cast<int>(std::lround((u - f) * 256.0));
    // The second index must be taken before the first is clamped. At -0.3 the floor is -1, so the
    // second is 0 and the first is then raised to 0: the edge pixel stands on both sides. In the
    // other order pixel 1 would bleed into the edge.
    i1 = std::min(i0 + 1, size - 1);
    i0 = std::max(i0, 0);
    return true;
}

// Gives indexed images a background from their own table. Equal colours keep the lowest index, and
// an empty table gives 0.
int BrightestIndex(const QList<QRgb>& colours, int count)
{
    int best = 0;
    for (int i = 1; i < std::min<int>(count, colours.size()); ++i)
        if (qGray(colours[i]) > qGray(colours[best]))
            best = i;
    return best;
}

// Copies the nearest source pixel of N bytes.
template <int N>
RowKernel NearestBytes(const QImage& src, std::array<uchar, 4> background)
{
    // The source is held by reference and the background by value, so the image must live as long
    // as the kernel.
    return [&src, background](const double* u, const double* v, int width, uchar* out) {
        const int w = src.width(), h = src.height();
        for (int i = 0; i < width; ++i, out += N) {
            const int x = Nearest(u[i], w), y = Nearest(v[i], h);
            if (x < 0 || y < 0)
                std::memcpy(out, background.data(), N);
            else
                std::memcpy(out, src.constScanLine(y) + static_cast<std::ptrdiff_t>(x) * N, N);
        }
    };
}

RowKernel NearestMono(const QImage& src, int background)
{
    return [&src, background](const double* u, const double* v, int width, uchar* out) {
        const int w = src.width(), h = src.height();
        // Bits are only ever set below, so the row has to start at zero. The byte count rounds up:
        // 10 pixels take 2 bytes.
        std::memset(out, 0, static_cast<std::size_t>((width + 7) / 8));
        for (int i = 0; i < width; ++i) {
            const int x = Nearest(u[i], w), y = Nearest(v[i], h);
            // The leftmost pixel is the highest bit of its byte: pixel 10 is in byte 1, shifted
            // down by 5. The background is a table index, 0 or 1, not a colour.
            const int bit = (x < 0 || y < 0) ? background : (src.constScanLine(y)[x >> 3] >> (7 - (x & 7))) & 1;
            if (bit)
                out[i >> 3] |= static_cast<uchar>(0x80 >> (i & 7));
        }
    };
}

// Blends the four neighbours of N bytes each; fetch gives the bytes of a source pixel.
template <int N, class Fetch>
RowKernel Bilinear(const QImage& src, std::array<uchar, 4> background, Fetch fetch)
{
    return [&src, background, fetch](const double* u, const double* v, int width, uchar* out) {
        const int w = src.width(), h = src.height();
        for (int i = 0; i < width; ++i, out += N) {
            int x0, x1, y0, y1, wx, wy;
            if (!Neighbours(u[i], w, x0, x1, wx) || !Neighbours(v[i], h, y0, y1, wy)) {
                std::memcpy(out, background.data(), N);
                continue;
            }
            const uchar* r0 = src.constScanLine(y0);
            const uchar* r1 = src.constScanLine(y1);
            // The row and column pairs may name the same pixel at an edge, in which case the blend
            // simply returns its value.
            const uchar *p00 = fetch(r0, x0), *p10 = fetch(r0, x1), *p01 = fetch(r1, x0), *p11 = fetch(r1, x1);
            for (int c = 0; c < N; ++c) {
                // Weights along a row add up to 256, so values 100 and 200 with weight 64 give 100
                // * 192 + 200 * 64 = 32000, which is 125 * 256. The division waits until both
                // directions are blended, so rounding happens once.
                const int top = p00[c] * (256 - wx) + p10[c] * wx;
                const int bottom = p01[c] * (256 - wx) + p11[c] * wx;
                // The combined weights add up to 65536; adding half of that before the shift
                // rounds to nearest. The largest sum, 255 * 65536 + 32768, fits an int.
                out[c] = static_cast<uchar>((top * (256 - wy) + bottom * wy + 32768) >> 16);
            }
        }
    };
}

// Blends the bits themselves and scales the result to an index from 0 to 15, one byte per pixel.
// The indices have meaning only with the colour ramp that MakeConversion builds alongside.
RowKernel MonoToSixteenLevels(const QImage& src, int background)
{
    return [&src, background](const double* u, const double* v, int width, uchar* out) {
        const int w = src.width(), h = src.height();
        const auto bit = [](const uchar* row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; };
        for (int i = 0; i < width; ++i) {
            int x0, x1, y0, y1, wx, wy;
            if (!Neighbours(u[i], w, x0, x1, wx) || !Neighbours(v[i], h, y0, y1, wy)) {
                out[i] = static_cast<uchar>(background);
                continue;
            }
            const uchar* r0 = src.constScanLine(y0);
            const uchar* r1 = src.constScanLine(y1);
            const int top = bit(r0, x0) * (256 - wx) + bit(r0, x1) * wx;
            const int bottom = bit(r1, x0) * (256 - wx) + bit(r1, x1) * wx;
            // Where set and clear bits weigh the same, the blend is 32768 and the index (32768 *
            // 15 + 32768) >> 16 = 8.
            out[i] = static_cast<uchar>(((top * (256 - wy) + bottom * wy) * 15 + 32768) >> 16);
        }
    };
}

// What a conversion makes of the source: the target depth and the kernel, or nothing when they do not fit.
struct Conversion
{
    int bits = 0;
    RowKernel kernel;
    // Left empty for true colour, in which case Resample sets no colour table.
    QList<QRgb> colours;
};

// Fills the result only when the code suits the source depth; otherwise it answers false and
// leaves the result as it was. The kernel keeps a reference to the source image and, for
// PaletteToRgb, a pointer into palette3, so the caller must hold both until the rows have run.
bool MakeConversion(const CDibImage& source, std::int32_t code, const std::vector<uchar>& palette3, Conversion& result)
{
    const QImage& src = source.GetQImage();
    const int bits = source.GetBitsPerPixel();
    const QList<QRgb> table = src.colorTable();
    // Opaque targets are filled with white outside the source, those with alpha with fully
    // transparent pixels.
    const std::array<uchar, 4> white{255, 255, 255, 255}, clear{0, 0, 0, 0};
    switch (code) {
    case KeepMono:
        if (bits != 1)
            return false;
        result = {1, NearestMono(src, BrightestIndex(table, 2)), table};
        return true;
    case KeepSixteen:
    case KeepPalette:
        if (bits != (code == KeepSixteen ? 4 : 8))
            return false;
        // Four-bit and eight-bit images share the one-byte kernel, since both hold one index per
        // byte here. Indices are copied and never blended, because a value between two indices can
        // be an unrelated colour.
        result = {bits, NearestBytes<1>(src, {static_cast<uchar>(BrightestIndex(table, 256))}), table};
        return true;
    case KeepRgb:
        if (bits != 24)
            return false;
        result = {24, NearestBytes<3>(src, white), {}};
        return true;
    case KeepRgba:
        if (bits != 32)
            return false;
        result = {32, NearestBytes<4>(src, clear), {}};
        return true;
    case MonoToSixteen: {
        // Both table entries are read below as the ends of the ramp, so a shorter table is
        // refused.
        if (bits != 1 || table.size() < 2)
            return false;
        QList<QRgb> levels;
        for (int i = 0; i < 16; ++i) {
            // Runs from the first colour at 0 to the second at 15, both reproduced exactly; the 7
            // rounds to nearest. Between 0 and 255, step 5 gives (255 * 5 + 7) / 15 = 85.
            const auto mix = [i](int a, int b) { return (a * (15 - i) + b * i + 7) / 15; };
            levels.push_back(qRgb(mix(qRed(table[0]), qRed(table[1])), mix(qGreen(table[0]), qGreen(table[1])),
                                  mix(qBlue(table[0]), qBlue(table[1]))));
        }
        // The brighter of the two source colours is at one end of the ramp, so the background
        // index is 0 or 15.
        result = {4, MonoToSixteenLevels(src, BrightestIndex(table, 2) == 0 ? 0 : 15), levels};
        return true;
    }
    case PaletteToRgb: {
        if (bits != 8 && bits != 4)
            return false;
        const uchar* lookup = palette3.data();
        result = {
            24,
            Bilinear<3>(src, white, [lookup](const uchar* row, int x) { return lookup + 3 * std::ptrdiff_t{row[x]}; }),
            {}};
        return true;
    }
    case RgbToRgb:
        if (bits != 24)
            return false;
        result = {24, Bilinear<3>(src, white, [](const uchar* row, std::ptrdiff_t x) { return row + 3 * x; }), {}};
        return true;
    case RgbaToRgba:
        if (bits != 32)
            return false;
        result = {32, Bilinear<4>(src, clear, [](const uchar* row, std::ptrdiff_t x) { return row + 4 * x; }), {}};
        return true;
    default:
        return false;
    }
}

// The conversion that keeps the source depth, for a resampling asked no questions.
std::int32_t KeepingConversion(int bits)
{
    switch (bits) {
    case 1:
        return KeepMono;
    case 4:
        return KeepSixteen;
    case 8:
        return KeepPalette;
    case 32:
        return KeepRgba;
    default:
        return KeepRgb;
    }
}

// The palette as three bytes per entry, in the byte order of RGB888.
std::vector<uchar> PaletteBytes(const QImage& src)
{
    // Holds 256 entries whatever the table's length, so that a lookup by any byte stays inside;
    // entries beyond the table are white.
    std::vector<uchar> bytes(std::size_t{256} * 3, 255);
    const QList<QRgb> table = src.colorTable();
    for (qsizetype i = 0; i < std::min<qsizetype>(256, table.size()); ++i) {
        bytes[3 * i] = static_cast<uchar>(qRed(table[i]));
        bytes[3 * i + 1] = static_cast<uchar>(qGreen(table[i]));
        bytes[3 * i + 2] = static_cast<uchar>(qBlue(table[i]));
    }
    return bytes;
}

struct WorldBox
{
    // The limits start inverted, so the first point added sets all four. A box with no points has
    // a negative extent, which Resample refuses.
    double xmin = HUGE_VAL, ymin = HUGE_VAL, xmax = -HUGE_VAL, ymax = -HUGE_VAL;
    void Add(double x, double y)
    {
        xmin = std::min(xmin, x);
        ymin = std::min(ymin, y);
        xmax = std::max(xmax, x);
        ymax = std::max(ymax, y);
    }
};

// Asks the pixel size and conversion, allocates the new image and runs the rows; the common tail of both
// resamplings.
krt::Ref<CDibImage> Resample(const CDibImage& source, const WorldBox& box, double minSize, double maxSize,
                             const std::function<RowMapping(double x0, double yTop, double size)>& makeMapping,
                             TRASF_OMO_INFO& info, IProgressWork* progress, IOmoTrasfControllWork* control,
                             krt::String* failure)
{
    // The negated comparison below refuses empty, inverted and NaN extents alike. A smallest size
    // still at its infinite starting value, meaning that no source pixel could be measured, is
    // refused there too.
    const double extentX = box.xmax - box.xmin, extentY = box.ymax - box.ymin;
    if (!(extentX > 0.0 && extentY > 0.0 && std::isfinite(extentX) && std::isfinite(extentY) && minSize > 0.0 &&
          std::isfinite(minSize) && std::isfinite(maxSize)))
        return Refuse(failure, "the calibration gives no usable image extent");
    // Without a control the finest source pixel size and the source's own depth are used. A
    // control may replace both, so they are checked again after it has answered.
    double size = minSize;
    std::int32_t code = KeepingConversion(source.GetBitsPerPixel());
    if (control && !control->AskNewImageInfo(minSize, maxSize, extentX, extentY,
                                             static_cast<std::int16_t>(source.GetBitsPerPixel()), &size, &code))
        return {};
    if (!(size > 0.0) || !std::isfinite(size))
        return Refuse(failure, "invalid pixel size");
    // The kernel may point into these bytes, so they stay in this scope until RunRows has joined
    // its workers.
    const std::vector<uchar> palette3 = PaletteBytes(source.GetQImage());
    Conversion conversion;
    if (!MakeConversion(source, code, palette3, conversion))
        return Refuse(failure, "the conversion does not fit the source image");
    // Rounding up covers the whole box: an extent of 10.2 at size 0.5 needs 20.4 columns and gets
    // 21.
    const double columns = std::ceil(extentX / size), rows = std::ceil(extentY / size);
    // Checked while still in floating point, since converting a huge or infinite value to an
    // integer would be undefined.
    if (!(columns < 1e9 && rows < 1e9))
        return Refuse(failure, "the new image is too large to allocate");
    krt::Ref<CDibImage> target =
        CDibImage::Allocate(static_cast<std::int64_t>(std::max(1.0, columns)),
                            static_cast<std::int64_t>(std::max(1.0, rows)), conversion.bits, failure);
    if (!target)
        return {};
    QImage& image = target->GetQImage();
    if (!conversion.colours.isEmpty())
        image.setColorTable(conversion.colours);
    // Moves in half a pixel from the box's left and upper edges to the first pixel's centre. What
    // rounding up added therefore hangs over on the right and at the bottom.
    const double x0 = box.xmin + size / 2.0, yTop = box.ymax - size / 2.0;
    if (!RunRows(image, makeMapping(x0, yTop, size), conversion.kernel, progress))
        return {};
    // Reports the centres of the lower-left and upper-right pixels and then the pixel size, taken
    // from the image's real dimensions and not from the box. Written just on success.
    info.v[0] = x0;
    info.v[1] = yTop - (image.height() - 1) * size;
    info.v[2] = x0 + (image.width() - 1) * size;
    info.v[3] = yTop;
    info.v[4] = size;
    target->SetGeoReference(CImageGeoReference::Upright(size, {x0, yTop}));
    return target;
}

} // namespace

// The parameters take world positions to source pixels, the direction the row mapping needs, so
// each target pixel finds its source directly. The inverse is wanted for its denominator, which
// shows where the image meets the vanishing line.
krt::Ref<CDibImage> image_transform_omo_pti_sparsi(const CDibImage& source, const krt::TOmographicParams& params,
                                                   TRASF_OMO_INFO& info, IProgressWork* progress,
                                                   IOmoTrasfControllWork* control, krt::String* failure)
{
    krt::TOmographicParams toWorld;
    if (!krt::OmographicParamsToInvParams(params, toWorld))
        return Refuse(failure, "the calibration cannot be inverted");
    const double w = source.GetWidth(), h = source.GetHeight();
    // Taken at the outer pixel edges, half a pixel beyond the centres, so that the box holds the
    // border pixels whole.
    const double corners[4][2] = {{-0.5, -0.5}, {w - 0.5, -0.5}, {w - 0.5, h - 0.5}, {-0.5, h - 0.5}};
    const double* b = toWorld.a;
    const auto denominator = [b](double px, double py) { return b[6] * px + b[7] * py + 1.0; };
    const double centreSign = denominator((w - 1) / 2.0, (h - 1) / 2.0) > 0.0 ? 1.0 : -1.0;
    bool focusInside = false;
    // The denominator is linear in the pixel position, so it keeps one sign over the whole image
    // if the four corners agree with the centre. With b[6] = -0.001, b[7] = 0 and 1601 columns,
    // the centre gives 0.2 and the right edge 1 - 1.6005 = -0.6005: the line crosses the image.
    for (const auto& c : corners)
        focusInside |= denominator(c[0], c[1]) * centreSign <= 0.0;

    // The world size of one source pixel, sampled over the image.
    double minSize = HUGE_VAL, maxSize = 0.0;
    // Measures the world distance to the next pixel along the row and down the column. Points on
    // or beyond the vanishing line are left out, as their sizes would mean nothing.
    const auto sampleSize = [&](double px, double py) {
        double x0, y0, x1, y1, x2, y2;
        if (denominator(px, py) * centreSign <= 0.0 || !krt::OmographicToWorld(params, px, py, x0, y0) ||
            !krt::OmographicToWorld(params, px + 1.0, py, x1, y1) ||
            !krt::OmographicToWorld(params, px, py + 1.0, x2, y2))
            return;
        for (double s : {std::hypot(x1 - x0, y1 - y0), std::hypot(x2 - x0, y2 - y0)}) {
            minSize = std::min(minSize, s);
            maxSize = std::max(maxSize, s);
        }
    };
    // A 5 by 5 lattice from the first pixel centre to the last, because under perspective the
    // pixel size changes across the image.
    for (int i = 0; i <= 4; ++i)
        for (int j = 0; j <= 4; ++j)
            sampleSize((w - 1) * i / 4.0, (h - 1) * j / 4.0);

    WorldBox box;
    double cx, cy;
    if (!krt::OmographicToWorld(params, (w - 1) / 2.0, (h - 1) / 2.0, cx, cy))
        return Refuse(failure, "the calibration cannot be inverted");
    // With the vanishing line inside the image the world extent has no bound, so the box becomes a
    // square around the world point of the image centre. Its half side is asked for, with four
    // image diagonals at the finest pixel size as the proposal.
    if (focusInside) {
        if (!std::isfinite(minSize))
            return Refuse(failure, "the calibration gives no usable image extent");
        double distance = minSize * std::hypot(w, h) * 4.0;
        if (!control || !control->AskFocusDistance(&distance) || !(distance > 0.0))
            return {};
        box.Add(cx - distance, cy - distance);
        box.Add(cx + distance, cy + distance);
    } else {
        for (const auto& c : corners) {
            double x, y;
            if (!krt::OmographicToWorld(params, c[0], c[1], x, y))
                return Refuse(failure, "the calibration cannot be inverted");
            box.Add(x, y);
        }
    }
    const double* a = params.a;
    // Target pixels behind the vanishing line see no part of the image.
    const double worldSign = (a[6] * cx + a[7] * cy + 1.0) > 0.0 ? 1.0 : -1.0;
    // Keeps just the pointer to the coefficients, so the parameters must stay in place until
    // Resample returns, which it does after all rows are finished.
    const auto makeMapping = [a, worldSign](double x0, double yTop, double size) -> RowMapping {
        return [a, worldSign, x0, yTop, size](int row, int width, double* u, double* v) {
            // Numerators and denominator are linear along the row: two sums a pixel and one division.
            const double y = yTop - row * size;
            const double nx = a[0] * x0 + a[1] * y + a[2], ny = a[3] * x0 + a[4] * y + a[5];
            const double d = a[6] * x0 + a[7] * y + 1.0;
            const double sx = a[0] * size, sy = a[3] * size, sd = a[6] * size;
            for (int i = 0; i < width; ++i) {
                const double den = d + sd * i;
                if (den * worldSign <= 0.0) {
                    // A position far outside any image, which makes the kernels write their
                    // background.
                    u[i] = v[i] = -1e9;
                    continue;
                }
                u[i] = (nx + sx * i) / den;
                v[i] = (ny + sy * i) / den;
            }
        };
    };
    return Resample(source, box, minSize, maxSize, makeMapping, info, progress, control, failure);
}

// Each cell has four corners in the arrays, at 4 * (i * count2 + j): first the one at its start,
// then one step along the second axis, one along the first, and both. All four arrays must
// therefore hold 4 * count1 * count2 entries.
krt::Ref<CDibImage> image_transform_omo_griglia(const CDibImage& source, int count1, int count2, double start1,
                                                double start2, double step1, double step2, const std::int32_t* pixelX,
                                                const std::int32_t* pixelY, const double* worldX, const double* worldY,
                                                TRASF_OMO_INFO& info, IProgressWork* progress,
                                                IOmoTrasfControllWork* control, krt::String* failure)
{
    if (count1 <= 0 || count2 <= 0 || !(step1 != 0.0) || !(step2 != 0.0) || !std::isfinite(step1) ||
        !std::isfinite(step2) || !std::isfinite(start1) || !std::isfinite(start2))
        return Refuse(failure, "the grid is empty");
    WorldBox box;
    box.Add(start1, start2);
    // The box sorts its limits itself, so negative steps work as well.
    box.Add(start1 + count1 * step1, start2 + count2 * step2);
    // The world size of a source pixel along each cell's edges.
    double minSize = HUGE_VAL, maxSize = 0.0;
    // Widened before multiplying, so that the product is not formed in int.
    const std::size_t cells = static_cast<std::size_t>(count1) * static_cast<std::size_t>(count2);
    for (std::size_t k = 0; k < cells; ++k) {
        const std::int32_t* px = pixelX + 4 * k;
        const std::int32_t* py = pixelY + 4 * k;
        // Corner 2 lies along the first axis from corner 0 and corner 1 along the second, matching
        // step1 and step2. A step of 10 over 40 pixels gives a size of 0.25.
        const double along1 = std::hypot(px[2] - px[0], py[2] - py[0]);
        const double along2 = std::hypot(px[1] - px[0], py[1] - py[0]);
        for (double s : {std::abs(step1) / along1, std::abs(step2) / along2})
            if (std::isfinite(s)) {
                minSize = std::min(minSize, s);
                maxSize = std::max(maxSize, s);
            }
    }
    // The captures copy the pointers and not the arrays, which must stay valid until Resample
    // returns.
    const auto makeMapping = [=](double x0, double yTop, double size) -> RowMapping {
        return [=](int row, int width, double* u, double* v) {
            const double y = yTop - row * size;
            // The cell along the second axis depends on y alone, so it is found once per row.
            // Centres that rounding up has placed beyond the grid are clamped to the outermost
            // cell and continue its mapping outwards.
            const int j = std::clamp(static_cast<int>(std::floor((y - start2) / step2)), 0, count2 - 1);
            for (int i = 0; i < width; ++i) {
                const double x = x0 + i * size;
                const int ci = std::clamp(static_cast<int>(std::floor((x - start1) / step1)), 0, count1 - 1);
                const std::size_t k = 4 * (static_cast<std::size_t>(ci) * count2 + j);
                // The position within the cell, 0 to 1 along each axis. Each fraction uses a
                // single world coordinate, so the cells are taken as upright rectangles in the
                // world.
                const double s = (x - worldX[k]) / (worldX[k + 2] - worldX[k]);
                const double t = (y - worldY[k]) / (worldY[k + 1] - worldY[k]);
                // The four weights add up to 1: with s = 0.25 and t = 0.5 they are 0.375, 0.375,
                // 0.125 and 0.125, in the order of the stored corners.
                const double w0 = (1 - s) * (1 - t), w1 = (1 - s) * t, w2 = s * (1 - t), w3 = s * t;
                u[i] = w0 * pixelX[k] + w1 * pixelX[k + 1] + w2 * pixelX[k + 2] + w3 * pixelX[k + 3];
                v[i] = w0 * pixelY[k] + w1 * pixelY[k + 1] + w2 * pixelY[k + 2] + w3 * pixelY[k + 3];
            }
        };
    };
    return Resample(source, box, minSize, maxSize, makeMapping, info, progress, control, failure);
}

} // namespace pix
