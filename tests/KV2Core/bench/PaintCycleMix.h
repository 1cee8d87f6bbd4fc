// The feature mix of a drawing as a paint cycle meets it, for benchmarks over whole drawings.
#pragma once

#include "Arc2dFeature.h"
#include "Circle2dFeature.h"
#include "Cp932.h"
#include "Line2dFeature.h"
#include "Polyline2dFeature.h"
#include "Text2dFeature.h"

#include <memory>

// Feature i of the mix: 60 % lines, 10 % each circles, arcs, texts of ten Japanese characters
// and five-point polylines, on a 12 mm grid of 1000 columns; no layer or attributes set.
inline std::unique_ptr<Feature2dBase> PaintCycleFeature(int i)
{
    const double x = (i % 1000) * 12.0;
    const double y = (i / 1000) * 12.0;
    auto copy = [](const Feature2dBase& feature) {
        return std::unique_ptr<Feature2dBase>(feature.CopyObject(Feature2dBase::CopyAllParts));
    };
    switch (i % 10) {
    case 6: {
        Circle2dFeature circle;
        circle.SetCenterPoint(gp_Pnt2d(x, y));
        circle.SetRadius(4);
        return copy(circle);
    }
    case 7: {
        Arc2dFeature arc;
        arc.SetCenterPoint(gp_Pnt2d(x, y));
        arc.SetRadius(4);
        arc.SetAngle(30, 240);
        return copy(arc);
    }
    case 8: {
        static const CString kText = CStringFromUtf8("日本語の文字列を十字");
        Text2dFeature text;
        text.SetText(kText);
        text.SetPoint(gp_Pnt2d(x, y));
        text.SetTextHeight(2.5);
        return copy(text);
    }
    case 9: {
        TColgp_SequenceOfPnt2d points;
        for (int k = 0; k < 5; ++k)
            points.Append(gp_Pnt2d(x + 2 * k, y + (k % 2)));
        Polyline2dFeature polyline;
        polyline.SetPointArray(points);
        return copy(polyline);
    }
    default: {
        Line2dFeature line;
        line.SetPoint(gp_Pnt2d(x, y), gp_Pnt2d(x + 10, y + 3));
        return copy(line);
    }
    }
}
