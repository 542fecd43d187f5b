// The random driver: on a drawing that holds every kind of entity it works the real view, the command line,
// the dynamic input, the palette and the dialogs as a careless user would, with any command, keyword, click,
// key, undo and redo at any moment, absurd numbers, a host that vetoes, tilted user systems, and views and
// documents opened, worked in and closed. After every step the entities have finite coordinates and the views
// keep what a regeneration would give; every undo and redo met at the prompt gives back the entities and the
// tables as they were there; at the end undoing everything gives the first document back, redoing everything
// the last, and a DXF save and load give the same file again.
#include "CMonkeyAnswerer.h"
#include "MonkeyChecks.h"
#include "MonkeyRun.h"

#include "../platform/exchange/DxfFixture.h"
#include "core/CQUOR.h"
#include "core/CQUORCommandTableGenerator.h"
#include "core/CQUORMetaClass.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "core/io/DrawingFiles.h"
#include "dialogs/options/COptPropertySheet.h"
#include "displaylist/manager/CDisplayListManager.h"
#include "displaylist/util/ThreadCpuTime.h"
#include "palette/window/CDlgPropertyEx.h"
#include "platform/entityops/CCalcVolumeVisitor.h"
#include "platform/geometry/Rect.h"
#include "platform/geometry/WndVpt.h"
#include "platform/kit/AtomicFile.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntTable.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/render/gl/CGLContext.h"
#include "platform/render/gl/CVertexData.h"
#include "platform/window/GInput.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "platform/window/propertygrid/CPropertyCtrl.h"
#include "support/Drafting.h"
#include "support/KeptLists.h"
#include "support/OpenGLTesting.h"
#include "support/PictureCompare.h"
#include "support/UcsCases.h"
#include "view/CQUORView.h"
#include "view/drawmgr/CQuorViewDrawMgr.h"

#include <gtest/gtest.h>

#include <QtCore/QCoreApplication>
#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QCheckBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QTreeView>

#include <algorithm>
#include <array>
#include <charconv>
#include <chrono>
#include <cmath>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <sstream>

