// Helpers of the DWG/DXF converter tests: DXF files written from group pairs, and a fresh
// document with one part drawing to read them into.
#pragma once

#include "ACadConvSetting.h"
#include "AcadConvert.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DxfTestFile.h"
#include "Feature2dBase.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace acadtest {

/// A document as a new one is (default tables, the paper) with one empty part drawing.
class ReadFixture {
public:
    ReadFixture()
    {
        document.InitDocument();
        drawingID = document.AddPartDrawingFeature(nullptr);
    }

    int Read(const std::string& bytes)
    {
        return AcadConvert().ReadData(bytes, &document, &setting, drawingID);
    }

    const DrawingFeatureBase* Drawing() const { return document.GetDrawingFeatureByID(drawingID); }

    /// The features of the drawing in order.
    std::vector<const Feature2dBase*> Features() const
    {
        std::vector<const Feature2dBase*> features;
        const DrawingFeatureBase* drawing = Drawing();
        for (int p = drawing->GetFirstFeaturePosition(); p >= 0; p = drawing->GetNextFeaturePosition(p))
            features.push_back(drawing->GetFeature(p));
        return features;
    }

    std::vector<FeatureType> Types() const
    {
        std::vector<FeatureType> types;
        for (const Feature2dBase* feature : Features())
            types.push_back(feature->GetFeatureType());
        return types;
    }

    Draw2dDocument document;
    ACadConvSetting setting;
    int drawingID = -1;
};

} // namespace acadtest
