// An affine transformation of the plane, as the drawing calls take it.
#pragma once

#include "GdiplusEnums.h"
#include "GdiplusTypes.h"

#include <QTransform>

namespace Gdiplus {

/// A 3 × 2 affine matrix: (x, y) maps to (x·m11 + y·m21 + dx, x·m12 + y·m22 + dy). The
/// operations combine with the matrix in the given order: prepend applies the new operation
/// before the matrix, append after it. Angles are degrees from +x toward +y.
class Matrix {
public:
    Matrix() = default;
    Matrix(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    /// Maps the rectangle's top-left, top-right and bottom-left corners to the three points.
    Matrix(const RectF& rect, const PointF* dstplg);
    explicit Matrix(const QTransform& transform)
        : m_transform(transform) { }

    Matrix* Clone() const { return new Matrix(m_transform); }
    Status GetLastStatus() const { return m_status; }

    /// The six elements m11, m12, m21, m22, dx, dy.
    Status GetElements(REAL* m) const;
    Status SetElements(REAL m11, REAL m12, REAL m21, REAL m22, REAL dx, REAL dy);
    REAL OffsetX() const { return static_cast<REAL>(m_transform.dx()); }
    REAL OffsetY() const { return static_cast<REAL>(m_transform.dy()); }
    Status Reset();
    BOOL IsIdentity() const { return m_transform.isIdentity(); }
    BOOL IsInvertible() const { return m_transform.isInvertible(); }
    BOOL Equals(const Matrix* other) const { return other && m_transform == other->m_transform; }

    Status Multiply(const Matrix* matrix, MatrixOrder order = MatrixOrderPrepend);
    Status Translate(REAL dx, REAL dy, MatrixOrder order = MatrixOrderPrepend);
    Status Scale(REAL sx, REAL sy, MatrixOrder order = MatrixOrderPrepend);
    Status Rotate(REAL angle, MatrixOrder order = MatrixOrderPrepend);
    Status RotateAt(REAL angle, const PointF& center, MatrixOrder order = MatrixOrderPrepend);
    Status Shear(REAL shearX, REAL shearY, MatrixOrder order = MatrixOrderPrepend);
    /// InvalidParameter, and the matrix unchanged, when it has no inverse.
    Status Invert();

    Status TransformPoints(PointF* points, INT count = 1) const;
    /// Maps the vectors without the translation.
    Status TransformVectors(PointF* points, INT count = 1) const;

    const QTransform& GetQTransform() const { return m_transform; }

private:
    Status Combine(const QTransform& operation, MatrixOrder order);

    QTransform m_transform;
    Status m_status = Ok;
};

} // namespace Gdiplus
