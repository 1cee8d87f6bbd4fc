// FeatureSettingConverter: the dimension setting, for the six dimension classes.

#include "FeatureSettingConverter.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "DiameterDimension2dFeature.h"
#include "DimensionSetting.h"
#include "FeatureSettingConverterDetail.h"
#include "LinearDimension2dFeature.h"
#include "ParallelDimension2dFeature.h"
#include "RadiusDimension2dFeature.h"
#include "TextSetting.h"

using namespace feature_setting_converter;

namespace {

// A setter that answers is applied and must accept; one that answers nothing is applied.
template <class Set>
bool Accepts(Set set)
{
    // The type of the setter's result is tested at compile time. A setter returning void has no
    // value to compare with 0, so the other branch must be dropped for it and not merely skipped.
    if constexpr (std::is_void_v<decltype(set())>) {
        set();
        return true;
    } else {
        // Any non-zero result counts as accepted, not just 1.
        return set() != 0;
    }
}

// Applies the field through the setter when it is defined.
#define KV2_APPLY_FIELD(field, call)                      \
    if (Defined(field) && !Accepts([&] { return call; })) \
    return false

// The precisions of the setting have their own undefined values.
bool DefinedPrecision(short precision)
{
    // Defined(short) compares with 0x7FFF and would take this marker for a real precision, so the
    // precisions must not go through KV2_APPLY_FIELD.
    return precision != DimensionSetting::UNDEF_PRECISION;
}
bool DefinedToleranceAnglePrecision(short precision)
{
    // This marker is kept apart from UNDEF_PRECISION; only m_toleranceAnglePrecision is tested
    // with it.
    return precision != DimensionSetting::UNDEF_TOLERANCE_ANGLE_PRECISION;
}

bool IsReadableSlant(double slant)
{
    // Both limits are included, and a NaN fails because its comparisons are false.
    return slant >= -MAX_TEXT_SLANT && slant <= MAX_TEXT_SLANT;
}
bool IsReadableSpace(double space)
{
    // Zero is included and MAX_LENGTH is not; a NaN fails here too.
    return space >= 0.0 && space < MAX_LENGTH;
}
bool IsReadableColorNo(short colorNo)
{
    // Numbers 0 to 256, -1 and the undefined 32767 pass; 257 or -2 do not, and the caller then
    // keeps the value it already has.
    return (colorNo >= 0 && colorNo <= 256) || colorNo == -1 || colorNo == Undef::UNDEF_SHORT;
}

} // namespace

