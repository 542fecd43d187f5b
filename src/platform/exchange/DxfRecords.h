#pragma once

#include "platform/exchange/DxfTokenizer.h"
#include "platform/geometry/Point.h"

#include <cstdint>
#include <memory>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace qor {
class IFileReaderMessageLogger;
}

namespace qor::dxf {

// A refusal of the file: where, why, and the detail the code has (a group code, what is missing).
struct ReadError
{
    std::uint64_t where;
    DrawingReadError code;
    std::string detail;
};

// Room for the groups of many records in blocks that never move, so that a piece of a file holds its records'
// groups in a few allocations rather than one for each record.
class CTagPool
{
public:
    void Begin() noexcept { m_start = m_used; }
    void Add(const Tag& tag)
    {
        if (m_used == m_capacity)
            Grow();
        m_block[m_used++] = tag;
    }
    // The groups added since Begin.
    std::span<const Tag> End() const noexcept { return {m_block + m_start, m_used - m_start}; }
    // Forgets every group and keeps the room for the next ones.
    void Clear() noexcept;

private:
    void Grow();

    struct Block
    {
        std::unique_ptr<Tag[]> tags;
        std::size_t size;
    };
    std::vector<Block> m_blocks;
    std::size_t m_current = 0; // the block being filled, when there are any
    Tag* m_block = nullptr;
    std::size_t m_start = 0, m_used = 0, m_capacity = 0;
};

// One record of the file: the groups from its "0 TYPE" up to the next "0", numbers already checked.
struct Record
{
    std::string_view type;
    std::uint64_t where = 0;
    std::span<const Tag> tags;  // in own, or in the pool of the piece the record was read from
    std::size_t xdataBegin = 0; // the first 1001 group, or tags.size()
    std::vector<Tag> own;

    Record() = default;
    // A copy holds the groups of its own where the original held its own.
    Record(const Record& other)
        : type(other.type), where(other.where), tags(other.tags), xdataBegin(other.xdataBegin), own(other.own)
    {
        if (other.tags.data() == other.own.data())
            tags = own;
    }
    Record& operator=(const Record& other)
    {
        if (this != &other) {
            type = other.type;
            where = other.where;
            own = other.own;
            tags = other.tags.data() == other.own.data() ? std::span<const Tag>(own) : other.tags;
            xdataBegin = other.xdataBegin;
        }
        return *this;
    }
    // Moving a vector keeps its groups where they are.
    Record(Record&&) noexcept = default;
    Record& operator=(Record&&) noexcept = default;

    const Tag* Find(int code) const
    {
        for (std::size_t i = 0; i < xdataBegin; ++i)
            if (tags[i].code == code)
                return &tags[i];
        return nullptr;
    }
    double Dbl(int code, double fallback = 0.0) const
    {
        const Tag* t = Find(code);
        return t ? t->number : fallback;
    }
    std::int64_t Int(int code, std::int64_t fallback = 0) const
    {
        const Tag* t = Find(code);
        return t ? static_cast<std::int64_t>(t->number) : fallback;
    }
    std::string_view Str(int code, std::string_view fallback = {}) const
    {
        const Tag* t = Find(code);
        return t ? t->text : fallback;
    }
    krt::geom::PNT_3D Pnt(int code, const krt::geom::PNT_3D& fallback = {}) const
    {
        return {Dbl(code, fallback.x), Dbl(code + 10, fallback.y), Dbl(code + 20, fallback.z)};
    }
    bool Has(int code) const { return Find(code) != nullptr; }
};

// An entity as a piece of the file holds it: its record, and where those of its vertices or attributes are
// among the piece's sequences.
struct EntityRecords
{
    Record record;
    std::size_t sequenceBegin = 0, sequenceSize = 0;
};

// The records of an ENTITIES or BLOCKS section that follow the record: "VERTEX" for a polyline, "ATTRIB" for an
// insert that says it has attributes, else null.
const char* SequenceMember(const Record& record);

// Reads groups into records, checking every number, and throws a ReadError where the file goes wrong. The same
// reading serves a whole file and a piece of its ENTITIES section cut at an entity, so that both say the same
// things at the same lines.
class CDxfRecordReader
{
public:
    // pieceEndsAtEntity: the data end where another entity begins, not where the file ends.
    explicit CDxfRecordReader(CDxfTokenizer& tok, bool pieceEndsAtEntity = false)
        : m_tok(tok), m_pieceEndsAtEntity(pieceEndsAtEntity)
    {}

    CDxfTokenizer& Tokenizer() noexcept { return m_tok; }
    // Told how far the reading got every few thousand records.
    void SetProgress(IFileReaderMessageLogger* progress) noexcept { m_progress = progress; }
    // The records' groups go into the pool rather than each record's own room.
    void SetPool(CTagPool* pool) noexcept { m_pool = pool; }

    [[noreturn]] static void Fail(std::uint64_t where, DrawingReadError code, std::string detail = {});
    // The next group, comments skipped and numbers converted; false at the end of the data.
    bool NextTag(Tag& tag);
    // The next group, which must be a "0"; what names what was expected there.
    Tag Expect0(const char* what);
    // Reads the record that starts with the given "0 TYPE" group.
    void ReadRecord(const Tag& start, Record& record);
    // The records of a sequence up to its SEQEND, read into out from used on (the records out holds already
    // keep their groups' room from one polyline to the next); answers how many.
    std::size_t ReadSequence(std::vector<Record>& out, std::string_view member, std::size_t used = 0);

    std::uint64_t LastWhere() const noexcept { return m_lastWhere; }
    void SetLastWhere(std::uint64_t where) noexcept { m_lastWhere = where; }

private:
    CDxfTokenizer& m_tok;
    bool m_pieceEndsAtEntity;
    IFileReaderMessageLogger* m_progress = nullptr;
    CTagPool* m_pool = nullptr;
    std::uint64_t m_lastWhere = 0;
    std::uint64_t m_recordsRead = 0;
    Record m_sequenceEnd;
};

} // namespace qor::dxf
