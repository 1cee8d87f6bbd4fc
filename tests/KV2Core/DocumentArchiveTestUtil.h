/*
 * Supplies the drawing-file tests with documents, archives and a way to load them. RichDocument
 * fills itself on construction with layers, parts, patterns, styles and a feature of each listed
 * type; Save turns a document into bytes, and Load reads bytes into a document and reports what
 * was raised. OldArchive writes an older layout by hand: it stores the records of a small source
 * document at the current version, cuts out the fields that came later and joins the pieces in
 * file order.
 */
#pragma once

// Helpers of the drawing-file tests: a document holding something of everything, archives
// of documents in memory, and hand-made archives of older versions.

#include "BalloonSetting.h"
#include "BalloonSettingStyles.h"
#include "DimensionSetting.h"
#include "DimensionSettingStyles.h"
#include "DocumentArchiveBytes.h"
#include "DocumentFeatureTestUtil.h"
#include "DrawViewInfo.h"
#include "DrawingTestUtil.h"
#include "Feature2dBase.h"
#include "FixedTextMeasurer.h"
#include "GeneralFeatureSetting.h"
#include "GeneralFeatureSettingStyles.h"
#include "GroupComponentTestUtil.h"
#include "HatchSetting.h"
#include "HatchSettingStyles.h"
#include "KV2ArchiveException.h"
#include "TextSettingStyles.h"
#include "FeatureRecordTable.h"
#include "ImageTestUtil.h"
#include "KV2ProductVersion.h"
#include "LeadSetting.h"
#include "LeadSettingStyles.h"
#include "OwnedFeature.h"
#include "PlotSetting.h"
#include "PointMarkerSetting.h"
#include "PointMarkerSettingStyles.h"
#include "TextSetting.h"

#include <BSplineCurve2dFeature.h>
#include <Ellipse2dFeature.h>
#include <EllipseArc2dFeature.h>
#include <PointMarker2dFeature.h>

#include <string>
#include <vector>

namespace archivetest {

using Bytes = std::vector<BYTE>;

// Every feature type code that names a class.
inline const std::vector<FeatureType>& AllFeatureTypes()
{
    // RichDocument takes its features from this list, and the position of a type decides its
    // drawing, colour and number. A type left out here is covered neither by the round trip nor by
    // the seeds.
    static const std::vector<FeatureType> types = {FeatureTypePointMarker, FeatureTypeLine, FeatureTypePolyline,
        FeatureTypeCircle, FeatureTypeArc, FeatureTypeEllipse, FeatureTypeEllipseArc, FeatureTypeBSplineCurve,
        FeatureTypeText, FeatureTypeInfiniteLine, FeatureTypeSemiInfiniteLine, FeatureTypeArrow, FeatureTypeLead,
        FeatureTypeBalloon, FeatureTypeHatch, FeatureTypeRegion, FeatureTypeLinearDimension,
        FeatureTypeRadiusDimension, FeatureTypeDiameterDimension, FeatureTypeAngularDimension,
        FeatureTypeArcDimension, FeatureTypeParallelDimension, FeatureTypeDrawGroup, FeatureTypeDrawComponent,
        FeatureTypeImage, FeatureTypeOleObject};
    return types;
}

// The views may be null, in which case the archive ends with an empty view list. A save that does
// not return 1 is reported as a test failure, but the bytes are still returned.
inline Bytes Save(Draw2dDocument& doc, DrawViewInfo* views)
{
    return kv2test::StoreBytes([&](CArchive& ar) { EXPECT_EQ(doc.SaveToArchive(ar, views), 1); });
}

// Loads the bytes; the exception raised, as kv2test::Catch reports it.
inline kv2test::Raised Load(Draw2dDocument& doc, const Bytes& bytes, DrawViewInfo* views, int* result = nullptr)
{
    // The result is written only when LoadFromArchive returns; after an exception it keeps the
    // value the caller gave it.
    return kv2test::Catch<CKV2ArchiveException>([&]() {
        kv2test::LoadBytes(bytes, [&](CArchive& ar) {
            const int r = doc.LoadFromArchive(ar, views);
            if (result)
                *result = r;
        });
    });
}

// A document with the paper and two part drawings, a feature of every type spread over
// them, user hatch patterns, changed settings and a style of every family, nested layers,
// component definitions and groups.
class RichDocument : public doctest::DocumentProbe {
public:
    // Texts are measured by a fixed measurer while the document lives, also in the documents
    // loaded from it.
    RichDocument()
    {
        // Layer C lies in group H, which lies in group G, so the layer table is saved with two
        // levels of nesting next to the plain layer A.
        layerA = Layers().AddLayer(-1, "A", LayerFeatureStateEditable);
        groupG = Layers().AddLayerGroup(-1, "G");
        groupH = Layers().AddLayerGroup(groupG, "H");
        layerC = Layers().AddLayer(groupH, "C", LayerFeatureStateEditable);
        SetCurrentLayer(layerA);
        part1 = AddPart("part 1");
        part2 = AddPart("part 2");
        SetPartDrawingScale(CStringFromUtf8("part 1"), 1, 50, 0, 1, 1, 0);
        SetPartDrawingOrigin(CStringFromUtf8("part 2"), gp_Pnt2d(30, 40), 0);
        SetDrawingDisplayOrder(part2, 0);
        ActivateDrawingFeature(GetDrawingFeature(part1), 0);
        SetModes(LineWidthDisplayScreen, LinePitchDisplayScreen, LinePitchProportionalBaseWidth, 0.7, LineCapModeFlat,
            LineJoinModeBevel);

        // The temporary pattern lives until the end of the full expression, which is long enough
        // for the call that takes its address.
        pattern1 = AddHatchPattern(&Keep(docfeaturetest::LinePattern("P1")));
        pattern2 = AddHatchPattern(&Keep(docfeaturetest::LinePattern("P2", 3.5)));
        const Line2dFeature member = grouptest::Line(0, 0, 5, 0, layerA);
        const Circle2dFeature round = grouptest::Circle(1, 1, 2, layerC);
        defineID = AddDrawComponentDefine(&Keep(grouptest::Define("Comp", {&member, &round})));

        // Has to come after the layers, parts, patterns and the component definition, because the
        // features added last refer to their ids.
        SetSettingsAndStyles();
        AddEveryFeature();
    }

