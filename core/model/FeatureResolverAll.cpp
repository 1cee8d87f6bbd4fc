#include "FeatureResolver.h"

// Groups and components are the only features that resolve further than one level; until
// they exist full resolution is one level.
int FeatureResolver::ResolveFeatureAll(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
                                       FeatureEnumerateProc proc, void* user1, void* user2) {
  return ResolveFeature(drawing, feature, proc, user1, user2);
}
