// The one renderer of the core: its coordinate spaces, and text measurement.
#pragma once

#include "CharacterRange.h"
#include "FeatureTypes.h"
#include "GdiplusTypes.h"
#include "Mfc.h"
#include "TextMeasurer.h"

#include <gp_Pnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

#include <memory>
#include <vector>

/// Draws display primitives into a view, a bitmap or a printer, and measures text.
///
/// It maps a rectangle of world coordinates onto a device of a given pixel size, keeping the
/// world rectangle at the device's aspect ratio. Device y grows downward, world y upward.
/// Three ratios tie the spaces together: the scale (screen millimetres per world unit), the
/// page-to-device ratio (pixels per screen millimetre) and pixels per world unit.
class GraphicManager : public CObject {
    DECLARE_DYNAMIC(GraphicManager)
public:
    GraphicManager();
    ~GraphicManager() override;
    GraphicManager(const GraphicManager&) = delete;
    GraphicManager& operator=(const GraphicManager&) = delete;

    // ---- Spaces and conversions (GraphicManager.cpp) ----

    /// FALSE for a size that is not positive. A new size keeps the world rectangle's top-left
    /// corner and its pixels per unit, so a larger device shows more of the drawing.
    int SetDeviceSize(int width, int height);
    void GetDeviceSize(int& width, int& height) const;
    /// Shows the box of the two corners, widened to the device's aspect ratio about its centre.
    /// FALSE, and nothing changed, for a box thinner than 1e-7 or not below 1e15.
    int SetWorldSpace(const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    void GetWorldSpace(gp_Pnt2d& min, gp_Pnt2d& max) const;
    /// Zooms about the centre so that one world unit is `scale` screen millimetres.
    int SetScale(double scale);
    double GetScale() const { return m_scale; }
    double GetRatioWorldtoPage() const { return m_scale; }
    double GetRatioPageToDevice() const { return m_ratioPageToDevice; }
    /// Device pixels per world unit.
    double GetRatioWorldToDevice() const { return m_ratioWorldToDevice; }

    void ConvertPointWorldToDevice(const gp_Pnt2d& world, Gdiplus::PointF& device) const;
    /// Leaves the output unchanged while pixels per unit is below 1e-7.
    void ConvertPointDeviceToWorld(const Gdiplus::PointF& device, gp_Pnt2d& world) const;
    float ConvertLengthWorldToDevice(double length) const;
    /// The pixel count itself while pixels per unit is 0.
    double ConvertLengthDeviceToWorld(int length) const;
    /// The length itself while the scale is 0.
    double ConvertLengthPageToWorld(double length) const;
    float ConvertLengthPageToDevice(double length) const;

    // ---- Text (GraphicManagerText.cpp) ----
    // Texts are laid out one character at a time: each character is measured alone, so the
    // width ratio, character space, slant and vertical writing are applied here and not by the
    // platform's text layout. Lengths are in the unit of the text height (millimetres).

    // The design-unit metrics of a face; FALSE when no font of the face (or the fallback) exists.
    static int GetFontMetrics(const CString& face, int bold, int& emHeight, int& cellAscent, int& cellDescent);
    // The cell ascent and descent of the font at the em height; -1 when no font can be made.
    static float GetTextCellAscent(const CString& face, float height, int bold);
    static float GetTextCellDescent(const CString& face, float height, int bold);

    // Breaks a UTF-16 text into lines that fit the layout width (vertical writing: height); a
    // layout length of 0 or less breaks only at CR LF and LF. FALSE for an empty text or when
    // the font cannot be made.
    static int CalculateTextLayout(const CString& face, float height, int bold, float layoutWidth, float layoutHeight,
        float widthRatio, float space, float slant, TextOrientType orientation,
        const char16_t* text, std::vector<Gdiplus::CharacterRange>& lines);

    // The width and height of the laid-out text before rotation and, when corners is given,
    // the five points of its extent (lower left, lower right, upper right, upper left, lower
    // left) rotated by the angle about the point. The outputs are zeroed first; FALSE for an
    // empty text or when the font cannot be made.
    static int GetTextSize(const CString& text, const gp_Pnt2d& point, LocateAlignment alignment, double layoutWidth,
        double layoutHeight, TextOrientType orientation, double angle, const CString& face,
        double height, double widthRatio, double space, double lineSpace, int bold, double slant,
        int wrap, double& width, double& textHeight, TColgp_SequenceOfPnt2d* corners);

protected:
    /// Grows the width or the height to the device's aspect ratio.
    int CorrectWorldSpace(double& width, double& height) const;

    // The measuring font of the face at the em height; null for an empty face, a height that
    // is not positive, or when neither the face nor the fallback face exists.
    static std::unique_ptr<TextMeasureFont> CreateFont(const CString& face, float height, int bold);

private:
    int m_deviceWidth;
    int m_deviceHeight;
    double m_deviceWidthMM;
    double m_deviceHeightMM;
    gp_Pnt2d m_worldMin;
    gp_Pnt2d m_worldMax;
    double m_scale;
    double m_ratioPageToDevice;
    double m_ratioWorldToDevice;
};
