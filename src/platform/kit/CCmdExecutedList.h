#pragma once

#include "platform/kit/ICmdExecuted.h"
#include "platform/kit/TListenerList.h"

#include <cstddef>
#include <deque>
#include <memory>
#include <vector>

namespace krt {

// The undo history: executed records that can be undone, and undone ones that can be redone. It owns every
// record it holds. Listeners hear OnBeforeUndoRedo before the list chooses the record to undo or redo, and may
// Add a record then (a command that stops files its record at that moment; that record is the one undone).
class CCmdExecutedList
{
public:
    class IEvents
    {
    public:
        virtual ~IEvents() = default;
        virtual void OnBeforeUndoRedo(bool undo) = 0;
        virtual void OnAfterUndoRedo(bool undo) = 0;
    };

    CCmdExecutedList() = default;
    CCmdExecutedList(const CCmdExecutedList&) = delete;
    CCmdExecutedList& operator=(const CCmdExecutedList&) = delete;
    virtual ~CCmdExecutedList();

    void Register(IEvents* listener);
    void Unregister(IEvents* listener);
    // The names a document controller uses for the same.
    void RegisterForUndoRedoEvents(IEvents* listener) { Register(listener); }
    void UnregisterForUndoRedoEvents(IEvents* listener) { Unregister(listener); }

    // Takes the record (a null one is ignored) and forgets what could be redone.
    virtual void Add(std::unique_ptr<ICmdExecuted> record);
    void Add(ICmdExecuted* record) { Add(std::unique_ptr<ICmdExecuted>(record)); }

    // Takes back and destroys the newest record when it is this one (a command took back what the record
    // describes); false, and nothing changed, when the record is not the newest or the list is undoing or redoing.
    virtual bool Withdraw(const ICmdExecuted* record);

    bool CanUndo() const noexcept { return !m_undo.empty(); }
    bool CanRedo() const noexcept { return !m_redo.empty(); }
    // Each tells the listeners, then undoes (redoes) the latest record; false when there was none.
    // A record that throws stays where it was and the exception passes on.
    bool Undo();
    bool Redo();
    bool IsUndoingOrRedoing() const noexcept { return m_running; }

    std::size_t GetNoUndo() const noexcept { return m_undo.size(); }
    std::size_t GetNoRedo() const noexcept { return m_redo.size(); }
    const ICmdExecuted* GetNextUndo() const noexcept { return m_undo.empty() ? nullptr : m_undo.back().get(); }
    const ICmdExecuted* GetNextRedo() const noexcept { return m_redo.empty() ? nullptr : m_redo.back().get(); }

    // Destroys every record, newest first.
    void FreeUndoList();

    // The oldest records are dropped when the records together hold more than this (0: no limit); the
    // newest is always kept.
    void SetMemoryLimit(std::size_t bytes);
    std::size_t GetMemSize() const;

protected:
    void Push(std::unique_ptr<ICmdExecuted> record);
    // True while the history must not move (a derived list is gathering a step).
    virtual bool IsBusy() const { return false; }

private:
    bool Run(bool undo);
    void Trim();

    std::deque<std::unique_ptr<ICmdExecuted>> m_undo;
    std::vector<std::unique_ptr<ICmdExecuted>> m_redo;
    std::vector<std::unique_ptr<ICmdExecuted>> m_addedWhileRunning;
    TListenerList<IEvents> m_listeners;
    std::size_t m_memoryLimit = 0;
    bool m_running = false;
};

} // namespace krt
