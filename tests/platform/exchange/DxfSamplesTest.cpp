// Drawings written by other programs load. Run by hand on a folder of such drawings named in
// QOR_DXF_SAMPLES; without it the test is skipped.
#include "DxfFixture.h"

#include "platform/model/entities/CEntCollection.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>

namespace qor::test {
namespace {

std::filesystem::path SampleFolder()
{
    const char* env = std::getenv("QOR_DXF_SAMPLES");
    return env ? std::filesystem::path(env) : std::filesystem::path();
}

TEST(DxfSamples, EverySampleLoads)
{
    const std::filesystem::path folder = SampleFolder();
    if (folder.empty() || !std::filesystem::is_directory(folder))
        GTEST_SKIP() << "no sample drawings here";
    std::size_t files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
        if (entry.path().extension() != ".dxf")
            continue;
        ++files;
        SCOPED_TRACE(entry.path().filename().string());
        krt::Ref<CData> data = NewDocument();
        CFileDXFReaderErrorDesc err;
        CACADSystemVars vars;
        RecordingLogger logger;
        ASSERT_TRUE(LoadDXF(*data, vars, CFileStdLib(entry.path(), CFileStdLib::modeRead), 0, err, logger))
            << qor::ReadErrorMessage(err).str();
        CEntCollection ents;
        GetEntireEntCollection(*data, ents);
        for (const auto& [kind, count] : err.Report().GetCounts())
            std::printf("  %s: %s %u\n", entry.path().filename().c_str(), kind.c_str(), count);
        // What we read we can write again and read back whole.
        const std::string saved = SaveText(*data, enumDxfVersion::dxf2018);
        krt::Ref<CData> again = NewDocument();
        CFileDXFReaderErrorDesc err2;
        ASSERT_TRUE(LoadText(*again, saved, err2)) << qor::ReadErrorMessage(err2).str();
        CEntCollection back;
        GetEntireEntCollection(*again, back);
        EXPECT_EQ(back.GetNoEnts(), ents.GetNoEnts());
    }
    EXPECT_GT(files, 0u);
}

} // namespace
} // namespace qor::test
