#pragma once
#include "platform/exchange/FileReaderInterfaces.h"
#include "platform/kit/String.h"

#include <memory>

// What the drawing-file readers show while they read: the reader's logger, painted before the read, left open
// after a failed one until the user has read it, and the parent of a protected drawing's password questions.
// The drawings feature makes it (CreateLoadProgress); the entry points only drive it.
class ILoadProgress : public qor::IFileReaderMessageLogger
{
public:
    // Lets the dialog paint: the pending events are handled, nothing waits.
    virtual void PumpMessages() = 0;
    // Waits until the user closes the dialog: true then; false when the program is asked to end meanwhile,
    // a request that still reaches the program's own loop.
    virtual bool WaitForClose() = 0;
    // The password request of a protected drawing, asking over this dialog.
    virtual qor::IFileReaderPasswordRequest& GetPasswordRequest() = 0;
};

// The load progress dialog on the file name, shown and painted; null when the process has no windows (a batch
// tool), where a read is watched by nobody.
std::unique_ptr<ILoadProgress> CreateLoadProgress(const krt::String& fileName);