// The field groups of the type part, shared by the classes that have them. Friends of the
// setting through the converter.
struct FeatureSettingConverter::DimensionParts {
    // Writes the fields that all six dimension classes share. KV2_APPLY_FIELD contains a return:
    // the first defined field whose setter refuses leaves this function with false, with the
    // earlier fields already written. The target must therefore be a working copy that the caller
    // drops on failure, as MakeApplied does.
    static bool ApplyCommon(Dimension2dFeatureBase* w, const DimensionSetting& s)
    {
        // Only the name, height, width ratio, bold, slant, spacing and colour of this text setting
        // are used; its line spacing, orientation, alignment, outline and mirroring have no effect
        // on a dimension.
        const TextSetting& font = s.m_dimTextFont;
        KV2_APPLY_FIELD(font.m_fontName, w->SetValueTextFontName(font.m_fontName));
        KV2_APPLY_FIELD(font.m_textHeight, w->SetValueTextHeight(font.m_textHeight));
        KV2_APPLY_FIELD(font.m_textWidthRatio, w->SetValueTextWidthRatio(font.m_textWidthRatio));
        // The macro tests the raw flag and only then evaluates the call, so the undefined 2 never
        // reaches FlagValue, which would make it 0.
        KV2_APPLY_FIELD(font.m_bold, w->SetValueTextBold(FlagValue(font.m_bold)));
        KV2_APPLY_FIELD(font.m_slant, w->SetValueTextSlant(font.m_slant));
        KV2_APPLY_FIELD(font.m_space, w->SetValueTextSpace(font.m_space));
        // A box that cannot be measured stays as it is.
        w->SetValueTextAutoLayoutRect();
        // The colour does not change the extent of the text, so it may follow the box computation.
        // A field that does change the extent belongs above that call, or the box would be
        // computed from the old value.
        KV2_APPLY_FIELD(font.m_colorNo, w->SetDimTextColorNo(font.m_colorNo));
        KV2_APPLY_FIELD(font.m_color, w->SetDimTextColorRef(font.m_color));
        // For an angular dimension this value is provisional: ApplyAngularKind later calls the
        // same setter with m_anglePrecision when that is defined.
        if (DefinedPrecision(s.m_precision) && !w->SetPrecision(s.m_precision))
            return false;
        KV2_APPLY_FIELD(s.m_zeroVisible, w->SetZeroVisible(FlagValue(s.m_zeroVisible)));
        KV2_APPLY_FIELD(s.m_toFullWidth, w->SetToFullWidth(FlagValue(s.m_toFullWidth)));
        KV2_APPLY_FIELD(s.m_toleranceType, w->SetToleranceType(s.m_toleranceType));
        // Both tolerance values are written whenever they are defined, whatever tolerance type was
        // set just before.
        KV2_APPLY_FIELD(s.m_tolerance1, w->SetTolerance1(s.m_tolerance1));
        KV2_APPLY_FIELD(s.m_tolerance2, w->SetTolerance2(s.m_tolerance2));
        KV2_APPLY_FIELD(s.m_visibleDimValue, w->SetVisibleDimValue(FlagValue(s.m_visibleDimValue)));
        // As with the main precision, the angular part may replace this one, through
        // m_toleranceAnglePrecision.
        if (DefinedPrecision(s.m_tolerancePrecision) && !w->SetTolerancePrecision(s.m_tolerancePrecision))
            return false;
        KV2_APPLY_FIELD(s.m_toleranceZeroVisible, w->SetToleranceZeroVisible(FlagValue(s.m_toleranceZeroVisible)));
        KV2_APPLY_FIELD(s.m_toleranceTextSizeRatio, w->SetToleranceTextSizeRatio(s.m_toleranceTextSizeRatio));
        KV2_APPLY_FIELD(s.m_toleranceVerticalTrueUpType,
            w->SetToleranceVerticalTrueUpType(s.m_toleranceVerticalTrueUpType));
        KV2_APPLY_FIELD(s.m_toleranceHorizonTrueUpType,
            w->SetToleranceHorizonTrueUpType(s.m_toleranceHorizonTrueUpType));
        KV2_APPLY_FIELD(s.m_toleranceAddParenthesis,
            w->SetToleranceAddParenthesis(FlagValue(s.m_toleranceAddParenthesis)));
        KV2_APPLY_FIELD(s.m_preAddText, w->SetPreAddText(s.m_preAddText));
        // The type and the two texts are independent fields: an undefined type leaves the
        // feature's type as it is while defined texts are still written.
        KV2_APPLY_FIELD(s.m_middleAddTextType, w->SetMiddleAddTextType(s.m_middleAddTextType));
        KV2_APPLY_FIELD(s.m_middleAddText1, w->SetMiddleAddText1(s.m_middleAddText1));
        KV2_APPLY_FIELD(s.m_middleAddText2, w->SetMiddleAddText2(s.m_middleAddText2));
        KV2_APPLY_FIELD(s.m_middleAddTextSizeRatio, w->SetMiddleAddTextSizeRatio(s.m_middleAddTextSizeRatio));
        KV2_APPLY_FIELD(s.m_middleAddTextVerticalTrueUpType,
            w->SetMiddleAddTextVerticalTrueUpType(s.m_middleAddTextVerticalTrueUpType));
        KV2_APPLY_FIELD(s.m_middleAddTextHorizonTrueUpType,
            w->SetMiddleAddTextHorizonTrueUpType(s.m_middleAddTextHorizonTrueUpType));
        KV2_APPLY_FIELD(s.m_afterAddTextType, w->SetAfterAddTextType(s.m_afterAddTextType));
        KV2_APPLY_FIELD(s.m_afterAddText1, w->SetAfterAddText1(s.m_afterAddText1));
        KV2_APPLY_FIELD(s.m_afterAddText2, w->SetAfterAddText2(s.m_afterAddText2));
        KV2_APPLY_FIELD(s.m_afterAddTextSizeRatio, w->SetAfterAddTextSizeRatio(s.m_afterAddTextSizeRatio));
        KV2_APPLY_FIELD(s.m_afterAddTextVerticalTrueUpType,
            w->SetAfterAddTextVerticalTrueUpType(s.m_afterAddTextVerticalTrueUpType));
        KV2_APPLY_FIELD(s.m_afterAddTextHorizonTrueUpType,
            w->SetAfterAddTextHorizonTrueUpType(s.m_afterAddTextHorizonTrueUpType));
        KV2_APPLY_FIELD(s.m_distance, w->SetDistance(s.m_distance));
        KV2_APPLY_FIELD(s.m_verticalPos, w->SetVerticalPos(s.m_verticalPos));
        KV2_APPLY_FIELD(s.m_horizonPos, w->SetHorizonPos(s.m_horizonPos));
        KV2_APPLY_FIELD(s.m_posAngle, w->SetPosAngle(s.m_posAngle));
        // The names differ on the two sides: this field becomes the angle of the value text, while
        // m_posAngle above goes to SetPosAngle. ReadCommon pairs them the same way, and the two
        // must stay matched.
        KV2_APPLY_FIELD(s.m_dimValuePosAngle, w->SetValueTextAngle(s.m_dimValuePosAngle));
        // The automatic flags are written before the explicit arrow position and outside lengths,
        // which follow in ApplyArrows once this function has succeeded.
        KV2_APPLY_FIELD(s.m_autoArrowPosition, w->SetAutoArrowPosition(FlagValue(s.m_autoArrowPosition)));
        KV2_APPLY_FIELD(s.m_autoOutsideLength, w->SetAutoOutsideLength(FlagValue(s.m_autoOutsideLength)));
        KV2_APPLY_FIELD(s.m_overTextArrowSizeMode, w->SetOverTextArrowSizeMode(s.m_overTextArrowSizeMode));
        // These are the dimension's own colour, line type and width; the text colour was set
        // further up. Unlike in ApplyCommonPart, no table limit is tested first, so the setter's
        // answer alone decides.
        KV2_APPLY_FIELD(s.m_colorNo, w->SetColorNo(s.m_colorNo));
        KV2_APPLY_FIELD(s.m_color, w->SetColor(s.m_color));
        KV2_APPLY_FIELD(s.m_lineTypeNo, w->SetLineTypeNo(s.m_lineTypeNo));
        KV2_APPLY_FIELD(s.m_widthNo, w->SetLineWidthNo(s.m_widthNo));
        KV2_APPLY_FIELD(s.m_lineWidth, w->SetLineWidth(s.m_lineWidth));
        KV2_APPLY_FIELD(s.m_dimTextColorDifferentDim,
            w->SetDimTextColorDifferentDim(FlagValue(s.m_dimTextColorDifferentDim)));
        // The value horizontal position automatic flag belongs to the setting alone.
        return true;
    }

