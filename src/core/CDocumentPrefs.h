#pragma once

#include "core/IPrefsDocument.h"
#include "platform/kit/String.h"

#include <cstddef>
#include <cstdint>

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
