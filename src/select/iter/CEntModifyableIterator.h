#pragma once
#include "platform/model/entities/CEntCollection.h"

#include <cstdint>
#include <memory>
#include <vector>

class CQUOR;
namespace qor {
class CData;
class CEnt;
class CEntTable;
} // namespace qor

// Walks the selection or every entity of the document while the caller changes or removes what it visits: the
// selection is walked on a snapshot, the tables fetch each successor before handing an entity out. One owner
// per inner iterator: it moves, it is not copied.
class CEntModifyableIterator
{
public:
    class IEntIterator
    {
    public:
        virtual ~IEntIterator() = default;
        // Null at the end.
        virtual qor::CEnt* GetNext() = 0;
        // Nothing when there is no current entity.
        virtual void RemoveCurEnt(bool flag) = 0;
        virtual std::uint32_t GetNoEnts() const = 0;
    };

    CEntModifyableIterator(CQUOR& quor, bool allTables);
    CEntModifyableIterator(CEntModifyableIterator&&) noexcept = default;
    CEntModifyableIterator& operator=(CEntModifyableIterator&&) noexcept = default;
    ~CEntModifyableIterator();

    qor::CEnt* GetNext() { return m_inner->GetNext(); }
    void RemoveCurEnt(bool flag) { m_inner->RemoveCurEnt(flag); }
    std::uint32_t GetNoEnts() const { return m_inner->GetNoEnts(); }

private:
    std::unique_ptr<IEntIterator> m_inner;
};

// The selection at construction; removing deselects with notification, the snapshot walks on. The count is
// the live selection's.
class CEntSelectedIterator final : public CEntModifyableIterator::IEntIterator
{
public:
    explicit CEntSelectedIterator(CQUOR& quor);
    qor::CEnt* GetNext() override;
    void RemoveCurEnt(bool flag) override;
    std::uint32_t GetNoEnts() const override;

private:
    CQUOR& m_quor;
    qor::CEntCollection m_snapshot;
    std::uint32_t m_next = 0;
    qor::CEnt* m_current = nullptr;
};

// Every entity of every drawing's table, in the drawing manager's order of positions; the successor is read
// before the current entity is handed out so that it may be removed.
class CEntTablesIterator final : public CEntModifyableIterator::IEntIterator
{
public:
    explicit CEntTablesIterator(qor::CData& data);
    qor::CEnt* GetNext() override;
    void RemoveCurEnt(bool flag) override;
    std::uint32_t GetNoEnts() const override;

private:
    std::vector<qor::CEntTable*> m_tables;
    qor::CEnt* m_current = nullptr;
    qor::CEnt* m_next = nullptr;
    int m_table = -1;
};