namespace qor::monkey {

TMonkeyRun& MonkeyRun()
{
    static TMonkeyRun run;
    return run;
}

namespace {

using krt::geom::PNT_3D;

// A thread clock that runs past the redraw budget at every reading: each time check of a draw stops it.
displaylist::TThreadTimes SlicingClock()
{
    static std::uint64_t now = 0;
    now += 10'000u * (displaylist::CDrawSlice::kBudgetMs + 1);
    return {now, 0};
}

// A thread clock that stands still: no draw runs out of time, however slow the build.
displaylist::TThreadTimes StillClock()
{
    return {};
}

// Installs a thread clock for its scope.
class CClockScope
{
public:
    explicit CClockScope(displaylist::ThreadTimesClock clock) : m_old(displaylist::SetThreadTimesClock(clock)) {}
    ~CClockScope() { displaylist::SetThreadTimesClock(m_old); }
    CClockScope(const CClockScope&) = delete;
    CClockScope& operator=(const CClockScope&) = delete;

private:
    displaylist::ThreadTimesClock m_old;
};

// Typed numbers: ordinary ones, zero, the absurd and what is no number at all.
constexpr std::array<const char*, 14> kNumbers = {"0",      "1",     "2.5",     "-3", "90",  "1e30", "-1e30",
                                                  "1e-300", "1e308", "5000000", "-0", "nan", "inf",  "x"};

// Keys pressed alone, and with Ctrl.
constexpr std::array<std::uint32_t, 18> kKeys = {
    krt::vk::Return, krt::vk::Escape, krt::vk::Space,  krt::vk::Tab,    krt::vk::Back,   krt::vk::Delete,
    krt::vk::Up,     krt::vk::Down,   krt::vk::Left,   krt::vk::Right,  krt::vk::Home,   krt::vk::End,
    krt::vk::F1 + 1, krt::vk::F1 + 2, krt::vk::F1 + 7, krt::vk::F1 + 8, krt::vk::F1 + 9, krt::vk::F1 + 10,
};
constexpr std::array<char, 6> kCtrlKeys = {'A', 'C', 'V', 'X', 'Y', 'Z'};

// Pixels no user reaches by moving the mouse over the view: its corners, its edges and beyond them.
constexpr std::array<QPoint, 6> kOddPixels = {QPoint(0, 0),     QPoint(400, 300),  QPoint(-1, -1),
                                              QPoint(401, 301), QPoint(-30000, 5), QPoint(200, 30000)};

// What an undo must give back of a document: its entities and its tables.
struct TDocumentState
{
    TEntSnapshot ents;
    TTableSnapshot tables;
};

TDocumentState TakeState(CData& data)
{
    return {TakeSnapshot(data), TakeTableSnapshot(data)};
}

std::string StateDifference(const TDocumentState& expected, const TDocumentState& actual)
{
    std::string ents = SnapshotDifference(expected.ents, actual.ents);
    std::string tables = TableDifference(expected.tables, actual.tables);
    return ents.empty() || tables.empty() ? ents + tables : ents + "; " + tables;
}

// A document's undo history as the driver met it at the prompt: the state with so many steps to undo, and the
// history's length when it was last seen.
struct THistory
{
    std::map<std::size_t, TDocumentState> atDepth;
    std::size_t depth = 0;
    std::size_t redoable = 0;
};

// A second document with its own undo history, sink and view, as the host opens one.
struct TOtherDocument
{
    krt::CChangeTransactionManager transactions;
    qor::test::RecordingSink sink;
    std::unique_ptr<CQUOR> quor;
    std::unique_ptr<CQUORView> view;
    THistory history;
};

// The picture the view holds, painted on until a draw cut into slices has ended, without asking for any redraw.
QImage KeptPicture(CQUORView& view)
{
    constexpr int kMaxPaints = 100000; // as for the whole picture: only a draw that never ends hits it
    view.UpdateWindow();
    for (int paints = 1; view.GetViewDrawMgr()->IsDrawInterrupted() && paints < kMaxPaints; ++paints)
        view.UpdateWindow();
    return view.Surface().Front().copy();
}

std::string Describe(const qor::test::TDisplayRow& row)
{
    const krt::geom::RECT_2D& r = row.region;
    std::ostringstream text;
    text.precision(17);
    text << "entity " << row.ent << " of kind " << (row.ent ? row.ent->GetTypeCode() : 0) << " word " << row.word
         << " region " << r.xmin << "," << r.ymin << " " << r.xmax << "," << r.ymax
         << (row.drawnBeyond ? " drawn beyond it" : "");
    return text.str();
}

// The first row where the kept lists and the regenerated ones differ; regions count only when both were built at
// one zoom (a curve's region is that of its chords).
std::string FirstDifference(const std::vector<qor::test::TDisplayRow>& kept,
                            const std::vector<qor::test::TDisplayRow>& regenerated, bool sameZoom, double pixelSize)
{
    const auto alike = [sameZoom, pixelSize](const qor::test::TDisplayRow& a, const qor::test::TDisplayRow& b) {
        return sameZoom ? qor::test::SameButRounding(a, b, pixelSize)
                        : a.ent == b.ent && a.word == b.word && a.drawnBeyond == b.drawnBeyond;
    };
    for (std::size_t i = 0; i < std::max(kept.size(), regenerated.size()); ++i) {
        if (i < kept.size() && i < regenerated.size() && alike(kept[i], regenerated[i]))
            continue;
        return "row " + std::to_string(i) + ": kept " + (i < kept.size() ? Describe(kept[i]) : "none") +
               ", regenerated " + (i < regenerated.size() ? Describe(regenerated[i]) : "none");
    }
    return {};
}

// The pixel where two pictures first differ, and the rows whose regions reach within a few pixels of it: what
// may have drawn it.
std::string RowsNear(const qor::test::TPixelDifference& difference, const krt::geom::CWndVpt& window,
                     const std::vector<qor::test::TDisplayRow>& rows)
{
    constexpr double kReach = 3.0; // pixels: a pen's width and the rounding of a part's edge
    const int x = difference.x, y = difference.y;
    const double left = window.GetWorldX(x - kReach), right = window.GetWorldX(x + kReach);
    const double top = window.GetWorldY(y - kReach), bottom = window.GetWorldY(y + kReach);
    std::string text = "; first at " + difference.Describe();
    for (const qor::test::TDisplayRow& row : rows)
        if (row.region.xmin <= right && row.region.xmax >= left && row.region.ymin <= top && row.region.ymax >= bottom)
            text += "; near it " + Describe(row);
    return text;
}

// How many pixels two pictures of one size differ in, and the box around them, both read in one format.
std::string DifferenceExtent(const QImage& first, const QImage& second)
{
    const QImage a = first.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    const QImage b = second.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    int count = 0;
    QRect box;
    for (int y = 0; y < std::min(a.height(), b.height()); ++y)
        for (int x = 0; x < std::min(a.width(), b.width()); ++x)
            if (a.pixel(x, y) != b.pixel(x, y)) {
                ++count;
                box |= QRect(x, y, 1, 1);
            }
    return "; " + std::to_string(count) + " pixels differ, from " + std::to_string(box.left()) + "," +
           std::to_string(box.top()) + " to " + std::to_string(box.right()) + "," + std::to_string(box.bottom());
}

// Two lines of a file alike: the same text, or numbers equal but for rounding (a point of an entity in its own
// coordinate system goes to the file and back through a transformation).
bool SameLine(const std::string& a, const std::string& b)
{
    if (a == b)
        return true;
    double x = 0.0, y = 0.0;
    const char* const aEnd = a.data() + a.size();
    const char* const bEnd = b.data() + b.size();
    const auto [xEnd, xError] = std::from_chars(a.data(), aEnd, x);
    const auto [yEnd, yError] = std::from_chars(b.data(), bEnd, y);
    return xError == std::errc() && yError == std::errc() && xEnd == aEnd && yEnd == bEnd &&
           std::abs(x - y) <= 1e-9 * std::max({1.0, std::abs(x), std::abs(y)});
}

// The first line where two files differ, with its number and the line before it.
std::string FirstDifferentLine(const std::string& a, const std::string& b)
{
    std::istringstream first(a), second(b);
    std::string x, y, before;
    for (int line = 1;; ++line) {
        const bool more = static_cast<bool>(std::getline(first, x));
        const bool moreToo = static_cast<bool>(std::getline(second, y));
        if (!more && !moreToo)
            return {};
        if (more != moreToo || !SameLine(x, y))
            return "line " + std::to_string(line) + " after '" + before + "': '" + x + "' against '" + y + "'";
        before = x;
    }
}

class Monkey : public qor::test::Drafting
{
protected:
    void SetUp() override;
    void TearDown() override;

    void Go();

private:
    TMonkeyStep Next();
    void Perform(const TMonkeyStep& step);
    // Empty when the state after a step is sound, else what is wrong.
    std::string CheckStep();
    std::string CheckView(CQUORView& view);
    std::string CheckOpenGLView(CQUORView& view, bool builtAtThisZoom, bool sameFamily);
    std::string CheckHistory();
    std::string CheckEnd();
    void Fail(int step, const std::string& what);
    // The line --report writes.
    void Report(int step);

    void LoadEveryKind();
    // The plan view over where most entities lie (a few lie far away, and the extents show only dots).
    void ShowTheDrawing(CQUORView& view);
    // A second view of the first document; one that may draw with OpenGL draws with it while the setting is on.
    void OpenView(std::uint16_t shadeMode, bool openGL);
    void CloseView();
    void OpenDocument(bool openGL);
    // The user sets the options' OpenGL switch on or off and confirms: the current document's active view
    // takes the renderer chosen at once, the other views at their next draw.
    void SwitchOpenGL(bool on);
    void CloseDocument();
    // The user goes over to the other open document, or back to the first; its view takes the keyboard.
    void SwitchDocument();

