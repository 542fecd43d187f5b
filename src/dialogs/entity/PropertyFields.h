#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/geometry/Point.h"

#include <QtWidgets/QLineEdit>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

class CQUOR;
class QBoxLayout;
class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QPushButton;

// The field widgets of the entity dialogs: points shown in the current UCS, numbers, angles and shown values,
// each with its own check. A dialog is a short list of them in a CPropertyForm; its values live in the fields
// (world coordinates, radians) and reach the entity only when the dialog writes them.

// An edit that remembers the text it last showed or stored: leaving it with that text changes nothing, so that
// passing through a field never replaces a value by its rounded display.
class CFieldEdit : public QLineEdit
{
public:
    explicit CFieldEdit(QWidget* parent);
    // Shows a text written by the dialog.
    void Show(const QString& text);
    // The text when it differs from the one last shown or stored (and takes it as stored).
    std::optional<QString> TakeChange();

private:
    QString m_stored;
};

// The three texts of a world point in the current UCS, in the document's length format.
std::array<QString, 3> FormatUcsCoords(const CQUOR& document, const krt::geom::PNT_3D& world);
// The coordinate check at OK: the document's converter must read the text, else "Valore inserito non valido!".
bool CheckEditUnitValue(const CQUOR& document, QLineEdit& edit);

class CPropertyField
{
public:
    virtual ~CPropertyField() = default;
    // The field's check at OK: false after its message (the edit then has the focus).
    virtual bool Validate() = 0;
};

// A point in world coordinates shown and typed in the current UCS: three labels carrying the axis names, three
// edits and, when it has one, the pick button. A typed coordinate the converter reads moves the point.
class CPointField final : public CPropertyField
{
public:
    CPointField(const CQUOR& document, QGroupBox* group, QGridLayout* grid, std::uint32_t pickId, qor::Str pickLabel,
                std::array<std::uint32_t, 3> labelIds, std::array<std::uint32_t, 3> editIds, qor::Str labelFormat);

    const krt::geom::PNT_3D& World() const noexcept { return m_world; }
    void SetWorld(const krt::geom::PNT_3D& world);
    QPushButton* PickButton() const noexcept { return m_pick; }
    CFieldEdit& Edit(int axis) const { return *m_edits[static_cast<std::size_t>(axis)]; }
    void SetEnabled(bool enabled);
    // Runs after every typed change of the point.
    std::function<void()> changed;

    bool Validate() override;

private:
    void OnEdited(int axis);

    const CQUOR& m_document;
    QPushButton* m_pick = nullptr;
    std::array<CFieldEdit*, 3> m_edits{};
    krt::geom::PNT_3D m_world;
};

// A number typed in an edit. Lengths and counts are stored as typed; angles are typed in the document's angle
// system and kept in radians. A changed text that passes the number rule is stored and rewritten in the
// field's format; anything else is left standing for the check at OK.
class CValueField final : public CPropertyField
{
public:
    enum class Kind
    {
        Number,    // shown exactly, rewritten with six decimals
        Direction, // an angle from the start direction, in the document's sense
        Slant,     // an angle either way from upright (an oblique angle): no start direction, no sense
        Count      // a whole number of at most 16 bits
    };
    enum class Check
    {
        Any,
        Positive,
        NonZero, // a scale: 0 collapses what it scales, a negative value mirrors it
        Range,   // within [low, high]
        Within85 // a slant less than 85 degrees either way
    };

    CValueField(const CQUOR& document, CFieldEdit* edit, Kind kind, Check check, double low = 0, double high = 0);

    double Value() const noexcept { return m_value; }
    void SetValue(double value);
    CFieldEdit& Edit() const noexcept { return *m_edit; }
    std::function<void()> changed;

    bool Validate() override;

private:
    void OnEdited();
    QString Shown(double value) const;

    const CQUOR& m_document;
    CFieldEdit* m_edit;
    Kind m_kind;
    Check m_check;
    double m_low;
    double m_high;
    double m_value = 0;
};

// The builder of a dialog's own area: groups of labelled rows, one routine per field widget. Fields are
// validated in the order they were added.
class CPropertyForm
{
public:
    CPropertyForm(const CQUOR& document, QWidget& dialog, QBoxLayout& column);

    // Starts a group box (an empty title: a plain group); the following rows go into it.
    QGroupBox* Group(qor::Str title);
    // The groups started until EndRow stand side by side.
    void BeginRow();
    void EndRow() noexcept { m_rowLayout = nullptr; }
    CPointField& Point(std::uint32_t pickId, qor::Str pickLabel, std::array<std::uint32_t, 3> labelIds,
                       std::array<std::uint32_t, 3> editIds, qor::Str labelFormat = qor::Str::AxisLabelFormat);
    CValueField& Value(qor::Str label, std::uint32_t id, CValueField::Kind kind,
                       CValueField::Check check = CValueField::Check::Any, double low = 0, double high = 0);
    CFieldEdit& Text(qor::Str label, std::uint32_t id);
    QLabel& Shown(qor::Str label, std::uint32_t id);
    // A label with an id (its text set later) beside a shown value.
    std::pair<QLabel*, QLabel*> ShownWithLabel(std::uint32_t labelId, std::uint32_t id);
    QCheckBox& Check(qor::Str label, std::uint32_t id);
    QComboBox& Combo(qor::Str label, std::uint32_t id);
    QPushButton& Button(qor::Str label, std::uint32_t id);
    void Add(std::unique_ptr<CPropertyField> field);
    // The caption of the row added last (null when it had none).
    QLabel* LastLabel() const noexcept { return m_lastLabel; }

    bool Validate() const;

private:
    QGridLayout& Grid();
    int NextRow();
    // A row of a caption and a control of the kind, the caption's buddy.
    template <class Control>
    Control& Labelled(qor::Str label, std::uint32_t id);
    template <class Field>
    Field& Keep(std::unique_ptr<Field> field);

    const CQUOR& m_document;
    QWidget& m_dialog;
    QBoxLayout& m_column;
    QGridLayout* m_grid = nullptr;
    QBoxLayout* m_rowLayout = nullptr;
    int m_row = 0;
    QLabel* m_lastLabel = nullptr;
    std::vector<std::unique_ptr<CPropertyField>> m_fields;
};

// A shown double as the kit shows one: the shortest text that reads back to it.
QString ShownDouble(double value);
