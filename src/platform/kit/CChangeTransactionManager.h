#pragma once

#include "platform/kit/CCmdExecutedList.h"

#include <memory>
#include <vector>

namespace krt {

// The host's undo manager: the undo history plus transactions, which make the records added between the
// outermost BeginTransaction and EndTransaction one step (undone newest first, redone oldest first). Undo and
// Redo move nothing while a transaction is still open after OnBeforeUndoRedo, in which a stopping command may
// close it.
class CChangeTransactionManager : public CCmdExecutedList
{
public:
    CChangeTransactionManager() = default;
    ~CChangeTransactionManager() override;

    void Add(std::unique_ptr<ICmdExecuted> record) override;
    using CCmdExecutedList::Add;
    // The newest record of the open transaction, else of the history.
    bool Withdraw(const ICmdExecuted* record) override;

    void BeginTransaction(String description = {});
    // Files the transaction's records as one step; an empty transaction files nothing.
    void EndTransaction();
    bool IsInTransaction() const noexcept { return m_nesting > 0; }

protected:
    // No undo or redo while a transaction gathers its records.
    bool IsBusy() const override { return IsInTransaction(); }

private:
    std::vector<std::unique_ptr<ICmdExecuted>> m_pending;
    String m_description;
    int m_nesting = 0;
};

// One undo step for the lifetime of a scope.
class CUndoTransaction
{
public:
    explicit CUndoTransaction(CChangeTransactionManager& manager, String description = {}) : m_manager(manager)
    {
        m_manager.BeginTransaction(std::move(description));
    }
    CUndoTransaction(const CUndoTransaction&) = delete;
    CUndoTransaction& operator=(const CUndoTransaction&) = delete;
    ~CUndoTransaction() { m_manager.EndTransaction(); }

private:
    CChangeTransactionManager& m_manager;
};

} // namespace krt
