#pragma once

#include "Mfc.h"

#include <cstdint>

// The paper orientation, 0 portrait and 1 landscape; the paper drawing names its values.
enum PaperOrientType : int32_t;

// How the plot scale is chosen.
enum PlotScaleMode : int32_t {
    PlotScaleFit = 0,   // fit the output box to the printable area
    PlotScaleGiven = 1, // use the given scale
};

// What part of the drawing is printed.
enum PlotRangeMode : int32_t {
    PlotRangePaper = 0,
    PlotRangeAllFeatures = 1,
    PlotRangePrintRange = 2, // the drawing's own print range
};

enum PlotConvertColorMode : int32_t {
    PlotColorAsIs = 0,
    PlotColorMonochrome = 1,
};

// How the document is printed: paper, orientation, offset, scale, range, colour conversion and
// which features print. Not a feature setting: no undefined values, merge or overlay.
class PlotSetting : public CObject {
    DECLARE_DYNAMIC(PlotSetting)

public:
    PlotSetting();
    PlotSetting(const PlotSetting& other) = default;
    ~PlotSetting() override;

    PlotSetting& operator=(const PlotSetting& other);

    // Writes the newest form; reads the form of the given file version.
    void Serialize(CArchive& ar, DWORD version);
    using CObject::Serialize;

    // The printer's paper code; -1 while none is chosen.
    short GetPaperType() const { return m_paperType; }
    int SetPaperType(short paperType);
    PaperOrientType GetOrientType() const { return m_orientType; }
    int SetOrientType(PaperOrientType orientType);
    void GetOffset(double& x, double& y) const;
    int SetOffset(double x, double y);
    PlotScaleMode GetScaleMode() const { return m_scaleMode; }
    int SetScaleMode(PlotScaleMode mode);
    double GetScale() const { return m_scale; }
    int SetScale(double scale);
    PlotRangeMode GetRangeMode() const { return m_rangeMode; }
    int SetRangeMode(PlotRangeMode mode);
    PlotConvertColorMode GetConvertColorMode() const { return m_convertColorMode; }
    int SetConvertColorMode(PlotConvertColorMode mode);
    int IsPointMarkerPrintable() const { return m_pointMarkerPrintable; }
    void SetPointMarkerPrintable(int printable) { m_pointMarkerPrintable = printable != 0 ? 1 : 0; }
    int IsLineWidthPrintable() const { return m_lineWidthPrintable; }
    void SetLineWidthPrintable(int printable) { m_lineWidthPrintable = printable != 0 ? 1 : 0; }

private:
    short m_paperType;
    PaperOrientType m_orientType;
    double m_offsetX;
    double m_offsetY;
    PlotScaleMode m_scaleMode;
    double m_scale;
    PlotRangeMode m_rangeMode;
    PlotConvertColorMode m_convertColorMode;
    int m_pointMarkerPrintable;
    int m_lineWidthPrintable;
};
