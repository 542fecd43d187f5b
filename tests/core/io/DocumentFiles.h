#pragma once
#include "core/ControllerFixture.h"

#include <filesystem>
#include <memory>
#include <string>

// A document with the host's graphic drawing and a folder of its own for files, new for each test (tests run
// side by side) and removed after it; NewDocument makes another document like it.
class DocumentFiles : public Document
{
protected:
    explicit DocumentFiles(std::string kind) : m_kind(std::move(kind)) {}

    void SetUp() override
    {
        Document::SetUp();
        folder = std::filesystem::temp_directory_path() /
                 (m_kind + "-" + testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(folder);
        std::filesystem::create_directories(folder);
    }
    void TearDown() override
    {
        std::filesystem::remove_all(folder);
        Document::TearDown();
    }

    std::unique_ptr<CQUOR> NewDocument()
    {
        std::unique_ptr<CQUOR> cad(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
        qor::CDrawingManager& drawings = cad->GetData()->GetDrawingManager();
        drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
        drawings.AddDrawing(0, "Strato 1", true, false, false, true);
        return cad;
    }

    std::filesystem::path folder;

private:
    std::string m_kind;
};