    // Used for linear, parallel, arc and angular dimensions. The target is a template parameter so
    // that these setters are looked up in the concrete class; radius and diameter dimensions never
    // instantiate this, and projection fields in the setting are ignored for them.
    template <class D>
    static bool ApplyProjectionLines(D* w, const DimensionSetting& s)
    {
        KV2_APPLY_FIELD(s.m_projectionLineMode, w->SetProjectionLineMode(s.m_projectionLineMode));
        KV2_APPLY_FIELD(s.m_projectionOffsetOrLineLength1,
            w->SetProjectionOffsetOrLineLength1(s.m_projectionOffsetOrLineLength1));
        KV2_APPLY_FIELD(s.m_projectionOffsetOrLineLength2,
            w->SetProjectionOffsetOrLineLength2(s.m_projectionOffsetOrLineLength2));
        KV2_APPLY_FIELD(s.m_projectionExtension1, w->SetProjectionExtension1(s.m_projectionExtension1));
        KV2_APPLY_FIELD(s.m_projectionExtension2, w->SetProjectionExtension2(s.m_projectionExtension2));
        // Each end has its own flag, so one projection line can be changed while an undefined flag
        // leaves the other as it is.
        KV2_APPLY_FIELD(s.m_projectionShow1, w->SetProjectionShow1(FlagValue(s.m_projectionShow1)));
        KV2_APPLY_FIELD(s.m_projectionShow2, w->SetProjectionShow2(FlagValue(s.m_projectionShow2)));
        return true;
    }

