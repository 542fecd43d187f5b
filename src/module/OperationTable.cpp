// The interactive commands by operation number: one row per class, with the numbers it serves and whether it
// runs transparently over the running command. A new command is one row here.
#include "commands/create/COperationArc.h"
#include "commands/create/COperationCircle.h"
#include "commands/create/COperationEditPolyline.h"
#include "commands/create/COperationHatchCreate.h"
#include "commands/create/COperationLine.h"
#include "commands/create/COperationLineParallele.h"
#include "commands/create/COperationPSQR.h"
#include "commands/create/COperationPSQR3D.h"
#include "commands/create/COperationPoint.h"
#include "commands/create/COperationPolyline2D.h"
#include "commands/create/COperationPolyline3D.h"
#include "commands/create/COperationTgTgCircle.h"
#include "commands/create/DimensionCommands.h"
#include "commands/create/RectangleCommands.h"
#include "commands/modify/COperationCopy.h"
#include "commands/modify/COperationErase.h"
#include "commands/modify/corner/COperationCima.h"
#include "commands/modify/edit/COperationEdgeEdit.h"
#include "commands/modify/explode/COperationExplode.h"
#include "commands/modify/layers/LayerCommands.h"
#include "commands/modify/mirror/COperationMirror.h"
#include "commands/modify/offset/COperationOffset.h"
#include "commands/modify/select/COperationUserSearch.h"
#include "commands/modify/settings/COperationElevation.h"
#include "commands/modify/transform/COperationScale.h"
#include "commands/modify/view/COperationPan.h"
#include "commands/modify/view/COperationZoomRealtime.h"
#include "commands/properties/COperationMatchProp.h"
#include "commands/properties/COperationProperty.h"
#include "commands/space/COperationLight.h"
#include "commands/space/UcsCommands.h"
#include "commands/space/cloud/ErasePartsCommands.h"
#include "commands/space/orbit/COperation3DOrbit.h"
#include "commands/text/AttribPlaceCommands.h"
#include "commands/text/BlockCommands.h"
#include "commands/text/COperationHatchFill.h"
#include "commands/text/EditCommands.h"
#include "commands/text/TextCommands.h"
#include "core/CQUOR.h"
#include "drawings/paste/COperationPaste.h"
#include "imagecalib/adapt2d/COperationAdapt2D.h"
#include "imagecalib/frame/COperationImageCalibraCornice.h"
#include "imagecalib/grid/COperationImageCalibraGrid.h"
#include "imagecalib/points/COperationImageCalibraPtiSparsi.h"
#include "operations/base/IOperation.h"
#include "select/filter/IEntSelectorStrategy.h"

#include <array>

namespace {

// Makes the command of a row with the arguments its constructor takes.
using Maker = krt::Ref<IOperation> (*)(CQUOR& document, long number, std::int64_t param);

// A row serves every number from first to last, both included; a command with a single number
// gives it twice. The transparent mark defaults to false, so a row that leaves it out describes a
// command that replaces the running one. Example: the row 3, 6 sends four numbers to
// COperationCircle, and the maker passes on which of them was asked for.
struct OperationRow
{
    long first;
    long last;
    Maker make;
    bool transparent = false;
};

// The numbers looked up; any other number has no class.
constexpr long kFirstNumber = -1;
// This bound is inclusive and is tested before the table is searched. A row for a higher number,
// say 159, would never be reached until this constant is raised as well.
constexpr long kLastNumber = 158;

// The attribute-definition command keeps the last definition it placed, to put the next one below it.
constexpr long kAttdefCommand = 16;

// The row maker of a command class constructed with (controller, param).
template <class Op>
krt::Ref<IOperation> Make(CQUOR& document, long, std::int64_t param)
{
    // The number is dropped here, so this maker suits a class that serves one number and needs no
    // telling which. The controller is passed on as a pointer, the form in which the operation
    // constructors take it. Each instantiation has the signature of Maker, which lets a row store
    // its address.
    return krt::MakeRef<Op>(&document, param);
}

// The row maker of a command class constructed with (controller, number).
template <class Op>
krt::Ref<IOperation> MakeNumbered(CQUOR& document, long number, std::int64_t)
{
    // The number passed on is the one asked for, not the first of the row, so a class with several
    // numbers can tell its variants apart: COperationCircle is made with 3, 4, 5, 6 or 80. The
    // param is dropped, so a caller's value does not reach these classes.
    return krt::MakeRef<Op>(&document, number);
}

// The row maker of a command class constructed with (controller, number, param).
template <class Op>
krt::Ref<IOperation> MakeNumberedWithParam(CQUOR& document, long number, std::int64_t param)
{
    // For classes that need both values. COperationUcsRotate, for one, covers a range of numbers
    // and also takes the caller's param. The argument order is fixed as controller, number, param,
    // and a class with another order would need a maker of its own.
    return krt::MakeRef<Op>(&document, number, param);
}

} // namespace