    // The document the user works in now, with its view, undo history, host and what the driver saw of it.
    CQUOR& Current() const { return m_inOther ? *m_other->quor : Doc(); }
    CQUORView& Active() const { return m_inOther ? *m_other->view : View(); }
    krt::CChangeTransactionManager& CurrentTransactions() { return m_inOther ? m_other->transactions : Transactions(); }
    qor::test::RecordingSink& CurrentSink() { return m_inOther ? m_other->sink : Sink(); }
    THistory& CurrentHistory() { return m_inOther ? m_other->history : m_history; }
    std::vector<qor::CEnt*> CurrentEntities() const;
    void EditPalette(std::uint32_t answers, const std::string& text);

    bool Chance(int percent) { return static_cast<int>(m_random() % 100) < percent; }
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : m_random() % n; }
    template <class Array>
    auto Pick(const Array& items)
    {
        return items[Below(std::size(items))];
    }
    std::string RandomPoint();
    std::string RandomKeyword();
    QPoint RandomPixel() { return {static_cast<int>(Below(kViewWidth)), static_cast<int>(Below(kViewHeight))}; }

    std::mt19937 m_random;
    std::unique_ptr<CMonkeyAnswerer> m_answerer;
    std::unique_ptr<CDlgPropertyEx> m_palette;
    std::unique_ptr<CQUORView> m_secondView;
    std::unique_ptr<TOtherDocument> m_other;
    std::filesystem::path m_everyKind; // the drawing both documents start from
    bool m_inOther = false;            // the steps go to the second document
    std::vector<TMonkeyStep> m_done;
    std::ofstream m_stepsFile;
    QPoint m_lastPixel{200, 150};
    TDocumentState m_first;
    THistory m_history;                                     // the first document's
    int m_historyCompared = 0;                              // undos and redos compared with the state they give back
    int m_tablesCompared = 0;                               // of them, those that changed a table
    std::map<const CQUORView*, double> m_checkedPixelSize;  // each view's zoom when a check last built its lists
    std::map<const CQUORView*, double> m_recordedPixelSize; // each OpenGL view's zoom at the last check
    std::map<const CQUORView*, bool> m_checkedFamily;       // whether each view drew with OpenGL at the last check
    int m_answered = 0;
    bool m_hasOpenGL = false; // the display gives an OpenGL context
    int m_openGLChecks = 0;   // checks of a view drawn with OpenGL
    std::chrono::steady_clock::time_point m_reported = std::chrono::steady_clock::now();
};

void Monkey::SetUp()
{
    if (MonkeyRun().sliced)
        displaylist::SetThreadTimesClock(&SlicingClock);
    Drafting::SetUp();
    m_random.seed(MonkeyRun().seed);
    m_hasOpenGL = qor::test::EnableOpenGL();
    if (!m_hasOpenGL)
        std::cerr << "quor-monkey: no OpenGL context on this display: views asked to draw with OpenGL draw raster, "
                     "and none is checked as one\n";
    const std::filesystem::path folder = std::filesystem::temp_directory_path() / "monkey";
    std::filesystem::create_directories(folder);
    m_answerer = std::make_unique<CMonkeyAnswerer>(folder);
    krt::ModalSeam::Install([this](krt::ModalRequest& request) { return m_answerer->Answer(request); });
    LoadEveryKind();
    m_palette = std::make_unique<CDlgPropertyEx>();
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&Doc(), true, false);
    m_palette->show();
    View().SetKeyboardFocus();
    QCoreApplication::processEvents();
    m_first = TakeState(*Doc().GetData());
    m_history.atDepth[0] = m_first;
}

void Monkey::TearDown()
{
    CloseDocument();
    CloseView();
    if (m_palette)
        CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&Doc(), false, true);
    m_palette.reset();
    Drafting::TearDown();
    displaylist::SetThreadTimesClock(nullptr);
}

void Monkey::LoadEveryKind()
{
    qor::CDrawingManager& drawings = Doc().GetData()->GetDrawingManager();
    drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(3, "Rilievo").get());
    const std::string text = qor::test::SaveText(*qor::test::DocumentWithEveryKind(), enumDxfVersion::dxf2018);
    ASSERT_FALSE(text.empty());
    m_everyKind = qor::test::WriteTemp("ognitipo.dxf", text);
    qor::CFileDXFReaderErrorDesc error;
    ASSERT_TRUE(LoadDXF(Doc(), m_everyKind.c_str(), 0, error))
        << error.GetLine() << ": " << qor::ReadErrorMessage(error).str();
    Transactions().FreeUndoList();
    ShowTheDrawing(View());
    QCoreApplication::processEvents();
}

void Monkey::ShowTheDrawing(CQUORView& view)
{
    qor::CEntCollection ents;
    GetEntireEntCollection(*view.GetQUOR().GetData(), ents);
    std::vector<double> xs, ys;
    CCalcVolumeVisitor volumes(false);
    for (const qor::CEnt* ent : ents.Snapshot()) {
        krt::geom::RECT_3D box;
        volumes.CalcVolume(*ent, box);
        if (box.validRegion() && std::isfinite(box.xmin + box.xmax + box.ymin + box.ymax)) {
            xs.push_back((box.xmin + box.xmax) / 2);
            ys.push_back((box.ymin + box.ymax) / 2);
        }
    }
    if (xs.empty())
        return ZoomExtents(view);
    std::nth_element(xs.begin(), xs.begin() + xs.size() / 2, xs.end());
    std::nth_element(ys.begin(), ys.begin() + ys.size() / 2, ys.end());
    const double x = xs[xs.size() / 2], y = ys[ys.size() / 2];
    constexpr double kHalfWidth = 40.0, kHalfHeight = 30.0; // in drawing units: the entities at a readable size
    SetViewWindowRect(view, krt::geom::RECT_2D(x - kHalfWidth, y - kHalfHeight, x + kHalfWidth, y + kHalfHeight));
}

