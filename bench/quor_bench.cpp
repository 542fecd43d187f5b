// quor-bench: the figures a surveyor feels on a large drawing, at 10,000, 100,000 and 1,000,000 entities.
//
// The drawing is a survey mix written here as DXF (R12): of every 20 entities 8 lines, 5 points, 3 texts, 2
// polylines of 8 vertices, 1 circle or arc and 1 block insert, at map coordinates, one entity to 100 square
// metres whatever the count, so that a window of a given size always holds as many of them. The view is 1600 x
// 1000 raster pixels with the command line, the dynamic input and the property palette present, and events take
// the real road through the view and the operations.
//
// Machines differ, so two floors are measured in the same run and every figure is also given as a multiple of
// them (the counters xT and xL): T, reading the file and converting its numbers with from_chars and nothing
// else; L, a million 2-pixel lines through one batched QPainter::drawLines.
//
//   build/bin/quor-bench --size=N    only the drawing of N entities (default: all three)
//
// Without $DISPLAY (or a Wayland one) the run is offscreen; the context line qt_platform names the window system.
#include "core/CQUOR.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "core/io/DrawingFiles.h"
#include "core/io/FaultMessages.h"
#include "palette/window/CDlgPropertyEx.h"
#include "platform/exchange/DxfEntryPoints.h"
#include "platform/geometry/WndVpt.h"
#include "platform/model/core/CoreLife.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/window/GInput.h"
#include "platform/window/GSurface.h"
#include "prompt/cmdline/CDlgPrompt.h"
#include "select/snap/SnapKinds.h"
#include "support/Drafting.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <benchmark/benchmark.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QLineF>
#include <QtGui/QImage>
#include <QtGui/QPainter>
#include <QtWidgets/QApplication>

#include <sys/resource.h>
#include <unistd.h>

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <numbers>
#include <random>
#include <string>
#include <vector>

namespace {

constexpr double kEast = 512'000.0;
constexpr double kNorth = 4'830'000.0;
constexpr int kSurveyViewWidth = 1600;
constexpr int kSurveyViewHeight = 1000;
constexpr int kPaneHeight = 120;
constexpr int kPaletteWidth = 300;
constexpr double kNear = 200.0; // the width of the window "near" shows, in metres

std::vector<std::int64_t> g_sizes = {10'000, 100'000, 1'000'000};

double Side(std::int64_t count)
{
    return 10.0 * std::sqrt(static_cast<double>(count));
}

// --- the survey drawing

class CDxfWriter
{
public:
    void Code(int code, std::string_view value)
    {
        Number(code);
        m_text.append(value);
        m_text.push_back('\n');
    }
    void Code(int code, int value)
    {
        Number(code);
        Number(value);
    }
    void Code(int code, double value)
    {
        Number(code);
        char buffer[48];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value, std::chars_format::fixed, 4).ptr;
        m_text.append(buffer, end);
        m_text.push_back('\n');
    }
    void Point(double x, double y, double z = 0.0, int code = 10)
    {
        Code(code, x);
        Code(code + 10, y);
        Code(code + 20, z);
    }
    const std::string& Text() const { return m_text; }

private:
    void Number(int value)
    {
        char buffer[16];
        const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
        m_text.append(buffer, end);
        m_text.push_back('\n');
    }
    std::string m_text;
};

