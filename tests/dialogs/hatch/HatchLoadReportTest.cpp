// The user's patterns are read once, as the first document starts: a bad one is told to the user. Its own
// process, so that the start-up runs here.
#include "core/CQUOR.h"
#include "core/IEventNotify.h"
#include "platform/exchange/linetypes/SupportFiles.h"
#include "platform/kit/CChangeTransactionManager.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "support/QtApplication.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <memory>

namespace {

using testing::HasSubstr;

// Writes a pattern file with one good and one bad pattern, starts a document and checks that the
// bad one costs a message but not the good one.
TEST(HatchLoadReport, ABadUserPatternIsToldToTheUserAndTheGoodOnesLoad)
{
    const krt::String folder = qor::GetSpecialFolderSubDirPath(1, "Support");
    std::filesystem::create_directories(folder.str());
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // start-up reads it. The x stands on the fourth line, which the message must name.
    std::ofstream(std::filesystem::path(folder.str()) / "mie.pat") << "*Buona\n0, 0,0, 0,2\n*Cattiva\n0, x,0, 0,2\n";

    std::vector<std::string> messages;
    // In place before CreateQUOR, because the message comes while the document is being created.
    const krt::ModalSeam::Scope seam([&messages](krt::ModalRequest& request) -> int {
        if (request.kind == krt::ModalRequest::Kind::MessageBox)
            messages.push_back(request.caption.str() + ": " + request.text.str());
        return krt::id::Ok;
    });
    krt::CChangeTransactionManager transactions;
    IEventNotify sink;
    std::unique_ptr<CQUOR> quor(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
    ASSERT_TRUE(quor);
    // One message for the whole file; the checks below index it, hence the ASSERT.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], HasSubstr("Tratteggi dell'utente: "));
    EXPECT_THAT(messages[0], HasSubstr("linea 4"));
    EXPECT_THAT(messages[0], HasSubstr("mie.pat"));
    EXPECT_NE(qor::CHatchTypeProvider::GetInstance().Find("Buona"), nullptr);
    EXPECT_EQ(qor::CHatchTypeProvider::GetInstance().Find("Cattiva"), nullptr);
}

} // namespace