std::string Monkey::RandomPoint()
{
    const krt::geom::CWndVpt& viewport = *Active().GetWndVpt();
    const QPoint pixel = RandomPixel();
    const std::string x = std::to_string(viewport.GetWorldX(pixel.x()));
    const std::string y = std::to_string(viewport.GetWorldY(pixel.y()));
    switch (Below(6)) {
    case 0:
        return "@" + std::string(Pick(kNumbers)) + "," + Pick(kNumbers);
    case 1:
        return "@" + std::string(Pick(kNumbers)) + "<" + Pick(kNumbers);
    case 2:
        return std::string(Pick(kNumbers)) + "," + Pick(kNumbers);
    case 3:
        return x + "," + y + "," + Pick(kNumbers);
    default:
        return x + "," + y;
    }
}

// One of the options the prompt offers between its brackets, typed whole or by its capitals; Enter when it
// offers none.
std::string Monkey::RandomKeyword()
{
    const std::string line = Line();
    const std::size_t open = line.rfind('[');
    const std::size_t close = line.rfind(']');
    if (open == std::string::npos || close == std::string::npos || close < open)
        return "⏎";
    std::vector<std::string> options;
    std::string_view rest = std::string_view(line).substr(open + 1, close - open - 1);
    while (!rest.empty()) {
        const std::size_t slash = rest.find('/');
        options.emplace_back(rest.substr(0, slash));
        if (slash == std::string_view::npos)
            break;
        rest.remove_prefix(slash + 1);
    }
    std::string option = Pick(options);
    if (Chance(50)) {
        std::string capitals;
        for (char c : option)
            if (c >= 'A' && c <= 'Z')
                capitals += c;
        if (!capitals.empty())
            option = capitals;
    }
    return option + "⏎";
}

TMonkeyStep Monkey::Next()
{
    const auto answers = static_cast<std::uint32_t>(m_random());
    const auto pixel = [](QPoint p) { return std::to_string(p.x()) + " " + std::to_string(p.y()); };
    // Inside a command the user mostly answers it: points, clicks, options and Enter.
    if (!Line().starts_with("Comando") && Chance(70)) {
        const int answer = static_cast<int>(Below(100));
        if (answer < 45) {
            const QPoint at = Chance(10) ? m_lastPixel : RandomPixel();
            m_lastPixel = at;
            return {answers, "click", pixel(at)};
        }
        if (answer < 75)
            return {answers, "type", RandomPoint() + "⏎"};
        if (answer < 90)
            return {answers, "type", RandomKeyword()};
        return {answers, "type", "⏎"};
    }
    // What a user does at the prompt, how often (per thousand steps), and its arguments.
    struct TKind
    {
        int weight;
        const char* verb;
        std::function<std::string()> args;
    };
    const auto typedCommand = [&] {
        const auto commands = CQUORCommandTableGenerator::GetInstance().Commands();
        const std::string name = commands.empty() ? "_line" : Pick(commands).name.str();
        return (Chance(10) ? "'" : "") + name + (Chance(70) ? "⏎" : " ");
    };
    const auto click = [&] {
        m_lastPixel = Chance(10) ? m_lastPixel : Chance(5) ? Pick(kOddPixels) : RandomPixel();
        return pixel(m_lastPixel) + (Chance(10) ? " shift" : "");
    };
    const auto veto = [&] {
        static constexpr std::array<const char*, 5> kVetoes = {"create", "points", "progress", "modify", "delete"};
        return std::string(Pick(kVetoes)) + " " + std::to_string(Below(40));
    };
    const auto view = [&] {
        const std::string shade = std::to_string(Below(2) * 3);
        return m_secondView ? std::string("close") : "open " + shade + (Chance(50) ? " gl" : "");
    };
    const TKind kinds[] = {
        {160, "type", typedCommand},
        {120, "type", [&] { return RandomKeyword(); }},
        {130, "type", [&] { return (Chance(70) ? RandomPoint() : std::string(Pick(kNumbers))) + "⏎"; }},
        {140, "click", click},
        {30, "rclick", [&] { return pixel(RandomPixel()); }},
        {30, "drag", [&] { return pixel(RandomPixel()) + " " + pixel(RandomPixel()); }},
        {25, "wheel", [&] { return pixel(RandomPixel()) + " " + std::to_string(static_cast<int>(Below(7)) - 3); }},
        {55, "move", [&] { return pixel(RandomPixel()); }},
        {50, "key", [&] { return std::to_string(Pick(kKeys)); }},
        {10, "ctrl", [&] { return std::string(1, Pick(kCtrlKeys)); }},
        {40, "undo", {}},
        {30, "redo", {}},
        {30, "veto", veto},
        {20, "ucs", [&] { return std::to_string(Below(std::size(qor::test::ucs::kAll))); }},
        {10, "home", {}},
        {5, "extents", {}},
        {10, "view", view},
        // A second document is opened now and then, mostly worked in for a while, and closed.
        {7, "doc",
         [&] {
             return std::string(!m_other ? (Chance(50) ? "open gl" : "open") : Chance(70) ? "switch" : "close");
         }},
        {10, "opengl", [&] { return std::string(Chance(60) ? "on" : "off"); }},
        {10, "dyninput", [&] { return std::string(Chance(50) ? "1" : "0"); }},
        {48, "palette", [&] { return std::string(Pick(kNumbers)); }},
        {30, "type", [] { return std::string("⎋⎋"); }},
    };
    int roll = static_cast<int>(Below(1000));
    for (const TKind& kind : kinds) {
        if (roll < kind.weight)
            return {answers, kind.verb, kind.args ? kind.args() : std::string()};
        roll -= kind.weight;
    }
    return {answers, "type", "⏎"};
}

