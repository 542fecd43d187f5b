/*
 * Runs the drawing file functions on real files in a folder of the test's own: documents are
 * saved, read back into new ones and compared, and refused files must leave the document as it
 * was. DXF goes through the program's own reader and writer, while DWG goes through a small codec
 * that a test registers and takes away again. The fixture's modal scope answers the load dialog
 * when it waits after a failure and keeps its messages. Other tests cover a full disk, a process
 * killed while saving, and the converter run as a separate program.
 */
#include "core/io/DrawingFiles.h"
#include "core/CQUORVars.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/QuorModule.h"
#include "core/io/DocumentFiles.h"
#include "core/io/FaultMessages.h"
#include "drawings/CDlgCryptDwgPassword.h"
#include "drawings/CDlgLoadDxfDwg.h"
#include "platform/exchange/DwgEntryPoints.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/ModalSeam.h"
#include "support/ModelEntities.h"
#include "support/QtApplication.h"

#include <gmock/gmock.h>

#include <QtGui/QColor>
#include <QtGui/QImage>

#include <QtWidgets/QLineEdit>
#include <QtWidgets/QListWidget>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <fstream>
#include <sstream>
#include <sys/resource.h>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using krt::geom::PNT_2D;
using krt::geom::PNT_3D;
using krt::geom::VECTOR_3D;
using testing::HasSubstr;

// The pointers are borrowed from the document: they outlive the returned vector, but not the
// document itself.
std::vector<qor::CEnt*> Entities(const CQUOR& cad)
{
    qor::CEntCollection all;
    qor::GetEntireEntCollection(*cad.GetData(), all);
    std::vector<qor::CEnt*> out;
    for (std::uint32_t i = 0; i < all.GetNoEnts(); ++i)
        out.push_back(all.GetEnt(i));
    return out;
}

