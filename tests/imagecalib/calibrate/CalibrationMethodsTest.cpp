// The four calibrations of a scanned map, run through their real dialogs and clicks: a synthetic map warped by a
// known transform comes back with every grid node within a pixel of its map coordinates.
#include "SyntheticMap.h"

#include "core/CQUOR.h"
#include "core/api/ViewApi.h"
#include "imagecalib/adapt2d/CDlgAdapt2D.h"
#include "imagecalib/frame/COperationImageCalibraCornice.h"
#include "imagecalib/grid/COperationImageCalibraGrid.h"
#include "imagecalib/linear/CImageCalibraLineareDialog.h"
#include "imagecalib/points/COperationImageCalibraPtiSparsi.h"
#include "imagecalib/rectify/Rectification.h"
#include "platform/geometry/WndVpt.h"
#include "platform/image/CImageGeoReference.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "view/CQUORView.h"
#include "view/marks/IMarkDrawer.h"
#include "view/marks/Marks.h"

#include <gmock/gmock.h>

#include <QtCore/QCoreApplication>
#include <QtCore/QPointer>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QTreeWidget>

#include <cmath>
#include <filesystem>

namespace qor::test {
namespace {

using krt::geom::PNT_2D;
using krt::geom::PNT_3D;

// The scan is shown at 0.1 a pixel from the origin: one view pixel per image pixel at the fixture's zoom.
constexpr double kScanPixel = 0.1;

// The host's point request, answered at once with the next coordinates of a list.
class CListedPoints final : public CCalibPointRequest
{
public:
    void RequestPoint(double, double, double, const std::string&) override
    {
        if (next < answers.size()) {
            const PNT_2D p = answers[next++];
            notifier->OnPointEntered(true, p.x, p.y);
        } else {
            notifier->OnPointEntered(false, 0.0, 0.0);
        }
    }
    std::vector<PNT_2D> answers;
    std::size_t next = 0;
};

class Calibration : public Drafting
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        m_seam =
            std::make_unique<krt::ModalSeam::Scope>([this](krt::ModalRequest& request) { return Answer(request); });
    }
    void TearDown() override
    {
        m_seam.reset();
        Drafting::TearDown();
    }

    int Answer(krt::ModalRequest& request)
    {
        switch (request.kind) {
        case krt::ModalRequest::Kind::FileDialog:
            request.text = krt::String(savePath.string());
            return krt::id::Ok;
        case krt::ModalRequest::Kind::MessageBox:
            messages.push_back(request.text.str());
            return messageAnswer;
        case krt::ModalRequest::Kind::Dialog:
            if (request.type == CImageCalibraLineareDialog::kTemplate && linearAnswer)
                return linearAnswer(*static_cast<krt::GDlg*>(request.widget));
            // The new image's pixel: the smallest source pixel, as offered.
            if (request.type != CImageSelectOmoTrasfDialog::kTemplate)
                return krt::id::Cancel;
            if (onNewImage)
                onNewImage();
            return krt::id::Ok;
        default:
            return 0;
        }
    }

    // The scan of the map through the warp, in the drawing and current.
    CQUORImage& InsertScan(const Warp& warp, int width = 401, int height = 301)
    {
        krt::Ref<pix::CDibImage> bitmap = pix::CDibImage::Create(DrawScan(warp, width, height));
        krt::Ref<CQUORImage> image = CQUORImage::Create(bitmap.get(), false, "scansione.tif");
        image->Set(kScanPixel, 0.0, 0.0);
        CData& data = *Doc().GetData();
        data.AddImage(*data.GetDrawingManager().GetActiveDrawing(0), image.get());
        data.SetCurImage(image.get());
        return *image;
    }

