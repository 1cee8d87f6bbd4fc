/*
 * Implements an affine matrix on top of QTransform. The operations that add to the matrix each
 * build a transform of their own and pass it to Combine, the one place where prepend and append
 * are told apart. Elements are kept in Qt's precision and narrowed to REAL only on the way out.
 * Failures are returned as a status, except in the constructor from a rectangle, which records its
 * failure in m_status.
 */
#include "Matrix.h"

#include <cmath>

namespace Gdiplus {

Matrix::Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
    : m_transform(m11, m12, m21, m22, dx, dy)
{
}

// Reads three points from dstplg. On bad input the matrix stays the identity. For example, the
// rectangle (10, 0, 20, 10) mapped to (0, 0), (40, 0), (0, 10) gives m11 = 40 / 20 = 2 and dx = 0
// - 10 * 2 = -20, so x = 10 lands on 0 and x = 30 on 40.
Matrix::Matrix(const RectF& rect, const PointF* dstplg)
{
    if (dstplg == nullptr || rect.Width == 0.0f || rect.Height == 0.0f) {
        m_status = InvalidParameter;
        return;
    }
    // The unit square's images of the rectangle's two edges, after moving its corner to 0.
    const double m11 = (double(dstplg[1].X) - dstplg[0].X) / rect.Width;
    const double m12 = (double(dstplg[1].Y) - dstplg[0].Y) / rect.Width;
    const double m21 = (double(dstplg[2].X) - dstplg[0].X) / rect.Height;
    const double m22 = (double(dstplg[2].Y) - dstplg[0].Y) / rect.Height;
    m_transform = QTransform(m11, m12, m21, m22, dstplg[0].X - rect.X * m11 - rect.Y * m21,
        dstplg[0].Y - rect.X * m12 - rect.Y * m22);
}

// The caller provides room for six values.
Status Matrix::GetElements(REAL* m) const
{
    if (m == nullptr)
        return InvalidParameter;
    m[0] = static_cast<REAL>(m_transform.m11());
    m[1] = static_cast<REAL>(m_transform.m12());
    m[2] = static_cast<REAL>(m_transform.m21());
    m[3] = static_cast<REAL>(m_transform.m22());
    m[4] = static_cast<REAL>(m_transform.dx());
    m[5] = static_cast<REAL>(m_transform.dy());
    return Ok;
}

Status Matrix::SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy)
{
    m_transform = QTransform(m11, m12, m21, m22, dx, dy);
    return Ok;
}

Status Matrix::Reset()
{
    m_transform.reset();
    return Ok;
}

// With a matrix that doubles x, translating by 5 takes x = 1 to (1 + 5) * 2 = 12 when prepended
// and to 1 * 2 + 5 = 7 when appended. Any order other than append counts as prepend.
Status Matrix::Combine(const QTransform& operation, MatrixOrder order)
{
    // Qt composes left to right: a * b applies a first.
    m_transform = order == MatrixOrderAppend ? m_transform * operation : operation * m_transform;
    return Ok;
}

Status Matrix::Multiply(const Matrix* matrix, MatrixOrder order)
{
    if (matrix == nullptr)
        return InvalidParameter;
    // Passing the matrix itself works, since Combine forms the whole product before assigning it.
    return Combine(matrix->m_transform, order);
}

Status Matrix::Translate(REAL dx, REAL dy, MatrixOrder order)
{
    return Combine(QTransform::fromTranslate(dx, dy), order);
}

Status Matrix::Scale(REAL sx, REAL sy, MatrixOrder order)
{
    return Combine(QTransform::fromScale(sx, sy), order);
}

Status Matrix::Rotate(REAL angle, MatrixOrder order)
{
    const double a = double(angle) * M_PI / 180.0;
    const double c = std::cos(a);
    const double s = std::sin(a);
    return Combine(QTransform(c, s, -s, c, 0.0, 0.0), order);
}

Status Matrix::RotateAt(REAL angle, const PointF& center, MatrixOrder order)
{
    // The three steps are gathered in a matrix of their own so that Combine places them as one
    // unit; they are appended to run in the order written. Turning (12, 0) by 90 degrees about
    // (10, 0) goes through (2, 0) and (0, 2) to (10, 2).
    Matrix rotation;
    rotation.Translate(-center.X, -center.Y, MatrixOrderAppend);
    rotation.Rotate(angle, MatrixOrderAppend);
    rotation.Translate(center.X, center.Y, MatrixOrderAppend);
    return Combine(rotation.m_transform, order);
}

// Adds shearX * y to x and shearY * x to y: with shearX = 0.5, (0, 10) moves to (5, 10).
Status Matrix::Shear(REAL shearX, REAL shearY, MatrixOrder order)
{
    return Combine(QTransform(1.0, shearY, shearX, 1.0, 0.0, 0.0), order);
}

Status Matrix::Invert()
{
    bool invertible = false;
    // Qt returns the identity for a singular matrix, so the result is stored only after the check.
    const QTransform inverse = m_transform.inverted(&invertible);
    if (!invertible)
        return InvalidParameter;
    m_transform = inverse;
    return Ok;
}

// Overwrites the points in place. A count of 0 is Ok, but a null pointer is refused even then.
Status Matrix::TransformPoints(PointF* points, INT count) const
{
    if (points == nullptr || count < 0)
        return InvalidParameter;
    for (INT i = 0; i < count; ++i) {
        const QPointF p = m_transform.map(QPointF(points[i].X, points[i].Y));
        points[i] = PointF(static_cast<REAL>(p.x()), static_cast<REAL>(p.y()));
    }
    return Ok;
}

Status Matrix::TransformVectors(PointF* points, INT count) const
{
    if (points == nullptr || count < 0)
        return InvalidParameter;
    for (INT i = 0; i < count; ++i) {
        const double x = points[i].X;
        const double y = points[i].Y;
        points[i] = PointF(static_cast<REAL>(x * m_transform.m11() + y * m_transform.m21()),
            static_cast<REAL>(x * m_transform.m12() + y * m_transform.m22()));
    }
    return Ok;
}

} // namespace Gdiplus
