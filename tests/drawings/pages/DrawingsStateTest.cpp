/*
 * Works on CDrawingsState directly, without the dialog: a test changes, adds or removes records,
 * then either applies them to the document or rolls them back. Listed supplies the order that
 * Apply takes. Notifier, TokenType and VarWatch stand on the document's side and record what
 * reaches them, so the tests can check the order and number of calls as well as the resulting
 * drawings. The last test leaves the state out and sends the drawings through a DXF file.
 */
#include "DrawingsFixture.h"

#include "core/io/DrawingFiles.h"
#include "core/io/FaultMessages.h"
#include "platform/kit/CSourceEvent.h"
#include "platform/kit/SpecialFolders.h"
#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CDrawingType.h"

#include <gmock/gmock.h>

#include <filesystem>

using testing::ElementsAre;

namespace {

// The host's listener on a type: what it was told, in order.
class Notifier final : public qor::IDrawingsNotifier
{
public:
    void OnDrawingAdded(qor::CDrawing* d, std::uint32_t token) override
    {
        calls.push_back("added " + d->GetName().str() + " " + std::to_string(token));
    }
    bool CanRemoveDrawing(qor::CDrawing*) override { return true; }
    void OnDrawingRemoved(qor::CDrawing* d) override { calls.push_back("removed " + d->GetName().str()); }
    void OnDrawingActivated(qor::CDrawing* d) override { calls.push_back("activated " + d->GetName().str()); }
    void OnDrawingChanged(qor::CDrawing* d, const krt::String&, bool, bool, bool, std::uint32_t) override
    {
        // Only the name is logged; the old name and the flags passed along are not checked by
        // these tests.
        calls.push_back("changed " + d->GetName().str());
    }
    std::vector<std::string> calls;
};

// A type that hands out tokens (or refuses) and counts what comes back.
class TokenType final : public qor::CDrawingType
{
public:
    TokenType(std::uint32_t id, bool accept, qor::TDrawingTypeRights rights = {})
        : CDrawingType(id, "Strato DTM", rights), m_accept(accept)
    {}
    bool RequestNewDrawing(krt::String&, std::uint32_t& token) override
    {
        // A token is counted and handed out even when the request is refused, so a test can see
        // whether it comes back. The first one is 1.
        token = ++handedOut;
        return m_accept;
    }
    // Keeps every release in a list, so a token given back twice shows as {1, 1} and not just as
    // released.
    void ReleaseNewDrawing(std::uint32_t token) override { released.push_back(token); }

    std::uint32_t handedOut = 0;
    std::vector<std::uint32_t> released;

private:
    bool m_accept;
};

// The variable ids announced while it listens.
class VarWatch final : public krt::CSourceEvent::IEvent
{
public:
    explicit VarWatch(qor::CQuorSourceEvent& event) : m_event(event) { event.Register(this); }
    ~VarWatch() override { m_event.Unregister(this); }
    void OnBegin(krt::CSourceEvent*) override {}
    void OnEnd(krt::CSourceEvent*) override
    {
        if (m_event.IsQUORVarChanged(122))
            ++drawingVar;
    }
    int drawingVar = 0;

private:
    qor::CQuorSourceEvent& m_event;
};

class DrawingsState : public DrawingsDocument
{
protected:
    CDrawingRecord* Record(CDrawingsState& state, const char* name)
    {
        // Takes the first match among all types and gives null when there is none, so the names in
        // a test must differ across types too.
        for (const auto& record : state.Records())
            if (record->GetName() == name)
                return record.get();
        return nullptr;
    }
    std::vector<CDrawingRecord*> Listed(CDrawingsState& state)
    {
        std::vector<CDrawingRecord*> order;
        std::size_t index = 0;
        // GetFirstLive sets the starting index and GetNextLive moves it on until it returns null.
        // With no live record the list stays empty.
        if (state.GetFirstLive(index))
            while (CDrawingRecord* record = state.GetNextLive(index))
                order.push_back(record);
        return order;
    }
};

} // namespace

