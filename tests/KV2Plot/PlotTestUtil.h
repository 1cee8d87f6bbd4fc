// Fixtures of the plot tests: a printer catalogue of given answers, a device context of given
// measures and a plot manager that records what its walk hands to the drawing routines.
#pragma once

#include "Arc2dFeature.h"
#include "Arrow2dFeature.h"
#include "BSplineCurve2dFeature.h"
#include "Circle2dFeature.h"
#include "DeviceCaps.h"
#include "Ellipse2dFeature.h"
#include "EllipseArc2dFeature.h"
#include "Feature2dBase.h"
#include "FeatureTypes.h"
#include "Graphics.h"
#include "Hatch2dFeature.h"
#include "Image2dFeature.h"
#include "InfiniteLine2dFeature.h"
#include "Line2dFeature.h"
#include "OleObject2dFeature.h"
#include "PointMarker2dFeature.h"
#include "Polyline2dFeature.h"
#include "SemiInfiniteLine2dFeature.h"
#include "Text2dFeature.h"
#include "PlotManager.h"
#include "PrinterCatalog.h"
#include "PrinterRecord.h"

#include <cstring>
#include <map>
#include <string>
#include <vector>

namespace plottest {

// The public part of a device-mode record with the driver's bytes after it.
inline std::vector<BYTE> Record(short paper, short orientation, short copies = 1, const std::string& extra = "")
{
    DEVMODEA mode = {};
    mode.dmSize = sizeof(DEVMODEA);
    mode.dmDriverExtra = static_cast<WORD>(extra.size());
    mode.dmPaperSize = paper;
    mode.dmOrientation = orientation;
    mode.dmCopies = copies;
    std::vector<BYTE> bytes(sizeof mode + extra.size());
    std::memcpy(bytes.data(), &mode, sizeof mode);
    std::memcpy(bytes.data() + sizeof mode, extra.data(), extra.size());
    return bytes;
}

// A block holding exactly the bytes.
inline HGLOBAL Block(const std::vector<BYTE>& bytes)
{
    HGLOBAL block = GlobalAlloc(GHND, bytes.size());
    if (void* p = GlobalLock(block)) {
        std::memcpy(p, bytes.data(), bytes.size());
        GlobalUnlock(block);
    }
    return block;
}

// The bytes of a block.
inline std::vector<BYTE> Bytes(HGLOBAL block)
{
    std::vector<BYTE> bytes(GlobalSize(block));
    if (const void* p = GlobalLock(block)) {
        std::memcpy(bytes.data(), p, bytes.size());
        GlobalUnlock(block);
    }
    return bytes;
}

// The bytes of a block, which is freed.
inline std::vector<BYTE> Taken(HGLOBAL block)
{
    std::vector<BYTE> bytes = Bytes(block);
    GlobalFree(block);
    return bytes;
}

// A printer catalogue whose default printer and papers the test sets.
class FakeCatalog : public PrinterCatalog {
public:
    bool installed = true;
    bool giveRecord = true;
    bool giveNames = true;
    std::vector<BYTE> record = Record(DMPAPER_A4, DMORIENT_PORTRAIT);
    CString driver = "drv";
    CString device = "printer";
    CString port = "port";
    std::vector<WORD> papers = {8, 9, 65535};
    mutable int paperQueries = 0;

    int GetDefaults(HGLOBAL& devMode, HGLOBAL& devNames) const override
    {
        devMode = nullptr;
        devNames = nullptr;
        if (!installed)
            return 0;
        if (giveRecord)
            devMode = Block(record);
        if (giveNames)
            devNames = PrinterRecord::CreateDevNamesBlock(driver, device, port);
        return 1;
    }
    int GetPaperCodes(const CString&, const CString&, const CString&, const DEVMODEA*,
        std::vector<WORD>& codes) const override
    {
        ++paperQueries;
        codes = papers;
        return static_cast<int>(codes.size());
    }
};

// A device context that answers the page measures it is given, in pixels at 254 dpi (ten to
// the millimetre), over no target.
class CapsContext : public DeviceContext {
public:
    // The sheet and the printable area's margins, in millimetres.
    CapsContext(double width, double height, double left, double top, double right, double bottom)
        : DeviceContext(nullptr)
    {
        auto px = [](double mm) { return static_cast<int>(mm * 10.0 + 0.5); };
        m_caps = {{LOGPIXELSX, 254}, {LOGPIXELSY, 254}, {PHYSICALWIDTH, px(width)}, {PHYSICALHEIGHT, px(height)},
            {HORZRES, px(width - left - right)}, {VERTRES, px(height - top - bottom)}, {PHYSICALOFFSETX, px(left)},
            {PHYSICALOFFSETY, px(top)}};
    }
    int GetDeviceCaps(int index) const override
    {
        const auto it = m_caps.find(index);
        return it == m_caps.end() ? 0 : it->second;
    }

private:
    std::map<int, int> m_caps;
};

// One primitive as a routine received it: the routine (by the type it draws), the feature's
// layer and, for lines, the ends in world coordinates and in page millimetres (from the
// printable area's top-left, Y down).
struct Drawn {
    FeatureType type;
    int layer;
    gp_Pnt2d start, end;
    QPointF pageStart, pageEnd;
};

// Records every primitive; lines are also stroked with a thin black pen, so that their
// pixels show the frame's clip.
class RecordingPlotManager : public PlotManager {
public:
    using PlotManager::BeginPlotOut;
    using PlotManager::EndPlotOut;
    using PlotManager::GetOutputBox;
    using PlotManager::PlotOutFeature;
    using PlotManager::m_container;
    using PlotManager::m_document;
    using PlotManager::m_drawing;
    using PlotManager::m_graphics;

