// The commands that replace composite features by the features they are drawn with.
#pragma once

#include "CommandBase.h"

/// "分解": explodes the chosen leads, balloons, dimensions (their arrowheads further into
/// their primitives) and placed drawing components into their features, in one undo step, and
/// tells how many it replaced.
class Resolve2dCommand : public CommandBase {
    DECLARE_DYNCREATE(Resolve2dCommand)

public:
    void SetUpParameters() override;
    /// 2 while no feature is chosen, 3 for an unreadable or empty list, else 1 after the
    /// message.
    int Execute(int index) override;

    /// At least one selected lead, balloon, dimension or drawing component.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    /// Explodes the records in one undo step: the number of features replaced, -1 for an
    /// empty list. A feature stays whole when its resolution fails or one of its features is
    /// refused, and a component whose definition is missing stays; neither is counted.
    static int ResolveFeatures(Draw2dDocument& document, const CDWordArray& recordIDs);
};

/// "連続線を線に分解": breaks the chosen polylines into lines of their style and layer, in one
/// undo step, and tells how many it broke up.
class ResolvePolyline2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ResolvePolyline2dCommand)

public:
    void SetUpParameters() override;
    /// As Resolve2dCommand::Execute.
    int Execute(int index) override;

    /// A selection of polylines only; a selected record without a feature answers 0.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);

    /// Breaks the polylines of the records into lines, segments shorter than 1e-7 left out,
    /// in one undo step: the number of polylines replaced, -1 for an empty list. Records of
    /// other features are skipped; a polyline stays whole when one of its lines is refused.
    static int ResolvePolylines(Draw2dDocument& document, const CDWordArray& recordIDs);
};
