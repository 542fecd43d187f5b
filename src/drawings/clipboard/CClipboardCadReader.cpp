/*
 * Sorts clipboard formats by their label and takes from them a drawing's path, an embedded drawing
 * or plain text. The queries without a format argument fetch the formats through Read, classify
 * each one and hand it to the static method for its class. Those methods work on a single format's
 * bytes and share no state, except that the extracted drawings go to files with fixed names. An
 * embedded drawing is found by its signature and written out from there, so whatever precedes it
 * in the data is dropped.
 */
#include "drawings/clipboard/CClipboardCadReader.h"

#include "core/api/DocumentApi.h"
#include "platform/kit/SpecialFolders.h"

#include <QtCore/QString>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>

namespace {

constexpr std::size_t kMaxLabel = 255;
constexpr std::size_t kSignatureWindow = 4096;
constexpr std::size_t kWriteChunk = 1024;
constexpr std::string_view kSignature = "AC10";
constexpr std::string_view kForeignPrefix = "AutoCAD";
constexpr std::string_view kAcadDocument = "AcadDocument";
constexpr std::string_view kEmbedSource = "Embed Source";
constexpr std::string_view kNative = "Native";

std::string Quoted(std::string_view name)
{
    return '"' + std::string(name) + '"';
}

// The label holds the name right after its opening quote.
bool NameFollowsQuote(std::string_view label, std::string_view name)
{
    // The size test leaves room for the quote as well as the name, and keeps front() off an empty
    // label. What follows the name is not looked at, so "AutoCAD" matches any longer name that
    // begins with it.
    return label.size() > name.size() && label.front() == '"' && label.substr(1, name.size()) == name;
}

std::string_view UpToZero(std::string_view data)
{
    // Without a zero byte find answers npos, the largest value, and the minimum then takes the
    // whole data.
    return data.substr(0, std::min(data.find('\0'), data.size()));
}

// Little-endian 16-bit text from the start of data up to a zero unit or the last whole unit.
std::u16string WideUpToZero(std::string_view data)
{
    std::u16string text;
    // A last odd byte is left out: five bytes give at most two units.
    for (std::size_t i = 0; i + 1 < data.size(); i += 2) {
        const auto unit =
            static_cast<char16_t>(static_cast<unsigned char>(data[i]) | (static_cast<unsigned char>(data[i + 1]) << 8));
        if (unit == 0)
            break;
        text.push_back(unit);
    }
    return text;
}

std::string WideToUtf8(const std::u16string& text)
{
    return QString::fromUtf16(text.data(), static_cast<qsizetype>(text.size())).toStdString();
}

bool OpensForReading(const std::string& path)
{
    if (path.empty())
        return false;
    // On some platforms a directory opens as a stream without an error, so it is ruled out before
    // the attempt.
    std::error_code error;
    if (std::filesystem::is_directory(path, error))
        return false;
    return std::ifstream(path, std::ios::binary).is_open();
}

// The first offset below min(size, 4096) at which the whole signature lies in the data.
std::size_t FindSignature(std::string_view data)
{
    const std::size_t window = std::min(data.size(), kSignatureWindow);
    // The window limits only where the signature begins: one at offset 4095 is found although it
    // ends at 4098. The second condition keeps all four bytes inside the data.
    for (std::size_t at = 0; at < window && at + kSignature.size() <= data.size(); ++at)
        if (data.compare(at, kSignature.size(), kSignature) == 0)
            return at;
    return std::string_view::npos;
}

// Writes the bytes to a file that this call creates: an existing one is removed first, and the new one is
// made exclusively, so nothing planted in its place receives the data.
bool WriteNewFile(const std::string& path, std::string_view bytes)
{
    std::error_code error;
    std::filesystem::remove(path, error);
    // The "x" mode makes fopen fail when the file exists, so a removal that did not succeed ends
    // here with false instead of an overwrite.
    std::FILE* file = std::fopen(path.c_str(), "wbx");
    if (!file)
        return false;
    bool written = true;
    // The last chunk is whatever remains: 2500 bytes go out as 1024, 1024 and 452. A short write
    // ends the loop.
    for (std::size_t at = 0; written && at < bytes.size(); at += kWriteChunk) {
        const std::size_t chunk = std::min(kWriteChunk, bytes.size() - at);
        written = std::fwrite(bytes.data() + at, 1, chunk, file) == chunk;
    }
    // fclose stands first so that it runs even after a failed write. Its result counts too,
    // because buffered bytes may reach the disk only at the close.
    written = (std::fclose(file) == 0) && written;
    if (!written)
        std::filesystem::remove(path, error);
    return written;
}

} // namespace