void WritePreamble(CDxfWriter& out, double side)
{
    static constexpr std::pair<std::string_view, int> kLayers[] = {
        {"0", 7}, {"CONFINI", 1}, {"PUNTI", 2}, {"QUOTE", 3}, {"CURVE", 4}, {"POZZETTI", 5}, {"ALBERI", 6}};
    out.Code(0, "SECTION");
    out.Code(2, "HEADER");
    out.Code(9, "$ACADVER");
    out.Code(1, "AC1009");
    out.Code(9, "$EXTMIN");
    out.Point(kEast, kNorth);
    out.Code(9, "$EXTMAX");
    out.Point(kEast + side, kNorth + side);
    out.Code(0, "ENDSEC");
    out.Code(0, "SECTION");
    out.Code(2, "TABLES");
    out.Code(0, "TABLE");
    out.Code(2, "LAYER");
    out.Code(70, static_cast<int>(std::size(kLayers)));
    for (const auto& [name, colour] : kLayers) {
        out.Code(0, "LAYER");
        out.Code(2, name);
        out.Code(70, 0);
        out.Code(62, colour);
        out.Code(6, "CONTINUOUS");
    }
    out.Code(0, "ENDTAB");
    out.Code(0, "ENDSEC");
    out.Code(0, "SECTION");
    out.Code(2, "BLOCKS");
    out.Code(0, "BLOCK");
    out.Code(8, "0");
    out.Code(2, "ALBERO");
    out.Code(70, 0);
    out.Point(0.0, 0.0);
    out.Code(3, "ALBERO");
    out.Code(0, "CIRCLE");
    out.Code(8, "0");
    out.Point(0.0, 0.0);
    out.Code(40, 1.5);
    out.Code(0, "LINE");
    out.Code(8, "0");
    out.Point(-2.0, 0.0);
    out.Point(2.0, 0.0, 0.0, 11);
    out.Code(0, "LINE");
    out.Code(8, "0");
    out.Point(0.0, -2.0);
    out.Point(0.0, 2.0, 0.0, 11);
    out.Code(0, "ENDBLK");
    out.Code(8, "0");
    out.Code(0, "ENDSEC");
    out.Code(0, "SECTION");
    out.Code(2, "ENTITIES");
}

void WriteEntity(CDxfWriter& out, std::int64_t index, double side, std::mt19937_64& random)
{
    std::uniform_real_distribution<double> unit(0.0, 1.0), turn(-0.5, 0.5);
    double x = kEast + unit(random) * side, y = kNorth + unit(random) * side;
    const double z = 100.0 + 50.0 * unit(random);
    double heading = unit(random) * 2.0 * std::numbers::pi;
    const std::int64_t slot = index % 20;
    if (slot < 8) {
        const double length = 2.0 + 28.0 * unit(random);
        out.Code(0, "LINE");
        out.Code(8, "CONFINI");
        out.Point(x, y);
        out.Point(x + length * std::cos(heading), y + length * std::sin(heading), 0.0, 11);
    } else if (slot < 13) {
        out.Code(0, "POINT");
        out.Code(8, "PUNTI");
        out.Point(x, y, z);
    } else if (slot < 16) {
        char height[32];
        std::snprintf(height, sizeof height, "%.2f", z);
        out.Code(0, "TEXT");
        out.Code(8, "QUOTE");
        out.Point(x, y);
        out.Code(40, 1.0);
        out.Code(1, height);
    } else if (slot < 18) {
        out.Code(0, "POLYLINE");
        out.Code(8, "CURVE");
        out.Code(66, 1);
        out.Point(0.0, 0.0);
        out.Code(70, 0);
        for (int vertex = 0; vertex < 8; ++vertex) {
            out.Code(0, "VERTEX");
            out.Code(8, "CURVE");
            out.Point(x, y);
            heading += turn(random);
            x += 6.0 * std::cos(heading);
            y += 6.0 * std::sin(heading);
        }
        out.Code(0, "SEQEND");
        out.Code(8, "CURVE");
    } else if (slot == 19) {
        out.Code(0, "INSERT");
        out.Code(8, "ALBERI");
        out.Code(2, "ALBERO");
        out.Point(x, y);
    } else {
        const bool circle = index % 40 == 18;
        out.Code(0, circle ? "CIRCLE" : "ARC");
        out.Code(8, "POZZETTI");
        out.Point(x, y);
        out.Code(40, 0.5 + 4.0 * unit(random));
        if (!circle) {
            out.Code(50, heading * 180.0 / std::numbers::pi / 2.0);
            out.Code(51, 270.0);
        }
    }
}

// The drawing of `count` entities, written once per run into the temporary folder.
const std::filesystem::path& SurveyFile(std::int64_t count)
{
    static std::map<std::int64_t, std::filesystem::path> written;
    auto [at, made] = written.try_emplace(count);
    if (made) {
        at->second = std::filesystem::temp_directory_path() / ("quor_bench_survey_" + std::to_string(count) + ".dxf");
        CDxfWriter out;
        const double side = Side(count);
        std::mt19937_64 random(1);
        WritePreamble(out, side);
        for (std::int64_t i = 0; i < count; ++i)
            WriteEntity(out, i, side, random);
        out.Code(0, "ENDSEC");
        out.Code(0, "EOF");
        std::ofstream(at->second, std::ios::binary)
            .write(out.Text().data(), static_cast<std::streamsize>(out.Text().size()));
    }
    return at->second;
}