// Binary mode keeps the bytes as they are on disk, so two files can be compared exactly. A file
// that cannot be opened reads as empty text.
std::string Read(const fs::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

// A document and a folder for its files; the modal seam answers the load dialog's wait and keeps what it showed.
class DrawingFiles : public DocumentFiles
{
protected:
    DrawingFiles() : DocumentFiles("drawing-files") {}

    qor::CEntLine* AddLine(CQUOR& cad, PNT_3D a, PNT_3D b)
    {
        // The local reference ends here; the table of the active drawing of type 0 keeps the line
        // alive for the caller.
        krt::Ref<qor::CEntLine> line = CreateEntLine(cad, {a, b});
        cad.GetData()->GetDrawingManager().GetActiveDrawing(0)->GetEntTable().Add(line.get());
        return line.get();
    }
    std::string Path(const char* name) const { return (folder / name).string(); }
    std::string WriteFile(const char* name, const std::string& text) const
    {
        // The temporary stream is closed at the end of this statement, so the file is complete
        // before its path is handed out.
        std::ofstream(folder / name, std::ios::binary) << text;
        return Path(name);
    }

    // Answers the wait after a failed read, keeping the dialog's messages.
    krt::ModalSeam::Scope answerWait{[this](krt::ModalRequest& request) {
        // The texts are copied while the dialog is still open. Other requests are answered with
        // Cancel and not counted, so waits at 0 means that no load dialog stopped to wait.
        if (request.type == CDlgLoadDxfDwg::kTemplate) {
            auto* list = static_cast<CDlgLoadDxfDwg*>(request.widget)->Control<QListWidget>(CDlgLoadDxfDwg::Messages);
            for (int i = 0; i < list->count(); ++i)
                waitMessages.push_back(list->item(i)->text().toStdString());
            ++waits;
        }
        return krt::id::Cancel;
    }};
    int waits = 0;
    std::vector<std::string> waitMessages;
};

TEST_F(DrawingFiles, LoadAgainstImport)
{
    AddLine(*quor, {0, 0, 0}, {10, 0, 0});
    // The middle one of three lines is selected, so the file saved with SelectionOnly must hold
    // this one alone.
    DoSelectEnt(*quor, AddLine(*quor, {0, 5000000, 0}, {10, 5000010, 0}));
    AddLine(*quor, {5, 5, 0}, {6, 6, 0});
    // Settings unlike those of a new document: loading must bring them over from the file,
    // importing must leave the new document's own.
    SetLims(*quor, krt::geom::RECT_2D(10, 20, 110, 70));
    SetLtypeScale(*quor, 2.5);
    SetElevation(*quor, 7);
    SetAngleSystem(*quor, 0, 0, false);
    const std::string path = Path("esempio.dxf");
    ASSERT_EQ(SaveDXF(*quor, path.c_str(), qor::enumDxfVersion::dxf2018, qor::exchangeflag::SelectionOnly),
              qor::enumWriteDxfResult::wdxfOk);

    qor::CFileDXFReaderErrorDesc error;
    const std::unique_ptr<CQUOR> loaded = NewDocument();
    ASSERT_TRUE(LoadDXF(*loaded, path.c_str(), 0, error)) << qor::ReadErrorMessage(error).str();
    ASSERT_EQ(Entities(*loaded).size(), 1u);
    const auto& line = static_cast<const qor::CEntLine&>(*Entities(*loaded)[0]);
    EXPECT_NEAR(line.GetEndPnt().y, 5000010, 1e-6);
    EXPECT_EQ(GetLims(*loaded), krt::geom::RECT_2D(10, 20, 110, 70));
    EXPECT_EQ(GetLtypeScale(*loaded), 2.5);
    EXPECT_EQ(GetElevation(*loaded), 7);
    // Starting values that differ from the expected ones, so an output GetAngleSystem did not
    // write would show.
    short format = -1;
    double start = -1;
    bool clockWise = true;
    GetAngleSystem(*loaded, format, start, clockWise);
    EXPECT_EQ(format, 0);
    EXPECT_EQ(start, 0);
    EXPECT_FALSE(clockWise);
    EXPECT_EQ(GetCurUcs(*loaded), GetPredefinedUcs(1u));

    const std::unique_ptr<CQUOR> imported = NewDocument();
    ASSERT_TRUE(ImportDXF(*imported, path.c_str(), 0, error)) << qor::ReadErrorMessage(error).str();
    EXPECT_EQ(Entities(*imported).size(), 1u);
    // These are the values of a new document: limits 420 by 297, scale 1, elevation 0 and, below,
    // angle format 2. Import took the entity and none of the settings.
    EXPECT_EQ(GetLims(*imported), krt::geom::RECT_2D(0, 0, 420, 297));
    EXPECT_EQ(GetLtypeScale(*imported), 1);
    EXPECT_EQ(GetElevation(*imported), 0);
    GetAngleSystem(*imported, format, start, clockWise);
    EXPECT_EQ(format, 2);
    EXPECT_EQ(waits, 0);
}

TEST_F(DrawingFiles, ARefusedFileLeavesTheDocumentAndTellsTheLineInTheDialog)
{
    // One line and a scale of 3 are the state that has to survive the failed loads below.
    AddLine(*quor, {1, 2, 0}, {3, 4, 0});
    SetLtypeScale(*quor, 3);
    // A line whose coordinate is no number: the group of code 10 starts at the seventh line of the file.
    const std::string path =
        WriteFile("guasto.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nnove\n20\n0\n0\nENDSEC\n0\nEOF\n");
    qor::CFileDXFReaderErrorDesc error;
    EXPECT_FALSE(LoadDXF(*quor, path.c_str(), 0, error));
    EXPECT_EQ(error.GetLine(), 7u);
    EXPECT_EQ(Entities(*quor).size(), 1u);
    EXPECT_EQ(GetLtypeScale(*quor), 3);
    EXPECT_EQ(waits, 1);
    EXPECT_THAT(waitMessages, testing::Contains(qor::ReadErrorMessage(error).str()));

    // A missing file and no file at all are refusals too.
    EXPECT_FALSE(ImportDXF(*quor, Path("manca.dxf").c_str(), 0, error));
    EXPECT_THAT(qor::ReadErrorReason(error).str(), HasSubstr("manca.dxf"));
    // A null path is reported through the error object like any other refusal.
    EXPECT_FALSE(ImportDXF(*quor, nullptr, 0, error));
    EXPECT_EQ(error.GetReason(), "nessun file indicato");
    EXPECT_EQ(Entities(*quor).size(), 1u);
}

TEST_F(DrawingFiles, SaveWritesTheSelectionOrEverythingWholeOrNotAtAll)
{
    AddLine(*quor, {0, 0, 0}, {1, 0, 0});
    AddLine(*quor, {0, 1, 0}, {1, 1, 0});
    const std::string selection = Path("selezione.dxf"), all = Path("tutto.dxf");
    // Nothing is selected, so SelectionOnly writes a valid drawing without entities: 0 are read
    // back from it, against 2 from the full save.
    ASSERT_EQ(SaveDXF(*quor, selection.c_str(), qor::enumDxfVersion::dxfR12, qor::exchangeflag::SelectionOnly),
              qor::enumWriteDxfResult::wdxfOk);
    ASSERT_EQ(SaveDXF(*quor, all.c_str(), qor::enumDxfVersion::dxf2000, 0, nullptr), qor::enumWriteDxfResult::wdxfOk);
    qor::CFileDXFReaderErrorDesc error;
    for (const auto& [path, count] : {std::pair{selection, 0u}, std::pair{all, 2u}}) {
        const std::unique_ptr<CQUOR> back = NewDocument();
        ASSERT_TRUE(LoadDXF(*back, path.c_str(), 0, error)) << qor::ReadErrorMessage(error).str();
        EXPECT_EQ(Entities(*back).size(), count) << path;
    }

    // The folder "manca" does not exist, so the file cannot be opened for writing.
    EXPECT_EQ(SaveDXF(*quor, Path("manca/x.dxf").c_str(), qor::enumDxfVersion::dxf2018, 0),
              qor::enumWriteDxfResult::wdxfCannotOpen);
    // The disk fills up while the file is written: reported, and the old file stays whole.
    const std::string before = Read(all);
    // Passing the file size limit raises SIGXFSZ, which by default ends the process. With the
    // signal ignored, the write fails with an error that SaveDXF can report.
    const auto previous = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limits{};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &limits), 0);
    rlimit small = limits;
    // The soft limit alone is lowered. The hard one stays as it was, which lets the process raise
    // the soft limit again afterwards.
    small.rlim_cur = 512;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const qor::enumWriteDxfResult full = SaveDXF(*quor, all.c_str(), qor::enumDxfVersion::dxf2018, 0);
    // Limit and signal handling are restored before the results are checked, so neither the test's
    // own output nor the tests that follow run under them.
    setrlimit(RLIMIT_FSIZE, &limits);
    std::signal(SIGXFSZ, previous);
    EXPECT_EQ(full, qor::enumWriteDxfResult::wdxfWriteFailed);
    EXPECT_EQ(Read(all), before);
}