    // A click on a scan pixel, the view zoomed in on it first so that the click is a quarter of a pixel sharp.
    void ClickScanPixel(const PNT_2D& pixel)
    {
        CQUORImage* image = Doc().GetCurImage();
        ASSERT_NE(image, nullptr);
        const PNT_2D plane = image->Pixel2Plane(pixel.x, pixel.y);
        // Each click lands on another view pixel: two on one spot in a row would make a double click.
        const double shift = 0.25 * (m_clicks++ % 8);
        SetViewWindowRect(View(), krt::geom::RECT_2D(plane.x - 5.0 + shift, plane.y - 3.75 + shift,
                                                     plane.x + 5.0 + shift, plane.y + 3.75 + shift));
        Click(PNT_3D(plane.x, plane.y, 0.0));
    }

    // Every node of the map, looked for in the current image where its map coordinates put it. An image cut at the
    // grid (the grid calibration's) holds half of each border node: only the offset along the border counts there.
    void ExpectNodesWithinAPixel(bool cutAtGrid = false)
    {
        const CQUORImage* image = Doc().GetCurImage();
        ASSERT_NE(image, nullptr);
        const PNT_2D first = Node(0, 0), last = Node(kNodesX - 1, kNodesY - 1);
        for (const PNT_2D& node : Nodes()) {
            SCOPED_TRACE(testing::Message() << "node " << node.x << ", " << node.y);
            PNT_2D offset = MarkOffset(*image, node);
            if (cutAtGrid && (node.x == first.x || node.x == last.x))
                offset.x = 0.0;
            if (cutAtGrid && (node.y == first.y || node.y == last.y))
                offset.y = 0.0;
            EXPECT_LT(std::hypot(offset.x, offset.y), 1.0);
        }
    }

    void ExpectRectifiedAndSaved(const CQUORImage* old, bool cutAtGrid = false)
    {
        CQUORImage* image = Doc().GetCurImage();
        ASSERT_NE(image, nullptr);
        EXPECT_NE(image, old);
        EXPECT_EQ(image->GetName().str(), savePath.string());
        EXPECT_TRUE(std::filesystem::exists(savePath));
        EXPECT_TRUE(std::filesystem::exists(pix::WorldFilePath(savePath)));
        EXPECT_TRUE(Doc().isCurOpDefault());
        EXPECT_THAT(messages, testing::IsEmpty());
        ExpectNodesWithinAPixel(cutAtGrid);
    }

    std::filesystem::path savePath = std::filesystem::temp_directory_path() / "raddrizzata.tif";
    std::vector<std::string> messages;
    int messageAnswer = krt::id::Ok;
    std::function<int(krt::GDlg&)> linearAnswer;
    std::function<void()> onNewImage; // while the new image is asked for, inside the run

private:
    std::unique_ptr<krt::ModalSeam::Scope> m_seam;
    int m_clicks = 0;
};

void SetText(krt::GDlg& dialog, std::uint32_t id, double value)
{
    dialog.Control<QLineEdit>(id)->setText(QString::number(value, 'g', 17));
}

// The ticks of a frame as the grid-data dialog states them.
struct FrameTicks
{
    int count1, count2;
    double start1, start2, step1, step2;
};

// The frame calibration started on the current scan, its ticks stated and confirmed; null when it did not start.
COperationImageCalibraCornice* StartFrame(CQUOR& document, const FrameTicks& ticks)
{
    document.execute(COperationImageCalibraCornice::kNumber, 0, -1);
    auto* command = dynamic_cast<COperationImageCalibraCornice*>(document.GetActiveOperation());
    if (!command || !command->GetGridDialog())
        return nullptr;
    CImageCalibraGrigliaDialog& grid = *command->GetGridDialog();
    SetText(grid, CImageCalibraGrigliaDialog::Count1, ticks.count1);
    SetText(grid, CImageCalibraGrigliaDialog::Count2, ticks.count2);
    SetText(grid, CImageCalibraGrigliaDialog::Start1, ticks.start1);
    SetText(grid, CImageCalibraGrigliaDialog::Start2, ticks.start2);
    SetText(grid, CImageCalibraGrigliaDialog::Step1, ticks.step1);
    SetText(grid, CImageCalibraGrigliaDialog::Step2, ticks.step2);
    grid.RunOk();
    return command;
}