// --- the floors, kept per size (T) and once (L) for the counters

std::map<std::int64_t, double> g_floorT; // seconds
double g_floorL = 0.0;                   // seconds

double Seconds(std::chrono::steady_clock::duration d)
{
    return std::chrono::duration<double>(d).count();
}

// Reads the file and converts each of its numbers with from_chars; the count of numbers keeps it honest.
std::int64_t ReadNumbers(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::string text(std::filesystem::file_size(path), '\0');
    in.read(text.data(), static_cast<std::streamsize>(text.size()));
    std::int64_t numbers = 0;
    const char* p = text.data();
    const char* const end = p + text.size();
    bool value = false; // lines alternate: group code, value
    while (p < end) {
        const char* eol = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
        if (!eol)
            eol = end;
        if (value) {
            double number = 0.0;
            if (std::from_chars(p, eol, number).ec == std::errc())
                ++numbers;
        } else {
            int code = 0;
            if (std::from_chars(p, eol, code).ec == std::errc())
                ++numbers;
        }
        value = !value;
        p = eol + 1;
    }
    return numbers;
}

void FloorT(benchmark::State& state)
{
    const std::filesystem::path& path = SurveyFile(state.range(0));
    double best = 1e30;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(ReadNumbers(path));
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    g_floorT[state.range(0)] = best;
    state.counters["MB"] = static_cast<double>(std::filesystem::file_size(path)) / 1e6;
}

void FloorL(benchmark::State& state)
{
    QImage image(kSurveyViewWidth, kSurveyViewHeight, QImage::Format_ARGB32_Premultiplied);
    std::vector<QLineF> lines;
    lines.reserve(1'000'000);
    std::mt19937 random(3);
    std::uniform_real_distribution<double> x(0.0, kSurveyViewWidth - 3), y(0.0, kSurveyViewHeight - 3),
        angle(0.0, 6.283);
    for (int i = 0; i < 1'000'000; ++i) {
        const QPointF a(x(random), y(random));
        const double t = angle(random);
        lines.emplace_back(a, a + QPointF(2.0 * std::cos(t), 2.0 * std::sin(t)));
    }
    double best = 1e30;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        image.fill(Qt::black);
        QPainter painter(&image);
        painter.setPen(QPen(Qt::white, 0));
        painter.drawLines(lines.data(), static_cast<int>(lines.size()));
        painter.end();
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(seconds);
        best = std::min(best, seconds);
    }
    g_floorL = best;
}

// The figure of one iteration as multiples of the floors: T of the drawing of the same size, and L.
void Floors(benchmark::State& state, double seconds)
{
    if (const auto t = g_floorT.find(state.range(0)); t != g_floorT.end())
        state.counters["xT"] = seconds / t->second;
    if (g_floorL > 0.0)
        state.counters["xL"] = seconds / g_floorL;
}

// Runs the timed step each iteration, then the untimed check of what it did (null when it did what the user
// asked, else what went wrong, which ends the benchmark with an error); reports the mean time of the step as
// multiples of the floors.
template <class Step, class Check>
void Measure(benchmark::State& state, Step step, Check check)
{
    double total = 0.0;
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        step();
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(seconds);
        total += seconds;
        if (const char* fault = check()) {
            state.SkipWithError(fault);
            return;
        }
    }
    if (state.iterations() > 0)
        Floors(state, total / static_cast<double>(state.iterations()));
}

template <class Step>
void Measure(benchmark::State& state, Step step)
{
    Measure(state, step, [] { return static_cast<const char*>(nullptr); });
}

// --- the document in its view

