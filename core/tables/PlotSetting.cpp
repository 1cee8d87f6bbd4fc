/*
 * Holds the choices for printing a document and stores them in a record that grew by two flags.
 * Setters with a limited range return 0 and keep the old value when they refuse one. Serialize
 * writes every field in a fixed order and, when reading, uses the file version to decide whether
 * the flags follow. Reading and writing must keep the same order, since the record carries no
 * field names.
 */
#include "PlotSetting.h"

#include "Tolerance.h"

#include <cmath>

IMPLEMENT_DYNAMIC(PlotSetting, CObject)

namespace {

// The two print flags are in the record from this file version on.
constexpr DWORD VERSION_PLOT_PRINT_FLAGS = 0x20000;

} // namespace

PlotSetting::PlotSetting()
    : m_paperType(-1), m_orientType(static_cast<PaperOrientType>(1)), m_offsetX(0.0), m_offsetY(0.0), m_scaleMode(PlotScaleFit), m_scale(1.0), m_rangeMode(PlotRangePaper), m_convertColorMode(PlotColorMonochrome), m_pointMarkerPrintable(1), m_lineWidthPrintable(1)
{
}

PlotSetting::~PlotSetting() = default;

PlotSetting& PlotSetting::operator=(const PlotSetting& other)
{
    if (this == &other)
        return *this;
    m_paperType = other.m_paperType;
    m_orientType = other.m_orientType;
    m_offsetX = other.m_offsetX;
    m_offsetY = other.m_offsetY;
    m_scaleMode = other.m_scaleMode;
    m_scale = other.m_scale;
    m_rangeMode = other.m_rangeMode;
    m_convertColorMode = other.m_convertColorMode;
    m_pointMarkerPrintable = other.m_pointMarkerPrintable;
    m_lineWidthPrintable = other.m_lineWidthPrintable;
    return *this;
}

void PlotSetting::Serialize(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        // The enumerations are written as int, so each takes four bytes in the record. The version
        // plays no part here: the flags are written every time.
        ar << m_paperType << static_cast<int>(m_orientType) << m_offsetX << m_offsetY << static_cast<int>(m_scaleMode)
           << m_scale << static_cast<int>(m_rangeMode) << static_cast<int>(m_convertColorMode)
           << m_pointMarkerPrintable << m_lineWidthPrintable;
        return;
    }
    // An enumeration cannot be bound to the archive's int operator, so the four modes are read
    // into ints and cast afterwards.
    int orientType = 0;
    int scaleMode = 0;
    int rangeMode = 0;
    int convertColorMode = 0;
    ar >> m_paperType >> orientType >> m_offsetX >> m_offsetY >> scaleMode >> m_scale >> rangeMode >> convertColorMode;
    m_orientType = static_cast<PaperOrientType>(orientType);
    m_scaleMode = static_cast<PlotScaleMode>(scaleMode);
    m_rangeMode = static_cast<PlotRangeMode>(rangeMode);
    m_convertColorMode = static_cast<PlotConvertColorMode>(convertColorMode);
    // For a record older than 0x20000 nothing more is read and both flags keep their values, which
    // are 1 in a new object. Otherwise the setters turn any non-zero number into 1.
    if (version >= VERSION_PLOT_PRINT_FLAGS) {
        int pointMarkerPrintable = 0;
        int lineWidthPrintable = 0;
        ar >> pointMarkerPrintable >> lineWidthPrintable;
        SetPointMarkerPrintable(pointMarkerPrintable);
        SetLineWidthPrintable(lineWidthPrintable);
    }
}

// Refuses -1 as well, so the state "none chosen" cannot be restored through this setter.
int PlotSetting::SetPaperType(short paperType)
{
    if (paperType < 0)
        return 0;
    m_paperType = paperType;
    return 1;
}

int PlotSetting::SetOrientType(PaperOrientType orientType)
{
    // Compared with plain numbers because the header declares the enumeration without its values.
    if (orientType != 0 && orientType != 1)
        return 0;
    m_orientType = orientType;
    return 1;
}

void PlotSetting::GetOffset(double& x, double& y) const
{
    x = m_offsetX;
    y = m_offsetY;
}

// Takes any offset, negative ones included, and so returns 1 every time.
int PlotSetting::SetOffset(double x, double y)
{
    m_offsetX = x;
    m_offsetY = y;
    return 1;
}

int PlotSetting::SetScaleMode(PlotScaleMode mode)
{
    if (mode != PlotScaleFit && mode != PlotScaleGiven)
        return 0;
    m_scaleMode = mode;
    return 1;
}

int PlotSetting::SetScale(double scale)
{
    // NaN fails the comparison and is refused.
    if (!(scale >= POINT_TOLERANCE))
        return 0;
    m_scale = scale;
    return 1;
}

int PlotSetting::SetRangeMode(PlotRangeMode mode)
{
    // Relies on the modes being numbered without gaps from 0 to 2; a mode added after the last one
    // needs a new upper limit here.
    if (mode < PlotRangePaper || mode > PlotRangePrintRange)
        return 0;
    m_rangeMode = mode;
    return 1;
}

int PlotSetting::SetConvertColorMode(PlotConvertColorMode mode)
{
    if (mode != PlotColorAsIs && mode != PlotColorMonochrome)
        return 0;
    m_convertColorMode = mode;
    return 1;
}
