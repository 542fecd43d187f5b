#pragma once

// What the fuzz targets share: a document like the host's, counts of what it holds, and a scratch file for
// the readers that insist on a path.
#include "platform/kit/Ref.h"
#include "platform/model/core/CoreLife.h"
#include "platform/model/data/CData.h"
#include "platform/model/data/CDrawingManager.h"
#include "platform/model/data/CDrawingType.h"
#include "platform/model/entities/CEntCollection.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <unistd.h>

namespace qor::fuzz {

// A fuzz target stops the run when an invariant fails, so that libFuzzer keeps the input.
inline void Require(bool holds, const char* what)
{
    if (!holds) {
        std::fprintf(stderr, "invariant broken: %s\n", what);
        std::abort();
    }
}

// An empty document with the host's drawing types, graphic (0) and survey (3), and one graphic drawing.
inline krt::Ref<CData> NewDocument()
{
    static const bool started = (initCore(), true);
    (void)started;
    krt::Ref<CData> data = CData::Create("fuzz", nullptr, nullptr, nullptr);
    for (std::uint32_t id : {0u, 3u}) {
        krt::Ref<CDrawingType> type = krt::Ref<CDrawingType>::Adopt(new CDrawingType(id, id ? "Rilievo" : "Grafico"));
        data->GetDrawingManager().AddDrawingType(type.get());
    }
    data->GetDrawingManager().AddDrawing(0, "Grafico", true, false, true, false);
    return data;
}

inline std::size_t CountEnts(const CData& data)
{
    CEntCollection ents;
    GetEntireEntCollection(data, ents);
    return ents.GetNoEnts();
}

template <class Iterator>
std::size_t CountItems(const CData& data)
{
    std::size_t n = 0;
    for (Iterator it(data); it.GetNext();)
        ++n;
    return n;
}

// One file of this process, rewritten for each input.
inline const std::filesystem::path& ScratchFile(std::string_view suffix)
{
    static const std::filesystem::path path =
        std::filesystem::temp_directory_path() / ("qor-fuzz-" + std::to_string(getpid()) + std::string(suffix));
    return path;
}

inline const std::filesystem::path& WriteScratch(std::string_view suffix, std::string_view bytes)
{
    const std::filesystem::path& path = ScratchFile(suffix);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    return path;
}

inline std::string_view AsText(const std::uint8_t* bytes, std::size_t size)
{
    return {reinterpret_cast<const char*>(bytes), size};
}

} // namespace qor::fuzz