    // Arrow types, sizes and position and the outside lengths; the second end only when the
    // class has one.
    template <class D, bool TwoEnds>
    static bool ApplyArrows(D* w, const DimensionSetting& s)
    {
        KV2_APPLY_FIELD(s.m_arrowType1, w->SetArrowType1(s.m_arrowType1));
        // With TwoEnds false this statement is not instantiated, so a class without a second arrow
        // needs no SetArrowType2. The macro expands to an if without an else; an else written
        // after it would bind to that inner if and not to the compile-time test.
        if constexpr (TwoEnds)
            KV2_APPLY_FIELD(s.m_arrowType2, w->SetArrowType2(s.m_arrowType2));
        KV2_APPLY_FIELD(s.m_arrowSize1, w->SetArrowSize1(s.m_arrowSize1));
        if constexpr (TwoEnds)
            KV2_APPLY_FIELD(s.m_arrowSize2, w->SetArrowSize2(s.m_arrowSize2));
        // There is one arrow position for both ends, so it stands outside the TwoEnds tests.
        KV2_APPLY_FIELD(s.m_arrowPosition, w->SetArrowPosition(s.m_arrowPosition));
        KV2_APPLY_FIELD(s.m_outsideLength1, w->SetOutsideLength1(s.m_outsideLength1));
        if constexpr (TwoEnds)
            KV2_APPLY_FIELD(s.m_outsideLength2, w->SetOutsideLength2(s.m_outsideLength2));
        return true;
    }

    // Called for the linear and the round kinds but not for angular dimensions, where m_round and
    // m_separateTextType of the setting have no effect.
    template <class D>
    static bool ApplyValueFormat(D* w, const DimensionSetting& s)
    {
        KV2_APPLY_FIELD(s.m_round, w->SetRound(s.m_round));
        KV2_APPLY_FIELD(s.m_separateTextType, w->SetSeparateTextType(s.m_separateTextType));
        return true;
    }

    // Colour, line type and width each come with a flag of their own. Flag and value are written
    // independently, so a defined projection colour is stored even when its flag is 0 or
    // undefined.
    template <class D>
    static bool ApplyProjectionStyle(D* w, const DimensionSetting& s)
    {
        KV2_APPLY_FIELD(s.m_projectionColorDifferentDim,
            w->SetProjectionColorDifferentDim(FlagValue(s.m_projectionColorDifferentDim)));
        KV2_APPLY_FIELD(s.m_projectionColorNo, w->SetProjectionColorNo(s.m_projectionColorNo));
        KV2_APPLY_FIELD(s.m_projectionColorRef, w->SetProjectionColorRef(s.m_projectionColorRef));
        KV2_APPLY_FIELD(s.m_projectionLTypeDifferentDim,
            w->SetProjectionLTypeDifferentDim(FlagValue(s.m_projectionLTypeDifferentDim)));
        KV2_APPLY_FIELD(s.m_projectionLTypeNo, w->SetProjectionLTypeNo(s.m_projectionLTypeNo));
        KV2_APPLY_FIELD(s.m_projectionWidthDifferentDim,
            w->SetProjectionWidthDifferentDim(FlagValue(s.m_projectionWidthDifferentDim)));
        KV2_APPLY_FIELD(s.m_projectionWidthNo, w->SetProjectionWidthNo(s.m_projectionWidthNo));
        KV2_APPLY_FIELD(s.m_projectionWidth, w->SetProjectionWidth(s.m_projectionWidth));
        return true;
    }

    // Linear, parallel and arc-length dimensions.
    template <class D>
    static bool ApplyLinearKind(D* w, const DimensionSetting& s)
    {
        // The chain stops at the first group that refuses a field. ApplyArrows names its arguments
        // because TwoEnds cannot be deduced from the call.
        return ApplyProjectionLines(w, s) && ApplyArrows<D, true>(w, s) && ApplyValueFormat(w, s) && ApplyProjectionStyle(w, s);
    }

    // Radius (one end) and diameter dimensions.
    template <class D, bool TwoEnds>
    static bool ApplyRoundKind(D* w, const DimensionSetting& s)
    {
        // For a radius dimension TwoEnds is false, so second-end values in the setting are passed
        // over without an error, even when they are defined.
        if (!(ApplyArrows<D, TwoEnds>(w, s) && ApplyValueFormat(w, s)))
            return false;
        // Only the radius and diameter classes take this flag; the other kinds ignore it.
        KV2_APPLY_FIELD(s.m_addRPhi, w->SetAddRPhi(FlagValue(s.m_addRPhi)));
        return true;
    }