    // The view list that goes with it.
    static DrawViewInfo Views(int part)
    {
        // The current view is an index into the list and not a drawing id: 1 selects the part
        // drawing added second. The part has to be an id of the document that is saved with these
        // views.
        DrawViewInfo views;
        views.AddViewInfo(ViewTypePaper, 0);
        views.AddViewInfo(ViewTypePartDrawing, part);
        views.AddViewInfo(ViewTypeLayerList, -1);
        views.SetCurrentView(1);
        return views;
    }

    // Members are initialised before the constructor body runs, so the bitmap below is ready when
    // AddEveryFeature needs it for the image feature.
    FixedTextMeasurer measurer;
    long layerA = -1, groupG = -1, groupH = -1, layerC = -1;
    int part1 = -1, part2 = -1;
    LONG pattern1 = -1, pattern2 = -1;
    long defineID = -1;
    // In the form a loaded image takes, so that its PNG bytes come back the same.
    std::unique_ptr<Gdiplus::Bitmap> bitmap = imagetest::Pattern(4, 3, 96.0f, QImage::Format_ARGB32);

private:
    // Gives a temporary a name, so that its address can be taken within one expression. The
    // reference must not be stored, as the object is gone at the end of that expression.
    template <class T>
    static const T& Keep(const T& value)
    {
        return value;
    }

