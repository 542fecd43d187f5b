#pragma once

#include "dialogs/entity/CPropertySingleDialog.h"

#include <array>

class QCheckBox;

// What match properties copies from its source: ten flags shared by the whole process, all on at start and
// never saved.
struct CMatchPropSettings
{
    enum Flag : std::size_t
    {
        Color,
        Layer,
        Ltype,
        LtScale,
        LineWidth,
        Thickness,
        Dimension,
        Text,
        Hatch,
        Polyline,
        Count
    };
    std::array<bool, Count> flags;

    CMatchPropSettings() { flags.fill(true); }
    bool operator[](Flag flag) const noexcept { return flags[flag]; }
    // The one record of the process.
    static CMatchPropSettings& Instance();
};

// "Impostazioni proprietà": the ten flags as check boxes beside the source entity's basic properties. OK stores
// the boxes into the record, also when the host refuses the source's (unchanged) write-back; Cancel leaves it
// as it was.
class CPropertyMatchDialog final : public CPropertySingleDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10588;

    CPropertyMatchDialog(CQUOR* document, qor::CEnt* source, QWidget* parent, CMatchPropSettings* settings);
    void UpdateEntity() override;
    bool ValidateFields() override { return true; }
    void OnOK() override;

private:
    void BuildFields(CPropertyForm& form) override;
    QWidget* BuildCommonBlock() override;
    void LoadFields() override;
    void StoreFlags();

    CMatchPropSettings m_copy;
    CMatchPropSettings* m_settings;
    std::array<QCheckBox*, CMatchPropSettings::Count> m_boxes{};
};
