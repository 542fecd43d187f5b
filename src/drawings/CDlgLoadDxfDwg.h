#pragma once
#include "core/io/ILoadProgress.h"
#include "drawings/CDlgPasswordDwg.h"
#include "platform/window/GDlg.h"

#include <cstdint>

class QEventLoop;
class QGroupBox;
class QLabel;
class QListWidget;
class QProgressBar;
class QPushButton;

// The modeless dialog a drawing file's read is shown in: the file's name and version, the reader's messages
// (in alphabetical order) and its progress. After a failed read "Chiudi" replaces the progress bar and the
// dialog waits, the rest of the program's windows blocked, until the user closes it.
class CDlgLoadDxfDwg final : public krt::GDlg, public ILoadProgress
{
public:
    enum ControlId : std::uint32_t
    {
        FileName = 4620,
        Version = 4621,
        Messages = 4622,
        Progress = 4623,
        Close = 4700,
        ProgressGroup = 4701,
    };
    static constexpr std::uint32_t kTemplate = 10307;
    static constexpr int kProgressRange = 10000;

    explicit CDlgLoadDxfDwg(const krt::String& fileName);

    // qor::IFileReaderMessageLogger
    void OnVersion(const krt::String& version) override;
    // done / total of the range, truncated; 0 without a total, the whole bar past it.
    void OnProgress(std::uint32_t done, std::uint32_t total) override;
    void OnMessage(MessageKind kind, const krt::String& text) override;

    // ILoadProgress
    void PumpMessages() override;
    bool WaitForClose() override;
    qor::IFileReaderPasswordRequest& GetPasswordRequest() override { return m_password; }

    void setupWindow() override;
    // Enter, Escape and the title bar's close end the wait as "Chiudi" does, and do nothing during the read.
    void OnOK() override { EndWait(); }
    void OnCancel() override { EndWait(); }

protected:
    void closeEvent(QCloseEvent* event) override;
    // While waiting: notices the application's quit request.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void EndWait();

    QLabel* m_fileNameStatic;
    QLabel* m_versionStatic;
    QGroupBox* m_progressGroup;
    QListWidget* m_messages;
    QPushButton* m_close;
    QProgressBar* m_progress;
    krt::String m_fileName;
    bool m_closed = false;
    bool m_quitRequested = false;
    QEventLoop* m_wait = nullptr;
    CDlgPasswordDwg m_password;
};
