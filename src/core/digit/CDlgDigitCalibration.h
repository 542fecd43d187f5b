#pragma once
#include "platform/geometry/Point.h"
#include "platform/window/DigitizerInput.h"
#include "platform/window/GDlg.h"

#include <functional>
#include <optional>
#include <utility>
#include <vector>

class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QSpinBox;

// The digitizer's calibration: pairs of a tablet point (a press of a tablet button) and its world point.
// On a grid the world points are the nodes, stated by the first node, the interval and the number of nodes
// along X and Y, and pressed column by column; with scattered points each press is followed by the typed
// coordinates of the point. OK fits the calibration; a set of points that gives none is refused with a message.
class CDlgDigitCalibration final : public krt::GDlg
{
public:
    using Pairs = std::vector<std::pair<krt::geom::PNT_2D, krt::geom::PNT_2D>>;
    enum class Mode
    {
        Grid,
        Points
    };
    enum ControlId : std::uint32_t
    {
        FirstX = 4801,
        FirstY = 4802,
        StepX = 4803,
        StepY = 4804,
        NodesX = 4805,
        NodesY = 4806,
        WorldX = 4807,
        WorldY = 4808,
        Add = 4809,
        RemoveLast = 4810,
        PairList = 4811,
        Prompt = 4812,
    };
    static constexpr std::uint32_t kTemplateGrid = 4800;
    static constexpr std::uint32_t kTemplatePoints = 4820;

    // fit: the calibration of the pairs, false when they give none.
    CDlgDigitCalibration(QWidget* parent, Mode mode, std::function<bool(const Pairs&)> fit);

    const Pairs& GetPairs() const noexcept { return m_pairs; }
    // The grid's nodes, column by column from the first; empty for a grid that is not valid.
    std::vector<krt::geom::PNT_2D> GridNodes() const;
    void OnOK() override;

private:
    void OnTabletPoint(const krt::geom::PNT_2D& tablet);
    void OnAdd();
    void OnRemoveLast();
    void OnGridChanged();
    void Refresh();
    bool IsComplete() const;

    Mode m_mode;
    std::function<bool(const Pairs&)> m_fit;
    Pairs m_pairs;
    std::optional<krt::geom::PNT_2D> m_pending; // scattered points: pressed, coordinates not yet given
    QDoubleSpinBox* m_first[2] = {};
    QDoubleSpinBox* m_step[2] = {};
    QSpinBox* m_nodes[2] = {};
    QLineEdit* m_world[2] = {};
    QListWidget* m_list = nullptr;
    QLabel* m_prompt = nullptr;
    krt::DigitizerInput::Connection m_tablet;
};
