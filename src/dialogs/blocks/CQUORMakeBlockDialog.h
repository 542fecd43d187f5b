#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/geometry/Point.h"

class CQUOR;
class QCheckBox;
class QLabel;
class QLineEdit;

// "Definizione del blocco": the name, base point and keep option of a block made of the selected entities,
// edited in the make-block command's variables (written on OK and on both pick buttons). OK refuses an
// empty or reserved name and a block that would contain itself, and asks before redefining a block and
// before making one of nothing.
class CQUORMakeBlockDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10258, kName = 2620, kPickPoint = 2621, kX = 2622, kY = 2623, kZ = 2624,
                                   kSelect = 2625, kSelectedCount = 2626, kBlockList = 2627, kKeep = 2628,
                                   kXLabel = 2629;

    CQUORMakeBlockDialog(QWidget* parent, CQUOR& document, krt::geom::PNT_3D* base, krt::String* name, bool* keep);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    void ReadFields();

    CQUOR& m_document;
    krt::geom::PNT_3D* m_base;
    krt::String* m_name;
    bool* m_keep;
    QLineEdit* m_nameEdit;
    QLineEdit* m_axes[3];
    QLabel* m_axisLabels[3];
    QLabel* m_count;
    QCheckBox* m_keepBox;
};
