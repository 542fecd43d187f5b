#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/geometry/RefSys.h"

class CQUOR;
class QComboBox;
class QLabel;
class QLineEdit;

// "UCS dettagli": a coordinate system's origin and axes expressed in World or in a named UCS of the document.
class CUcsDetailDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10287;
    static constexpr std::uint32_t kName = 3800, kFirstValue = 3801, kReference = 3813, kFirstLabel = 4754;

    CUcsDetailDialog(QWidget* parent, const CQUOR& document, const krt::geom::CRightRefSys& system,
                     const krt::String& name);

    void setupWindow() override;
    bool OnInitDialog() override;

private:
    // The values in the system chosen in the combo.
    void OnReferenceChanged();

    const CQUOR& m_document;
    krt::geom::CRightRefSys m_system;
    krt::String m_name;
    QLineEdit* m_nameField = nullptr;
    QLabel* m_labels[12] = {};
    QLineEdit* m_values[12] = {};
    QComboBox* m_reference = nullptr;
};