    // The angle precisions go through the common precision setters and so replace the
    // precisions of the common part.
    static bool ApplyAngularKind(AngularDimension2dFeature* w, const DimensionSetting& s)
    {
        // The value format group is left out here, which is the difference from ApplyLinearKind
        // apart from the angle fields.
        if (!(ApplyProjectionLines(w, s) && ApplyArrows<AngularDimension2dFeature, true>(w, s)))
            return false;
        KV2_APPLY_FIELD(s.m_angleUnit, w->SetAngleUnit(s.m_angleUnit));
        // With m_precision 2 and m_anglePrecision 1, ApplyCommon stores 2 and this call then
        // stores 1. If m_anglePrecision is undefined, the 2 stays. This works only because the
        // common part runs first.
        if (DefinedPrecision(s.m_anglePrecision) && !w->SetPrecision(s.m_anglePrecision))
            return false;
        KV2_APPLY_FIELD(s.m_angleDMSPrecision, w->SetAngleDMSPrecision(s.m_angleDMSPrecision));
        KV2_APPLY_FIELD(s.m_toleranceAngleUnit, w->SetToleranceAngleUnit(s.m_toleranceAngleUnit));
        // The tolerance side works the same way but needs the test for its own undefined marker.
        if (DefinedToleranceAnglePrecision(s.m_toleranceAnglePrecision) && !w->SetTolerancePrecision(s.m_toleranceAnglePrecision))
            return false;
        KV2_APPLY_FIELD(s.m_toleranceAngleDMSPrecision,
            w->SetToleranceAngleDMSPrecision(s.m_toleranceAngleDMSPrecision));
        // The projection style comes last, and its answer is the result of the whole angular part.
        return ApplyProjectionStyle(w, s);
    }

    // The working copy of the dimension's class with the common part and the type's fields.
    template <class D>
    static std::unique_ptr<Feature2dBase> MakeApplied(const Dimension2dFeatureBase* feature,
        const DimensionSetting& s,
        bool (*applyKind)(D*, const DimensionSetting&))
    {
        // The caller picked D from the type code alone; this makes sure that the object really is
        // of that class before a copy of class D is filled from it.
        if (dynamic_cast<const D*>(feature) == nullptr)
            return nullptr;
        // The class is known at compile time here, so the object is made directly and needs
        // neither CreateObject nor a cast afterwards.
        auto working = std::make_unique<D>();
        working->Copy(feature, Feature2dBase::CopyWithoutAttributes);
        // The common part must come first, because the angular part overwrites precisions set by
        // it. On a refusal the unique pointer deletes the partly changed copy, and the null result
        // tells the caller to leave the feature alone.
        if (!ApplyCommon(working.get(), s) || !applyKind(working.get(), s))
            return nullptr;
        // Ownership passes to the caller as a base pointer, which lets all the cases of the switch
        // share one variable.
        return working;
    }

