#include "core/api/QuorModule.h"

#include "core/CQUOR.h"
#include "core/CQuorIniFile.h"
#include "core/io/FaultMessages.h"
#include "platform/exchange/hatch/UserHatchPatterns.h"
#include "platform/exchange/linetypes/SupportFiles.h"
#include "platform/kit/GModule.h"
#include "platform/kit/IRunOnceCommand.h"
#include "platform/model/core/CoreLife.h"
#include "platform/model/entities/CHatchTypeProvider.h"
#include "platform/model/tables/CUcs.h"
#include "platform/window/MessageBox.h"
#include "prompt/cmdline/CDlgPrompt.h"
#include "resources/strings/Str.h"
#include "view/fonts/FontDC.h"
#include "view/fonts/RegisterCADFonts.h"

#include <QtCore/QDebug>

#include <array>

namespace {

// The seven predefined user coordinate systems, numbered 1 to 7 in this order; all at the origin.
struct PredefinedUcs
{
    const char* name;
    krt::geom::VECTOR_3D xAxis;
    krt::geom::VECTOR_3D yAxis;
};
const std::array<PredefinedUcs, 7> kPredefined{{
    {"World", {1, 0, 0}, {0, 1, 0}},
    {"Top", {1, 0, 0}, {0, 1, 0}},
    {"Bottom", {-1, 0, 0}, {0, 1, 0}},
    {"Left", {0, -1, 0}, {0, 0, 1}},
    {"Right", {0, 1, 0}, {0, 0, 1}},
    {"Front", {1, 0, 0}, {0, 0, 1}},
    {"Back", {-1, 0, 0}, {0, 0, 1}},
}};
// The order in which they are made and released.
constexpr std::array<std::size_t, 7> kCreationOrder{0, 1, 2, 5, 6, 3, 4};

std::array<krt::Ref<qor::CUcs>, 7>& Predefined()
{
    static std::array<krt::Ref<qor::CUcs>, 7> ucs;
    return ucs;
}

// The heavier start-up, run once by the kit before the first document: settings file, core, fonts, UCSs.
class CInitQUORRunOnceCommand final : public krt::IRunOnceCommand
{
public:
    void Run() override
    {
        const CQuorIniFile ini;
        qor::initCore();
        view::OpenFontDC();
        view::RegisterCADFonts();
        LoadUserHatches();
        for (std::size_t index : kCreationOrder) {
            const PredefinedUcs& ucs = kPredefined[index];
            Predefined()[index] = qor::CUcs::Create(ucs.name, krt::geom::PNT_3D::Origin, ucs.xAxis, ucs.yAxis);
        }
    }

private:
    // The user's own patterns come from the ".pat" files of the "Support" folder; a bad one is skipped, and
    // its file and line are told to the user in one message (and on the host's log).
    static void LoadUserHatches()
    {
        const krt::String folder = qor::GetSpecialFolderSubDirPath(1, "Support");
        const std::u8string_view text(reinterpret_cast<const char8_t*>(folder.view().data()), folder.view().size());
        const std::vector<qor::UserHatchFault> faults =
            qor::LoadUserHatchPatterns(std::filesystem::path(text), qor::CHatchTypeProvider::GetInstance());
        if (faults.empty())
            return;
        std::string report;
        for (const qor::UserHatchFault& fault : faults) {
            const krt::String message = qor::FaultMessage(fault);
            qWarning().noquote() << QString::fromUtf8(message.view().data(),
                                                      static_cast<qsizetype>(message.view().size()));
            if (!report.empty())
                report += '\n';
            report += message.view();
        }
        krt::MessageBox(nullptr, krt::String(report), qor::LoadStr(qor::Str::HatchPatternLoadTitle),
                        krt::mb::Ok | krt::mb::IconWarning);
    }
};

} // namespace

void InitQUORModule()
{
    krt::RegisterForRunOnce(std::make_unique<CInitQUORRunOnceCommand>());
}

void freeQUOR()
{
    CCoolDialogBarCommands::DestroyDynamicInput();
    CQUOR::shutDown();
    view::CloseFontDC();
    for (std::size_t index : kCreationOrder)
        Predefined()[index].reset();
    qor::shutdownCore();
}

krt::GModule& GetQUORModule()
{
    return krt::GModule::Library();
}

const qor::CUcs* GetPredefinedUcs(unsigned index)
{
    if (index < 1 || index > kPredefined.size())
        return nullptr;
    return Predefined()[index - 1].get();
}

unsigned GetPredefinedUcs(const qor::CUcs* ucs)
{
    if (!ucs)
        return 0;
    for (std::size_t i = 0; i < Predefined().size(); ++i)
        if (Predefined()[i].get() == ucs)
            return static_cast<unsigned>(i + 1);
    return 0;
}
