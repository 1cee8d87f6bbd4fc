/*
 * Forwards assignment, copying and archiving to the common part, since the class has no data of
 * its own; a field added here would need its own lines in assignment, Copy and Serialize.
 */
#include "BezierCurve2dFeature.h"

BezierCurve2dFeature::BezierCurve2dFeature()
    : Feature2dBase(FeatureTypeBezierCurve)
{
}

BezierCurve2dFeature::BezierCurve2dFeature(const BezierCurve2dFeature& other) = default;

BezierCurve2dFeature& BezierCurve2dFeature::operator=(const BezierCurve2dFeature& other)
{
    Feature2dBase::operator=(other);
    return *this;
}

BezierCurve2dFeature::~BezierCurve2dFeature() = default;

void BezierCurve2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    Feature2dBase::Copy(source, flags);
}

void BezierCurve2dFeature::Serialize(CArchive& ar, DWORD version)
{
    Feature2dBase::Serialize(ar, version);
}
