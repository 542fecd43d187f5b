/*
 * Carries display preferences from one document to the next and between runs. The first
 * TransferToQuor fills m_values from defaults overlaid with the settings file, and later ones hand
 * out whatever TransferFromQuor last took from a document. The destructor writes the result back.
 * Reading and writing go through one table of rows over PrefsRecord, which adds the scaled form of
 * the start direction to the plain values.
 */
#include "core/CDocumentPrefs.h"

#include "core/AngleWrap.h"
#include "core/CQuorIniFile.h"
#include "core/SettingFields.h"

#include <array>
#include <exception>
#include <limits>
#include <numbers>

namespace {

// The record as the file holds it: the start direction in radians times 1e9.
struct PrefsRecord : CDocumentPrefs::Values
{
    // The table's row uses this field and not angleDirection, so Load and Save must convert
    // between the two. A quarter turn, about 1.570796327 radians, is held as about 1570796327.
    double angleDirectionE9 = 0;
};

constexpr double kDirectionScale = 1e9;
constexpr double kMaxLong = std::numeric_limits<std::int32_t>::max();

using Row = SettingField<PrefsRecord>;
using krt::IniBool, krt::IniColor, krt::IniDouble, krt::IniLong, krt::IniShort, krt::IniText;

// Load and Save share these rows, so a key cannot differ between them. A new setting needs a row
// here, a larger array size, a default in Load and a line in both transfers. The lower bound of 0
// on the cursor sizes matters because TransferToQuor casts them to unsigned, where -1 would become
// 4294967295.
const std::array<Row, 13> kPrefsRows = {{
    {IniColor<PrefsRecord>("PREF-COLOR", "BkGnd", &PrefsRecord::background)},
    {IniColor<PrefsRecord>("PREF-COLOR", "Cross", &PrefsRecord::crossHair)},
    {IniColor<PrefsRecord>("PREF-COLOR", "Grid", &PrefsRecord::grid)},
    {IniColor<PrefsRecord>("PREF-COLOR", "EntSel", &PrefsRecord::selected)},
    {IniLong<PrefsRecord>("SELECTION", "SelByColor", &PrefsRecord::colourSelected)},
    Bounded(IniLong<PrefsRecord>("CURSOR-DEFS", "CrsDim", &PrefsRecord::crossDim), 0, kMaxLong),
    Bounded(IniLong<PrefsRecord>("CURSOR-DEFS", "DltPck", &PrefsRecord::deltaPick), 0, kMaxLong),
    Bounded(IniShort<PrefsRecord>("ANGLE-SISTEM", "Format", &PrefsRecord::angleFormat), 0, 3),
    {IniDouble<PrefsRecord>("ANGLE-SISTEM", "AngDir", &PrefsRecord::angleDirectionE9)},
    {IniBool<PrefsRecord>("ANGLE-SISTEM", "ClockW", &PrefsRecord::clockWise)},
    {IniText<PrefsRecord>("AXIS-NAMES", "X-name", &PrefsRecord::axisX)},
    {IniText<PrefsRecord>("AXIS-NAMES", "Y-name", &PrefsRecord::axisY)},
    {IniText<PrefsRecord>("AXIS-NAMES", "Z-name", &PrefsRecord::axisZ)},
}};

constexpr std::uint32_t Rgb(std::uint8_t r, std::uint8_t g, std::uint8_t b)
{
    return krt::GColor(r, g, b).Ref();
}

} // namespace

CDocumentPrefs::CDocumentPrefs() : m_defFormat(2), m_defDirection(std::numbers::pi / 2) {}

CDocumentPrefs::~CDocumentPrefs()
{
    // Without a load m_values still holds zeros and empty names, and saving would write those over
    // the file's settings.
    if (!m_loaded)
        return;
    // Preferences that cannot be written are lost for this run; the application still closes.
    try {
        // Destructors are noexcept by default, so an exception escaping from here would terminate
        // the program.
        Save();
    } catch (const std::exception&) {
    }
}

void CDocumentPrefs::SetDefVarValues(short format, double startAngle, bool clockWise, const krt::String& x,
                                     const krt::String& y, const krt::String& z)
{
    m_defFormat = format;
    m_defDirection = startAngle;
    m_defClockWise = clockWise;
    m_defX = x;
    m_defY = y;
    m_defZ = z;
}

