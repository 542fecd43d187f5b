/*
 * Converts vector fonts between their file bytes, a checked in-memory glyph block and lists of
 * strokes. Reading runs from Read through FromBytes, which unpacks the header, to Validate, which
 * walks every glyph record once. The decoding functions then index the block without bounds
 * checks, so they rely on that walk having passed. Writing goes the other way: Encode builds the
 * block from a design, ToBytes puts the header in front of it, and Write stores the result. The
 * glyph block stays in its file encoding throughout, and strokes are decoded from it on request.
 */
#include "platform/render/VectorFont.h"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>
#include <system_error>

namespace render {
namespace {

// Byte positions in the file header, shared by FromBytes and ToBytes so that both sides keep the
// same layout.
constexpr std::size_t kMagicAt = 0;
constexpr std::size_t kDescriptionAt = 4;
constexpr std::size_t kDescriptionSize = 60;
constexpr std::size_t kBlockSizeAt = 64;
constexpr std::size_t kFontByteAt = 68;
constexpr std::size_t kFirstCharAt = 69;
constexpr std::size_t kCapHeightAt = 72;
constexpr std::size_t kSpacingAt = 76;
constexpr std::size_t kLeadingAt = 80;
constexpr std::size_t kDescentAt = 84;
constexpr std::size_t kXHeightAt = 88;

constexpr std::size_t kRecordHeaderSize = 4; // stroke count, advance, bottom, top

// Little-endian whatever the host: bytes C0 01 give 448. The caller must make sure that both bytes
// exist.
std::uint16_t GetU16(std::span<const std::uint8_t> bytes, std::size_t at)
{
    return static_cast<std::uint16_t>(bytes[at] | bytes[at + 1] << 8);
}

std::uint32_t GetU32(std::span<const std::uint8_t> bytes, std::size_t at)
{
    // Each byte is widened before its shift, because it would otherwise be promoted to a signed
    // int, and a high byte of 0x80 or more shifted by 24 would reach the sign bit.
    return static_cast<std::uint32_t>(bytes[at]) | static_cast<std::uint32_t>(bytes[at + 1]) << 8 |
           static_cast<std::uint32_t>(bytes[at + 2]) << 16 | static_cast<std::uint32_t>(bytes[at + 3]) << 24;
}

void PutU16(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint16_t value)
{
    bytes[at] = static_cast<std::uint8_t>(value);
    bytes[at + 1] = static_cast<std::uint8_t>(value >> 8);
}

void PutU32(std::vector<std::uint8_t>& bytes, std::size_t at, std::uint32_t value)
{
    for (int i = 0; i < 4; ++i)
        bytes[at + i] = static_cast<std::uint8_t>(value >> (8 * i));
}

// Reads the byte as two's complement, so 0xFA becomes -6.
int AsI8(std::uint8_t byte)
{
    return static_cast<std::int8_t>(byte);
}

// Two bytes for each code from the first character to 255: 448 bytes for first character 32, and
// never less than 2.
std::size_t TableSize(std::uint8_t firstChar)
{
    return (256 - std::size_t{firstChar}) * 2;
}

[[noreturn]] void Corrupted(const std::string& where, const std::string& why)
{
    throw VectorFontCorrupted(where + ": " + why);
}

std::string CharName(unsigned code)
{
    return "the glyph of character " + std::to_string(code);
}

bool FitsI8(int v)
{
    return v >= -128 && v <= 127;
}

// Encodes one glyph record; throws std::invalid_argument when a value does not fit its field.
std::vector<std::uint8_t> EncodeRecord(const GlyphDesign& glyph, unsigned code)
{
    const auto fail = [code](const std::string& why) { throw std::invalid_argument(CharName(code) + ": " + why); };
    // Count and advance are stored in one byte each, so a larger value would be cut silently by
    // the casts below.
    if (glyph.advance < 0 || glyph.advance > 255)
        fail("advance " + std::to_string(glyph.advance) + " is outside 0..255");
    if (glyph.strokes.size() > 255)
        fail("more than 255 strokes");
    int bottom = 0;
    int top = 0;
    bool inked = false;
    for (const GlyphStroke& stroke : glyph.strokes) {
        // An empty stroke would be written as a count of 0, which readers take for the end marker.
        if (stroke.empty() || stroke.size() > 255)
            fail("a stroke must hold 1 to 255 points");
        for (const FontPoint& p : stroke) {
            if (!FitsI8(p.x) || !FitsI8(p.y))
                fail("point (" + std::to_string(p.x) + ", " + std::to_string(p.y) + ") is outside -128..127");
            // The first point sets both extents instead of being compared with the initial 0; a
            // glyph lying between y 2 and y 5 thus gets bottom 2, not 0. A glyph without strokes
            // keeps 0 for both.
            bottom = inked ? std::min(bottom, p.y) : p.y;
            top = inked ? std::max(top, p.y) : p.y;
            inked = true;
        }
    }
    // A glyph of advance 6 with one stroke from (0, 0) to (0, 5) encodes as 1, 6, 0, 5, then 2, 0,
    // 0, 0, 5, then the end marker 0.
    std::vector<std::uint8_t> record = {static_cast<std::uint8_t>(glyph.strokes.size()),
                                        static_cast<std::uint8_t>(glyph.advance), static_cast<std::uint8_t>(bottom),
                                        static_cast<std::uint8_t>(top)};
    for (const GlyphStroke& stroke : glyph.strokes) {
        record.push_back(static_cast<std::uint8_t>(stroke.size()));
        for (const FontPoint& p : stroke) {
            record.push_back(static_cast<std::uint8_t>(p.x));
            record.push_back(static_cast<std::uint8_t>(p.y));
        }
    }
    record.push_back(0);
    return record;
}

} // namespace

VectorFont VectorFont::Read(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw VectorFontNotFound(path.string() + ": the font file cannot be opened");
    // With an error code the size query does not throw a filesystem exception, so callers see a
    // VectorFontError here as well.
    std::error_code error;
    const std::uintmax_t length = std::filesystem::file_size(path, error);
    if (error)
        throw VectorFontNotFound(path.string() + ": " + error.message());
    // The header's block size is compared with this length before any allocation of that size.
    std::vector<std::uint8_t> header(kHeaderSize);
    // The length is tested first, which also keeps the subtraction in the next check from wrapping
    // below zero.
    if (length < kHeaderSize || !in.read(reinterpret_cast<char*>(header.data()), kHeaderSize))
        Corrupted(path.string(), "the file is shorter than its 128-byte header");
    const std::uint32_t blockSize = GetU32(header, kBlockSizeAt);
    if (blockSize > length - kHeaderSize)
        Corrupted(path.string(), "the header gives a glyph block of " + std::to_string(blockSize) +
                                     " bytes, but only " + std::to_string(length - kHeaderSize) + " follow it");
    // Just the header and the announced block are loaded; bytes after them in the file are
    // ignored.
    std::vector<std::uint8_t> file(kHeaderSize + blockSize);
    std::copy(header.begin(), header.end(), file.begin());
    if (!in.read(reinterpret_cast<char*>(file.data() + kHeaderSize), blockSize))
        Corrupted(path.string(), "the glyph block cannot be read whole");
    return FromBytes(file, path.string());
}

VectorFont VectorFont::FromBytes(std::span<const std::uint8_t> file, const std::string& where)
{
    if (file.size() < kHeaderSize)
        Corrupted(where, "the file is shorter than its 128-byte header");
    if (!std::equal(kMagic.begin(), kMagic.end(), file.begin() + kMagicAt,
                    [](char m, std::uint8_t b) { return static_cast<std::uint8_t>(m) == b; }))
        Corrupted(where, "the file does not begin with the magic \"VWfv\"");
    const std::uint32_t blockSize = GetU32(file, kBlockSizeAt);
    if (blockSize > file.size() - kHeaderSize)
        Corrupted(where, "the header gives a glyph block of " + std::to_string(blockSize) + " bytes, but only " +
                             std::to_string(file.size() - kHeaderSize) + " follow it");

    VectorFont font;
    const auto text = file.subspan(kDescriptionAt, kDescriptionSize);
    // The text ends at the first NUL, or takes all 60 bytes when there is none.
    font.description_.assign(text.begin(), std::find(text.begin(), text.end(), 0));
    font.fontByte_ = file[kFontByteAt];
    font.firstChar_ = file[kFirstCharAt];
    font.capHeight_ = GetU32(file, kCapHeightAt);
    font.spacing_ = GetU32(file, kSpacingAt);
    font.leading_ = GetU32(file, kLeadingAt);
    font.descent_ = GetU32(file, kDescentAt);
    font.xHeight_ = GetU32(file, kXHeightAt);
    font.block_.assign(file.begin() + kHeaderSize, file.begin() + kHeaderSize + blockSize);
    // Must come after the fields are filled, since it checks the font's own members, not the raw
    // file.
    font.Validate(where);
    return font;
}

void VectorFont::Validate(const std::string& where) const
{
    if (fontByte_ != kStrokeEncoding)
        Corrupted(where, "unknown stroke encoding " + std::to_string(fontByte_));
    if (capHeight_ == 0)
        Corrupted(where, "the cap height is 0");
    const std::size_t tableSize = TableSize(firstChar_);
    // Has to precede the loop, because GlyphOffset reads the table without a bounds check.
    if (tableSize > block_.size())
        Corrupted(where, "the glyph block of " + std::to_string(block_.size()) + " bytes cannot hold its " +
                             std::to_string(tableSize) + "-byte offset table");
    // The counter is wider than a byte on purpose: an 8-bit one would wrap from 255 to 0 and never
    // leave the loop.
    for (unsigned code = firstChar_; code <= 255; ++code) {
        const std::size_t offset = GlyphOffset(code);
        const auto fail = [&](const std::string& why) {
            Corrupted(where, CharName(code) + " at block offset " + std::to_string(offset) + " " + why);
        };
        // A record may not start inside the offset table, and its four header bytes must fit
        // before they are read below.
        if (offset < tableSize || offset + kRecordHeaderSize > block_.size())
            fail("lies outside the glyph records");
        const std::size_t strokes = block_[offset];
        const int bottom = AsI8(block_[offset + 2]);
        const int top = AsI8(block_[offset + 3]);
        if (bottom > top)
            fail("has its bottom above its top");
        std::size_t at = offset + kRecordHeaderSize;
        for (std::size_t s = 0; s < strokes; ++s) {
            if (at >= block_.size())
                fail("runs past the end of the block");
            const std::size_t points = block_[at++];
            // A count of 0 is the end marker, so meeting it here means that the strokes ended
            // early.
            if (points == 0)
                fail("has fewer strokes than its count says");
            // Each point takes two bytes. Checking the whole stroke at once lets the loop below
            // read without further tests.
            if (at + 2 * points > block_.size())
                fail("runs past the end of the block");
            for (std::size_t p = 0; p < points; ++p, at += 2)
                if (const int y = AsI8(block_[at + 1]); y < bottom || y > top)
                    fail("has a point outside its bottom and top");
        }
        // The marker itself must lie inside the block; a record cut off right after its last
        // stroke is refused here.
        if (at >= block_.size())
            fail("runs past the end of the block");
        if (block_[at] != 0)
            fail("has more strokes than its count says");
    }
}

VectorFont VectorFont::Encode(const VectorFontDesign& design)
{
    if (design.capHeight == 0)
        throw std::invalid_argument("the cap height must not be 0");
    // One byte stays free, so that the stored text always ends in a NUL.
    if (design.description.size() >= kDescriptionSize)
        throw std::invalid_argument("the description is longer than 59 bytes");
    if (design.glyphs.size() != 256 - std::size_t{design.firstChar})
        throw std::invalid_argument("a font needs one glyph for each code from its first character to 255");

    VectorFont font;
    font.description_ = design.description;
    font.firstChar_ = design.firstChar;
    font.capHeight_ = design.capHeight;
    font.spacing_ = design.spacing;
    font.leading_ = design.leading;
    font.descent_ = design.descent;
    font.xHeight_ = design.xHeight;
    // The table is reserved first, with zeros, so the block size is already the offset of the next
    // record. With first character 32 the first record lands at 448.
    font.block_.assign(TableSize(design.firstChar), 0);
    std::map<std::vector<std::uint8_t>, std::size_t> written; // identical records are stored once
    for (std::size_t i = 0; i < design.glyphs.size(); ++i) {
        const unsigned code = design.firstChar + static_cast<unsigned>(i);
        std::vector<std::uint8_t> record = EncodeRecord(design.glyphs[i], code);
        // The candidate offset is the current end of the block. If an equal record exists, its
        // earlier offset is kept and nothing is appended; the record is passed as a copy, so it
        // can still be inserted below.
        auto [found, added] = written.try_emplace(record, font.block_.size());
        if (added) {
            // Only a new record needs this test, since a shared one passed it when it was first
            // stored.
            if (found->second > 0xFFFF)
                throw std::invalid_argument(CharName(code) + " starts past the reach of the 16-bit offsets");
            font.block_.insert(font.block_.end(), record.begin(), record.end());
        }
        PutU16(font.block_, 2 * i, static_cast<std::uint16_t>(found->second));
    }
    return font;
}

std::vector<std::uint8_t> VectorFont::ToBytes() const
{
    // The zero fill supplies the NUL padding of the description and the reserved bytes, which are
    // not written separately.
    std::vector<std::uint8_t> file(kHeaderSize + block_.size(), 0);
    std::copy(kMagic.begin(), kMagic.end(), file.begin() + kMagicAt);
    std::copy(description_.begin(), description_.end(), file.begin() + kDescriptionAt);
    PutU32(file, kBlockSizeAt, static_cast<std::uint32_t>(block_.size()));
    file[kFontByteAt] = fontByte_;
    file[kFirstCharAt] = firstChar_;
    PutU32(file, kCapHeightAt, capHeight_);
    PutU32(file, kSpacingAt, spacing_);
    PutU32(file, kLeadingAt, leading_);
    PutU32(file, kDescentAt, descent_);
    PutU32(file, kXHeightAt, xHeight_);
    std::copy(block_.begin(), block_.end(), file.begin() + kHeaderSize);
    return file;
}

void VectorFont::Write(const std::filesystem::path& path) const
{
    const std::vector<std::uint8_t> bytes = ToBytes();
    std::filesystem::path temporary = path;
    temporary += ".part";
    {
        // The enclosing braces close the stream before the rename, which some platforms refuse for
        // a file that is still open.
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
        // Forces buffered bytes out before the state is tested; a full disk might otherwise show
        // up only in the destructor, which reports nothing. A failed open is caught by the same
        // test.
        out.flush();
        if (!out) {
            std::error_code ignored;
            std::filesystem::remove(temporary, ignored);
            throw std::runtime_error(temporary.string() + ": the font file cannot be written");
        }
    }
    std::error_code error;
    std::filesystem::rename(temporary, path, error);
    if (error) {
        std::error_code ignored;
        // The outcome of the clean-up goes into a separate variable, so the message below still
        // tells why the rename failed.
        std::filesystem::remove(temporary, ignored);
        throw std::runtime_error(path.string() + ": " + error.message());
    }
}

// The 0 for a missing glyph cannot be mistaken for a record, because offset 0 belongs to the
// table.
std::uint16_t VectorFont::GlyphOffset(unsigned code) const
{
    return HasGlyph(code) ? RecordOffset(block_, firstChar_, code) : 0;
}

GlyphMetrics VectorFont::Metrics(unsigned code) const
{
    return HasGlyph(code) ? DecodeMetrics(block_, GlyphOffset(code)) : GlyphMetrics{};
}

std::uint16_t VectorFont::RecordOffset(std::span<const std::uint8_t> block, std::uint8_t firstChar, unsigned code)
{
    // Needs code >= firstChar, as the unsigned difference would wrap otherwise. With first
    // character 32, code 65 reads entry 33, at byte 66.
    return GetU16(block, std::size_t{2} * (code - firstChar));
}

GlyphMetrics VectorFont::DecodeMetrics(std::span<const std::uint8_t> block, std::uint16_t offset)
{
    // The advance is unsigned, 0..255, while bottom and top are signed.
    return {block[offset + 1], AsI8(block[offset + 2]), AsI8(block[offset + 3])};
}

std::vector<GlyphStroke> VectorFont::Strokes(unsigned code) const
{
    return HasGlyph(code) ? DecodeStrokes(block_, GlyphOffset(code)) : std::vector<GlyphStroke>{};
}

std::vector<GlyphStroke> VectorFont::DecodeStrokes(std::span<const std::uint8_t> block, std::uint16_t offset)
{
    // The stored count sizes the result, so the end marker is never looked at. The block must have
    // passed validation, because no read here is bounds-checked.
    std::vector<GlyphStroke> strokes(block[offset]);
    std::size_t at = std::size_t{offset} + kRecordHeaderSize;
    for (GlyphStroke& stroke : strokes) {
        // Resizing to the count byte sets how many coordinate pairs the inner loop consumes, which
        // leaves the position on the next stroke's count.
        stroke.resize(block[at++]);
        for (FontPoint& p : stroke) {
            p = {AsI8(block[at]), AsI8(block[at + 1])};
            at += 2;
        }
    }
    return strokes;
}

} // namespace render
