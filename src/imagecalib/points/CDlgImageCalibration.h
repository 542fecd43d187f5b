#pragma once

#include "dialogs/common/CQUORDialog.h"
#include "platform/geometry/Point.h"
#include "platform/geometry/fits/CalibrationFits.h"
#include "platform/image/CQUORImage.h"

#include <QtCore/QPoint>

#include <string>
#include <vector>

class CQUOR;
class QComboBox;
class QLineEdit;
class QPushButton;
class QTreeWidget;

// The answer to a point request.
class IGetPntNotifier
{
public:
    virtual void OnPointEntered(bool ok, const double& x, const double& y) = 0;

protected:
    ~IGetPntNotifier() = default;
};

// The host's point request: asked for the world coordinates of a control point (x, y, z proposed, kNoValue for
// none, and a prompt), it answers through the notifier, at once or later (after a pick in the view).
class CCalibPointRequest
{
public:
    virtual ~CCalibPointRequest() = default;
    virtual void RequestPoint(double x, double y, double z, const std::string& text) = 0;

    IGetPntNotifier* notifier = nullptr;
    double x = 1.7e200;
    double y = 1.7e200;
    double z = 1.7e200;
    std::string text;
};

// What the host passes, by address, as the parameter of the scattered-points calibration.
struct TCalibPointRequestRecord
{
    CCalibPointRequest* request = nullptr;
    std::int64_t param = 0;
};

// What the scattered-points dialog asks of its command.
class IImageCalibrationNotify
{
public:
    virtual void CenterOnImagePoint(const krt::geom::PNT_2D& pixel) = 0;
    virtual void EndCalibration() = 0;
    virtual void ShowPointMark(int row, const krt::geom::PNT_2D& pixel) = 0;
    virtual void RemovePointMark(int row) = 0;
    virtual void ExecuteCalibration(const krt::TOmographicParams& params, const CQUORImage::TCalibInfo& info) = 0;

protected:
    ~IImageCalibrationNotify() = default;
};

// One control point: its world target and its pixel; kUnset until given.
struct TCalibPointPair
{
    static constexpr double kUnset = 1e200;
    krt::geom::PNT_2D target{kUnset, kUnset};
    krt::geom::PNT_2D pixel{kUnset, kUnset};

    bool HasTarget() const noexcept { return target.x < kUnset && target.y < kUnset; }
    bool HasPixel() const noexcept { return pixel.x < kUnset && pixel.y < kUnset; }
};

// The modeless list of the scattered-points calibration: the control points with their pixels and, once the fit of
// the chosen kind holds, their residuals and the mean one; "Esegui" rectifies.
class CDlgImageCalibration final : public CQUORDialog, public IGetPntNotifier
{
public:
    static constexpr std::uint32_t kTemplate = 10275;
    enum ControlId : std::uint32_t
    {
        List = 4702,
        Method = 4703,
        Residual = 4704,
        AddRow = 4705,
        DeleteRow = 4706,
        Run = 4707,
    };

    CDlgImageCalibration(QWidget* parent, CQUOR& document, IImageCalibrationNotify& owner, CCalibPointRequest& request);

    // A click in the image for the selected row.
    void SetImagePoint(const krt::geom::PNT_2D& pixel);
    // The fit over the complete rows, the residual columns and the mean.
    void Compute();
    int GetRowCount() const noexcept { return static_cast<int>(m_rows.size()); }
    bool IsValid() const noexcept { return m_valid; }

    void OnPointEntered(bool ok, const double& x, const double& y) override;

    void setupWindow() override;
    void OnCancel() override;
    void OnOK() override {}

protected:
    // The list's columns follow its width.
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void FitColumns();
    void RequestNewPoint();
    void OnRowSelected();
    void OnDeleteRow();
    void FillRow(int row);

    IImageCalibrationNotify& m_owner;
    CCalibPointRequest& m_request;
    CQUOR& m_document;
    QTreeWidget* m_list;
    QComboBox* m_method;
    QPushButton* m_add;
    QPushButton* m_delete;
    QPushButton* m_run;
    QLineEdit* m_residual;
    std::vector<TCalibPointPair> m_rows;
    bool m_valid = false;
    int m_selectedRow = -1;
    krt::enumMethodUsed m_requested = krt::Omographic;
    krt::TOmographicParams m_params;
    CQUORImage::TCalibInfo m_calibInfo;
    QPoint m_placedAt; // where the user left the dialog before a point request hid it
};

bool CreateDlgImageCalibration(QWidget* parent, CQUOR& document, IImageCalibrationNotify& owner,
                               CCalibPointRequest& request, CDlgImageCalibration*& dialog);
