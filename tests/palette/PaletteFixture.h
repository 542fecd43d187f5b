#pragma once
#include "core/ControllerFixture.h"
#include "palette/extract/CQUORPropEntExtractorFactoryVisitor.h"
#include "palette/types/CQUORPropertyTypes.h"
#include "palette/window/CDlgPropertyEx.h"
#include "platform/model/core/CQuorUserType.h"
#include "platform/model/entities/CEnt.h"
#include "support/ModelEntities.h"

#include <QtCore/QString>

#include <memory>
#include <string>

namespace qor {
class CDrawing;
}

// A document with no view, six decimals, degrees from east counter-clockwise, and the property palette shown
// and bound to it; values are typed into the palette's grid as the user types them.
class Palette : public Document
{
protected:
    void SetUp() override;
    void TearDown() override;

    qor::CDrawing& Drawing() const;
    template <class T>
    T* Add()
    {
        return qor::test::AddNewEnt<T>(*quor->GetData(), Drawing());
    }
    void Select(std::initializer_list<qor::CEnt*> ents);
    void DeselectAll();

    // The text a row shows; "<none>" when the grid has no such row.
    std::string Shown(std::int32_t id);
    bool Listed(std::int32_t id) { return palette->Grid().GetIndex(id) >= 0; }
    // Types the text into the row's editor and presses Enter.
    void Type(std::int32_t id, const QString& text);
    // Chooses the list entry of the row whose item data is the value.
    void Choose(std::int32_t id, qlonglong data);
    // Chooses the combo entry of the text.
    void ChooseType(const QString& text);
    QStringList ComboEntries() const;
    bool Undo() { return transactions.Undo(); }

    std::unique_ptr<CDlgPropertyEx> palette;
};

// Extractors of one entity through the factory, on a type set of the document.
class Extracting : public Document
{
protected:
    void SetUp() override;
    qor::CDrawing& Drawing() const;
    template <class T>
    T* Add()
    {
        return qor::test::AddNewEnt<T>(*quor->GetData(), Drawing());
    }
    std::unique_ptr<krt::IPropExtractor> Extractor(qor::CEnt* ent, bool single = true);
    krt::CPolyValue Get(krt::IPropExtractor& extractor, std::int32_t id);
    void Set(krt::IPropExtractor& extractor, std::int32_t id, krt::CPolyValue value);
    std::vector<std::int32_t> Ids(krt::IPropExtractor& extractor);

    std::unique_ptr<CQUORPropertyTypes> types;
};

// A user type that grants the given rights and reports a type code of its own.
class CTestUserType : public qor::CQuorUserType
{
public:
    CTestUserType(std::uint32_t rights, std::uint32_t code = 0) : qor::CQuorUserType(rights), m_code(code) {}
    std::uint32_t GetTypeCode(const qor::CEnt& ent) const override { return m_code ? m_code : ent.GetTypeCode(); }

private:
    std::uint32_t m_code;
};
