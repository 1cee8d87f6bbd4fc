#include "Draw2dView.h"

#include "Draw2dDocument.h"
#include "Draw2dViewWindow.h"
#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "GeometryTool.h"
#include "Tolerance.h"
#include "TransformFeature.h"

#include <gp_Mat2d.hxx>

#include <climits>
#include <cmath>

namespace {

// Pixel values far outside the window still give an int.
int TruncateToInt(double v)
{
    if (std::isnan(v))
        return 0;
    if (v <= INT_MIN)
        return INT_MIN;
    if (v >= INT_MAX)
        return INT_MAX;
    return static_cast<int>(v);
}

bool IsOpenAllSides(const Bnd_Box2d& box)
{
    return box.IsOpenXmin() && box.IsOpenXmax() && box.IsOpenYmin() && box.IsOpenYmax();
}

gp_GTrsf2d ScaleTransform(double sx, double sy)
{
    gp_Mat2d scale;
    scale.SetIdentity();
    scale.SetDiagonal(sx, sy);
    gp_GTrsf2d transform;
    transform.SetVectorialPart(scale);
    return transform;
}

// Rounds a non-negative magnitude to `decimals` places, or to a whole number for none.
double RoundMagnitude(double m, int decimals)
{
    if (decimals <= 0)
        return std::round(m);
    const double whole = std::trunc(m);
    const double factor = std::pow(10.0, decimals);
    return whole + std::round(factor * (m - whole)) / factor;
}

} // namespace

Draw2dView::Draw2dView(Draw2dViewWindow* view)
    : m_view(view), m_dirty(0), m_drawing(nullptr), m_activeDrawing(nullptr), m_document(nullptr)
{
}

Draw2dView::~Draw2dView() = default;

CDocument* Draw2dView::GetDocument() const
{
    return m_view ? m_view->GetDocument() : nullptr;
}

int Draw2dView::IsPaperView() const
{
    return m_drawing && m_drawing->GetDrawingType() == DrawingTypePaper ? 1 : 0;
}

int Draw2dView::IsPartView() const
{
    return m_drawing && m_drawing->GetDrawingType() == DrawingTypePart ? 1 : 0;
}

int Draw2dView::GetNextFeatureRecordID(int recordID) const
{
    if (m_document == nullptr)
        return -1;
    if (IsPartView())
        return m_document->GetNextFeatureRecordID(m_drawing, recordID);
    return m_document->GetNextFeatureRecordID(recordID);
}

void Draw2dView::ResizeView()
{
    if (m_view == nullptr)
        return;
    RECT rect;
    m_view->GetClientRect(rect);
    m_graphicManager.SetDeviceSize(rect.right - rect.left, rect.bottom - rect.top);
    m_dirty = 1;
}

void Draw2dView::GetWorldSpace(gp_Pnt2d& min, gp_Pnt2d& max) const
{
    m_graphicManager.GetWorldSpace(min, max);
}

void Draw2dView::SetWorldSpace(const gp_Pnt2d& p1, const gp_Pnt2d& p2)
{
    m_graphicManager.SetWorldSpace(p1, p2);
}

// Client, page and world.

void Draw2dView::ConvertPointClientToWorld(const CPoint& client, gp_Pnt2d& world, int correct) const
{
    ConvertPointClientToWorld(Gdiplus::PointF(static_cast<Gdiplus::REAL>(client.x), static_cast<Gdiplus::REAL>(client.y)),
        world, correct);
}

void Draw2dView::ConvertPointClientToWorld(const Gdiplus::PointF& client, gp_Pnt2d& world, int correct) const
{
    m_graphicManager.ConvertPointDeviceToWorld(client, world);
    if (correct)
        CorrectViewPoint(world);
}

void Draw2dView::ConvertPointWorldToClient(const gp_Pnt2d& world, Gdiplus::PointF& client) const
{
    m_graphicManager.ConvertPointWorldToDevice(world, client);
}

void Draw2dView::ConvertPointWorldToClient(const gp_Pnt2d& world, CPoint& client) const
{
    gp_Pnt2d min, max;
    m_graphicManager.GetWorldSpace(min, max);
    int width = 0, height = 0;
    m_graphicManager.GetDeviceSize(width, height);
    const double ppu = m_graphicManager.GetRatioWorldToDevice();
    client.x = TruncateToInt((world.X() - min.X()) * ppu);
    client.y = TruncateToInt(static_cast<float>(height - (world.Y() - min.Y()) * ppu));
}

double Draw2dView::ConvertLengthClientToWorld(int length) const
{
    return m_graphicManager.ConvertLengthDeviceToWorld(length);
}

int Draw2dView::ConvertLengthWorldToClient(double length) const
{
    return TruncateToInt(length * m_graphicManager.GetRatioWorldToDevice());
}

double Draw2dView::ConvertLengthPageToWorld(double length) const
{
    return m_graphicManager.ConvertLengthPageToWorld(length);
}

int Draw2dView::ConvertLengthPageToClient(double length) const
{
    return TruncateToInt(length * m_graphicManager.GetRatioPageToDevice());
}

void Draw2dView::CorrectViewPoint(gp_Pnt2d& point) const
{
    const double ppu = m_graphicManager.GetRatioWorldToDevice();
    const double unit = ppu == 0.0 ? 1.0 : 1.0 / ppu;
    const double d = std::log10(unit);
    const int decimals = d < 0.0 ? static_cast<int>(-std::floor(d)) : 0;
    auto correct = [decimals](double v) {
        const double m = RoundMagnitude(std::fabs(v), decimals);
        return v < 0.0 ? -m : m;
    };
    point.SetCoord(correct(point.X()), correct(point.Y()));
}

