/*
 * Tests the vector font file format by encoding a small made-up design, reading it back, and then
 * damaging the bytes. The fixture holds a valid encoded image in memory; a test alters it, then
 * either saves and reads it or decodes it directly. Damaged input must end in VectorFontCorrupted,
 * a missing file in VectorFontNotFound, and a design that can't be encoded in
 * std::invalid_argument. The damage helpers rely on the layout: header, table of 16-bit offsets,
 * then glyph records.
 */
#include "platform/render/VectorFont.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <random>

using render::FontPoint;
using render::GlyphMetrics;
using render::GlyphStroke;
using render::VectorFont;

namespace {

// A font with a triangle for 'A', a dot for '.', an empty space and the same box for every other code.
render::VectorFontDesign SmallDesign()
{
    render::VectorFontDesign design;
    design.description = "test font";
    design.firstChar = 32;
    design.capHeight = 20;
    design.spacing = 2;
    design.leading = 7;
    design.descent = 6;
    design.xHeight = 14;
    // Glyphs are stored in code order, one for each of the 224 codes from 32 to 255, so the glyph
    // for a code sits at index code - 32.
    for (unsigned code = 32; code <= 255; ++code) {
        render::GlyphDesign glyph{12, {{{1, 0}, {11, 0}, {11, 14}, {1, 14}, {1, 0}}}};
        if (code == ' ')
            glyph = {10, {}};
        else if (code == 'A')
            glyph = {18, {{{0, 0}, {9, 20}, {18, 0}}, {{3, 7}, {15, 7}}}};
        else if (code == '.')
            glyph = {6, {{{3, 0}}}};
        else if (code == 'g')
            glyph = {14, {{{2, 14}, {12, 14}, {12, -6}, {2, -6}}}};
        design.glyphs.push_back(glyph);
    }
    return design;
}

// Every test gets a fresh object and so an undamaged bytes_, but path_ names the same file each
// time. The members are public because the damage functions reach them through a VectorFontFile
// reference, which protected access would not allow from a derived test class.
class VectorFontFile : public testing::Test
{
public:
    std::filesystem::path path_ = std::filesystem::temp_directory_path() / "Small.vf2";
    std::vector<std::uint8_t> bytes_ = VectorFont::Encode(SmallDesign()).ToBytes();

