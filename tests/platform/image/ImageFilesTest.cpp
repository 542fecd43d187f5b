/*
 * Exercises image files on disk: the naming and parsing of world files, saving and loading with
 * pixels, depth and position kept, and the faults reported when either goes wrong. The file tests
 * work in a temporary folder of their own and build their pictures with Picture, then compare what
 * comes back with what was written. Faults are checked twice, as a code for the program and as the
 * Italian message built from it. The last test covers the size arithmetic that guards allocation.
 */
#include "core/io/FaultMessages.h"
#include "platform/image/CDibImage.h"
#include "platform/kit/AtomicFile.h"

#include <gtest/gtest.h>

#include <sys/stat.h>

#include <filesystem>
#include <fstream>

namespace {

namespace fs = std::filesystem;

// Gives each test a folder named after it, removed with its contents at the end, so tests with
// different names do not see one another's files.
class ImageFiles : public testing::Test
{
protected:
    void SetUp() override
    {
        m_folder = fs::temp_directory_path() / testing::UnitTest::GetInstance()->current_test_info()->name();
        fs::create_directories(m_folder);
    }
    void TearDown() override { fs::remove_all(m_folder); }
    fs::path Path(const char* name) const { return m_folder / name; }
    std::vector<std::string> Files() const
    {
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(m_folder))
            names.push_back(entry.path().filename().string());
        // A directory is listed in no fixed order, so the names are sorted to compare with a
        // literal list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path m_folder;
};

QImage Picture(QImage::Format format)
{
    // A width of 37 divides by neither 4 nor 8, so the rows need padding at 24, 8 and 1 bits, and
    // a wrong stride would show. Red reaches 36 * 6 = 216 and green 22 * 10 = 220, within a byte;
    // blue would reach 792 and is wrapped.
    QImage image(37, 23, QImage::Format_RGB888);
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            image.setPixelColor(x, y, QColor(x * 6, y * 10, (x * y) % 256));
    return image.convertToFormat(format);
}

TEST(WorldFile, NamesFollowTheImageSuffix)
{
    // The world suffix is the first and last letter of the image suffix plus w, so tif and tiff
    // share tfw, and jpg and jpeg share jgw.
    const std::pair<const char*, const char*> cases[] = {
        {"a/map.tif", "a/map.tfw"}, {"map.tiff", "map.tfw"}, {"map.png", "map.pgw"},
        {"map.jpg", "map.jgw"},     {"map.jpeg", "map.jgw"}, {"map.bmp", "map.bpw"},
    };
    for (const auto& [image, world] : cases)
        EXPECT_EQ(pix::WorldFilePath(image), fs::path(world)) << image;
}

TEST(WorldFile, ParsingSaysWhatIsWrong)
{
    // A leading blank and a mix of line endings are accepted. The fourth line is negative in the
    // file because rows run down, while pixelSizeY holds the positive size.
    const auto reference = pix::ParseWorldFile(" 0.5\n0\n0\n-0.5\n1500000.25\r\n5000150.75\n");
    ASSERT_TRUE(reference);
    EXPECT_EQ(reference->pixelSizeX, 0.5);
    EXPECT_EQ(reference->pixelSizeY, 0.5);
    EXPECT_EQ(reference->origin, krt::geom::PNT_2D(1500000.25, 5000150.75));
    // In order: the sixth line is absent, a line is no number, 1e999 overflows a double, and a
    // zero column step with no rotation leaves the pixels without area.
    const std::pair<const char*, const char*> refused[] = {
        {"0.5\n0\n0\n-0.5\n1\n", "line 6"},
        {"0.5\n0\nzero\n-0.5\n1\n2\n", "line 3"},
        {"0.5\n0\n0\n-0.5\n1\n1e999\n", "line 6"},
        {"0\n0\n0\n-0.5\n1\n2\n", "degenerate"},
    };
    for (const auto& [text, reason] : refused) {
        krt::String failure;
        EXPECT_FALSE(pix::ParseWorldFile(text, &failure)) << text;
        EXPECT_NE(failure.str().find(reason), std::string::npos) << failure.str();
    }
}

TEST_F(ImageFiles, SaveAndLoadKeepPixelsDepthAndWorldFile)
{
    const pix::CImageGeoReference reference = pix::CImageGeoReference::Upright(0.25, {1500000.125, 5000100.875});
    // The expected depth holds both for the new image and for the loaded one, so a palette or mono
    // picture must not come back widened to 24 bits.
    struct Case
    {
        const char* name;
        QImage::Format format;
        int bits;
        const char* world;
    };
    const Case cases[] = {
        {"rgb.tif", QImage::Format_RGB888, 24, "rgb.tfw"},          {"rgba.png", QImage::Format_ARGB32, 32, "rgba.pgw"},
        {"palette.tif", QImage::Format_Indexed8, 8, "palette.tfw"}, {"mono.tif", QImage::Format_Mono, 1, "mono.tfw"},
        {"plain", QImage::Format_RGB888, 24, "plain.tfw"}, // no suffix: TIFF
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const QImage picture = Picture(c.format);
        const krt::Ref<pix::CDibImage> image = pix::CDibImage::Create(picture);
        ASSERT_TRUE(image);
        EXPECT_EQ(image->GetBitsPerPixel(), c.bits);
        pix::ImageFault failure;
        ASSERT_TRUE(image->SaveImageFile(Path(c.name), reference, &failure)) << qor::ImageSaveMessage(failure).str();
        // Saving adds .tif to a name without a suffix, so the test must do the same to find the
        // file; += appends to the name without a separator.
        fs::path saved = Path(c.name);
        if (saved.extension().empty())
            saved += ".tif";
        EXPECT_TRUE(fs::exists(Path(c.world)));
        const krt::Ref<pix::CDibImage> loaded = pix::CDibImage::Load(saved, &failure);
        ASSERT_TRUE(loaded) << qor::ImageLoadMessage(failure).str();
        EXPECT_EQ(loaded->GetBitsPerPixel(), c.bits);
        // Both sides are brought to one format, so the comparison is about colours and not about
        // palette order or the format the reader chose.
        EXPECT_EQ(loaded->GetQImage().convertToFormat(QImage::Format_ARGB32),
                  image->GetQImage().convertToFormat(QImage::Format_ARGB32));
        const pix::CImageGeoReference& back = loaded->GetGeoReference();
        EXPECT_TRUE(back.valid);
        EXPECT_EQ(back.pixelSizeX, 0.25);
        EXPECT_EQ(back.pixelSizeY, 0.25);
        EXPECT_EQ(back.origin, reference.origin); // shortest round-trip text keeps every digit
    }
    const std::optional<std::string> text = krt::ReadWholeFile(Path("rgb.tfw"));
    ASSERT_TRUE(text);
    // The file carries CR LF line ends and the minus sign on the fourth line, which loading turns
    // back into a positive size.
    EXPECT_EQ(*text, "0.25\r\n0\r\n0\r\n-0.25\r\n1500000.125\r\n5000100.875\r\n");
}

TEST_F(ImageFiles, FailedSaveLeavesTheOldFileWhole)
{
    // The suffix is unknown to the image writer, so the save must fail before the existing content
    // is touched.
    ASSERT_TRUE(krt::WriteFileAtomically(Path("old.xyz"), "old picture"));
    const krt::Ref<pix::CDibImage> image = pix::CDibImage::Create(Picture(QImage::Format_RGB888));
    pix::ImageFault failure;
    EXPECT_FALSE(image->SaveImageFile(Path("old.xyz"), pix::CImageGeoReference::Upright(1.0, {0, 0}), &failure));
    EXPECT_EQ(failure.code, pix::ImageFileError::Unsupported);
    EXPECT_EQ(qor::ImageSaveMessage(failure).str(),
              "Impossibile salvare il file " + Path("old.xyz").string() + ": formato immagine non riconosciuto");
    EXPECT_EQ(krt::ReadWholeFile(Path("old.xyz")), std::optional<std::string>("old picture"));
    // The full listing also proves that neither a temporary nor a world file was left beside the
    // old one.
    EXPECT_EQ(Files(), std::vector<std::string>{"old.xyz"});
    // Here the suffix is known but the folder does not exist, so the fault is a writing error and
    // not an unsupported format.
    EXPECT_FALSE(image->SaveImageFile(Path("missing/new.tif"), {}, &failure));
    EXPECT_EQ(failure.code, pix::ImageFileError::WriteError);
    EXPECT_EQ(qor::ImageSaveMessage(failure).str(),
              "Impossibile salvare il file " + Path("missing/new.tif").string() + ": errore di scrittura");
}

TEST_F(ImageFiles, UnreadableImageIsAClearError)
{
    {
        std::ofstream(Path("broken.tif"), std::ios::binary) << "II*\0 this is not a TIFF";
        // The stream is a temporary that closes at the end of its statement, which leaves a file
        // of zero bytes.
        std::ofstream(Path("empty.png"), std::ios::binary);
    }
    // The user reads it in Italian, whatever Qt's readers say.
    ASSERT_TRUE(pix::CDibImage::Create(Picture(QImage::Format_RGB888))->SaveImageFile(Path("cut.png"), {}));
    // Half a PNG still has its signature, so the format is recognised and the failure comes later,
    // in decoding: hence Damaged and not Unsupported.
    fs::resize_file(Path("cut.png"), fs::file_size(Path("cut.png")) / 2);
    struct Case
    {
        const char* name;
        pix::ImageFileError code;
        const char* cause;
    };
    const Case cases[] = {
        {"broken.tif", pix::ImageFileError::Unsupported, "formato immagine non riconosciuto"},
        {"empty.png", pix::ImageFileError::Unsupported, "formato immagine non riconosciuto"},
        {"cut.png", pix::ImageFileError::Damaged, "file danneggiato o incompleto"},
        {"missing.jpg", pix::ImageFileError::NotFound, "file non trovato"},
    };
    // The fault must name the path as it was asked for, since the message is assembled from that
    // path and the cause.
    for (const Case& c : cases) {
        pix::ImageFault failure;
        EXPECT_FALSE(pix::CDibImage::Load(Path(c.name), &failure)) << c.name;
        EXPECT_EQ(failure.code, c.code) << c.name;
        EXPECT_EQ(failure.path, Path(c.name).string());
        EXPECT_EQ(qor::ImageLoadMessage(failure).str(),
                  "Impossibile leggere il file " + Path(c.name).string() + ": " + c.cause);
    }
}

// A world file that is no plain file (a pipe would wait for a writer for ever) is not read.
TEST_F(ImageFiles, OnlyAPlainWorldFileIsRead)
{
    ASSERT_TRUE(pix::CDibImage::Create(Picture(QImage::Format_RGB888))->SaveImageFile(Path("foto.png"), {}));
    // Creating the pipe succeeds because saving with an empty reference wrote no world file; one
    // at this path would make mkfifo fail.
    ASSERT_EQ(::mkfifo(Path("foto.pgw").c_str(), 0600), 0);
    const krt::Ref<pix::CDibImage> image = pix::CDibImage::Load(Path("foto.png"));
    // A world file that cannot be used does not stop the image from loading; it just comes without
    // a position.
    ASSERT_TRUE(image);
    EXPECT_FALSE(image->GetGeoReference().valid);
}

TEST(DibImage, AllocationBeyondTheLimitIsRefused)
{
    krt::String failure;
    // The picture would need 2^40 pixels of 3 bytes, about 3 TiB. The two later refusals are for a
    // depth of 7 bits and for a zero width.
    EXPECT_FALSE(pix::CDibImage::Allocate(std::int64_t(1) << 20, std::int64_t(1) << 20, 24, &failure));
    EXPECT_NE(failure.str().find("too large"), std::string::npos);
    EXPECT_FALSE(pix::CDibImage::Allocate(10, 10, 7, &failure));
    EXPECT_FALSE(pix::CDibImage::Allocate(0, 10, 24, &failure));
    // Rows are padded to 4 bytes: 10 pixels of 24 bits take 30 bytes, padded to 32, and 3 rows
    // make 96. At 1 bit, 10 bits need 2 bytes, padded to 4, which makes 12.
    EXPECT_EQ(pix::BitmapBytes(10, 3, 24), 96);
    EXPECT_EQ(pix::BitmapBytes(10, 3, 1), 12);
    EXPECT_EQ(pix::BitmapBytes(70000, 70000, 32), std::int64_t(70000) * 70000 * 4); // beyond 32 bits
    // The true product, 2^82, does not fit, so the result stops at the largest value. A wrapped
    // one could come out small or negative and pass a limit check.
    EXPECT_EQ(pix::BitmapBytes(std::int64_t(1) << 40, std::int64_t(1) << 40, 32), INT64_MAX);
    // QImage has no format of 4 bits, so the image must remember this depth apart from the picture
    // it holds.
    const krt::Ref<pix::CDibImage> small = pix::CDibImage::Allocate(10, 3, 4, &failure);
    ASSERT_TRUE(small);
    EXPECT_EQ(small->GetBitsPerPixel(), 4);
}

} // namespace
