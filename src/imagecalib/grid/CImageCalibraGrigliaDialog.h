#pragma once

#include "dialogs/common/CQUORDialog.h"

#include <cstdint>
#include <optional>

class CQUOR;
class QLabel;
class QLineEdit;

// Receives the data of a grid (or of a frame's ticks) from the grid-data dialog. Index 1 is coordinate 1 (X),
// index 2 coordinate 2 (Y). The default body stores them.
class IImageCalibGridDataNotify
{
public:
    virtual void OnGridData(bool ok, double start1, double start2, double step1, double step2, std::uint32_t count1,
                            std::uint32_t count2);

    // The value ids under which a command holding a grid gives the host its first values and intervals.
    enum GridValue : int
    {
        GridStart1 = 205,
        GridStart2 = 206,
        GridStep1 = 207,
        GridStep2 = 208,
    };
    // The grid's value for one of those ids; nothing for any other.
    std::optional<double> GridValueOf(int id) const;

    bool hasData = false;
    double start1 = 0.0, start2 = 0.0, step1 = 0.0, step2 = 0.0;
    std::uint32_t count1 = 0, count2 = 0;

protected:
    ~IImageCalibGridDataNotify() = default;
};

// The most nodes a grid may have: the node and cell arrays are sized by them, and a grid beyond them is no grid a
// surveyor clicks.
inline constexpr std::uint64_t kMaxGridNodes = 1u << 20;

// The modeless dialog that states a grid: number of squares (or of ticks, for a frame), first value and interval for
// each coordinate. It tells its owner through IImageCalibGridDataNotify and is destroyed by it.
class CImageCalibraGrigliaDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10274;
    enum ControlId : std::uint32_t
    {
        CountLabel = 4880,
        StartLabel = 4881,
        StepLabel = 4882,
        Coord1Label = 3322,
        Coord2Label = 3323,
        Count1 = 3280,
        Count2 = 3281,
        Start1 = 3282,
        Start2 = 3283,
        Step1 = 3284,
        Step2 = 3285,
    };

    CImageCalibraGrigliaDialog(QWidget* parent, CQUOR& document, IImageCalibGridDataNotify& owner, bool frameMode);

    void setupWindow() override;
    void OnOK() override;
    void OnCancel() override;

private:
    CQUOR& m_document;
    IImageCalibGridDataNotify& m_owner;
    bool m_frameMode;
    QLabel* m_countLabel;
    QLabel* m_coord1;
    QLabel* m_coord2;
    QLineEdit* m_edits[6];
};

// Creates the dialog over the parent and shows it modeless; the dialog is in the out argument first.
bool CreateGridDataDialog(QWidget* parent, CQUOR& document, IImageCalibGridDataNotify& owner, bool frameMode,
                          CImageCalibraGrigliaDialog*& dialog);
// Hides it and deletes it once control is back in the event loop (it is destroyed from its own OK); null allowed.
void DestroyGridDataDialog(CImageCalibraGrigliaDialog* dialog);