void Monkey::Perform(const TMonkeyStep& step)
{
    m_answerer->Reseed(step.answers);
    const std::vector<int> n = step.Numbers();
    const auto at = [&n](std::size_t i) {
        return QPoint(n.size() > i + 1 ? n[i] : 0, n.size() > i + 1 ? n[i + 1] : 0);
    };
    if (step.verb == "type") {
        Type(step.args);
    } else if (step.verb == "click") {
        const Qt::KeyboardModifiers modifiers = step.args.ends_with("shift") ? Qt::ShiftModifier : Qt::NoModifier;
        krt::GInput::Move(Active(), at(0), modifiers);
        krt::GInput::Click(Active(), at(0), Qt::LeftButton, modifiers);
    } else if (step.verb == "rclick") {
        krt::GInput::Move(Active(), at(0));
        krt::GInput::Click(Active(), at(0), Qt::RightButton);
    } else if (step.verb == "drag") {
        krt::GInput::Move(Active(), at(0));
        krt::GInput::Press(Active(), at(0));
        krt::GInput::Move(Active(), (at(0) + at(2)) / 2);
        krt::GInput::Move(Active(), at(2));
        krt::GInput::Release(Active(), at(2));
    } else if (step.verb == "wheel") {
        krt::GInput::Move(Active(), at(0));
        krt::GInput::Wheel(Active(), at(0), 120 * (n.size() > 2 ? n[2] : 1));
    } else if (step.verb == "move") {
        krt::GInput::Move(Active(), at(0));
    } else if (step.verb == "key") {
        krt::GInput::Key(n.empty() ? krt::vk::Escape : static_cast<std::uint32_t>(n[0]));
    } else if (step.verb == "ctrl") {
        krt::GInput::Key(step.args.empty() ? 'Z' : static_cast<std::uint32_t>(step.args[0]), Qt::ControlModifier);
    } else if (step.verb == "undo") {
        CurrentTransactions().Undo();
    } else if (step.verb == "redo") {
        CurrentTransactions().Redo();
    } else if (step.verb == "veto") {
        const std::vector<std::string> words = step.Words();
        const std::string what = words.empty() ? "" : words[0];
        const int k = n.size() > 1 ? n[1] : 0;
        // Toggles for the whole host; a chosen entity of the drawing for modify and delete.
        if (what == "create")
            CurrentSink().RefuseCreate(k % 5 == 1);
        else if (what == "points")
            CurrentSink().RefusePoints(k % 4 == 1);
        else if (what == "progress")
            CurrentSink().RefuseProgress(k % 4 == 1);
        else if (const std::vector<qor::CEnt*> ents = CurrentEntities(); !ents.empty())
            what == "modify" ? CurrentSink().RefuseModify(ents[k % ents.size()])
                             : CurrentSink().RefuseDelete(ents[k % ents.size()]);
    } else if (step.verb == "ucs") {
        const qor::test::UcsCase& ucs = qor::test::ucs::kAll[n.empty() ? 0 : n[0] % std::size(qor::test::ucs::kAll)];
        SetCurUcs(Current(), ucs.origin, ucs.x, ucs.y);
    } else if (step.verb == "home") {
        ShowTheDrawing(Active());
    } else if (step.verb == "extents") {
        ZoomExtents(Active());
    } else if (step.verb == "view") {
        // "open" with the shade mode of the new view, or "close": a second view of the first document, which
        // the user opens and closes while working in it.
        if (!m_inOther && !step.args.starts_with("open"))
            CloseView();
        else if (!m_inOther && !m_secondView)
            OpenView(static_cast<std::uint16_t>(n.empty() ? 0 : n.front()), step.args.ends_with(" gl"));
    } else if (step.verb == "doc") {
        if (step.args == "switch")
            SwitchDocument();
        else if (!step.args.starts_with("open"))
            CloseDocument();
        else if (!m_other)
            OpenDocument(step.args.ends_with(" gl"));
    } else if (step.verb == "opengl") {
        SwitchOpenGL(step.args == "on");
    } else if (step.verb == "dyninput") {
        CSystemVars::GetInstance().SetDynamicInput(step.args == "1");
    } else if (step.verb == "palette") {
        EditPalette(step.answers, step.args);
    }
    QCoreApplication::processEvents();
    // Back in the host's event loop after a step, what was deleted later (the palette's editors, menus) goes;
    // events processed outside any loop never delete it, and it would pile up in the queue of posted events,
    // which every later processing walks.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void Monkey::OpenView(std::uint16_t shadeMode, bool openGL)
{
    m_secondView.reset(CreateNewView(Doc(), nullptr, nullptr, !openGL, nullptr, nullptr, shadeMode, true, false));
    if (!m_secondView)
        return;
    m_secondView->resize(kViewWidth, kViewHeight);
    m_secondView->show();
    ShowTheDrawing(*m_secondView);
    QCoreApplication::processEvents();
}

void Monkey::CloseView()
{
    if (!m_secondView)
        return;
    m_checkedPixelSize.erase(m_secondView.get());
    m_checkedFamily.erase(m_secondView.get());
    m_recordedPixelSize.erase(m_secondView.get());
    m_secondView.reset();
    Doc().SetActiveView(&View(), true);
    QCoreApplication::processEvents();
}

void Monkey::OpenDocument(bool openGL)
{
    m_other = std::make_unique<TOtherDocument>();
    m_other->quor.reset(CreateQUOR(&m_other->transactions, &m_other->sink, nullptr, nullptr, nullptr, false));
    qor::CDrawingManager& drawings = m_other->quor->GetData()->GetDrawingManager();
    drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
    drawings.AddDrawing(0, "Strato 1", true, false, false, true);
    drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(3, "Rilievo").get());
    // The second drawing holds every kind too, with its own tables: what a step there reaches is as varied.
    qor::CFileDXFReaderErrorDesc error;
    if (!LoadDXF(*m_other->quor, m_everyKind.c_str(), 0, error))
        ADD_FAILURE() << "the second document: " << error.GetLine() << ": " << qor::ReadErrorMessage(error).str();
    m_other->transactions.FreeUndoList();
    m_other->history.atDepth[0] = TakeState(*m_other->quor->GetData());
    m_other->view.reset(CreateNewView(*m_other->quor, nullptr, nullptr, !openGL, nullptr, nullptr, 0, true, false));
    m_other->view->resize(kViewWidth, kViewHeight);
    m_other->view->show();
    ShowTheDrawing(*m_other->view);
    m_other->quor->SetActiveView(m_other->view.get(), true);
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(m_other->quor.get(), true, false);
    QCoreApplication::processEvents();
    // The user comes back to the first document; the second stays open behind it.
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&Doc(), true, false);
    View().SetKeyboardFocus();
}