std::string GetClipboardFormatLabel(const krt::ClipboardFormat& format)
{
    if (format.name == krt::GClipboard::kText)
        return std::string(krt::GClipboard::kText);
    if (format.name.empty())
        return "ERROR finding format name";
    // The cut comes after the quoting, so a name of 254 characters or more loses its closing
    // quote; one of 253 just fits with both.
    return Quoted(format.name).substr(0, kMaxLabel);
}

ClipboardFormatClass ClassifyClipboardFormat(std::string_view label)
{
    // Only this class is recognised by a prefix; the ones below need the whole label to match,
    // closing quote included.
    if (NameFollowsQuote(label, kForeignPrefix))
        return ClipboardFormatClass::ForeignPath;
    if (label == Quoted("Object Descriptor"))
        return ClipboardFormatClass::ObjectDescriptor;
    if (label == Quoted(kEmbedSource))
        return ClipboardFormatClass::EmbedSource;
    if (label == Quoted(kNative))
        return ClipboardFormatClass::Native;
    if (label == krt::GClipboard::kText)
        return ClipboardFormatClass::Text;
    return ClipboardFormatClass::Other;
}

namespace {

ClipboardFormatClass ClassOf(const krt::ClipboardFormat& format)
{
    return ClassifyClipboardFormat(GetClipboardFormatLabel(format));
}

} // namespace

CClipboardCadReader::Formats CClipboardCadReader::Read() const
{
    // The result is a copy, so the loops over it are not disturbed when the clipboard changes
    // meanwhile.
    return m_fixed ? m_formats : krt::GClipboard::Formats();
}

bool CClipboardCadReader::IsPasteEnabled() const
{
    // Embedded drawings are not asked about here: a clipboard with nothing but "Native" data
    // answers false.
    return IsForeignPathPresent() || IsTextPresent();
}

bool CClipboardCadReader::IsForeignPathPresent() const
{
    bool present = false;
    for (const krt::ClipboardFormat& format : Read())
        if (ClassOf(format) == ClipboardFormatClass::ForeignPath) {
            krt::String path;
            ReadForeignPath(format, path);
            present = !path.IsEmpty();
        }
    return present;
}

bool CClipboardCadReader::ReadForeignDrawing(krt::String& path, krt::String& embedFile, krt::String& nativeFile) const
{
    // ExtractDrawingStream leaves its argument alone when it finds no signature, so without this
    // reset a caller's old path would pass for a result.
    path = krt::String();
    embedFile = krt::String();
    nativeFile = krt::String();
    for (const krt::ClipboardFormat& format : Read()) {
        switch (ClassOf(format)) {
        case ClipboardFormatClass::ForeignPath:
            ReadForeignPath(format, path);
            break;
        case ClipboardFormatClass::EmbedSource:
            // A second format of the same class writes to the same file. If its data has a
            // signature it replaces the first drawing; if not, the first one stays.
            ExtractDrawingStream(format, false, embedFile);
            break;
        case ClipboardFormatClass::Native:
            ExtractDrawingStream(format, true, nativeFile);
            break;
        default:
            break;
        }
    }
    return !path.IsEmpty() || !embedFile.IsEmpty() || !nativeFile.IsEmpty();
}

bool CClipboardCadReader::IsTextPresent() const
{
    for (const krt::ClipboardFormat& format : Read())
        if (ClassOf(format) == ClipboardFormatClass::Text)
            return HasFormatText(format);
    return false;
}

bool CClipboardCadReader::GetText(krt::String& text) const
{
    text = krt::String();
    for (const krt::ClipboardFormat& format : Read())
        if (ClassOf(format) == ClipboardFormatClass::Text)
            GetFormatText(format, text);
    return !text.IsEmpty();
}

std::size_t CClipboardCadReader::ReadForeignPath(const krt::ClipboardFormat& format, krt::String& path)
{
    path = krt::String();
    const std::string_view data = format.bytes;
    if (!NameFollowsQuote(GetClipboardFormatLabel(format), kForeignPrefix) || data.empty())
        return data.size();
    // A second byte of zero marks 16-bit text: "C:" is 43 00 3A 00 in hexadecimal there, but 43 3A
    // as 8-bit text. Both forms end at their first zero, and the 16-bit one is turned into UTF-8.
    const std::string candidate = IsWideText(data) ? WideToUtf8(WideUpToZero(data)) : std::string(UpToZero(data));
    if (OpensForReading(candidate))
        path = candidate;
    return data.size();
}

