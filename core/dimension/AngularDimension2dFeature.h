#pragma once

#include "Dimension2dFeatureBase.h"
#include "DimensionProjectionStyle.h"

#include <gp_Pnt2d.hxx>

// An angular dimension (type 53): the counter-clockwise angle from the arm through the start
// point to the arm through the end point, both meeting at the centre point; the dimension
// arc runs at the radius about the centre.
class AngularDimension2dFeature : public Dimension2dFeatureBase {
public:
    AngularDimension2dFeature();
    AngularDimension2dFeature(const AngularDimension2dFeature& other);
    AngularDimension2dFeature& operator=(const AngularDimension2dFeature& other);
    ~AngularDimension2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    // The base copy, then under bit 1 every own field of an angular source.
    void Copy(const Feature2dBase* source, WORD flags) override;
    void Serialize(CArchive& ar, DWORD version) override;

    const gp_Pnt2d& GetCenterPoint() const { return m_centerPoint; }
    void GetCenterPoint(gp_Pnt2d& center) const { center = m_centerPoint; }
    int SetCenterPoint(const gp_Pnt2d& center);
    const gp_Pnt2d& GetStartPoint() const { return m_startPoint; }
    const gp_Pnt2d& GetEndPoint() const { return m_endPoint; }
    void GetPoint(gp_Pnt2d& start, gp_Pnt2d& end) const;
    int SetStartPoint(const gp_Pnt2d& start);
    int SetEndPoint(const gp_Pnt2d& end);
    int SetPoint(const gp_Pnt2d& start, const gp_Pnt2d& end);
    double GetRadius() const { return m_radius; }
    // Refuses a radius below 1e-7.
    int SetRadius(double radius);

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

    // Units and precisions of the angle values; the precisions are stored unchecked, so the
    // value formatting bounds them.
    DimValueAngleUnit GetAngleUnit() const { return m_angleUnit; }
    void SetAngleUnit(const DimValueAngleUnit& unit) { m_angleUnit = unit; }
    AngleDMS_Precision GetAngleDMSPrecision() const { return m_angleDMSPrecision; }
    void SetAngleDMSPrecision(AngleDMS_Precision precision) { m_angleDMSPrecision = precision; }
    DimValueAngleUnit GetToleranceAngleUnit() const { return m_toleranceAngleUnit; }
    void SetToleranceAngleUnit(DimValueAngleUnit unit) { m_toleranceAngleUnit = unit; }
    AngleDMS_Precision GetToleranceAngleDMSPrecision() const { return m_toleranceAngleDMSPrecision; }
    void SetToleranceAngleDMSPrecision(AngleDMS_Precision precision) { m_toleranceAngleDMSPrecision = precision; }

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

    // The directions (degrees in [0, 360)) from the centre to the start and to the end point;
    // an arm point within 1e-7 of the centre has direction 0.
    void GetArmAngles(double& startAngle, double& endAngle) const;
    // The two ends of the dimension arc: 1; 0 (outputs untouched) for a radius below 1e-7, arms
    // in one direction or an arc that cannot be built.
    int GetDimensionLinePoint(gp_Pnt2d& first, gp_Pnt2d& second) const;
    // The effective offsets of the projection lines from the arm points; with clampSmall
    // non-zero one below 1e-7 is 0. In length mode without a dimension arc both are 0.
    void GetProjectionOffset(double& offset1, double& offset2, int clampSmall) const;

private:
    void CopyAngularFields(const AngularDimension2dFeature& other);

    gp_Pnt2d m_centerPoint;
    gp_Pnt2d m_startPoint;
    gp_Pnt2d m_endPoint;
    double m_radius;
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
    DimValueAngleUnit m_angleUnit;
    AngleDMS_Precision m_angleDMSPrecision;
    DimValueAngleUnit m_toleranceAngleUnit;
    AngleDMS_Precision m_toleranceAngleDMSPrecision;
    DimensionProjectionStyle m_projection;
};
