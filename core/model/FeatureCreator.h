#pragma once

// The creation and update functions of the drawing model, all static members. No instance
// is ever made.
class FeatureCreator {
public:
  FeatureCreator(const FeatureCreator&) {}
  FeatureCreator& operator=(const FeatureCreator&) { return *this; }

protected:
  FeatureCreator() {}
  virtual ~FeatureCreator() {}
};
