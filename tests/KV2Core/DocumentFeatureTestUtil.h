// Fixtures of the document's feature tests: a document with a few layers and part drawings,
// and features made in code.
#pragma once

#include "DocumentArchiveBytes.h"
#include "DocumentTestUtil.h"
#include "FeatureAttribute.h"
#include "Hatch2dFeature.h"
#include "LayerFeatureTable.h"
#include "Line2dFeature.h"
#include "LineHatchPattern.h"
#include "MfcTestUtil.h"
#include "Paper2dFeature.h"
#include "RegionTestUtil.h"
#include "UserDefinedHatchFormat.h"

#include <gtest/gtest.h>

#include <functional>
#include <vector>

namespace docfeaturetest {

using doctest::DocumentProbe;
using doctest::NoticeRecorder;
using doctest::RecordingServerDoc;

inline Line2dFeature MakeLine(double x1, double y1, double x2, double y2, int layer)
{
    Line2dFeature line;
    line.SetPoint(gp_Pnt2d(x1, y1), gp_Pnt2d(x2, y2));
    line.SetLayerID(layer);
    return line;
}

// A line pattern of one line item.
inline LineHatchPattern LinePattern(const char* name, double space = 2.0)
{
    LineHatchPattern pattern;
    pattern.SetPatternName(name);
    LineHatchPatternLineItem item;
    item.SetSpace(space);
    pattern.AddLineItem(item);
    return pattern;
}

// A hatch of a square filled with the user pattern.
inline Hatch2dFeature UserHatch(LONG patternID, int layer)
{
    Hatch2dFeature hatch;
    hatch.SetHatchType(HatchFeatureTypeUserDefined);
    hatch.GetUserDefinedHatchFormat()->SetPatternID(patternID);
    const Region2dFeature square = regiontest::Square(0, 0, 10);
    hatch.SetOuterRegion(&square);
    hatch.SetLayerID(layer);
    return hatch;
}

// A copy of the feature read back with the attribute record in place of its own: the way to
// give a feature items that SetAttribute would not take (ids, empty names).
inline Feature2dBase* WithRawAttribute(const Feature2dBase& feature, const FeatureAttribute& attribute)
{
    constexpr DWORD kVersion = 0x20000;
    constexpr size_t kFlagOffset = 26; // the common record up to its attribute flag
    std::vector<BYTE> bytes =
        kv2test::StoreBytes([&](CArchive& ar) { const_cast<Feature2dBase&>(feature).Serialize(ar, kVersion); });
    const std::vector<BYTE> items =
        kv2test::StoreBytes([&](CArchive& ar) { const_cast<FeatureAttribute&>(attribute).Serialize(ar, kVersion); });
    bytes[kFlagOffset] = 1;
    bytes.insert(bytes.begin() + kFlagOffset + 1, items.begin(), items.end());
    Feature2dBase* copy = Feature2dBase::CreateObject(feature.GetFeatureType());
    kv2test::LoadBytes(bytes, [&](CArchive& ar) { copy->Serialize(ar, kVersion); });
    return copy;
}

// A document owned by a recording server document, with its notices recorded and the layers
// A (colour 2, width 3, line type 2), B, a layer group G holding layer C, and A current.
class DocumentFeatureFixture : public ::testing::Test {
protected:
    DocumentFeatureFixture()
        : doc(&owner), recorder(doc)
    {
        layerA = doc.Layers().AddLayer(-1, "A", LayerFeatureStateEditable);
        layerB = doc.Layers().AddLayer(-1, "B", LayerFeatureStateEditable);
        groupG = doc.Layers().AddLayerGroup(-1, "G");
        layerC = doc.Layers().AddLayer(groupG, "C", LayerFeatureStateEditable);
        doc.Layers().SetLayerPenAttribute(layerA, 2, 2, 3);
        doc.SetCurrentLayer(layerA);
        paper = doc.GetPaperFeature();
    }

    // A part drawing last in display order.
    DrawingFeatureBase* AddPart(const char* name)
    {
        return doc.GetDrawingFeature(doc.AddPart(name));
    }
    int AddLine(const DrawingFeatureBase* drawing, double y, int layer)
    {
        const Line2dFeature line = MakeLine(0, y, 10, y, layer);
        return doc.AddFeature(&line, drawing, 0);
    }
    // An undo step around the call: whether it left a record.
    bool Recorded(const std::function<void()>& call)
    {
        EXPECT_EQ(doc.BeginUndoOperation("step"), 1);
        call();
        return doc.EndUndoOperation() == 1;
    }
    // Forgets the notices and the owner's calls so far.
    void ResetCounts()
    {
        recorder.Clear();
        owner.ResetCounts();
    }
    // The record ids of a whole-document walk.
    std::vector<int> WalkAll() const
    {
        std::vector<int> ids;
        for (int id = doc.GetNextFeatureRecordID(-1); id != -1; id = doc.GetNextFeatureRecordID(id))
            ids.push_back(id);
        return ids;
    }

    RecordingServerDoc owner;
    DocumentProbe doc;
    NoticeRecorder recorder;
    const DrawingFeatureBase* paper = nullptr;
    long layerA = -1;
    long layerB = -1;
    long groupG = -1;
    long layerC = -1;
};

} // namespace docfeaturetest