// The program is killed while it saves: the file on disk is the old drawing or the new one, whole, never a part.
TEST_F(DrawingFiles, AKillDuringASaveLeavesAWholeFile)
{
    // Large enough for a save to take a noticeable time, so the parent has a chance to catch the
    // child in the middle of one.
    constexpr int kLines = 200000;
    const std::string target = Path("rilievo.dxf"), fresh = Path("nuovo.dxf");
    AddLine(*quor, {0, 0, 0}, {1, 0, 0});
    ASSERT_EQ(SaveDXF(*quor, target.c_str(), qor::enumDxfVersion::dxf2018, 0), qor::enumWriteDxfResult::wdxfOk);
    const std::string before = Read(target);
    for (int i = 0; i < kLines; ++i)
        AddLine(*quor, {512000.0 + i, 4830000.0, 0}, {512000.5 + i, 4830001.0, 0});
    // The same drawing saved under another name gives the bytes of a finished save. The comparison
    // below counts on two saves of one drawing being identical.
    ASSERT_EQ(SaveDXF(*quor, fresh.c_str(), qor::enumDxfVersion::dxf2018, 0), qor::enumWriteDxfResult::wdxfOk);
    const std::string after = Read(fresh);
    // The watch below takes any other file in the folder as the temporary one, so this file has to
    // be gone before the child starts.
    fs::remove(fresh);

    // The child saves over and over; it is killed once a temporary file stands beside the target, that is while
    // the bytes go to disk.
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    // The child works on its own copy of the document and loops until it is killed, so it does not
    // return into the test framework and run the remaining tests a second time.
    if (child == 0) {
        for (;;)
            SaveDXF(*quor, target.c_str(), qor::enumDxfVersion::dxf2018, 0);
    }
    const auto writing = [&] {
        for (const auto& entry : fs::directory_iterator(folder))
            if (entry.path() != fs::path(target))
                return true;
        return false;
    };
    const auto start = std::chrono::steady_clock::now();
    // The limit of 60 seconds keeps the test from hanging if no temporary file ever appears.
    while (!writing() && std::chrono::steady_clock::now() - start < std::chrono::seconds(60))
        std::this_thread::yield();
    // An expectation and not an assertion: the test must go on to kill the child even when this
    // fails.
    EXPECT_TRUE(writing()) << "the save never began to write";
    kill(child, SIGKILL);
    int status = 0;
    // Once waitpid returns, the child is gone and can no longer write, so the target can be read
    // and the folder removed.
    ASSERT_EQ(waitpid(child, &status, 0), child);

    const std::string left = Read(target);
    // Both outcomes are right: a kill before the new file takes the target's place leaves the
    // one-line drawing, a later one leaves the large drawing.
    EXPECT_TRUE(left == before || left == after) << "a file of " << left.size() << " bytes, neither the old ("
                                                 << before.size() << ") nor the new (" << after.size() << ")";
}

