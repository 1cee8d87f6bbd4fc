#pragma once

#include "Dimension2dFeatureBase.h"

#include <gp_Pnt2d.hxx>

// A diameter dimension (type 52): a dimension line between two points of a circle with an
// arrow at each end, written with "φ".
class DiameterDimension2dFeature : public Dimension2dFeatureBase {
public:
    DiameterDimension2dFeature();
    DiameterDimension2dFeature(const DiameterDimension2dFeature& other);
    DiameterDimension2dFeature& operator=(const DiameterDimension2dFeature& other);
    ~DiameterDimension2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    // The base copy, then under bit 1 every own field of a diameter source.
    void Copy(const Feature2dBase* source, WORD flags) override;
    void Serialize(CArchive& ar, DWORD version) override;

    const gp_Pnt2d& GetStartPoint() const { return m_startPoint; }
    const gp_Pnt2d& GetEndPoint() const { return m_endPoint; }
    void GetPoint(gp_Pnt2d& start, gp_Pnt2d& end) const;
    int SetStartPoint(const gp_Pnt2d& start);
    int SetEndPoint(const gp_Pnt2d& end);
    int SetPoint(const gp_Pnt2d& start, const gp_Pnt2d& end);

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
    int GetAddRPhi() const { return m_addRPhi == 1 ? 1 : 0; }
    void SetAddRPhi(int add) { m_addRPhi = Flag(add); }

private:
    void CopyDiameterFields(const DiameterDimension2dFeature& other);

    gp_Pnt2d m_startPoint;
    gp_Pnt2d m_endPoint;
    ArrowType m_arrowType1;
    double m_arrowSize1;
    ArrowType m_arrowType2;
    double m_arrowSize2;
    DimArrowPosition m_arrowPosition;
    double m_outsideLength1;
    double m_outsideLength2;
    double m_round;
    DimSeparateTextType m_separateTextType;
    BYTE m_addRPhi;
};