// The drafting fixture grown to the surveyor's screen: a 1600 x 1000 view with the command line under it, the
// property palette beside it and the dynamic input on, the survey drawing loaded through the document's reader.
class CSurveyScene final : public qor::test::Drafting
{
public:
    explicit CSurveyScene(std::int64_t count) : m_count(count)
    {
        SetUp();
        CSystemVars::GetInstance().SetDynamicInput(true);
        QWidget& frame = *View().parentWidget();
        frame.resize(kSurveyViewWidth + kPaletteWidth, kSurveyViewHeight + kPaneHeight);
        View().setGeometry(0, 0, kSurveyViewWidth, kSurveyViewHeight);
        CommandLine().GetPane()->setGeometry(0, kSurveyViewHeight, kSurveyViewWidth, kPaneHeight);
        // The palette follows the current document as the host's does: shown, and told which one it is (a hidden
        // palette, or one that never heard of the document, shows nothing and costs nothing).
        CDlgPropertyEx* palette = CCoolDialogBarProperty::Create(&frame);
        if (palette) {
            palette->setGeometry(kSurveyViewWidth, 0, kPaletteWidth, kSurveyViewHeight + kPaneHeight);
            palette->show();
            palette->OnCurrentCadChange(&Doc(), true, false); // the document was made current before it
        }
        QCoreApplication::processEvents();
        qor::CFileDXFReaderErrorDesc error;
        if (!LoadDXF(Doc(), SurveyFile(count).string().c_str(), 0, error))
            m_fault = "the survey drawing did not load";
        else if (View().width() != kSurveyViewWidth || View().height() != kSurveyViewHeight ||
                 View().Surface().Front().size() != QSize(kSurveyViewWidth, kSurveyViewHeight))
            m_fault = "the view is not 1600 x 1000 pixels";
        else if (!palette || !palette->isVisible() || palette->GetDocument() != &Doc())
            m_fault = "the palette does not show the drawing";
        else if (!CSystemVars::GetInstance().HasDynamicInput())
            m_fault = "the dynamic input is off";
        Extents();
        View().SetKeyboardFocus();
    }
    ~CSurveyScene() override { TearDown(); }
    void TestBody() override {}

    // Null when the scene is what the figures claim, else what is missing.
    const char* Fault() const { return m_fault; }
    std::int64_t Count() const { return m_count; }
    double SideOf() const { return Side(m_count); }
    krt::geom::PNT_3D Centre() const { return {kEast + SideOf() / 2, kNorth + SideOf() / 2, 0.0}; }

    void Paint()
    {
        View().RedrawView();
        Complete();
    }
    void Settle()
    {
        QCoreApplication::processEvents();
        Complete();
    }
    // The pending paint, and the slices after it of a draw that ran out of time, until the picture is complete.
    void Complete()
    {
        do
            View().UpdateWindow();
        while (View().GetViewDrawMgr()->IsDrawInterrupted());
    }
    // The whole drawing, with a margin of empty map around it where a selection window can start.
    void Extents()
    {
        const double margin = SideOf() * 0.05;
        ZoomRegion(View(), krt::geom::RECT_2D(kEast - margin, kNorth - margin, kEast + SideOf() + margin,
                                              kNorth + SideOf() + margin));
        Paint();
    }
    void Near()
    {
        const krt::geom::PNT_3D c = Centre();
        const double h = kNear * kSurveyViewHeight / kSurveyViewWidth;
        ZoomRegion(View(), krt::geom::RECT_2D(c.x - kNear / 2, c.y - h / 2, c.x + kNear / 2, c.y + h / 2));
        Paint();
    }
    QPoint CentrePixel() const { return {kSurveyViewWidth / 2, kSurveyViewHeight / 2}; }
    // Whether the picture kept shows the drawing: at extents or near, at least a hundredth of it is lit.
    bool Shown() const
    {
        const QImage picture = View().Surface().Front().convertToFormat(QImage::Format_RGB32);
        const QRgb background = picture.pixel(0, 0);
        std::int64_t lit = 0;
        for (int y = 0; y < picture.height(); ++y) {
            const auto* row = reinterpret_cast<const QRgb*>(picture.constScanLine(y));
            lit += std::count_if(row, row + picture.width(), [background](QRgb pixel) { return pixel != background; });
        }
        return lit * 100 >= static_cast<std::int64_t>(picture.width()) * picture.height();
    }

    using Drafting::Click;
    using Drafting::CommandLine;
    using Drafting::Doc;
    using Drafting::Esc;
    using Drafting::History;
    using Drafting::MoveToPixel;
    using Drafting::Pixel;
    using Drafting::Table;
    using Drafting::Transactions;
    using Drafting::Type;
    using Drafting::Undo;
    using Drafting::View;

private:
    std::int64_t m_count;
    const char* m_fault = nullptr;
};