// A DWG reader written for the tests: a "file" is the text "DWG <password>" (no password: open); it adds one
// line and hands back the system variables it was given.
class TestCodec final : public qor::IDwgCodec
{
public:
    bool Read(qor::CData& data, qor::CACADSystemVars* vars, const char* path, std::uint32_t,
              qor::CFileDWGReaderErrorDesc& errorDesc, qor::IFileReaderMessageLogger& logger,
              qor::IFileReaderPasswordRequest* password) override
    {
        std::string word, secret;
        // "DWG SEGRETO" gives the word DWG and the secret SEGRETO; "DWG" alone leaves the secret
        // empty, and the password loop is skipped.
        std::istringstream(Read(path)) >> word >> secret;
        if (word != "DWG") {
            errorDesc.SetError(0, "non è un disegno");
            logger.OnMessage(qor::IFileReaderMessageLogger::MessageKind::Error, errorDesc.GetReason());
            return false;
        }
        logger.OnVersion("AC1032");
        while (!secret.empty()) {
            krt::String typed;
            // No password object counts the same as a user who gives no password: the file is
            // refused.
            if (!password || !password->RequestPassword(typed)) {
                errorDesc.SetError(0, "password non data");
                return false;
            }
            // Counts the passwords compared, the right one included. A request the user turns down
            // is not counted.
            ++tries;
            if (typed == secret)
                break;
            if (!password->AskRetryPassword()) {
                errorDesc.SetError(0, "password errata");
                return false;
            }
        }
        // The line is added after the password has been accepted, so a refused file leaves the
        // data untouched.
        qor::test::AddNewEnt<qor::CEntLine>(data, *data.GetDrawingManager().GetActiveDrawing(0));
        if (vars)
            *vars = given;
        return true;
    }
    qor::enumWriteDwgResult Write(const char* path, qor::enumDwgVersion, const krt::geom::CRightRefSys* refSys,
                                  std::uint32_t, const qor::CData&, const qor::CACADSystemVars& vars,
                                  const qor::CEntCollection& entities) override
    {
        // Copies are kept because the arguments are references and a pointer from the caller; the
        // test looks at them after the save has returned.
        written = vars;
        writtenRefSys = refSys ? std::optional(*refSys) : std::nullopt;
        std::ofstream(path) << "DWG " << entities.GetNoEnts();
        return qor::enumWriteDwgResult::wdwgOk;
    }
    // The class has members named Read, which hide the free function, so the qualified name is
    // needed to reach it.
    static std::string Read(const char* path) { return ::Read(path); }

    qor::CACADSystemVars given;
    qor::CACADSystemVars written;
    std::optional<krt::geom::CRightRefSys> writtenRefSys;
    int tries = 0;
};