// A gentle projective warp of the sheet, as a scan of a bent or tilted sheet gives.
PNT_2D Projective(const PNT_2D& map)
{
    const double x = map.x - kEast, y = map.y - kNorth;
    const double w = 1.0 + 0.0002 * x - 0.0001 * y;
    return {(40.0 + 0.95 * x + 0.06 * y) / w, (270.0 + 0.04 * x - 1.05 * y) / w};
}

// A similarity: the sheet turned by 4 degrees and reduced, as a frame keeps it.
PNT_2D Turned(const PNT_2D& map)
{
    const double x = map.x - kEast, y = map.y - kNorth, c = std::cos(0.07), s = std::sin(0.07), k = 0.9;
    return {45.0 + k * (c * x - s * y), 260.0 - k * (s * x + c * y)};
}

TEST_F(Calibration, LinearPlacesTheImageByScaleAndMinimumCorner)
{
    // An upright scan at 1.25 m a pixel: the lower-left pixel centre is at the map's (kEast - 50, kNorth - 25).
    const auto upright = [](const PNT_2D& map) {
        return PNT_2D((map.x - kEast) / 1.25 + 40.0, 280.0 - (map.y - kNorth) / 1.25);
    };
    InsertScan(upright);
    linearAnswer = [](krt::GDlg& dialog) {
        SetText(dialog, CImageCalibraLineareDialog::Scale, 1.25);
        SetText(dialog, CImageCalibraLineareDialog::MinX, kEast - 40.0 * 1.25);
        SetText(dialog, CImageCalibraLineareDialog::MinY, kNorth - 20.0 * 1.25);
        dialog.Control<QLineEdit>(CImageCalibraLineareDialog::MaxX)->clear();
        dialog.Control<QLineEdit>(CImageCalibraLineareDialog::MaxY)->clear();
        return krt::id::Ok;
    };
    Doc().execute(50, 0, -1);
    EXPECT_DOUBLE_EQ(Doc().GetCurImage()->GetScale(), 1.25);
    ExpectNodesWithinAPixel();
}

TEST_F(Calibration, ScatteredPointsRectifyAProjectiveScan)
{
    const CQUORImage& scan = InsertScan(&Projective);
    CListedPoints request;
    request.answers = Nodes();
    Doc().execute(COperationImageCalibraPtiSparsi::kNumber,
                  reinterpret_cast<std::int64_t>(new TCalibPointRequestRecord{&request, 0}), -1);
    auto* command = dynamic_cast<COperationImageCalibraPtiSparsi*>(Doc().GetActiveOperation());
    ASSERT_NE(command, nullptr);
    for (const PNT_2D& node : Nodes()) {
        command->GetDialog()->Control<QPushButton>(CDlgImageCalibration::AddRow)->click();
        ClickScanPixel(Projective(node));
    }
    QPushButton* run = command->GetDialog()->Control<QPushButton>(CDlgImageCalibration::Run);
    ASSERT_TRUE(run->isEnabled());
    // The run paints its progress from inside the dialog's button handler: the closed dialog must outlive it.
    const QPointer<QWidget> dialog(command->GetDialog());
    bool dialogKept = false;
    onNewImage = [&] {
        QCoreApplication::processEvents();
        dialogKept = !dialog.isNull();
    };
    run->click();
    EXPECT_TRUE(dialogKept);
    ExpectRectifiedAndSaved(&scan);
    EXPECT_EQ(Doc().GetCurImage()->GetUserCalibInfo().kind, CQUORImage::TCalibInfo::Omographic);
    EXPECT_EQ(Doc().GetCurImage()->GetUserCalibInfo().points.size(), Nodes().size());
}

