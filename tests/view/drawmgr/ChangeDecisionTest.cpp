/*
 * Checks DecideOnChange as a pure mapping from the facts of a change to what a view must do about
 * it. Each test fills a TChangeFacts, passes it in and reads flags of the returned
 * TChangeDecision, so no document, window or renderer is needed. The tests share no state and may
 * run in any order. Within a test, though, one set of facts is often altered and asked about
 * again, so a flag set earlier still counts unless the facts are rebuilt.
 */
#include "view/drawmgr/ChangeDecision.h"

#include <gtest/gtest.h>

namespace view::test {
namespace {

TChangeFacts GdiView()
{
    // The other facts keep their defaults, which must mean that nothing changed: the tests put a
    // result down to the one or two facts they set.
    TChangeFacts f;
    f.hasView = true;
    return f;
}

TEST(ChangeDecision, TheShareOfChangedEntitiesChoosesRedrawOrRegeneration)
{
    struct Case
    {
        std::size_t modified, removed;
        std::uint32_t displayEnts;
        bool redraw, regenerate;
    } const cases[] = {
        {1000, 0, 99999, true, false},                                   // below the floor: always entity by entity
        {1000, 0, 100000, false, true},                                  // 1000 x 100 is not less than 100000
        {999, 0, 100000, true, false},  {500, 500, 100000, false, true}, // removed count with modified
        {1, 0, 5000000, true, false},
    };
    // In the first row 1000 x 100 already exceeds 99999, so the share alone would regenerate; only
    // the floor on displayEnts makes it a redraw. In the third, 999 x 100 = 99900 stays below
    // 100000.
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.modified << "+" << c.removed << " of " << c.displayEnts);
        TChangeFacts f = GdiView();
        f.modified = c.modified;
        f.removed = c.removed;
        f.displayEnts = c.displayEnts;
        const TChangeDecision d = DecideOnChange(f);
        EXPECT_EQ(d.redraw, c.redraw);
        EXPECT_EQ(d.regenerate, c.regenerate);
        EXPECT_EQ(d.listsFollow, c.regenerate) << "the lists apply a change of entities themselves";
    }
}

TEST(ChangeDecision, BackgroundRepaintsWithoutRegeneratingAndRelights)
{
    TChangeFacts f = GdiView();
    f.backgroundColour = true;
    const TChangeDecision d = DecideOnChange(f);
    EXPECT_TRUE(d.backgroundChanged);
    EXPECT_TRUE(d.relight);
    EXPECT_TRUE(d.redraw);
    EXPECT_FALSE(d.regenerate);

    // Without a view the background is not the manager's to follow.
    f.hasView = false;
    EXPECT_FALSE(DecideOnChange(f).backgroundChanged);
}

TEST(ChangeDecision, LightsRegenerateOnlyAFlatShadedView)
{
    TChangeFacts f = GdiView();
    f.lights = true;
    EXPECT_FALSE(DecideOnChange(f).regenerate);
    f.flatShaded = true;
    const TChangeDecision d = DecideOnChange(f);
    EXPECT_TRUE(d.relight);
    EXPECT_TRUE(d.regenerate);
}

TEST(ChangeDecision, WholeChangesRegenerateAndSomeOnlyForOpenGL)
{
    // The parameter is auto because every lambda passed in has a type of its own.
    const auto regenerates = [](auto set, bool openGL) {
        TChangeFacts f = GdiView();
        f.openGL = openGL;
        set(f);
        const TChangeDecision d = DecideOnChange(f);
        EXPECT_FALSE(d.listsFollow) << "a whole change builds the lists again";
        return d.regenerate;
    };
    EXPECT_TRUE(regenerates([](TChangeFacts& f) { f.everythingChanged = true; }, false));
    EXPECT_TRUE(regenerates([](TChangeFacts& f) { f.drawingsChanged = true; }, false));
    EXPECT_TRUE(regenerates([](TChangeFacts& f) { f.drawingOrderChanged = true; }, false));
    EXPECT_TRUE(regenerates([](TChangeFacts& f) { f.lineWidthDisplay = true; }, false));
    for (const bool openGL : {false, true}) {
        // The expected value is openGL itself: false in the first pass, true in the second.
        EXPECT_EQ(regenerates([](TChangeFacts& f) { f.linetypeScale = true; }, openGL), openGL);
        EXPECT_EQ(regenerates([](TChangeFacts& f) { f.options = true; }, openGL), openGL);
        EXPECT_EQ(regenerates([](TChangeFacts& f) { f.regenerateAll = true; }, openGL), openGL);
    }
}

TEST(ChangeDecision, SmallChangesRedraw)
{
    TChangeFacts f = GdiView();
    EXPECT_FALSE(DecideOnChange(f).redraw) << "nothing changed on a view that had not painted";

    f.added = 1;
    EXPECT_TRUE(DecideOnChange(f).redraw);

    // Fresh facts, since the added entity above would cause the redraw by itself.
    f = GdiView();
    f.selectionNotices = true;
    EXPECT_TRUE(DecideOnChange(f).redraw);

    f = GdiView();
    f.selectedColour = true;
    const TChangeDecision d = DecideOnChange(f);
    EXPECT_TRUE(d.recolourSelection);
    EXPECT_TRUE(d.redraw);

    // An empty change still repaints a view that had painted when it began.
    f = GdiView();
    f.validatedAtBegin = true;
    EXPECT_TRUE(DecideOnChange(f).redraw);
}

TEST(ChangeDecision, OpenGLCountsSelectionChangesAsChangedEntities)
{
    TChangeFacts f = GdiView();
    f.openGL = true;
    // Neither count suffices alone: 600 x 100 and 400 x 100 are below 100000, while their sum,
    // 1000 x 100, reaches it.
    f.selected = 600;
    f.deselected = 400;
    f.displayEnts = 100000;
    EXPECT_TRUE(DecideOnChange(f).regenerate);
    f.openGL = false; // a GDI view redraws on the notices alone
    EXPECT_FALSE(DecideOnChange(f).regenerate);
}

} // namespace
} // namespace view::test