    // Each family starts from a copy of the document's current setting. Some copies get a value of
    // their own, such as colour 5, size 3.0 or paper type 3, so that a setting lost in the file
    // does not pass for its default.
    void SetSettingsAndStyles()
    {
        GeneralFeatureSetting general = *GetGeneralFeatureSetting();
        general.SetColorNo(5);
        // Only the style gets the changed colour; the document's own general setting stays as it
        // was, so the two differ in the file.
        SetGeneralFeatureSettingStyle("general A", &general);
        PointMarkerSetting point = *GetPointMarkerSetting();
        point.SetSize(3.0);
        SetPointMarkerSetting(point);
        SetPointMarkerSettingStyle("point A", &point);
        TextSetting text = *GetTextSetting();
        SetTextSettingStyle("text A", &text);
        // Two text styles exist so that the current name, set to the second one below, shows which
        // of them was chosen.
        SetTextSettingStyle("text B", &text);
        LeadSetting lead = *GetLeadSetting();
        SetLeadSettingStyle("lead A", &lead);
        BalloonSetting balloon = *GetBalloonSetting();
        SetBalloonSettingStyle("balloon A", &balloon);
        DimensionSetting dimension = *GetDimensionSetting();
        SetDimensionSettingStyle("dimension A", &dimension);
        HatchSetting hatch = *GetHatchSetting();
        SetHatchSettingStyle("hatch A", &hatch);
        PlotSetting plot = *GetPlotSetting();
        plot.SetPaperType(3);
        SetPlotSetting(plot);
        SetCurrentTextSettingStyleName("text B");
        KV2ProductVersion product;
        product.SetMajorVersion(2);
        // The round-trip test looks for this build number after loading.
        product.SetBuildNumber(17);
        SetProductVersion(product);
    }

    // Returns a heap object that the caller takes over. Helpers that return a feature by value are
    // copied to the heap with CopyObject, the others are built with new. The index moves each
    // feature to its own height, for example y = 70 for index 7.
    Feature2dBase* MakeFeature(FeatureType type, int index)
    {
        const double y = index * 10.0;
        switch (type) {
        case FeatureTypeLine:
            return grouptest::Line(0, y, 10, y + 1, layerA).CopyObject(0xFFFF);
        case FeatureTypeCircle:
            return grouptest::Circle(5, y, 2, layerC).CopyObject(0xFFFF);
        case FeatureTypeHatch:
            // Refers to the second user pattern, which ties a feature to an entry of the pattern
            // table in the saved file.
            return docfeaturetest::UserHatch(pattern2, layerA).CopyObject(0xFFFF);
        case FeatureTypeRegion:
            return regiontest::Square(0, y, 4).CopyObject(0xFFFF);
        case FeatureTypeDrawComponent:
            return grouptest::Component(defineID, 3, y, 30, 2, 2, layerA).CopyObject(0xFFFF);
        case FeatureTypeDrawGroup: {
            const Line2dFeature a = grouptest::Line(0, y, 4, y, layerA);
            const Circle2dFeature b = grouptest::Circle(2, y, 1, layerC);
            return grouptest::Group("group 1", {&a, &b}, 0).CopyObject(0xFFFF);
        }
        case FeatureTypeArc: {
            auto* arc = new Arc2dFeature;
            arc->SetCenterPoint(gp_Pnt2d(0, y));
            arc->SetRadius(3);
            arc->SetAngle(10, 200);
            return arc;
        }
        case FeatureTypePolyline: {
            auto* polyline = new Polyline2dFeature(regiontest::Polyline({{0, y}, {3, y + 1}, {6, y}}));
            return polyline;
        }
        case FeatureTypeEllipse: {
            auto* ellipse = new Ellipse2dFeature;
            ellipse->SetCenterPoint(gp_Pnt2d(0, y));
            ellipse->SetRadius(4, 2);
            ellipse->SetAngle(30);
            return ellipse;
        }
        case FeatureTypeEllipseArc: {
            auto* arc = new EllipseArc2dFeature;
            arc->SetCenterPoint(gp_Pnt2d(0, y));
            arc->SetRadius(4, 2);
            arc->SetStartEndAngle(20, 250);
            return arc;
        }
        case FeatureTypeImage: {
            auto* image = new Image2dFeature;
            image->SetImage(bitmap.get());
            image->SetPoint(gp_Pnt2d(1, y));
            image->SetWidth(4);
            image->SetHeight(3);
            return image;
        }
        // The remaining types are saved as CreateObject makes them. Only the point marker is given
        // a position.
        default: {
            Feature2dBase* feature = Feature2dBase::CreateObject(type);
            if (auto* point = dynamic_cast<PointMarker2dFeature*>(feature))
                point->SetPoint(gp_Pnt2d(2, y));
            return feature;
        }
        }
    }

