#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/kit/IMemento.h"
#include "platform/kit/Ref.h"

#include <string_view>

class CQUOR;
class QLineEdit;
class QPushButton;
class QTableWidget;
namespace qor {
class CLtype;
class CLtypeLoader;
class CLtypeTable;
class TEXT_3D;
} // namespace qor

// Where an edited linetype lives: the drawing's table or the set read from a linetype file.
class ILtypeCollection
{
public:
    virtual ~ILtypeCollection() = default;
    virtual qor::CLtype* Find(const krt::String& name) = 0;
    virtual void Add(qor::CLtype* ltype) = 0;
    virtual void Remove(qor::CLtype* ltype) = 0;
};

class CLtypeTableCollection final : public ILtypeCollection
{
public:
    explicit CLtypeTableCollection(qor::CLtypeTable& table) : m_table(table) {}
    qor::CLtype* Find(const krt::String& name) override;
    void Add(qor::CLtype* ltype) override;
    void Remove(qor::CLtype* ltype) override;

private:
    qor::CLtypeTable& m_table;
};

class CLoadLtypeCollection final : public ILtypeCollection
{
public:
    explicit CLoadLtypeCollection(qor::CLtypeLoader& loader) : m_loader(loader) {}
    qor::CLtype* Find(const krt::String& name) override;
    void Add(qor::CLtype* ltype) override;
    void Remove(qor::CLtype* ltype) override;

private:
    qor::CLtypeLoader& m_loader;
};

// Edits one linetype in place: its dashes change at once, its name and description at OK; Cancel puts the
// whole linetype back as it was.
class CEditLtypeDialog : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10283,
        kName = 3640,
        kDescription = 3641,
        kDashes = 3642,
        kAddLine = 3643,
        kAddPoint = 3644,
        kAddSpace = 3645,
        kAddText = 3646,
        kEdit = 3647,
        kDelete = 3648,
    };

    CEditLtypeDialog(CQUOR& document, ILtypeCollection& collection, qor::CLtype& ltype, QWidget* parent);

    bool HasLtypeChanged() const;
    void setupWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;
    void OnCancel() override;

private:
    void Rebuild();
    void RowSelected();
    int SelectedDash() const;
    void AddLength(qor::Str title, double sign);
    void EditDash();
    bool Refuse(qor::Str text);

    CQUOR& m_document;
    ILtypeCollection& m_collection;
    qor::CLtype& m_ltype;
    krt::Ref<krt::IMemento> m_start;
    QLineEdit* m_name = nullptr;
    QLineEdit* m_description = nullptr;
    QTableWidget* m_dashes = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_delete = nullptr;
};

// Edits one text dash: its text, height, style, offsets and rotation (in the document's angle unit).
class CEditLtypeTestDashDialog : public CQUORDialog
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10284,
        kText = 3680,
        kHeight = 3681,
        kStyle = 3682,
        kOffsetX = 3683,
        kOffsetY = 3684,
        kRotation = 3685,
    };

    CEditLtypeTestDashDialog(CQUOR& document, qor::TEXT_3D& text, QWidget* parent);
    void setupWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    CQUOR& m_document;
    qor::TEXT_3D& m_text;
};
