#include "drawings/CDlgLoadDxfDwg.h"

#include "platform/window/ModalSeam.h"
#include "resources/strings/Str.h"

#include <QtCore/QCoreApplication>
#include <QtCore/QEventLoop>
#include <QtGui/QCloseEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QFormLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QLabel>
#include <QtWidgets/QListWidget>
#include <QtWidgets/QProgressBar>
#include <QtWidgets/QPushButton>
#include <QtWidgets/QVBoxLayout>

namespace {

QString Text(qor::Str id)
{
    return QString::fromStdString(qor::LoadStr(id).str());
}

} // namespace

CDlgLoadDxfDwg::CDlgLoadDxfDwg(const krt::String& fileName)
    : krt::GDlg(nullptr, kTemplate), m_fileNameStatic(new QLabel(this)), m_versionStatic(new QLabel(this)),
      m_progressGroup(new QGroupBox(Text(qor::Str::LoadDlgProgress), this)), m_messages(new QListWidget(this)),
      m_close(new QPushButton(Text(qor::Str::LoadDlgClose), this)), m_progress(new QProgressBar(m_progressGroup)),
      m_fileName(fileName), m_password(this)
{
    setWindowTitle(Text(qor::Str::LoadDlgCaption));
    SetControlId(m_fileNameStatic, FileName);
    SetControlId(m_versionStatic, Version);
    SetControlId(m_messages, Messages);
    SetControlId(m_progressGroup, ProgressGroup);
    SetControlId(m_progress, Progress);
    SetControlId(m_close, Close);

    auto* fileGroup = new QGroupBox(Text(qor::Str::LoadDlgFileGroup), this);
    auto* fileRows = new QFormLayout(fileGroup);
    fileRows->addRow(Text(qor::Str::LoadDlgFileName), m_fileNameStatic);
    fileRows->addRow(Text(qor::Str::LoadDlgVersion), m_versionStatic);
    m_messages->setSortingEnabled(true);
    m_messages->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    auto* progressRow = new QVBoxLayout(m_progressGroup);
    progressRow->addWidget(m_progress);
    m_progress->setTextVisible(false);
    m_close->setVisible(false);
    m_close->setDefault(true);
    QObject::connect(m_close, &QPushButton::clicked, this, [this] { EndWait(); });

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(fileGroup);
    layout->addWidget(m_messages, 1);
    layout->addWidget(m_progressGroup);
    layout->addWidget(m_close, 0, Qt::AlignHCenter);
    resize(440, 360);
}

void CDlgLoadDxfDwg::setupWindow()
{
    m_progress->setRange(0, kProgressRange);
    m_progress->setValue(0);
    m_fileNameStatic->setText(QString::fromStdString(m_fileName.str()));
}

void CDlgLoadDxfDwg::OnVersion(const krt::String& version)
{
    m_versionStatic->setText(QString::fromStdString(version.str()));
}

void CDlgLoadDxfDwg::OnProgress(std::uint32_t done, std::uint32_t total)
{
    // A reader that knows no total, or overshoots it, must not put the bar outside its range.
    int position = 0;
    if (total != 0)
        position = done >= total ? kProgressRange : static_cast<int>(done * double(kProgressRange) / total);
    m_progress->setValue(position);
}

void CDlgLoadDxfDwg::OnMessage(MessageKind, const krt::String& text)
{
    m_messages->addItem(QString::fromStdString(text.str()));
}

void CDlgLoadDxfDwg::PumpMessages()
{
    QCoreApplication::processEvents(QEventLoop::AllEvents);
}

bool CDlgLoadDxfDwg::WaitForClose()
{
    m_closed = false;
    m_progressGroup->hide();
    m_progress->hide();
    m_close->show();
    krt::ModalRequest request;
    request.kind = krt::ModalRequest::Kind::Dialog;
    request.widget = this;
    request.caption = krt::String(windowTitle().toStdString());
    request.type = kTemplate;
    krt::ModalSeam::Run(
        request,
        [this] {
            // The other windows get no input meanwhile: the dialog becomes application-modal for the wait.
            hide();
            setWindowModality(Qt::ApplicationModal);
            show();
            QEventLoop loop;
            m_wait = &loop;
            m_quitRequested = false;
            // The loop ends on "Chiudi", or when the application is asked to quit. The request is let through:
            // it closes this window with the others and ends every running loop, the program's own too.
            qApp->installEventFilter(this);
            loop.exec();
            qApp->removeEventFilter(this);
            m_wait = nullptr;
            hide();
            setWindowModality(Qt::NonModal);
            return 0;
        },
        [&](const krt::ModalSeam::Answerer& answer) {
            // An answer, whatever it is, is the user having read the messages.
            answer(request);
            m_closed = true;
            return 0;
        });
    return m_closed;
}

void CDlgLoadDxfDwg::EndWait()
{
    if (!m_wait)
        return;
    m_closed = true;
    m_wait->quit();
}

bool CDlgLoadDxfDwg::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == qApp && event->type() == QEvent::Quit && m_wait) {
        m_quitRequested = true;
        m_wait->quit();
    }
    return false;
}

void CDlgLoadDxfDwg::closeEvent(QCloseEvent* event)
{
    // A quit request closes the dialog; otherwise it stays during the read, and while it waits closing it is
    // "Chiudi".
    if (m_quitRequested) {
        event->accept();
        return;
    }
    event->ignore();
    EndWait();
}

std::unique_ptr<ILoadProgress> CreateLoadProgress(const krt::String& fileName)
{
    if (!qobject_cast<QApplication*>(QCoreApplication::instance()))
        return nullptr;
    auto dialog = std::make_unique<CDlgLoadDxfDwg>(fileName);
    dialog->doModeless();
    dialog->PumpMessages();
    return dialog;
}
