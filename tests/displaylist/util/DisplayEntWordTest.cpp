// The packed display word: fields land in their bits and setters leave the others alone; the pen it gives.
#include "displaylist/util/DisplayEntWord.h"

#include "displaylist/util/DisplayEntPen.h"
#include "platform/render/IRendition.h"

#include <gtest/gtest.h>

using namespace displaylist;

// Checks the packed 32-bit display word by comparing whole hex values, so a setter that disturbs a
// neighbouring field shows up as a wrong digit. The first test packs, reads and edits bare words;
// the second takes resolved attributes through PackResolvedWord into a word and then through
// SetDisplayEntPen to the rendition's pen.
TEST(DisplayEntWord, PacksEachFieldIntoItsBits)
{
    std::uint32_t word = 0;
    PackDisplayEntWord(0x123456, 29, true, true, false, &word);
    // 29 is 0x1D in bits 24 to 28; the two true flags set bits 30 and 31, and the false selection
    // leaves bit 29 clear, so the top byte is 0xC0 + 0x1D = 0xDD.
    EXPECT_EQ(word, 0xDD123456u);
    EXPECT_EQ(GetDisplayEntRGB(word), 0x123456u);
    EXPECT_EQ(GetDisplayEntLineWeight(word), 29);
    EXPECT_TRUE(IsDisplayEntVisible(word));
    EXPECT_FALSE(IsDisplayEntSelected(word));

    PackDisplayEntWord(0x123456, 29, true, true, true, &word);
    EXPECT_EQ(word >> 24, 0xFDu);
    // The return value is the selection bit after the call, not the former state: 0 once cleared,
    // 0x20000000 once set.
    EXPECT_EQ(SetDisplayEntSelected(false, &word), 0u);
    EXPECT_EQ(word, 0xDD123456u);
    EXPECT_EQ(SetDisplayEntSelected(true, &word), 0x20000000u);
    EXPECT_TRUE(IsDisplayEntSelected(word));

    // Wider values keep only their low bits.
    PackDisplayEntWord(0xAB123456, 0xFF, false, false, false, &word);
    EXPECT_EQ(word, 0x1F123456u);
    SetDisplayEntRGB(0xFF00FF00, &word);
    EXPECT_EQ(word, 0x1F00FF00u);
}

TEST(DisplayEntPen, WordCarriesThePaletteColourAndSelectionHighlights)
{
    auto projector = krt::MakeRef<render::C3DRndProjector>();
    auto rendition = render::CreateGDIRendition(projector.get());
    TResolvedAttributes attributes;
    attributes.colour = 1; // red
    attributes.lineWidth = qor::lw050;

    const std::uint32_t word = PackResolvedWord(attributes, false, rendition.get());
    EXPECT_EQ(GetDisplayEntRGB(word), rendition->GetColor(1));
    EXPECT_EQ(GetDisplayEntLineWeight(word), qor::lw050);
    EXPECT_TRUE(IsDisplayEntVisible(word));
    // Without a rendition there is no palette to look in, so the colour index itself is stored as
    // the RGB field.
    EXPECT_EQ(GetDisplayEntRGB(PackResolvedWord(attributes, false, nullptr)), 1u);

    rendition->DoColorSelectedEnts(true, 0x00FF00FF); // magenta
    SetDisplayEntPen(*rendition, word, false, false, 0);
    EXPECT_EQ(rendition->GetPen().rgb, 0xFF0000u);
    EXPECT_FALSE(rendition->GetPen().highlighted);
    SetDisplayEntPen(*rendition, PackResolvedWord(attributes, true, rendition.get()), false, false, 0);
    EXPECT_TRUE(rendition->GetPen().highlighted);
    EXPECT_EQ(rendition->GetPen().rgb, 0xFF00FFu);
    // Index colours: the palette entry by its index.
    attributes.colour = 5;
    SetDisplayEntPen(*rendition, PackResolvedWord(attributes, false, nullptr), true, false, 0);
    EXPECT_EQ(rendition->GetPen().rgb, render::ColourToRgb(rendition->GetColor(5)));
}
