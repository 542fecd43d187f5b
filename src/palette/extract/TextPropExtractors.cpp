/*
 * Property rows of single-line texts and attribute definitions, built from one shared set so that
 * both kinds behave alike. Most setters go through Rewrite, which copies the text record, changes
 * the copy and stores it again; only the style, tag and prompt use setters of the entity.
 * Positions are converted between the world and the text's own system, and angles are brought into
 * range before they are stored. The attribute definition's default value is the string of its text
 * record, so it uses the same pair of functions as a text's contents.
 */
#include "palette/extract/TextPropExtractors.h"

#include "core/AngleWrap.h"

#include "platform/model/core/ModelTypes.h"
#include "platform/model/tables/CStyle.h"
#include "platform/model/tables/TEXT_3D.h"

#include <cmath>
#include <numbers>

using krt::CPolyValue;
using krt::geom::PNT_3D;
using qor::Str;

namespace {

constexpr std::uint32_t kGeometry = qor::right::GeometryRows;

// Every change rewrites the whole record with one field changed.
template <class X, class Change>
void Rewrite(X& x, Change change)
{
    // The change works on a local copy and the entity sees one DoSetText with the finished record.
    // Calling a setter on the copy without that last step would have no effect on the drawing.
    qor::TEXT_3D text = x.Entity().GetText();
    change(text);
    x.Entity().DoSetText(text);
}

// The base point is kept in the text's own system.
template <class X>
PNT_3D BasePoint(const X& x)
{
    return x.Entity().GetEcs().ToWorld(x.Entity().GetText().GetBasePoint());
}
template <class X>
void SetBasePoint(X& x, const PNT_3D& world)
{
    // The point must be converted before it is stored, as BasePoint applies the opposite
    // conversion when it reads.
    const PNT_3D local = x.Entity().GetEcs().ToRefSys(world);
    Rewrite(x, [&](qor::TEXT_3D& text) { text.SetBasePoint(local); });
}

template <class X>
CPolyValue String(const X& x)
{
    return CPolyValue(x.Entity().GetText().GetText());
}
template <class X>
void SetString(X& x, const CPolyValue& v)
{
    Rewrite(x, [&](qor::TEXT_3D& text) { text.Context().SetText(v.GetStringValue()); });
}

template <class X, double (qor::CTextContext::*Get)() const noexcept, void (qor::CTextContext::*Set)(double) noexcept>
constexpr TPropertyRow<X> ContextRow(std::int32_t id, Str label, PropType type)
{
    // Getter and setter are template arguments, so the lambdas need no capture. The value is
    // stored as it arrives; a property that must be adjusted first, such as the rotation, needs a
    // row of its own.
    return {id,
            label,
            type,
            0,
            kGeometry,
            [](const X& x) { return CPolyValue((x.Entity().GetText().Context().*Get)()); },
            [](X& x, const CPolyValue& v) {
                Rewrite(x, [&](qor::TEXT_3D& text) { (text.Context().*Set)(v.GetDoubleValue()); });
            }};
}

// The mirror flags: on sets the flag, off keeps only the other one.
template <class X, std::uint16_t Flag, std::uint16_t Other>
constexpr TPropertyRow<X> MirrorRow(std::int32_t id, Str label)
{
    return {id,
            label,
            PropType::YesNo,
            0,
            kGeometry,
            [](const X& x) { return CPolyValue((x.Entity().GetText().GetFlags() & Flag) != 0); },
            [](X& x, const CPolyValue& v) {
                Rewrite(x, [&](qor::TEXT_3D& text) {
                    // Switching one flag off masks with the other: a text that is both upside down
                    // and backward stays backward when the first is cleared. The operators widen
                    // to int, hence the casts back to 16 bits.
                    text.SetFlags(v.GetBoolValue() ? static_cast<std::uint16_t>(text.GetFlags() | Flag)
                                                   : static_cast<std::uint16_t>(text.GetFlags() & Other));
                });
            }};
}

// The rows a text and an attribute definition share: style to position.
template <class X>
constexpr auto SharedTextRows()
{
    return ConcatRows(
        std::array<TPropertyRow<X>, 8>{{
            {0xC00011, Str::PropStyle, PropType::Style, PROPF_TABLE_ITEM, kGeometry,
             [](const X& x) { return CPolyValue(static_cast<void*>(x.Entity().GetText().GetStyle())); },
             [](X& x, const CPolyValue& v) {
                 // A null pointer means no style was chosen, and the text keeps the one it has.
                 // The style goes through the entity's own setter, not through Rewrite.
                 if (auto* style = static_cast<qor::CStyle*>(v.GetPointerValue()))
                     x.Entity().SetStyle(style);
             }},
            {0xC00012, Str::PropJustify, PropType::TextAlign, 0, kGeometry,
             [](const X& x) { return CPolyValue(static_cast<std::int32_t>(x.Entity().GetText().GetJust())); },
             [](X& x, const CPolyValue& v) {
                 const std::int32_t code = v.GetInt32Value();
                 // The number is tested before the cast, so that no justification outside the
                 // enumeration can reach the record; an invalid code is dropped without a message.
                 if (code >= 0 && code < static_cast<std::int32_t>(qor::kTextJustCount))
                     Rewrite(x, [&](qor::TEXT_3D& text) { text.SetJust(static_cast<qor::TextJust>(code)); });
             }},
            ContextRow<X, &qor::CTextContext::GetHeight, &qor::CTextContext::SetHeight>(0xC00013, Str::PropHeight,
                                                                                        PropType::DistPositive),
            {0xC00014, Str::PropRotation, PropType::Angle, 0, kGeometry,
             [](const X& x) { return CPolyValue(x.Entity().GetText().Context().GetRotate()); },
             [](X& x, const CPolyValue& v) {
                 // The wrap comes before storing, so the record gets a rotation from 0 up to but
                 // not including a full turn: -pi/2 is stored as 3 pi/2.
                 Rewrite(x,
                         [&](qor::TEXT_3D& text) { text.Context().SetRotate(WrapTextRotation(v.GetDoubleValue())); });
             }},
            ContextRow<X, &qor::CTextContext::GetWidthFactor, &qor::CTextContext::SetWidthFactor>(
                0xC00015, Str::PropWidthFactor, PropType::DistPositive),
            // A slant, read without start or sense; the grid's angle reading gives [0, 2 pi), which leans either way.
            {0xC00016, Str::PropOblique, PropType::LenAngle, 0, kGeometry,
             [](const X& x) { return CPolyValue(x.Entity().GetText().Context().GetOblique()); },
             [](X& x, const CPolyValue& v) {
                 // When WrapSlant returns no value the text is not written at all and keeps its
                 // old slant.
                 if (const std::optional<double> slant = WrapSlant(v.GetDoubleValue()))
                     Rewrite(x, [&](qor::TEXT_3D& text) { text.Context().SetOblique(*slant); });
             }},
            MirrorRow<X, qor::textflag::UpsideDown, qor::textflag::Backward>(0xC00017, Str::PropUpsideDown),
            MirrorRow<X, qor::textflag::Backward, qor::textflag::UpsideDown>(0xC00018, Str::PropBackward),
        }},
        PointRows<X, BasePoint<X>, SetBasePoint<X>>(0x1000038, Str::PropPosX, Str::PropPosY, Str::PropPosZ,
                                                    PROPF_PICK_BUTTON, kGeometry));
}

using T = CQUOREntTextPropExtractor;
using D = CQUOREntAttdefPropExtractor;

// The contents row is the only one a text adds; it stands before the shared rows and so leads the
// listing.
constexpr auto kTextRows = ConcatRows(std::array<TPropertyRow<T>, 1>{{{0xC00010, Str::PropContents, PropType::String, 0,
                                                                       kGeometry, String<T>, SetString<T>}}},
                                      SharedTextRows<T>());

void SetAttdef(D& x, const krt::String& tag, const krt::String& prompt)
{
    // Tag, prompt and flags can be set only together here, so whoever changes one has to pass the
    // current values of the others.
    x.Entity().SetAttdef(tag, prompt, x.Entity().GetAttFlags());
}

constexpr auto kAttdefRows =
    ConcatRows(std::array<TPropertyRow<D>, 3>{{
                   {0xC00001, Str::PropTag, PropType::String, 0, kGeometry,
                    [](const D& x) { return CPolyValue(x.Entity().GetTag()); },
                    [](D& x, const CPolyValue& v) { SetAttdef(x, v.GetStringValue(), x.Entity().GetPrompt()); }},
                   {0xC00002, Str::PropPrompt, PropType::String, 0, kGeometry,
                    [](const D& x) { return CPolyValue(x.Entity().GetPrompt()); },
                    [](D& x, const CPolyValue& v) { SetAttdef(x, x.Entity().GetTag(), v.GetStringValue()); }},
                   {0xC00003, Str::PropValue, PropType::String, 0, kGeometry, String<D>, SetString<D>},
               }},
               SharedTextRows<D>());

} // namespace

double WrapTextRotation(double angle)
{
    constexpr double kTurn = 2.0 * std::numbers::pi;
    // Infinity and NaN have no place on the circle, and the arithmetic below would turn infinity
    // into NaN; they are returned as they came.
    if (!std::isfinite(angle))
        return angle;
    // Values already in range skip the arithmetic and come back bit for bit. For 5 pi the floor is
    // 2 and pi remains; for -pi/2 the floor is -1, which adds one turn and gives 3 pi/2.
    if (angle < 0.0 || angle >= kTurn)
        angle -= std::floor(angle / kTurn) * kTurn;
    // A tiny negative angle such as -1e-20 plus one turn rounds to exactly one turn, which lies
    // outside the range, so it becomes 0.
    return angle >= kTurn ? 0.0 : angle;
}

std::span<const TPropertyRow<T>> T::Rows()
{
    return kTextRows;
}
std::span<const TPropertyRow<D>> D::Rows()
{
    return kAttdefRows;
}