    // The counterpart of ApplyCommon: a field written there needs its line here, or reading a
    // dimension and applying the result to another would lose it. Values are taken as the feature
    // holds them, except for the font fields tested below.
    static void ReadCommon(const Dimension2dFeatureBase* d, DimensionSetting& s)
    {
        // A fresh text setting supplies the defaults for the font fields a dimension does not
        // provide, such as line spacing and alignment. These are therefore not undefined
        // afterwards, unlike dimension fields that the type lacks.
        TextSetting font;
        font.m_fontName = d->GetValueTextFontName();
        font.m_textHeight = d->GetValueTextHeight();
        font.m_textWidthRatio = d->GetValueTextWidthRatio();
        // Every value but 1 is read as 0, so a stored 2 cannot be mistaken for the undefined flag.
        font.m_bold = d->GetValueTextBold() == 1 ? 1 : 0;
        // A slant outside the limits is dropped, and the font keeps the default from its
        // constructor; the reading goes on.
        if (IsReadableSlant(d->GetValueTextSlant()))
            font.m_slant = d->GetValueTextSlant();
        if (IsReadableSpace(d->GetValueTextSpace()))
            font.m_space = d->GetValueTextSpace();
        // A number of 300 leaves the default in place, while -1 is taken over. The colour value
        // below is read in either case.
        if (IsReadableColorNo(d->GetDimTextColorNo()))
            font.m_colorNo = d->GetDimTextColorNo();
        font.m_color = d->GetDimTextColorRef();
        // The font is handed over as a whole, so all its fields must be filled before this call.
        s.SetDimTextFont(font);
        // For an angular dimension the same value is read once more into m_anglePrecision, so both
        // fields then agree.
        s.m_precision = d->GetPrecision();
        // The flags are stored as bytes, in which 2 stands for undefined, hence the narrowing
        // casts here and below.
        s.m_zeroVisible = static_cast<BYTE>(d->GetZeroVisible());
        s.m_toFullWidth = static_cast<BYTE>(d->GetToFullWidth());
        s.m_toleranceType = d->GetToleranceType();
        s.m_tolerance1 = d->GetTolerance1();
        s.m_tolerance2 = d->GetTolerance2();
        s.m_visibleDimValue = static_cast<BYTE>(d->GetVisibleDimValue());
        s.m_tolerancePrecision = d->GetTolerancePrecision();
        s.m_toleranceZeroVisible = static_cast<BYTE>(d->GetToleranceZeroVisible());
        s.m_toleranceTextSizeRatio = d->GetToleranceTextSizeRatio();
        s.m_toleranceVerticalTrueUpType = d->GetToleranceVerticalTrueUpType();
        s.m_toleranceHorizonTrueUpType = d->GetToleranceHorizonTrueUpType();
        s.m_toleranceAddParenthesis = static_cast<BYTE>(d->GetToleranceAddParenthesis());
        s.m_preAddText = d->GetPreAddText();
        s.m_middleAddTextType = d->GetMiddleAddTextType();
        s.m_middleAddText1 = d->GetMiddleAddText1();
        s.m_middleAddText2 = d->GetMiddleAddText2();
        s.m_middleAddTextSizeRatio = d->GetMiddleAddTextSizeRatio();
        s.m_middleAddTextVerticalTrueUpType = d->GetMiddleAddTextVerticalTrueUpType();
        s.m_middleAddTextHorizonTrueUpType = d->GetMiddleAddTextHorizonTrueUpType();
        s.m_afterAddTextType = d->GetAfterAddTextType();
        s.m_afterAddText1 = d->GetAfterAddText1();
        s.m_afterAddText2 = d->GetAfterAddText2();
        s.m_afterAddTextSizeRatio = d->GetAfterAddTextSizeRatio();
        s.m_afterAddTextVerticalTrueUpType = d->GetAfterAddTextVerticalTrueUpType();
        s.m_afterAddTextHorizonTrueUpType = d->GetAfterAddTextHorizonTrueUpType();
        s.m_distance = d->GetDistance();
        s.m_verticalPos = d->GetVerticalPos();
        s.m_horizonPos = d->GetHorizonPos();
        s.m_posAngle = d->GetPosAngle();
        // Reads the angle of the value text, matching SetValueTextAngle in ApplyCommon; the
        // position angle is the separate field above.
        s.m_dimValuePosAngle = d->GetValueTextAngle();
        s.m_autoArrowPosition = static_cast<BYTE>(d->GetAutoArrowPosition());
        s.m_autoOutsideLength = static_cast<BYTE>(d->GetAutoOutsideLength());
        s.m_overTextArrowSizeMode = d->GetOverTextArrowSizeMode();
        s.m_colorNo = d->GetColorNo();
        s.m_color = d->GetColor();
        s.m_lineTypeNo = d->GetLineTypeNo();
        // The line width number is called m_widthNo in this setting, not m_lineWidthNo as in the
        // general one.
        s.m_widthNo = d->GetLineWidthNo();
        s.m_lineWidth = d->GetLineWidth();
        s.m_dimTextColorDifferentDim = static_cast<BYTE>(d->GetDimTextColorDifferentDim());
    }

    // Not called for radius and diameter dimensions, so their projection fields keep the undefined
    // values set before reading.
    template <class D>
    static void ReadProjectionLines(const D* d, DimensionSetting& s)
    {
        s.m_projectionLineMode = d->GetProjectionLineMode();
        s.m_projectionOffsetOrLineLength1 = d->GetProjectionOffsetOrLineLength1();
        s.m_projectionOffsetOrLineLength2 = d->GetProjectionOffsetOrLineLength2();
        s.m_projectionExtension1 = d->GetProjectionExtension1();
        s.m_projectionExtension2 = d->GetProjectionExtension2();
        s.m_projectionShow1 = static_cast<BYTE>(d->GetProjectionShow1());
        s.m_projectionShow2 = static_cast<BYTE>(d->GetProjectionShow2());
    }

    // With TwoEnds false the second arrow and second outside length are not read and stay
    // undefined. Merging a radius with a diameter dimension therefore leaves these fields
    // undefined, because an undefined and a defined value differ.
    template <class D, bool TwoEnds>
    static void ReadArrows(const D* d, DimensionSetting& s)
    {
        s.m_arrowType1 = d->GetArrowType1();
        s.m_arrowSize1 = d->GetArrowSize1();
        s.m_arrowPosition = d->GetArrowPosition();
        s.m_outsideLength1 = d->GetOutsideLength1();
        if constexpr (TwoEnds) {
            s.m_arrowType2 = d->GetArrowType2();
            s.m_arrowSize2 = d->GetArrowSize2();
            s.m_outsideLength2 = d->GetOutsideLength2();
        }
    }

