#pragma once

#include "Dimension2dFeatureBase.h"

#include <gp_Pnt2d.hxx>

// A radius dimension (type 51): a dimension line from a point on a circle or arc (the start
// point, where the arrow sits) toward its centre (the end point), written with "R".
class RadiusDimension2dFeature : public Dimension2dFeatureBase {
public:
    RadiusDimension2dFeature();
    RadiusDimension2dFeature(const RadiusDimension2dFeature& other);
    RadiusDimension2dFeature& operator=(const RadiusDimension2dFeature& other);
    ~RadiusDimension2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    // The base copy, then under bit 1 every own field of a radius source.
    void Copy(const Feature2dBase* source, WORD flags) override;
    void Serialize(CArchive& ar, DWORD version) override;

    const gp_Pnt2d& GetStartPoint() const { return m_startPoint; }
    const gp_Pnt2d& GetEndPoint() const { return m_endPoint; }
    void GetPoint(gp_Pnt2d& start, gp_Pnt2d& end) const;
    int SetStartPoint(const gp_Pnt2d& start);
    int SetEndPoint(const gp_Pnt2d& end);
    int SetPoint(const gp_Pnt2d& start, const gp_Pnt2d& end);

    ArrowType GetArrowType1() const { return m_arrowType1; }
    int SetArrowType1(const ArrowType& type);
    double GetArrowSize1() const { return m_arrowSize1; }
    // Accepts 0 < size < 2.5e15.
    int SetArrowSize1(const double& size);
    DimArrowPosition GetArrowPosition() const { return m_arrowPosition; }
    void SetArrowPosition(const DimArrowPosition& position) { m_arrowPosition = position; }
    double GetOutsideLength1() const { return m_outsideLength1; }
    // Accepts 0 <= length < 1e15.
    int SetOutsideLength1(double length);
    double GetRound() const { return m_round; }
    // Accepts 0 <= step <= 1e15.
    int SetRound(double step);
    DimSeparateTextType GetSeparateTextType() const { return m_separateTextType; }
    void SetSeparateTextType(const DimSeparateTextType& type) { m_separateTextType = type; }
    int GetAddRPhi() const { return m_addRPhi == 1 ? 1 : 0; }
    void SetAddRPhi(int add) { m_addRPhi = Flag(add); }

private:
    void CopyRadiusFields(const RadiusDimension2dFeature& other);

    gp_Pnt2d m_startPoint;
    gp_Pnt2d m_endPoint;
    ArrowType m_arrowType1;
    double m_arrowSize1;
    DimArrowPosition m_arrowPosition;
    double m_outsideLength1;
    double m_round;
    DimSeparateTextType m_separateTextType;
    BYTE m_addRPhi;
};