    void Save(const std::vector<std::uint8_t>& bytes) const
    {
        // Truncation matters when a shortened image replaces a longer one, since old bytes would
        // otherwise remain at the end. The stream closes on return, so a following Read sees the
        // full content.
        std::ofstream out(path_, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }
    // Values are stored low byte first: 0x0102 becomes 02 01. Only bytes_ changes; the file keeps
    // its old content until Save.
    void PutU16(std::size_t at, std::uint16_t v) { bytes_[at] = v & 0xFF, bytes_[at + 1] = v >> 8; }
    void PutU32(std::size_t at, std::uint32_t v)
    {
        for (int i = 0; i < 4; ++i)
            bytes_[at + i] = static_cast<std::uint8_t>(v >> (8 * i));
    }
    // Each entry takes two bytes and the table starts at code 32, as in SmallDesign. For 'A', code
    // 65, the entry is 66 bytes after the header.
    std::size_t TableEntry(unsigned code) const { return VectorFont::kHeaderSize + 2 * (code - 32); }
    // Offsets count from the end of the header, not from the start of the file. The table entry is
    // read from the current bytes_, so find a record before overwriting its entry.
    std::size_t RecordOf(unsigned code) const
    {
        return VectorFont::kHeaderSize + (bytes_[TableEntry(code)] | bytes_[TableEntry(code) + 1] << 8);
    }
};

TEST_F(VectorFontFile, WriteReadRoundTrip)
{
    VectorFont::Encode(SmallDesign()).Write(path_);
    const VectorFont font = VectorFont::Read(path_);

    EXPECT_EQ(font.Description(), "test font");
    EXPECT_EQ(font.FontByte(), VectorFont::kStrokeEncoding);
    EXPECT_EQ(font.FirstChar(), 32);
    EXPECT_EQ(font.CapHeight(), 20u);
    EXPECT_EQ(font.Spacing(), 2u);
    EXPECT_EQ(font.Leading(), 7u);
    EXPECT_EQ(font.Descent(), 6u);
    EXPECT_EQ(font.XHeight(), 14u);
    // The last two numbers are the lowest and highest y of the strokes, so 'g' gives -6 and 14. A
    // glyph without strokes has 0 for both.
    EXPECT_EQ(font.Metrics('A'), (GlyphMetrics{18, 0, 20}));
    EXPECT_EQ(font.Metrics('g'), (GlyphMetrics{14, -6, 14}));
    EXPECT_EQ(font.Metrics(' '), (GlyphMetrics{10, 0, 0}));
    EXPECT_EQ(font.Strokes('A'), (std::vector<GlyphStroke>{{{0, 0}, {9, 20}, {18, 0}}, {{3, 7}, {15, 7}}}));
    EXPECT_EQ(font.Strokes('.'), (std::vector<GlyphStroke>{{{3, 0}}}));
    EXPECT_TRUE(font.Strokes(' ').empty());
    // A code below the first character yields empty metrics, not an exception.
    EXPECT_EQ(font.Metrics(31), GlyphMetrics{});
    EXPECT_EQ(font.ToBytes(), bytes_);
    // Identical glyphs share one record, so the file stays small.
    EXPECT_EQ(font.GlyphOffset('B'), font.GlyphOffset(0xFF));
    // The terms are the header, 224 two-byte offsets and 200 bytes for all records. Unshared, 224
    // records could not fit in 200 bytes even at one byte each.
    EXPECT_LT(bytes_.size(), 128u + 448u + 200u);
}

TEST_F(VectorFontFile, MissingFileIsNotFound)
{
    EXPECT_THROW(VectorFont::Read(path_.parent_path() / "Absent.vf2"), render::VectorFontNotFound);
}

TEST_F(VectorFontFile, DamagedFilesAreRefused)
{
    struct Damage
    {
        const char* what;
        std::function<void(VectorFontFile&)> apply;
    };
    // Within a record, byte 0 is the stroke count, byte 2 the bottom, byte 3 the top, and byte 4
    // starts the first stroke with its point count. Lowering the top of 'A' from 20 to 19
    // therefore leaves its apex outside the stated range. The offset size - 128 is exactly the
    // block length, the first position past its end, while size - 130 leaves two bytes, too few
    // for a record.
    const Damage damages[] = {
        {"bad magic", [](VectorFontFile& f) { f.bytes_[2] = 'X'; }},
        {"header cut short", [](VectorFontFile& f) { f.bytes_.resize(100); }},
        {"block cut short", [](VectorFontFile& f) { f.bytes_.pop_back(); }},
        {"huge block size", [](VectorFontFile& f) { f.PutU32(64, 0xFFFFFFF0u); }},
        {"cap height 0", [](VectorFontFile& f) { f.PutU32(72, 0); }},
        {"unknown stroke encoding", [](VectorFontFile& f) { f.bytes_[68] = 7; }},
        {"table larger than the block", [](VectorFontFile& f) { f.bytes_[69] = 0; }},
        {"offset past the block",
         [](VectorFontFile& f) { f.PutU16(f.TableEntry('A'), static_cast<std::uint16_t>(f.bytes_.size() - 128)); }},
        {"offset at the last bytes of the block",
         [](VectorFontFile& f) { f.PutU16(f.TableEntry(255), static_cast<std::uint16_t>(f.bytes_.size() - 130)); }},
        {"offset into the offset table", [](VectorFontFile& f) { f.PutU16(f.TableEntry('A'), 8); }},
        {"stroke runs past the block", [](VectorFontFile& f) { f.bytes_[f.RecordOf('A') + 4] = 200; }},
        {"more strokes than counted", [](VectorFontFile& f) { f.bytes_[f.RecordOf('A')] = 1; }},
        {"fewer strokes than counted", [](VectorFontFile& f) { f.bytes_[f.RecordOf('A')] = 3; }},
        {"point above the top", [](VectorFontFile& f) { f.bytes_[f.RecordOf('A') + 3] = 19; }},
        {"bottom above the top", [](VectorFontFile& f) { f.bytes_[f.RecordOf('g') + 2] = 20; }},
    };
    Save(bytes_);
    // The intact file must load first; otherwise the refusals below would prove nothing about the
    // damage.
    ASSERT_NO_THROW(VectorFont::Read(path_));
    const std::vector<std::uint8_t> good = bytes_;
    for (const Damage& damage : damages) {
        // Start again from the good image so that damages don't add up and RecordOf reads an
        // intact table.
        bytes_ = good;
        damage.apply(*this);
        Save(bytes_);
        try {
            VectorFont::Read(path_);
            ADD_FAILURE() << damage.what << ": accepted";
        } catch (const render::VectorFontCorrupted& e) {
            // The message has to name the file, so that a user can tell which font is damaged.
            EXPECT_NE(std::string(e.what()).find("Small.vf2"), std::string::npos) << damage.what << ": " << e.what();
        }
        EXPECT_THROW(VectorFont::FromBytes(bytes_, "memory"), render::VectorFontCorrupted) << damage.what;
    }
}

// Whatever bytes are changed, a file is either refused or every glyph of it decodes inside its block
// (the sanitizer build turns any read past the block into a failure).
TEST_F(VectorFontFile, RandomDamageIsRefusedOrHarmless)
{
    // The fixed seed repeats the same damage on every run, so a reported round can be reproduced.
    std::mt19937 random(20261228);
    const std::vector<std::uint8_t> good = bytes_;
    int refused = 0;
    for (int round = 0; round < 3000; ++round) {
        bytes_ = good;
        const int changes = 1 + static_cast<int>(random() % 4);
        for (int i = 0; i < changes; ++i) {
            // Most changes hit the header fields and the offset table, where one byte does the most harm.
            const std::size_t span = random() % 2 ? 64 + 2 * 256 : bytes_.size() - 64;
            // The first 64 bytes, which include the magic, are left alone, as a bad magic would be
            // refused before anything deeper is tried. The clamp is needed because the 576-byte
            // span can reach past the end of a small file.
            bytes_[std::min(bytes_.size() - 1, 64 + random() % span)] = static_cast<std::uint8_t>(random());
        }
        // About one round in eight also cuts the image, to anything from nothing to one byte
        // short.
        if (random() % 8 == 0)
            bytes_.resize(random() % bytes_.size());
        try {
            const VectorFont font = VectorFont::FromBytes(bytes_, "random");
            // Starts from the font's own first character, which the damage may have changed.
            for (unsigned code = font.FirstChar(); code <= 255; ++code) {
                const GlyphMetrics metrics = font.Metrics(code);
                for (const GlyphStroke& stroke : font.Strokes(code))
                    for (const FontPoint& p : stroke)
                        ASSERT_TRUE(p.y >= metrics.bottom && p.y <= metrics.top) << round << " " << code;
            }
        } catch (const render::VectorFontCorrupted&) {
            ++refused;
        }
    }
    // Guards against a reader that accepts nearly everything: over a third of the rounds must be
    // refused.
    EXPECT_GT(refused, 1000);
}

TEST(VectorFontEncode, RefusesWhatTheFormatCannotHold)
{
    const auto refuses = [](const std::function<void(render::VectorFontDesign&)>& change) {
        // Each change gets a new copy of the design, so one refusal can't be caused by an earlier
        // change.
        render::VectorFontDesign design = SmallDesign();
        change(design);
        EXPECT_THROW(VectorFont::Encode(design), std::invalid_argument);
    };
    refuses([](auto& d) { d.capHeight = 0; });
    refuses([](auto& d) { d.glyphs.pop_back(); });
    refuses([](auto& d) { d.glyphs['A' - 32].strokes[0][1] = FontPoint{200, 10}; });
    // The record has a single byte for the advance, which ends at 255.
    refuses([](auto& d) { d.glyphs['A' - 32].advance = 300; });
    // This adds a stroke without points, unlike the space, which has no strokes at all and is
    // accepted.
    refuses([](auto& d) { d.glyphs['A' - 32].strokes.emplace_back(); });
    refuses([](auto& d) { d.description.assign(60, 'x'); });
}

} // namespace
