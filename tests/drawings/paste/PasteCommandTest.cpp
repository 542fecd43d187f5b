/*
 * Drives the paste command as a person would, with typed names, clicks and Enter, and checks what
 * lands in the drawing or why nothing does. Each test fills or empties the clipboard first and
 * then types the command. Modal requests are answered by the fixture, so a refusal ends up as a
 * string in messages instead of a window. The clipboard and the drawing codec outlive a single
 * test, so TearDown resets both.
 */
#include "core/CQUOR.h"
#include "drawings/SignatureCodec.h"
#include "platform/entityops/CCalcVolumeVisitor.h"
#include "platform/exchange/DwgEntryPoints.h"
#include "platform/kit/SpecialFolders.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntText.h"
#include "platform/window/GClipboard.h"
#include "platform/window/Messages.h"
#include "platform/window/ModalSeam.h"
#include "support/Drafting.h"
#include "support/ModelEntities.h"

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

using drawings::test::SignatureCodec;
using krt::geom::PNT_3D;
using testing::HasSubstr;

namespace {

class PasteCommand : public qor::test::Drafting
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        // Every modal request is answered with Ok, so no test waits for a person. Only message
        // boxes are recorded, as "caption: text", which is how a test can look for "Errore: ".
        seam = std::make_unique<krt::ModalSeam::Scope>([this](krt::ModalRequest& request) -> int {
            if (request.kind == krt::ModalRequest::Kind::MessageBox)
                messages.push_back(request.caption.str() + ": " + request.text.str());
            return krt::id::Ok;
        });
    }
    void TearDown() override
    {
        // The codec a test registers is a local of its body, so the shared pointer must not
        // outlast the test.
        qor::SetDwgCodec(nullptr);
        krt::GClipboard::Clear();
        seam.reset();
        Drafting::TearDown();
    }
    static PNT_3D LowerCorner(const qor::CEnt* ent) { return qor::CalcVolume(*ent).minPnt(); }

    std::vector<std::string> messages;
    std::unique_ptr<krt::ModalSeam::Scope> seam;
};

// The corners come from computed extents, so each coordinate may differ by rounding, up to 1e-6.
void ExpectNear(const PNT_3D& a, const PNT_3D& b)
{
    EXPECT_NEAR(a.x, b.x, 1e-6);
    EXPECT_NEAR(a.y, b.y, 1e-6);
    EXPECT_NEAR(a.z, b.z, 1e-6);
}

} // namespace

TEST_F(PasteCommand, TextLandsWithTheLowerCornerOfItsExtentsOnEachClick)
{
    krt::GClipboard::SetText("Quota 12.5");
    Type("_pasteclip⏎");
    EXPECT_THAT(Line(), HasSubstr("Specificare il punto in cui incollare le entità"));
    // Each click places a copy and the command goes on asking; Enter ends it. Two clicks therefore
    // give two entities, in click order.
    Click({5, 5, 0});
    Click({20, 10, 0});
    Type("⏎");
    const std::vector<qor::CEnt*> ents = Entities();
    ASSERT_EQ(ents.size(), 2u);
    for (const qor::CEnt* ent : ents) {
        ASSERT_EQ(ent->GetType(), qor::EntType::Text);
        EXPECT_EQ(static_cast<const qor::CEntText*>(ent)->GetText().GetText(), "Quota 12.5");
    }
    ExpectNear(LowerCorner(ents[0]), {5, 5, 0});
    ExpectNear(LowerCorner(ents[1]), {20, 10, 0});
    EXPECT_TRUE(messages.empty());
    EXPECT_EQ(Doc().GetData()->GetDrawingManager().GetNoDrawings(), 1u); // no drawing added by a paste

    ASSERT_TRUE(Undo()); // the last paste only
    ASSERT_EQ(Entities().size(), 1u);
    ExpectNear(LowerCorner(Entities()[0]), {5, 5, 0});
}

TEST_F(PasteCommand, NothingToPasteEndsTheCommandWithAMessage)
{
    krt::GClipboard::Clear();
    Type("_pasteclip⏎");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], HasSubstr("Errore: "));
    // The point prompt never appeared, so the command ended before asking where to paste.
    EXPECT_THAT(Line(), testing::Not(HasSubstr("incollare")));
    EXPECT_TRUE(Entities().empty());
}

// Foreign drawing data is probed and extracted; without a reader for it the paste is refused saying why; with
// one, the candidates are tried in order and the first that reads is placed.
TEST_F(PasteCommand, ForeignDrawingDataIsExtractedAndReadOrRefusedClearly)
{
    const std::filesystem::path notADrawing = krt::GetSpecialFolder(krt::SpecialFolder::Temporary) / "appunti.dwg";
    std::ofstream(notADrawing) << "testo qualsiasi";
    const std::string path = notADrawing.string();
    std::string wide;
    // Each character gets a zero byte after it and two zeros end the string, so an ASCII path
    // becomes UTF-16 little-endian: "a." turns into 61 00 2E 00 00 00.
    for (char c : path)
        wide += {c, '\0'};
    wide += std::string(2, '\0');
    krt::GClipboard::Set({{"AutoCAD.r15", wide}, {"Native", std::string("\x01\x02 ", 3) + "AC1015 5000000"}});

    Type("_pasteclip⏎");
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_THAT(messages[0], HasSubstr("Impossibile incollare le entità grafiche"));
    EXPECT_THAT(messages[0], HasSubstr("DWG"));
    EXPECT_TRUE(Entities().empty());

    SignatureCodec codec;
    // The clipboard is unchanged since the refusal, so the reader alone makes the difference.
    qor::SetDwgCodec(&codec);
    Type("_pasteclip⏎");
    Click({30, 20, 0});
    Type("⏎");
    ASSERT_EQ(Entities().size(), 1u); // the path named no drawing; the "Native" one was read
    const auto* line = static_cast<const qor::CEntLine*>(Entities()[0]);
    // The lower corner of the line read is its start, which lands on the click; being 10 long in
    // x, it ends at 30 + 10 = 40.
    ExpectNear(line->GetStartPnt(), {30, 20, 0});
    ExpectNear(line->GetEndPnt(), {40, 20, 0});
    std::filesystem::remove(notADrawing);
}
