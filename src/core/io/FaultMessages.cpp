/*
 * Turns the fault records of the file readers and writers into sentences for the user. Constant
 * tables pair each error code with a string id, and one lookup loads the text or a fallback for a
 * code without a row. The message functions put that text into a format string together with the
 * path, line or name from the fault. Codes that need a different sentence, or more than one value,
 * are handled in a switch or a test before the tables are consulted. For drawing reads the wording
 * is built in layers: the reason, then a byte prefix, then a line prefix.
 */
#include "core/io/FaultMessages.h"

#include "platform/kit/Numbers.h"
#include "resources/strings/Str.h"

#include <algorithm>
#include <array>

namespace qor {

namespace {

// A row holds only the string id, so the tables can be compile-time constants while the text is
// loaded at each lookup.
template <class Code>
struct TextRow
{
    Code code;
    Str text;
};

// The text of a code in its table; the fallback for a code the table does not know.
template <class Code, std::size_t N>
krt::String TextOf(const std::array<TextRow<Code>, N>& rows, Code code, Str fallback)
{
    // A linear search by code, so the order of rows is free; if a code had two rows, the first
    // would win.
    const auto row = std::ranges::find(rows, code, &TextRow<Code>::code);
    return LoadStr(row != rows.end() ? row->text : fallback);
}

using LtypeRow = TextRow<LtypeLoadError>;
// The array's size is deduced from its rows, so a new one needs no count. A code left out still
// compiles and shows the caller's fallback.
constexpr std::array kLtypeTexts{
    LtypeRow{LtypeLoadError::BadAlignment, Str::LtypeBadAlignment},
    LtypeRow{LtypeLoadError::BadSequence, Str::LtypeBadSequence},
    LtypeRow{LtypeLoadError::UndefinedStyle, Str::LtypeUndefinedStyle},
    LtypeRow{LtypeLoadError::TooFewDashes, Str::LtypeTooFewDashes},
    LtypeRow{LtypeLoadError::UnsupportedText, Str::LtypeUnsupportedText},
    LtypeRow{LtypeLoadError::NegativeFirstDash, Str::LtypeNegativeFirstDash},
    LtypeRow{LtypeLoadError::TextFirst, Str::LtypeTextFirst},
};

using TemplateRow = TextRow<LayerTemplateError>;
// ReadFailed, SaveFailed and BadPattern have no row because FaultMessage gives each its own
// sentence.
constexpr std::array kTemplateTexts{
    TemplateRow{LayerTemplateError::NotTemplate, Str::LayerTemplateNotTemplate},
    TemplateRow{LayerTemplateError::BadVersion, Str::LayerTemplateBadVersion},
    TemplateRow{LayerTemplateError::BadRecord, Str::LayerTemplateBadRecord},
    TemplateRow{LayerTemplateError::BadName, Str::LayerTemplateBadName},
    TemplateRow{LayerTemplateError::Duplicate, Str::LayerTemplateDuplicate},
    TemplateRow{LayerTemplateError::BadColour, Str::LayerTemplateBadColour},
    TemplateRow{LayerTemplateError::UnknownLtype, Str::LayerTemplateUnknownLtype},
    TemplateRow{LayerTemplateError::BadLineWidth, Str::LayerTemplateBadLineWidth},
    TemplateRow{LayerTemplateError::BadState, Str::LayerTemplateBadState},
};

using HatchRow = TextRow<THatchPatternFile::Reason>;
using HatchReason = THatchPatternFile::Reason;
// Keyed by the reason found inside the pattern file, which the fault carries in its pattern field,
// not by the outer UserHatchError code.
constexpr std::array kHatchTexts{
    HatchRow{HatchReason::NotANumber, Str::HatchPatternNotANumber},
    HatchRow{HatchReason::OutOfRange, Str::HatchPatternOutOfRange},
    HatchRow{HatchReason::TooFewValues, Str::HatchPatternTooFewValues},
    HatchRow{HatchReason::TooManyDashes, Str::HatchPatternTooManyDashes},
    HatchRow{HatchReason::TooManyFamilies, Str::HatchPatternTooManyFamilies},
    HatchRow{HatchReason::NoSpacing, Str::HatchPatternNoSpacing},
    HatchRow{HatchReason::NoName, Str::HatchPatternNoName},
    HatchRow{HatchReason::OutsidePattern, Str::HatchPatternOutsidePattern},
};

using ImageRow = TextRow<pix::ImageFileError>;
// Shared by reading and writing; the two callers differ in their fallback, a read error or a write
// error.
constexpr std::array kImageTexts{
    ImageRow{pix::ImageFileError::NotFound, Str::ImageReasonNotFound},
    ImageRow{pix::ImageFileError::Unsupported, Str::ImageReasonUnsupported},
    ImageRow{pix::ImageFileError::Damaged, Str::ImageReasonDamaged},
    ImageRow{pix::ImageFileError::ReadError, Str::ImageReasonReadError},
    ImageRow{pix::ImageFileError::TooLarge, Str::ImageReasonTooLarge},
    ImageRow{pix::ImageFileError::NoMemory, Str::ImageReasonNoMemory},
    ImageRow{pix::ImageFileError::NoSpace, Str::ImageReasonNoSpace},
    ImageRow{pix::ImageFileError::Denied, Str::ImageReasonDenied},
    ImageRow{pix::ImageFileError::WriteError, Str::ImageReasonWriteError},
};

using ReadRow = TextRow<DrawingReadError>;
// The texts for BadNumber, OutOfRange and Truncated are used as formats that receive the fault's
// name; the others are shown as they stand. Unreadable, NotOpenForReading and Expected0 are worded
// in ReadFaultReason and need no row.
constexpr std::array kReadTexts{
    ReadRow{DrawingReadError::NoMemory, Str::DxfNoMemory},
    ReadRow{DrawingReadError::BadGroupCode, Str::DxfBadGroupCode},
    ReadRow{DrawingReadError::MissingValue, Str::DxfMissingValue},
    ReadRow{DrawingReadError::BinaryTruncated, Str::DxfBinaryTruncated},
    ReadRow{DrawingReadError::BadNumber, Str::DxfBadNumber},
    ReadRow{DrawingReadError::OutOfRange, Str::DxfOutOfRange},
    ReadRow{DrawingReadError::Truncated, Str::DxfTruncated},
    ReadRow{DrawingReadError::ExpectedSection, Str::DxfExpectedSection},
    ReadRow{DrawingReadError::UnnamedSection, Str::DxfUnnamedSection},
    ReadRow{DrawingReadError::UnexpectedHeaderGroup, Str::DxfUnexpectedHeaderGroup},
    ReadRow{DrawingReadError::EndsecBeforeEndblk, Str::DxfEndsecBeforeEndblk},
    ReadRow{DrawingReadError::NoDwgCodec, Str::DwgNoCodec},
};

} // namespace

// Also words the linetype pattern inside a layer template, so both kinds of file give the same
// reason for the same mistake.
krt::String LtypeErrorText(LtypeLoadError code)
{
    return TextOf(kLtypeTexts, code, Str::LtypeBadAlignment);
}

krt::String FaultMessage(const LtypeFault& fault)
{
    // The arguments must keep the order the string table's format expects: name, line, path,
    // reason. The loaded string is a temporary, but it lasts to the end of the full expression, so
    // its view stays valid while formatting.
    return krt::krt_sprintf(LoadStr(Str::LtypeLoadErrorFormat).view(), fault.name, fault.line, fault.path,
                            LtypeErrorText(fault.code));
}

krt::String FaultMessage(const LayerTemplateFault& fault)
{
    switch (fault.code) {
    // Failures to read or save concern the file as a whole, so their messages carry no line.
    case LayerTemplateError::ReadFailed:
        return krt::krt_sprintf(LoadStr(Str::FileReadFailed).view(), fault.path, fault.reason);
    case LayerTemplateError::SaveFailed:
        return FileSaveMessage(fault.path, fault.reason);
    case LayerTemplateError::BadPattern:
        // The line is the template's, while the reason comes from the linetype table through
        // fault.pattern.
        return krt::krt_sprintf(LoadStr(Str::LayerTemplateBadLine).view(), fault.path, fault.line,
                                LtypeErrorText(fault.pattern));
    default:
        return krt::krt_sprintf(LoadStr(Str::LayerTemplateBadLine).view(), fault.path, fault.line,
                                TextOf(kTemplateTexts, fault.code, Str::LayerTemplateBadRecord));
    }
}

krt::String FaultMessage(const UserHatchFault& fault)
{
    // An unreadable file has the system's reason and no line; any other code is taken as a bad
    // line in the pattern file. Here the line comes before the path, the reverse of the layer
    // template's message.
    if (fault.code == UserHatchError::Unreadable)
        return krt::krt_sprintf(LoadStr(Str::HatchPatternFileUnreadable).view(), fault.path, fault.reason);
    return krt::krt_sprintf(LoadStr(Str::HatchPatternBadLine).view(), fault.line, fault.path,
                            TextOf(kHatchTexts, fault.pattern, Str::HatchPatternNotANumber));
}

krt::String ImageLoadMessage(const pix::ImageFault& fault)
{
    return krt::krt_sprintf(LoadStr(Str::FileReadFailed).view(), fault.path,
                            TextOf(kImageTexts, fault.code, Str::ImageReasonReadError));
}

krt::String ImageSaveMessage(const pix::ImageFault& fault)
{
    return FileSaveMessage(fault.path, TextOf(kImageTexts, fault.code, Str::ImageReasonWriteError));
}

// Takes a reason already in words, so image codes are looked up first, while a layer template
// passes its own text through.
krt::String FileSaveMessage(const krt::String& path, const krt::String& reason)
{
    return krt::krt_sprintf(LoadStr(Str::FileSaveFailed).view(), path, reason);
}

krt::String ReadFaultReason(const DrawingReadFault& fault)
{
    krt::String reason;
    switch (fault.code) {
    case DrawingReadError::Unreadable:
        reason = krt::krt_sprintf(LoadStr(Str::DxfCannotRead).view(), fault.path, fault.reason);
        break;
    case DrawingReadError::NotOpenForReading:
        reason = krt::krt_sprintf(LoadStr(Str::DxfCannotRead).view(), fault.path, LoadStr(Str::DxfNotOpenForReading));
        break;
    case DrawingReadError::Expected0:
        // The name is put in only when the fault has one, so no sentence is left with a gap.
        reason = fault.name.IsEmpty() ? LoadStr(Str::DxfExpected0)
                                      : krt::krt_sprintf(LoadStr(Str::DxfExpected0For).view(), fault.name);
        break;
    case DrawingReadError::BadNumber:
    case DrawingReadError::OutOfRange:
    case DrawingReadError::Truncated:
        // Here the table's text is itself a format. A code added to this group needs a text that
        // takes the name, and one whose text takes a value must not fall to the default below.
        reason = krt::krt_sprintf(TextOf(kReadTexts, fault.code, Str::DxfBadGroupCode).view(), fault.name);
        break;
    default:
        reason = TextOf(kReadTexts, fault.code, Str::DxfBadGroupCode);
        break;
    }
    // Tests whether a position is present, not its value, so a fault at byte 0 still gets its
    // prefix.
    if (fault.byte)
        return krt::krt_sprintf(LoadStr(Str::ReadFaultAtByte).view(), *fault.byte, reason);
    return reason;
}

krt::String ReadErrorReason(const CFileReaderErrorDesc& errorDesc)
{
    // A structured fault takes precedence; the stored words serve only when there is none, as with
    // the missing path refused in ReadDrawing.
    return errorDesc.GetFault() ? ReadFaultReason(*errorDesc.GetFault()) : errorDesc.GetReason();
}

krt::String ReadErrorMessage(const CFileReaderErrorDesc& errorDesc)
{
    krt::String reason = ReadErrorReason(errorDesc);
    if (errorDesc.GetLine() == 0)
        return reason;
    return krt::krt_sprintf(LoadStr(Str::ReadFaultAtLine).view(), errorDesc.GetLine(), reason);
}

} // namespace qor
