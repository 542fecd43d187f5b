#pragma once

#include "platform/kit/String.h"
#include "platform/window/GDrawTools.h"

#include <cstdint>

// The side of a document that the preferences are copied into and out of; the document controller implements
// it. Each setter announces its own change as the document's settings do.
class IPrefsDocument
{
public:
    virtual ~IPrefsDocument() = default;

    virtual void SetClrGrphWndBkGrnd(krt::GColor colour) = 0;
    virtual void SetClrCrossHair(krt::GColor colour) = 0;
    virtual void SetClrGrid(krt::GColor colour) = 0;
    virtual void SetClrEntSelected(krt::GColor colour) = 0;
    virtual void SetDoColorSelectedEnts(bool colour) = 0;
    virtual void SetCrossDim(std::uint32_t pixels) = 0;
    virtual void SetDeltaPick(std::uint32_t pixels) = 0;
    virtual void SetAngleSystem(short format, double startAngle, bool clockWise) = 0;
    virtual void SetAxisNames(const krt::String& x, const krt::String& y, const krt::String& z) = 0;

    virtual krt::GColor GetClrGrphWndBkGrnd() const = 0;
    // The cross-hair colour as set, not the one it is drawn in.
    virtual krt::GColor GetClrLogCrossHair() const = 0;
    virtual krt::GColor GetClrGrid() const = 0;
    virtual krt::GColor GetClrEntSelected() const = 0;
    virtual bool DoColorSelectedEnts() const = 0;
    virtual std::uint32_t GetCrossDim() const = 0;
    virtual std::uint32_t GetDeltaPick() const = 0;
    virtual void GetAngleSystem(short& format, double& startAngle, bool& clockWise) const = 0;
    virtual void GetAxisNames(krt::String& x, krt::String& y, krt::String& z) const = 0;
};
