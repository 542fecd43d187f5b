#include "core/io/DrawingImages.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/ViewApi.h"
#include "core/io/DocumentFiles.h"
#include "core/io/DrawingFiles.h"
#include "core/io/FaultMessages.h"
#include "core/undo/CEntAutoCmdExecuted.h"
#include "drawings/copy/CQUORCopy.h"
#include "platform/geometry/ProjSys.h"
#include "platform/image/CDibImage.h"
#include "platform/image/CQUORImage.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEntImage.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "support/QtApplication.h"
#include "view/CQUORView.h"
#include "view/print/OffscreenImages.h"

#include <gmock/gmock.h>

#include <QtGui/QImage>

#include <cstdlib>
#include <fstream>
#include <iomanip>
#include <sstream>

namespace {

namespace fs = std::filesystem;
using krt::geom::PNT_3D;
using krt::geom::RECT_2D;
using testing::HasSubstr;

// Map coordinates, where the surveyors' images lie.
constexpr double E = 512000.0;
constexpr double N = 5000000.0;

constexpr QRgb kRed = qRgb(255, 0, 0);
constexpr QRgb kBlue = qRgb(0, 0, 255);

std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::vector<qor::CEntImage*> Images(const CQUOR& cad)
{
    std::vector<qor::CEntImage*> out;
    qor::CDrawingManager& drawings = cad.GetData()->GetDrawingManager();
    for (std::uint32_t i = 0; i < drawings.GetNoDrawings(); ++i) {
        qor::CEntTable::Walk walk(drawings.GetDrawingAtPos(i)->GetEntTable());
        while (qor::CEnt* ent = walk.GetNext())
            if (ent->GetType() == qor::EntType::Image)
                out.push_back(static_cast<qor::CEntImage*>(ent));
    }
    return out;
}

qor::CDrawing& Graphic(const CQUOR& cad)
{
    return *cad.GetData()->GetDrawingManager().GetActiveDrawing(0);
}

// The images of a document, with a folder for its files. The pictures are 8 x 4 pixels, red on the left half
// and blue on the right, so that a picture shows both where an image lies and which way round.
class DrawingImages : public DocumentFiles
{
protected:
    DrawingImages() : DocumentFiles("drawing-images") {}
    void SetUp() override
    {
        DocumentFiles::SetUp();
        fs::create_directories(folder / "foto");
    }

    // The picture, with a world file putting its lower-left corner at (x, y) with pixels of the given size.
    fs::path WritePicture(const fs::path& relative, double x, double y, double pixel) const
    {
        QImage picture(8, 4, QImage::Format_RGB32);
        picture.fill(kRed);
        for (int row = 0; row < 4; ++row)
            for (int column = 4; column < 8; ++column)
                picture.setPixel(column, row, kBlue);
        const fs::path path = folder / relative;
        EXPECT_TRUE(picture.save(QString::fromStdString(path.string()), "PNG"));
        fs::path world = path;
        world.replace_extension(".pgw");
        std::ofstream(world) << std::setprecision(17) << pixel << "\n0\n0\n"
                             << -pixel << "\n"
                             << x + pixel / 2 << "\n"
                             << y + 4 * pixel - pixel / 2 << "\n";
        return path;
    }

    // The document drawn over the window, 200 x 100 pixels.
    static QImage Picture(CQUOR& cad, const RECT_2D& window)
    {
        QImage picture;
        EXPECT_TRUE(CreateViewDib(cad, krt::geom::CProjSys(), window, 200, 100, picture));
        return picture;
    }
    static int Count(const QImage& picture, QRgb colour)
    {
        int n = 0;
        for (int y = 0; y < picture.height(); ++y)
            for (int x = 0; x < picture.width(); ++x)
                n += picture.pixel(x, y) == colour ? 1 : 0;
        return n;
    }

    bool Load(CQUOR& cad, const fs::path& path)
    {
        error.Clear();
        return LoadDXF(cad, path.string().c_str(), 0, error);
    }
    qor::enumWriteDxfResult Save(const CQUOR& cad, const fs::path& path) const
    {
        return SaveDXF(cad, path.string().c_str(), qor::enumDxfVersion::dxf2018, 0, nullptr);
    }