// One scene at a time, kept while the benchmarks of its size run one after the other.
std::unique_ptr<CSurveyScene> g_scene;

void ReleaseScene()
{
    g_scene.reset();
}

CSurveyScene& Scene(benchmark::State& state)
{
    if (!g_scene || g_scene->Count() != state.range(0)) {
        g_scene.reset();
        g_scene = std::make_unique<CSurveyScene>(state.range(0));
    }
    if (const char* fault = g_scene->Fault())
        state.SkipWithError(fault);
    return *g_scene;
}

// --- the file

krt::Ref<qor::CData> NewDocument()
{
    static const bool started = (qor::initCore(), true);
    (void)started;
    krt::Ref<qor::CData> data = qor::CData::Create("bench", nullptr, nullptr, nullptr);
    data->GetDrawingManager().AddDrawing(0, "Grafica", true, false, true, false);
    return data;
}

void LoadDxf(benchmark::State& state)
{
    const std::filesystem::path& path = SurveyFile(state.range(0));
    double total = 0.0;
    for (auto _ : state) {
        krt::Ref<qor::CData> data = NewDocument();
        const auto start = std::chrono::steady_clock::now();
        qor::CACADSystemVars vars;
        qor::CFileDXFReaderErrorDesc error;
        qor::CFileReaderMessageLoggerEmpty logger;
        if (!qor::LoadDXF(*data, vars, qor::CFileStdLib(path, qor::CFileStdLib::modeRead), 0, error, logger))
            state.SkipWithError(qor::ReadErrorMessage(error).c_str());
        const double seconds = Seconds(std::chrono::steady_clock::now() - start);
        state.SetIterationTime(seconds);
        total += seconds;
        data = nullptr; // the teardown of the document is not the reader's time
    }
    Floors(state, total / static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1)));
}

void SaveDxf(benchmark::State& state)
{
    CSurveyScene& scene = Scene(state);
    const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("quor_bench_saved_" + std::to_string(state.range(0)) + ".dxf");
    qor::enumWriteDxfResult result = qor::enumWriteDxfResult::wdxfOk;
    Measure(
        state, [&] { result = SaveDXF(scene.Doc(), path.string().c_str(), qor::enumDxfVersion::dxf2018, 0); },
        [&] { return result == qor::enumWriteDxfResult::wdxfOk ? nullptr : "the drawing was not saved"; });
    std::filesystem::remove(path);
}

// --- the picture

void Redraw(benchmark::State& state, bool near)
{
    CSurveyScene& scene = Scene(state);
    near ? scene.Near() : scene.Extents();
    if (!scene.Shown())
        state.SkipWithError("the picture is empty");
    Measure(state, [&] { scene.Paint(); });
    if (!scene.Shown())
        state.SkipWithError("the redrawn picture is empty");
}

// Wheel steps at the centre, out and in by turns (in and out near). A step in and a step out do not cancel
// (1.37 by 0.63), so the window is put back after each step, untimed, lest it drift away.
void Wheel(benchmark::State& state, bool near)
{
    CSurveyScene& scene = Scene(state);
    near ? scene.Near() : scene.Extents();
    const krt::geom::RECT_2D window = scene.View().GetWndVpt()->GetWindowRect();
    int notch = near ? 1 : -1;
    Measure(
        state,
        [&] {
            krt::GInput::Wheel(scene.View(), scene.CentrePixel(), 120 * notch);
            scene.Settle();
        },
        [&] {
            notch = -notch;
            const bool zoomed = !(scene.View().GetWndVpt()->GetWindowRect() == window);
            ZoomRegion(scene.View(), window);
            scene.Paint();
            return zoomed ? nullptr : "the wheel did not zoom";
        });
}

void RedrawExtents(benchmark::State& state)
{
    Redraw(state, false);
}
void WheelExtents(benchmark::State& state)
{
    Wheel(state, false);
}
void RedrawNear(benchmark::State& state)
{
    Redraw(state, true);
}
void WheelNear(benchmark::State& state)
{
    Wheel(state, true);
}

