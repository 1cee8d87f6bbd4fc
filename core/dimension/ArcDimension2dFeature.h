#pragma once

#include "Dimension2dFeatureBase.h"
#include "DimensionProjectionStyle.h"

#include <gp_Pnt2d.hxx>

// An arc-length dimension (type 54): the length of the counter-clockwise arc of a circle from
// the start to the end angle. The dimension arc is concentric, placed by the projection length
// (outside for a positive one, inside for a negative one); the projection lines run parallel
// to the arc's bisector.
class ArcDimension2dFeature : public Dimension2dFeatureBase {
public:
    ArcDimension2dFeature();
    ArcDimension2dFeature(const ArcDimension2dFeature& other);
    ArcDimension2dFeature& operator=(const ArcDimension2dFeature& other);
    ~ArcDimension2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    // The base copy, then under bit 1 every own field of an arc-length source.
    void Copy(const Feature2dBase* source, WORD flags) override;
    void Serialize(CArchive& ar, DWORD version) override;

    const gp_Pnt2d& GetCenterPoint() const { return m_centerPoint; }
    void GetCenterPoint(gp_Pnt2d& center) const { center = m_centerPoint; }
    int SetCenterPoint(const gp_Pnt2d& center);
    double GetRadius() const { return m_radius; }
    // Stores any radius, a negative one too.
    int SetRadius(double radius);
    // Angles in degrees, stored in [0, 360).
    double GetStartAngle() const { return m_startAngle; }
    int SetStartAngle(double angle);
    double GetEndAngle() const { return m_endAngle; }
    int SetEndAngle(double angle);
    double GetProjectionLength() const { return m_projectionLength; }
    int SetProjectionLength(double length);

    DimProjectionLineMode GetProjectionLineMode() const { return m_projectionLineMode; }
    void SetProjectionLineMode(DimProjectionLineMode mode) { m_projectionLineMode = mode; }
    double GetProjectionOffsetOrLineLength1() const { return m_projectionOffset1; }
    int SetProjectionOffsetOrLineLength1(double value);
    double GetProjectionOffsetOrLineLength2() const { return m_projectionOffset2; }
    int SetProjectionOffsetOrLineLength2(double value);
    double GetProjectionExtension1() const { return m_projectionExtension1; }
    int SetProjectionExtension1(double value);
    double GetProjectionExtension2() const { return m_projectionExtension2; }
    int SetProjectionExtension2(double value);
    int GetProjectionShow1() const { return m_projectionShow1 == 1 ? 1 : 0; }
    void SetProjectionShow1(int show) { m_projectionShow1 = Flag(show); }
    int GetProjectionShow2() const { return m_projectionShow2 == 1 ? 1 : 0; }
    void SetProjectionShow2(int show) { m_projectionShow2 = Flag(show); }

    ArrowType GetArrowType1() const { return m_arrowType1; }
    int SetArrowType1(ArrowType type);
    double GetArrowSize1() const { return m_arrowSize1; }
    // The arrow sizes accept 0 < size < 2.5e15.
    int SetArrowSize1(double size);
    ArrowType GetArrowType2() const { return m_arrowType2; }
    int SetArrowType2(ArrowType type);
    double GetArrowSize2() const { return m_arrowSize2; }
    int SetArrowSize2(double size);
    DimArrowPosition GetArrowPosition() const { return m_arrowPosition; }
    void SetArrowPosition(const DimArrowPosition& position) { m_arrowPosition = position; }
    double GetOutsideLength1() const { return m_outsideLength1; }
    // The outside lengths accept 0 <= length < 1e15.
    int SetOutsideLength1(double length);
    double GetOutsideLength2() const { return m_outsideLength2; }
    int SetOutsideLength2(double length);
    double GetRound() const { return m_round; }
    // Accepts 0 <= step <= 1e15.
    int SetRound(double step);
    DimSeparateTextType GetSeparateTextType() const { return m_separateTextType; }
    void SetSeparateTextType(const DimSeparateTextType& type) { m_separateTextType = type; }

    // The projection lines' own colour, line type and width.
    int GetProjectionColorDifferentDim() const { return m_projection.colorDifferentDim == 1 ? 1 : 0; }
    void SetProjectionColorDifferentDim(int flag) { m_projection.colorDifferentDim = Flag(flag); }
    short GetProjectionColorNo() const { return m_projection.colorNo; }
    // 0 to 256, or -1.
    int SetProjectionColorNo(short colorNo) { return m_projection.SetColorNo(colorNo); }
    COLORREF GetProjectionColorRef() const { return m_projection.color; }
    void SetProjectionColorRef(COLORREF color) { m_projection.color = color; }
    int GetProjectionLTypeDifferentDim() const { return m_projection.lineTypeDifferentDim == 1 ? 1 : 0; }
    void SetProjectionLTypeDifferentDim(int flag) { m_projection.lineTypeDifferentDim = Flag(flag); }
    short GetProjectionLTypeNo() const { return m_projection.lineTypeNo; }
    // 0 to 32766.
    int SetProjectionLTypeNo(short lineTypeNo) { return m_projection.SetLineTypeNo(lineTypeNo); }
    int GetProjectionWidthDifferentDim() const { return m_projection.widthDifferentDim == 1 ? 1 : 0; }
    void SetProjectionWidthDifferentDim(int flag) { m_projection.widthDifferentDim = Flag(flag); }
    short GetProjectionWidthNo() const { return m_projection.widthNo; }
    // 0 to 15, or -1.
    int SetProjectionWidthNo(short widthNo) { return m_projection.SetWidthNo(widthNo); }
    double GetProjectionWidth() const { return m_projection.width; }
    // 0 <= width <= 1e15.
    int SetProjectionWidth(double width) { return m_projection.SetWidth(width); }

    // The end points of the measured arc: 1; 0 for a radius not above 1e-7.
    int GetPoint(gp_Pnt2d& start, gp_Pnt2d& end) const;
    // The ends of the dimension arc, where the projection lines meet it: 1; 0 when the measured
    // arc or the dimension arc cannot be formed.
    int GetDimensionLinePoint(gp_Pnt2d& first, gp_Pnt2d& second) const;
    // The direction (degrees) in which the projection length places the dimension arc from the
    // measured arc's start: the bisector, turned by 180 for a sweep above 180 so that a positive
    // length leads away from the centre. The projection lines run along it.
    double GetProjectionOffsetAngle() const;

private:
    void CopyArcFields(const ArcDimension2dFeature& other);
    // The bisector of the measured arc (degrees): the direction from the centre to its middle.
    double GetBisectorAngle() const;

    gp_Pnt2d m_centerPoint;
    double m_radius;
    double m_startAngle;
    double m_endAngle;
    double m_projectionLength;
    DimProjectionLineMode m_projectionLineMode;
    double m_projectionOffset1;
    double m_projectionOffset2;
    double m_projectionExtension1;
    double m_projectionExtension2;
    BYTE m_projectionShow1;
    BYTE m_projectionShow2;
    ArrowType m_arrowType1;
    double m_arrowSize1;
    ArrowType m_arrowType2;
    double m_arrowSize2;
    DimArrowPosition m_arrowPosition;
    double m_outsideLength1;
    double m_outsideLength2;
    double m_round;
    DimSeparateTextType m_separateTextType;
    DimensionProjectionStyle m_projection;
};
