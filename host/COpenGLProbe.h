#pragma once

#include <QtCore/QProcess>
#include <QtCore/QString>
#include <QtCore/QStringList>

#include <optional>

namespace host {

// The question whether OpenGL runs in hardware, asked of a process of its own (the program run with the probe
// variable set and the arguments) that loads the driver to answer, so that a software rasteriser, tens of
// megabytes, does not stay in the memory of a host that will not use it. The process starts with the object and
// runs meanwhile: a first start reads its drawing while the driver loads, and waits only when the answer is
// needed.
class COpenGLProbe
{
public:
    explicit COpenGLProbe(const QString& program, const QStringList& arguments = {});
    ~COpenGLProbe();
    COpenGLProbe(const COpenGLProbe&) = delete;
    COpenGLProbe& operator=(const COpenGLProbe&) = delete;

    // Whether the renderer named is a hardware one; false when the program could not answer (it failed, ended
    // abnormally or hung). Waits for the process the first time.
    bool HasHardware();

private:
    QProcess m_process;
    std::optional<bool> m_answer;
};

} // namespace host
