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

// The screen colours, cursor sizes, angle system and axis names that a new document starts with: those of the
// last document closed, kept in the settings file. Loaded on the first transfer into a document and saved when
// it goes, only if it was loaded, so a run without documents leaves the file's values alone.
class CDocumentPrefs
{
public:
    // The longest axis name read from the file, in characters.
    static constexpr std::size_t kMaxAxisName = 127;

    CDocumentPrefs();
    CDocumentPrefs(const CDocumentPrefs&) = delete;
    CDocumentPrefs& operator=(const CDocumentPrefs&) = delete;
    // Saves when loaded.
    ~CDocumentPrefs();

    // The values used where the file has none; effective only before the load.
    void SetDefVarValues(short format, double startAngle, bool clockWise, const krt::String& x, const krt::String& y,
                         const krt::String& z);
    // Loads on the first call, then sets the document's values.
    void TransferToQuor(IPrefsDocument& document);
    // Takes a closing document's values.
    void TransferFromQuor(const IPrefsDocument& document);

    bool IsLoaded() const noexcept { return m_loaded; }

    // The values a document would get (meaningful once loaded).
    struct Values
    {
        std::uint32_t background = 0;
        std::uint32_t crossHair = 0;
        std::uint32_t grid = 0;
        std::uint32_t selected = 0;
        std::int32_t colourSelected = 0; // stored as a number, non-zero is true
        std::int32_t crossDim = 0;
        std::int32_t deltaPick = 0;
        std::int16_t angleFormat = 0;
        double angleDirection = 0; // radians
        bool clockWise = false;
        krt::String axisX, axisY, axisZ;
    };
    const Values& GetValues() const noexcept { return m_values; }

private:
    void Load();
    void Save() const;

    bool m_loaded = false;
    std::int16_t m_defFormat;
    double m_defDirection;
    bool m_defClockWise = true;
    krt::String m_defX = "X", m_defY = "Y", m_defZ = "Z";
    Values m_values;
};
