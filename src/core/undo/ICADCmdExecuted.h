#pragma once
#include "platform/kit/ICmdExecuted.h"

#include <cstddef>

class CQUOR;

// The base of every undo record of the drawing layer: before the document moves back or forward, the command
// running in it is stopped, so that no interactive command works on a model that changes under it. The
// host's transaction manager owns the record once CQUOR::AddChange has handed it on; a record must go before
// its controller.
class ICADCmdExecuted : public krt::ICmdExecuted
{
public:
    void Undo() final;
    void Redo() final;
    std::size_t GetMemSize() const override = 0;

    CQUOR* GetQUOR() const noexcept { return m_quor; }

protected:
    explicit ICADCmdExecuted(CQUOR* quor) noexcept : m_quor(quor) {}
    ICADCmdExecuted(const ICADCmdExecuted&) = delete;
    ICADCmdExecuted& operator=(const ICADCmdExecuted&) = delete;

    virtual void DoCADUndo() = 0;
    virtual void DoCADRedo() = 0;

private:
    CQUOR* m_quor;
};