void Monkey::CloseDocument()
{
    if (!m_other)
        return;
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(m_other->quor.get(), false, true);
    m_checkedPixelSize.erase(m_other->view.get());
    m_checkedFamily.erase(m_other->view.get());
    m_recordedPixelSize.erase(m_other->view.get());
    m_other->view.reset();
    m_other->transactions.FreeUndoList();
    m_other->quor.reset();
    m_other.reset();
    m_inOther = false;
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&Doc(), true, false);
    View().SetKeyboardFocus();
    QCoreApplication::processEvents();
}

void Monkey::SwitchDocument()
{
    if (!m_other)
        return;
    m_inOther = !m_inOther;
    // As the host's tabs do: the windows outside the documents follow first, then the view takes the focus.
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&Current(), true, false);
    Current().SetActiveView(&Active(), true);
    Active().SetKeyboardFocus();
    QCoreApplication::processEvents();
}

void Monkey::SwitchOpenGL(bool on)
{
    // The options open on their performance page; a warning about an earlier failed test gets the step's answer.
    constexpr int kPerformancePage = 8;
    const krt::ModalSeam::Scope scope([this, on](krt::ModalRequest& request) {
        auto* sheet = request.kind == krt::ModalRequest::Kind::Dialog && request.round == 0
                          ? dynamic_cast<COptPropertySheet*>(request.widget)
                          : nullptr;
        if (!sheet)
            return m_answerer->Answer(request);
        auto* box = sheet->findChild<QCheckBox*>(QString::number(CDlgOptPerformance::kOpenGL));
        if (box && box->isChecked() != on)
            box->click();
        return krt::id::Ok;
    });
    RunOptions(Current(), &Active(), kPerformancePage);
    Active().SetKeyboardFocus();
}

std::vector<qor::CEnt*> Monkey::CurrentEntities() const
{
    std::vector<qor::CEnt*> ents;
    const qor::CDrawing* drawing = Current().GetData()->GetDrawingManager().GetActiveDrawing(0);
    if (!drawing)
        return ents;
    qor::CEntTable::Walk walk(drawing->GetEntTable());
    while (qor::CEnt* ent = walk.GetNext())
        ents.push_back(ent);
    return ents;
}

// A row of the palette chosen by the step's seed gets the text typed into its editor, then Enter.
void Monkey::EditPalette(std::uint32_t answers, const std::string& text)
{
    QTreeView& tree = m_palette->Grid().View();
    QAbstractItemModel* model = tree.model();
    if (!model)
        return;
    std::vector<QModelIndex> rows;
    for (int section = 0; section < model->rowCount(); ++section) {
        const QModelIndex top = model->index(section, 0);
        rows.push_back(top);
        for (int row = 0; row < model->rowCount(top); ++row)
            rows.push_back(model->index(row, 0, top));
    }
    if (rows.empty())
        return;
    tree.setCurrentIndex(rows[answers % rows.size()]);
    const std::int32_t id = m_palette->Grid().GetCurrentPropertyId();
    if (id == 0 || !m_palette->Grid().EditProperty(id))
        return;
    if (auto* edit = qobject_cast<QLineEdit*>(m_palette->Grid().GetEditor())) {
        edit->selectAll();
        edit->insert(QString::fromStdString(text));
        QKeyEvent press(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &press);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_Return, Qt::NoModifier);
        QApplication::sendEvent(edit, &release);
    }
    Active().SetKeyboardFocus();
}

std::string Monkey::CheckStep()
{
    for (CQUOR* document : {&Doc(), m_other ? m_other->quor.get() : nullptr})
        if (std::string wrong = document ? FirstNonFinite(*document->GetData()) : std::string(); !wrong.empty())
            return (document == &Doc() ? "" : "in the second document: ") + wrong;
    for (CQUORView* view : {&View(), m_secondView.get(), m_other ? m_other->view.get() : nullptr})
        if (std::string wrong = view ? CheckView(*view) : std::string(); !wrong.empty())
            return (&view->GetQUOR() != &Doc()   ? "in the second document: "
                    : view == m_secondView.get() ? "in the second view: "
                                                 : "") +
                   wrong;
    return {};
}

