#pragma once

#include "Feature2dBase.h"

#include <gp_Pnt2d.hxx>

// An arrowhead (type 13): its tip, the direction it points to (degrees, kept as given), its
// size and its kind. Leads, balloons and dimensions build one for each head they draw;
// FeatureResolver::ResolveArrowFeature explodes it into lines, arcs, circles and fills.
class Arrow2dFeature : public Feature2dBase {
public:
    Arrow2dFeature();
    Arrow2dFeature(const Arrow2dFeature& other);
    Arrow2dFeature& operator=(const Arrow2dFeature& other);
    ~Arrow2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    // Point x, point y, angle, size, int32 arrow type; values are read as they stand.
    void Serialize(CArchive& ar, DWORD version) override;

    void GetPoint(gp_Pnt2d& point) const { point = m_point; }
    const gp_Pnt2d& GetPoint() const { return m_point; }
    // Refuses a point that is not finite.
    int SetPoint(const gp_Pnt2d& point);
    double GetAngle() const { return m_angle; }
    // Stores any finite angle without normalising it.
    int SetAngle(double angle);
    double GetSize() const { return m_size; }
    // Accepts 0 < size < 2.5e15.
    int SetSize(double size);
    ArrowType GetArrowType() const { return m_arrowType; }
    // Accepts the codes 0 to 11.
    int SetArrowType(ArrowType type);

    // The extent of a head of the type and size along its direction (horizontal) and across
    // it, from the axis to one side (vertical); 0 x 0 for a code outside 1 to 11.
    static void GetArrowHorizonVerticalSize(const ArrowType& type, double size, double& horizontal, double& vertical);

    // A size that an arrowhead can be drawn at: 0 < size < 2.5e15.
    static bool IsArrowSize(double size);

private:
    gp_Pnt2d m_point;
    double m_angle;
    double m_size;
    ArrowType m_arrowType;
};
