/*
 * Checks quick selection from the comparison of two values up to the entities that end up chosen.
 * A CQuickSelModel does not hand back its result: SelectByProperty and SelectAll change the
 * current selection of the fixture's quor, and Selected reads it from there. The property tests
 * call SetType first, then find a row by its id, then take a value from ListValues, ReadReference
 * or a literal and select with it. Entities are added before the model that has to list them is
 * built.
 */
#include "PaletteFixture.h"

#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "palette/quicksel/CQuickSelModel.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CStyle.h"

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

using krt::CPolyValue;

namespace {

constexpr std::int32_t kColor = 0x400002;
constexpr std::int32_t kLayer = 0x400003;
constexpr std::int32_t kLength = 0x1001002;
constexpr std::int32_t kAngle = 0x1001003;

} // namespace

class QuickSelect : public Extracting
{
protected:
    // Searches by id because the position of a row is not fixed. A missing id records a failure
    // without stopping the test, which then goes on with row 0, so later failures may only follow
    // from the first.
    std::size_t RowOf(CQuickSelModel& model, std::int32_t id)
    {
        for (std::size_t i = 0; i < model.Rows().size(); ++i)
            if (model.Rows()[i].id == id)
                return i;
        ADD_FAILURE() << "no row " << id;
        return 0;
    }
    std::vector<qor::CEnt*> Selected() { return GetSelectedEntCollection(*quor).Snapshot(); }
};

TEST_F(QuickSelect, NumbersAreEqualWithinHalfTheLastShownDecimal)
{
    // The pairs below place the limit between 0.0004 and 0.0006, around half of the third decimal.
    SetUnitSystem(*quor, 2, 3);
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    struct Case
    {
        double a;
        double b;
        bool equal;
        bool different;
    };
    // The limit is absolute: 0.0004 is still equal at 1500000, and 0.01 is not. Two infinities
    // must be equal although their difference is NaN, so subtracting alone cannot decide it. NaN
    // is not symmetric: as the entity's value it matches neither operator, as the reference it is
    // different from 10.
    const Case cases[] = {
        {10.0004, 10.0, true, false},
        {10.0006, 10.0, false, true},
        {1500000.0004, 1500000.0, true, false},
        {1500000.01, 1500000.0, false, true},
        {nan, 10.0, false, false},
        {10.0, nan, false, true},
        {inf, inf, true, false},
        {5.0, inf, false, true},
    };
    // Both operators are asked for each pair, since NotEqual is not simply the negation of Equal:
    // for {nan, 10.0} both are false.
    for (const Case& c : cases) {
        EXPECT_EQ(QuickSelMatches(types->typeDist, CPolyValue(c.a), CPolyValue(c.b), QuickSelOp::Equal), c.equal)
            << c.a << " " << c.b;
        EXPECT_EQ(QuickSelMatches(types->typeDist, CPolyValue(c.a), CPolyValue(c.b), QuickSelOp::NotEqual), c.different)
            << c.a << " " << c.b;
    }
    EXPECT_TRUE(QuickSelMatches(types->typeDist, CPolyValue(3.0), CPolyValue(2.0), QuickSelOp::Greater));
    EXPECT_TRUE(
        QuickSelMatches(types->typeInt32, CPolyValue(std::int32_t{1}), CPolyValue(std::int32_t{2}), QuickSelOp::Less));
}

TEST_F(QuickSelect, SelectsByAColourEntryAndByAnAngleAsShown)
{
    // Keeps the colour it was created with, which the model lists as 256; only the other line gets
    // a colour of its own.
    auto* byLayer = Add<qor::CEntLine>();
    auto* red = Add<qor::CEntLine>();
    red->SetColor(1);
    byLayer->SetLine({0, 0, 0}, {0, 10, 0});
    red->SetLine({0, 0, 0}, {10, 0, 0});

    CQuickSelModel model(*quor);
    model.SetType(0);
    std::size_t row = RowOf(model, kColor);
    bool pointers = true;
    EXPECT_THAT(model.ListValues(row, pointers), testing::Contains(256));
    model.SelectByProperty(row, QuickSelOp::Equal, CPolyValue(std::int32_t{256}), false);
    EXPECT_THAT(Selected(), testing::ElementsAre(byLayer));

    // The angle typed as the palette shows it, in degrees: 90 is the line along Y.
    row = RowOf(model, kAngle);
    CPolyValue reference;
    // Asserted rather than expected, because the selection that follows uses the value written to
    // reference.
    ASSERT_TRUE(model.ReadReference(row, "90", reference));
    model.SelectByProperty(row, QuickSelOp::Equal, reference, false);
    EXPECT_THAT(Selected(), testing::ElementsAre(byLayer));
    EXPECT_FALSE(model.ReadReference(row, "novanta", reference));
    // An angle can be ordered, so it has four operators; a layer can only be equal or different.
    EXPECT_THAT(model.Operators(row),
                testing::ElementsAre(QuickSelOp::Equal, QuickSelOp::NotEqual, QuickSelOp::Greater, QuickSelOp::Less));
    EXPECT_EQ(model.Operators(RowOf(model, kLayer)).size(), 2u);

    // Both lines are 10 long, so both match, and exclude (the last argument) leaves nothing to
    // select.
    model.SelectByProperty(RowOf(model, kLength), QuickSelOp::Equal, CPolyValue(10.0), true);
    EXPECT_TRUE(Selected().empty());
}