// Local and world.

void Draw2dView::GetDrawingScale(const DrawingFeatureBase* d, double& sx, double& sy)
{
    sx = 1.0;
    sy = 1.0;
    if (d != nullptr)
        d->GetScale(sx, sy);
}

void Draw2dView::ConvertPointLocalToWorld(const DrawingFeatureBase* d, const gp_Pnt2d& in, gp_Pnt2d& out) const
{
    out = in;
    if (d == nullptr)
        return;
    if (!IsPartView()) {
        d->ConvertPointLocalToWorld(out);
        return;
    }
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    if (sx != 1.0 || sy != 1.0)
        out.SetCoord(sx * in.X(), sy * in.Y());
}

void Draw2dView::ConvertPointWorldToLocal(const DrawingFeatureBase* d, const gp_Pnt2d& in, gp_Pnt2d& out) const
{
    out = in;
    if (d == nullptr)
        return;
    if (!IsPartView()) {
        d->ConvertPointWorldToLocal(out);
        return;
    }
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    if (sx != 1.0 || sy != 1.0)
        out.SetCoord(in.X() / sx, in.Y() / sy);
}

void Draw2dView::ConvertBoxLocalToWorld(const DrawingFeatureBase* d, const Bnd_Box2d& in, Bnd_Box2d& out) const
{
    out = in;
    if (d == nullptr || IsOpenAllSides(out))
        return;
    if (!IsPartView()) {
        d->ConvertBoxLocalToWorld(out);
        return;
    }
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    if (sx != 1.0 || sy != 1.0)
        GeometryTool::TransformBox(ScaleTransform(sx, sy), out);
}

void Draw2dView::ConvertBoxWorldToLocal(const DrawingFeatureBase* d, const Bnd_Box2d& in, Bnd_Box2d& out) const
{
    out = in;
    if (d == nullptr || IsOpenAllSides(out))
        return;
    if (!IsPartView()) {
        d->ConvertBoxWorldToLocal(out);
        return;
    }
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    if (sx != 1.0 || sy != 1.0)
        GeometryTool::TransformBox(ScaleTransform(1.0 / sx, 1.0 / sy), out);
}

Feature2dBase* Draw2dView::ScaledCopy(const Feature2dBase* feature, double sx, double sy) const
{
    if (sx == 1.0 && sy == 1.0)
        return feature->CopyObject(Feature2dBase::CopyWithoutAttributes);
    Feature2dBase* copy = TransformFeature(sx, sy).Transformed(feature);
    if (copy != nullptr)
        copy->DeleteAttribute();
    return copy;
}

Feature2dBase* Draw2dView::ConvertFeatureLocalToWorld(const DrawingFeatureBase* d, const Feature2dBase* feature) const
{
    if (feature == nullptr)
        return nullptr;
    if (d == nullptr)
        return feature->CopyObject(Feature2dBase::CopyWithoutAttributes);
    if (!IsPartView())
        return d->ConvertFeatureLocalToWorld(feature);
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    return ScaledCopy(feature, sx, sy);
}

Feature2dBase* Draw2dView::ConvertFeatureWorldToLocal(const DrawingFeatureBase* d, const Feature2dBase* feature) const
{
    if (feature == nullptr)
        return nullptr;
    if (d == nullptr)
        return feature->CopyObject(Feature2dBase::CopyWithoutAttributes);
    if (!IsPartView())
        return d->ConvertFeatureWorldToLocal(feature);
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    return ScaledCopy(feature, 1.0 / sx, 1.0 / sy);
}

double Draw2dView::ConvertLengthLocalToWorld(const DrawingFeatureBase* d, double length) const
{
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    return length * sx;
}

double Draw2dView::ConvertLengthWorldToLocal(const DrawingFeatureBase* d, double length) const
{
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    return length / sx;
}

double Draw2dView::GetAngleOffset(const DrawingFeatureBase* d) const
{
    if (d == nullptr || IsPartView() || d == m_activeDrawing)
        return 0.0;
    const double active = m_activeDrawing ? m_activeDrawing->GetAngle() : 0.0;
    return d->GetAngle() - active;
}

double Draw2dView::ConvertAngleLocalToWorld(const DrawingFeatureBase* d, double angle) const
{
    return angle + GetAngleOffset(d);
}

double Draw2dView::ConvertAngleWorldToLocal(const DrawingFeatureBase* d, double angle) const
{
    return angle - GetAngleOffset(d);
}

void Draw2dView::GetTransformLocalToWorld(const DrawingFeatureBase* d, gp_Trsf2d& transform) const
{
    if (d == nullptr || IsPartView())
        return;
    const gp_Pnt2d origin = d->GetOrigin();
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    gp_Trsf2d move, rotate, scale;
    move.SetTranslation(gp_Pnt2d(0.0, 0.0), origin);
    rotate.SetRotation(origin, d->GetAngle() * PI180);
    scale.SetScale(origin, sx);
    transform = scale * rotate * move;
}

void Draw2dView::GetTransformWorldToLocal(const DrawingFeatureBase* d, gp_Trsf2d& transform) const
{
    if (d == nullptr || IsPartView())
        return;
    const gp_Pnt2d origin = d->GetOrigin();
    double sx, sy;
    GetDrawingScale(d, sx, sy);
    const gp_Pnt2d zero(0.0, 0.0);
    gp_Trsf2d move, rotate, scale;
    move.SetTranslation(origin, zero);
    rotate.SetRotation(zero, -d->GetAngle() * PI180);
    scale.SetScale(zero, 1.0 / sx);
    transform = scale * rotate * move;
}