    std::vector<Drawn> drawn;
    // The visible box as the first routine saw it.
    Bnd_Box2d visibleBox;
    // Device pixels of the graphics to the millimetre.
    double pixelsPerMillimetre = 10.0;

    std::vector<FeatureType> Types() const
    {
        std::vector<FeatureType> types;
        for (const Drawn& d : drawn)
            types.push_back(d.type);
        return types;
    }

protected:
    int Note(const Feature2dBase* feature, FeatureType routine)
    {
        if (drawn.empty())
            visibleBox = m_visibleBox;
        drawn.push_back({routine, feature->GetLayerID(), gp_Pnt2d(), gp_Pnt2d(), QPointF(), QPointF()});
        return 0;
    }
    int DrawLineFeature(const Line2dFeature* line) override
    {
        Note(line, FeatureTypeLine);
        Drawn& d = drawn.back();
        d.start = line->GetStartPoint();
        d.end = line->GetEndPoint();
        if (m_graphics != nullptr) {
            const QTransform toDevice = m_graphics->GetWorldToDevice();
            d.pageStart = toDevice.map(QPointF(d.start.X(), d.start.Y())) / pixelsPerMillimetre;
            d.pageEnd = toDevice.map(QPointF(d.end.X(), d.end.Y())) / pixelsPerMillimetre;
            const Gdiplus::Pen pen(Gdiplus::Color(0, 0, 0), 0.0f);
            m_graphics->DrawLine(&pen, static_cast<float>(d.start.X()), static_cast<float>(d.start.Y()),
                static_cast<float>(d.end.X()), static_cast<float>(d.end.Y()));
        }
        return 0;
    }
    int DrawPointMarkerFeature(const PointMarker2dFeature* f) override { return Note(f, FeatureTypePointMarker); }
    int DrawPolylineFeature(const Polyline2dFeature* f) override { return Note(f, FeatureTypePolyline); }
    int DrawCircleFeature(const Circle2dFeature* f) override { return Note(f, FeatureTypeCircle); }
    int DrawArcFeature(const Arc2dFeature* f) override { return Note(f, FeatureTypeArc); }
    int DrawEllipseFeature(const Ellipse2dFeature* f) override { return Note(f, FeatureTypeEllipse); }
    int DrawEllipseArcFeature(const EllipseArc2dFeature* f) override { return Note(f, FeatureTypeEllipseArc); }
    int DrawBSplineCurveFeature(const BSplineCurve2dFeature* f) override { return Note(f, FeatureTypeBSplineCurve); }
    int DrawTextFeature(const Text2dFeature* f) override { return Note(f, FeatureTypeText); }
    int DrawInfiniteLineFeature(const InfiniteLine2dFeature* f) override { return Note(f, FeatureTypeInfiniteLine); }
    int DrawSemiInfiniteLineFeature(const SemiInfiniteLine2dFeature* f) override { return Note(f, FeatureTypeSemiInfiniteLine); }
    int DrawArrowFeature(const Arrow2dFeature* f) override { return Note(f, FeatureTypeArrow); }
    int DrawHatchFeature(const Hatch2dFeature* f) override { return Note(f, FeatureTypeHatch); }
    int DrawImageFeature(const Image2dFeature* f) override { return Note(f, FeatureTypeImage); }
    int DrawOleObjectFeature(const OleObject2dFeature* f) override { return Note(f, FeatureTypeOleObject); }
};

} // namespace plottest