TEST_F(DrawingFiles, DwgWithoutACodecFailsClearlyAndTouchesNothing)
{
    AddLine(*quor, {0, 0, 0}, {1, 0, 0});
    // The content is one that TestCodec would accept, so the refusal comes from there being no
    // codec registered.
    const std::string path = WriteFile("a.dwg", "DWG");
    qor::CFileDWGReaderErrorDesc error;
    EXPECT_FALSE(LoadDWG(*quor, path.c_str(), 0, error));
    EXPECT_THAT(qor::ReadErrorReason(error).str(), HasSubstr("DWG"));
    EXPECT_THAT(waitMessages, testing::ElementsAre(qor::ReadErrorMessage(error).str()));
    EXPECT_EQ(Entities(*quor).size(), 1u);
    EXPECT_EQ(waits, 1);
    EXPECT_EQ(SaveDWG(*quor, Path("b.dwg").c_str(), qor::enumDwgVersion::dwg2018, 0),
              qor::enumWriteDwgResult::wdwgNoCodec);
    EXPECT_FALSE(fs::exists(Path("b.dwg")));
}

// The current user system a load leaves, by the file's UCS name and frame.
TEST_F(DrawingFiles, LoadedUcsIsTheNamedOneTheWorldOrAnUnnamedFrame)
{
    TestCodec codec;
    qor::SetDwgCodec(&codec);
    const std::string path = WriteFile("a.dwg", "DWG");
    const struct
    {
        const char* name;
        PNT_3D origin;
        VECTOR_3D xAxis;
        const char* expected; // the current system's name; "" for an unnamed one
    } cases[] = {
        {"Rilievo", {9, 9, 0}, {0, 1, 0}, "Rilievo"}, // the drawing's system, not the file's frame
        {"", {0, 0, 0}, {1, 0, 0}, "World"},
        {"World", {0, 0, 0}, {1, 0, 0}, "World"},
        {"Ignoto", {100, 5000000, 0}, {0, 1, 0}, ""},
    };
    // A new document for each case, so the system one load leaves cannot carry over to the next.
    for (const auto& c : cases) {
        const std::unique_ptr<CQUOR> cad = NewDocument();
        // The name matches the first case but the origin does not, (5, 5, 0) against the file's
        // (9, 9, 0). That shows which of the two the load follows.
        const krt::Ref<qor::CUcs> named = qor::CUcs::Create("Rilievo", {5, 5, 0}, {1, 0, 0}, {0, 1, 0});
        cad->GetData()->GetDataTables().GetUcsTable().Add(named.get());
        codec.given.currentUcs =
            qor::CACADSystemVars::Ucs{c.name, c.origin, c.xAxis, VECTOR_3D{-c.xAxis.y, c.xAxis.x, 0}};
        qor::CFileDWGReaderErrorDesc error;
        ASSERT_TRUE(LoadDWG(*cad, path.c_str(), 0, error)) << qor::ReadErrorMessage(error).str();
        EXPECT_EQ(cad->GetVars().GetCurUcsName(), c.expected) << c.name;
        // "Ignoto" is not in the document's table, so there is no system object to point to, and
        // the frame itself has to carry the file's origin and axis.
        if (*c.expected == '\0') {
            EXPECT_EQ(GetCurUcs(*cad), nullptr);
            EXPECT_EQ(GetCurUcsRefSys(*cad).GetOrigin(), c.origin);
            EXPECT_EQ(GetCurUcsRefSys(*cad).GetXAxis(), c.xAxis);
        } else if (std::string(c.expected) == "World") {
            EXPECT_EQ(GetCurUcs(*cad), GetPredefinedUcs(1u));
        } else {
            EXPECT_EQ(GetCurUcs(*cad), named.get());
        }
    }
    // The codec is a local of this test, so it is taken out of use before it goes out of scope.
    qor::SetDwgCodec(nullptr);
}