void CDocumentPrefs::Load()
{
    // Every field gets its default before the file is read, so a key that is absent keeps it.
    PrefsRecord record;
    record.background = Rgb(0, 0, 0);
    record.crossHair = Rgb(255, 255, 255);
    record.grid = Rgb(255, 255, 255);
    record.selected = Rgb(255, 0, 0);
    record.colourSelected = 0;
    record.crossDim = 20;
    record.deltaPick = 4;
    record.angleFormat = m_defFormat;
    // Scaled like the file's number, because the division after reading applies to either one.
    record.angleDirectionE9 = m_defDirection * kDirectionScale;
    record.clockWise = m_defClockWise;
    record.axisX = m_defX;
    record.axisY = m_defY;
    record.axisZ = m_defZ;

    const CQuorIniFile ini;
    ReadSettingFields<PrefsRecord>(ini, kPrefsRows, record);

    // The file may hold any number: -1570796327 becomes about -1.5708 and wraps to about 4.7124. A
    // value that is not finite gives way to the default direction, and if that is not finite
    // either, to a quarter turn.
    record.angleDirection = WrapRadians(record.angleDirectionE9 / kDirectionScale)
                                .value_or(WrapRadians(m_defDirection).value_or(std::numbers::pi / 2));
    for (krt::String* name : {&record.axisX, &record.axisY, &record.axisZ})
        *name = name->Left(kMaxAxisName);
    // Any non-zero number counts as true, so 5 or -1 becomes 1 and is saved as 1.
    record.colourSelected = record.colourSelected != 0 ? 1 : 0;
    // Only the Values part is kept; the scaled direction is dropped and worked out again in Save.
    m_values = static_cast<const Values&>(record);
}

void CDocumentPrefs::Save() const
{
    PrefsRecord record;
    static_cast<Values&>(record) = m_values;
    record.angleDirectionE9 = m_values.angleDirection * kDirectionScale;
    CQuorIniFile ini;
    WriteSettingFields<PrefsRecord>(ini, kPrefsRows, record);
}

void CDocumentPrefs::TransferToQuor(IPrefsDocument& document)
{
    // Only the first document causes a read; a later change to the file is not seen during this
    // run.
    if (!m_loaded) {
        m_loaded = true;
        Load();
    }
    document.SetClrGrphWndBkGrnd(krt::GColor::FromRef(m_values.background));
    document.SetClrCrossHair(krt::GColor::FromRef(m_values.crossHair));
    document.SetClrGrid(krt::GColor::FromRef(m_values.grid));
    document.SetClrEntSelected(krt::GColor::FromRef(m_values.selected));
    document.SetDoColorSelectedEnts(m_values.colourSelected != 0);
    document.SetCrossDim(static_cast<std::uint32_t>(m_values.crossDim));
    document.SetDeltaPick(static_cast<std::uint32_t>(m_values.deltaPick));
    document.SetAngleSystem(m_values.angleFormat, m_values.angleDirection, m_values.clockWise);
    document.SetAxisNames(m_values.axisX, m_values.axisY, m_values.axisZ);
}

void CDocumentPrefs::TransferFromQuor(const IPrefsDocument& document)
{
    // This does not mark the preferences as loaded. A document must have gone through
    // TransferToQuor before, or the values taken here are replaced by the next load and never
    // saved.
    m_values.background = document.GetClrGrphWndBkGrnd().Ref();
    m_values.crossHair = document.GetClrLogCrossHair().Ref();
    m_values.grid = document.GetClrGrid().Ref();
    m_values.selected = document.GetClrEntSelected().Ref();
    m_values.colourSelected = document.DoColorSelectedEnts() ? 1 : 0;
    m_values.crossDim = static_cast<std::int32_t>(document.GetCrossDim());
    m_values.deltaPick = static_cast<std::int32_t>(document.GetDeltaPick());
    short format = 0;
    double direction = 0;
    bool clockWise = false;
    document.GetAngleSystem(format, direction, clockWise);
    m_values.angleFormat = format;
    // Stored as the document gives it; wrapping into [0, 2 pi) happens only when Load reads it
    // back.
    m_values.angleDirection = direction;
    m_values.clockWise = clockWise;
    document.GetAxisNames(m_values.axisX, m_values.axisY, m_values.axisZ);
}
