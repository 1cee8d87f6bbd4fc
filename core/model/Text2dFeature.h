#pragma once

#include "Feature2dBase.h"

#include <gp_Pnt2d.hxx>
#include <TColgp_SequenceOfPnt2d.hxx>

// A block of text at an anchor point (type 10): code page 932 text in one font, with height,
// width ratio, character and line spacing, slant, rotation, writing direction, mirroring and
// a layout box whose alignment point lies on the anchor. Leads, balloons and dimensions embed
// one for their text.
class Text2dFeature : public Feature2dBase {
public:
    static constexpr int MAX_FONT_NAME_LENGTH = 256; // bytes of CP932

    Text2dFeature();
    Text2dFeature(const Text2dFeature& other);
    Text2dFeature& operator=(const Text2dFeature& other);
    ~Text2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // The layout box and the wrap mode are stored from version 0x20000 on; an older record
    // comes back wrapping, with the layout box of its measured text.
    void Serialize(CArchive& ar, DWORD version) override;

    CString GetText() const { return m_text; }
    int IsTextEmpty() const { return m_text.IsEmpty() ? 1 : 0; }
    void SetText(const CString& text) { m_text = text; }
    void GetPoint(gp_Pnt2d& point) const { point = m_point; }
    const gp_Pnt2d& GetPoint() const { return m_point; }
    void SetPoint(const gp_Pnt2d& point) { m_point = point; }
    LocateAlignment GetAlignment() const { return m_alignment; }
    int SetAlignment(LocateAlignment alignment);
    double GetLayoutWidth() const { return m_layoutWidth; }
    int SetLayoutWidth(double width);
    double GetLayoutHeight() const { return m_layoutHeight; }
    int SetLayoutHeight(double height);
    int GetWrapMode() const { return m_wrapMode == 1 ? 1 : 0; }
    // Any non-zero argument wraps.
    void SetWrapMode(int wrap) { m_wrapMode = wrap != 0 ? 1 : 0; }
    CString GetFontName() const { return m_fontName; }
    // 1 to 256 bytes.
    int SetFontName(const CString& fontName);
    double GetTextHeight() const { return m_textHeight; }
    int SetTextHeight(double height);
    double GetWidthRatio() const { return m_widthRatio; }
    int SetWidthRatio(double ratio);
    int GetBold() const { return m_bold == 1 ? 1 : 0; }
    void SetBold(int bold) { m_bold = bold == 1 ? 1 : 0; }
    double GetSlant() const { return m_slant; }
    // -85 to 85 degrees.
    int SetSlant(double slant);
    double GetAngle() const { return m_angle; }
    // Stores the angle brought into [0, 360).
    int SetAngle(double angle);
    double GetSpace() const { return m_space; }
    int SetSpace(double space);
    double GetLineSpace() const { return m_lineSpace; }
    int SetLineSpace(double lineSpace);
    TextOrientType GetOrientType() const { return m_orientation; }
    int SetOrientType(TextOrientType orientation);
    int GetOutLine() const { return m_outline == 1 ? 1 : 0; }
    void SetOutLine(int outline) { m_outline = outline == 1 ? 1 : 0; }
    int GetReverseTopBottom() const { return m_reverseTopBottom == 1 ? 1 : 0; }
    void SetReverseTopBottom(int reverse) { m_reverseTopBottom = reverse == 1 ? 1 : 0; }
    int GetReverseLeftRight() const { return m_reverseLeftRight == 1 ? 1 : 0; }
    void SetReverseLeftRight(int reverse) { m_reverseLeftRight = reverse == 1 ? 1 : 0; }

    // Makes the layout box the measured size of the text; 0 (box unchanged) when the text
    // cannot be measured.
    int FitLayoutRect();
    // Recomputes the layout box after a change: a multi-line text with a box keeps its width
    // (vertical writing: its height) and takes the measured height (width); any other text is
    // fitted. 0 (box unchanged) when the text cannot be split or measured.
    int SetAutoLayoutRect();
    // The layout box turned by the angle about the anchor: lower left, lower right, upper
    // right, upper left and lower left again. Always 1.
    int GetBounds(TColgp_SequenceOfPnt2d& outline) const;
    // Multiplies the text height, space and line space by the factor, then fits the layout box
    // (fit non-zero) or recomputes it; the result of that step.
    int ScaleSize(double factor, int fit);

private:
    CString m_text;
    gp_Pnt2d m_point;
    LocateAlignment m_alignment;
    double m_layoutWidth;
    double m_layoutHeight;
    BYTE m_wrapMode;
    CString m_fontName;
    double m_textHeight;
    double m_widthRatio;
    BYTE m_bold;
    double m_slant;
    double m_angle;
    double m_space;
    double m_lineSpace;
    TextOrientType m_orientation;
    BYTE m_outline;
    BYTE m_reverseTopBottom;
    BYTE m_reverseLeftRight;
};