TEST_F(DrawingFiles, DwgThroughACodecAsksThePasswordAndSavesTheDocumentsVariables)
{
    TestCodec codec;
    qor::SetDwgCodec(&codec);
    const std::string path = WriteFile("protetto.dwg", "DWG SEGRETO");
    // The user first types a wrong password, agrees to try again, then types the right one in lower case.
    std::vector<std::string> typed{"sbagliata", "segreto"};
    std::vector<std::uint32_t> asked;
    const krt::ModalSeam::Scope answer([&](krt::ModalRequest& request) {
        asked.push_back(request.type);
        if (request.kind == krt::ModalRequest::Kind::MessageBox)
            return krt::id::Yes;
        auto& edit = *static_cast<krt::GDlg*>(request.widget)->Control<QLineEdit>(CDlgCryptDwgPassword::kPasswordEdit);
        EXPECT_NE(request.widget->parentWidget(), nullptr); // over the load dialog
        // The count of tries picks the word: 0 at the first request, 1 after one failed
        // comparison. In capitals, "SBAGLIATA" is refused and "SEGRETO" matches the file.
        edit.setText(QString::fromStdString(typed[codec.tries]).toUpper());
        return krt::id::Ok;
    });
    codec.given.ltypeScale = 4.0;
    codec.given.ortho = true;
    qor::CFileDWGReaderErrorDesc error;
    ASSERT_TRUE(LoadDWG(*quor, path.c_str(), 0, error)) << qor::ReadErrorMessage(error).str();
    EXPECT_EQ(codec.tries, 2);
    // Password dialog, question whether to retry, password dialog again. A fourth request would
    // mean that the load dialog had waited although the load succeeded.
    EXPECT_EQ(asked.size(), 3u);
    EXPECT_EQ(GetLtypeScale(*quor), 4.0);
    EXPECT_TRUE(IsOrtho(*quor));
    EXPECT_EQ(Entities(*quor).size(), 1u);

    // Declining to try again is a refusal.
    typed = {"no"};
    codec.tries = 0;
    const krt::ModalSeam::Scope decline([&](krt::ModalRequest& request) {
        if (request.kind == krt::ModalRequest::Kind::MessageBox)
            return krt::id::No;
        // The password dialog is accepted as it stands, the retry is declined above, and the load
        // dialog's wait after the failure gets Cancel.
        return request.type == CDlgCryptDwgPassword::kTemplate ? krt::id::Ok : krt::id::Cancel;
    });
    EXPECT_FALSE(ImportDWG(*quor, path.c_str(), 0, error));
    EXPECT_EQ(error.GetReason(), "password errata");
    // The one line is that of the first load; the refused import added nothing.
    EXPECT_EQ(Entities(*quor).size(), 1u);

    // Saving hands the codec the document's settings and the current user system's frame.
    SetCurUcs(*quor, {3, 4, 0}, {0, 1, 0}, {-1, 0, 0});
    SetElevation(*quor, 12);
    EXPECT_EQ(SaveDWG(*quor, Path("salvato.dwg").c_str(), qor::enumDwgVersion::dwg2018, 0),
              qor::enumWriteDwgResult::wdwgOk);
    EXPECT_EQ(Read(Path("salvato.dwg")), "DWG 1");
    // Both are optional and are dereferenced below, so they are checked first.
    ASSERT_TRUE(codec.written.elevation && codec.writtenRefSys);
    EXPECT_EQ(codec.written.elevation->elevation, 12);
    // The scale was set by the load at the start of this test, so it has gone from the codec into
    // the document and back out through the save.
    EXPECT_EQ(codec.written.ltypeScale, 4.0);
    EXPECT_EQ(codec.writtenRefSys->GetOrigin(), PNT_3D(3, 4, 0));
    qor::SetDwgCodec(nullptr);
}