    // Angular dimensions skip this group, so rounding and separator type stay undefined for them
    // and also in a merge that includes one.
    template <class D>
    static void ReadValueFormat(const D* d, DimensionSetting& s)
    {
        s.m_round = d->GetRound();
        s.m_separateTextType = d->GetSeparateTextType();
    }

    // The values are read whatever the flags say, just as ApplyProjectionStyle writes them, so
    // that a colour stored behind a cleared flag is carried along.
    template <class D>
    static void ReadProjectionStyle(const D* d, DimensionSetting& s)
    {
        s.m_projectionColorDifferentDim = static_cast<BYTE>(d->GetProjectionColorDifferentDim());
        s.m_projectionColorNo = d->GetProjectionColorNo();
        s.m_projectionColorRef = d->GetProjectionColorRef();
        s.m_projectionLTypeDifferentDim = static_cast<BYTE>(d->GetProjectionLTypeDifferentDim());
        s.m_projectionLTypeNo = d->GetProjectionLTypeNo();
        s.m_projectionWidthDifferentDim = static_cast<BYTE>(d->GetProjectionWidthDifferentDim());
        s.m_projectionWidthNo = d->GetProjectionWidthNo();
        s.m_projectionWidth = d->GetProjectionWidth();
    }

    // Reads the same four groups that ApplyLinearKind writes. Each group fills fields of its own,
    // so their order does not matter here.
    template <class D>
    static void ReadLinearKind(const D* d, DimensionSetting& s)
    {
        ReadProjectionLines(d, s);
        ReadArrows<D, true>(d, s);
        ReadValueFormat(d, s);
        ReadProjectionStyle(d, s);
    }

    // Mirrors ApplyRoundKind; the projection groups are left out, so those fields remain
    // undefined.
    template <class D, bool TwoEnds>
    static void ReadRoundKind(const D* d, DimensionSetting& s)
    {
        ReadArrows<D, TwoEnds>(d, s);
        ReadValueFormat(d, s);
        s.m_addRPhi = static_cast<BYTE>(d->GetAddRPhi());
    }

    // Mirrors ApplyAngularKind, again without the value format group.
    static void ReadAngularKind(const AngularDimension2dFeature* d, DimensionSetting& s)
    {
        ReadProjectionLines(d, s);
        ReadArrows<AngularDimension2dFeature, true>(d, s);
        s.m_angleUnit = d->GetAngleUnit();
        // The class keeps its angle precision in the common precision, so the getter is the one
        // ReadCommon used. Filling both fields keeps the value when the setting is applied to an
        // angular dimension, where this field is written last.
        s.m_anglePrecision = d->GetPrecision();
        s.m_angleDMSPrecision = d->GetAngleDMSPrecision();
        s.m_toleranceAngleUnit = d->GetToleranceAngleUnit();
        // The tolerance precision is doubled in the same way, from the common getter into the
        // angular field.
        s.m_toleranceAnglePrecision = d->GetTolerancePrecision();
        s.m_toleranceAngleDMSPrecision = d->GetToleranceAngleDMSPrecision();
        ReadProjectionStyle(d, s);
    }
};

#undef KV2_APPLY_FIELD

// Chooses the concrete class by the type code, has MakeApplied build a changed copy of it and
// commits that copy. The feature is not touched until the commit, so every return of 0 leaves it
// as it was.
int FeatureSettingConverter::SetDimensionSettingToFeature(Dimension2dFeatureBase* feature,
    const DimensionSetting* setting)
{
    if (feature == nullptr || setting == nullptr)
        return 0;
    using P = DimensionParts;
    const DimensionSetting& s = *setting;
    std::unique_ptr<Feature2dBase> working;
    // Each case ties a type code to its class and to the function for its fields. A new dimension
    // class needs a case here and in the reading switch, as well as a type code that passes the
    // range tests there.
    switch (feature->GetFeatureType()) {
    case FeatureTypeLinearDimension:
        working = P::MakeApplied<LinearDimension2dFeature>(feature, s, &P::ApplyLinearKind<LinearDimension2dFeature>);
        break;
    case FeatureTypeParallelDimension:
        working = P::MakeApplied<ParallelDimension2dFeature>(feature, s, &P::ApplyLinearKind<ParallelDimension2dFeature>);
        break;
    case FeatureTypeArcDimension:
        working = P::MakeApplied<ArcDimension2dFeature>(feature, s, &P::ApplyLinearKind<ArcDimension2dFeature>);
        break;
    case FeatureTypeRadiusDimension:
        // The false says that a radius dimension has a single arrow end; the matching reader call
        // must use the same value.
        working = P::MakeApplied<RadiusDimension2dFeature>(feature, s,
            &P::ApplyRoundKind<RadiusDimension2dFeature, false>);
        break;
    case FeatureTypeDiameterDimension:
        working = P::MakeApplied<DiameterDimension2dFeature>(feature, s,
            &P::ApplyRoundKind<DiameterDimension2dFeature, true>);
        break;
    case FeatureTypeAngularDimension:
        working = P::MakeApplied<AngularDimension2dFeature>(feature, s, &P::ApplyAngularKind);
        break;
    // Any other type code is refused before a copy is made.
    default:
        return 0;
    }
    // Null means either that the object is not of the class its type code names or that a setter
    // refused a field; the caller gets 0 for both.
    if (!working)
        return 0;
    return CommitWorkingCopy(feature, working.get());
}

