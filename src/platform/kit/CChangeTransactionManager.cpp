/*
 * Gathers undo records while a transaction is open and files them in the history as one step.
 * Nested transactions share one pending list and the outermost description; the end that brings
 * the nesting to zero files the result. Outside a transaction, records go straight to the base
 * list.
 */
#include "platform/kit/CChangeTransactionManager.h"

#include <algorithm>

namespace krt {

namespace {

// The records of one transaction as one undo step.
class CTransactionRecord final : public ICmdExecuted
{
public:
    CTransactionRecord(std::vector<std::unique_ptr<ICmdExecuted>> records, String description)
        : m_records(std::move(records)), m_description(std::move(description))
    {}
    ~CTransactionRecord() override
    {
        // A vector does not promise the order in which it destroys its elements, so popping
        // enforces newest first.
        while (!m_records.empty())
            m_records.pop_back();
    }

    void Undo() override
    {
        for (auto it = m_records.rbegin(); it != m_records.rend(); ++it)
            (*it)->Undo();
    }
    void Redo() override
    {
        for (auto& record : m_records)
            record->Redo();
    }
    std::size_t GetMemSize() const override
    {
        std::size_t total = sizeof(*this);
        for (const auto& record : m_records)
            total += record->GetMemSize();
        return total;
    }
    String GetDescription() const override
    {
        // front() needs a non-empty list, which EndTransaction ensures by returning before it
        // wraps zero records.
        return m_description.IsEmpty() ? m_records.front()->GetDescription() : m_description;
    }

private:
    std::vector<std::unique_ptr<ICmdExecuted>> m_records;
    String m_description;
};

} // namespace

CChangeTransactionManager::~CChangeTransactionManager()
{
    // Records of a transaction still open are destroyed unfiled, before the base class frees the
    // older history.
    while (!m_pending.empty())
        m_pending.pop_back();
}

void CChangeTransactionManager::Add(std::unique_ptr<ICmdExecuted> record)
{
    if (!record)
        return;
    if (m_nesting > 0)
        m_pending.push_back(std::move(record));
    else
        Push(std::move(record));
}

bool CChangeTransactionManager::Withdraw(const ICmdExecuted* record)
{
    if (m_nesting == 0)
        return CCmdExecutedList::Withdraw(record);
    // With nothing pending this answers false and leaves the history alone.
    if (!record || m_pending.empty() || m_pending.back().get() != record)
        return false;
    m_pending.pop_back();
    return true;
}

void CChangeTransactionManager::BeginTransaction(String description)
{
    if (m_nesting++ == 0)
        m_description = std::move(description);
}

void CChangeTransactionManager::EndTransaction()
{
    // After two begins, the first end lowers the nesting to 1 and returns; the second files.
    if (m_nesting == 0 || --m_nesting > 0)
        return;
    std::vector<std::unique_ptr<ICmdExecuted>> records = std::move(m_pending);
    m_pending.clear();
    if (records.empty())
        return;
    // A lone record without a description stays unwrapped, so Withdraw can still match its pointer
    // in the history.
    if (records.size() == 1 && m_description.IsEmpty())
        Push(std::move(records.front()));
    else
        Push(std::make_unique<CTransactionRecord>(std::move(records), std::move(m_description)));
    m_description = {};
}

} // namespace krt