#ifdef QOR_CONVERT
// quor-convert without a screen: a file in, a file out; a refused file tells why and ends with 1.
TEST_F(DrawingFiles, ConvertProgram)
{
    const auto run = [&](const std::string& in, const std::string& out) {
        // The display variables are removed from the environment, so the program cannot lean on a
        // screen that happens to be there. The quotes keep paths with spaces in one piece.
        const std::string command = "env -u DISPLAY -u WAYLAND_DISPLAY -u QT_QPA_PLATFORM " + std::string(QOR_CONVERT) +
                                    " '" + in + "' '" + out + "' 2>'" + Path("errori.txt") + "'";
        const int status = std::system(command.c_str());
        // A program ended by a signal gives -1, so a crash is not mistaken for the exit code 1 of
        // a refused file.
        return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    };
    const std::string in = WriteFile("dentro.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n8\n0\n10\n1\n20\n5000000\n30\n0\n"
                                                   "11\n4\n21\n5000004.25\n31\n0\n0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(run(in, Path("fuori.dxf")), 0) << Read(Path("errori.txt"));
    qor::CFileDXFReaderErrorDesc error;
    ASSERT_TRUE(LoadDXF(*quor, Path("fuori.dxf").c_str(), 0, error)) << qor::ReadErrorMessage(error).str();
    ASSERT_EQ(Entities(*quor).size(), 1u);
    const auto& line = static_cast<const qor::CEntLine&>(*Entities(*quor)[0]);
    EXPECT_EQ(line.GetStartPnt(), PNT_3D(1, 5000000, 0));
    EXPECT_EQ(line.GetEndPnt(), PNT_3D(4, 5000004.25, 0));

    const std::string bad = WriteFile("rotto.dxf", "0\nSECTION\n2\nENTITIES\n0\nLINE\n10\nx\n0\nEOF\n");
    EXPECT_EQ(run(bad, Path("niente.dxf")), 1);
    EXPECT_THAT(Read(Path("errori.txt")), HasSubstr("riga 7: "));
    EXPECT_FALSE(fs::exists(Path("niente.dxf")));
    EXPECT_EQ(run(in, Path("manca/fuori.dxf")), 1);
    EXPECT_EQ(run(in, ""), 1);

    // The picture: 1600 x 1000, the line's white pixels in the middle of it, from one end to the other.
    ASSERT_EQ(run(in, Path("fuori.png")), 0) << Read(Path("errori.txt"));
    const QImage picture(QString::fromStdString(Path("fuori.png")));
    ASSERT_EQ(picture.size(), QSize(1600, 1000));
    // Looks at the 3 by 3 pixels around the point, which allows for rounding and smoothing of the
    // line. The point must be at least one pixel inside the picture.
    const auto lit = [&](int x, int y) {
        for (int dy = -1; dy <= 1; ++dy)
            for (int dx = -1; dx <= 1; ++dx)
                if (QColor(picture.pixel(x + dx, y + dy)).lightness() > 128)
                    return true;
        return false;
    };
    EXPECT_TRUE(lit(800, 500));
    EXPECT_FALSE(lit(20, 20));
    // The line rises 4.25 over 3: it spans the picture's height less the margins (2% a side), centred; a point
    // four fifths of the way from the middle to its lower end.
    const double scale = 1000.0 / (4.25 * 1.04);
    // Pixel rows count downwards, so the lower left end has a smaller x and a larger y than the
    // middle: the point is about (528, 884).
    EXPECT_TRUE(lit(int(800 - 1.5 * scale * 0.8), int(500 + 2.125 * scale * 0.8)));
    // The mirror point on the right, about (1071, 884), must be dark; a picture flipped from left
    // to right or upside down would light it.
    EXPECT_FALSE(lit(int(800 + 1.5 * scale * 0.8), int(500 + 2.125 * scale * 0.8)));
    EXPECT_EQ(run(bad, Path("niente.png")), 1);
    EXPECT_FALSE(fs::exists(Path("niente.png")));
    // A drawing without entities is no failure: its picture is blank.
    const std::string empty = WriteFile("vuoto.dxf", "0\nSECTION\n2\nENTITIES\n0\nENDSEC\n0\nEOF\n");
    ASSERT_EQ(run(empty, Path("vuoto.png")), 0) << Read(Path("errori.txt"));
    const QImage blank(QString::fromStdString(Path("vuoto.png")));
    ASSERT_EQ(blank.size(), QSize(1600, 1000));
    // The middle, where the line was in the picture above, has the same colour as the corner.
    EXPECT_EQ(QColor(blank.pixel(800, 500)), QColor(blank.pixel(20, 20)));
}
#endif

} // namespace
