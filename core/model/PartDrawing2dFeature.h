// A part drawing: a local coordinate system that a scale, an angle and an origin place on
// the paper.
#pragma once

#include "DrawingFeatureBase.h"
#include "TransformFeature.h"

#include <gp_GTrsf2d.hxx>

class Draw2dDocument;

/// A part drawing (type 2). A local point p lies on the paper at
/// origin + R(angle) * diag(sx, sy) * p, where sx is numerator X / denominator X and sy is the
/// same of Y when the separate-Y flag is set, else sx: at 1:50, 50 local millimetres are one
/// on the paper. Lengths convert by the X scale alone, angles by the drawing's angle, sizes
/// not at all. The derived transforms follow every change of scale, origin or angle. The
/// document alone changes a part drawing through the protected setters.
class PartDrawing2dFeature : public DrawingFeatureBase {
    DECLARE_DYNCREATE(PartDrawing2dFeature)
    friend class Draw2dDocument;

public:
    PartDrawing2dFeature();
    ~PartDrawing2dFeature() override;

    gp_Pnt2d GetOrigin() const override { return m_origin; }
    /// (1, 1) when a denominator is below 1e-7.
    void GetScale(double& x, double& y) const override;
    double GetScaleX() const override { return m_scaleNumeratorX / m_scaleDenominatorX; }
    /// Numerator Y / denominator Y, whatever the separate-Y flag says.
    double GetScaleY() const override { return m_scaleNumeratorY / m_scaleDenominatorY; }
    double GetScaleDenominatorX() const override { return m_scaleDenominatorX; }
    double GetScaleNumeratorX() const override { return m_scaleNumeratorX; }
    double GetScaleDenominatorY() const override { return m_scaleDenominatorY; }
    double GetScaleNumeratorY() const override { return m_scaleNumeratorY; }
    int IsScaleYEnabled() const override { return m_scaleYEnabled; }
    double GetAngle() const override { return m_angle; }

    void ConvertPointWorldToLocal(gp_Pnt2d& point) const override;
    void ConvertPointWorldToLocal(const gp_Pnt2d& in, gp_Pnt2d& out) const override;
    void ConvertPointLocalToWorld(gp_Pnt2d& point) const override;
    void ConvertPointLocalToWorld(const gp_Pnt2d& in, gp_Pnt2d& out) const override;
    double ConvertLengthWorldToLocal(double length) const override;
    double ConvertLengthLocalToWorld(double length) const override;
    double ConvertAngleWorldToLocal(double angle) const override;
    double ConvertAngleLocalToWorld(double angle) const override;
    void ConvertBoxWorldToLocal(Bnd_Box2d& box) const override;
    void ConvertBoxWorldToLocal(const Bnd_Box2d& in, Bnd_Box2d& out) const override;
    void ConvertBoxLocalToWorld(Bnd_Box2d& box) const override;
    void ConvertBoxLocalToWorld(const Bnd_Box2d& in, Bnd_Box2d& out) const override;
    Feature2dBase* ConvertFeatureLocalToWorld(const Feature2dBase* feature) const override;
    Feature2dBase* ConvertFeatureWorldToLocal(const Feature2dBase* feature) const override;
    void CopyDrawingFeatureSetting(const DrawingFeatureBase* source) override;
    void SerializeDrawingFeature(CArchive& ar, DWORD version) override;

    gp_GTrsf2d GetLocalToWorldTransform() const { return m_localToWorld; }
    gp_GTrsf2d GetWorldToLocalTransform() const { return m_worldToLocal; }

protected:
    /// 0 when a value is not finite or below 1e-7, or a quotient lies outside [1e-7, 1e15).
    int SetScale(double numeratorX, double denominatorX, int separateY, double numeratorY, double denominatorY);
    int SetScaleX(double numerator, double denominator);
    int SetScaleY(double numerator, double denominator);
    /// 0 for a point that is not finite.
    int SetOrigin(const gp_Pnt2d& origin);
    /// 0 for an angle that is not finite; the angle is kept as given.
    int SetAngle(double angle);
    void UpdateTransformations();

private:
    // Whether the drawing's transform differs from the identity.
    bool IsTransformed() const;

    int m_reserved;
    gp_Pnt2d m_origin;
    double m_scaleNumeratorX;
    double m_scaleDenominatorX;
    double m_scaleNumeratorY;
    double m_scaleDenominatorY;
    int m_scaleYEnabled;
    double m_angle;
    double m_reservedDouble;
    gp_GTrsf2d m_localToWorld;
    gp_GTrsf2d m_worldToLocal;
    TransformFeature m_localToWorldFeature;
    TransformFeature m_worldToLocalFeature;
};
