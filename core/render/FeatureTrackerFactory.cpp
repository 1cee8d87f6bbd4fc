/*
 * Maps a feature's type code to the tracker class that edits it, and hands that mapping to
 * FeatureTrackerBase while the library's static objects are initialised. Later requests through
 * the registered pointer run the switch, which allocates a new tracker for the given document and
 * record id. No tracker is kept here, so each successful call yields a separate object for the
 * caller to own.
 */
#include "FeatureTrackerFactory.h"

#include "AngularDimension2dFeatureTracker.h"
#include "ArcDimension2dFeatureTracker.h"
#include "DiameterDimension2dFeatureTracker.h"
#include "LinearDimension2dFeatureTracker.h"
#include "RadiusDimension2dFeatureTracker.h"

#include "Arc2dFeatureTracker.h"
#include "BSplineCurve2dFeatureTracker.h"
#include "Balloon2dFeatureTracker.h"
#include "Circle2dFeatureTracker.h"
#include "Ellipse2dFeatureTracker.h"
#include "EllipseArc2dFeatureTracker.h"
#include "InfiniteLine2dFeatureTracker.h"
#include "Lead2dFeatureTracker.h"
#include "Line2dFeatureTracker.h"
#include "PointMarker2dFeatureTracker.h"
#include "Polyline2dFeatureTracker.h"
#include "SemiInfiniteLine2dFeatureTracker.h"

#include "DrawComponent2dFeatureTracker.h"
#include "Hatch2dFeatureTracker.h"
#include "Image2dFeatureTracker.h"
#include "Text2dFeatureTracker.h"

// The type alone picks the class; the record is not read here, so the caller must pass the type
// that really belongs to recordID. Type FeatureTypeCircle with record 12, for example, gives new
// Circle2dFeatureTracker(document, 12). Deleting the result through the base pointer is well
// defined because the base destructor is virtual.
FeatureTrackerBase* CreateFeatureTracker(Draw2dDocument* document, long recordID, FeatureType type)
{
    switch (type) {
    // Both types share one class, so that class cannot tell from being chosen which of the two its
    // record holds.
    case FeatureTypeLinearDimension:
    case FeatureTypeParallelDimension:
        return new LinearDimension2dFeatureTracker(document, recordID);
    case FeatureTypeRadiusDimension:
        return new RadiusDimension2dFeatureTracker(document, recordID);
    case FeatureTypeDiameterDimension:
        return new DiameterDimension2dFeatureTracker(document, recordID);
    case FeatureTypeAngularDimension:
        return new AngularDimension2dFeatureTracker(document, recordID);
    case FeatureTypeArcDimension:
        return new ArcDimension2dFeatureTracker(document, recordID);
    case FeatureTypePointMarker:
        return new PointMarker2dFeatureTracker(document, recordID);
    case FeatureTypeLine:
        return new Line2dFeatureTracker(document, recordID);
    case FeatureTypePolyline:
        return new Polyline2dFeatureTracker(document, recordID);
    case FeatureTypeCircle:
        return new Circle2dFeatureTracker(document, recordID);
    case FeatureTypeArc:
        return new Arc2dFeatureTracker(document, recordID);
    case FeatureTypeEllipse:
        return new Ellipse2dFeatureTracker(document, recordID);
    case FeatureTypeEllipseArc:
        return new EllipseArc2dFeatureTracker(document, recordID);
    case FeatureTypeBSplineCurve:
        return new BSplineCurve2dFeatureTracker(document, recordID);
    case FeatureTypeInfiniteLine:
        return new InfiniteLine2dFeatureTracker(document, recordID);
    case FeatureTypeSemiInfiniteLine:
        return new SemiInfiniteLine2dFeatureTracker(document, recordID);
    case FeatureTypeLead:
        return new Lead2dFeatureTracker(document, recordID);
    case FeatureTypeBalloon:
        return new Balloon2dFeatureTracker(document, recordID);
    // The frame tracker is used directly, which works because it implements both pure virtual
    // methods of the base.
    case FeatureTypeDrawGroup:
        return new RectFeatureTracker(document, recordID);
    case FeatureTypeText:
        return new Text2dFeatureTracker(document, recordID);
    case FeatureTypeHatch:
        return new Hatch2dFeatureTracker(document, recordID);
    case FeatureTypeImage:
    case FeatureTypeOleObject:
        return new Image2dFeatureTracker(document, recordID);
    case FeatureTypeDrawComponent:
        return new DrawComponent2dFeatureTracker(document, recordID);
    // A newly added type also ends here and gets null until it has its own case.
    default:
        // Bézier curves, arrows and regions have no tracker.
        return nullptr;
    }
}

// The initialiser of g_registered calls this in a comma expression: the call does the work, and
// the constant merely receives true.
void RegisterFeatureTrackers()
{
    FeatureTrackerBase::SetTrackerFactory(&CreateFeatureTracker);
}

namespace {

// The library installs its factory when it is loaded.
const bool g_registered = (RegisterFeatureTrackers(), true);

} // namespace