// The middle button held down and the mouse moved by 20 pixels, to and fro, one pan step a move.
void PanNear(benchmark::State& state)
{
    CSurveyScene& scene = Scene(state);
    scene.Near();
    const QPoint centre = scene.CentrePixel();
    krt::GInput::Move(scene.View(), centre);
    krt::GInput::Press(scene.View(), centre, Qt::MiddleButton);
    scene.Settle();
    const krt::geom::RECT_2D before = scene.View().GetWndVpt()->GetWindowRect();
    int i = 0;
    Measure(
        state,
        [&] {
            krt::GInput::Move(scene.View(), centre + QPoint(++i % 2 == 0 ? 0 : 20, 0));
            scene.Settle();
        },
        [&] {
            const double moved = scene.View().GetWndVpt()->GetWindowRect().xmin - before.xmin;
            return i % 2 == 0 || moved != 0.0 ? nullptr : "the view did not pan";
        });
    krt::GInput::Release(scene.View(), centre, Qt::MiddleButton);
    scene.Settle();
}

// --- the line command with every running snap on

// Every kind of running snap, from the end point to the nearest point.
constexpr std::uint32_t kAllSnaps = [] {
    std::uint32_t bits = 0;
    for (auto kind = static_cast<std::uint32_t>(SnapKind::EndPoint);
         kind <= static_cast<std::uint32_t>(SnapKind::Nearest); ++kind)
        bits |= SnapBit(static_cast<SnapKind>(kind));
    return bits;
}();

void LineMouseMove(benchmark::State& state, bool near)
{
    CSurveyScene& scene = Scene(state);
    near ? scene.Near() : scene.Extents();
    scene.Doc().SetOSnapper(true, kAllSnaps);
    scene.Type("_line⏎");
    scene.Click(scene.Centre());
    if (scene.History().empty())
        state.SkipWithError("the line command did not start");
    const QPoint centre = scene.CentrePixel();
    int i = 0;
    Measure(state, [&] {
        ++i;
        scene.MoveToPixel(centre + QPoint(40 + (i * 37) % 300, 30 + (i * 53) % 200));
        scene.Complete();
    });
    scene.Esc();
    scene.Esc();
    scene.Doc().SetOSnapper(false, 0);
    scene.Paint();
}

void LineMoveNear(benchmark::State& state)
{
    LineMouseMove(state, true);
}
void LineMoveExtents(benchmark::State& state)
{
    LineMouseMove(state, false);
}

// --- one entity drawn near, and undone

// Types a line of a few metres from the centre of the near window.
class CLineNear
{
public:
    explicit CLineNear(CSurveyScene& scene) : m_scene(scene), m_before(scene.Table().GetNoEnts())
    {
        scene.Near();
        const krt::geom::PNT_3D c = scene.Centre();
        std::snprintf(m_typed, sizeof m_typed, "_line⏎%.3f,%.3f⏎@3,2⏎⏎", c.x, c.y);
        m_middle = {c.x + 1.5, c.y + 1.0, 0.0};
    }
    void Draw()
    {
        m_scene.Type(m_typed);
        m_scene.Complete();
    }
    void Undo()
    {
        m_scene.Undo();
        m_scene.Complete();
    }
    // Picks the line drawn last at its middle, as a user erases what he has just drawn.
    void Erase()
    {
        m_erased = m_scene.Table().GetLast();
        m_scene.Type("_erase⏎");
        m_scene.Click(m_middle);
        m_scene.Type("⏎");
        m_scene.Complete();
    }
    bool Drawn() const { return m_scene.Table().GetNoEnts() == m_before + 1; }
    bool Undone() const { return m_scene.Table().GetNoEnts() == m_before; }
    bool Erased() const { return Undone() && m_scene.Table().GetLast() != m_erased; }

private:
    CSurveyScene& m_scene;
    std::uint32_t m_before;
    char m_typed[128];
    krt::geom::PNT_3D m_middle;
    const qor::CEnt* m_erased = nullptr;
};

void DrawOneNear(benchmark::State& state)
{
    CLineNear line(Scene(state));
    Measure(
        state, [&] { line.Draw(); },
        [&] {
            const bool drawn = line.Drawn();
            line.Undo();
            return drawn ? nullptr : "the line was not drawn";
        });
}

