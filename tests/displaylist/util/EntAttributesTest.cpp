// Colour, linetype, width and visibility resolution: forced drawing colours, override providers, by-layer and
// by-block values and what a block's entities inherit from their insert.
#include "displaylist/util/EntAttributes.h"

#include "platform/model/core/CQuorSourceEvent.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawing.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CObjectFactory.h"
#include "platform/model/entities/CEnt3DFace.h"
#include "platform/model/entities/CEntBlockInsert.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CLtype.h"

#include <gtest/gtest.h>

using namespace displaylist;

namespace {

// Resolves colour, linetype, width, visibility and shadeability for entities built in a real
// drawing, and compares them with values worked out by hand. The provider here answers with one
// fixed colour for whichever entity it is asked about, so a test can tell an override from the
// entity's own colour. The fixture supplies the data, a drawing and a factory helper; the tests
// then vary the layer, the insert's attributes or the drawing's forced colour and resolve again.
class FixedProvider final : public IEntColorProvider
{
public:
    explicit FixedProvider(std::uint32_t colour) : m_colour(colour) {}
    std::uint32_t GetEntColor(const qor::CEnt&) const override { return m_colour; }

private:
    std::uint32_t m_colour;
};

class Attributes : public ::testing::Test
{
protected:
    // The drawing is taken from the data's own manager, so data has to be initialised first; that
    // order comes from the member declarations below, not from this list.
    Attributes()
        : data(qor::CData::Create("Grafica", qor::CQuorSourceEvent::Create().get(), nullptr, nullptr)),
          drawing(data->GetDrawingManager().AddDrawing(0, "Strato 1", true, false, true, false))
    {}

    // A null ltype is replaced by the by-layer linetype, so a test that leaves it out gets an
    // entity that follows its layer.
    template <class T>
    krt::Ref<T> Make(qor::CLayer* layer, std::int16_t colour, qor::CLtype* ltype = nullptr)
    {
        krt::Ref<T> ent = data->GetObjectFactory()->Create<T>();
        ent->SetLayer(layer);
        ent->SetColor(colour);
        ent->SetLtype(ltype ? ltype : data->GetLtypeByLayer());
        return ent;
    }

    krt::Ref<qor::CData> data;
    // Plain pointer obtained through data; keep it declared after data, because its initialiser
    // dereferences that member.
    qor::CDrawing* drawing;
};

} // namespace

TEST_F(Attributes, ColourResolvesInOrder)
{
    krt::Ref<qor::CLayer> layer = qor::CLayer::Create("L", 5);
    // The line's own colour stays by-layer throughout; the colour under test goes in as a separate
    // argument, and the line is there for the provider to be asked about.
    auto line = Make<qor::CEntLine>(layer.get(), qor::color::ByLayer);
    const FixedProvider five(5), none(0);
    struct Case
    {
        bool forced;
        const IEntColorProvider* provider;
        std::int16_t colour;
        std::uint16_t expected;
    } cases[] = {
        {true, &five, qor::color::ByLayer, 3}, // the drawing's forced colour wins over everything
        {false, &five, 1, 5},                  // then a non-zero override
        {false, &none, 1, 1},                  // an override of 0 is none
        {false, nullptr, qor::color::ByBlock, 9},
        {false, nullptr, qor::color::ByLayer, 5},
        {false, nullptr, 1, 1},
        {false, nullptr, -4, static_cast<std::uint16_t>(-4)},
    };
    for (const Case& c : cases) {
        // Both settings are written on each pass because the drawing is shared by all the cases:
        // the forced flag of the first row would otherwise carry over into the second, which would
        // then give 3 instead of 5.
        drawing->SetUseColor(c.forced);
        drawing->SetColor(3);
        EXPECT_EQ(ResolveEntColor(drawing, line.get(), c.provider, c.colour, layer.get(), 9), c.expected)
            << c.forced << " " << c.colour;
    }
    // No drawing, entity or provider: the immediate drawing's call.
    EXPECT_EQ(ResolveEntColor(nullptr, nullptr, nullptr, qor::color::ByBlock, data->GetLayer0(), 7), 7);
}

