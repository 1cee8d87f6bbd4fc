#pragma once

#include "Feature2dBase.h"
#include "Text2dFeature.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

class DrawingFeatureBase;
class Feature2dList;

// A leader (type 30): a polyline with an arrowhead at its first point and an embedded text
// at its last point, placed from the last segment unless the user placed it freely, with an
// optional underline. The embedded text's colour fields are the text colour.
class Lead2dFeature : public Feature2dBase {
public:
    Lead2dFeature();
    Lead2dFeature(const Lead2dFeature& other);
    Lead2dFeature& operator=(const Lead2dFeature& other);
    ~Lead2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // Below 0x10002 the record holds a whole arrow record and no text point; the text space
    // is stored from 0x20000 on. Reading recomputes the text's layout box.
    void Serialize(CArchive& ar, DWORD version) override;

    // Points, indexed from 0.
    const TColgp_SequenceOfPnt2d& GetPointArray() const { return m_points; }
    void GetPointArray(TColgp_SequenceOfPnt2d& points) const { points = m_points; }
    int GetPointSize() const { return m_points.Length(); }
    const gp_Pnt2d& GetPoint(int i) const;
    // At least two finite points, no two consecutive ones within 1e-7.
    int SetPointArray(const TColgp_SequenceOfPnt2d& points);
    // Refuses a point within 1e-7 of a neighbour and an index outside the points.
    int SetPoint(int i, const gp_Pnt2d& point);

    // Arrowhead at the first point.
    ArrowType GetArrowType() const { return m_arrowType; }
    int SetArrowType(ArrowType type);
    double GetArrowSize() const { return m_arrowSize; }
    int SetArrowSize(double size);

    // The embedded text.
    CString GetText() const { return m_text.GetText(); }
    int SetText(const CString& text);
    void GetTextPoint(gp_Pnt2d& point) const { point = m_text.GetPoint(); }
    const gp_Pnt2d& GetTextPoint() const { return m_text.GetPoint(); }
    int SetTextPoint(const gp_Pnt2d& point);
    LocateAlignment GetTextLocateOrigin() const { return m_text.GetAlignment(); }
    // Stores only 0 to 8; always 1.
    int SetTextLocateOrigin(LocateAlignment alignment);
    double GetTextAngle() const { return m_text.GetAngle(); }
    int SetTextAngle(double angle);
    double GetTextSlant() const { return m_text.GetSlant(); }
    int SetTextSlant(double slant);
    double GetTextSpace() const { return m_text.GetSpace(); }
    int SetTextSpace(double space);
    CString GetTextFontName() const { return m_text.GetFontName(); }
    // 0 for a name longer than 256 bytes; an empty name changes nothing and gives 1.
    int SetTextFontName(const CString& fontName);
    double GetTextHeight() const { return m_text.GetTextHeight(); }
    // Stores only 0 <= height < 1e15; always 1.
    int SetTextHeight(double height);
    double GetTextWidthRatio() const { return m_text.GetWidthRatio(); }
    int SetTextWidthRatio(double ratio);
    int GetTextBold() const { return m_text.GetBold(); }
    void SetTextBold(int bold) { m_text.SetBold(bold); }
    short GetTextColorNo() const { return m_text.GetColorNo(); }
    int SetTextColorNo(int colorNo);
    COLORREF GetTextColor() const { return m_text.GetColor(); }
    int SetTextColor(COLORREF color);
    int SetTextAutoLayoutRect() { return m_text.SetAutoLayoutRect(); }
    // Copies the embedded text, common and shape parts.
    void GetTextFeature(Text2dFeature& text) const;

    // Placement.
    int GetTextPosFreeMode() const { return m_textPosFreeMode == 1 ? 1 : 0; }
    void SetTextPosFreeMode(int free) { m_textPosFreeMode = free == 1 ? 1 : 0; }
    int GetTextColorDifferentLead() const { return m_textColorDifferentLead == 1 ? 1 : 0; }
    void SetTextColorDifferentLead(int different) { m_textColorDifferentLead = different == 1 ? 1 : 0; }
    TextVerticalOrientType GetTextVerticalOrient() const { return m_textVerticalOrient; }
    void SetTextVerticalOrient(TextVerticalOrientType orient) { m_textVerticalOrient = orient; }
    double GetVerticalDistance() const { return m_verticalDistance; }
    // |distance| < 1e15.
    int SetVerticalDistance(double distance);
    double GetDistanceFromLastPoint() const { return m_distanceFromLastPoint; }
    // |distance| < 1e15.
    int SetDistanceFromLastPoint(double distance);
    TextAngleType GetTextAngleType() const { return m_textAngleType; }
    void SetTextAngleType(TextAngleType type) { m_textAngleType = type; }
    double GetTextPosAngle() const { return m_textPosAngle; }
    // 0 <= angle < 360.
    int SetTextPosAngle(double angle);
    int GetWithUnderLine() const { return m_withUnderLine == 1 ? 1 : 0; }
    void SetWithUnderLine(int with) { m_withUnderLine = with == 1 ? 1 : 0; }
    double GetUnderLineExtension() const { return m_underLineExtension; }
    // 0 <= extension < 1e15.
    int SetUnderLineExtension(double extension);

    // Where the text goes: its point, its angle, the width and height of its axis-parallel
    // box in the frame of the line, the angle of the underline and the underline's length.
    static void GetLeadTextInfo(const Lead2dFeature* lead, gp_Pnt2d& textPoint, double& textAngle, double& width,
        double& height, double& lineAngle, double& underLineLength);
    // Appends copies of the underline pieces to the list; the list's count.
    static int GetLeadTextUnderLineFeatureList(const Lead2dFeature* lead, Feature2dList& list);
    // The resolution callback that appends a copy of the primitive to the Feature2dList given
    // as the first user value; always 1.
    static int AddCutLineFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature, void* list,
        void* unused);

private:
    void CopyFields(const Lead2dFeature& other);
    void SerializeText(CArchive& ar, DWORD version);

    TColgp_SequenceOfPnt2d m_points;
    ArrowType m_arrowType;
    double m_arrowSize;
    BYTE m_textPosFreeMode;
    Text2dFeature m_text;
    BYTE m_textColorDifferentLead;
    TextVerticalOrientType m_textVerticalOrient;
    double m_verticalDistance;
    double m_distanceFromLastPoint;
    TextAngleType m_textAngleType;
    double m_textPosAngle;
    BYTE m_withUnderLine;
    double m_underLineExtension;
};
