/*
 * Gives the linear dimension its own feature type and passes copying, assignment and serialization
 * on to the base class, whose geometry it inherits unchanged.
 */
#include "ParallelDimension2dFeature.h"

ParallelDimension2dFeature::ParallelDimension2dFeature()
    : LinearDimension2dFeature(FeatureTypeParallelDimension)
{
}

ParallelDimension2dFeature::ParallelDimension2dFeature(const ParallelDimension2dFeature& other)
    : ParallelDimension2dFeature()
{
    // Delegating first sets the parallel type before the fields are copied.
    Copy(&other, CopyAllParts);
}

ParallelDimension2dFeature& ParallelDimension2dFeature::operator=(
    const ParallelDimension2dFeature& other)
{
    LinearDimension2dFeature::operator=(other);
    return *this;
}

ParallelDimension2dFeature::~ParallelDimension2dFeature() = default;

// Creates the derived class, so the copy stays a parallel dimension; the caller owns it.
Feature2dBase* ParallelDimension2dFeature::CopyObject(WORD flags) const
{
    ParallelDimension2dFeature* copy = new ParallelDimension2dFeature;
    copy->Copy(this, flags);
    return copy;
}

void ParallelDimension2dFeature::Copy(const Feature2dBase* source, WORD flags)
{
    LinearDimension2dFeature::Copy(source, flags);
}

void ParallelDimension2dFeature::Serialize(CArchive& ar, DWORD version)
{
    LinearDimension2dFeature::Serialize(ar, version);
}
