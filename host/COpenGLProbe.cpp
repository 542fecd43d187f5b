/*
 * Runs a program as a child process with the probe variable set, then turns its exit and its
 * printed renderer name into one remembered answer. The constructor only starts it, and
 * HasHardware does the waiting.
 */
#include "COpenGLProbe.h"

#include "FirstStart.h"

#include <QtCore/QProcessEnvironment>

namespace host {

namespace {

// A driver that hangs is not waited for at every first start.
constexpr int kProbeMilliseconds = 20000;

} // namespace

COpenGLProbe::COpenGLProbe(const QString& program, const QStringList& arguments)
{
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QString::fromLatin1(kOpenGLProbeVariable), QStringLiteral("1"));
    m_process.setProcessEnvironment(environment);
    m_process.setStandardErrorFile(QProcess::nullDevice());
    m_process.start(program, arguments);
}

COpenGLProbe::~COpenGLProbe()
{
    // Still running here means that nobody waited for the answer, so the child is ended and reaped
    // before m_process goes.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.kill();
        m_process.waitForFinished();
    }
}

bool COpenGLProbe::HasHardware()
{
    if (m_answer)
        return *m_answer;
    if (!m_process.waitForFinished(kProbeMilliseconds)) {
        m_process.kill();
        m_process.waitForFinished();
        // A timeout is remembered too, so a second call does not wait again.
        m_answer = false;
    } else if (m_process.exitStatus() != QProcess::NormalExit || m_process.exitCode() != 0) {
        m_answer = false;
    } else {
        m_answer = !IsSoftwareRenderer(QString::fromUtf8(m_process.readAllStandardOutput()).trimmed());
    }
    return *m_answer;
}

} // namespace host
