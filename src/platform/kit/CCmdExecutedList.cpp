#include "platform/kit/CCmdExecutedList.h"

#include <algorithm>

namespace krt {

CCmdExecutedList::~CCmdExecutedList()
{
    FreeUndoList();
}

void CCmdExecutedList::Register(IEvents* listener)
{
    m_listeners.Add(listener);
}

void CCmdExecutedList::Unregister(IEvents* listener)
{
    m_listeners.Remove(listener);
}

void CCmdExecutedList::Add(std::unique_ptr<ICmdExecuted> record)
{
    Push(std::move(record));
}

void CCmdExecutedList::Push(std::unique_ptr<ICmdExecuted> record)
{
    if (!record)
        return;
    if (m_running) {
        // A record filed while another is undone or redone follows it once it is done.
        m_addedWhileRunning.push_back(std::move(record));
        return;
    }
    // Destroy the redo records only after the new record is in place: their destructors may call back.
    std::vector<std::unique_ptr<ICmdExecuted>> dropped = std::move(m_redo);
    m_redo.clear();
    m_undo.push_back(std::move(record));
    Trim();
    while (!dropped.empty())
        dropped.pop_back();
}

bool CCmdExecutedList::Withdraw(const ICmdExecuted* record)
{
    if (!record || m_running || m_undo.empty() || m_undo.back().get() != record)
        return false;
    m_undo.pop_back();
    return true;
}

bool CCmdExecutedList::Undo()
{
    return Run(true);
}

bool CCmdExecutedList::Redo()
{
    return Run(false);
}

bool CCmdExecutedList::Run(bool undo)
{
    if (m_running)
        return false;
    const auto tell = [this](auto call) { m_listeners.ForEach(call); };
    // The record is chosen only now: a listener may have filed one (a command stopped by the undo), or
    // closed the step it was gathering.
    tell([undo](IEvents& l) { l.OnBeforeUndoRedo(undo); });
    if (IsBusy() || (undo ? m_undo.empty() : m_redo.empty())) {
        tell([undo](IEvents& l) { l.OnAfterUndoRedo(undo); });
        return false;
    }
    std::unique_ptr<ICmdExecuted> record;
    if (undo) {
        record = std::move(m_undo.back());
        m_undo.pop_back();
    } else {
        record = std::move(m_redo.back());
        m_redo.pop_back();
    }
    const auto fileAddedWhileRunning = [this] {
        std::vector<std::unique_ptr<ICmdExecuted>> added = std::move(m_addedWhileRunning);
        m_addedWhileRunning.clear();
        for (auto& late : added)
            Push(std::move(late));
    };
    m_running = true;
    try {
        if (undo)
            record->Undo();
        else
            record->Redo();
    } catch (...) {
        m_running = false;
        if (undo)
            m_undo.push_back(std::move(record));
        else
            m_redo.push_back(std::move(record));
        fileAddedWhileRunning();
        throw;
    }
    m_running = false;
    if (undo)
        m_redo.push_back(std::move(record));
    else
        m_undo.push_back(std::move(record));
    fileAddedWhileRunning();
    tell([undo](IEvents& l) { l.OnAfterUndoRedo(undo); });
    return true;
}

void CCmdExecutedList::FreeUndoList()
{
    // Newest first, one at a time, each taken off the list before it goes: a record's destructor may call
    // back (release entities, even file a record) and finds the list in order.
    while (!m_redo.empty()) {
        std::unique_ptr<ICmdExecuted> record = std::move(m_redo.back());
        m_redo.pop_back();
    }
    while (!m_undo.empty()) {
        std::unique_ptr<ICmdExecuted> record = std::move(m_undo.back());
        m_undo.pop_back();
    }
    m_addedWhileRunning.clear();
}

void CCmdExecutedList::SetMemoryLimit(std::size_t bytes)
{
    m_memoryLimit = bytes;
    Trim();
}

std::size_t CCmdExecutedList::GetMemSize() const
{
    std::size_t total = 0;
    for (const auto& record : m_undo)
        total += record->GetMemSize();
    for (const auto& record : m_redo)
        total += record->GetMemSize();
    return total;
}

void CCmdExecutedList::Trim()
{
    if (m_memoryLimit == 0)
        return;
    std::size_t total = GetMemSize();
    while (total > m_memoryLimit && m_undo.size() > 1) {
        std::unique_ptr<ICmdExecuted> oldest = std::move(m_undo.front());
        m_undo.pop_front();
        total -= oldest->GetMemSize();
    }
}

} // namespace krt
