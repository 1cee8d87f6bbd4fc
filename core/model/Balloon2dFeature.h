#pragma once

#include "Feature2dBase.h"
#include "Text2dFeature.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

// A balloon (type 31): a circle or square outline with a text inside, centred on the last
// point of a leader that carries an arrowhead at its first point. The common colour, line
// type and width are the outline's; the leader has its own, used where its flags say so.
// The text's height is fitted to the outline when the balloon is resolved.
class Balloon2dFeature : public Feature2dBase {
public:
    Balloon2dFeature();
    Balloon2dFeature(const Balloon2dFeature& other);
    Balloon2dFeature& operator=(const Balloon2dFeature& other);
    ~Balloon2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // Below 0x10004 the record stores the centre apart from the lead points; below 0x10002 it
    // holds a whole arrow record in place of the arrowhead and leader fields.
    void Serialize(CArchive& ar, DWORD version) override;

    BalloonType GetBalloonType() const { return m_balloonType; }
    // Any value; one outside 0 and 1 draws no outline.
    int SetBalloonType(BalloonType type);
    double GetBalloonSize() const { return m_balloonSize; }
    // 0 to 1e15, both included.
    int SetBalloonSize(double size);

    // Lead points, indexed from 0; the last one is the centre.
    const TColgp_SequenceOfPnt2d& GetLeadPointArray() const { return m_leadPoints; }
    void GetLeadPointArray(TColgp_SequenceOfPnt2d& points) const { points = m_leadPoints; }
    int GetLeadPointSize() const { return m_leadPoints.Length(); }
    const gp_Pnt2d& GetLeadPoint(int i) const;
    // Any number of finite points, no two consecutive ones within 1e-7.
    int SetLeadPointArray(const TColgp_SequenceOfPnt2d& points);
    // Refuses a point within 1e-7 of a neighbour and an index outside the points.
    int SetLeadPoint(int i, const gp_Pnt2d& point);

    ArrowType GetArrowType() const { return m_arrowType; }
    int SetArrowType(ArrowType type);
    double GetArrowSize() const { return m_arrowSize; }
    int SetArrowSize(double size);

    // The leader's own style and where it applies.
    int GetLeadColorDifferentBalloon() const { return m_leadColorDifferent == 1 ? 1 : 0; }
    void SetLeadColorDifferentBalloon(int different) { m_leadColorDifferent = different == 1 ? 1 : 0; }
    int GetLeadLineTypeDifferentBalloon() const { return m_leadLineTypeDifferent == 1 ? 1 : 0; }
    void SetLeadLineTypeDifferentBalloon(int different) { m_leadLineTypeDifferent = different == 1 ? 1 : 0; }
    int GetLeadLineWidthDifferentBalloon() const { return m_leadLineWidthDifferent == 1 ? 1 : 0; }
    void SetLeadLineWidthDifferentBalloon(int different) { m_leadLineWidthDifferent = different == 1 ? 1 : 0; }
    short GetLeadColorNo() const { return m_leadColorNo; }
    int SetLeadColorNo(int colorNo);
    COLORREF GetLeadColor() const { return m_leadColor; }
    int SetLeadColor(COLORREF color);
    short GetLeadLineTypeNo() const { return m_leadLineTypeNo; }
    int SetLeadLineTypeNo(short lineTypeNo);
    short GetLeadLineWidthNo() const { return m_leadLineWidthNo; }
    int SetLeadLineWidthNo(int lineWidthNo);
    double GetLeadLineWidth() const { return m_leadLineWidth; }
    int SetLeadLineWidth(double width);

    // The embedded text.
    CString GetText() const { return m_text.GetText(); }
    int SetText(const CString& text);
    double GetTextAngle() const { return m_text.GetAngle(); }
    int SetTextAngle(double angle);
    double GetTextSlant() const { return m_text.GetSlant(); }
    int SetTextSlant(double slant);
    CString GetTextFontName() const { return m_text.GetFontName(); }
    // 0 for a name longer than 256 bytes; an empty name changes nothing and gives 1.
    int SetTextFontName(const CString& fontName);
    int GetTextBold() const { return m_text.GetBold(); }
    void SetTextBold(int bold) { m_text.SetBold(bold); }
    int GetTextColorDifferentBalloon() const { return m_textColorDifferent == 1 ? 1 : 0; }
    void SetTextColorDifferentBalloon(int different) { m_textColorDifferent = different == 1 ? 1 : 0; }
    short GetTextColorNo() const { return m_text.GetColorNo(); }
    int SetTextColorNo(int colorNo);
    COLORREF GetTextColor() const { return m_text.GetColor(); }
    int SetTextColor(COLORREF color);
    Text2dFeature& GetTextFeature() { return m_text; }
    const Text2dFeature& GetTextFeature() const { return m_text; }
    // Copies the embedded text, common and shape parts.
    void GetTextFeature(Text2dFeature& text) const;

    // Ends the leader at the outline of a balloon of the type, centre and size: the points up
    // to the last segment that meets the outline, then the meeting point.
    static void CutPolyLineByBalloon(TColgp_SequenceOfPnt2d& points, BalloonType type, const gp_Pnt2d& center,
        double size);

private:
    void CopyFields(const Balloon2dFeature& other);

    BalloonType m_balloonType;
    double m_balloonSize;
    TColgp_SequenceOfPnt2d m_leadPoints;
    ArrowType m_arrowType;
    double m_arrowSize;
    short m_leadColorNo;
    COLORREF m_leadColor;
    short m_leadLineTypeNo;
    short m_leadLineWidthNo;
    double m_leadLineWidth;
    Text2dFeature m_text;
    BYTE m_leadColorDifferent;
    BYTE m_leadLineTypeDifferent;
    BYTE m_leadLineWidthDifferent;
    BYTE m_textColorDifferent;
};
