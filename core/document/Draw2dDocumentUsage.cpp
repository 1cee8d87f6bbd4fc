// What the drawing uses: the colour, line-type and line-width numbers of its features, the
// line types, layers, component definitions and fonts that settings, tables and features name.
#include "Draw2dDocumentVisit.h"

#include "AngularDimension2dFeature.h"
#include "ArcDimension2dFeature.h"
#include "Balloon2dFeature.h"
#include "Dimension2dFeatureBase.h"
#include "DrawComponent2dFeature.h"
#include "DrawComponent2dFeatureDefineTable.h"
#include "DrawGroup2dFeature.h"
#include "DrawingFeatureBase.h"
#include "FeatureCreatorCurves.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "LayerFeatureTable.h"
#include "Lead2dFeature.h"
#include "LineHatchPattern.h"
#include "LinearDimension2dFeature.h"
#include "PatternHatchFormat.h"
#include "ShapeHatchPattern.h"
#include "Text2dFeature.h"
#include "UserDefinedHatchFormat.h"

#include <TColStd_MapOfInteger.hxx>

namespace {

// The kinds travel as plain int through the document's methods. OwnNumber and AddUsedNumbers treat
// a value other than colour or line type as line width, so a new kind needs its own case in both.
enum UsageKind : int {
    UsageColor = 0,
    UsageLineType = 1,
    UsageLineWidth = 2,
};

// Reads the number as stored in the feature; a 0 is not yet replaced by the layer's number. That
// happens in AddUsedNumbers.
short OwnNumber(const Feature2dBase& feature, int kind)
{
    switch (kind) {
    case UsageColor:
        return feature.GetColorNo();
    case UsageLineType:
        return feature.GetLineTypeNo();
    default:
        return feature.GetLineWidthNo();
    }
}

// A range test that relies on the dimension types standing together in FeatureType, with linear
// first and parallel last. A type placed between them would be taken for a dimension.
bool IsDimensionType(FeatureType type)
{
    return type >= FeatureTypeLinearDimension && type <= FeatureTypeParallelDimension;
}

// The projection lines of linear (and parallel), angular and arc-length dimensions: whether
// their colour and width differ from the dimension's, and the numbers.
struct Projection {
    // A number counts only when its flag is set; otherwise the projection lines share the
    // dimension's own number, which has been added already.
    bool colorDiffers = false;
    short colorNo = 0;
    bool widthDiffers = false;
    short widthNo = 0;
};

// The three dimension classes offer the same getters, so one template reads them all. When the
// feature is of another class, projection is left untouched and false is returned.
template <class Dimension>
bool ReadProjection(const Feature2dBase* feature, Projection& projection)
{
    const auto* dimension = dynamic_cast<const Dimension*>(feature);
    if (dimension == nullptr)
        return false;
    projection.colorDiffers = dimension->GetProjectionColorDifferentDim() != 0;
    projection.colorNo = dimension->GetProjectionColorNo();
    projection.widthDiffers = dimension->GetProjectionWidthDifferentDim() != 0;
    projection.widthNo = dimension->GetProjectionWidthNo();
    return true;
}

// Tries the classes in turn and stops at the first that fits. False means that the feature has no
// projection lines of its own to look at.
bool GetProjection(const Feature2dBase* feature, Projection& projection)
{
    return ReadProjection<LinearDimension2dFeature>(feature, projection) ||
        ReadProjection<AngularDimension2dFeature>(feature, projection) ||
        ReadProjection<ArcDimension2dFeature>(feature, projection);
}

// The outer region (0), then the holes; walked without a list, since the selection filter
// asks for the numbers of every feature a pick examines.
int RegionCount(const Hatch2dFeature& hatch)
{
    return 1 + hatch.GetInnerRegionCount();
}

const Region2dFeature* RegionAt(const Hatch2dFeature& hatch, int index)
{
    // Index 0 is the outer region and index n is hole n - 1. A hatch with two holes has a count of
    // 3, and index 2 gives GetInnerRegion(1).
    return index == 0 ? &hatch.GetOuterRegion() : hatch.GetInnerRegion(index - 1);
}

// Keeps the names in the order in which they are first met, without empty ones and without
// repeats. The comparison is by exact spelling, so names that differ in letter case are listed
// separately.
void AddFontName(CStringArray& names, const CString& name)
{
    if (name.IsEmpty())
        return;
    for (INT_PTR i = 0; i < names.GetSize(); ++i) {
        if (names[i] == name)
            return;
    }
    names.Add(name);
}

} // namespace

