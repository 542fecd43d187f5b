// The palette beside commands run from the command line: what it reads when a command starts and ends.
#include "core/CQUOR.h"
#include "core/CQUORMetaClass.h"
#include "core/api/DocumentApi.h"
#include "core/api/PickZoomSelect.h"
#include "palette/window/CDlgPropertyEx.h"
#include "platform/model/entities/CEntCollection.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntTable.h"
#include "support/Drafting.h"

#include <QtCore/QCoreApplication>

#include <gtest/gtest.h>

namespace {

class PaletteCommands : public qor::test::Drafting
{
protected:
    void SetUp() override
    {
        Drafting::SetUp();
        palette = std::make_unique<CDlgPropertyEx>();
        // The palette learns the document as it does when the user comes back to it.
        CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&Doc(), false, false);
        CQUORMetaClass::GetInstance().NotifyCurrentCadChange(&Doc(), true, false);
        palette->show();
    }
    void TearDown() override
    {
        palette.reset();
        Drafting::TearDown();
    }
    // Three lines drawn and selected, as the palette shows them.
    void SelectThreeLines()
    {
        Type("_line 0,0 10,0 10,5 0,5 ⏎");
        qor::CEntCollection lines;
        for (qor::CEnt* ent = Table().GetFirst(); ent; ent = qor::CEntTable::GetNext(ent))
            lines.Add(ent);
        NtfySelectedEnt(Doc(), lines);
        ASSERT_EQ(palette->GetMode(), CDlgPropertyEx::Mode::Entities);
        ASSERT_EQ(palette->GetNoExtractors(), 3u);
    }
    static void EndTheTurn() { QCoreApplication::processEvents(); }

    std::unique_ptr<CDlgPropertyEx> palette;
};

// The move ends by giving up the selection it moved: the palette does not read the moved entities once more
// on its way back to the idle prompt, only to let them go.
TEST_F(PaletteCommands, AMoveThatGivesUpItsSelectionIsNotReadAgainAtItsEnd)
{
    SelectThreeLines();
    const std::uint64_t read = palette->GetNoEntitiesRead();
    Type("_move 0,0 20,0 ");
    EndTheTurn();
    EXPECT_TRUE(Doc().isCurOpDefault());
    EXPECT_TRUE(GetSelectedEntCollection(Doc()).IsEmpty());
    EXPECT_EQ(palette->GetMode(), CDlgPropertyEx::Mode::Settings);
    EXPECT_EQ(palette->GetNoEntitiesRead(), read);
}

// A command that leaves the selection as it was: back at the idle prompt the palette shows it again, once the
// turn that ended the command is over.
TEST_F(PaletteCommands, BackAtTheIdlePromptThePaletteShowsTheSelectionLeft)
{
    SelectThreeLines();
    const std::uint64_t read = palette->GetNoEntitiesRead();
    Type("_zoom 0,0 ");
    EXPECT_FALSE(Doc().isCurOpDefault());
    EXPECT_EQ(palette->GetMode(), CDlgPropertyEx::Mode::Settings);
    Type("10,5 ");
    EndTheTurn();
    EXPECT_TRUE(Doc().isCurOpDefault());
    ASSERT_EQ(GetSelectedEntCollection(Doc()).GetNoEnts(), 3u);
    EXPECT_EQ(palette->GetMode(), CDlgPropertyEx::Mode::Entities);
    EXPECT_EQ(palette->GetNoExtractors(), 3u);
    EXPECT_EQ(palette->GetNoEntitiesRead(), read + 3);
}

} // namespace
