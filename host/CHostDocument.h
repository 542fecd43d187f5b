#pragma once

#include "CHostSink.h"

#include <platform/geometry/Rect.h>
#include <platform/kit/CChangeTransactionManager.h>
#include <platform/kit/CSourceEvent.h>

#include <QtCore/QObject>
#include <QtCore/QString>

#include <memory>
#include <optional>

class CQUOR;

namespace host {

class CHostPointRequest;

// One open document of the host: its undo manager, its sink, its controller, the file it belongs to and
// whether it changed since it was read or written.
class CHostDocument final : public QObject
{
    Q_OBJECT

public:
    // A new, empty drawing; path is where it will be saved (empty: asked at the first save).
    explicit CHostDocument(QString path = {}, QObject* parent = nullptr);
    ~CHostDocument() override;
    CHostDocument(const CHostDocument&) = delete;
    CHostDocument& operator=(const CHostDocument&) = delete;

    CQUOR& Cad() const noexcept { return *m_cad; }
    krt::CChangeTransactionManager& Transactions() noexcept { return m_transactions; }
    CHostSink& Sink() noexcept { return m_sink; }

    // --- the file
    const QString& Path() const noexcept { return m_path; }
    void SetPath(const QString& path);
    // The file's name, or "Disegno N" for a drawing that has none yet.
    QString DisplayName() const;
    // What the last read left out or approximated; empty when the document holds the whole file.
    const QString& Approximated() const noexcept { return m_approximated; }
    // The reader's approximation warning is given once per file, at the first save over it.
    bool NeedsApproximationWarning(const QString& target) const;
    void SetRead(const QString& path, const QString& approximated);
    void SetWritten(const QString& path);

    // --- changes since the last read or write
    bool IsModified() const noexcept { return m_modified; }
    void SetModified(bool modified);

    // --- the paper panel: the area that is printed, shown on the views while set
    const std::optional<krt::geom::RECT_2D>& Paper() const noexcept { return m_paper; }
    void SetPaper(std::optional<krt::geom::RECT_2D> paper) { m_paper = paper; }

    // --- library commands, by operation number
    void Execute(long number);
    std::optional<long> LastCommand() const noexcept { return m_lastCommand; }
    void RepeatLastCommand();

signals:
    void modifiedChanged(bool modified);
    void pathChanged();
    // The end of a change of the document (the layer list may have changed).
    void changed();

private:
    // The undo history, which tells the document of every step filed, undone or redone: a change of the tables or
    // the drawings is one only once a command or a dialog files it (a dialog that is cancelled puts things back,
    // announcing it as a change, and files nothing).
    class History final : public krt::CChangeTransactionManager, private krt::CCmdExecutedList::IEvents
    {
    public:
        explicit History(CHostDocument& document) : m_document(document) { Register(this); }
        ~History() override { Unregister(this); }
        void Add(std::unique_ptr<krt::ICmdExecuted> record) override;
        using CChangeTransactionManager::Add;

    private:
        void OnBeforeUndoRedo(bool) override {}
        void OnAfterUndoRedo(bool) override { m_document.SetModified(true); }

        CHostDocument& m_document;
    };

    // Hears the end of every change bracket of the document.
    class ChangeWatch final : public krt::CSourceEvent::IEvent
    {
    public:
        explicit ChangeWatch(CHostDocument& document) : m_document(document) {}
        void OnBegin(krt::CSourceEvent*) override {}
        void OnEnd(krt::CSourceEvent* source) override;

    private:
        CHostDocument& m_document;
    };

    // The four kinds of drawing, and the first graphic drawing.
    void RegisterDrawingTypes();

    // Declared in the order they must come: the controller goes before its sink and its undo manager.
    History m_transactions;
    CHostSink m_sink;
    std::optional<krt::geom::RECT_2D> m_paper;
    std::unique_ptr<CQUOR> m_cad;
    ChangeWatch m_watch;
    QString m_path;
    int m_untitledNumber = 0;
    bool m_modified = false;
    QString m_approximated;
    QString m_approximationWarnedFor;
    std::optional<long> m_lastCommand;
    // Answers the scattered-points calibration's requests for control points.
    std::unique_ptr<CHostPointRequest> m_pointRequest;
};

// The title of a document in its tab and in the window: its name, marked with " *" when it changed.
QString MarkedTitle(const QString& name, bool modified);

} // namespace host
