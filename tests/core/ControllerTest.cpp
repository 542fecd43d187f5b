/*
 * Drives a document that has no view through its public functions and checks the state it keeps:
 * settings, event sinks, the current coordinate system, user types, snaps, selection and created
 * entities. Most cases change something through the controller or its variables and read it back
 * through another function. The registry of current documents is tested with listeners that record
 * their calls. Dialogs are answered by handlers installed for a scope, so nothing waits for a
 * user. Cases that run several steps on one document depend on their order, since later steps see
 * what earlier ones left.
 */
#include "ControllerFixture.h"
#include "core/CQUORMetaClass.h"
#include "core/CQUORVars.h"
#include "core/CSystemVars.h"
#include "core/api/DocumentApi.h"
#include "core/api/DocumentSettings.h"
#include "core/api/EntityCreation.h"
#include "core/api/PickZoomSelect.h"
#include "core/api/QuorModule.h"
#include "dialogs/common/CGetStringDialog.h"
#include "dialogs/common/CQUORColorDialog.h"
#include "operations/base/IOperation.h"
#include "platform/model/data/CData.h"
#include "platform/model/entities/CEntCircle.h"
#include "platform/model/entities/CEntDimension.h"
#include "platform/model/entities/CEntLine.h"
#include "platform/model/entities/CEntPnt.h"
#include "platform/model/entities/CEntPntCld.h"
#include "platform/model/entities/CEntText.h"
#include "platform/model/tables/CBlock.h"
#include "platform/model/tables/CLayer.h"
#include "platform/model/tables/CUcs.h"
#include "platform/model/tables/TEXT_3D.h"
#include "platform/model/tables/TableFunctions.h"
#include "platform/window/ModalSeam.h"
#include "select/iter/CSelectedEntTable.h"
#include "support/QtApplication.h"

#include <QtWidgets/QLineEdit>

#include <functional>
#include <vector>

