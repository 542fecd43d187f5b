// A 10,000 x 10,000 scan at 24 bits rectified through a projective calibration, on all cores.
#include "platform/image/ImageTransform.h"

#include <benchmark/benchmark.h>

#include <cmath>

namespace {

// Replies in code to what the transformation asks: no focus distance, the first size offered, and
// colour kept as RGB.
struct Answers final : pix::IOmoTrasfControllWork
{
    bool AskFocusDistance(double*) override { return false; }
    bool AskNewImageInfo(double minSize, double, double, double, std::int16_t, double* size,
                         std::int32_t* code) override
    {
        *size = minSize;
        *code = pix::RgbToRgb;
        return true;
    }
};

struct Progress final : pix::IProgressWork
{
    void StartProgress(int) override {}
    bool StepProgress(int) override { return true; }
    void EndProgress() override {}
};

// A slightly turned and tilted mapping at map coordinates, 0.1 m a pixel.
krt::TOmographicParams Calibration()
{
    // Before the division, the map point (e, n + 1000) falls on pixel (200, 150). The 10 in c and
    // s is pixels per metre, and the minus in a[4] makes rows run downwards as northing grows.
    const double e = 1500000.0, n = 5000000.0, c = 10.0 * std::cos(0.03), s = 10.0 * std::sin(0.03);
    krt::TOmographicParams p;
    p.a[0] = c, p.a[1] = s, p.a[3] = s, p.a[4] = -c;
    p.a[2] = 200.0 - c * e - s * (n + 1000.0);
    p.a[5] = 150.0 - s * e + c * (n + 1000.0);
    // The denominator is 1 + g(x - e) + h(y - n), so k0 is its constant term at the map origin: 1
    // - 1.5 + 10 = 9.5. Dividing all coefficients by k0 brings that term to 1, which is why only
    // eight are stored.
    const double g = 1e-6, h = -2e-6, k0 = 1.0 - g * e - h * n;
    for (int i = 0; i < 6; ++i)
        p.a[i] /= k0;
    p.a[6] = g / k0, p.a[7] = h / k0;
    return p;
}

void RectifyScan(benchmark::State& state)
{
    QImage picture(10000, 10000, QImage::Format_RGB888);
    for (int y = 0; y < picture.height(); ++y) {
        uchar* row = picture.scanLine(y);
        // Counts bytes, not pixels: three to a pixel, 30,000 to a row.
        for (int x = 0; x < 3 * picture.width(); ++x)
            row[x] = static_cast<uchar>((x * 7 + y * 13) & 0xFF);
    }
    const krt::Ref<pix::CDibImage> scan = pix::CDibImage::Create(std::move(picture));
    const krt::TOmographicParams calibration = Calibration();
    Answers answers;
    Progress progress;
    for (auto _ : state) {
        pix::TRASF_OMO_INFO info;
        krt::Ref<pix::CDibImage> result =
            pix::image_transform_omo_pti_sparsi(*scan, calibration, info, &progress, &answers);
        if (!result) {
            state.SkipWithError("rectification failed");
            break;
        }
        state.counters["width"] = result->GetWidth();
        state.counters["height"] = result->GetHeight();
        benchmark::DoNotOptimize(result->GetQImage().constBits());
    }
}
// Wall-clock time, because the work is spread over the cores and the CPU time of the calling
// thread would not show it.
BENCHMARK(RectifyScan)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(3);

} // namespace