    // Features go in as the file would give them: stored as they are, then recorded.
    void AddEveryFeature()
    {
        const int drawings[] = {GetPaperFeatureID(), part1, part2};
        int number = 1;
        int index = 0;
        for (FeatureType type : AllFeatureTypes()) {
            // The types go round the three drawings in turn: index 0 to the paper, 1 to part 1, 2
            // to part 2 and 3 to the paper again.
            DrawingFeatureBase* drawing = GetDrawingFeature(drawings[index % 3]);
            Feature2dBase* feature = MakeFeature(type, index);
            feature->SetColorNo(static_cast<short>(1 + index % 8));
            // Features that were made with a layer keep it. The others go to layer A at odd and to
            // layer C at even indexes, so both layers are in use.
            if (feature->GetLayerID() == -1)
                feature->SetLayerID(index % 2 ? layerA : layerC);
            feature->SetFeatureNo(number++);
            if (auto* image = dynamic_cast<Image2dFeature*>(feature)) {
                // The document owns its images: the stored feature holds a clone.
                Feature2dBase* owned = OwnedFeature::Copy(image, 0xFFFF);
                // The original is freed once the clone exists. Its bitmap belongs to this document
                // object and is not touched by that.
                delete image;
                feature = owned;
            }
            // The record stores where the feature is, so the feature has to be in the drawing
            // before AddFeatureRecord can be given its position.
            const int position = drawing->AddFeature(feature);
            EXPECT_NE(AddFeatureRecord(feature, drawing, position, 0), -1) << type;
            ++index;
        }
    }
};

// An archive of an older version, made by hand from the records of a source document: the
// paper alone with its lines, default tables and settings, and no styles.
struct OldArchive {
    // The layer created here is the one valid id for lineLayers; its number is known only after
    // construction, so callers read it from the layer field.
    explicit OldArchive(DWORD v)
        : version(v)
    {
        layer = source.Layers().AddLayer(-1, "L", LayerFeatureStateEditable);
    }

    DWORD version;
    doctest::DocumentProbe source;
    long layer = -1;
    // A plain integer and not an enum, so that a test can write a value that no mode has, such as
    // 7.
    int32_t link = 0;
    double standardWidth = 0.5;
    // Written to the archive from 0x10046 on; for earlier versions the values are ignored.
    int32_t cap = 1, join = 1;
    // Written only up to 0x1003C, the one range where the general setting heads the drawing data.
    short generalColor = 7;      // of the general setting at the head of the drawing data
    std::vector<int> lineLayers; // one line on the paper per entry