void UndoOneNear(benchmark::State& state)
{
    CLineNear line(Scene(state));
    line.Draw();
    Measure(
        state, [&] { line.Undo(); },
        [&] {
            const bool undone = line.Undone();
            line.Draw();
            return undone && line.Drawn() ? nullptr : "the line was not undone";
        });
    line.Undo();
}

void EraseOneNear(benchmark::State& state)
{
    CLineNear line(Scene(state));
    line.Draw();
    Measure(
        state, [&] { line.Erase(); },
        [&] {
            const bool erased = line.Erased();
            line.Undo();
            return erased && line.Drawn() ? nullptr : "the line was not erased";
        });
    line.Undo();
}

// --- a tenth of the drawing: window-selected, moved, undone, deselected

// The window of a tenth of the drawing from its lower left corner, begun on the empty margin.
void SelectTenth(CSurveyScene& scene)
{
    const double tenth = scene.SideOf() / std::sqrt(10.0);
    const double margin = scene.SideOf() * 0.02;
    scene.Click({kEast - margin, kNorth - margin, 0.0});
    scene.Click({kEast + tenth, kNorth + tenth, 0.0});
}

void SelectionCycle(benchmark::State& state)
{
    CSurveyScene& scene = Scene(state);
    scene.Extents();
    double select = 0.0, move = 0.0, undo = 0.0, deselect = 0.0, selected = 0.0, cycles = 0.0;
    for (auto _ : state) {
        auto start = std::chrono::steady_clock::now();
        SelectTenth(scene);
        scene.Complete();
        select += Seconds(std::chrono::steady_clock::now() - start);
        selected = static_cast<double>(GetSelectedEntCollection(scene.Doc()).GetNoEnts());

        const std::size_t steps = scene.Transactions().GetNoUndo();

        start = std::chrono::steady_clock::now();
        scene.Type("_move⏎0,0⏎5,5⏎");
        scene.Complete();
        move += Seconds(std::chrono::steady_clock::now() - start);
        const bool moved = scene.Transactions().GetNoUndo() == steps + 1;

        start = std::chrono::steady_clock::now();
        scene.Undo();
        scene.Complete();
        undo += Seconds(std::chrono::steady_clock::now() - start);
        const bool undone = scene.Transactions().GetNoUndo() == steps;

        SelectTenth(scene);
        start = std::chrono::steady_clock::now();
        scene.Esc();
        scene.Complete();
        deselect += Seconds(std::chrono::steady_clock::now() - start);
        const bool deselected = GetSelectedEntCollection(scene.Doc()).IsEmpty();
        state.SetIterationTime(select + move + undo + deselect - cycles);
        cycles = select + move + undo + deselect;

        if (selected == 0.0 || !moved || !undone || !deselected) {
            state.SkipWithError(selected == 0.0 ? "nothing was selected"
                                : !moved        ? "the selection was not moved"
                                : !undone       ? "the move was not undone"
                                                : "the selection was not cleared");
            return;
        }
    }
    const double n = static_cast<double>(std::max<benchmark::IterationCount>(state.iterations(), 1));
    const auto t = g_floorT.find(state.range(0));
    const double floorT = t != g_floorT.end() ? t->second : 0.0;
    state.counters["selected"] = selected;
    for (const auto& [name, seconds] : {std::pair{"select", select}, std::pair{"move", move}, std::pair{"undo", undo},
                                        std::pair{"deselect", deselect}}) {
        state.counters[std::string(name) + "_ms"] = seconds / n * 1e3;
        if (floorT > 0.0)
            state.counters[std::string(name) + "_xT"] = seconds / n / floorT;
    }
}

void DragSelection(benchmark::State& state)
{
    CSurveyScene& scene = Scene(state);
    scene.Extents();
    SelectTenth(scene);
    const std::uint32_t selected = GetSelectedEntCollection(scene.Doc()).GetNoEnts();
    state.counters["selected"] = static_cast<double>(selected);
    if (selected == 0)
        state.SkipWithError("nothing was selected");
    scene.Type("_move⏎");
    scene.Click({kEast, kNorth, 0.0});
    const QPoint from = scene.Pixel({kEast, kNorth, 0.0});
    int i = 0;
    Measure(state, [&] {
        ++i;
        scene.MoveToPixel(from + QPoint(20 + (i * 7) % 60, -20 - (i * 11) % 60));
        scene.Complete();
    });
    scene.Esc();
    scene.Esc();
    scene.Esc();
    scene.Paint();
}

