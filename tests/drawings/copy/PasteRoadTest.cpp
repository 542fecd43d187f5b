/*
 * Pastes one document into another and checks what the destination holds afterwards. PasteSource
 * makes the paste an undoable command: a record is opened before the copy, finished after it and
 * handed to the destination's history, which the first test then undoes and redoes. The second
 * test works without a record: it goes from clipboard formats to an extracted file, loads that
 * into a held document and copies from there. The DWG codec is set through a free function and not
 * on a document, so it is shared state that the test must clear again.
 */
#include "CopyFixture.h"
#include "core/VarId.h"
#include "core/api/DocumentSettings.h"
#include "core/io/DrawingFiles.h"
#include "core/io/FaultMessages.h"
#include "core/undo/CPasteCmdExecuted.h"
#include "drawings/CDlgLoadDxfDwg.h"
#include "drawings/SignatureCodec.h"
#include "drawings/clipboard/CClipboardCadReader.h"
#include "drawings/copy/CQUORCopy.h"
#include "platform/exchange/DwgEntryPoints.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/ModalSeam.h"
#include "support/QtApplication.h"
#include "view/CLightModel.h"

#include <gmock/gmock.h>

#include <fstream>
#include <sstream>

using drawings::test::SignatureCodec;
using krt::geom::PNT_3D;
using testing::HasSubstr;

namespace {

// How often the lights were announced while it listens.
class LightsWatch final : public krt::CSourceEvent::IEvent
{
public:
    // Registered for exactly the lifetime of the watch, so the event must outlive it. A copy would
    // unregister without ever having registered, hence no copying.
    explicit LightsWatch(qor::CQuorSourceEvent& event) : m_event(event) { event.Register(this); }
    ~LightsWatch() override { m_event.Unregister(this); }
    LightsWatch(const LightsWatch&) = delete;
    LightsWatch& operator=(const LightsWatch&) = delete;
    void OnBegin(krt::CSourceEvent*) override {}
    void OnEnd(krt::CSourceEvent*) override
    {
        if (m_event.IsQUORVarChanged(static_cast<std::uint32_t>(VarId::Lights)))
            ++told;
    }
    int told = 0;

private:
    qor::CQuorSourceEvent& m_event;
};

class Paste : public TwoDocuments
{
protected:
    // One paste as the paste command makes it: the record around the copy, handed to the history.
    void PasteSource()
    {
        // The order matters: the record is made while the destination is still untouched and
        // finished once the copy is done, so that it can tell the two states apart.
        auto record = std::make_unique<CPasteCmdExecuted>(destination.get(), Data(*source));
        CQUORCopy(source.get(), destination.get()).Esegui();
        record->Finish();
        // A failed ASSERT leaves only this helper, not the calling test; the record is then still
        // owned here and is freed.
        ASSERT_TRUE(record->HasChanges());
        destination->AddChange(record.release());
    }

    std::vector<PNT_3D> LineEnds(const qor::CEntTable& table)
    {
        std::vector<PNT_3D> ends;
        // Ends come in table order and other entities are skipped. Start points are not collected,
        // so the lines of a test need different ends.
        for (qor::CEnt* ent : Entities(table))
            if (auto* line = dynamic_cast<qor::CEntLine*>(ent))
                ends.push_back(line->GetEndPnt());
        return ends;
    }

    // Answers the progress dialog's wait after a refused read.
    krt::ModalSeam::Scope answerWait{[](krt::ModalRequest&) { return krt::id::Cancel; }};
};

} // namespace

