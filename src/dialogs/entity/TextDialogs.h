#pragma once

#include "dialogs/entity/CPropertySingleDialog.h"
#include "platform/geometry/RefSys.h"
#include "platform/model/tables/TEXT_3D.h"

class QCheckBox;
class QComboBox;
namespace qor {
class CEntAttdef;
class CEntTextBase;
} // namespace qor

// The property dialogs of texts and attribute definitions: position (with its pick button), text, style,
// justification, height, rotation, oblique angle, width factor, the mirror flags; the attribute definition adds
// tag, prompt, default value and its modes. Both work on the text record in world coordinates and write it back
// in the entity's coordinate system.
class CPropertyTextBaseDialog : public CPropertySingleDialog
{
public:
    // The controls of one of the two templates.
    struct Ids
    {
        std::uint32_t pick;
        std::array<std::uint32_t, 3> labels;
        std::array<std::uint32_t, 3> edits;
        std::uint32_t text, style, just, height, rotation, oblique, width, backwards, upsideDown;
        qor::Str textLabel, obliqueLabel, widthLabel;
    };

    CPropertyTextBaseDialog(CQUOR* document, qor::CEntTextBase* ent, QWidget* parent, std::uint32_t templateId,
                            qor::Str caption, const Ids& ids);
    void SetPickedPoint(const krt::geom::PNT_3D& world) override;

protected:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;
    // The text record the fields describe, with `text` as its text.
    qor::TEXT_3D EditedRecord(const krt::String& text) const;
    krt::String TypedText(const QLineEdit& edit) const;

    qor::CEntTextBase& m_text;
    krt::geom::CEcs m_ecs;
    Ids m_ids;
    CPointField* m_position = nullptr;
    CFieldEdit* m_string = nullptr;
    QComboBox* m_style = nullptr;
    QComboBox* m_just = nullptr;
    CValueField* m_height = nullptr;
    CValueField* m_rotation = nullptr;
    CValueField* m_oblique = nullptr;
    CValueField* m_width = nullptr;
    QCheckBox* m_backwards = nullptr;
    QCheckBox* m_upsideDown = nullptr;
};

class CPropertyTextDialog final : public CPropertyTextBaseDialog
{
public:
    CPropertyTextDialog(CQUOR* document, qor::CEntTextBase* ent, QWidget* parent);
    void UpdateEntity() override;
};

class CPropertyAttdefDialog final : public CPropertyTextBaseDialog
{
public:
    CPropertyAttdefDialog(CQUOR* document, qor::CEntAttdef* ent, QWidget* parent);
    void UpdateEntity() override;

private:
    void BuildFields(CPropertyForm& form) override;
    void LoadFields() override;

    qor::CEntAttdef& m_attdef;
    CFieldEdit* m_prompt = nullptr;
    CFieldEdit* m_value = nullptr;
    QCheckBox* m_invisible = nullptr;
    QCheckBox* m_constant = nullptr;
    QCheckBox* m_preset = nullptr;
};
