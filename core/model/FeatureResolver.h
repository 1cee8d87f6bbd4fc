#pragma once

#include "FeatureEnumerateProc.h"

class Region2dFeature;

// Explodes composite features into primitives, handing each to a callback one at a time.
// A primitive built here is a temporary that carries the composite's record id and is
// destroyed when the callback returns; a callback returning 0 stops the walk, which then
// returns 0. Static functions only; never instantiated.
class FeatureResolver {
public:
  FeatureResolver(const FeatureResolver&) {}
  FeatureResolver& operator=(const FeatureResolver&) { return *this; }

  // One level: primitives and hatches reach the callback whole, a region as copies of its
  // edges; a type with nothing to hand over gives 1.
  static int ResolveFeature(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
                            FeatureEnumerateProc proc, void* user1, void* user2);

private:
  FeatureResolver() {}
  virtual ~FeatureResolver() {}

  static int ResolveRegion(const DrawingFeatureBase* drawing, const Region2dFeature* region,
                           FeatureEnumerateProc proc, void* user1, void* user2);
};
