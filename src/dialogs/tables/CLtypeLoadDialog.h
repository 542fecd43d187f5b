#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/exchange/linetypes/CLtypeLoader.h"
#include "platform/kit/Ref.h"

#include <vector>

class CQUOR;
class QLineEdit;
class QTableWidget;
namespace qor {
class CLtype;
}

// Loads linetypes from a linetype file: the file's set can be edited and saved back, and the rows selected at
// OK become new linetypes for the drawing (asking before one that the drawing already has).
class CLtypeLoadDialog : public CQUORDialog, private qor::CLtypeLoader::IErrorNotifier
{
public:
    enum : std::uint32_t
    {
        kTemplate = 10244,
        kList = 2080,
        kFile = 2081,
        kPath = 2082,
        kEdit = 2083,
        kNew = 2084,
        kDelete = 2085,
    };

    CLtypeLoadDialog(CQUOR& document, QWidget* parent);

    // After OK: the linetypes to bring into the drawing (new objects, in no table).
    const std::vector<krt::Ref<qor::CLtype>>& GetResult() const noexcept { return m_result; }
    const krt::String& GetPath() const noexcept { return m_path; }
    bool IsModified() const noexcept { return m_modified; }
    qor::CLtypeLoader& Loader() noexcept { return m_loader; }

    void setupWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    void OnLoadError(const krt::String& path, unsigned line, const krt::String& name, unsigned code) override;
    qor::CStyle* ResolveStyle(const krt::String& name) override;

    void Load(const krt::String& path);
    void FillList();
    std::vector<qor::CLtype*> SelectedLtypes() const;
    // Asks whether to save unsaved changes; false when the user cancels (or a failed save is kept).
    bool AskToSave();
    void OnChooseFile();
    void OnDeleteRows();
    void OnNewLtype();
    void OnEditLtype();

    CQUOR& m_document;
    QTableWidget* m_list = nullptr;
    QLineEdit* m_pathEdit = nullptr;
    std::vector<krt::Ref<qor::CLtype>> m_result;
    qor::CLtypeLoader m_loader;
    krt::String m_path;
    bool m_modified = false;
};