    // Writes the parts in the order in which the loader reads them, so a step that is moved shifts
    // everything after it. Fields of older versions are put in or left out by the version gates,
    // and may be called repeatedly because the object itself is not changed.
    Bytes Build() const
    {
        using featuretest::RecordBytes;
        auto current = [&](auto write) { return kv2test::StoreBytes(write); };
        const DWORD now = 0x20000;
        RecordBytes r;
        // Each character is stored as two bytes, low byte first. With the two zero bytes after the
        // loop, the 15 characters give a signature of 32 bytes.
        for (const char* c = "Varnel KV2 Draw"; *c; ++c)
            r.U8(static_cast<uint8_t>(*c)).U8(0);
        // The version is split into two 32-bit numbers: 0x10046 becomes 1 and 0x46, which is 70.
        r.U8(0).U8(0).U32(version >> 16).U32(version & 0xFFFF).U32(1).U32(0).U32(0).Str("KV!!");
        Bytes bytes = r.Get();
        auto append = [&](const Bytes& more) { bytes.insert(bytes.end(), more.begin(), more.end()); };
        append(current([&](CArchive& ar) { KV2ProductVersion().Serialize(ar); }));

        RecordBytes data;
        if (version <= 0x1003C) {
            GeneralFeatureSetting general;
            general.SetColorNo(generalColor);
            append(current([&](CArchive& ar) { general.Serialize(ar, version); }));
        }
        data.I32(static_cast<int32_t>(layer)).I32(1).I32(1);
        // Cap and join are part of the file from 1.70 on. Below that the loader finds none, and
        // the document keeps its own.
        if (version >= 0x10046)
            data.I32(cap).I32(join);
        data.I32(link).F64(standardWidth);
        append(data.Get());
        // The Serialize methods are not const. The archives used here are opened for storing, so
        // the methods write the source's records out.
        auto& doc = const_cast<doctest::DocumentProbe&>(source);
        append(current([&](CArchive& ar) {
            doc.SerializeColorTable(ar);
            doc.SerializeLineTypeTable(ar);
            doc.SerializeLineWidthTable(ar);
            doc.SerializeLayerTable(ar);
            doc.SerializeComponentDefineTable(ar, now);
        }));
        if (version >= 0x10050) {
            // The pattern comes from a separate document, because Build is const and the source is
            // to stay without patterns.
            doctest::DocumentProbe patterns;
            const LineHatchPattern pattern = docfeaturetest::LinePattern("old pattern");
            patterns.AddHatchPattern(&pattern);
            append(current([&](CArchive& ar) { patterns.SerializeHatchPatternTable(ar, now); }));
        }
        // This record and the lead, dimension and hatch settings are stored at the current version
        // and then cut back to the older layout. The cuts are fixed offsets into today's records,
        // so a change to one of those layouts means adjusting them.
        Bytes plot = current([&](CArchive& ar) { doc.SerializePlotSetting(ar, now); });
        plot.resize(plot.size() - 8); // the print flags are new in 2.0
        append(plot);
        append(current([&](CArchive& ar) {
            doc.SerializeGeneralFeatureSetting(ar, now);
            doc.SerializePointMarkerSetting(ar, now);
            doc.SerializeTextSetting(ar, now);
        }));
        Bytes lead = current([&](CArchive& ar) { doc.SerializeLeadSetting(ar, now); });
        if (version < 0x10046) {
            // The font has no fixed size, so it is stored once on its own to learn how many bytes
            // to cut from offset 30. It has to be the lead setting's own font, or the length would
            // not match.
            TextSetting font;
            doc.GetLeadSetting()->GetTextFont(font);
            const Bytes fontBytes = current([&](CArchive& ar) { font.Serialize(ar, now); });
            lead.erase(lead.begin() + 30, lead.begin() + 30 + static_cast<long>(fontBytes.size()));
        }
        append(lead);
        append(current([&](CArchive& ar) { doc.SerializeBalloonSetting(ar, now); }));
        Bytes dimension = current([&](CArchive& ar) { doc.SerializeDimensionSetting(ar, now); });
        // Bytes 44 to 47 hold a field that the dimension setting lacks before 1.70.
        if (version < 0x10046)
            dimension.erase(dimension.begin() + 44, dimension.begin() + 48);
        append(dimension);
        Bytes hatch = current([&](CArchive& ar) { doc.SerializeHatchSetting(ar, now); });
        // Bytes 24 to 27 hold a field that the hatch setting lacks before 1.80, the version that
        // also brings the pattern table.
        if (version < 0x10050)
            hatch.erase(hatch.begin() + 24, hatch.begin() + 28);
        append(hatch);
        RecordBytes rest;
        // Each of the seven style families is written as a count of zero and an empty string.
        for (int i = 0; i < 7; ++i)
            rest.I32(0).Str("");
        // The drawings: the paper with its lines.
        rest.I32(1).I32(0).I32(1);
        // Version 1.60 meets both this gate and the one after the name, so its record carries both
        // fields; older and newer versions carry one of the two.
        if (version >= 0x1003C)
            rest.I32(0);
        rest.Str("paper").I32(15);
        if (version <= 0x1003C)
            rest.I32(static_cast<int32_t>(lineLayers.size()));
        append(rest.Get());
        append(drawingtest::GridRecord(version));
        RecordBytes paper;
        // The number of features stands last, directly before the first of them, and has to agree
        // with the loop below.
        paper.I32(2).I32(1).F64(420).F64(297).I32(static_cast<int32_t>(lineLayers.size()));
        int number = 1;
        for (int lineLayer : lineLayers) {
            // A feature starts with its type code and its number, and the layer id closes the part
            // before the coordinates. The layer is written unchecked, so 999 reaches the file as
            // it is.
            paper.I32(FeatureTypeLine).I32(number).I16(1).U32(0).I16(1).I16(1).F64(0.0).I32(lineLayer);
            // Start and end point, x before y: the second line runs from (0, 2) to (10, 2), so no
            // two lines coincide.
            paper.F64(0).F64(number).F64(10).F64(number);
            ++number;
        }
        paper.I32(0).I32(-1); // no views
        append(paper.Get());
        return bytes;
    }
};

} // namespace archivetest