// A text style entry is a whole pointer: cut to 32 bits it would match nothing, and "<>" everything.
TEST_F(QuickSelect, SelectsByATextStyleEntry)
{
    auto quote = qor::CStyle::Create("QUOTE", "txt.shx");
    quor->GetData()->GetDataTables().GetStyleTable().Add(quote.get());
    auto* plain = Add<qor::CEntText>();
    auto* styled = Add<qor::CEntText>();
    styled->SetStyle(quote.get());

    CQuickSelModel model(*quor);
    model.SetType(static_cast<std::uint32_t>(qor::EntType::Text));
    const std::size_t row = RowOf(model, 0xC00011);
    // Starts as false so that the assertion below proves ListValues has set it.
    bool pointers = false;
    const std::vector<std::int64_t> values = model.ListValues(row, pointers);
    ASSERT_TRUE(pointers);
    // The list holds pointers as 64-bit integers, so each value is turned back into a pointer
    // before it is compared with the style.
    const auto entry = std::find_if(values.begin(), values.end(), [&](std::int64_t value) {
        return krt::ValueOfItemData(value, true).GetPointerValue() == quote.get();
    });
    // Must stop the test here: the iterator is dereferenced in the next call.
    ASSERT_NE(entry, values.end());
    model.SelectByProperty(row, QuickSelOp::Equal, krt::ValueOfItemData(*entry, true), false);
    EXPECT_THAT(Selected(), testing::ElementsAre(styled));
    model.SelectByProperty(row, QuickSelOp::NotEqual, krt::ValueOfItemData(*entry, true), false);
    EXPECT_THAT(Selected(), testing::ElementsAre(plain));
}

TEST_F(QuickSelect, WhereItLooksAndWhatItRefuses)
{
    auto* a = Add<qor::CEntLine>();
    auto* b = Add<qor::CEntLine>();
    auto* circle = Add<qor::CEntCircle>();
    CQuickSelModel model(*quor);
    EXPECT_FALSE(model.OffersCurrentSelection());
    EXPECT_EQ(model.TypeEntries().size(), 3u); // "Multiplo", then the two types
    EXPECT_EQ(model.TypeEntries().front().second, 0u);

    // The second model is built only after this, so that it finds a current selection with a
    // single line in it. One type gives one entry, without the entry for several types in front.
    NtfySelectedEnt(*quor, a);
    CQuickSelModel inSelection(*quor);
    EXPECT_TRUE(inSelection.LooksInSelection());
    ASSERT_EQ(inSelection.TypeEntries().size(), 1u);
    // Adding to the selection and looking only inside it exclude each other, so setting the first
    // turns the second off.
    inSelection.SetAddToCurrent(true);
    EXPECT_FALSE(inSelection.LooksInSelection());

    // A locked layer keeps its entities out; exclude with nothing chosen empties the selection.
    qor::CLayer* locked = quor->GetData()->GetLayer0();
    // Back to the first model, which looks in the whole drawing; the type keeps the circle out of
    // the results below.
    model.SetType(static_cast<std::uint32_t>(qor::EntType::Line));
    // Only the one bit is set and later cleared, so the other flags of the layer survive.
    locked->SetFlags(locked->GetFlags() | qor::layerflag::Locked);
    model.SelectAll(false);
    EXPECT_TRUE(Selected().empty());
    locked->SetFlags(locked->GetFlags() & ~qor::layerflag::Locked);
    model.SelectAll(false);
    EXPECT_THAT(Selected(), testing::ElementsAre(a, b));
    model.SelectAll(true);
    EXPECT_TRUE(Selected().empty());
    (void)circle;
    // Changing the selection is not an edit, so no undo step may come of it.
    EXPECT_EQ(transactions.GetNoUndo(), 0u);
}