TEST_F(Calibration, GridRectifiesEachSquareByItsClickedCorners)
{
    // The grid keeps whole pixels: its nodes are drawn on whole pixels of the bent sheet.
    const auto bent = [](const PNT_2D& map) {
        const PNT_2D p = Projective(map);
        return PNT_2D(std::round(p.x), std::round(p.y));
    };
    const CQUORImage& scan = InsertScan(bent);
    Doc().execute(COperationImageCalibraGrid::kNumber, 0, -1);
    auto* command = dynamic_cast<COperationImageCalibraGrid*>(Doc().GetActiveOperation());
    ASSERT_NE(command, nullptr);
    CImageCalibraGrigliaDialog* dialog = command->GetDialog();
    ASSERT_NE(dialog, nullptr);
    SetText(*dialog, CImageCalibraGrigliaDialog::Count1, kNodesX - 1);
    SetText(*dialog, CImageCalibraGrigliaDialog::Count2, kNodesY - 1);
    SetText(*dialog, CImageCalibraGrigliaDialog::Start1, kEast);
    SetText(*dialog, CImageCalibraGrigliaDialog::Start2, kNorth);
    SetText(*dialog, CImageCalibraGrigliaDialog::Step1, kSpacing);
    SetText(*dialog, CImageCalibraGrigliaDialog::Step2, kSpacing);
    dialog->RunOk();
    ASSERT_EQ(command->GetDialog(), nullptr);
    // Column by column: the order of Nodes().
    for (const PNT_2D& node : Nodes())
        ClickScanPixel(bent(node));
    ExpectRectifiedAndSaved(&scan, true);
    EXPECT_EQ(Doc().GetCurImage()->GetUserCalibInfo().kind, CQUORImage::TCalibInfo::Grid);
}

TEST_F(Calibration, FrameRectifiesATurnedSheetByItsTicks)
{
    const CQUORImage& scan = InsertScan(&Turned);
    Doc().execute(COperationImageCalibraCornice::kNumber, 0, -1);
    auto* command = dynamic_cast<COperationImageCalibraCornice*>(Doc().GetActiveOperation());
    ASSERT_NE(command, nullptr);
    CImageCalibraGrigliaDialog* grid = command->GetGridDialog();
    ASSERT_NE(grid, nullptr);
    SetText(*grid, CImageCalibraGrigliaDialog::Count1, kNodesX);
    SetText(*grid, CImageCalibraGrigliaDialog::Count2, kNodesY);
    SetText(*grid, CImageCalibraGrigliaDialog::Start1, kEast);
    SetText(*grid, CImageCalibraGrigliaDialog::Start2, kNorth);
    SetText(*grid, CImageCalibraGrigliaDialog::Step1, kSpacing);
    SetText(*grid, CImageCalibraGrigliaDialog::Step2, kSpacing);
    grid->RunOk();
    ASSERT_NE(command->GetFrameDialog(), nullptr);
    const std::vector<TFramePoint>& ticks = command->GetFramePoints().points;
    ASSERT_EQ(ticks.size(), std::size_t(2 * (kNodesX + kNodesY)));
    const double left = kEast, right = kEast + kSpacing * (kNodesX - 1);
    const double bottom = kNorth, top = kNorth + kSpacing * (kNodesY - 1);
    for (std::size_t k = 0; k < ticks.size(); ++k) {
        ASSERT_EQ(command->GetFramePoints().currentIndex, static_cast<int>(k));
        const TFramePoint& tick = ticks[k];
        const PNT_2D at = tick.side == 0   ? PNT_2D(tick.value, bottom)
                          : tick.side == 1 ? PNT_2D(right, tick.value)
                          : tick.side == 2 ? PNT_2D(tick.value, top)
                                           : PNT_2D(left, tick.value);
        ClickScanPixel(Turned(at));
    }
    command->GetFrameDialog()->Control<QPushButton>(CImageCalibraCorniceDialog::Run)->click();
    ExpectRectifiedAndSaved(&scan);
    EXPECT_EQ(Doc().GetCurImage()->GetUserCalibInfo().kind, CQUORImage::TCalibInfo::Conformal);
}

