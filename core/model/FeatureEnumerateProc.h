// The callbacks of the walks over features and records. Each returns 0 to stop the walk; a
// feature handed to a callback is valid only during the call.
#pragma once

class Draw2dDocument;
class Draw2dView;
class DrawingFeatureBase;
class Feature2dBase;

/// One feature of a drawing (the drawing may be null) and the caller's two values.
typedef int (*FeatureEnumerateProc)(const DrawingFeatureBase* drawing, const Feature2dBase* feature,
    void* user1, void* user2);

/// One feature that a view can select or show, with its document, view and drawing.
typedef int (*DocumentFeatureEnumerateProc)(Draw2dDocument* document, const Draw2dView* view,
    const DrawingFeatureBase* drawing, const Feature2dBase* feature,
    void* user1, void* user2);

/// One record of the document's display-order walks.
typedef int (*FeatureRecordEnumerateProc)(int recordID, int layerID, void* user1, void* user2);

/// Asked between batches of a long walk whether to go on: 0 breaks the walk off.
typedef int (*FeatureWalkBreakProc)();