// The process's peak resident memory once the drawing is open and every figure above has been taken.
void PeakMemory(benchmark::State& state)
{
    Scene(state);
    rusage usage{};
    for (auto _ : state) {
        getrusage(RUSAGE_SELF, &usage);
        state.SetIterationTime(1e-9);
    }
    state.counters["peak_MB"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
}

// --- registration: the floors first, then every figure of one size before the next

benchmark::internal::Benchmark* Register(const char* name, void (*function)(benchmark::State&), std::int64_t size,
                                         benchmark::TimeUnit unit)
{
    return benchmark::RegisterBenchmark(name, function)->Args({size})->Unit(unit)->UseManualTime();
}

void RegisterAll()
{
    for (const std::int64_t size : g_sizes)
        Register("FloorT", FloorT, size, benchmark::kMillisecond);
    benchmark::RegisterBenchmark("FloorL", FloorL)->Unit(benchmark::kMillisecond)->UseManualTime();
    for (const std::int64_t size : g_sizes) {
        Register("LoadDXF", LoadDxf, size, benchmark::kMillisecond);
        Register("SaveDXF", SaveDxf, size, benchmark::kMillisecond);
        Register("RedrawExtents", RedrawExtents, size, benchmark::kMillisecond);
        Register("WheelExtents", WheelExtents, size, benchmark::kMillisecond);
        Register("RedrawNear", RedrawNear, size, benchmark::kMillisecond);
        Register("WheelNear", WheelNear, size, benchmark::kMillisecond);
        Register("PanNear", PanNear, size, benchmark::kMillisecond);
        Register("LineMoveNear", LineMoveNear, size, benchmark::kMicrosecond);
        Register("LineMoveExtents", LineMoveExtents, size, benchmark::kMillisecond);
        Register("DrawOneNear", DrawOneNear, size, benchmark::kMillisecond);
        Register("EraseOneNear", EraseOneNear, size, benchmark::kMillisecond);
        Register("UndoOneNear", UndoOneNear, size, benchmark::kMillisecond);
        Register("SelectionCycle", SelectionCycle, size, benchmark::kMillisecond);
        Register("DragSelection", DragSelection, size, benchmark::kMillisecond);
        Register("PeakMemory", PeakMemory, size, benchmark::kMillisecond)->Iterations(1);
    }
}

} // namespace

int main(int argc, char** argv)
{
    // The process keeps its settings and files in a folder of its own, never the user's configuration.
    std::string root = (std::filesystem::temp_directory_path() / "quor-bench-XXXXXX").string();
    if (!mkdtemp(root.data()))
        return 1;
    std::filesystem::create_directories(std::filesystem::path(root) / "config");
    std::filesystem::create_directories(std::filesystem::path(root) / "tmp");
    setenv("XDG_CONFIG_HOME", (std::filesystem::path(root) / "config").c_str(), 1);
    setenv("TMPDIR", (std::filesystem::path(root) / "tmp").c_str(), 1);
    setenv("HOME", root.c_str(), 1);
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY"))
        setenv("QT_QPA_PLATFORM", "offscreen", 0);

    // --size=N keeps one drawing; the rest of the arguments are Google Benchmark's.
    std::vector<char*> rest;
    for (int i = 0; i < argc; ++i) {
        if (std::strncmp(argv[i], "--size=", 7) == 0)
            g_sizes = {std::stoll(argv[i] + 7)};
        else
            rest.push_back(argv[i]);
    }
    int count = static_cast<int>(rest.size());
    {
        QApplication application(argc, argv);
        // Typed figures depend on the window system: on a display every key the command line echoes is flushed
        // to the server, offscreen it is not. The run says which one it had, so that two runs are compared fairly.
        benchmark::AddCustomContext("qt_platform", QApplication::platformName().toStdString());
        benchmark::Initialize(&count, rest.data());
        RegisterAll();
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        ReleaseScene();
    }
    std::error_code ignored;
    std::filesystem::remove_all(root, ignored);
    return 0;
}
