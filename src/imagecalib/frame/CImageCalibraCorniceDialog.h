#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "imagecalib/transforms/FrameModel.h"

#include <QtWidgets/QWidget>

#include <vector>

class CQUOR;
class CImageCalibraCorniceDialog;
class QLabel;
class QPushButton;

// What the frame dialog asks of its command.
class IImageCalibCorniceNotify
{
public:
    virtual void CancelFrame() = 0;
    virtual void ExecuteFrame() = 0;
    virtual void GoToCurrentFramePoint() = 0;

protected:
    ~IImageCalibCorniceNotify() = default;
};

// The frame's ticks as the command holds them, shared with the dialog and its picture.
struct TFramePoints
{
    std::vector<qor::TFramePoint> points;
    int currentIndex = 0;
};

// A small picture of the frame: the ticks around its four sides, green when picked, blue when not, the current one
// on red. A click on a tick makes it the current one.
class CCalibCorniceGraph final : public QWidget
{
public:
    CCalibCorniceGraph(QWidget* parent, CImageCalibraCorniceDialog& dialog, TFramePoints& points, int count1,
                       int count2);
    // The tick positions for the widget's present size, one per frame point.
    std::vector<QPoint> Layout() const;

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    CImageCalibraCorniceDialog& m_dialog;
    TFramePoints& m_points;
    int m_count1;
    int m_count2;
};

// The modeless dialog of the frame calibration: the current tick, moving between ticks, forgetting a pick, and
// "Esegui" once four are picked.
class CImageCalibraCorniceDialog final : public CQUORDialog
{
public:
    static constexpr std::uint32_t kTemplate = 10595;
    enum ControlId : std::uint32_t
    {
        Graph = 4865,
        CurrentGroup = 4868,
        ImageX = 4877,
        ImageY = 4878,
        ValueLabel = 4876,
        Value = 4879,
        Previous = 5,
        Next = 3,
        ForgetPoint = 4,
        LegendGroup = 4867,
        LegendCurrent = 4871,
        LegendPicked = 4872,
        LegendUnpicked = 4873,
        Run = 4864,
    };

    CImageCalibraCorniceDialog(QWidget* parent, CQUOR& document, TFramePoints& points, int count1, int count2,
                               IImageCalibCorniceNotify& owner);

    void ShowCurrentFramePoint();
    void UpdateFrameButtons();
    void OnFramePointPicked(bool wasPicked);
    // A tick of the picture was clicked.
    void OnGraphSelected(int index);

    void setupWindow() override;
    void OnOK() override {}
    void OnCancel() override;

private:
    void Step(int delta);
    void ForgetCurrent();

    CQUOR& m_document;
    TFramePoints& m_points;
    IImageCalibCorniceNotify& m_owner;
    CCalibCorniceGraph* m_graph;
    QLabel* m_imageX;
    QLabel* m_imageY;
    QLabel* m_valueLabel;
    QLabel* m_value;
    QPushButton* m_forget;
    QPushButton* m_run;
    int m_pickedCount = 0;
};

bool CreateFrameDialog(QWidget* parent, CQUOR& document, TFramePoints& points, int count1, int count2,
                       IImageCalibCorniceNotify& owner, CImageCalibraCorniceDialog*& dialog);
// Hides the dialog and deletes it once control is back in the event loop; null allowed.
void DestroyFrameDialog(CImageCalibraCorniceDialog* dialog);