TEST_F(Paste, UndoPutsBackWhatTheCopyOverwroteAndAdded)
{
    qor::CData& from = Data(*source);
    qor::CData& to = Data(*destination);
    // The destination's layer and block share their names with the source's but differ in colour
    // (1 against 5), base point and content, so an overwrite and its undo both show.
    qor::CLayer* mine = qor::AddNewLayer(to, "Confini");
    mine->SetColor(1);
    qor::CBlock* pozzetto = qor::AddNewBlock(to, "POZZETTO");
    krt::Ref<qor::CEntLine> part = qor::test::MakeEnt<qor::CEntLine>(to);
    part->SetLine({0, 0, 0}, {1, 0, 0});
    pozzetto->AddEnt(part.get());
    AddLine(*destination, {0, 0, 0}, {3, 0, 0});

    qor::CLayer* theirs = qor::AddNewLayer(from, "Confini");
    theirs->SetColor(5);
    SetCurLayer(*source, theirs);
    qor::AddNewLayer(from, "Nuovo");
    qor::CBlock* other = qor::AddNewBlock(from, "POZZETTO");
    other->SetBasePoint({2, 0, 0});
    krt::Ref<qor::CEntLine> otherPart = qor::test::MakeEnt<qor::CEntLine>(from);
    otherPart->SetLine({2, 0, 0}, {2, 5, 0});
    other->AddEnt(otherPart.get());
    from.GetDrawingManager().AddDrawing(0, "Rilievo", true, false, false, true);
    AddLine(*source, {0, 5e6, 0}, {7, 5e6, 0});
    source->GetLightModel()->AddNewPointLight("Lampione", 0xFFFFFF, 0.5, {1, 2, 3}, 1);

    {
        // This watch ends with the block, so the paste is counted apart from undo and redo.
        LightsWatch lights(*destination->GetQuorSourceEvent());
        PasteSource();
        EXPECT_EQ(lights.told, 1) << "the paste itself";
    }
    // The pointers taken before the paste are used on purpose: the copy must update the existing
    // layer and block in place, not replace the objects.
    ASSERT_EQ(mine->GetColor(), 5);
    ASSERT_EQ(GetCurLayer(*destination), mine);
    ASSERT_EQ(pozzetto->GetBasePoint(), PNT_3D(2, 0, 0));

    // Shaded views colour their faces by the lights: undo and redo tell them the lights changed.
    LightsWatch lights(*destination->GetQuorSourceEvent());
    ASSERT_TRUE(transactions.Undo());
    EXPECT_EQ(lights.told, 1);
    EXPECT_EQ(mine->GetColor(), 1);
    EXPECT_EQ(GetCurLayer(*destination), to.GetLayer0());
    EXPECT_FALSE(qor::FindLayer(to, "Nuovo"));
    EXPECT_EQ(pozzetto->GetBasePoint(), PNT_3D(0, 0, 0));
    EXPECT_THAT(LineEnds(pozzetto->GetEntTable()), testing::ElementsAre(PNT_3D(1, 0, 0)));
    EXPECT_THAT(LineEnds(Drawing(*destination).GetEntTable()), testing::ElementsAre(PNT_3D(3, 0, 0)));
    EXPECT_EQ(to.GetDrawingManager().GetNoDrawings(), 1u);
    EXPECT_EQ(destination->GetLightModel()->GetNoLights(), 0u);

    // The second watch keeps counting: one for the undo, two after the redo.
    ASSERT_TRUE(transactions.Redo());
    EXPECT_EQ(lights.told, 2);
    EXPECT_EQ(mine->GetColor(), 5);
    EXPECT_EQ(GetCurLayer(*destination), mine);
    EXPECT_TRUE(qor::FindLayer(to, "Nuovo"));
    // A block of the same name has its content replaced, leaving one line, while the drawing's
    // lines are added to those already there, giving two.
    EXPECT_THAT(LineEnds(pozzetto->GetEntTable()), testing::ElementsAre(PNT_3D(2, 5, 0)));
    EXPECT_THAT(LineEnds(Drawing(*destination).GetEntTable()),
                testing::ElementsAre(PNT_3D(3, 0, 0), PNT_3D(7, 5e6, 0)));
    EXPECT_EQ(to.GetDrawingManager().GetNoDrawings(), 2u);
    EXPECT_EQ(destination->GetLightModel()->GetNoLights(), 1u);
}

TEST_F(Paste, ForeignDrawingDataIsExtractedReadAndCopiedOrRefusedClearly)
{
    const CClipboardCadReader clipboard({{"Object Descriptor", "x"}, {"Native", "\x01\x02 AC1015 5000000"}});
    krt::String path, embed, native;
    ASSERT_TRUE(clipboard.ReadForeignDrawing(path, embed, native));
    ASSERT_FALSE(native.IsEmpty());

    // No DWG reader here: the paste is refused with a message that says why, and nothing is touched.
    std::unique_ptr<CQUOR> held(NewDocument());
    qor::CFileDWGReaderErrorDesc error;
    EXPECT_FALSE(LoadDWG(*held, native.c_str(), 0, error));
    EXPECT_THAT(qor::ReadErrorReason(error).str(), HasSubstr("DWG"));

    SignatureCodec codec;
    qor::SetDwgCodec(&codec);
    // The result is kept and asserted only after the codec is cleared: an ASSERT that returned
    // earlier would leave the global pointer on a destroyed local.
    const bool read = LoadDWG(*held, native.c_str(), 0, error);
    qor::SetDwgCodec(nullptr);
    ASSERT_TRUE(read);
    CQUORCopy(held.get(), destination.get()).Esegui();
    EXPECT_THAT(LineEnds(Drawing(*destination).GetEntTable()), testing::ElementsAre(PNT_3D(10, 5e6, 0)));
}
