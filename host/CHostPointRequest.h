#pragma once

#include <imagecalib/points/CDlgImageCalibration.h>

class CQUOR;

namespace host {

// The host's answer to the scattered-points calibration's point requests: a small dialog in which the surveyor types
// the control point's coordinates, or chooses to pick it in the drawing (the next click then opens the dialog again
// with the picked point filled in).
class CHostPointRequest final : public CCalibPointRequest
{
public:
    explicit CHostPointRequest(CQUOR& document) : m_document(document) {}

    void RequestPoint(double x, double y, double z, const std::string& text) override;

private:
    CQUOR& m_document;
};

} // namespace host