// The numbers drawn: a number 0 is the layer's.
void Draw2dDocument::AddUsedNumbers(const Feature2dBase* feature, int kind, long layerID,
    TColStd_MapOfInteger& numbers) const
{
    if (feature == nullptr)
        return;
    // A layer handed down from an enclosing feature wins over the feature's own; 0 means that none
    // was handed down. For a group on layer 4 with a member on layer 7, the member's number 0 is
    // looked up on layer 4. If the group is on layer 0, the member's own layer 7 is used.
    const long layer = layerID != 0 ? layerID : feature->GetLayerID();
    const auto add = [&](short number) {
        switch (kind) {
        case UsageColor:
            numbers.Add(GetFeatureColorNo(number, static_cast<int>(layer)));
            break;
        case UsageLineType:
            numbers.Add(GetFeatureLineTypeNo(number, static_cast<int>(layer)));
            break;
        default:
            numbers.Add(GetFeatureLineWidthNo(number, static_cast<int>(layer)));
            break;
        }
    };
    const FeatureType type = feature->GetFeatureType();
    // Curves have all three numbers, so the kind is simply passed on.
    if (IsCurveFeatureType(type)) {
        add(OwnNumber(*feature, kind));
        return;
    }
    switch (type) {
    // Markers and texts count for colour alone; for line type and line width they add nothing.
    case FeatureTypePointMarker:
    case FeatureTypeText:
        if (kind == UsageColor)
            add(feature->GetColorNo());
        break;
    // From here on the casts are used without a null check, so the type code and the class of a
    // feature must agree. A text colour is added only if it is flagged as different from the
    // lead's. Leads add nothing for line type.
    case FeatureTypeLead: {
        const auto* lead = dynamic_cast<const Lead2dFeature*>(feature);
        if (kind == UsageColor) {
            add(lead->GetColorNo());
            if (lead->GetTextColorDifferentLead())
                add(lead->GetTextColorNo());
        } else if (kind == UsageLineWidth) {
            add(lead->GetLineWidthNo());
        }
        break;
    }
    // Lead lines and text have numbers of their own only where the matching flag is set. There is
    // no line type here either.
    case FeatureTypeBalloon: {
        const auto* balloon = dynamic_cast<const Balloon2dFeature*>(feature);
        if (kind == UsageColor) {
            add(balloon->GetColorNo());
            if (balloon->GetLeadColorDifferentBalloon())
                add(balloon->GetLeadColorNo());
            if (balloon->GetTextColorDifferentBalloon())
                add(balloon->GetTextColorNo());
        } else if (kind == UsageLineWidth) {
            add(balloon->GetLineWidthNo());
            if (balloon->GetLeadLineWidthDifferentBalloon())
                add(balloon->GetLeadLineWidthNo());
        }
        break;
    }
    case FeatureTypeHatch: {
        const auto* hatch = dynamic_cast<const Hatch2dFeature*>(feature);
        for (int r = 0; r < RegionCount(*hatch); ++r) {
            const Region2dFeature* region = RegionAt(*hatch, r);
            // A region that is not displayed is skipped together with its boundary features, since
            // nothing of it is drawn.
            if (!region->IsDisplay())
                continue;
            add(OwnNumber(*region, kind));
            for (int i = 0; i < region->GetFeatureCount(); ++i)
                AddUsedNumbers(region->GetFeature(i), kind, layer, numbers);
        }
        // The hatch's own colour and the format's pattern colour belong to the types that are not
        // user-defined. For a user-defined hatch the colours come from the pattern's lines or
        // shapes below.
        if (kind == UsageColor && hatch->GetHatchType() != HatchFeatureTypeUserDefined) {
            add(hatch->GetColorNo());
            if (const PatternHatchFormat* format = hatch->GetPatternHatchFormat())
                add(format->GetPatternColorNo());
        }
        const UserDefinedHatchFormat* format = hatch->GetUserDefinedHatchFormat();
        // Without a user-defined format, or with a pattern ID that the table does not know,
        // pattern is null. Both casts below then give null and nothing is added.
        const HatchPatternBase* pattern = format ? m_hatchPatternTable->GetHatchPattern(format->GetPatternID()) : nullptr;
        if (const auto* lines = dynamic_cast<const LineHatchPattern*>(pattern)) {
            for (int i = 0; i < lines->GetLineItemCount(); ++i) {
                add(kind == UsageColor          ? lines->GetLineColorNo(i)
                        : kind == UsageLineType ? lines->GetLineTypeNo(i)
                                                : lines->GetLineWidthNo(i));
            }
        } else if (const auto* shapes = dynamic_cast<const ShapeHatchPattern*>(pattern)) {
            // The shapes of a pattern are walked like ordinary features, but with the hatch's
            // layer handed down, so their 0 numbers resolve where the hatch lies.
            for (int i = 0; i < shapes->GetFeatureCount(); ++i)
                AddUsedNumbers(shapes->GetFeature(i), kind, layer, numbers);
        }
        break;
    }
    // A group adds no numbers itself, only those of its members, which may be groups in turn.
    case FeatureTypeDrawGroup: {
        const auto* group = dynamic_cast<const DrawGroup2dFeature*>(feature);
        for (int i = 0; i < group->GetFeatureCount(); ++i)
            AddUsedNumbers(group->GetFeature(i), kind, layer, numbers);
        break;
    }
    case FeatureTypeDrawComponent: {
        const DrawComponent2dFeatureDefine* define =
            dynamic_cast<const DrawComponent2dFeature*>(feature)->GetComponentDefine();
        // The null test sits in the loop condition, so a component without a definition adds
        // nothing. The members take the component's layer, so two components with one definition
        // can give different numbers.
        for (int i = 0; define && i < define->GetFeatureCount(); ++i)
            AddUsedNumbers(define->GetFeature(i), kind, layer, numbers);
        break;
    }
    default:
        // Dimensions add nothing for line type. Radius and diameter dimensions are kept out of the
        // projection lookup; for the others, projection numbers are added beside the dimension's
        // own where they differ.
        if (IsDimensionType(type) && kind != UsageLineType) {
            const auto* dimension = dynamic_cast<const Dimension2dFeatureBase*>(feature);
            Projection projection;
            const bool projected = type != FeatureTypeRadiusDimension && type != FeatureTypeDiameterDimension &&
                GetProjection(feature, projection);
            if (kind == UsageColor) {
                add(dimension->GetColorNo());
                if (dimension->GetDimTextColorDifferentDim())
                    add(dimension->GetDimTextColorNo());
                if (projected && projection.colorDiffers)
                    add(projection.colorNo);
            } else {
                add(dimension->GetLineWidthNo());
                if (projected && projection.widthDiffers)
                    add(projection.widthNo);
            }
        }
        break;
    }
}

