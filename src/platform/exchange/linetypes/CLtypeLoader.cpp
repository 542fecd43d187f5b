/*
 * Keeps a set of linetypes that is filled from a file, edited in memory and written back. Load
 * walks the file as pairs of a "*" header and the content line after it, parses the second into
 * dashes and adds the linetype to the set held in State. Styles named by text elements are
 * resolved during that parse, so the notifier has to be set before Load. Save writes what
 * FormatFile produces from the same set.
 */
#include "platform/exchange/linetypes/CLtypeLoader.h"

#include "platform/exchange/linetypes/CLtypeFileLines.h"
#include "platform/kit/Numbers.h"
#include "platform/model/tables/CLtype.h"
#include "platform/model/tables/CStyle.h"

#include <filesystem>

namespace qor {

namespace {

// Linetype libraries are small; anything near this size is not one.
constexpr std::size_t kMaxFileBytes = std::size_t(64) << 20;

std::filesystem::path FilePath(std::string_view path)
{
    // The char8_t view makes the path read the bytes as UTF-8 rather than in the system's narrow
    // encoding.
    return std::filesystem::path(std::u8string_view(reinterpret_cast<const char8_t*>(path.data()), path.size()));
}

} // namespace

// Neither the style table nor the notifier is owned here; both must stay valid while Load can use
// them.
struct CLtypeLoader::State
{
    explicit State(CStyleTable* table) : styles(table) {}

    CStyleTable* styles;
    IErrorNotifier* notifier = nullptr;
    CHandleObjectVectorCollection ltypes;

    CStyle* ResolveStyle(const krt::String& name) const
    {
        // The drawing's own style wins; the notifier is asked only when the table is null or lacks
        // the name.
        if (CStyle* style = styles ? styles->Find(name) : nullptr)
            return style;
        return notifier ? notifier->ResolveStyle(name) : nullptr;
    }
};

CLtypeLoader::CLtypeLoader(CStyleTable* styles) : m_state(std::make_unique<State>(styles)) {}

// Defined here because unique_ptr needs the complete State to delete it.
CLtypeLoader::~CLtypeLoader() = default;

void CLtypeLoader::SetErrorNotifier(IErrorNotifier* notifier)
{
    m_state->notifier = notifier;
}

krt::FileResult CLtypeLoader::Load(std::string_view path)
{
    m_state->ltypes.RemoveAll();
    krt::FileResult failure;
    const std::optional<std::string> bytes = krt::ReadWholeFile(FilePath(path), &failure, kMaxFileBytes);
    if (!bytes)
        return failure;

    const krt::String pathText(path);
    const LtypeStyleResolver resolve = [this](const krt::String& name) { return m_state->ResolveStyle(name); };
    // The reader only views the bytes, so they must outlive it.
    CLtypeFileLines lines(*bytes);
    while (const std::optional<krt::String> header = lines.NextHeader()) {
        const std::string_view rest = header->view().substr(1);
        const std::size_t comma = rest.find(',');
        // "*DASHED,__ __" gives the name "DASHED" and the description "__ __". Without a comma the
        // whole rest is the name and the description stays empty.
        const krt::String name(rest.substr(0, comma));
        const krt::String description(comma == std::string_view::npos ? std::string_view() : rest.substr(comma + 1));
        // Read before the name is checked, so a refusal for a missing name also reports the
        // definition's line.
        const std::optional<krt::String> pattern = lines.NextContent();
        if (!pattern)
            break; // a header at the very end has no definition
        try {
            if (name.IsEmpty()) // a linetype without a name could be neither chosen nor written back
                throw CLtypeLoaderLoadError(name, LtypeLoadError::BadSequence);
            const CLtypeComplexDashSeq dashes = ParseLtypePattern(pattern->view(), name, resolve);
            m_state->ltypes.Add(CLtype::Create(name, description, dashes, 0).get());
        } catch (const CLtypeLoaderLoadError& error) {
            if (m_state->notifier)
                m_state->notifier->OnLoadError(pathText, lines.GetLineNumber(), error.GetName(),
                                               static_cast<unsigned>(error.GetCode()));
        }
    }
    // Refused definitions do not show in the result, only through the notifier.
    return {};
}

std::string CLtypeLoader::FormatFile() const
{
    std::string text;
    for (unsigned i = 0; i < GetNoLtypes(); ++i) {
        const CLtype& ltype = *GetLtype(i);
        text += '*';
        text += ltype.GetName().view();
        text += ',';
        text += ltype.GetDescription().view();
        text += '\n';
        text += FormatLtypePattern(ltype.GetDashSeq());
        text += '\n';
    }
    return text;
}

krt::FileResult CLtypeLoader::Save(std::string_view path) const
{
    // FormatFile gives UTF-8 but the file is written in the 8-bit code page; Load takes either.
    return krt::WriteFileAtomically(FilePath(path), krt::String(FormatFile()).ToCodePage());
}

unsigned CLtypeLoader::GetNoLtypes() const
{
    return m_state->ltypes.GetNoElems();
}

CLtype* CLtypeLoader::GetLtype(unsigned index) const
{
    return m_state->ltypes.GetAs<CLtype>(index);
}

CLtype* CLtypeLoader::FindLtype(std::string_view name) const
{
    // Neither Load nor AddLtype compares names, so two entries may share one.
    for (unsigned i = 0; i < GetNoLtypes(); ++i)
        if (GetLtype(i)->GetName().EqualsIgnoreCase(name))
            return GetLtype(i);
    return nullptr;
}

void CLtypeLoader::AddLtype(CLtype* ltype)
{
    if (ltype)
        m_state->ltypes.Add(ltype);
}

void CLtypeLoader::RemoveLtype(CLtype* ltype)
{
    m_state->ltypes.Remove(ltype);
}

} // namespace qor