namespace {

using Controller = Document;

TEST_F(Controller, ANewDocumentWithoutViews)
{
    EXPECT_EQ(quor->GetData()->GetName(), "Grafica");
    EXPECT_EQ(CQUOR::GetNoQUORs(), 1u);
    EXPECT_EQ(CQUOR::GetQUOR(0), quor.get());
    EXPECT_TRUE(quor->isCurOpDefault());
    EXPECT_FALSE(quor->HasOperationSuspended());
    EXPECT_EQ(quor->GetActiveView(), nullptr);
    // The odd start value shows that a failed query leaves the caller's point untouched.
    krt::geom::PNT_3D point{7, 7, 7};
    EXPECT_FALSE(quor->GetLastDraw(point));
    EXPECT_EQ(point, (krt::geom::PNT_3D{7, 7, 7}));
    quor->SetLastDraw({1, 2, 3});
    EXPECT_TRUE(quor->GetLastDraw(point));
    EXPECT_EQ(point, (krt::geom::PNT_3D{1, 2, 3}));
    // The World system is current from the start.
    EXPECT_EQ(GetCurUcs(*quor), GetPredefinedUcs(1u));
    EXPECT_EQ(quor->GetVars().GetCurUcsName(), "World");

    // Undo with only the default operation leaves it running.
    quor->stopExecute();
    EXPECT_TRUE(quor->isCurOpDefault());
    // Closing the document also takes it off the static list. TearDown then resets a pointer that
    // is already empty.
    quor.reset();
    EXPECT_EQ(CQUOR::GetNoQUORs(), 0u);
}

TEST_F(Controller, SinkWithoutViewIsTheCurrentOneAndNullRestoresTheDefault)
{
    IEventNotify host;
    EXPECT_EQ(&quor->GetEventNotify(), &sink);
    quor->SetEventNotify(&host);
    EXPECT_EQ(&quor->GetEventNotify(), &host);
    // Null brings back the sink given at creation. It also matters for lifetime: host ends with
    // this test body, while the document is closed later, in TearDown.
    quor->SetEventNotify(nullptr);
    EXPECT_EQ(&quor->GetEventNotify(), &sink);
}

TEST_F(Controller, SinkDefaultsLetEverythingThrough)
{
    krt::geom::RECT_2D clip;
    EXPECT_TRUE(sink.OnLButtonDown(nullptr, nullptr, 0, {}));
    EXPECT_TRUE(sink.OnPaint(nullptr, nullptr));
    EXPECT_FALSE(sink.OnQueryClipRect(nullptr, clip));
    EXPECT_EQ(sink.GetDetailsZoomFactor(), 1.0);
    // The point is never added to the drawing; the sink is asked directly about an entity that
    // only this reference holds.
    const krt::Ref<qor::CEntPnt> point = CreateEntPnt(*quor, {0, 0, 0});
    IOperation& op = *quor->GetActiveOperation();
    EXPECT_TRUE(sink.entityCreate(op, *point));
    EXPECT_TRUE(sink.entityDelete(op, *point));
    EXPECT_TRUE(sink.OnAcceptPoint(op, 1, 2, 3));
}

TEST_F(Controller, SettingsAnnounceTheirIdsAlwaysOrOnChange)
{
    struct Case
    {
        std::function<void(CQUORVars&)> set;
        VarId id;
        bool always; // announced although the value does not change
    };
    // The rows share one document and run in order. Elevation appears twice for that reason:
    // writing back its present value must stay silent, while writing 3.0 afterwards must be heard.
    const std::vector<Case> cases{
        {[](CQUORVars& v) { v.SetThickness(v.GetThickness()); }, VarId::Thickness, true},
        {[](CQUORVars& v) { v.SetPLineWid(v.GetPLineWid()); }, VarId::PLineWidth, true},
        {[](CQUORVars& v) { v.SetOrtho(v.IsOrtho()); }, VarId::Ortho, true},
        {[](CQUORVars& v) { v.SetPLineGen(v.IsPLineGen()); }, VarId::PLineGen, true},
        {[](CQUORVars& v) { v.SetAxisNames("X", "Y", "Z"); }, VarId::AxisNames, true},
        {[](CQUORVars& v) { v.SetUnitFormat(7); }, VarId::UnitSystem, true},
        {[](CQUORVars& v) { v.SetAngDir(v.GetAngDir()); }, VarId::AngleSystem, true},
        {[](CQUORVars& v) { v.SetCurUcs(GetPredefinedUcs(2u)); }, VarId::CurrentUcs, true},
        {[](CQUORVars& v) { v.SetElevation(v.GetElevation()); }, VarId::Elevation, false},
        {[](CQUORVars& v) { v.SetLtypeScale(v.GetLtypeScale()); }, VarId::LtypeScale, false},
        {[](CQUORVars& v) { v.SetLims(v.GetLims()); }, VarId::Limits, false},
        {[](CQUORVars& v) { v.SetDeltaPick(v.GetDeltaPick()); }, VarId::DeltaPick, false},
        {[](CQUORVars& v) { v.SetClrGrphWndBkGrnd(v.GetClrGrphWndBkGrnd()); }, VarId::BackgroundColour, false},
        {[](CQUORVars& v) { v.SetPolyDir(false, 5, 20); }, VarId::PolyDirMarks, false},
        {[](CQUORVars& v) { v.SetElevation(3.0); }, VarId::Elevation, true},
        {[](CQUORVars& v) { v.SetCrossDim(33); }, VarId::CrossHairSize, true},
        {[](CQUORVars& v) { v.DisactivateMinTextHeight(); }, VarId::MinTextHeight, true},
        {[](CQUORVars& v) { v.SetClrGrid(krt::GColor(1, 2, 3)); }, VarId::GridColour, true},
    };
    for (const Case& c : cases) {
        // A new listener for each row keeps ids announced by earlier rows out of the check. Other
        // ids may be heard as well; just the one named in the row is tested.
        VarIds heard(*quor->GetQuorSourceEvent());
        c.set(quor->GetVars());
        EXPECT_EQ(heard.ids.contains(static_cast<std::uint32_t>(c.id)), c.always) << static_cast<unsigned>(c.id);
    }
    EXPECT_EQ(quor->GetVars().GetUnitPrecision(), 6u);
    // Switching the minimum text height off stores a very large limit rather than zero.
    EXPECT_EQ(quor->GetVars().GetMinTextHeight(), 100000u);
}

TEST_F(Controller, AngleSystemFallsBackToDegreesFromEast)
{
    CQUORVars& vars = quor->GetVars();
    // Format 1 is not accepted, and the fallback takes the whole system with it: the direction 1.0
    // and the clockwise flag passed along are dropped too.
    vars.SetAngleSystem(1, 1.0, true);
    EXPECT_EQ(vars.GetAngFormat(), 0);
    EXPECT_EQ(vars.GetAngDir(), 0.0);
    EXPECT_FALSE(vars.IsAngClockWise());
    vars.SetAngleSystem(2, 0.5, true);
    // Format 2 is accepted, and changing the sense of rotation afterwards leaves the format and
    // the direction 0.5 alone.
    vars.SetAngClockWise(false);
    EXPECT_EQ(vars.GetAngFormat(), 2);
    EXPECT_EQ(vars.GetAngDir(), 0.5);
}

TEST_F(Controller, AClosingDocumentSeedsTheNextUnlessToldNotTo)
{
    const auto reopen = [&] {
        // The separate reset is needed. The argument of the next reset is evaluated before the old
        // document is deleted, so without this line the new document would be created before the
        // old one had passed on its settings.
        quor.reset();
        quor.reset(CreateQUOR(&transactions, &sink, nullptr, nullptr, nullptr, false));
        return GetCrossDim(*quor);
    };
    SetCrossDim(*quor, 33);
    EXPECT_EQ(reopen(), 33u);
    SetCrossDim(*quor, 44);
    // The 44 is lost with this document, so the next one starts from the 33 that the first one
    // left.
    quor->DontSaveQuorVars();
    EXPECT_EQ(reopen(), 33u);
}

TEST_F(Controller, PaletteFollowsTheBackground)
{
    CQUORVars& vars = quor->GetVars();
    // Indices outside 1 to 255 fall back to colour 1; for pens, index 0 even gives the very same
    // object as index 1.
    for (long index : {0L, 256L, -4L})
        EXPECT_EQ(vars.GetClrNo(index), vars.GetClrNo(1));
    EXPECT_EQ(&vars.GetPenNo(0), &vars.GetPenNo(1));
    // The application's palette is the reference for all three backgrounds below; colour i is
    // stored at position i - 1.
    std::vector<krt::GColor> application;
    for (long i = 1; i < 256; ++i)
        application.push_back(GetSysClrNo(i));

    // On white, colour 7 alone turns black and the other 254 stay as the application has them.
    vars.SetClrGrphWndBkGrnd(krt::GColor(255, 255, 255));
    for (long i = 1; i < 256; ++i)
        EXPECT_EQ(vars.GetClrNo(i), i == 7 ? krt::GColor(0, 0, 0) : application[static_cast<std::size_t>(i - 1)]);
    EXPECT_EQ(vars.GetClrImpCrossHair(), krt::GColor(0, 0, 0));

    vars.SetClrGrphWndBkGrnd(krt::GColor(10, 10, 10));
    for (long i = 1; i < 256; ++i) {
        const krt::GColor c = vars.GetClrNo(i);
        const int dr = c.Red() - 10, dg = c.Green() - 10, db = c.Blue() - 10;
        // Squared distances spare the root. A colour of (10, 10, 18) would give 64 and fail, (10,
        // 10, 19) gives 81 and just passes.
        EXPECT_GE(dr * dr + dg * dg + db * db, 9 * 9) << i; // pushed away or flipped, never left beside it
    }
    // Back on black the palette equals the application's again, so the shifts made for the former
    // backgrounds must not accumulate: each one starts from the application's colours.
    vars.SetClrGrphWndBkGrnd(krt::GColor(0, 0, 0));
    for (long i = 1; i < 256; ++i)
        EXPECT_EQ(vars.GetClrNo(i), application[static_cast<std::size_t>(i - 1)]);
}

// Records what the registry reports and can unregister itself from inside the callback, which
// makes the registry cope with a list that changes while it is notifying.
class Listener : public INotifierCadChange
{
public:
    void OnCurrentCadChange(CQUOR* document, bool active, bool closing) override
    {
        // Recorded before leaving, so the call during which a listener unregisters still counts.
        calls.push_back({document, active, closing});
        if (leaveOnCall)
            CQUORMetaClass::GetInstance().Unregister(this);
    }
    void OnCurrentOperationChange(CQUOR*) override { ++operationChanges; }
    struct Call
    {
        CQUOR* document;
        bool active;
        bool closing;
        bool operator==(const Call&) const = default;
    };
    std::vector<Call> calls;
    int operationChanges = 0;
    bool leaveOnCall = false;
};

TEST_F(Controller, RegistryPassesOnlyChangesOfTheCurrentDocument)
{
    CQUORMetaClass& registry = CQUORMetaClass::GetInstance();
    Listener stays, leaves;
    leaves.leaveOnCall = true;
    registry.Register(&stays);
    registry.Register(&leaves);
    CQUOR* d = quor.get();
    registry.NotifyCurrentCadChange(d, true, false);
    registry.NotifyCurrentCadChange(d, true, false); // already current: nothing
    EXPECT_EQ(CQUORMetaClass::GetCurrentDocument(), d);
    registry.NotifyCurrentCadChange(nullptr, false, false); // not current: nothing
    registry.NotifyCurrentCadChange(d, false, true);
    EXPECT_EQ(CQUORMetaClass::GetCurrentDocument(), nullptr);
    registry.NotifyCurrentCadChange(d, true, true); // not current, closing: told, none current
    EXPECT_EQ(CQUORMetaClass::GetCurrentDocument(), nullptr);
    // Five notifications give three calls. The repeated activation and the deactivation of a
    // document that is not current are swallowed.
    const std::vector<Listener::Call> expected{{d, true, false}, {d, false, true}, {d, true, true}};
    EXPECT_EQ(stays.calls, expected);
    EXPECT_EQ(leaves.calls, (std::vector<Listener::Call>{{d, true, false}}));
    registry.NotifyCurrentOperationChange(d);
    EXPECT_EQ(stays.operationChanges, 1);
    EXPECT_EQ(leaves.operationChanges, 0);
    // The listener lives on the stack and the registry lasts until TearDown, so it must be taken
    // off here. The other one removed itself at its first call.
    registry.Unregister(&stays);
}

TEST_F(Controller, UserTypesSnapNamesAndTheirBounds)
{
    EXPECT_EQ(quor->RegisterUserType("A"), 23);
    EXPECT_EQ(quor->RegisterUserType("B"), 24);
    // A freed code is given out again: "C" receives 23. Registering "B" a second time returns its
    // existing 24 instead of a new code.
    quor->RemoveUserType(23);
    EXPECT_EQ(quor->RegisterUserType("C"), 23);
    EXPECT_EQ(quor->RegisterUserType("B"), 24);
    // The count is the highest code plus one, 24 + 1, and so includes codes without a description.
    EXPECT_EQ(quor->GetNoAllEntsTypes(), 25);
    EXPECT_EQ(quor->GetRegisteredDesc(3), "Cerchio");
    EXPECT_EQ(quor->GetRegisteredDesc(20), "Immagine");
    EXPECT_EQ(quor->GetRegisteredDesc(24), "B");
    // 9, 21 and 22 lie inside the range but have no description, 25 is the first code past the
    // end, and negative codes must not be used as an index.
    for (int code : {9, 21, 22, 25, 1000, -1, -100})
        EXPECT_EQ(quor->GetRegisteredDesc(code), "") << code;

    EXPECT_EQ(GetOSnapName(4), "Intersezione apparente");
    EXPECT_EQ(GetOSnapName(11), "Vicino");
    for (std::uint32_t kind : {0u, 12u, 0xFFFFFFFFu})
        EXPECT_EQ(GetOSnapName(kind), "") << kind;
}

TEST_F(Controller, RunningSnapMasks)
{
    // Certain bits exclude the others: 0x18 is 0x10 with 0x8, and only 0x10 survives. This is not
    // a general rule that the highest bit wins, as 0x3 keeps both its bits below.
    EXPECT_EQ(CQUOR::PurifySnapMask(0x18), 0x10u);
    EXPECT_EQ(CQUOR::PurifySnapMask(0x8000001), 0x8000000u);
    EXPECT_EQ(CQUOR::PurifySnapMask(0x10005), 0x10000u);
    quor->SetOSnapper(true, 0x20000);
    EXPECT_EQ(quor->GetOSnapperMask(), 0x20000u);
    EXPECT_EQ(quor->GetOSnapper(), nullptr);
    // This value is not kept in the mask, which reads 0; it shows up as a snapper object instead.
    // With 0x20000 it was the other way round, a mask and no object.
    quor->SetOSnapper(true, 0x8000000);
    EXPECT_EQ(quor->GetOSnapperMask(), 0u);
    EXPECT_NE(quor->GetOSnapper(), nullptr);
    EXPECT_EQ(GetActiveSnapMask(*quor), 0u);
    // Ordinary bits take over from the snapper set just before, and the active mask is no longer
    // 0.
    quor->SetOSnapper(true, 0x3);
    EXPECT_EQ(GetActiveSnapMask(*quor), 3u);
}

TEST_F(Controller, PredefinedUserCoordinateSystems)
{
    // World and Top are two distinct objects with equal axes, so they have to be told apart by
    // pointer or name, not by geometry.
    const qor::CUcs* world = GetPredefinedUcs(1u);
    const qor::CUcs* top = GetPredefinedUcs(2u);
    ASSERT_TRUE(world && top);
    EXPECT_NE(world, top);
    EXPECT_EQ(world->GetRefSys(), top->GetRefSys());
    const char* names[] = {"World", "Top", "Bottom", "Left", "Right", "Front", "Back"};
    for (unsigned i = 1; i <= 7; ++i) {
        EXPECT_EQ(GetPredefinedUcs(i)->GetName(), names[i - 1]);
        // The overloads are inverse to each other: a number gives the system, and the pointer
        // gives the number back. Numbers start at 1, whereas the name array starts at 0.
        EXPECT_EQ(GetPredefinedUcs(GetPredefinedUcs(i)), i);
    }
    // The suffix is needed because a plain 0 converts equally well to a null pointer, and there is
    // an overload taking a pointer. 0 is also the answer for a null system.
    EXPECT_EQ(GetPredefinedUcs(0u), nullptr);
    EXPECT_EQ(GetPredefinedUcs(8u), nullptr);
    EXPECT_EQ(GetPredefinedUcs(static_cast<const qor::CUcs*>(nullptr)), 0u);
    SetFrontUcs(*quor);
    EXPECT_EQ(GetCurUcsRefSys(*quor).GetZAxis(), (krt::geom::VECTOR_3D{0, -1, 0}));
}

TEST_F(Controller, CreationFollowsTheUserCoordinateSystemAndThickness)
{
    const krt::geom::CIRCLE_3D circle{{0, 0, 0}, 1.0};
    const krt::geom::LINE_3D line{{0, 0, 0}, {1, 0, 0}};
    const krt::geom::VECTOR_3D worldZ = krt::geom::VECTOR_3D::VctZAxis;
    EXPECT_EQ(CreateEntCircle(*quor, circle)->GetExtrusion(), worldZ);
    SetFrontUcs(*quor);
    const krt::geom::VECTOR_3D frontZ = GetCurUcsRefSys(*quor).GetZAxis();
    // A circle lies in a plane, so it takes the Z axis of the current system even with no
    // thickness.
    const krt::Ref<qor::CEntCircle> rotated = CreateEntCircle(*quor, circle);
    EXPECT_EQ(rotated->GetExtrusion(), frontZ);
    EXPECT_EQ(rotated->GetThickness(), 0.0);
    // A line without thickness keeps the world Z axis. Once the thickness is 2.0 there is
    // something to extrude, and the same line takes the Z axis of the front system.
    EXPECT_EQ(CreateEntLine(*quor, line)->GetExtrusion(), worldZ);
    SetThickness(*quor, 2.0);
    const krt::Ref<qor::CEntLine> thick = CreateEntLine(*quor, line);
    EXPECT_EQ(thick->GetExtrusion(), frontZ);
    EXPECT_EQ(thick->GetThickness(), 2.0);
    // Construction geometry follows the coordinate system but ignores the current thickness of 2.0
    // and always gets the continuous line type.
    const krt::Ref<qor::CEntCircle> construction = CreateConstructionEntCircle(*quor, circle);
    EXPECT_EQ(construction->GetExtrusion(), frontZ);
    EXPECT_EQ(construction->GetThickness(), 0.0);
    EXPECT_EQ(construction->GetLtype(), qor::GetLtypeContinuous(*quor->GetData()));

    SetCurColor(*quor, 3);
    // A point cloud is created by layer, in colour and line width, although the current colour has
    // just been set to 3.
    const krt::Ref<qor::CEntPntCld> cloud = CreateEntPntCld(*quor, nullptr);
    ASSERT_TRUE(cloud);
    EXPECT_EQ(cloud->GetColor(), qor::color::ByLayer);
    EXPECT_EQ(cloud->GetLineWidth(), qor::lwByLayer);
    EXPECT_FALSE(CanEraseEnt(nullptr));
    EXPECT_TRUE(CanEraseEnt(cloud.get()));
}

TEST_F(Controller, DimensionOverridesItsScaleAndTextPlacement)
{
    qor::CLayer* layer = GetCurLayer(*quor);
    qor::CLtype* ltype = GetCurLtype(*quor);
    const short colour = GetCurColor(*quor);
    const qor::enumLineWidth width = GetCurLineWidth(*quor);
    // Measures along X from the origin, with the third point halfway and 3 units up, so that the
    // length and the style are all that differ between the dimensions compared.
    const auto aligned = [&](double length, const TDimCreationStyle& style) {
        return CreateEntDimAligned(*quor, layer, ltype, colour, width, {0, 0, 0}, {length, 0, 0}, {length / 2, 3, 0},
                                   style);
    };

    const krt::Ref<qor::CEntDimensionAligned> plain = aligned(1000.0, {});
    ASSERT_TRUE(plain);
    EXPECT_EQ(plain->GetOverriddenFields(), 0u);

    TDimCreationStyle scaled;
    scaled.override = true;
    scaled.overrideValue = 100.0;
    // The flag acts in reverse on the stored style: true gives placeTextManually 0, and false,
    // tried at the end, gives 1.
    scaled.overrideFlag = true;
    const krt::Ref<qor::CEntDimensionAligned> surveyed = aligned(10.0, scaled);
    ASSERT_TRUE(surveyed);
    // The text shows the measured length times this scale: 10 x 100 reads like the unscaled 1000 x
    // 1.
    EXPECT_EQ(surveyed->GetDimStyle().GetData().linearScale, 100.0);
    EXPECT_EQ(surveyed->GetDimStyle().GetData().placeTextManually, 0);
    EXPECT_NE(surveyed->GetOverriddenFields(), 0u);
    // Ten units at a hundred read as a thousand at one.
    EXPECT_EQ(surveyed->GetDisplayText(), plain->GetDisplayText());

    scaled.overrideFlag = false;
    EXPECT_EQ(aligned(10.0, scaled)->GetDimStyle().GetData().placeTextManually, 1);
}

TEST_F(Controller, ResetDrawingEmptiesTheDrawingAndForgetsWhatWent)
{
    qor::CData& data = *quor->GetData();
    // Everything prepared from here to the reset is something the document remembers by pointer or
    // as its current choice: the selection, the last block and attribute definition, the isolated
    // and current layers, and a named coordinate system. Any of these left behind would refer to
    // an object that is gone from the drawing.
    const krt::Ref<qor::CEntPnt> point = CreateEntPnt(*quor, {1, 1, 0});
    qor::AddEnt(data, point.get());
    DoSelectEnt(*quor, point.get());
    qor::CBlock* block = qor::AddNewBlock(data, "pozzetto");
    qor::CLayer* layer = qor::AddNewLayer(data, "rilievo");
    quor->SetLastBlockInserted(block);
    const krt::Ref<qor::CEntAttdef> attdef = CreateEntAttdef(*quor, qor::TEXT_3D{}, "QUOTA", "Quota", 0);
    qor::AddEnt(data, attdef.get());
    quor->SetLastAttdefInserted(attdef.get());
    quor->SetIsolatedLayers({layer});
    SetCurLayer(*quor, layer);
    AddCurUcs(*quor, "mio");

    ResetDrawing(*quor);
    qor::CEntCollection all;
    qor::GetEntireEntCollection(data, all);
    EXPECT_TRUE(all.IsEmpty());
    EXPECT_EQ(GetNoSelectedEnts(*quor), 0u);
    EXPECT_EQ(quor->GetLastBlockInserted(), nullptr);
    EXPECT_EQ(quor->GetLastAttdefInserted(), nullptr);
    EXPECT_TRUE(quor->GetIsolatedLayers().empty());
    // The current layer cannot become null, so it falls back to layer 0; likewise the current
    // system returns to World.
    EXPECT_EQ(GetCurLayer(*quor), qor::GetLayer0(data));
    EXPECT_EQ(qor::FindUcs(data, "mio"), nullptr);
    EXPECT_EQ(GetCurUcs(*quor), GetPredefinedUcs(1u));
}

TEST_F(Controller, RemovedSelectedEntityLeavesTheSelectionQuietly)
{
    qor::CData& data = *quor->GetData();
    const krt::Ref<qor::CEntPnt> point = CreateEntPnt(*quor, {1, 1, 0});
    qor::AddEnt(data, point.get());
    NtfySelectedEnt(*quor, point.get());
    EXPECT_TRUE(point->IsSelected());
    // The entity is removed through its own table, without any call to deselect it. The local
    // reference keeps it alive, so its flag can still be read afterwards.
    point->GetEntTable()->Remove(point.get());
    EXPECT_FALSE(point->IsSelected());
    EXPECT_EQ(GetNoSelectedEnts(*quor), 0u);
}

TEST_F(Controller, TheStringAndColourEntriesWriteOnlyWhatWasChosen)
{
    using krt::ModalRequest;
    using krt::ModalSeam;
    krt::String value = "P1";
    const auto answerString = [&](const QString& typed, int code) {
        // The handler runs after answerString has returned, so the text and the code are captured
        // by value; references to the parameters would dangle.
        return ModalSeam::Scope([typed, code](ModalRequest& request) {
            auto& dialog = static_cast<CGetStringDialog&>(*request.widget);
            EXPECT_EQ(request.caption, "Nome");
            auto* edit = dynamic_cast<QLineEdit*>(dialog.Control(CGetStringDialog::kEdit));
            EXPECT_EQ(edit->selectedText(), edit->text()); // the current value, all selected
            edit->setText(typed);
            return code;
        });
    };
    {
        // Each block ends the life of its handler before the next one is installed.
        const auto seam = answerString("P2", krt::id::Ok);
        EXPECT_TRUE(DlgGetString(nullptr, "Nome", "Punto:", value));
        EXPECT_EQ(value, "P2");
    }
    {
        const auto seam = answerString("", krt::id::Ok); // an emptied field keeps the value
        EXPECT_TRUE(DlgGetString(nullptr, "Nome", "Punto:", value));
        EXPECT_EQ(value, "P2");
    }
    {
        // The typed text is discarded on cancel, and the value from the first answer remains.
        const auto seam = answerString("P3", krt::id::Cancel);
        EXPECT_FALSE(DlgGetString(nullptr, "Nome", "Punto:", value));
        EXPECT_EQ(value, "P2");
    }

    std::vector<short> shown;
    // -1 makes the handler leave the dialog's colour as it was at opening.
    short choose = -1;
    int code = krt::id::Ok;
    // This handler serves all three calls below. It captures by reference, so the test steers it
    // by changing choose and code between them.
    const ModalSeam::Scope seam([&](ModalRequest& request) {
        auto& dialog = static_cast<CQUORColorDialog&>(*request.widget);
        shown.push_back(dialog.GetColor());
        if (choose >= 0)
            dialog.SetColor(choose);
        return code;
    });
    krt::CPolyValue out;
    EXPECT_TRUE(ShowColorDlg(*quor, nullptr, krt::CPolyValue(), out)); // no colour chosen: none written
    EXPECT_TRUE(out.IsEmpty());
    choose = 3;
    EXPECT_TRUE(ShowColorDlg(*quor, nullptr, krt::CPolyValue(std::int32_t{5}), out));
    EXPECT_EQ(out.GetInt32Value(), 3);
    code = krt::id::Cancel;
    // A new value, since out already holds 3 and could not show that a cancelled dialog writes
    // nothing.
    krt::CPolyValue untouched;
    EXPECT_FALSE(ShowColorDlg(*quor, nullptr, krt::CPolyValue(std::int32_t{5}), untouched));
    EXPECT_TRUE(untouched.IsEmpty());
    // Noted before the handler sets a colour, these are the starting colours: an empty input opens
    // as -1, and 5 opens as 5.
    EXPECT_EQ(shown, (std::vector<short>{-1, 5, 5}));
}

TEST_F(Controller, RealColourOfAnEntity)
{
    qor::CData& data = *quor->GetData();
    qor::CLayer* layer = qor::AddNewLayer(data, "rilievo");
    layer->SetColor(4);
    const krt::Ref<qor::CEntPnt> point = CreateEntPnt(*quor, {1, 1, 0});
    qor::AddEnt(data, point.get());
    point->SetLayer(layer);
    struct Case
    {
        std::int16_t colour;
        short drawn;
    };
    // By layer resolves to the layer's 4, by block to 7 as the point is in no block, and an
    // explicit 2 is used as it is.
    for (const Case& c : {Case{qor::color::ByLayer, 4}, Case{qor::color::ByBlock, 7}, Case{2, 2}}) {
        point->SetColor(c.colour);
        EXPECT_EQ(GetRealColorOfEnt(*point), c.drawn) << c.colour;
    }
}

TEST_F(Controller, ExtentsAreTheProjectedRegionsOfEveryEntity)
{
    qor::CData& data = *quor->GetData();
    const krt::geom::CProjSys plan;
    EXPECT_FALSE(GetExtentBdry(*quor, plan, nullptr).validRegion()); // nothing drawn
    // A large offset, as in survey coordinates; the corners are still compared exactly, so the
    // extents may carry neither rounding nor a margin.
    const double north = 5'000'000.0;
    qor::AddEnt(data, CreateEntPnt(*quor, {1, north + 2, 0}).get());
    // The ends run from high to low in X and in height, so the region has to order them itself. X
    // spans 1 to 5, from the point and the line's start; Y spans north - 3 to north + 2.
    qor::AddEnt(data, CreateEntLine(*quor, krt::geom::LINE_3D{{5, north - 3, 7}, {4, north, -2}}).get());
    const krt::geom::RECT_2D top = GetExtentBdry(*quor, plan, nullptr);
    EXPECT_EQ(top.minPnt(), (krt::geom::PNT_2D{1, north - 3}));
    EXPECT_EQ(top.maxPnt(), (krt::geom::PNT_2D{5, north + 2}));
    // Looking north: x stays, the heights become y.
    const krt::geom::CProjSys front({0, 0, 0}, {1, 0, 0}, {0, 0, 1});
    const krt::geom::RECT_2D side = GetExtentBdry(*quor, front, nullptr);
    EXPECT_EQ(side.minPnt(), (krt::geom::PNT_2D{1, -2}));
    EXPECT_EQ(side.maxPnt(), (krt::geom::PNT_2D{5, 7}));
}

} // namespace