krt::String CClipboardCadReader::GetStreamFilePath(bool native)
{
    krt::String folder;
    // Without a private folder there is no place for the file: a shared one could hand it to another program.
    if (!krt::FGetSpecialFolderPath(static_cast<int>(krt::SpecialFolder::Temporary), folder))
        return {};
    // Each kind has its own name, so one read can deliver both files. The names are fixed, so a
    // later extraction replaces the file of an earlier one.
    const std::string name = "$$$Plenar_" + std::string(native ? kNative : kEmbedSource) + ".dwg";
    return (std::filesystem::path(folder.str()) / name).string();
}

std::size_t CClipboardCadReader::ExtractDrawingStream(const krt::ClipboardFormat& format, bool native,
                                                      krt::String& file)
{
    const std::string_view data = format.bytes;
    // This test is looser than the classification: called directly, the method also accepts a
    // label that merely begins with the name.
    if (!NameFollowsQuote(GetClipboardFormatLabel(format), native ? kNative : kEmbedSource))
        return data.size();
    const std::size_t start = FindSignature(data);
    if (start == std::string_view::npos)
        return data.size();
    const krt::String path = GetStreamFilePath(native);
    // With the signature at offset 512 of 2000 bytes, the file receives the last 1488.
    if (!path.IsEmpty() && WriteNewFile(path.str(), data.substr(start)))
        file = path;
    else
        file = krt::String();
    return data.size();
}

std::size_t CClipboardCadReader::GetFormatText(const krt::ClipboardFormat& format, krt::String& text)
{
    text = std::string(UpToZero(format.bytes));
    return format.bytes.size();
}

bool CClipboardCadReader::HasDrawingSignature(const krt::ClipboardFormat& format)
{
    return FindSignature(format.bytes) != std::string_view::npos;
}

bool CClipboardCadReader::HasFormatText(const krt::ClipboardFormat& format)
{
    return !UpToZero(format.bytes).empty();
}

bool CClipboardCadReader::IsForeignDescriptor(const krt::ClipboardFormat& format)
{
    if (ClassOf(format) != ClipboardFormatClass::ObjectDescriptor)
        return false;
    const std::string_view data = format.bytes;
    const auto startsAt = [](const std::u16string& text, std::size_t at, std::string_view word) {
        // The subtraction cannot wrap round, since both callers pass an offset inside the run.
        if (text.size() - at < word.size())
            return false;
        return std::equal(word.begin(), word.end(), text.begin() + static_cast<std::ptrdiff_t>(at),
                          [](char a, char16_t b) { return static_cast<char16_t>(a) == b; });
    };
    // The 16-bit texts at the offsets of one parity are the suffixes of the runs between zero units; the last
    // "AcadDocument" of a run tells, for each suffix, whether it holds one. One pass per parity.
    for (std::size_t parity = 0; parity < 2 && parity < data.size(); ++parity) {
        // Text may start at an odd byte, where the even pass would pair the wrong bytes; the
        // second pass starts at offset 1 for that.
        std::size_t at = parity;
        while (at + 1 < data.size()) {
            const std::u16string run = WideUpToZero(data.substr(at));
            std::size_t lastAcad = std::u16string::npos;
            for (std::size_t i = 0; i < run.size(); ++i)
                if (startsAt(run, i, kAcadDocument))
                    lastAcad = i;
            for (std::size_t i = 0; i < run.size(); ++i) {
                if (startsAt(run, i, kAcadDocument))
                    return true;
                const bool holdsAcad = lastAcad != std::u16string::npos && lastAcad >= i;
                if (!holdsAcad && startsAt(run, i, kForeignPrefix))
                    return true;
            }
            // Steps over the run and its zero unit: 12 units from offset 0 end at byte 24, the
            // zero fills 24 and 25, and the next run begins at 26. An empty run still advances by
            // 2, so the loop comes to an end.
            at += 2 * (run.size() + 1);
        }
    }
    return false;
}

bool CClipboardCadReader::HasForeignPath(const krt::ClipboardFormat& format)
{
    krt::String path;
    ReadForeignPath(format, path);
    return !path.IsEmpty();
}

bool IsPasteEnabled()
{
    // A default reader has no fixed formats, so this answers for the clipboard as it is at the
    // call.
    return CClipboardCadReader().IsPasteEnabled();
}
