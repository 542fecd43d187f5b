#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/model/tables/TEXT_3D.h"

class CQUOR;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

// "Definizione attributo": the tag, prompt, default value, modes and text options of a new attribute
// definition, edited in the command's variables. The record's text is the tag. While the dialog comes and
// goes for a pick, the record keeps the point in world coordinates and the rotation relative to the UCS; OK
// turns both into the plane of the definition (or, aligned, places it one line below the previous one).
class CQUORInsertAttdefDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10261, kInvisible = 2740, kConstant = 2741, kPreset = 2742,
                                   kPromptLabel = 2743, kTag = 2744, kPrompt = 2745, kValue = 2746, kPickPoint = 2747,
                                   kXLabel = 2748, kYLabel = 2749, kZLabel = 2750, kX = 2751, kY = 2752, kZ = 2753,
                                   kJustLabel = 2754, kStyleLabel = 2755, kHeightLabel = 2756, kRotationLabel = 2757,
                                   kJustification = 2758, kStyle = 2759, kHeight = 2760, kRotation = 2761,
                                   kAlignBelow = 2762, kUpsideDown = 4856, kBackward = 4857;

    CQUORInsertAttdefDialog(QWidget* parent, CQUOR& document, qor::TEXT_3D* text, krt::String* value,
                            krt::String* prompt, unsigned* flags);

    bool OnInitDialog() override;
    void OnOK() override;

private:
    // Writes the fields into the variables; false when a number does not read (OK refuses it then).
    bool ReadFields(bool checked);
    void EnableForConstant();
    void EnableForAlignment();
    bool IsAligned() const;

    CQUOR& m_document;
    qor::TEXT_3D* m_text;
    krt::String* m_value;
    krt::String* m_prompt;
    unsigned* m_flags;
    QCheckBox* m_invisible;
    QCheckBox* m_constant;
    QCheckBox* m_preset;
    QLineEdit* m_tagEdit;
    QLabel* m_promptLabel;
    QLineEdit* m_promptEdit;
    QLineEdit* m_valueEdit;
    QPushButton* m_pick;
    QLabel* m_axisLabels[3];
    QLineEdit* m_axes[3];
    QLabel* m_optionLabels[4];
    QComboBox* m_justification;
    QComboBox* m_style;
    QLineEdit* m_height;
    QLineEdit* m_rotation;
    QCheckBox* m_alignBelow;
    QCheckBox* m_upsideDown;
    QCheckBox* m_backward;
};
