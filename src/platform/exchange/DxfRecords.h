#pragma once

#include "platform/exchange/DxfTokenizer.h"
#include "platform/geometry/Point.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace qor {
class IFileReaderMessageLogger;
}

namespace qor::dxf {

// A refusal of the file: where and why.
struct ReadError
{
    std::uint64_t where;
    std::string reason;
};

// One record of the file: the groups from its "0 TYPE" up to the next "0", numbers already checked.
struct Record
{
    std::string_view type;
    std::uint64_t where = 0;
    std::vector<Tag> tags;
    std::size_t xdataBegin = 0; // the first 1001 group, or tags.size()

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

// An entity as the file holds it: its record, and those of its vertices or attributes up to the SEQEND.
struct EntityRecords
{
    Record record;
    std::vector<Record> sequence;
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

    [[noreturn]] static void Fail(std::uint64_t where, std::string reason);
    // The next group, comments skipped and numbers converted; false at the end of the data.
    bool NextTag(Tag& tag);
    // The next group, which must be a "0"; what names what was expected there.
    Tag Expect0(const char* what);
    // Reads the record that starts with the given "0 TYPE" group.
    void ReadRecord(const Tag& start, Record& record);
    // The records of a sequence up to its SEQEND, read into the records out holds already, so that their
    // groups' room is used again from one polyline to the next.
    void ReadSequence(std::vector<Record>& out, std::string_view member);

    std::uint64_t LastWhere() const noexcept { return m_lastWhere; }
    void SetLastWhere(std::uint64_t where) noexcept { m_lastWhere = where; }

private:
    CDxfTokenizer& m_tok;
    bool m_pieceEndsAtEntity;
    IFileReaderMessageLogger* m_progress = nullptr;
    std::uint64_t m_lastWhere = 0;
    std::uint64_t m_recordsRead = 0;
    Record m_sequenceEnd;
};

} // namespace qor::dxf