TEST_F(DrawingsState, ApplyingWithoutChangesWritesEveryDrawingAndUndoesToNothing)
{
    Notifier notifier;
    Manager().FindDrawingType(0)->SetNotifier(&notifier);
    VarWatch vars(*Doc().GetQuorSourceEvent());
    {
        CDrawingsState state(&Doc());
        state.Apply(Listed(state));
    }
    // Every drawing is written although nothing changed, in list order, and the current one is
    // activated last.
    EXPECT_THAT(notifier.calls, ElementsAre("changed A", "changed B", "changed C", "activated B"));
    // Three drawings were written, yet the variable is announced once for the whole Apply.
    EXPECT_EQ(vars.drawingVar, 1);
    // Even an Apply without changes leaves a step to undo.
    ASSERT_TRUE(Undo());
    EXPECT_THAT(Order(), ElementsAre("A", "B", "C"));
    EXPECT_EQ(Current(), "B");
    // The type belongs to the document, which outlives this local notifier, so the pointer must be
    // cleared before the test ends.
    Manager().FindDrawingType(0)->SetNotifier(nullptr);
}

TEST_F(DrawingsState, NamesAreTrimmedAndUniqueInTheirTypeIgnoringCase)
{
    struct Case
    {
        const char* typed;
        bool accepted;
        const char* name;
    } cases[] = {
        {"a", true, "a"}, // its own name in other case
        {"  Rilievo  ", true, "Rilievo"},
        {"   ", false, "A"},
        {"b", false, "A"}, // B's name, in other case
        {" C ", false, "A"},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh state and rolls it back, so A is called "A" again at the start of
        // the next one.
        CDrawingsState state(&Doc());
        CDrawingRecord* a = Record(state, "A");
        EXPECT_EQ(state.RenameRecord(a, c.typed), c.accepted) << c.typed;
        EXPECT_EQ(a->GetName(), c.name) << c.typed;
        state.Rollback();
    }
}

TEST_F(DrawingsState, RemovingTheCurrentDrawingPassesItOnOrIsRefused)
{
    CDrawingsState state(&Doc());
    // The current mark goes from B to A, then to C, and to nothing once C is removed as well.
    // Removing the last drawing of this type is allowed.
    ASSERT_TRUE(state.RemoveRecord(Record(state, "B")));
    EXPECT_EQ(state.GetCurrent(0), Record(state, "A"));
    ASSERT_TRUE(state.RemoveRecord(Record(state, "A")));
    ASSERT_TRUE(state.RemoveRecord(Record(state, "C")));
    EXPECT_EQ(state.GetCurrent(0), nullptr);
    EXPECT_FALSE(state.RemoveRecord(Record(state, "C"))); // the type has no current drawing left
    // A deleted drawing's name stays taken until the dialog closes.
    EXPECT_EQ(state.GetNewSuitableName(Manager().FindDrawingType(0)), "Strato grafico 1");
    state.Rollback();

    // With the third right false, the current drawing T1 cannot be removed, while T2, which is not
    // current, can.
    auto kept = krt::MakeRef<TokenType>(2, true, qor::TDrawingTypeRights{true, true, false, true});
    Manager().AddDrawingType(kept.get());
    Manager().AddDrawing(2, "T1", true, false, true, false);
    Manager().AddDrawing(2, "T2", true, false, false, false);
    CDrawingsState guarded(&Doc());
    EXPECT_FALSE(guarded.RemoveRecord(Record(guarded, "T1")));
    EXPECT_TRUE(guarded.RemoveRecord(Record(guarded, "T2")));
    guarded.Rollback();
}

TEST_F(DrawingsState, ANewDrawingGivesItsTokenBackOnceWhenItNeverReachesTheDocument)
{
    auto type = krt::MakeRef<TokenType>(2, true);
    Manager().AddDrawingType(type.get());
    {
        CDrawingsState state(&Doc());
        CDrawingRecord* added = state.AddNewDrawing(type.get());
        ASSERT_NE(added, nullptr);
        // A new drawing becomes the current one of its type at once, before anything is applied.
        EXPECT_EQ(state.GetCurrent(2), added);
        ASSERT_TRUE(state.RemoveRecord(added));
        state.Apply(Listed(state));
    }
    // Checked after the state is destroyed, so a second release from its destructor would be
    // caught too.
    EXPECT_THAT(type->released, ElementsAre(1u));
    EXPECT_EQ(Manager().GetNoDrawings(), 3u);

    auto refusing = krt::MakeRef<TokenType>(4, false);
    Manager().AddDrawingType(refusing.get());
    CDrawingsState state(&Doc());
    // The refused request had already set token 1: it must be given back, and no record may be
    // left beside A, B and C.
    EXPECT_EQ(state.AddNewDrawing(refusing.get()), nullptr);
    EXPECT_EQ(state.Records().size(), 3u);
    EXPECT_THAT(refusing->released, ElementsAre(1u));
    state.Rollback();
}

