#pragma once

#include "Feature2dBase.h"

// A Bezier curve (type 8): declared with the common part only and never created; no factory
// makes one. Copy copies the common part; the record holds nothing of its own.
class BezierCurve2dFeature : public Feature2dBase {
public:
    BezierCurve2dFeature();
    ~BezierCurve2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override = 0;
    void Copy(const Feature2dBase* source, WORD flags) override;
    void Serialize(CArchive& ar, DWORD version) override;

protected:
    BezierCurve2dFeature(const BezierCurve2dFeature& other);
    BezierCurve2dFeature& operator=(const BezierCurve2dFeature& other);
};
