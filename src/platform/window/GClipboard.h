#pragma once

#include "platform/kit/String.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace krt {

// One format on the clipboard: its name (a MIME type; plain text is named "CF_TEXT") and its raw bytes.
struct ClipboardFormat
{
    std::string name;
    std::string bytes;
};

// The system clipboard as ordered, named raw bytes: what a paste probes and what a copy puts. Plain text is
// UTF-8. Whatever is read is untrusted: the reader checks it.
class GClipboard
{
public:
    static constexpr std::string_view kText = "CF_TEXT";

    // The formats in the order the clipboard lists them.
    static std::vector<ClipboardFormat> Formats();
    static bool Has(std::string_view name);
    static std::optional<std::string> Get(std::string_view name);
    // Replaces the clipboard's contents with these formats, in this order.
    static void Set(const std::vector<ClipboardFormat>& formats);
    static void SetText(const String& text);
    static void Clear();

    // The MIME type of a format name, and back.
    static std::string MimeOf(std::string_view name);
    static std::string NameOf(std::string_view mime);
};

} // namespace krt