std::string Monkey::CheckView(CQUORView& view)
{
    // Lists kept across a zoom keep the tessellation of the zoom they were built at, as they should; their
    // regions and picture are compared only when the step did not zoom (the check rebuilt them at the last one).
    const double pixelSize = view.GetWndVpt()->GetPixelSize();
    // A view that is not active follows a change of the OpenGL setting at its next draw: until then it shows
    // the picture the other family drew, which is compared with nothing.
    const bool openGL = view.GetViewDrawMgr()->UsesOpenGL();
    const auto family = m_checkedFamily.find(&view);
    const bool sameFamily = family == m_checkedFamily.end() || family->second == openGL;
    m_checkedFamily[&view] = openGL;
    // The check of an OpenGL view records its buffers again, and leaves its lists as they are.
    if (openGL)
        return CheckOpenGLView(view, std::exchange(m_recordedPixelSize[&view], pixelSize) == pixelSize, sameFamily);
    const bool builtAtThisZoom = std::exchange(m_checkedPixelSize[&view], pixelSize) == pixelSize;
    // The picture as the view keeps it between edits, painted on to the end of a sliced draw but not drawn
    // again whole: the parts drawn again after each change must leave what a whole draw would.
    const QImage held = KeptPicture(view);
    // A view builds its lists at its first paint: what it keeps is read once it has drawn.
    const QImage shown = qor::test::ViewPicture(view);
    const std::vector<qor::test::TDisplayRow> kept = qor::test::DisplayRows(view);
    // The regeneration is drawn at once, the kept picture as the view draws it: cut into slices wherever
    // the time budget (or --sliced) cuts it, it must still end on the same picture.
    const auto regenerated = [&] {
        const CClockScope still(&StillClock);
        return qor::test::Regenerated(view);
    }();
    const std::vector<qor::test::TDisplayRow>& rows = regenerated.first;
    const QImage& picture = regenerated.second;
    if (std::string difference = FirstDifference(kept, rows, builtAtThisZoom, pixelSize); !difference.empty())
        return "the kept display lists differ from a regeneration: " + difference;
    // Either picture, saved beside the steps when it differs from the regenerated one.
    const auto differs = [&](const QImage& image, const char* what) -> std::string {
        if (!builtAtThisZoom)
            return {};
        // Pixels alone: the two pictures may be held in formats of their own.
        const std::optional<qor::test::TPixelDifference> difference = qor::test::FirstDifferentPixel(image, picture);
        if (!difference)
            return {};
        const std::string keptFile = MonkeyRun().stepsFile.string() + ".kept.png";
        const std::string regeneratedFile = MonkeyRun().stepsFile.string() + ".regenerated.png";
        image.save(QString::fromStdString(keptFile));
        picture.save(QString::fromStdString(regeneratedFile));
        return std::string(what) + " differs from a regenerated one (" + keptFile + ", " + regeneratedFile + ")" +
               RowsNear(*difference, *view.GetWndVpt(), rows);
    };
    if (std::string difference = sameFamily ? differs(held, "the picture kept") : std::string(); !difference.empty())
        return difference;
    if (std::string difference = differs(shown, "the kept lists' picture"); !difference.empty())
        return difference;
    return {};
}

// A view drawn with OpenGL keeps its entities in vertex buffers across edits and replays them at every draw: the
// picture it keeps, with the parts drawn again after each change, is what a whole replay of its buffers gives;
// what its buffers hold is finite and is what recording every entity afresh gives.
std::string Monkey::CheckOpenGLView(CQUORView& view, bool builtAtThisZoom, bool sameFamily)
{
    ++m_openGLChecks;
    const QImage held = KeptPicture(view);
    const QImage replayed = qor::test::ViewPicture(view);
    const std::optional<qor::test::TPixelDifference> difference =
        sameFamily ? qor::test::FirstDifferentPixel(held, replayed) : std::nullopt;
    if (difference) {
        const std::string keptFile = MonkeyRun().stepsFile.string() + ".kept.png";
        const std::string replayedFile = MonkeyRun().stepsFile.string() + ".replayed.png";
        held.save(QString::fromStdString(keptFile));
        replayed.save(QString::fromStdString(replayedFile));
        return "the picture kept by an OpenGL view differs from a replay of its buffers (" + keptFile + ", " +
               replayedFile + ")" + RowsNear(*difference, *view.GetWndVpt(), {}) + DifferenceExtent(held, replayed);
    }
    render::CVertexData* data = view.GetDisplayListManager()->GetVertexData();
    render::gl::CGLContext* context = render::gl::CGLContext::Existing();
    if (data == nullptr || context == nullptr)
        return "an OpenGL view without vertex buffers or a context";
    const render::CVertexData::TContents kept = data->ReadBack(*context);
    if (std::string wrong = FirstNonFiniteVertex(kept); !wrong.empty())
        return wrong;
    data->SetNeedsFullDraw(true);
    qor::test::ViewPicture(view);
    const render::CVertexData::TContents fresh = data->ReadBack(*render::gl::CGLContext::Existing());
    if (std::string wrong = FirstNonFiniteVertex(fresh); !wrong.empty())
        return wrong + " (recorded afresh)";
    return VertexDifference(kept, fresh, builtAtThisZoom);
}

// An undo or a redo of one step, met at the prompt, gives the document as it was there in the history. A step
// ending inside a command is not compared: what a command holds while it runs is no state of the history.
// Each document keeps its own history: the one the user works in is compared (the other changes with none of
// its steps).
std::string Monkey::CheckHistory()
{
    THistory& history = CurrentHistory();
    const std::size_t depth = CurrentTransactions().GetNoUndo();
    const std::size_t redoable = CurrentTransactions().GetNoRedo();
    const std::size_t was = std::exchange(history.depth, depth);
    const std::size_t couldRedo = std::exchange(history.redoable, redoable);
    // New steps (or steps taken back) forget what could be redone, and the states beyond them with it.
    if (redoable == 0 && (depth != was || couldRedo != 0))
        history.atDepth.erase(history.atDepth.upper_bound(std::min(was, depth)), history.atDepth.end());
    if (!Line().starts_with("Comando"))
        return {};
    TDocumentState now = TakeState(*Current().GetData());
    const bool undone = depth + 1 == was && redoable == couldRedo + 1;
    const bool redone = depth == was + 1 && redoable + 1 == couldRedo;
    if (const auto before = history.atDepth.find(depth); (undone || redone) && before != history.atDepth.end()) {
        ++m_historyCompared;
        // What the step undone or redone did to the tables, seen from the state before it.
        if (const auto after = history.atDepth.find(was);
            after != history.atDepth.end() && !TableDifference(after->second.tables, now.tables).empty())
            ++m_tablesCompared;
        if (std::string difference = StateDifference(before->second, now); !difference.empty())
            return std::string(undone ? "an undo" : "a redo") + " does not give the " + (m_inOther ? "second " : "") +
                   "document as it was: " + difference;
    }
    history.atDepth[depth] = std::move(now);
    return {};
}

