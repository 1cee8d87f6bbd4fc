#pragma once

#include "Feature2dList.h"
#include "FeatureTypes.h"
#include "Mfc.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <span>

class Balloon2dFeature;
class BalloonSetting;
class Feature2dBase;
class Hatch2dFeature;
class HatchSetting;
class Image2dFeature;
class Lead2dFeature;
class LeadSetting;
class Region2dFeature;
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
  // caller, with the setting applied when one is given; null when the setting is refused.
  static Text2dFeature* CreateTextFeature(const CString& text, const gp_Pnt2d& point, double angle,
                                          const TextSetting* setting = nullptr);

  // Regions and hatches from picked features; each result is new and owned by the caller, or
  // null. A region from one closed polyline, B-spline curve, circle or ellipse.
  static Region2dFeature* CreateRegionFeature(const Feature2dBase* feature);
  // The region enclosed by two crossing features, bounded by the piece of each that holds
  // its pick point.
  static Region2dFeature* CreateRegionFeature(const Feature2dBase* feature1, const gp_Pnt2d& pick1,
                                              const Feature2dBase* feature2, const gp_Pnt2d& pick2);
  // The region enclosed by a chain of picked features, pick i on edge i; no B-spline curves.
  // Picking the first feature again at the end closes the chain there. The edges are the
  // trimmed second, third, ... features, then the trimmed first.
  static Region2dFeature* CreateRegionFeature(const Feature2dList& edges, const TColgp_SequenceOfPnt2d& picks);
  // A hatch over the chain region of the outline, with the first holeCount holes of the two
  // hole arrays and the setting applied when one is given; null when the setting is refused.
  static Hatch2dFeature* CreateHatchFeature(const Feature2dList* outline, const TColgp_SequenceOfPnt2d* picks,
                                            std::span<const Feature2dList> holeLists,
                                            std::span<const TColgp_SequenceOfPnt2d> holePicks, int holeCount,
                                            const HatchSetting* setting);
  static Hatch2dFeature* CreateHatchFeature(const Feature2dList* outline, const TColgp_SequenceOfPnt2d* picks);
  // Adds the first count holes of the arrays; 0 when the count is not positive or larger than
  // either array, or when a hole cannot be built (the holes added before stay).
  static int CreateHatchFeature(Hatch2dFeature* hatch, std::span<const Feature2dList> lists,
                                std::span<const TColgp_SequenceOfPnt2d> picks, int count);

  // A new lead from the template's common and shape parts (when given) with the points, the
  // text, the free mode and the text point, its text placed; null for points that do not
  // make a leader or when the setting is refused.
  static Lead2dFeature* CreateLeadFeature(const Lead2dFeature* templateLead, const CString& text,
                                          const TColgp_SequenceOfPnt2d& points, int freeMode,
                                          const gp_Pnt2d& textPoint, const LeadSetting* setting = nullptr);
  // Applies the setting when one is given (0, the lead unchanged, when it is refused), then
  // places the lead's text from its last segment (in free mode only the angle is taken).
  static int UpdateLeadFeature(Lead2dFeature* lead, const LeadSetting* setting = nullptr);
  // A new balloon from the template's common and shape parts (when given) with the text and
  // the lead points and the setting applied; null for coincident neighbouring points or a
  // refused setting.
  static Balloon2dFeature* CreateBalloonFeature(const Balloon2dFeature* templateBalloon, const CString& text,
                                                const TColgp_SequenceOfPnt2d& points,
                                                const BalloonSetting* setting = nullptr);

protected:
  FeatureCreator() {}
  virtual ~FeatureCreator() {}
};