TEST_F(Attributes, OverrideColourNeedsAProviderAndNoForcedColour)
{
    auto line = Make<qor::CEntLine>(data->GetLayer0(), 1);
    const FixedProvider five(5);
    // 0 stands for no override, both when there is no provider and when the drawing forces its
    // colour, so the provider's 5 comes through only in the middle case.
    EXPECT_EQ(GetEntOverrideColor(drawing, nullptr, line.get()), 0u);
    EXPECT_EQ(GetEntOverrideColor(drawing, &five, line.get()), 5u);
    drawing->SetUseColor(true);
    EXPECT_EQ(GetEntOverrideColor(drawing, &five, line.get()), 0u);
}

TEST_F(Attributes, LinetypeStartsFromTheEntitysOwn)
{
    krt::Ref<qor::CLtype> dashed = qor::CLtype::Create("DASHED");
    krt::Ref<qor::CLtype> hidden = qor::CLtype::Create("hidden2");
    krt::Ref<qor::CLtype> own = qor::CLtype::Create("Recinto");
    krt::Ref<qor::CLayer> layer = qor::CLayer::Create("L", 5, dashed.get());
    EXPECT_EQ(ResolveEntLtype(data->GetLtypeByLayer(), layer.get(), hidden.get()), dashed.get());
    EXPECT_EQ(ResolveEntLtype(data->GetLtypeByBlock(), layer.get(), hidden.get()), hidden.get());
    // An entity with a linetype of its own keeps it, whatever the insert has.
    EXPECT_EQ(ResolveEntLtype(own.get(), layer.get(), hidden.get()), own.get());
    // By block at the top level: the by-block linetype itself, which draws solid.
    EXPECT_EQ(ResolveEntLtype(data->GetLtypeByBlock(), layer.get(), nullptr), data->GetLtypeByBlock());

    // The lower-case name is found as well as the upper-case ones. 0 is the index of Continuous
    // and also the answer for a name outside the standard set, as Recinto shows below.
    EXPECT_EQ(GetStdLtypeIndex("hidden2"), 29u);
    EXPECT_EQ(GetStdLtypeIndex("Continuous"), 0u);
    EXPECT_EQ(GetStdLtypeIndex("DOT"), 25u);
    EXPECT_EQ(GetStdLtypeIndex("DOTX2"), 27u);
    // The linetype is resolved before its index is looked up: by-layer gives the layer's DASHED,
    // 19; by-block gives the hidden2 passed in, 29.
    EXPECT_EQ(GetStdLtypeIndexOfEnt(*Make<qor::CEntLine>(layer.get(), 1), hidden.get()), 19u);
    EXPECT_EQ(GetStdLtypeIndexOfEnt(*Make<qor::CEntLine>(layer.get(), 1, data->GetLtypeByBlock()), hidden.get()), 29u);
    EXPECT_EQ(GetStdLtypeIndexOfEnt(*Make<qor::CEntLine>(layer.get(), 1, own.get()), hidden.get()), 0u);
}