void FeatureSettingConverter::GetDimensionSettingFromFeature(const Dimension2dFeatureBase* feature,
    DimensionSetting* setting)
{
    if (feature == nullptr || setting == nullptr)
        return;
    using P = DimensionParts;
    const FeatureType type = feature->GetFeatureType();
    // The test relies on the six codes being consecutive, from 50 for linear to 55 for parallel. A
    // feature of type 49 or 56 returns here, before the reset, so the setting keeps its contents.
    if (type < FeatureTypeLinearDimension || type > FeatureTypeParallelDimension)
        return;
    DimensionSetting& s = *setting;
    // The readers below fill only what the type has, so old values must go first. MergeOverList
    // reuses one working setting: without the reset, a radius dimension read after a diameter
    // dimension would still show the second arrow of the latter.
    s.SetAllUndefValue();
    P::ReadCommon(feature, s);
    switch (type) {
    case FeatureTypeLinearDimension:
        // If the class does not match the type code, only the common fields are filled and the
        // rest stay undefined.
        if (const auto* d = OfType<LinearDimension2dFeature>(feature, type))
            P::ReadLinearKind(d, s);
        break;
    case FeatureTypeParallelDimension:
        if (const auto* d = OfType<ParallelDimension2dFeature>(feature, type))
            P::ReadLinearKind(d, s);
        break;
    case FeatureTypeArcDimension:
        if (const auto* d = OfType<ArcDimension2dFeature>(feature, type))
            P::ReadLinearKind(d, s);
        break;
    case FeatureTypeRadiusDimension:
        // The false leaves the second-end fields as the reset made them, in line with the set
        // operation.
        if (const auto* d = OfType<RadiusDimension2dFeature>(feature, type))
            P::ReadRoundKind<RadiusDimension2dFeature, false>(d, s);
        break;
    case FeatureTypeDiameterDimension:
        if (const auto* d = OfType<DiameterDimension2dFeature>(feature, type))
            P::ReadRoundKind<DiameterDimension2dFeature, true>(d, s);
        break;
    case FeatureTypeAngularDimension:
        if (const auto* d = OfType<AngularDimension2dFeature>(feature, type))
            P::ReadAngularKind(d, s);
        break;
    default:
        break;
    }
}

void FeatureSettingConverter::GetDimensionSettingFromFeature(const Feature2dList* features,
    DimensionSetting* setting)
{
    // Each accepted dimension is read into a setting that starts undefined, then merged. For a
    // linear and an angular dimension m_angleUnit ends undefined, since the linear one lacks it,
    // while an equal colour number survives if the output setting held it too.
    MergeOverList(
        features, setting,
        [](const Feature2dBase* f) -> const Dimension2dFeatureBase* {
            // OfType tests for one type code only, so the whole range is tested here. Null comes
            // first because the type code is read from the element. The explicit return type is
            // needed, as nullptr and the cast result have different types.
            if (f == nullptr || f->GetFeatureType() < FeatureTypeLinearDimension || f->GetFeatureType() > FeatureTypeParallelDimension)
                return nullptr;
            // An element with a dimension code but another class gives null here, and
            // MergeOverList skips it.
            return dynamic_cast<const Dimension2dFeatureBase*>(f);
        },
        [](const Dimension2dFeatureBase* f, DimensionSetting* s) { GetDimensionSettingFromFeature(f, s); });
}
