#pragma once
#include "platform/kit/String.h"
#include "platform/window/GClipboard.h"

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

// What a format on the clipboard is to the paste command.
enum class ClipboardFormatClass : int
{
    ObjectDescriptor = 0, // "Object Descriptor"
    ForeignPath = 1,      // the path of a drawing file, offered by another CAD program
    EmbedSource = 2,      // a drawing embedded as "Embed Source"
    Native = 3,           // a drawing embedded as "Native"
    Text = 4,             // plain text
    Other = 5,
};

// The label of a format, at most 255 characters: "CF_TEXT" for plain text, any other name between double
// quotes, and "ERROR finding format name" for a format without one.
std::string GetClipboardFormatLabel(const krt::ClipboardFormat& format);
ClipboardFormatClass ClassifyClipboardFormat(std::string_view label);

// Looks at the clipboard for drawing data another CAD program put there (the path of a drawing file, or a
// drawing embedded as "Embed Source" or "Native", which it writes to a temporary file) and for plain text.
// Each query reads the clipboard once and keeps nothing; the clipboard is never changed. Every byte read is
// untrusted: no comparison looks past the end of a format's data.
class CClipboardCadReader
{
public:
    // The formats as the clipboard lists them, read at once.
    using Formats = std::vector<krt::ClipboardFormat>;

    CClipboardCadReader() = default;
    // A reader over given formats instead of the clipboard's.
    explicit CClipboardCadReader(Formats formats) : m_formats(std::move(formats)), m_fixed(true) {}

    // A foreign path or text is there (in that order).
    bool IsPasteEnabled() const;
    // A foreign-path format names an existing file; the last such format decides.
    bool IsForeignPathPresent() const;
    // The foreign path, and the files extracted from "Embed Source" and "Native"; true when any is not empty.
    // A later path format replaces an earlier result, also by an empty one.
    bool ReadForeignDrawing(krt::String& path, krt::String& embedFile, krt::String& nativeFile) const;
    // The first text format holds non-empty text.
    bool IsTextPresent() const;
    // The text of the last text format; true when it is not empty.
    bool GetText(krt::String& text) const;

    // --- one format. Each answers the format's data size.
    // The path when the format is a foreign path whose file opens for reading; else empty.
    static std::size_t ReadForeignPath(const krt::ClipboardFormat& format, krt::String& path);
    // Writes the drawing embedded in the "Native" (native true) or "Embed Source" format, from its signature
    // on, to its temporary file and gives that file's path. Another format, or data without a signature in
    // its first 4096 bytes, leaves the path alone; a failed write removes the file and empties the path.
    static std::size_t ExtractDrawingStream(const krt::ClipboardFormat& format, bool native, krt::String& file);
    // The data as 8-bit text, up to the first zero byte.
    static std::size_t GetFormatText(const krt::ClipboardFormat& format, krt::String& text);

    // --- probes of one format
    static bool IsWideText(std::string_view data) { return data.size() >= 2 && data[1] == '\0'; }
    // The drawing signature "AC10" begins within the first 4096 bytes.
    static bool HasDrawingSignature(const krt::ClipboardFormat& format);
    static bool HasFormatText(const krt::ClipboardFormat& format);
    // An "Object Descriptor" whose 16-bit text, at some byte offset, begins with "AcadDocument", or holds no
    // "AcadDocument" and begins with "AutoCAD".
    static bool IsForeignDescriptor(const krt::ClipboardFormat& format);
    static bool HasForeignPath(const krt::ClipboardFormat& format);

    // The temporary file of a stream, in the process's private temporary folder; empty when the process has none.
    static krt::String GetStreamFilePath(bool native);

private:
    Formats Read() const;

    Formats m_formats;
    bool m_fixed = false;
};
