/*
 * Builds a document with fixed units and drives the property palette over it through the grid's
 * real editors, or reads entity extractors with no palette at all. Both fixtures start from the
 * same unit settings, so expected texts can be written digit by digit. A typed or chosen value
 * travels as a widget event to the grid's editor, and from there to the selected entities. The
 * palette is bound by a notification after the document exists and let go before the document
 * goes.
 */
#include "PaletteFixture.h"

#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/PickZoomSelect.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/entities/CEntCollection.h"
#include "support/QtApplication.h"

#include <QtGui/QKeyEvent>
#include <QtWidgets/QApplication>
#include <QtWidgets/QComboBox>
#include <QtWidgets/QLineEdit>

#include <numbers>

namespace {

// Events are sent, not posted, so the widget has handled both when this returns. A line edit
// inserts the event's text, which is why characters can go with key code 0.
void Key(QWidget* target, int key, const QString& typed = {})
{
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, typed);
    QApplication::sendEvent(target, &press);
    QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, typed);
    QApplication::sendEvent(target, &release);
}

void SetUpDocument(CQUOR& cad)
{
    SetUnitSystem(cad, 2, 6);
    SetAngleSystem(cad, 0, 0.0, false);
}

} // namespace

void Palette::SetUp()
{
    Document::SetUp();
    SetUpDocument(*quor);
    palette = std::make_unique<CDlgPropertyEx>();
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(quor.get(), true, false);
    palette->show();
}

// The palette is unbound while it and the document both still exist.
void Palette::TearDown()
{
    CQUORMetaClass::GetInstance().NotifyCurrentCadChange(quor.get(), false, true);
    palette.reset();
    Document::TearDown();
}

qor::CDrawing& Palette::Drawing() const
{
    return *quor->GetData()->GetDrawingManager().GetActiveDrawing(0);
}

// Adds to the selection: Select({a}) then Select({b}) shows two entities. Call DeselectAll first
// for a fresh one.
void Palette::Select(std::initializer_list<qor::CEnt*> ents)
{
    qor::CEntCollection collection;
    for (qor::CEnt* ent : ents)
        collection.Add(ent);
    NtfySelectedEnt(*quor, collection);
}

void Palette::DeselectAll()
{
    NtfyDeselectAll(*quor);
}

std::string Palette::Shown(std::int32_t id)
{
    const int index = palette->Grid().GetIndex(id);
    return index < 0 ? "<none>" : std::string(palette->Grid().GetValueText(index).view());
}

void Palette::Type(std::int32_t id, const QString& text)
{
    // A failed assertion leaves only this helper; the calling test runs on.
    ASSERT_TRUE(palette->Grid().EditProperty(id));
    auto* edit = qobject_cast<QLineEdit*>(palette->Grid().GetEditor());
    ASSERT_NE(edit, nullptr);
    // With the old text selected, the first character typed replaces it.
    edit->selectAll();
    for (const QChar c : text)
        Key(edit, 0, QString(c));
    Key(edit, Qt::Key_Return);
}

void Palette::Choose(std::int32_t id, qlonglong data)
{
    ASSERT_TRUE(palette->Grid().EditProperty(id));
    auto* list = qobject_cast<QComboBox*>(palette->Grid().GetEditor());
    ASSERT_NE(list, nullptr);
    const int index = list->findData(QVariant::fromValue(data));
    ASSERT_GE(index, 0);
    list->setCurrentIndex(index);
    // Setting the index from code does not emit activated, which Qt keeps for the user's choice,
    // so it is emitted here.
    emit list->activated(index);
}

// The text must match in full, count included, as in "Linea (2)".
void Palette::ChooseType(const QString& text)
{
    QComboBox& combo = palette->TypeCombo();
    const int index = combo.findText(text);
    ASSERT_GE(index, 0) << text.toStdString();
    combo.setCurrentIndex(index);
    emit combo.activated(index);
}

QStringList Palette::ComboEntries() const
{
    QStringList entries;
    for (int i = 0; i < palette->TypeCombo().count(); ++i)
        entries << palette->TypeCombo().itemText(i);
    return entries;
}

void Extracting::SetUp()
{
    Document::SetUp();
    SetUpDocument(*quor);
    types = std::make_unique<CQUORPropertyTypes>(*quor);
}

qor::CDrawing& Extracting::Drawing() const
{
    return *quor->GetData()->GetDrawingManager().GetActiveDrawing(0);
}

std::unique_ptr<krt::IPropExtractor> Extracting::Extractor(qor::CEnt* ent, bool single)
{
    qor::CQUORPropEntExtractorFactoryVisitor factory(quor.get(), types.get(), single);
    // Inserting new properties is allowed only while the extractor is being created.
    types->idMaker.AllowNewPropertyInsert(true);
    auto extractor = factory.CreateExtractor(ent);
    types->idMaker.AllowNewPropertyInsert(false);
    return extractor;
}

krt::CPolyValue Extracting::Get(krt::IPropExtractor& extractor, std::int32_t id)
{
    krt::CPolyValue value;
    extractor.GetPropertyValue(id, value);
    return value;
}

void Extracting::Set(krt::IPropExtractor& extractor, std::int32_t id, krt::CPolyValue value)
{
    extractor.SetPropertyValue(id, value);
}

std::vector<std::int32_t> Extracting::Ids(krt::IPropExtractor& extractor)
{
    std::vector<std::int32_t> ids;
    for (const krt::TObjectProperty& row : extractor.GetAllProperties())
        ids.push_back(row.id);
    return ids;
}