std::string Monkey::CheckEnd()
{
    if (m_inOther)
        SwitchDocument();
    Type("⎋⎋");
    const TDocumentState last = TakeState(*Doc().GetData());
    // Steps undone during the run and not done again stay undone: the redo list goes back as far as the undos.
    std::size_t undone = 0;
    for (; Transactions().CanUndo(); ++undone)
        if (!Undo())
            return "an undo was refused";
    if (std::string difference = StateDifference(m_first, TakeState(*Doc().GetData())); !difference.empty())
        return "undoing everything does not give the first document: " + difference;
    for (; undone > 0; --undone)
        if (!Redo())
            return "a redo was refused";
    if (std::string difference = StateDifference(last, TakeState(*Doc().GetData())); !difference.empty())
        return "redoing everything does not give the last document: " + difference;
    const std::string saved = qor::test::SaveText(*Doc().GetData(), enumDxfVersion::dxf2018);
    if (saved.empty())
        return "the document could not be saved";
    krt::Ref<qor::CData> loaded = qor::test::NewDocument();
    qor::CFileDXFReaderErrorDesc error;
    CACADSystemVars vars;
    if (!qor::test::LoadText(*loaded, saved, error, &vars))
        return "the saved document could not be loaded: line " + std::to_string(error.GetLine()) + ": " +
               qor::ReadErrorMessage(error).str();
    // A file written the same again could still have left entities out both times.
    if (std::string difference = KindDifference(last.ents, TakeSnapshot(*loaded)); !difference.empty())
        return "the loaded document holds other entities than the saved one: " + difference;
    const std::string again = qor::test::SaveText(*loaded, enumDxfVersion::dxf2018);
    if (const std::string difference = FirstDifferentLine(saved, again); !difference.empty()) {
        const std::string savedFile = MonkeyRun().stepsFile.string() + ".saved.dxf";
        const std::string againFile = MonkeyRun().stepsFile.string() + ".again.dxf";
        std::ofstream(savedFile, std::ios::binary) << saved;
        std::ofstream(againFile, std::ios::binary) << again;
        return "saving the loaded document gives another file: " + difference + " (" + savedFile + ", " + againFile +
               ")";
    }
    return {};
}

void Monkey::Fail(int step, const std::string& what)
{
    std::cout << "quor-monkey: seed " << MonkeyRun().seed << ", step " << step << ": " << what << "\n";
    std::cout << "the steps so far (replay them with --replay " << MonkeyRun().stepsFile.string() << "):\n";
    for (const TMonkeyStep& done : m_done)
        std::cout << done.ToLine() << "\n";
    std::cout << "the command line's history:\n" << History() << "\n";
    for (const std::string& answer : m_answerer->TakeLog())
        std::cout << "  answered: " << answer << "\n";
    std::cout.flush();
    ADD_FAILURE() << "seed " << MonkeyRun().seed << ", step " << step << ": " << what;
}

std::size_t CountEntities(const CData& data)
{
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    return ents.Snapshot().size();
}

void Monkey::Report(int step)
{
    const auto now = std::chrono::steady_clock::now();
    const double seconds = std::chrono::duration<double>(now - std::exchange(m_reported, now)).count();
    const CData& data = *Doc().GetData();
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    std::size_t blocks = 0, layers = 0;
    for (CData::CBlockIterator walk(data); walk.GetNext();)
        ++blocks;
    for (CData::CLayerIterator walk(data); walk.GetNext();)
        ++layers;
    std::cerr << "quor-monkey: step " << step << ", " << static_cast<long>(MonkeyRun().reportEvery / seconds)
              << " steps a second; " << ents.Snapshot().size() << " entities, " << blocks << " blocks, " << layers
              << " layers, " << Transactions().GetNoUndo() << " undo and " << Transactions().GetNoRedo()
              << " redo records, " << Doc().GetNoViews() << " views, " << History().size() << " characters of history"
              << (m_other ? (m_inOther ? ", working in a second document of " : ", a second document of ") +
                                std::to_string(CountEntities(*m_other->quor->GetData())) + " entities"
                          : std::string())
              << "\n";
}

void Monkey::Go()
{
    m_stepsFile.open(MonkeyRun().stepsFile);
    std::cerr << "quor-monkey: seed " << MonkeyRun().seed << ", steps written to " << MonkeyRun().stepsFile.string()
              << "\n";
    if (std::string wrong = CheckStep(); !wrong.empty())
        return Fail(0, wrong);
    const bool replaying = !MonkeyRun().replay.empty();
    const int count = replaying ? static_cast<int>(MonkeyRun().replay.size()) : MonkeyRun().steps;
    for (int i = 1; i <= count; ++i) {
        const TMonkeyStep step = replaying ? MonkeyRun().replay[static_cast<std::size_t>(i - 1)] : Next();
        m_done.push_back(step);
        m_stepsFile << step.ToLine() << std::endl; // written before it runs: a crash leaves it behind
        m_answered += static_cast<int>(m_answerer->TakeLog().size());
        Perform(step);
        if (std::string wrong = CheckStep(); !wrong.empty())
            return Fail(i, wrong);
        if (std::string wrong = CheckHistory(); !wrong.empty())
            return Fail(i, wrong);
        if (MonkeyRun().reportEvery > 0 && i % MonkeyRun().reportEvery == 0)
            Report(i);
    }
    std::cerr << "quor-monkey: " << count << " steps, " << Entities().size() << " entities in the drawing, "
              << Transactions().GetNoUndo() << " steps to undo, " << m_answered << " modal answers, "
              << m_historyCompared << " undos and redos compared (" << m_tablesCompared << " of them changing tables), "
              << m_openGLChecks << " checks of views drawn with OpenGL\n";
    if (std::string wrong = CheckEnd(); !wrong.empty())
        Fail(count, wrong);
}

TEST_F(Monkey, KeepsTheDrawingWhole)
{
    Go();
}

} // namespace

} // namespace qor::monkey