TEST_F(Calibration, ScatteredPointsRunOnlyTheMethodThePointsDetermine)
{
    // Two points determine a conformal fit only; a third one is then looked for where the fit predicts it.
    const auto flat = [](const PNT_2D&) { return PNT_2D(-100, -100); };
    InsertScan(flat, 600, 600);
    CListedPoints request;
    request.answers = {PNT_2D(1000, 2000), PNT_2D(1100, 2000), PNT_2D(1000, 2050)};
    Doc().execute(COperationImageCalibraPtiSparsi::kNumber,
                  reinterpret_cast<std::int64_t>(new TCalibPointRequestRecord{&request, 0}), -1);
    auto* command = dynamic_cast<COperationImageCalibraPtiSparsi*>(Doc().GetActiveOperation());
    ASSERT_NE(command, nullptr);
    CDlgImageCalibration& dialog = *command->GetDialog();
    for (const PNT_2D& pixel : {PNT_2D(100, 300), PNT_2D(300, 300)}) {
        dialog.Control<QPushButton>(CDlgImageCalibration::AddRow)->click();
        ClickScanPixel(pixel);
    }
    QComboBox* method = dialog.Control<QComboBox>(CDlgImageCalibration::Method);
    QPushButton* run = dialog.Control<QPushButton>(CDlgImageCalibration::Run);
    const std::pair<int, bool> methods[] = {{0, false}, {1, false}, {2, true}};
    for (const auto& [index, enabled] : methods) {
        SCOPED_TRACE(method->itemText(index).toStdString());
        method->setCurrentIndex(index);
        emit method->activated(index);
        EXPECT_EQ(run->isEnabled(), enabled);
        EXPECT_EQ(dialog.Control<QLineEdit>(CDlgImageCalibration::Residual)->text(), enabled ? "0" : "");
    }
    EXPECT_EQ(dialog.Control<QTreeWidget>(CDlgImageCalibration::List)->topLevelItem(0)->text(3), "0");
    // The pixel rows grow downwards: 50 m north of the first point is 100 pixels up.
    dialog.Control<QPushButton>(CDlgImageCalibration::AddRow)->click();
    const krt::geom::RECT_2D& window = GetViewWndVpt(View()).GetWindowRect();
    const PNT_2D expected = Doc().GetCurImage()->Pixel2Plane(100, 200);
    EXPECT_NEAR((window.xmin + window.xmax) / 2, expected.x, 1e-6);
    EXPECT_NEAR((window.ymin + window.ymax) / 2, expected.y, 1e-6);
    EXPECT_EQ(command->GetValueLong(COperationImageCalibraPtiSparsi::RowCount), 3);
}

TEST_F(Calibration, CommandsWithoutACurrentImageOrPointRequestDoNotStart)
{
    for (const long number : {COperationImageCalibraGrid::kNumber, COperationImageCalibraPtiSparsi::kNumber,
                              COperationImageCalibraCornice::kNumber}) {
        SCOPED_TRACE(number);
        Doc().execute(number, 0, -1);
        EXPECT_TRUE(Doc().isCurOpDefault());
    }
    EXPECT_EQ(messages.size(), 3u);
    // With an image, the typed scattered-points command still has no point request to ask.
    InsertScan(&Projective);
    messages.clear();
    Type("_ImmCalPt⏎");
    EXPECT_TRUE(Doc().isCurOpDefault());
}

