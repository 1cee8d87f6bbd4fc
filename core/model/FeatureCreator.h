#pragma once

#include "Mfc.h"

#include <gp_Pnt2d.hxx>

class Text2dFeature;
class TextSetting;

// The creation and update functions of the drawing model, all static members. No instance
// is ever made.
class FeatureCreator {
public:
  FeatureCreator(const FeatureCreator&) {}
  FeatureCreator& operator=(const FeatureCreator&) { return *this; }

  // A new text with the text, the point and the angle brought into [0, 360), owned by the
  // caller. Applying a text setting needs the setting converter: a setting gives null here.
  static Text2dFeature* CreateTextFeature(const CString& text, const gp_Pnt2d& point, double angle,
                                          const TextSetting* setting = nullptr);

protected:
  FeatureCreator() {}
  virtual ~FeatureCreator() {}
};
