// The host's selection command: its parameter, and Enter handed to the host while the command goes on.
#include "commands/modify/select/COperationUserSearch.h"
#include "core/ControllerFixture.h"

#include <gtest/gtest.h>

namespace {

// Stands in for the host and counts the right clicks it is told of.
struct RightClicks : IEventNotify
{
    void OnMouseRButtonDown(IOperation&) override { ++count; }
    int count = 0;
};

class UserSearch : public Document
{
protected:
    void SetUp() override
    {
        Document::SetUp();
        quor->SetEventNotify(&host);
    }
    void TearDown() override
    {
        quor->SetEventNotify(nullptr);
        Document::TearDown();
    }
    RightClicks host;
};

TEST_F(UserSearch, TheAllLayersParameterReadsBackAsOneAndEnterGoesToTheHost)
{
    // The parameter 100 reads back as 1 and comes with PickLockedLayers at 2; the value 7 is kept
    // as given and leaves it at 0.
    const auto all = krt::MakeRef<COperationUserSearch>(quor.get(), nullptr, COperationUserSearch::kNumber, 100);
    EXPECT_EQ(all->GetParam(), 1);
    EXPECT_EQ(all->GetValueLong(static_cast<int>(ValueId::PickLockedLayers)), 2);
    const auto own = krt::MakeRef<COperationUserSearch>(quor.get(), nullptr, COperationUserSearch::kNumber, 7);
    EXPECT_EQ(own->GetParam(), 7);
    EXPECT_EQ(own->GetValueLong(static_cast<int>(ValueId::PickLockedLayers)), 0);

    // Enter reaches the host as a right button press and does not end the command, so a second
    // Enter is passed on as well.
    own->OnEnter();
    own->OnEnter();
    EXPECT_EQ(host.count, 2);
    EXPECT_FALSE(own->IsFinished());
}

TEST_F(UserSearch, TheControllerMakesItOnlyForItsNumber)
{
    // Started by its number through the controller, the command becomes the active operation.
    quor->executeUser(COperationUserSearch::kNumber, nullptr, 0);
    EXPECT_EQ(quor->GetActiveOperation()->GetNoOperation(), COperationUserSearch::kNumber);
}

} // namespace