// Makes the operation for a number but does not start it; that is left to the caller. A null
// result means that the number has no class. The replace output tells the caller whether the new
// operation takes the place of the running one (true) or runs over it (false). Besides making the
// object, the call can clear the last attribute definition, so it is not a pure lookup.
krt::Ref<IOperation> CQUOR::createOperation(long number, std::int64_t param, bool& replace)
{
    // The table is a compile-time constant inside the member function, so its lambda for the idle
    // row has a member's access to the controller. The first row that contains the number wins, so
    // order matters only if ranges overlap. That is also why COperationCircle and COperationArc
    // have two rows each: 80 and 81 lie apart from 3 to 6 and 8 to 10, and one wide range would
    // swallow the numbers between.
    static constexpr std::array kOperations = {
        OperationRow{-1, -1, [](CQUOR& document, long, std::int64_t) { return document.createIdle(); }},
        OperationRow{COperationPoint::kNumber, COperationPoint::kNumber, &Make<COperationPoint>},
        OperationRow{COperationLine::kNumber, COperationLine::kNumber, &Make<COperationLine>},
        OperationRow{COperationHatchCreate::kNumber, COperationHatchCreate::kNumber, &Make<COperationHatchCreate>},
        OperationRow{COperationErase::kNumber, COperationErase::kNumber, &Make<COperationErase>},
        OperationRow{COperationCopy::kNumber, COperationCopy::kNumber, &Make<COperationCopy>},
        OperationRow{COperationMove::kNumber, COperationMove::kNumber, &Make<COperationMove>},
        OperationRow{COperationPaste::kNumber, COperationPaste::kNumber, &Make<COperationPaste>},
        OperationRow{COperationScale::kNumber, COperationScale::kNumber, &Make<COperationScale>},
        OperationRow{COperationRotate::kNumber, COperationRotate::kNumber, &Make<COperationRotate>},
        OperationRow{COperationExtend::kNumber, COperationExtend::kNumber, &Make<COperationExtend>},
        OperationRow{COperationTrim::kNumber, COperationTrim::kNumber, &Make<COperationTrim>},
        OperationRow{COperationBreak::kNumber, COperationBreak::kNumber, &Make<COperationBreak>},
        OperationRow{COperationCima::kNumber, COperationCima::kNumber, &Make<COperationCima>},
        OperationRow{COperationOffset::kNumber, COperationOffset::kNumber, &Make<COperationOffset>},
        OperationRow{COperationExplode::kNumber, COperationExplode::kNumber, &Make<COperationExplode>},
        OperationRow{COperationInvertPolyDirection::kNumber, COperationInvertPolyDirection::kNumber,
                     &Make<COperationInvertPolyDirection>},
        OperationRow{COperationFillet::kNumber, COperationFillet::kNumber, &Make<COperationFillet>},
        OperationRow{COperationElevation::kNumber, COperationElevation::kNumber, &Make<COperationElevation>},
        OperationRow{COperationMakeObjectCurLayer::kNumber, COperationMakeObjectCurLayer::kNumber,
                     &Make<COperationMakeObjectCurLayer>},
        OperationRow{COperationLayerIsolate::kNumber, COperationLayerIsolate::kNumber, &Make<COperationLayerIsolate>},
        OperationRow{COperationModifyLayerOff::kNumber, COperationModifyLayerOff::kNumber,
                     &Make<COperationModifyLayerOff>},
        OperationRow{COperationModifyLayerFreeze::kNumber, COperationModifyLayerFreeze::kNumber,
                     &Make<COperationModifyLayerFreeze>},
        OperationRow{COperationModifyLayerLock::kNumber, COperationModifyLayerLock::kNumber,
                     &Make<COperationModifyLayerLock>},
        OperationRow{COperationModifyLayerUnlock::kNumber, COperationModifyLayerUnlock::kNumber,
                     &Make<COperationModifyLayerUnlock>},
        OperationRow{COperationMirror::kNumber, COperationMirror::kNumber, &Make<COperationMirror>},
        OperationRow{COperationMirrText::kNumber, COperationMirrText::kNumber, &Make<COperationMirrText>},
        OperationRow{3, 6, &MakeNumbered<COperationCircle>},
        OperationRow{COperationTgTgCircle::kNumber, COperationTgTgCircle::kNumber, &Make<COperationTgTgCircle>},
        OperationRow{8, 10, &MakeNumbered<COperationArc>},
        OperationRow{COperationRect::kNumber, COperationRect::kNumber, &Make<COperationRect>},
        OperationRow{COperationParallelogramma::kNumber, COperationParallelogramma::kNumber,
                     &Make<COperationParallelogramma>},
        OperationRow{COperationPolyline3D::kNumber, COperationPolyline3D::kNumber, &Make<COperationPolyline3D>},
        OperationRow{COperationPan::kNumber, COperationPan::kNumber, &MakeNumbered<COperationPan>, true},
        OperationRow{COperationZoom::kNumber, COperationZoom::kNumber, &MakeNumbered<COperationZoom>, true},
        OperationRow{COperationZoomRealtime::kPanNumber, COperationZoomRealtime::kZoomNumber,
                     &MakeNumbered<COperationZoomRealtime>, true},
        OperationRow{COperationEditPolyline::kNumber, COperationEditPolyline::kNumber,
                     &MakeNumberedWithParam<COperationEditPolyline>},
        OperationRow{COperationLineParallele::kNumber, COperationLineParallele::kNumber,
                     &Make<COperationLineParallele>},
        OperationRow{COperationPolyline2D::kNumber, COperationPolyline2D::kNumber, &Make<COperationPolyline2D>},
        OperationRow{80, 80, &MakeNumbered<COperationCircle>},
        OperationRow{81, 81, &MakeNumbered<COperationArc>},
        OperationRow{COperationPSQR::kNumber, COperationPSQR::kNumber, &Make<COperationPSQR>},
        OperationRow{COperationPSQR3D::kNumber, COperationPSQR3D::kNumber, &Make<COperationPSQR3D>},
        OperationRow{COperationDimLinear::kNumber, COperationDimLinear::kNumber, &Make<COperationDimLinear>},
        OperationRow{COperationDimAligned::kNumber, COperationDimAligned::kNumber, &Make<COperationDimAligned>},
        OperationRow{COperationDimAngular::kNumber, COperationDimAngular::kNumber, &Make<COperationDimAngular>},
        OperationRow{COperationAdapt2D::kNumber, COperationAdapt2D::kNumber, &Make<COperationAdapt2D>},
        OperationRow{COperationImageCalibraGrid::kNumber, COperationImageCalibraGrid::kNumber,
                     &Make<COperationImageCalibraGrid>},
        OperationRow{COperationImageCalibraPtiSparsi::kNumber, COperationImageCalibraPtiSparsi::kNumber,
                     &Make<COperationImageCalibraPtiSparsi>},
        OperationRow{COperationImageCalibraCornice::kNumber, COperationImageCalibraCornice::kNumber,
                     &Make<COperationImageCalibraCornice>},
        // texts, blocks, attributes and fills
        OperationRow{COperationText::kNumber, COperationText::kNumber, &Make<COperationText>},
        OperationRow{COperationAttdef::kNumber, COperationAttdef::kNumber, &Make<COperationAttdef>},
        OperationRow{COperationInsert::kNumber, COperationInsert::kNumber, &Make<COperationInsert>},
        OperationRow{COperationMakeBlock::kNumber, COperationMakeBlock::kNumber, &Make<COperationMakeBlock>},
        OperationRow{COperationEditAttrib::kNumber, COperationEditAttrib::kNumber, &Make<COperationEditAttrib>},
        OperationRow{COperationHatchFill::kNumber, COperationHatchFill::kNumber, &Make<COperationHatchFill>},
        OperationRow{COperationEditHatch::kNumber, COperationEditHatch::kNumber, &Make<COperationEditHatch>},
        OperationRow{COperationMoveAttrib::kNumber, COperationMoveAttrib::kNumber, &Make<COperationMoveAttrib>},
        OperationRow{COperationRotateAttrib::kNumber, COperationRotateAttrib::kNumber, &Make<COperationRotateAttrib>},
        // properties
        OperationRow{COperationProperty::kNumber, COperationProperty::kNumber, &Make<COperationProperty>},
        OperationRow{COperationMatchProp::kNumber, COperationMatchProp::kNumber, &Make<COperationMatchProp>},
        // user coordinate systems, orbit, lights, clouds and triangulations
        OperationRow{COperationUcs3Points::kNumber, COperationUcs3Points::kNumber,
                     &MakeNumberedWithParam<COperationUcs3Points>},
        OperationRow{COperationUcsZAxis::kNumber, COperationUcsZAxis::kNumber,
                     &MakeNumberedWithParam<COperationUcsZAxis>},
        OperationRow{COperationUcsOrigin::kNumber, COperationUcsOrigin::kNumber,
                     &MakeNumberedWithParam<COperationUcsOrigin>},
        OperationRow{COperationUcsRotate::kFirstNumber, COperationUcsRotate::kLastNumber,
                     &MakeNumberedWithParam<COperationUcsRotate>},
        OperationRow{COperationUcsVertDir::kNumber, COperationUcsVertDir::kNumber,
                     &MakeNumberedWithParam<COperationUcsVertDir>},
        OperationRow{COperation3DOrbit::kNumber, COperation3DOrbit::kNumber, &MakeNumbered<COperation3DOrbit>, true},
        OperationRow{COperationLight::kNumber, COperationLight::kNumber, &MakeNumberedWithParam<COperationLight>},
        OperationRow{COperationErasePntCld::kNumber, COperationErasePntCld::kNumber,
                     &MakeNumberedWithParam<COperationErasePntCld>},
        OperationRow{COperationEraseTri::kNumber, COperationEraseTri::kNumber,
                     &MakeNumberedWithParam<COperationEraseTri>},
    };

    // Set before the first return, so that the caller reads a defined value even when no class is
    // found. Only a matching transparent row turns it to false.
    replace = true;
    // Both limits are valid numbers themselves: -1 goes on to the idle row, while -2 and 159
    // return null at once. The attribute-definition chain is left as it is on this path.
    if (number < kFirstNumber || number > kLastNumber)
        return nullptr;
    for (const OperationRow& row : kOperations) {
        // Skips a row when the number lies outside its closed range. With 9, the row 3 to 6 is
        // passed over because 9 is above 6, and the row 8 to 10 accepts it because 9 is neither
        // below 8 nor above 10.
        if (number < row.first || number > row.last)
            continue;
        // The rows for pan, zoom, realtime zoom and 3D orbit are marked transparent and give false
        // here. The value is needed straight away, since the test below leaves the
        // attribute-definition chain alone for these commands: a user can pan between two
        // definitions without losing the place of the next one.
        replace = !row.transparent;
        // The constructor runs before the chain is cleared below, so a command being built can
        // still find the last definition through the controller. The maker gets the caller's
        // number, which in a row with a range may differ from row.first.
        krt::Ref<IOperation> op = row.make(*this, number, param);
        // A replacing command ends the attribute-definition chain; a number without a class leaves it, as
        // it leaves the running command.
        if (op && replace && number != kAttdefCommand)
            SetLastAttdefInserted(nullptr);
        // The search ends at the first matching row, whatever its maker returned. The reference is
        // handed to the caller, and nothing is kept here.
        return op;
    }
    // A number within the limits can still have no row, since the numbering has gaps. The result
    // is then null with replace still true, so a caller has to test the operation before it acts
    // on replace.
    return nullptr;
}

// The counterpart of createOperation for a selection that the host drives. COperationUserSearch
// has no row in the table, so this is the way to make it, with a filter that a row maker could not
// pass on. There is no replace output, and the last attribute definition is not touched.
krt::Ref<IOperation> CQUOR::createUserOperation(long number, IEntSelectorStrategy* strategy, std::int64_t param)
{
    // Only the host's selection command is made here, over the host's filter; any other number is refused.
    if (number != COperationUserSearch::kNumber)
        return nullptr;
    // The strategy goes on as the raw pointer received, without a null test here. The number can
    // only be COperationUserSearch::kNumber at this point.
    return krt::MakeRef<COperationUserSearch>(this, strategy, number, param);
}
