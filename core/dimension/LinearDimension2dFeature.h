#pragma once

#include "Dimension2dFeatureBase.h"
#include "DimensionProjectionStyle.h"

#include <gp_Pnt2d.hxx>

// A linear dimension (type 50): the distance between a start and an end point along the
// dimension angle, with projection lines in the projection direction. Horizontal, vertical
// and rotated dimensions differ only in their angles. ParallelDimension2dFeature derives
// from it.
class LinearDimension2dFeature : public Dimension2dFeatureBase {
public:
    LinearDimension2dFeature();
    LinearDimension2dFeature(const LinearDimension2dFeature& other);
    LinearDimension2dFeature& operator=(const LinearDimension2dFeature& other);
    ~LinearDimension2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    // The base copy, then under bit 1 every own field of a linear or parallel source.
    void Copy(const Feature2dBase* source, WORD flags) override;
    void Serialize(CArchive& ar, DWORD version) override;

    const gp_Pnt2d& GetStartPoint() const { return m_startPoint; }
    const gp_Pnt2d& GetEndPoint() const { return m_endPoint; }
    void GetPoint(gp_Pnt2d& start, gp_Pnt2d& end) const;
    int SetStartPoint(const gp_Pnt2d& start);
    int SetEndPoint(const gp_Pnt2d& end);
    int SetPoint(const gp_Pnt2d& start, const gp_Pnt2d& end);

    // Signed distance from the start point to the dimension line along the projection direction.
    double GetProjectionLength() const { return m_projectionLength; }
    int SetProjectionLength(double length);
    // Angles in degrees, stored in [0, 360).
    double GetProjectionAngle() const { return m_projectionAngle; }
    int SetProjectionAngle(double angle);
    double GetDimensionAngle() const { return m_dimensionAngle; }
    int SetDimensionAngle(double angle);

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

    // Turns the dimension line's direction by 180 degrees without moving it.
    void TurnDimLine();
    // The ends of the dimension line on the two projection lines: 1; 0 when the dimension line
    // does not cross the end-side projection line (p1 is set, p2 left as it was).
    int GetDimensionLinePoint(gp_Pnt2d& p1, gp_Pnt2d& p2) const;
    // The gaps between the measured points and the projection lines, whatever the mode; with
    // clampSmall non-zero a gap below 1e-7 is 0. In length mode without a dimension line both
    // are 0.
    void GetProjectionOffset(double& gap1, double& gap2, int clampSmall) const;

protected:
    // For the parallel dimension.
    explicit LinearDimension2dFeature(FeatureType type);

private:
    void CopyLinearFields(const LinearDimension2dFeature& other);

    gp_Pnt2d m_startPoint;
    gp_Pnt2d m_endPoint;
    double m_projectionLength;
    double m_projectionAngle;
    double m_dimensionAngle;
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