TEST_F(Calibration, ClicksOffTheImageAreToldAndAdvanceNothing)
{
    InsertScan(&Projective);
    Doc().execute(COperationImageCalibraGrid::kNumber, 0, -1);
    auto* command = dynamic_cast<COperationImageCalibraGrid*>(Doc().GetActiveOperation());
    ASSERT_NE(command, nullptr);
    // Clicks while the grid is being stated are no nodes, however many.
    for (int k = 0; k < 6; ++k)
        Click({1.0 + k, 1.0, 0});
    EXPECT_EQ(command->GetNoPntSelected(), 0u);
    CImageCalibraGrigliaDialog& dialog = *command->GetDialog();
    SetText(dialog, CImageCalibraGrigliaDialog::Count1, 2);
    SetText(dialog, CImageCalibraGrigliaDialog::Count2, 1);
    SetText(dialog, CImageCalibraGrigliaDialog::Step1, 0);
    SetText(dialog, CImageCalibraGrigliaDialog::Step2, 10);
    dialog.RunOk(); // an interval of 0 is refused
    ASSERT_EQ(command->GetDialog(), &dialog);
    SetText(dialog, CImageCalibraGrigliaDialog::Count1, 100000);
    SetText(dialog, CImageCalibraGrigliaDialog::Count2, 100000);
    SetText(dialog, CImageCalibraGrigliaDialog::Step1, 10);
    dialog.RunOk(); // ten billion nodes are refused too
    ASSERT_EQ(command->GetDialog(), &dialog);
    SetText(dialog, CImageCalibraGrigliaDialog::Count1, 2);
    SetText(dialog, CImageCalibraGrigliaDialog::Count2, 1);
    dialog.RunOk();
    ASSERT_EQ(command->GetDialog(), nullptr);
    SetViewWindowRect(View(), krt::geom::RECT_2D(-100, -100, -60, -70));
    Click({-80, -85, 0});
    EXPECT_THAT(messages,
                testing::ElementsAre("Il punto che hai inserito e' fuori dall'immagine. Inserisci un nuovo punto."));
    EXPECT_EQ(command->GetValueLong(COperationImageCalibraGrid::NodeI), 0);
    EXPECT_EQ(command->GetValueLong(COperationImageCalibraGrid::NodeJ), 0);
}

TEST_F(Calibration, FrameTicksRunRoundTheSheetAndTheTickButtonsWrap)
{
    InsertScan(&Turned);
    COperationImageCalibraCornice* command = StartFrame(Doc(), {3, 2, 1000, 500, 100, 50});
    ASSERT_NE(command, nullptr);
    std::vector<double> values;
    for (const TFramePoint& tick : command->GetFramePoints().points)
        values.push_back(tick.value);
    EXPECT_THAT(values, testing::ElementsAre(1000, 1100, 1200, 500, 550, 1200, 1100, 1000, 550, 500));
    CImageCalibraCorniceDialog& frame = *command->GetFrameDialog();
    frame.Control<QPushButton>(CImageCalibraCorniceDialog::Previous)->click();
    EXPECT_EQ(command->GetFramePoints().currentIndex, 9);
    frame.Control<QPushButton>(CImageCalibraCorniceDialog::Next)->click();
    EXPECT_EQ(command->GetFramePoints().currentIndex, 0);
    // Four picks on the X sides enable Esegui, which then refuses: the sheet is not determined.
    for (const int k : {0, 1, 2, 5}) {
        while (command->GetFramePoints().currentIndex != k)
            frame.Control<QPushButton>(CImageCalibraCorniceDialog::Next)->click();
        ClickScanPixel(PNT_2D(100 + 20 * k, 100 + 5 * k));
    }
    QPushButton* run = frame.Control<QPushButton>(CImageCalibraCorniceDialog::Run);
    ASSERT_TRUE(run->isEnabled());
    run->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], testing::HasSubstr("i punti sono allineati"));
    EXPECT_EQ(command->GetFrameDialog(), &frame); // the dialogs stay for more picks
}