// The map is emptied first, and the result is the number of distinct values. The callback returns
// false so that the walk goes on to the last feature. The 0 makes each top-level feature start
// from its own layer.
int Draw2dDocument::GetUsedNumberMap(int kind, TColStd_MapOfInteger& numbers) const
{
    numbers.Clear();
    AnyDrawingFeature([&](const Feature2dBase* feature) {
        AddUsedNumbers(feature, kind, 0, numbers);
        return false;
    });
    return numbers.Extent();
}

int Draw2dDocument::GetUsedFeatureColorNoMap(TColStd_MapOfInteger& numbers) const
{
    return GetUsedNumberMap(UsageColor, numbers);
}

int Draw2dDocument::GetUsedFeatureLineTypeNoMap(TColStd_MapOfInteger& numbers) const
{
    return GetUsedNumberMap(UsageLineType, numbers);
}

int Draw2dDocument::GetUsedFeatureLineWidthNoMap(TColStd_MapOfInteger& numbers) const
{
    return GetUsedNumberMap(UsageLineWidth, numbers);
}

// The forms for a single feature do not empty the map, so a caller can gather several features
// into one. They return 0 rather than a count; the result is in the map.
int Draw2dDocument::GetUsedFeatureColorNoMap(const Feature2dBase* feature, TColStd_MapOfInteger& numbers) const
{
    AddUsedNumbers(feature, UsageColor, 0, numbers);
    return 0;
}

