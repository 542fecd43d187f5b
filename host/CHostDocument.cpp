#include "CHostDocument.h"

#include "CHostPointRequest.h"
#include "SpaceData.h"

#include <core/CQUOR.h>
#include <platform/model/core/CQuorSourceEvent.h>
#include <platform/model/core/ModelTypes.h>
#include <platform/model/data/CData.h>
#include <platform/model/data/CDrawingManager.h>
#include <platform/model/data/CDrawingType.h>

#include <QtCore/QFileInfo>

namespace host {

namespace {

// The kinds of drawing ("strati") a document offers, by the ids the drawings page gives them.
struct DrawingTypeRow
{
    std::uint32_t id;
    const char* name;
};
constexpr DrawingTypeRow kDrawingTypes[] = {
    {0, "Strato grafico"},
    {1, "Strato entità con nome"},
    {2, "Strato DTM"},
    {4, "Strato strada"},
};

constexpr std::uint32_t kGraphicDrawing = 0;
constexpr long kSelectCommand = 49;
constexpr long kPointsCalibration = 52;
constexpr long kAdaptCommand = 100;
constexpr long kCloudErase = 157;
constexpr long kTriangleErase = 158;

int NextUntitledNumber()
{
    static int count = 0;
    return ++count;
}

} // namespace

CHostDocument::CHostDocument(QString path, QObject* parent)
    : QObject(parent), m_transactions(*this), m_sink(*this),
      m_cad(CreateQUOR(&m_transactions, &m_sink, nullptr, nullptr, this, false)), m_watch(*this),
      m_path(std::move(path))
{
    if (m_path.isEmpty())
        m_untitledNumber = NextUntitledNumber();
    RegisterDrawingTypes();
    m_cad->GetQuorSourceEvent()->Register(&m_watch);
}

CHostDocument::~CHostDocument()
{
    m_cad->GetQuorSourceEvent()->Unregister(&m_watch);
}

void CHostDocument::RegisterDrawingTypes()
{
    qor::CDrawingManager& drawings = m_cad->GetData()->GetDrawingManager();
    for (const DrawingTypeRow& row : kDrawingTypes) {
        const auto type = krt::Ref<qor::CDrawingType>::Adopt(new qor::CDrawingType(row.id, row.name));
        drawings.AddDrawingType(type.get());
    }
    // Every document starts with one graphic drawing, where commands and readers put their entities.
    if (!drawings.GetActiveDrawing(kGraphicDrawing))
        drawings.AddDrawing(kGraphicDrawing, "Grafica", true, false, true, false);
}

void CHostDocument::SetPath(const QString& path)
{
    if (path == m_path)
        return;
    m_path = path;
    emit pathChanged();
}

QString CHostDocument::DisplayName() const
{
    if (m_path.isEmpty())
        return QStringLiteral("Disegno %1").arg(m_untitledNumber);
    return QFileInfo(m_path).fileName();
}

bool CHostDocument::NeedsApproximationWarning(const QString& target) const
{
    return !m_approximated.isEmpty() && target == m_path && m_approximationWarnedFor != target;
}

void CHostDocument::SetRead(const QString& path, const QString& approximated)
{
    m_approximated = approximated;
    m_approximationWarnedFor.clear();
    SetPath(path);
    SetModified(false);
}

void CHostDocument::SetWritten(const QString& path)
{
    // Once written over, the file holds what the document holds; a write elsewhere leaves the original as it was.
    if (path == m_path)
        m_approximationWarnedFor = path;
    else
        m_approximated.clear();
    SetPath(path);
    SetModified(false);
}

void CHostDocument::SetModified(bool modified)
{
    if (modified == m_modified)
        return;
    m_modified = modified;
    emit modifiedChanged(modified);
}

void CHostDocument::Execute(long number)
{
    m_lastCommand = number;
    // The selection command is the host's, with the library's default filters; the 2D adaptation runs with its live
    // preview; the scattered-points calibration gets the host's point request.
    if (number == kSelectCommand)
        m_cad->executeUser(number, nullptr, 0);
    else if (number == kAdaptCommand)
        m_cad->execute(number, 1, -1);
    else if (number == kPointsCalibration) {
        if (!m_pointRequest)
            m_pointRequest = std::make_unique<CHostPointRequest>(*m_cad);
        // The command owns the record from now on.
        auto* record = new TCalibPointRequestRecord{m_pointRequest.get(), 0};
        m_cad->execute(number, reinterpret_cast<std::int64_t>(record), -1);
    } else if (number == kCloudErase || number == kTriangleErase) {
        // The cloud or triangulation to work on: the selected one, else the last one drawn. Without one the
        // command ends at once.
        qor::CEnt* target =
            ChosenEntity(*m_cad, number == kCloudErase ? qor::EntType::PointCloud : qor::EntType::Triangulation);
        m_cad->execute(number, reinterpret_cast<std::int64_t>(target), -1);
    } else
        m_cad->execute(number, 0, -1);
}

void CHostDocument::RepeatLastCommand()
{
    if (m_lastCommand && m_cad->isCurOpDefault())
        Execute(*m_lastCommand);
}

void CHostDocument::History::Add(std::unique_ptr<krt::ICmdExecuted> record)
{
    const bool filed = record != nullptr;
    CChangeTransactionManager::Add(std::move(record));
    if (filed)
        m_document.SetModified(true);
}

void CHostDocument::ChangeWatch::OnEnd(krt::CSourceEvent* source)
{
    // Entities that came, changed or went change the document, whether or not an undo step records them; what the
    // tables and drawings announce counts once it is filed (see History).
    const auto* event = static_cast<const qor::CQuorSourceEvent*>(source);
    const bool entitiesChanged =
        !event->GetAddedEnts().IsEmpty() || !event->GetModifiedEnts().IsEmpty() || !event->GetRemovedEnts().IsEmpty();
    if (entitiesChanged && !event->IsEverythingChanged())
        m_document.SetModified(true);
    emit m_document.changed();
}

QString MarkedTitle(const QString& name, bool modified)
{
    return modified ? name + QStringLiteral(" *") : name;
}

} // namespace host
