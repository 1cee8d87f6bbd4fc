#pragma once

#include "LinearDimension2dFeature.h"

// A parallel (aligned) dimension (type 55): a linear dimension whose value is the straight
// distance between its points. It has no fields of its own and the same record.
class ParallelDimension2dFeature : public LinearDimension2dFeature {
public:
    ParallelDimension2dFeature();
    ParallelDimension2dFeature(const ParallelDimension2dFeature& other);
    ParallelDimension2dFeature& operator=(const ParallelDimension2dFeature& other);
    ~ParallelDimension2dFeature() override;

    Feature2dBase* CopyObject(WORD flags) const override;
    void Copy(const Feature2dBase* source, WORD flags) override;
    void Serialize(CArchive& ar, DWORD version) override;
};