TEST_F(DrawingsState, UndoOfAnAddedAndADeletedDrawingOfAnyType)
{
    Notifier notifier;
    auto terrain = krt::MakeRef<TokenType>(2, true);
    terrain->SetNotifier(&notifier);
    Manager().AddDrawingType(terrain.get());
    // Set up straight on the manager: neither this addition nor the colour appears among the calls
    // expected below.
    qor::CDrawing* old = Manager().AddDrawing(2, "Vecchio", true, false, true, false);
    old->SetColor(3);
    {
        CDrawingsState state(&Doc());
        CDrawingRecord* added = state.AddNewDrawing(terrain.get());
        ASSERT_TRUE(state.RenameRecord(added, "Nuovo"));
        CDrawingRecord* gone = Record(state, "Vecchio");
        gone->SetColor(9); // changed, then deleted: it comes back as it was
        ASSERT_TRUE(state.RemoveRecord(gone));
        state.Apply(Listed(state));
    }
    // The removal comes before the addition, and no change is reported for the deleted drawing
    // despite its new colour. A, B and C are missing because their type has no notifier here.
    EXPECT_THAT(notifier.calls, ElementsAre("removed Vecchio", "added Nuovo 1", "activated Nuovo"));
    EXPECT_THAT(Order(), ElementsAre("A", "B", "C", "Nuovo"));

    ASSERT_TRUE(Undo());
    EXPECT_THAT(Order(), ElementsAre("A", "B", "C", "Vecchio"));
    // Undo must bring back the very same object, not a copy, so pointers to a deleted drawing stay
    // good while its step can be undone. Its colour is 3 again, not 9.
    EXPECT_EQ(Manager().GetActiveDrawing(2), old);
    EXPECT_EQ(old->GetColor(), 3u);
    ASSERT_TRUE(Redo());
    EXPECT_THAT(Order(), ElementsAre("A", "B", "C", "Nuovo"));
    terrain->SetNotifier(nullptr);
}

TEST_F(DrawingsState, DrawingsSurviveADxfSaveAndLoad)
{
    qor::CDrawing* a = Manager().GetDrawingAtPos(0);
    a->SetLocked(true);
    a->SetUseColor(true);
    a->SetColor(4);
    // An order that differs from the order of creation, so the load can only match it if the file
    // carries it.
    Manager().ChangeOrder({Manager().FindDrawing(0, "C"), a, b});
    const std::string path = (krt::GetSpecialFolder(krt::SpecialFolder::Temporary) / "strati.dxf").string();
    ASSERT_EQ(SaveDXF(Doc(), path.c_str(), qor::enumDxfVersion::dxf2018, 0), qor::enumWriteDxfResult::wdxfOk);

    // A new document of the host, with its own graphic drawing, opens the file.
    std::unique_ptr<CQUOR> opened(CreateQUOR(&Transactions(), &Sink(), nullptr, nullptr, nullptr, false));
    qor::CDrawingManager& drawings = opened->GetData()->GetDrawingManager();
    drawings.AddDrawingType(krt::MakeRef<qor::CDrawingType>(0, "Strato grafico").get());
    drawings.AddDrawing(0, "Strato 1", true, false, true, false);
    qor::CFileDXFReaderErrorDesc error;
    ASSERT_TRUE(LoadDXF(*opened, path.c_str(), 0, error)) << qor::ReadErrorMessage(error).str();
    std::filesystem::remove(path);

    // At least three, because the test leaves open whether the new document's own "Strato 1"
    // stays; it only requires the loaded drawings to come first.
    ASSERT_GE(drawings.GetNoDrawings(), 3u);
    EXPECT_EQ(drawings.GetDrawingAtPos(0)->GetName(), "C");
    EXPECT_EQ(drawings.GetDrawingAtPos(1)->GetName(), "A");
    EXPECT_EQ(drawings.GetDrawingAtPos(2)->GetName(), "B");
    // The file's current drawing takes over from "Strato 1", which was current before the load.
    EXPECT_EQ(drawings.GetActiveDrawing(0)->GetName(), "B");
    EXPECT_EQ(drawings.GetActiveDrawing(0)->GetEntTable().GetNoEnts(), 1u);
    const qor::CDrawing* back = drawings.FindDrawing(0, "A");
    EXPECT_TRUE(back->IsLocked());
    EXPECT_TRUE(back->UseColor());
    EXPECT_EQ(back->GetColor(), 4u);
    // The opened document shares the fixture's transactions but is destroyed when this test body
    // ends, so the undo list is emptied while that document still exists.
    Transactions().FreeUndoList();
}
