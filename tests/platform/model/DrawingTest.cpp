// Drawings: order, active drawing per type, mementos, and what their changes announce.
#include "ModelFixture.h"

#include "platform/model/data/CDrawingType.h"
#include "platform/model/data/CRasterImage.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntLine.h"

#include <gmock/gmock.h>

namespace qor::test {
namespace {

using ::testing::ElementsAre;

// Adds two registered drawing types, 0 and 2, to the common fixture, whose own drawing is of type
// 0. Any other id, such as 7 below, is unregistered.
class Drawings : public ModelTest
{
protected:
    Drawings()
    {
        manager().AddDrawingType(krt::MakeRef<CDrawingType>(0, "Strato grafico").get());
        manager().AddDrawingType(krt::MakeRef<CDrawingType>(2, "Strato DTM").get());
    }
    CDrawingManager& manager() { return data->GetDrawingManager(); }
    // Reads the drawings by position, so a test can compare the whole order at once.
    std::vector<CDrawing*> Order()
    {
        std::vector<CDrawing*> order;
        for (std::uint32_t i = 0; i < manager().GetNoDrawings(); ++i)
            order.push_back(manager().GetDrawingAtPos(i));
        return order;
    }
};

TEST_F(Drawings, EachTypeHasOneActiveDrawingThatPassesOnWhenItGoes)
{
    // Type 0 already has an active drawing, so this one does not take its place; only the explicit
    // call below makes it active.
    CDrawing* second = manager().AddDrawing(0, "Strato 2", true, false, false, true);
    CDrawing* terrain = manager().AddDrawing(2, "Modello", true, false, false, true);
    EXPECT_EQ(manager().GetActiveDrawing(0), drawing);
    EXPECT_EQ(manager().GetActiveDrawing(2), terrain) << "the first of its type becomes active";
    manager().SetActiveDrawing(second);
    EXPECT_THAT(manager().GetActiveDrawings(), ElementsAre(second, terrain));

    // Keeps the drawing alive past its removal from the manager, which may hold the last other
    // reference.
    krt::Ref<CDrawing> keep(second);
    EXPECT_TRUE(manager().RemoveDrawing(second));
    // The removed drawing was the active one of type 0, so the role goes back to the remaining
    // drawing of that type; type 2 is not touched.
    EXPECT_EQ(manager().GetActiveDrawing(0), drawing);
    EXPECT_EQ(manager().FindDrawing(2, "MODELLO"), terrain);
    // The proposed name is the type's name and a number. Number 1 is ruled out by the list of
    // names to avoid, although it is written there in lower case, so the answer is 2.
    EXPECT_EQ(manager().GetNewSuitableName(manager().FindDrawingType(0), {"strato grafico 1"}), "Strato grafico 2");
}

TEST_F(Drawings, AnUnregisteredTypeKeepsItsIdRightsAndActiveDrawing)
{
    CDrawing* road = manager().AddDrawing(7, "Strada", true, false, true, true);
    CDrawing* other = manager().AddDrawing(7, "Svincolo", true, false, false, true);
    EXPECT_EQ(road->GetTypeId(), 7u);
    // The second drawing must find the type made for the first one, otherwise the two would not
    // share one active drawing.
    EXPECT_EQ(other->GetDrawingType(), road->GetDrawingType()) << "one stand-in type per id";
    ASSERT_NE(road->GetDrawingType(), nullptr);
    EXPECT_TRUE(road->GetDrawingType()->CanDeleteDrawing());
    EXPECT_TRUE(road->GetDrawingType()->CanModifyDrawing());
    EXPECT_EQ(manager().FindDrawingType(7), nullptr) << "not offered as a registered type";
    EXPECT_EQ(manager().GetActiveDrawing(0), drawing) << "type 0 keeps its active drawing";
    EXPECT_EQ(manager().GetActiveDrawing(7), road);
    EXPECT_EQ(manager().FindDrawing(7, "svincolo"), other);
    // The search stays within the given type: the same name is found under 7 and not under 0.
    EXPECT_EQ(manager().FindDrawing(0, "svincolo"), nullptr);
}

TEST_F(Drawings, ReorderingKeepsUnlistedDrawingsAndAnnouncesTheOrder)
{
    CDrawing* b = manager().AddDrawing(0, "B", true, false, false, false);
    CDrawing* c = manager().AddDrawing(0, "C", true, false, false, false);
    bool orderChanged = false;
    // Reads the flag in OnEnd, when the changes of the event have been gathered. The cast relies
    // on the model's event being a CQuorSourceEvent.
    struct OrderListener : krt::CSourceEvent::IEvent
    {
        bool& changed;
        explicit OrderListener(bool& flag) : changed(flag) {}
        void OnBegin(krt::CSourceEvent*) override {}
        void OnEnd(krt::CSourceEvent* source) override
        {
            changed = static_cast<CQuorSourceEvent*>(source)->IsDrawingOrderChanged();
        }
    } orderListener(orderChanged);
    Event().Register(&orderListener);
    // The order was drawing, b, c. The listed ones come first in the order given and b, which is
    // not listed, follows them: c, drawing, b.
    manager().ChangeOrder({c, drawing});
    // The listener is a local object, so it has to be unregistered before the test returns.
    Event().Unregister(&orderListener);
    EXPECT_THAT(Order(), ElementsAre(c, drawing, b));
    EXPECT_TRUE(orderChanged);
}

// The images follow the drawing's image entities, not its mementos.
TEST_F(Drawings, AMementoRestoresNameFlagsAndColourNotImages)
{
    krt::Ref<CRasterImage> image = CRasterImage::Create("orto.tif", 10, 10);
    // Taken before any change, and before the image is added, so it describes a drawing without
    // images.
    const krt::Ref<krt::IMemento> memento = drawing->CreateMemento();
    drawing->SetName("Rinominato");
    drawing->SetLocked(true);
    drawing->SetUseColor(true);
    drawing->SetColor(3);
    data->AddImage(*drawing, image.get());
    EXPECT_EQ(data->GetCurImage(), image.get());
    ASSERT_TRUE(drawing->HasChanged(*memento));

    drawing->SetMemento(*memento);
    EXPECT_FALSE(drawing->HasChanged(*memento));
    EXPECT_EQ(drawing->GetName(), "Strato 1");
    EXPECT_FALSE(drawing->IsLocked());
    EXPECT_TRUE(drawing->IsVisible());
    EXPECT_FALSE(drawing->UseColor());
    // The memento was taken with no image, yet the image added since is still there after
    // restoring.
    EXPECT_EQ(drawing->GetNoImages(), 1u);
}

TEST_F(Drawings, RemovingAnImageTellsTheDrawingThatHeldIt)
{
    CDrawing* second = manager().AddDrawing(0, "Strato 2", true, false, false, false);
    krt::Ref<CRasterImage> first = CRasterImage::Create("orto.tif", 10, 10);
    krt::Ref<CRasterImage> other = CRasterImage::Create("catasto.tif", 10, 10);
    data->AddImage(*drawing, first.get());
    data->AddImage(*second, other.get());
    // Makes the image that is about to be removed the current one, so the removal also has to
    // clear the current image; it does not fall back to the first image.
    data->SetCurImage(other.get());

    EXPECT_EQ(data->RemoveImage(other.get()), second);
    EXPECT_EQ(second->GetNoImages(), 0u);
    EXPECT_EQ(data->GetCurImage(), nullptr);
    // A second removal finds no drawing that holds the image and returns null.
    EXPECT_EQ(data->RemoveImage(other.get()), nullptr);
    EXPECT_EQ(drawing->GetNoImages(), 1u);
}

TEST_F(Drawings, MovingAnEntityToAnotherDrawingRebuildsBothAndKeepsItsIdentity)
{
    CDrawing* second = manager().AddDrawing(0, "Strato 2", true, false, false, false);
    CEntLine* line = AddNew<CEntLine>();
    std::vector<CDrawing*> changed;
    struct DrawingListener : krt::CSourceEvent::IEvent
    {
        std::vector<CDrawing*>& drawings;
        explicit DrawingListener(std::vector<CDrawing*>& d) : drawings(d) {}
        void OnBegin(krt::CSourceEvent*) override {}
        void OnEnd(krt::CSourceEvent* source) override
        {
            drawings = static_cast<CQuorSourceEvent*>(source)->GetChangedDrawings();
        }
    } drawingListener(changed);
    Event().Register(&drawingListener);
    // Drops the notices from creating the line, so that only those of the move are compared.
    listener.notices.clear();
    line->ChangeDrawing(second);
    Event().Unregister(&drawingListener);

    EXPECT_THAT(listener.notices, ElementsAre("modifying 2", "modified 2")) << "no removal, so undo keeps a memento";
    // The drawing the entity leaves comes first, then the one it enters; both have to be rebuilt.
    EXPECT_THAT(changed, ElementsAre(drawing, second));
    EXPECT_EQ(line->GetDrawing(), second);
    // Gathers the entities of the whole model: the line must appear once, neither lost nor listed
    // in both drawings.
    CEntCollection all;
    GetEntireEntCollection(*data, all);
    EXPECT_THAT(all.Snapshot(), ElementsAre(line));
}

} // namespace
} // namespace qor::test
