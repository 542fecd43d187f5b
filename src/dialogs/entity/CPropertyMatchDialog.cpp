/*
 * Lets the user tick which properties a match copies, beside the source entity's own values. The
 * base's setupWindow has BuildFields make the boxes, fills the labels it finds by id, and ends
 * with LoadFields, which ticks the boxes from a private copy of the settings. After OK, StoreFlags
 * writes the ticks back to the shared record, reached either through UpdateEntity or straight from
 * OnOK.
 */
#include "dialogs/entity/CPropertyMatchDialog.h"

#include "dialogs/common/ColorControls.h"
#include "dialogs/common/LineWidthNames.h"
#include "platform/model/entities/CEnt.h"

#include <QtWidgets/QCheckBox>
#include <QtWidgets/QGridLayout>
#include <QtWidgets/QGroupBox>
#include <QtWidgets/QHBoxLayout>
#include <QtWidgets/QLabel>

using qor::Str;
using F = CMatchPropSettings::Flag;

CMatchPropSettings& CMatchPropSettings::Instance()
{
    static CMatchPropSettings settings;
    return settings;
}

namespace {

// A check box, the flag it shows and the id of the source's value beside it (0 none).
struct MatchBox
{
    std::uint32_t id;
    Str label;
    F flag;
    std::uint32_t shown;
};
// Between them the two tables must name each flag below Count once: LoadFields and StoreFlags go
// through all ten slots of m_boxes without a null test. The order here is only the order on
// screen.
constexpr MatchBox kBasic[] = {
    {4831, Str::ColLayerColor, F::Color, 0},
    {4832, Str::MatchLayer, F::Layer, CPropertySingleDialog::kLayerName},
    {4833, Str::PropLtype, F::Ltype, CPropertySingleDialog::kLtypeName},
    {4834, Str::MatchLtScale, F::LtScale, CPropertySingleDialog::kLtScale},
    {4835, Str::PropLineWidth, F::LineWidth, 2213},
    {4836, Str::PropHeight, F::Thickness, 2212},
};
constexpr MatchBox kSpecial[] = {
    {4837, Str::MatchDimension, F::Dimension, 0},
    {4838, Str::DigitFunctionPline, F::Polyline, 0},
    {4839, Str::DashText, F::Text, 0},
    {4840, Str::EntTypeHatch, F::Hatch, 0},
};

} // namespace

// Both source and settings are dereferenced while the members are set up, so neither may be null;
// settings is kept as a pointer and must outlive the dialog.
CPropertyMatchDialog::CPropertyMatchDialog(CQUOR* document, qor::CEnt* source, QWidget* parent,
                                           CMatchPropSettings* settings)
    : CPropertySingleDialog(document, source, parent, kTemplate, Str::MatchTitle, false, false), m_copy(*settings),
      m_settings(settings)
{}

QWidget* CPropertyMatchDialog::BuildCommonBlock()
{
    // Null makes setupWindow leave out the second column, and with it the chooser buttons; the
    // swatch is then found by its id.
    return nullptr;
}

void CPropertyMatchDialog::BuildFields(CPropertyForm& form)
{
    const auto boxes = [this, &form](Str title, std::uint32_t groupId, std::span<const MatchBox> rows) {
        QGroupBox* group = form.Group(title);
        SetControlId(group, groupId);
        auto* grid = static_cast<QGridLayout*>(group->layout());
        for (const MatchBox& row : rows) {
            // Read before anything is added, so that the box and its value share one row.
            const int at = grid->rowCount();
            auto* box = new QCheckBox(QStr(row.label), group);
            SetControlId(box, row.id);
            m_boxes[row.flag] = box;
            grid->addWidget(box, at, 0);
            if (row.flag == F::Color) {
                auto* line = new QHBoxLayout;
                // ShowCommonValues sets the real colours later, finding the swatch and the name by
                // their ids.
                auto* swatch = new CQUOREntColorStatic(&Doc(), group, 0, 0, 7);
                SetControlId(swatch, kSwatch);
                swatch->setFixedSize(24, 16);
                line->addWidget(swatch);
                auto* name = new QLabel(group);
                SetControlId(name, kColorName);
                line->addWidget(name, 1);
                grid->addLayout(line, at, 1);
            } else if (row.shown) {
                auto* shown = new QLabel(group);
                SetControlId(shown, row.shown);
                shown->setMinimumWidth(120);
                grid->addWidget(shown, at, 1);
            }
        }
    };
    boxes(Str::MatchBasicGroup, 4841, kBasic);
    boxes(Str::MatchSpecialGroup, 4842, kSpecial);
}

void CPropertyMatchDialog::LoadFields()
{
    // The base fills the labels that carry its own ids; 2213 and 2212 are filled only here.
    Control<QLabel>(2213)->setText(QStr(GetEnumStringLw(static_cast<std::uint32_t>(Ent().GetLineWidth()))));
    Control<QLabel>(2212)->setText(ShownDouble(Ent().GetThickness()));
    for (std::size_t flag = 0; flag < CMatchPropSettings::Count; ++flag)
        m_boxes[flag]->setChecked(m_copy.flags[flag]);
}

void CPropertyMatchDialog::UpdateEntity()
{
    StoreFlags();
}

void CPropertyMatchDialog::OnOK()
{
    // An agreed commit has already stored the flags through UpdateEntity when this returns.
    CPropertySingleDialog::OnOK();
    // The flags are the user's settings, not a change of the source: a host that keeps the source as it is
    // must not make OK drop them.
    if (!HostAgreed())
        StoreFlags();
}

void CPropertyMatchDialog::StoreFlags()
{
    for (std::size_t flag = 0; flag < CMatchPropSettings::Count; ++flag)
        m_copy.flags[flag] = m_boxes[flag]->isChecked();
    *m_settings = m_copy;
}