int Draw2dDocument::GetUsedFeatureLineTypeNoMap(const Feature2dBase* feature, TColStd_MapOfInteger& numbers) const
{
    AddUsedNumbers(feature, UsageLineType, 0, numbers);
    return 0;
}

int Draw2dDocument::GetUsedFeatureLineWidthNoMap(const Feature2dBase* feature, TColStd_MapOfInteger& numbers) const
{
    AddUsedNumbers(feature, UsageLineWidth, 0, numbers);
    return 0;
}

// Line types.

int Draw2dDocument::IsUsedLineTypeNo(short number) const
{
    // Compares stored numbers, without replacing a 0 by the layer's number as AddUsedNumbers does.
    // A line type that is drawn only by way of a layer is caught by the loop over the layers
    // below. The walk over the drawing comes last, so a hit in a setting or a table spares it.
    if (m_generalSetting->GetLineTypeNo() == number || m_hatchSetting->GetRegionLineTypeNo() == number)
        return 1;
    for (int i = 0; i < m_generalStyles->GetSettingStyleCount(); ++i) {
        const auto* style = dynamic_cast<const GeneralFeatureSetting*>(m_generalStyles->GetSettingStyleByIndex(i));
        if (style && style->GetLineTypeNo() == number)
            return 1;
    }
    for (int i = 0; i < m_hatchStyles->GetSettingStyleCount(); ++i) {
        const auto* style = dynamic_cast<const HatchSetting*>(m_hatchStyles->GetSettingStyleByIndex(i));
        if (style && style->GetRegionLineTypeNo() == number)
            return 1;
    }
    // Layers and groups share one index, hence the sum: with 5 layers and 2 groups the index runs
    // from 0 to 7. Groups are skipped, and only the line types of layers are compared.
    for (int i = 0; i < m_layerTable->GetLayerCount() + m_layerTable->GetLayerGroupCount() + 1; ++i) {
        const long id = m_layerTable->GetLayerID(i);
        if (!m_layerTable->IsGroup(id) && m_layerTable->GetLayerLineTypeNo(id) == number)
            return 1;
    }
    // The definitions are searched through their table, whether or not a component in the drawing
    // refers to them. This is also why the feature form below need not look inside a component.
    for (int i = 0; i < m_componentDefineTable->GetComponentDefineCount(); ++i) {
        if (IsUsedLineTypeNo(m_componentDefineTable->GetComponentDefineByIndex(i), number))
            return 1;
    }
    for (int i = 0; i < m_hatchPatternTable->GetHatchPatternCount(); ++i) {
        if (m_hatchPatternTable->GetHatchPatternByIndex(i)->IsLineTypeNoUsed(number))
            return 1;
    }
    return AnyDrawingFeature([&](const Feature2dBase* feature) { return IsUsedLineTypeNo(feature, number) != 0; })
        ? 1
        : 0;
}

