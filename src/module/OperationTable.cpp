// The interactive commands by operation number: one row per class, with the numbers it serves and whether it
// runs transparently over the running command. A new command is one row here.
#include "commands/create/COperationHatchCreate.h"
#include "commands/create/COperationLine.h"
#include "commands/create/COperationPoint.h"
#include "commands/modify/COperationCopy.h"
#include "commands/modify/COperationErase.h"
#include "commands/modify/view/COperationPan.h"
#include "commands/modify/view/COperationZoomRealtime.h"
#include "core/CQUOR.h"
#include "operations/base/IOperation.h"
#include "select/filter/IEntSelectorStrategy.h"

#include <array>

namespace {

// Makes the command of a row with the arguments its constructor takes.
using Maker = krt::Ref<IOperation> (*)(CQUOR& document, long number, std::int64_t param);

struct OperationRow
{
    long first;
    long last;
    Maker make;
    bool transparent = false;
};

// The numbers looked up; any other number has no class.
constexpr long kFirstNumber = -1;
constexpr long kLastNumber = 158;

// The attribute-definition command keeps the last definition it placed, to put the next one below it.
constexpr long kAttdefCommand = 16;

// The row maker of a command class constructed with (controller, param).
template <class Op>
krt::Ref<IOperation> Make(CQUOR& document, long, std::int64_t param)
{
    return krt::MakeRef<Op>(&document, param);
}

// The row maker of a command class constructed with (controller, number).
template <class Op>
krt::Ref<IOperation> MakeNumbered(CQUOR& document, long number, std::int64_t)
{
    return krt::MakeRef<Op>(&document, number);
}

} // namespace

krt::Ref<IOperation> CQUOR::createOperation(long number, std::int64_t param, bool& replace)
{
    static constexpr std::array kOperations = {
        OperationRow{-1, -1, [](CQUOR& document, long, std::int64_t) { return document.createIdle(); }},
        OperationRow{COperationPoint::kNumber, COperationPoint::kNumber, &Make<COperationPoint>},
        OperationRow{COperationLine::kNumber, COperationLine::kNumber, &Make<COperationLine>},
        OperationRow{COperationHatchCreate::kNumber, COperationHatchCreate::kNumber, &Make<COperationHatchCreate>},
        OperationRow{COperationErase::kNumber, COperationErase::kNumber, &Make<COperationErase>},
        OperationRow{COperationCopy::kNumber, COperationCopy::kNumber, &Make<COperationCopy>},
        OperationRow{COperationMove::kNumber, COperationMove::kNumber, &Make<COperationMove>},
        OperationRow{COperationPan::kNumber, COperationPan::kNumber, &MakeNumbered<COperationPan>, true},
        OperationRow{COperationZoom::kNumber, COperationZoom::kNumber, &MakeNumbered<COperationZoom>, true},
        OperationRow{COperationZoomRealtime::kPanNumber, COperationZoomRealtime::kZoomNumber,
                     &MakeNumbered<COperationZoomRealtime>, true},
    };

    replace = true;
    if (number < kFirstNumber || number > kLastNumber)
        return nullptr;
    for (const OperationRow& row : kOperations) {
        if (number < row.first || number > row.last)
            continue;
        replace = !row.transparent;
        krt::Ref<IOperation> op = row.make(*this, number, param);
        // A replacing command ends the attribute-definition chain; a number without a class leaves it, as
        // it leaves the running command.
        if (op && replace && number != kAttdefCommand)
            SetLastAttdefInserted(nullptr);
        return op;
    }
    return nullptr;
}

krt::Ref<IOperation> CQUOR::createUserOperation(long number, IEntSelectorStrategy* strategy, std::int64_t param)
{
    // Only the host's selection command (49) is made here, over the host's filter; its class comes with the
    // selecting commands, and until then no number has one.
    (void)number;
    (void)strategy;
    (void)param;
    return nullptr;
}
