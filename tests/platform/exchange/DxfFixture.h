#pragma once

#include "core/io/FaultMessages.h"
#include "platform/exchange/CACADSystemVars.h"
#include "platform/exchange/DxfEntryPoints.h"
#include "platform/kit/Ref.h"
#include "platform/model/data/CData.h"

#include <filesystem>
#include <string>

namespace qor::test {

// A logger that keeps what the reader said.
class RecordingLogger final : public IFileReaderMessageLogger
{
public:
    void OnVersion(const krt::String& version) override { this->version = version; }
    void OnProgress(std::uint32_t done, std::uint32_t total) override
    {
        lastDone = done;
        lastTotal = total;
    }
    void OnMessage(MessageKind, const krt::String& text) override { messages.push_back(text); }

    krt::String version;
    std::uint32_t lastDone = 0, lastTotal = 0;
    std::vector<krt::String> messages;
};

// A document with one graphic drawing, as the controller makes them.
krt::Ref<CData> NewDocument();
// A document holding every kind the exchange writes, with tables, blocks and two drawings.
krt::Ref<CData> DocumentWithEveryKind();
// The text a save of every entity of the document gives.
std::string SaveText(const CData& data, enumDxfVersion version, const CACADSystemVars& vars = {});
// A file of the given bytes in a fresh temporary folder.
std::filesystem::path WriteTemp(const std::string& name, std::string_view bytes);
// Loads (vars given) or imports a DXF text into the document.
bool LoadText(CData& data, std::string_view text, CFileDXFReaderErrorDesc& err, CACADSystemVars* vars = nullptr);

} // namespace qor::test