    // Answers the load dialog's wait should a read fail.
    krt::ModalSeam::Scope answerWait{[](krt::ModalRequest&) { return krt::id::Cancel; }};
    qor::CFileDXFReaderErrorDesc error;
};

// The window over the image placed at (E, N) with pixels of 2.5: 20 x 10 world units, which the 200 x 100
// picture shows at 5 pixels a unit, from (50, 25) to (150, 75).
const RECT_2D kAroundImage(E - 10, N - 5, E + 30, N + 15);

TEST_F(DrawingImages, AnInsertedImageIsSavedAndLoadsWithItsPixelsWhereItWas)
{
    // A line drawn before the image: the image goes beneath it.
    const krt::Ref<qor::CEntLine> line = CreateEntLine(*quor, {{E, N + 8, 0}, {E + 20, N + 8, 0}});
    Graphic(*quor).GetEntTable().Add(line.get());
    const fs::path file = WritePicture("foto/ortofoto.png", E, N, 2.5);
    krt::String failure;
    qor::CEntImage* inserted = InsertImageFile(*quor, Graphic(*quor), file, failure);
    ASSERT_TRUE(inserted) << failure.str();
    EXPECT_EQ(inserted->GetImageParams(), (qor::TImagePlacement{{E, N, 0}, 2.5, 2.5, 0.0}));
    EXPECT_EQ(Graphic(*quor).GetNoImages(), 1u);
    EXPECT_EQ(quor->GetData()->GetCurImage(), inserted->GetImage());
    const QImage before = Picture(*quor, kAroundImage);
    // Drawn once, left half red and right half blue.
    EXPECT_GT(Count(before, kRed), 2000);
    EXPECT_GT(Count(before, kBlue), 2000);
    EXPECT_EQ(before.pixel(70, 50), kRed);
    EXPECT_EQ(before.pixel(130, 50), kBlue);
    EXPECT_EQ(before.pixel(70, 35), qRgb(255, 255, 255));
    // Images hidden in the document (command 54, shown again by 53) are hidden, entities too.
    quor->execute(54);
    EXPECT_EQ(Count(Picture(*quor, kAroundImage), kRed), 0);
    quor->execute(53);
    EXPECT_EQ(Picture(*quor, kAroundImage), before);

    const fs::path saved = folder / "rilievo.dxf";
    ASSERT_EQ(Save(*quor, saved), qor::enumWriteDxfResult::wdxfOk);
    EXPECT_THAT(Read(saved), HasSubstr(file.string()));
    const std::unique_ptr<CQUOR> loaded = NewDocument();
    ASSERT_TRUE(Load(*loaded, saved)) << qor::ReadErrorMessage(error).str();
    EXPECT_TRUE(error.Report().IsEmpty());
    const std::vector<qor::CEntImage*> images = Images(*loaded);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_EQ(images[0]->GetImageParams(), inserted->GetImageParams());
    ASSERT_TRUE(images[0]->GetImage()->HasPixels());
    EXPECT_EQ(images[0]->GetImage()->GetFile(), krt::String(file.string()));
    EXPECT_EQ(Graphic(*loaded).GetNoImages(), 1u);
    EXPECT_EQ(loaded->GetData()->GetCurImage(), images[0]->GetImage());
    EXPECT_EQ(Picture(*loaded, kAroundImage), before);

    // Saved again, the file is the same.
    const fs::path again = folder / "di nuovo.dxf";
    ASSERT_EQ(Save(*loaded, again), qor::enumWriteDxfResult::wdxfOk);
    EXPECT_EQ(Read(again), Read(saved));
}

TEST_F(DrawingImages, UndoOfAnInsertTakesTheEntityAndTheImageAway)
{
    const fs::path earlier = WritePicture("prima.png", E - 100, N, 1.0);
    krt::String failure;
    qor::CEntImage* first = InsertImageFile(*quor, Graphic(*quor), earlier, failure);
    ASSERT_TRUE(first);
    qor::CEntImage* second = InsertImageFile(*quor, Graphic(*quor), WritePicture("dopo.png", E, N, 2.5), failure);
    ASSERT_TRUE(second);
    qor::CData& data = *quor->GetData();
    ASSERT_EQ(data.GetCurImage(), second->GetImage());

    ASSERT_TRUE(transactions.Undo());
    EXPECT_EQ(Images(*quor), std::vector<qor::CEntImage*>{first});
    ASSERT_EQ(Graphic(*quor).GetNoImages(), 1u);
    EXPECT_EQ(Graphic(*quor).GetImage(0), first->GetImage());
    EXPECT_EQ(data.GetCurImage(), first->GetImage());
    EXPECT_EQ(Count(Picture(*quor, kAroundImage), kRed), 0);

    ASSERT_TRUE(transactions.Redo());
    EXPECT_EQ(Images(*quor), (std::vector<qor::CEntImage*>{second, first})); // beneath what was there
    EXPECT_EQ(Graphic(*quor).GetNoImages(), 2u);
    EXPECT_EQ(data.GetCurImage(), second->GetImage());
    EXPECT_GT(Count(Picture(*quor, kAroundImage), kRed), 2000);

    // A file that is no image is refused with the reason, and nothing is added.
    std::ofstream(folder / "testo.png") << "non un'immagine";
    EXPECT_FALSE(InsertImageFile(*quor, Graphic(*quor), folder / "testo.png", failure));
    EXPECT_THAT(failure.str(), HasSubstr("Impossibile leggere il file " + (folder / "testo.png").string() + ": "));
    EXPECT_EQ(Images(*quor).size(), 2u);
}

// The erase command's step: the entity out of its table, one undo step.
void Erase(CQUOR& cad, qor::CEnt& ent)
{
    const krt::CEventBracket change(cad.GetQuorSourceEvent());
    auto* record = new CEntAutoCmdExecuted(&cad);
    qor::GetEntTable(ent)->Remove(&ent);
    record->StopRecording();
    cad.AddChange(record);
}

// The drawing's images are those its image entities place: an erased image is neither listed, current,
// calibrated nor counted in the extents, and undo brings it back.
TEST_F(DrawingImages, AnErasedImageLeavesTheDrawingsImagesUntilUndo)
{
    // A survey at map coordinates and an image without a world file, at the origin.
    const krt::Ref<qor::CEntLine> line = CreateEntLine(*quor, {{E, 4830000, 0}, {E + 100, 4830050, 0}});
    Graphic(*quor).GetEntTable().Add(line.get());
    QImage picture(8, 4, QImage::Format_RGB32);
    picture.fill(kRed);
    ASSERT_TRUE(picture.save(QString::fromStdString((folder / "scansione.png").string()), "PNG"));
    krt::String failure;
    qor::CEntImage* scan = InsertImageFile(*quor, Graphic(*quor), folder / "scansione.png", failure);
    ASSERT_TRUE(scan) << failure.str();
    qor::CEntImage* photo = InsertImageFile(*quor, Graphic(*quor), WritePicture("ortofoto.png", E, N, 2.5), failure);
    ASSERT_TRUE(photo) << failure.str();
    qor::CData& data = *quor->GetData();
    std::unique_ptr<CQUORView> view(CreateNewView(*quor, nullptr, nullptr, true, nullptr, nullptr, 0, true, false));
    view->resize(200, 100);
    const auto listed = [&] {
        std::vector<qor::CRasterImage*> images;
        for (std::uint32_t i = 0; i < Graphic(*quor).GetNoImages(); ++i)
            images.push_back(Graphic(*quor).GetImage(i));
        return images;
    };
    // Every image shown counts in the extents, the one at the origin too.
    EXPECT_LE(GetExtentRect(*view).ymin, 0.0);

    // A copy places the same image: erasing it leaves the image listed.
    const krt::Ref<qor::CEnt> copy = photo->Clone(quor->GetData()->GetObjectFactory(), true);
    Graphic(*quor).GetEntTable().Add(copy.get());
    Erase(*quor, *copy);
    EXPECT_EQ(listed().size(), 2u);

    Erase(*quor, *scan);
    EXPECT_EQ(listed(), std::vector<qor::CRasterImage*>{photo->GetImage()});
    EXPECT_EQ(data.GetCurImage(), photo->GetImage());
    Erase(*quor, *photo);
    EXPECT_THAT(listed(), testing::IsEmpty());
    EXPECT_EQ(quor->GetCurImage(), nullptr); // no calibration starts
    const RECT_2D survey = GetExtentRect(*view);
    EXPECT_NEAR(survey.ymin, 4830000, 1e-6);
    EXPECT_NEAR(survey.ymax, 4830050, 1e-6);
    EXPECT_NEAR(survey.xmin, E, 1e-6);

    ASSERT_TRUE(transactions.Undo());
    ASSERT_TRUE(transactions.Undo());
    EXPECT_EQ(listed().size(), 2u);
    EXPECT_NE(data.GetCurImage(), nullptr);
    EXPECT_LE(GetExtentRect(*view).ymin, 0.0);
    ASSERT_TRUE(transactions.Redo());
    EXPECT_EQ(listed(), std::vector<qor::CRasterImage*>{photo->GetImage()});

    // An image moved to another drawing is listed there.
    qor::CDrawing* other = data.GetDrawingManager().AddDrawing(0, "Strato 2", false, false, false, true);
    ASSERT_TRUE(other);
    photo->ChangeDrawing(other);
    EXPECT_THAT(listed(), testing::IsEmpty());
    ASSERT_EQ(other->GetNoImages(), 1u);
    EXPECT_EQ(other->GetImage(0), photo->GetImage());
}

// A copy into another document shares the image, which outlives the document it came from; there it is listed
// and erased on its own.
TEST_F(DrawingImages, ACopiedImageOutlivesItsDocument)
{
    krt::String failure;
    ASSERT_TRUE(InsertImageFile(*quor, Graphic(*quor), WritePicture("ortofoto.png", E, N, 2.5), failure));
    const QImage before = Picture(*quor, kAroundImage);
    std::unique_ptr<CQUOR> other = NewDocument();
    CQUORCopy(quor.get(), other.get()).Esegui();
    transactions.FreeUndoList();
    quor.reset();

    const std::vector<qor::CEntImage*> images = Images(*other);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_EQ(Graphic(*other).GetNoImages(), 1u);
    EXPECT_EQ(Graphic(*other).GetImage(0), images[0]->GetImage());
    EXPECT_EQ(Picture(*other, kAroundImage), before);
    Erase(*other, *images[0]);
    EXPECT_EQ(Graphic(*other).GetNoImages(), 0u);
    EXPECT_EQ(other->GetData()->GetCurImage(), nullptr);
    transactions.FreeUndoList();
}

// A drawing names its images as it was given them; a load finds each by that name, from the drawing's folder,
// or by its bare name beside the drawing when the images moved with it.
TEST_F(DrawingImages, ALoadFindsTheImageByItsNameFromTheDrawingsFolder)
{
    struct Case
    {
        const char* name;  // as the drawing file holds it
        const char* where; // where the picture is, in the drawing's folder
    };
    const Case cases[] = {
        {"foto/ortofoto.png", "foto/ortofoto.png"},
        {"foto\\ortofoto.png", "foto/ortofoto.png"},
        {"/non/esiste/ortofoto.png", "ortofoto.png"},
        {"C:\\Rilievi\\ortofoto.png", "ortofoto.png"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(folder);
        fs::create_directories(folder / "foto");
        // The world file puts the picture elsewhere: the drawing's placement holds, and it is drawn there only.
        WritePicture(c.where, E + 1000, N + 1000, 1.0);
        const std::unique_ptr<CQUOR> cad = NewDocument();
        const krt::Ref<qor::CEntImage> ent = cad->GetData()->GetObjectFactory()->Create<qor::CEntImage>();
        ent->SetImageInfo(qor::CRasterImage::Create(c.name, 8, 4).get(), {{E, N, 0}, 2.5, 2.5, 0.0});
        Graphic(*cad).GetEntTable().Add(ent.get());
        ASSERT_EQ(Save(*cad, folder / "rilievo.dxf"), qor::enumWriteDxfResult::wdxfOk);

        const std::unique_ptr<CQUOR> loaded = NewDocument();
        ASSERT_TRUE(Load(*loaded, folder / "rilievo.dxf")) << qor::ReadErrorMessage(error).str();
        EXPECT_TRUE(error.Report().IsEmpty());
        const std::vector<qor::CEntImage*> images = Images(*loaded);
        ASSERT_EQ(images.size(), 1u);
        ASSERT_TRUE(images[0]->GetImage()->HasPixels());
        EXPECT_EQ(images[0]->GetImage()->GetFile(), c.name);
        EXPECT_EQ(images[0]->GetImageParams(), ent->GetImageParams());
        EXPECT_EQ(Picture(*loaded, kAroundImage).pixel(70, 50), kRed);
        EXPECT_EQ(Count(Picture(*loaded, RECT_2D(E + 990, N + 995, E + 1030, N + 1015)), kRed), 0);
    }
}

TEST_F(DrawingImages, AMissingImageWarnsByNameDrawsItsFrameAndSavesBackUnchanged)
{
    const krt::Ref<qor::CEntImage> ent = quor->GetData()->GetObjectFactory()->Create<qor::CEntImage>();
    const krt::Ref<qor::CRasterImage> raster = qor::CRasterImage::Create("foto/assente.tif", 8, 4);
    ent->SetImageInfo(raster.get(), {{E, N, 0}, 2.5, 2.5, 0.0});
    ent->SetVisible(false);
    ent->SetClipBoundary({{0.5, 0.5}, {5.5, 2.5}});
    Graphic(*quor).GetEntTable().Add(ent.get());
    ent->SetColor(1);
    const fs::path saved = folder / "rilievo.dxf";
    ASSERT_EQ(Save(*quor, saved), qor::enumWriteDxfResult::wdxfOk);

    const std::unique_ptr<CQUOR> loaded = NewDocument();
    ASSERT_TRUE(Load(*loaded, saved)) << qor::ReadErrorMessage(error).str();
    EXPECT_EQ(error.Report().GetCount("immagine non trovata: foto/assente.tif"), 1u);
    const std::vector<qor::CEntImage*> images = Images(*loaded);
    ASSERT_EQ(images.size(), 1u);
    EXPECT_FALSE(images[0]->GetImage()->HasPixels());
    EXPECT_EQ(images[0]->GetImage()->GetFile(), "foto/assente.tif");
    EXPECT_EQ(images[0]->GetImage()->GetWidth(), 8u);
    EXPECT_EQ(images[0]->GetImageParams(), ent->GetImageParams());
    EXPECT_FALSE(images[0]->IsVisible());
    EXPECT_EQ(images[0]->GetClipBoundary(), ent->GetClipBoundary());
    // Not among the drawing's images, which are those it can show and calibrate.
    EXPECT_EQ(Graphic(*loaded).GetNoImages(), 0u);
    EXPECT_EQ(loaded->GetData()->GetCurImage(), nullptr);
    // The frame, in the entity's red, and nothing inside it.
    const QImage picture = Picture(*loaded, kAroundImage);
    EXPECT_GT(Count(picture, kRed), 100);
    EXPECT_LT(Count(picture, kRed), 1000);
    EXPECT_NE(picture.pixel(100, 50), kRed);

    const fs::path again = folder / "di nuovo.dxf";
    ASSERT_EQ(Save(*loaded, again), qor::enumWriteDxfResult::wdxfOk);
    EXPECT_EQ(Read(again), Read(saved));
#ifdef QOR_CONVERT
    // The example program tells of it too, and draws the picture all the same.
    const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(QOR_CONVERT) +
                                " '" + saved.string() + "' '" + (folder / "rilievo.png").string() + "' 2>'" +
                                (folder / "errori.txt").string() + "'";
    EXPECT_EQ(std::system(command.c_str()), 0);
    EXPECT_THAT(Read(folder / "errori.txt"), HasSubstr("immagine non trovata: foto/assente.tif: 1"));
    EXPECT_TRUE(fs::exists(folder / "rilievo.png"));
#endif
}

// A clip boundary shows only the part of the image within it, as the file holds it.
TEST_F(DrawingImages, TheClipBoundaryShowsPartOfTheImage)
{
    krt::String failure;
    qor::CEntImage* inserted = InsertImageFile(*quor, Graphic(*quor), WritePicture("ortofoto.png", E, N, 2.5), failure);
    ASSERT_TRUE(inserted);
    // The upper-left pixel's centre is (0, 0): the two columns on the left, top row to bottom.
    inserted->SetClipBoundary({{-0.5, -0.5}, {1.5, 3.5}});
    const QImage clipped = Picture(*quor, kAroundImage);
    EXPECT_EQ(clipped.pixel(60, 50), kRed);
    EXPECT_NE(clipped.pixel(90, 50), kRed);
    EXPECT_EQ(Count(clipped, kBlue), 0);

    ASSERT_EQ(Save(*quor, folder / "rilievo.dxf"), qor::enumWriteDxfResult::wdxfOk);
    const std::unique_ptr<CQUOR> loaded = NewDocument();
    ASSERT_TRUE(Load(*loaded, folder / "rilievo.dxf")) << qor::ReadErrorMessage(error).str();
    ASSERT_EQ(Images(*loaded).size(), 1u);
    EXPECT_EQ(Images(*loaded)[0]->GetClipBoundary(), inserted->GetClipBoundary());
    EXPECT_EQ(Picture(*loaded, kAroundImage), clipped);
}

// Placements at the edge of the doubles, or with no extent, load and are drawn as nothing rather than as a hang
// or a crash; the images around them show.
TEST_F(DrawingImages, ImagesWithoutAUsablePlacementDrawNothing)
{
    WritePicture("ortofoto.png", 0, 0, 1.0);
    const auto image = [](const char* u, const char* v, const char* clip) {
        return std::string("0\nIMAGE\n8\n0\n10\n") + std::to_string(E) + "\n20\n" + std::to_string(N) +
               "\n30\n0\n11\n" + u + "\n21\n0\n31\n0\n12\n0\n22\n" + v +
               "\n32\n0\n13\n8\n23\n4\n340\n2A\n70\n1\n280\n1\n71\n2\n91\n3\n14\n0\n24\n0\n14\n" + clip +
               "\n24\n1e308\n14\n-1e308\n24\n3\n";
    };
    std::ofstream(folder / "estremi.dxf")
        << "0\nSECTION\n2\nENTITIES\n"
        << image("1e308", "1e308", "1e308") << image("0", "0", "1") << image("1e-300", "1e-300", "1")
        << "0\nENDSEC\n0\nSECTION\n2\nOBJECTS\n0\nIMAGEDEF\n5\n2A\n1\n"
           "ortofoto.png\n10\n8\n20\n4\n0\nENDSEC\n0\nEOF\n";
    ASSERT_TRUE(Load(*quor, folder / "estremi.dxf")) << qor::ReadErrorMessage(error).str();
    ASSERT_EQ(Images(*quor).size(), 3u);
    krt::String failure;
    ASSERT_TRUE(InsertImageFile(*quor, Graphic(*quor), WritePicture("sopra.png", E, N, 2.5), failure));
    EXPECT_EQ(Picture(*quor, kAroundImage).pixel(70, 50), kRed);
    EXPECT_EQ(Picture(*quor, RECT_2D(-1e300, -1e300, 1e300, 1e300)).size(), QSize(200, 100));
}

// A calibration places the image itself, or makes a new one in its stead: the entities that place it follow.
TEST_F(DrawingImages, ACalibratedImageMovesItsEntities)
{
    krt::String failure;
    qor::CEntImage* inserted =
        InsertImageFile(*quor, Graphic(*quor), WritePicture("ortofoto.png", E - 1000, N, 1.0), failure);
    ASSERT_TRUE(inserted);
    auto& image = static_cast<CQUORImage&>(*inserted->GetImage());
    image.Set(2.5, E + 1.25, N + 1.25); // the centre of the lower-left pixel
    PlaceImageEntitiesLikeImage(*quor, image);
    EXPECT_EQ(inserted->GetImageParams(), (qor::TImagePlacement{{E, N, 0}, 2.5, 2.5, 0.0}));
    EXPECT_EQ(Picture(*quor, kAroundImage).pixel(70, 50), kRed);

    QImage green(8, 4, QImage::Format_RGB32);
    green.fill(qRgb(0, 255, 0));
    const krt::Ref<CQUORImage> rectified = CQUORImage::Create(pix::CDibImage::Create(green).get(), false, "nuova.png");
    rectified->Set(2.5, E + 1.25, N + 1.25);
    // A drawing's earlier state (the drawings page's undo) brings back its name and colour, not the old image.
    const krt::Ref<krt::IMemento> earlier = Graphic(*quor).CreateMemento();
    ReplaceDrawingImage(*quor, image, *rectified);
    Graphic(*quor).SetMemento(*earlier);
    EXPECT_EQ(inserted->GetImage(), rectified.get());
    ASSERT_EQ(Graphic(*quor).GetNoImages(), 1u);
    EXPECT_EQ(Graphic(*quor).GetImage(0), rectified.get());
    EXPECT_EQ(quor->GetData()->GetCurImage(), rectified.get());
    const QImage picture = Picture(*quor, kAroundImage);
    EXPECT_EQ(picture.pixel(70, 50), qRgb(0, 255, 0));
    EXPECT_EQ(Count(picture, kRed), 0);

    // Undo and redo of the insert take and give back the entity with the image it places now, the old one never.
    ASSERT_TRUE(transactions.Undo());
    EXPECT_EQ(Graphic(*quor).GetNoImages(), 0u);
    EXPECT_EQ(quor->GetData()->GetCurImage(), nullptr);
    ASSERT_TRUE(transactions.Redo());
    ASSERT_EQ(Graphic(*quor).GetNoImages(), 1u);
    EXPECT_EQ(Graphic(*quor).GetImage(0), rectified.get());
    EXPECT_EQ(quor->GetData()->GetCurImage(), rectified.get());
}

// A drawing another program wrote, ezdxf here, names its image beside it: it loads and shows. Skipped where
// ezdxf is not installed.
TEST_F(DrawingImages, AnImageThatEzdxfWroteLoadsAndShows)
{
    if (std::system("/usr/bin/python3 -c 'import ezdxf' 2>/dev/null") != 0)
        GTEST_SKIP() << "ezdxf is not installed";
    WritePicture("ortofoto.png", 0, 0, 1.0);
    const fs::path script = folder / "scrivi.py";
    std::ofstream(script) << "import sys, ezdxf\n"
                             "doc = ezdxf.new('R2018')\n"
                             "definition = doc.add_image_def(filename='ortofoto.png', size_in_pixel=(8, 4))\n"
                             "doc.modelspace().add_image(definition, insert=("
                          << std::to_string(E) << ", " << std::to_string(N)
                          << "), size_in_units=(20, 10), rotation=0)\n"
                             "doc.saveas(sys.argv[1])\n";
    const fs::path written = folder / "da ezdxf.dxf";
    ASSERT_EQ(std::system(("/usr/bin/python3 '" + script.string() + "' '" + written.string() + "'").c_str()), 0);

    ASSERT_TRUE(Load(*quor, written)) << qor::ReadErrorMessage(error).str();
    const std::vector<qor::CEntImage*> images = Images(*quor);
    ASSERT_EQ(images.size(), 1u);
    ASSERT_TRUE(images[0]->GetImage()->HasPixels());
    EXPECT_EQ(images[0]->GetImage()->GetFile(), "ortofoto.png");
    EXPECT_NEAR(images[0]->GetImageParams().scaleX, 2.5, 1e-12);
    const QImage picture = Picture(*quor, kAroundImage);
    EXPECT_EQ(picture.pixel(70, 50), kRed);
    EXPECT_EQ(picture.pixel(130, 50), kBlue);
}

} // namespace
