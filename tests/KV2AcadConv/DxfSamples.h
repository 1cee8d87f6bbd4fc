// Sample DXF files of the converter's tests: the seeds of the fuzz corpus.
#pragma once

#include "ACadConvSetting.h"
#include "AcadConvert.h"
#include "Circle2dFeature.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DxfTestFile.h"
#include "FeatureCreator.h"
#include "Hatch2dFeature.h"
#include "LinearDimension2dFeature.h"
#include "Lead2dFeature.h"
#include "Line2dFeature.h"
#include "RegionTestUtil.h"
#include "Text2dFeature.h"

#include <TColgp_SequenceOfPnt2d.hxx>

#include <memory>
#include <string>

namespace acadtest {

/// A file of several entity kinds (a bulged polyline among them), a line type, a layer, a
/// block and its insert: seven features.
inline std::string SoundFile()
{
    // The arguments come as entities, tables, blocks, but DxfFile writes tables and blocks first,
    // so L, DASH and B are defined before an entity names them. The bulge 0.5 follows the vertex
    // (1,0) and so bends the segment to (1,1) into an arc of 4 * atan(0.5), about 106 degrees. The
    // spline needs control points + degree + 1 knots, here 4 + 3 + 1 = 8. The pattern length of
    // DASH is the sum of its dash and gap, 2 + 1 = 3. A list and its count have to change
    // together.
    return DxfFile(
        {
            {0, "LINE"},
            {8, "L"},
            {10, "0"},
            {20, "0"},
            {11, "5"},
            {21, "5"},
            {0, "LWPOLYLINE"},
            {8, "L"},
            {90, "3"},
            {10, "0"},
            {20, "0"},
            {10, "1"},
            {20, "0"},
            {42, "0.5"},
            {10, "1"},
            {20, "1"},
            {0, "SPLINE"},
            {8, "L"},
            {70, "8"},
            {71, "3"},
            {72, "8"},
            {73, "4"},
            {74, "0"},
            {40, "0"},
            {40, "0"},
            {40, "0"},
            {40, "0"},
            {40, "1"},
            {40, "1"},
            {40, "1"},
            {40, "1"},
            {10, "0"},
            {20, "0"},
            {10, "1"},
            {20, "2"},
            {10, "3"},
            {20, "2"},
            {10, "4"},
            {20, "0"},
            {0, "INSERT"},
            {8, "L"},
            {2, "B"},
            {10, "1"},
            {20, "1"},
            {0, "LEADER"},
            {8, "L"},
            {76, "2"},
            {10, "0"},
            {20, "0"},
            {10, "4"},
            {20, "4"},
            {0, "TEXT"},
            {8, "L"},
            {10, "1"},
            {20, "1"},
            {40, "2"},
            {1, "text"},
        },
        {{0, "TABLE"}, {2, "LTYPE"}, {70, "1"}, {0, "LTYPE"}, {2, "DASH"}, {70, "0"}, {72, "65"}, {73, "2"},
            {40, "3"}, {49, "2"}, {49, "-1"}, {0, "ENDTAB"}, {0, "TABLE"}, {2, "LAYER"}, {70, "1"}, {0, "LAYER"},
            {2, "L"}, {70, "0"}, {62, "2"}, {6, "DASH"}, {0, "ENDTAB"}},
        {{0, "BLOCK"}, {8, "0"}, {2, "B"}, {70, "0"}, {10, "0"}, {20, "0"}, {0, "CIRCLE"}, {8, "0"}, {10, "0"},
            {20, "0"}, {40, "1"}, {0, "ENDBLK"}, {8, "0"}});
}

/// A file of texts, hatches of both kinds, a dimension with its block and a leader naming its
/// text.
inline std::string AnnotationFile()
{
    // The leader's 340 repeats the MTEXT's handle 2A, and both dimensions name the block *D1 of
    // the last argument. The first hatch has three edges that must close: a line to (5,0), an arc
    // about (5,2) of radius 2 from 270 to 90 degrees, which ends at (5,4), and a line back to
    // (0,0). The second gives its boundary as a closed polyline of three vertices. The corners of
    // a SOLID run in zigzag order, so (0,5) before (5,5) makes a square and not a bow tie.
    return DxfFile(
        {
            {0, "MTEXT"},
            {5, "2A"},
            {8, "0"},
            {10, "12"},
            {20, "5"},
            {40, "2.5"},
            {71, "7"},
            {1, "a\\Pb \\U+56F3"},
            {0, "LEADER"},
            {5, "2B"},
            {8, "0"},
            {71, "1"},
            {76, "3"},
            {10, "0"},
            {20, "0"},
            {10, "5"},
            {20, "5"},
            {10, "12"},
            {20, "5"},
            {340, "2A"},
            {0, "HATCH"},
            {8, "0"},
            {2, "SOLID"},
            {70, "1"},
            {71, "0"},
            {91, "1"},
            {92, "1"},
            {93, "3"},
            {72, "1"},
            {10, "0"},
            {20, "0"},
            {11, "5"},
            {21, "0"},
            {72, "2"},
            {10, "5"},
            {20, "2"},
            {40, "2"},
            {50, "270"},
            {51, "90"},
            {73, "1"},
            {72, "1"},
            {10, "5"},
            {20, "4"},
            {11, "0"},
            {21, "0"},
            {97, "0"},
            {75, "0"},
            {76, "1"},
            {98, "0"},
            {0, "HATCH"},
            {8, "0"},
            {2, "P"},
            {70, "0"},
            {71, "0"},
            {91, "1"},
            {92, "2"},
            {72, "0"},
            {73, "1"},
            {93, "3"},
            {10, "0"},
            {20, "0"},
            {10, "9"},
            {20, "0"},
            {10, "9"},
            {20, "9"},
            {97, "0"},
            {75, "0"},
            {76, "2"},
            {52, "30"},
            {41, "2"},
            {77, "0"},
            {78, "1"},
            {53, "30"},
            {43, "0"},
            {44, "0"},
            {45, "-1"},
            {46, "1.7"},
            {79, "2"},
            {49, "2"},
            {49, "-1"},
            {98, "0"},
            {0, "DIMENSION"},
            {8, "0"},
            {2, "*D1"},
            {10, "30"},
            {20, "10"},
            {11, "15"},
            {21, "11"},
            {70, "32"},
            {1, ""},
            {13, "0"},
            {23, "0"},
            {14, "30"},
            {24, "0"},
            {50, "0"},
            {0, "DIMENSION"},
            {8, "0"},
            {2, "*D1"},
            {10, "10"},
            {20, "5"},
            {11, "12"},
            {21, "6"},
            {70, "36"},
            {15, "15"},
            {25, "5"},
            {40, "0"},
            {0, "SOLID"},
            {8, "0"},
            {10, "0"},
            {20, "0"},
            {11, "5"},
            {21, "0"},
            {12, "0"},
            {22, "5"},
            {13, "5"},
            {23, "5"},
        },
        {},
        {{0, "BLOCK"}, {8, "0"}, {2, "*D1"}, {70, "1"}, {10, "0"}, {20, "0"}, {0, "LINE"}, {8, "0"}, {10, "0"},
            {20, "10"}, {11, "30"}, {21, "10"}, {0, "ENDBLK"}, {8, "0"}});
}

/// The converter's own file of a drawing of lines, a circle, texts, a solid hatch, a linear
/// dimension and a lead.
inline std::string WrittenFile()
{
    Draw2dDocument document;
    document.InitDocument();
    // The id is turned into a pointer once; that pointer then serves the adds below and supplies
    // the name selected for writing.
    const int id = document.AddPartDrawingFeature(nullptr);
    const DrawingFeatureBase* drawing = document.GetDrawingFeatureByID(id);
    // Takes over a raw pointer from new or from FeatureCreator and frees it on return, so a
    // feature must be fully set up before it is passed and not touched afterwards. A null pointer
    // is passed over, and the file then lacks that feature.
    auto add = [&](Feature2dBase* feature) {
        std::unique_ptr<Feature2dBase> owned(feature);
        if (owned)
            document.AddFeature(owned.get(), drawing, 0);
    };
    add(new Line2dFeature(regiontest::Line(0, 0, 10, 5)));
    add(new Circle2dFeature(regiontest::Circle(3, 3, 2)));
    add(FeatureCreator::CreateTextFeature(CString("two\r\nlines"), gp_Pnt2d(1, 2), 15));
    auto* hatch = new Hatch2dFeature;
    hatch->SetHatchType(HatchFeatureTypeSolid);
    // The hatch is given this region's address, so the region is a named local that outlives
    // add(hatch), not a temporary.
    const Region2dFeature square = regiontest::Square(20, 0, 5);
    hatch->SetOuterRegion(&square);
    add(hatch);
    add(FeatureCreator::CreateLinearDimensionFeature(gp_Pnt2d(0, 0), gp_Pnt2d(30, 0), 10, 90, 0, 0, CString(), 0,
        gp_Pnt2d(), 0, document.GetDimensionSetting(), 1));
    // The lead runs from (0,20) to (5,25), and the creator gets that last point again as a
    // separate argument, so moving the end means changing both.
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(0, 20));
    points.Append(gp_Pnt2d(5, 25));
    add(FeatureCreator::CreateLeadFeature(nullptr, CString("lead"), points, 0, gp_Pnt2d(5, 25), document.GetLeadSetting()));
    ACadConvSetting setting;
    // The setting has to be ready before WriteData. The colour map is set up from this document,
    // and the name is read back from the drawing instead of being spelled out, so it matches
    // whatever name the new drawing was given.
    setting.InitMapKVtoDWGColor(&document);
    setting.drawingSaveType = 1;
    setting.SetSelectDrawingNameA(drawing->GetDrawingName().GetString());
    std::string data;
    AcadConvert().WriteData(data, &document, &setting);
    return data;
}

} // namespace acadtest
