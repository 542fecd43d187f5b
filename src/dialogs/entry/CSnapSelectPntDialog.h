#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/geometry/Point.h"

#include <optional>
#include <string_view>

class CQUOR;
class QComboBox;
class QLabel;
class QLineEdit;

// The coordinates of the coordinate-entry dialog: each text read as far as it is a number; an empty text, or a
// value not strictly between -1e100 and 1e100, is no coordinate, and then there is no point.
std::optional<krt::geom::PNT_3D> ReadEnteredPoint(std::string_view x, std::string_view y, std::string_view z);

// "Inserisci coordinate": a point typed as three coordinates, in the current UCS or in the world, for the point
// input of any operation. OK with a coordinate missing beeps and stays open.
class CSnapSelectPntDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10277, kX = 3400, kY = 3401, kZ = 3402, kSystem = 3403, kLabelX = 4766,
                                   kLabelY = 4767, kLabelZ = 4768;

    CSnapSelectPntDialog(QWidget* parent, const CQUOR& document);

    // After OK: the point as typed, and whether it is given in the current UCS.
    const krt::geom::PNT_3D& GetPoint() const noexcept { return m_point; }
    bool IsInUcs() const noexcept { return m_inUcs; }

    void setupWindow() override;
    bool OnInitDialog() override;
    void OnOK() override;

private:
    const CQUOR& m_document;
    QLineEdit* m_edits[3] = {};
    QLabel* m_labels[3] = {};
    QComboBox* m_system = nullptr;
    krt::geom::PNT_3D m_point;
    bool m_inUcs = true;
};

// Runs the dialog; 1 after OK with the point in world coordinates, 2 after Cancel (point untouched).
int RunSnapSelectPntDialog(QWidget* parent, const CQUOR& document, krt::geom::PNT_3D& world);