TEST_F(Attributes, BlockEntitiesInheritFromTheirInsert)
{
    krt::Ref<qor::CLtype> hidden = qor::CLtype::Create("HIDDEN");
    krt::Ref<qor::CLtype> own = qor::CLtype::Create("Recinto");
    krt::Ref<qor::CLayer> L = qor::CLayer::Create("L", 5);
    krt::Ref<qor::CLayer> M = qor::CLayer::Create("M", 4);
    qor::CLayer* layer0 = data->GetLayer0();
    // The insert differs from layer M and from the lines in each attribute, so an expected value
    // points to one source: colour 3 is the insert's own, 5 its layer's and 4 that of M.
    auto insert = Make<qor::CEntInsert>(L.get(), 3, hidden.get());
    insert->SetLineWidth(qor::lw050);
    struct Line
    {
        qor::CLayer* layer;
        std::int16_t colour;
        qor::CLtype* ltype;
        std::uint16_t expected;
    } lines[] = {
        {layer0, qor::color::ByBlock, data->GetLtypeByBlock(), 3}, // a
        {layer0, qor::color::ByLayer, data->GetLtypeByLayer(), 5}, // b: layer 0 takes the insert's layer
        {M.get(), qor::color::ByLayer, own.get(), 4},              // c
        {M.get(), 1, data->GetLtypeByBlock(), 1},                  // d
    };

    // The insert is resolved afresh on each call and its result handed down to the lines, so
    // changes made to the drawing or to layer L between calls reach both levels.
    auto resolveAll = [&]() {
        const TInheritedAttributes inherited = ResolveEntAttributes(drawing, nullptr, *insert, nullptr).Inherited();
        std::vector<TResolvedAttributes> out;
        for (const Line& l : lines)
            out.push_back(
                ResolveEntAttributes(drawing, nullptr, *Make<qor::CEntLine>(l.layer, l.colour, l.ltype), &inherited));
        return out;
    };

    std::vector<TResolvedAttributes> shown = resolveAll();
    for (std::size_t i = 0; i < std::size(lines); ++i) {
        EXPECT_EQ(shown[i].colour, lines[i].expected) << i;
        EXPECT_TRUE(shown[i].visible) << i;
    }
    // Line a is by-block and d is too, though d has an explicit colour: linetype and colour are
    // inherited independently of each other.
    EXPECT_EQ(shown[0].ltype, hidden.get());
    EXPECT_EQ(shown[2].ltype, own.get()); // the entity's own linetype, not the insert's
    EXPECT_EQ(shown[3].ltype, hidden.get());
    EXPECT_EQ(shown[0].layer, L.get());
    EXPECT_EQ(shown[2].layer, M.get());

    // The forced colour reaches inside the block as well, replacing even the explicit 1 of line d.
    drawing->SetUseColor(true);
    drawing->SetColor(6);
    for (const TResolvedAttributes& r : resolveAll())
        EXPECT_EQ(r.colour, 6);

    // The forced colour is lifted before L is switched off. Lines a and b disappear because layer
    // 0 is replaced by L; c and d stay visible on M, so an insert on an off layer does not by
    // itself hide its block's entities.
    drawing->SetUseColor(false);
    L->SetOff(true);
    shown = resolveAll();
    EXPECT_FALSE(shown[0].visible);
    EXPECT_FALSE(shown[1].visible);
    EXPECT_TRUE(shown[2].visible);
    EXPECT_TRUE(shown[3].visible);
}

TEST_F(Attributes, LineWidthFollowsLayerAndBlock)
{
    krt::Ref<qor::CLayer> layer = qor::CLayer::Create("L", 5, nullptr, qor::lw030);
    // The inherited width, 1.00, differs from the layer's 0.30, so the by-layer and by-block rows
    // cannot pass by taking the wrong source. By-block with nothing inherited falls back to
    // lwDefault.
    const TInheritedAttributes inherited{layer.get(), 3, nullptr, qor::lw100};
    struct Case
    {
        qor::enumLineWidth own;
        const TInheritedAttributes* inherited;
        qor::enumLineWidth expected;
    } cases[] = {
        {qor::lwByLayer, nullptr, qor::lw030},
        {qor::lwByBlock, &inherited, qor::lw100},
        {qor::lwByBlock, nullptr, qor::lwDefault},
        {qor::lw015, &inherited, qor::lw015},
    };
    for (const Case& c : cases) {
        auto line = Make<qor::CEntLine>(layer.get(), 1);
        line->SetLineWidth(c.own);
        EXPECT_EQ(ResolveEntAttributes(nullptr, nullptr, *line, c.inherited).lineWidth, c.expected) << int(c.own);
    }
}

TEST_F(Attributes, ShadeableEntities)
{
    krt::Ref<qor::CLayer> frozen = qor::CLayer::Create("F", 1, nullptr, qor::lwDefault, qor::layerflag::Frozen);
    auto line = Make<qor::CEntLine>(data->GetLayer0(), 1);
    EXPECT_FALSE(IsShadeableEnt(*line)); // no extrusion record
    line->SetThickness(2.0);
    EXPECT_TRUE(IsShadeableEnt(*line));
    // The thickness of 2.0 is still set, so the frozen layer alone turns the answer to false.
    line->SetLayer(frozen.get());
    EXPECT_FALSE(IsShadeableEnt(*line));
    // A face counts as shadeable without any thickness being set, unlike the line above.
    EXPECT_TRUE(IsShadeableEnt(*Make<qor::CEnt3DFace>(data->GetLayer0(), 1)));
}
