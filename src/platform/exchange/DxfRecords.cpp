/*
 * Groups the tokenizer's tags into records and the records into sequences. Each record starts from
 * a tag with code 0 and runs up to the next one, which is pushed back for whichever call comes
 * next. Tags are kept in a pool when one is set, otherwise in the record itself. Refusals leave as
 * a thrown ReadError carrying a line and a code.
 */
#include "platform/exchange/DxfRecords.h"

#include "platform/exchange/FileReaderInterfaces.h"

#include <algorithm>
#include <cmath>

namespace qor::dxf {

void CTagPool::Grow()
{
    // The groups of the record being read move along, so that they stay together.
    constexpr std::size_t kBlockTags = 8192;
    // With 5000 groups kept the block needs room for 10000; with fewer than 4096 the usual 8192 is
    // enough.
    const std::size_t kept = m_used - m_start;
    const std::size_t size = std::max(kBlockTags, 2 * kept);
    const std::size_t next = m_block ? m_current + 1 : 0;
    // A next block that is too small stays in the list behind the new one. Inserting moves only
    // the owning pointers, not the tag arrays, so spans of earlier records and m_block stay valid.
    if (next >= m_blocks.size() || m_blocks[next].size < size)
        m_blocks.insert(m_blocks.begin() + static_cast<std::ptrdiff_t>(next),
                        Block{std::make_unique<Tag[]>(size), size});
    Block& block = m_blocks[next];
    std::copy(m_block + m_start, m_block + m_used, block.tags.get());
    m_current = next;
    m_block = block.tags.get();
    m_start = 0;
    m_used = kept;
    m_capacity = block.size;
}

// Keeps the blocks for reuse. Spans handed out before this must no longer be used, as new records
// overwrite their tags.
void CTagPool::Clear() noexcept
{
    m_current = 0;
    m_block = m_blocks.empty() ? nullptr : m_blocks.front().tags.get();
    m_capacity = m_blocks.empty() ? 0 : m_blocks.front().size;
    m_start = m_used = 0;
}

const char* SequenceMember(const Record& record)
{
    if (record.type == "POLYLINE")
        return "VERTEX";
    if (record.type == "INSERT" && record.Int(66) != 0)
        return "ATTRIB";
    return nullptr;
}

void CDxfRecordReader::Fail(std::uint64_t where, DrawingReadError code, std::string detail)
{
    throw ReadError{where, code, std::move(detail)};
}

bool CDxfRecordReader::NextTag(Tag& tag)
{
    while (m_tok.Next(tag)) {
        if (tag.code == 999)
            continue;
        const ValueKind kind = KindOfCode(tag.code);
        if (kind != ValueKind::String && kind != ValueKind::Binary) {
            double value = 0.0;
            // Fail throws, so the code after it relies on the value having been converted.
            if (!tag.ToDouble(value))
                Fail(tag.where, DrawingReadError::BadNumber, std::to_string(tag.code));
            // Integer groups are read as 64-bit integers: a value beyond them cannot be meant.
            if (kind != ValueKind::Double && std::fabs(value) > 9.0e18)
                Fail(tag.where, DrawingReadError::OutOfRange, std::to_string(tag.code));
            tag.number = value;
            tag.binaryNumber = true;
        }
        return true;
    }
    // The tokenizer returns false both for damage and for a plain end; only damage is thrown, and
    // the end is left to the caller to judge.
    if (m_tok.Error())
        Fail(m_tok.ErrorWhere(), *m_tok.Error());
    return false;
}

Tag CDxfRecordReader::Expect0(const char* what)
{
    Tag tag;
    if (!NextTag(tag))
        Fail(m_tok.Position() ? m_lastWhere : 0, DrawingReadError::Truncated, what);
    if (tag.code != 0)
        Fail(tag.where, DrawingReadError::Expected0, what);
    return tag;
}

void CDxfRecordReader::ReadRecord(const Tag& start, Record& record)
{
    record.type = start.text;
    record.where = start.where;
    record.own.clear();
    record.xdataBegin = std::string_view::npos;
    if (m_pool)
        m_pool->Begin();
    std::size_t count = 0;
    Tag tag;
    while (NextTag(tag)) {
        // Set before the test for code 0, so it also covers the group that ends the record.
        // CDxfEntityChunks starts its pieces with that same line.
        m_lastWhere = tag.where;
        if (tag.code == 0) {
            m_tok.PushBack(tag);
            break;
        }
        // Counts from the group after the start tag: with codes 8, 10, 20, 1001, 1000 it becomes
        // 3. Without a 1001 it ends up as the number of tags, so the extended part is empty.
        if (tag.code == 1001 && record.xdataBegin == std::string_view::npos)
            record.xdataBegin = count;
        if (m_pool)
            m_pool->Add(tag);
        else
            record.own.push_back(tag);
        ++count;
    }
    record.tags = m_pool ? m_pool->End() : std::span<const Tag>(record.own);
    if (record.xdataBegin == std::string_view::npos)
        record.xdataBegin = record.tags.size();
    // Reports once every 16384 records, in units of 256 bytes so that large files fit 32 bits.
    if ((++m_recordsRead & 0x3FFF) == 0 && m_progress)
        m_progress->OnProgress(static_cast<std::uint32_t>(m_tok.Position() >> 8),
                               static_cast<std::uint32_t>(m_tok.Size() >> 8));
}

// Fills out from index used on, reusing records already there and cutting off what is left over.
// With used at 5 and three members they land in 5 to 7 and the result is 3; the SEQEND record is
// read but not counted.
std::size_t CDxfRecordReader::ReadSequence(std::vector<Record>& out, std::string_view member, std::size_t used)
{
    const std::size_t first = used;
    for (;;) {
        Tag tag;
        if (!NextTag(tag)) {
            // Where a piece ends another entity begins: the sequence went without its end, as below.
            if (m_pieceEndsAtEntity)
                break;
            Fail(m_lastWhere, DrawingReadError::Truncated, "SEQEND");
        }
        if (tag.code != 0)
            Fail(tag.where, DrawingReadError::Expected0);
        if (tag.text == "SEQEND") {
            ReadRecord(tag, m_sequenceEnd);
            break;
        }
        if (tag.text != member) {
            m_tok.PushBack(tag); // a sequence without its end: what follows is the next entity
            break;
        }
        if (used == out.size())
            out.emplace_back();
        ReadRecord(tag, out[used++]);
    }
    out.resize(used);
    return used - first;
}

} // namespace qor::dxf