int Draw2dDocument::IsUsedLineTypeNo(const Feature2dBase* feature, short number) const
{
    if (feature == nullptr)
        return 0;
    const FeatureType type = feature->GetFeatureType();
    // Regions are accepted here because the hatch branch below passes its regions back to this
    // method.
    if (IsCurveFeatureType(type) || type == FeatureTypeRegion)
        return feature->GetLineTypeNo() == number ? 1 : 0;
    if (const auto* hatch = dynamic_cast<const Hatch2dFeature*>(feature)) {
        for (int r = 0; r < RegionCount(*hatch); ++r) {
            // Regions are searched even when they are not displayed, unlike in AddUsedNumbers: a
            // hidden region still names its line type.
            const Region2dFeature* region = RegionAt(*hatch, r);
            if (IsUsedLineTypeNo(region, number))
                return 1;
            for (int i = 0; i < region->GetFeatureCount(); ++i) {
                if (IsUsedLineTypeNo(region->GetFeature(i), number))
                    return 1;
            }
        }
        return 0;
    }
    if (const auto* group = dynamic_cast<const DrawGroup2dFeature*>(feature)) {
        for (int i = 0; i < group->GetFeatureCount(); ++i) {
            if (IsUsedLineTypeNo(group->GetFeature(i), number))
                return 1;
        }
    }
    // Whatever is left, such as texts, dimensions and components, answers 0.
    return 0;
}

int Draw2dDocument::IsUsedLineTypeNo(const DrawComponent2dFeatureDefine* define, short number) const
{
    if (define == nullptr)
        return 0;
    for (int i = 0; i < define->GetFeatureCount(); ++i) {
        const Feature2dBase* member = define->GetFeature(i);
        if (IsUsedLineTypeNo(member, number))
            return 1;
        // A component among the members is followed into its own definition. The recursion ends
        // only if no definition contains itself, directly or through others.
        if (const auto* component = dynamic_cast<const DrawComponent2dFeature*>(member)) {
            if (IsUsedLineTypeNo(component->GetComponentDefine(), number))
                return 1;
        }
    }
    return 0;
}

// Layers.

int Draw2dDocument::IsLayerIdUsed(long id) const
{
    // A group is in use as soon as one of its children is, however deep the groups are nested. If
    // none is, the group's own ID is still looked for below, like that of a plain layer.
    if (m_layerTable->IsGroup(id)) {
        for (int i = 0; i < m_layerTable->GetChildLayerFeatureCount(id); ++i) {
            if (IsLayerIdUsed(m_layerTable->GetChildLayerID(id, i)))
                return 1;
        }
    }
    const auto onLayer = [&](const Feature2dBase* feature) { return IsLayerIdUsed(feature, id) != 0; };
    // Definitions count as well as the drawing, so a layer named only by a member of a definition
    // is reported as used.
    return AnyDefineFeature(onLayer) || AnyDrawingFeature(onLayer) ? 1 : 0;
}

int Draw2dDocument::IsLayerIdUsed(const Feature2dBase* feature, long id) const
{
    if (feature == nullptr)
        return 0;
    if (feature->GetLayerID() == id)
        return 1;
    // Members are searched through nested groups, each by its own layer ID. A component is judged
    // by its own layer alone; its members are reached through the definitions in
    // IsLayerIdUsed(long).
    if (const auto* group = dynamic_cast<const DrawGroup2dFeature*>(feature)) {
        for (int i = 0; i < group->GetFeatureCount(); ++i) {
            if (IsLayerIdUsed(group->GetFeature(i), id))
                return 1;
        }
    }
    return 0;
}

