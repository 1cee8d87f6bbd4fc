#pragma once

#include "FeatureTypes.h"
#include "Mfc.h"

#include <gp_Pnt2d.hxx>

class Image2dFeature;
class Text2dFeature;
class TextSetting;
namespace Gdiplus {
class Image;
}

// The creation and update functions of the drawing model, all static members. No instance
// is ever made.
class FeatureCreator {
public:
  // Image features, the caller's. The given image stays the caller's: the feature holds a
  // clone of a 1-bit CCITT fax TIFF and a 32-bit ARGB bitmap of any other image. Null for a
  // null image or a width or height below 1e-7; an alignment outside 0 to 8 leaves 0.
  static Image2dFeature* CreateImageFeature(Gdiplus::Image* image, const gp_Pnt2d& location,
                                            LocateAlignment alignment, double width, double height,
                                            double angle);
  // The same from an image file; null when it cannot be loaded or is not supported.
  static Image2dFeature* CreateImageFeature(const CString& path, const gp_Pnt2d& location,
                                            LocateAlignment alignment, double width, double height,
                                            double angle);
  // The image of the file fitted into the rectangle of two corners, keeping its proportions,
  // its lower-left corner on the rectangle's.
  static Image2dFeature* CreateImageFeature(const CString& path, const gp_Pnt2d& corner1,
                                            const gp_Pnt2d& corner2);
  static Image2dFeature* CreateImageFeatureA(const char* path, const gp_Pnt2d& location,
                                             LocateAlignment alignment, double width, double height,
                                             double angle);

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