TEST_F(Calibration, FrameTicksThatLeaveTheSheetUndeterminedAreToldAndCanBePickedAgain)
{
    // Ticks of X a hair apart give the frame no scale: the fit fails, the dialogs stay and picking goes on.
    InsertScan(&Turned);
    COperationImageCalibraCornice* command = StartFrame(Doc(), {3, 2, 0, 500, 1e-300, 50});
    ASSERT_NE(command, nullptr);
    CImageCalibraCorniceDialog* frame = command->GetFrameDialog();
    ASSERT_NE(frame, nullptr);
    for (const PNT_2D& pixel : {PNT_2D(100, 100), PNT_2D(150, 102), PNT_2D(200, 104), PNT_2D(210, 160)})
        ClickScanPixel(pixel);
    frame->Control<QPushButton>(CImageCalibraCorniceDialog::Run)->click();
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], testing::HasSubstr("i punti inseriti non sono corretti"));
    ASSERT_EQ(command->GetFrameDialog(), frame);
    EXPECT_FALSE(Doc().isCurOpDefault());
    ClickScanPixel(PNT_2D(250, 200));
    EXPECT_TRUE(command->GetFramePoints().points[4].IsPicked());
    EXPECT_EQ(messages.size(), 1u);
}

} // namespace
} // namespace qor::test

namespace qor::test {
namespace {

// Deleting a row renumbers the rows after it and takes only its own mark away; a new click then places the pixel
// of the row that is shown selected.
TEST_F(Calibration, ScatteredPointsDeleteRowRenumbersTheRestAndTheirMarksFollow)
{
    InsertScan(&Projective);
    CListedPoints request;
    request.answers = {PNT_2D(10, 20), PNT_2D(30, 40), PNT_2D(50, 60), PNT_2D(70, 80)};
    Doc().execute(COperationImageCalibraPtiSparsi::kNumber,
                  reinterpret_cast<std::int64_t>(new TCalibPointRequestRecord{&request, 0}), -1);
    auto* command = dynamic_cast<COperationImageCalibraPtiSparsi*>(Doc().GetActiveOperation());
    ASSERT_NE(command, nullptr);
    CDlgImageCalibration& dialog = *command->GetDialog();
    const auto crosses = [this] {
        const IMarkDrawer& marks = View().GetMarkDrawer();
        int count = 0;
        for (std::size_t i = 0; i < marks.GetNoMarks(); ++i)
            count += dynamic_cast<const CCrossMark*>(marks.GetMark(i).mark.get()) != nullptr;
        return count;
    };
    for (int k = 0; k < 4; ++k) {
        dialog.Control<QPushButton>(CDlgImageCalibration::AddRow)->click();
        ClickScanPixel(PNT_2D(50 + 40 * k, 60 + 30 * k));
    }
    EXPECT_EQ(crosses(), 4);
    auto* list = dialog.Control<QTreeWidget>(CDlgImageCalibration::List);
    list->setCurrentItem(list->topLevelItem(1));
    dialog.Control<QPushButton>(CDlgImageCalibration::DeleteRow)->click();
    ASSERT_EQ(list->topLevelItemCount(), 3);
    const auto row = [&](int k) {
        const QTreeWidgetItem* item = list->topLevelItem(k);
        return (item->text(0) + " " + item->text(1) + " " + item->text(5)).toStdString();
    };
    EXPECT_EQ(row(0), "1 10.000 50");
    EXPECT_EQ(row(1), "2 50.000 130");
    EXPECT_EQ(row(2), "3 70.000 170");
    EXPECT_EQ(crosses(), 3);

    // A new pixel goes to the row shown selected and replaces that row's mark; the others keep theirs.
    const int selected = list->indexOfTopLevelItem(list->currentItem());
    ASSERT_GE(selected, 0);
    std::vector<std::string> expected = {row(0), row(1), row(2)};
    ClickScanPixel(PNT_2D(300, 250));
    expected[static_cast<std::size_t>(selected)] =
        std::to_string(selected + 1) + " " + list->topLevelItem(selected)->text(1).toStdString() + " 300";
    EXPECT_THAT((std::vector<std::string>{row(0), row(1), row(2)}), testing::ElementsAreArray(expected));
    EXPECT_EQ(crosses(), 3);
}

} // namespace
} // namespace qor::test