// Narrower than IsLayerIdUsed: the component definitions are left out. A layer that only a
// definition's member names is therefore used, yet has no feature in it.
int Draw2dDocument::IsExistFeatureInLayer(long id) const
{
    if (m_layerTable->IsGroup(id)) {
        for (int i = 0; i < m_layerTable->GetChildLayerFeatureCount(id); ++i) {
            if (IsExistFeatureInLayer(m_layerTable->GetChildLayerID(id, i)))
                return 1;
        }
    }
    return AnyDrawingFeature([&](const Feature2dBase* feature) { return IsLayerIdUsed(feature, id) != 0; }) ? 1 : 0;
}

// One level: a group's or component's members on layer 0 are not followed further.
int Draw2dDocument::GetFeatureCountByLayer(long id) const
{
    int count = 0;
    AnyDrawingFeature([&](const Feature2dBase* feature) {
        // A feature with a layer of its own counts once for that layer, and its members are not
        // looked at. A group on layer 0 is counted through its members instead: with members on
        // layers 3, 3 and 5 it adds 2 for ID 3, while the same group on layer 3 adds 1.
        if (feature->GetLayerID() != 0) {
            count += feature->GetLayerID() == id ? 1 : 0;
        } else if (const auto* group = dynamic_cast<const DrawGroup2dFeature*>(feature)) {
            for (int i = 0; i < group->GetFeatureCount(); ++i)
                count += group->GetFeature(i)->GetLayerID() == id ? 1 : 0;
        } else if (const auto* component = dynamic_cast<const DrawComponent2dFeature*>(feature)) {
            const DrawComponent2dFeatureDefine* define = component->GetComponentDefine();
            for (int i = 0; define && i < define->GetFeatureCount(); ++i)
                count += define->GetFeature(i)->GetLayerID() == id ? 1 : 0;
        } else {
            // A plain feature on layer 0 counts for ID 0. Groups and components on layer 0 do not
            // count themselves; only their members do.
            count += id == 0 ? 1 : 0;
        }
        return false;
    });
    return count;
}

// Fonts.

int Draw2dDocument::GetUsedTextFontNames(CStringArray& names, int vertical) const
{
    // Emptied once here, because the feature form appends. Drawing and definitions are both walked
    // to the end, as the callback returns false, and a font found in both is listed once.
    names.RemoveAll();
    const auto add = [&](const Feature2dBase* feature) {
        GetUsedTextFontNames(feature, names, vertical);
        return false;
    };
    AnyDrawingFeature(add);
    AnyDefineFeature(add);
    return static_cast<int>(names.GetSize());
}

// A null feature fails every cast and adds nothing. Components are not entered; the texts in their
// definitions are reached by the walk over the definitions in the form above.
void Draw2dDocument::GetUsedTextFontNames(const Feature2dBase* feature, CStringArray& names, int vertical) const
{
    if (const auto* text = dynamic_cast<const Text2dFeature*>(feature)) {
        const CString font = text->GetFontName();
        // On Windows a leading "@" names the variant of a font for vertical writing. A font used
        // both ways thus gives two entries, "Name" and "@Name". The test for an empty font is
        // needed because a bare "@" would pass AddFontName's own check.
        if (vertical && text->GetOrientType() == TextOrientVertical && !font.IsEmpty())
            AddFontName(names, "@" + font);
        else
            AddFontName(names, font);
    } else if (const auto* lead = dynamic_cast<const Lead2dFeature*>(feature)) {
        AddFontName(names, lead->GetTextFontName());
    } else if (const auto* balloon = dynamic_cast<const Balloon2dFeature*>(feature)) {
        AddFontName(names, balloon->GetTextFontName());
    } else if (const auto* dimension = dynamic_cast<const Dimension2dFeatureBase*>(feature)) {
        AddFontName(names, dimension->GetValueTextFontName());
    } else if (const auto* group = dynamic_cast<const DrawGroup2dFeature*>(feature)) {
        // Members add to the same list with the same vertical flag, so nested groups are covered
        // and repeats are still dropped.
        for (int i = 0; i < group->GetFeatureCount(); ++i)
            GetUsedTextFontNames(group->GetFeature(i), names, vertical);
    }
}
