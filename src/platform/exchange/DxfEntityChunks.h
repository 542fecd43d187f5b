#pragma once

#include "platform/exchange/DxfRecords.h"
#include "platform/kit/Ref.h"
#include "platform/model/entities/CEnt.h"

#include <condition_variable>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <optional>
#include <span>
#include <string_view>
#include <thread>
#include <vector>

namespace qor::dxf {

// The entities of one piece of an ENTITIES section, in file order, and how the piece ended.
struct EntityChunk
{
    CTagPool groups; // what the records hold
    std::vector<EntityRecords> entities;
    std::vector<Record> sequences;    // the vertices and attributes of the entities, one after the other
    std::vector<krt::Ref<CEnt>> made; // with a maker: for each entity what it made on the reading thread
    std::optional<ReadError> error;   // where the file was refused, after the entities before it
    bool sectionEnded = false;        // the piece reached the section's ENDSEC
    std::size_t endPos = 0;           // then: where the file goes on after the ENDSEC group
    std::uint64_t endLinesBefore = 0; // and the lines before that
    std::uint64_t lastWhere = 0;      // the line of the last group read
    std::size_t parsedTo = 0;         // how far into the file the piece went

    // Empty again, its room kept for another piece.
    void Clear();
    std::span<const Record> Sequence(const EntityRecords& entity) const
    {
        return std::span<const Record>(sequences).subspan(entity.sequenceBegin, entity.sequenceSize);
    }
};

// Reads the ENTITIES section of an ASCII file on several threads: the text is cut into pieces at entities
// (every group takes two lines, so the lines before a point tell a code from a value), each piece is read into
// records apart, and the pieces are handed out in file order. What is read and refused, and at which line, is
// what one reading from the start would give; a few pieces are read ahead of the one being taken, so that the
// records in memory stay bounded.
class CDxfEntityChunks
{
public:
    // Run on the thread that read a piece, once its records are read: it may fill the piece's made entities.
    using Maker = std::function<void(EntityChunk&)>;

    // The section's groups start at begin, with linesBefore lines before it and the group read last at line
    // lastWhere; pieces of about pieceBytes.
    CDxfEntityChunks(std::string_view file, std::size_t begin, std::uint64_t linesBefore, std::uint64_t lastWhere,
                     std::size_t pieceBytes, unsigned threads, Maker maker = {});
    ~CDxfEntityChunks();
    CDxfEntityChunks(const CDxfEntityChunks&) = delete;
    CDxfEntityChunks& operator=(const CDxfEntityChunks&) = delete;

    // The next piece in file order; false once every piece was taken. A piece that ended the section or was
    // refused is the last one worth taking.
    bool Next(EntityChunk& chunk);

    // The threads worth starting for a file of this size.
    static unsigned ThreadsFor(std::size_t bytes, std::size_t pieceBytes);

private:
    struct Piece
    {
        std::size_t begin = 0; // at the start of a line
        std::uint64_t linesBefore = 0;
    };
    // The first line of piece k that starts an entity's "0" group, or none.
    std::optional<Piece> EntityStart(std::size_t k) const;
    void ReadPiece(std::size_t k, EntityChunk& chunk) const;
    void Work();

    std::string_view m_file;
    Maker m_maker;
    std::uint64_t m_sectionLines; // the parity of code lines
    std::uint64_t m_lastWhereBefore;
    std::vector<Piece> m_pieces; // cut at line starts, one after the other to the end of the file
    struct Slot
    {
        EntityChunk chunk;
        std::exception_ptr failure; // what the reading threw besides a refusal (no memory)
    };
    Slot ReadSlot(std::size_t k);
    std::vector<std::optional<Slot>> m_done;
    // Pieces taken come back here and are filled again: the readers' memory is allocated for the first few
    // pieces and kept, not allocated and freed on other threads for every piece.
    std::vector<EntityChunk> m_spare;
    std::size_t m_ahead;

    std::mutex m_mutex;
    std::condition_variable m_changed;
    std::size_t m_nextToRead = 0;
    std::size_t m_nextToTake = 0;
    bool m_stop = false;
    std::vector<std::thread> m_threads;
};

} // namespace qor::dxf
