// The steps that the measure commands share.
#pragma once

#include "Mfc.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <memory>

class CommandBase;
class Draw2dDocument;
class Feature2dBase;

/// What the measure commands do alike: show a result in the measure result dialog, draw their
/// previews, collect point lists and rebuild the parameters after the first when its
/// alternative changes. They change nothing in the document and open no undo step.
class MeasureCommandTool {
public:
    /// The result modes of the dialog.
    enum : int {
        ModeCoordinates = 0,
        ModeLength = 1,
        ModeAngle = 2,
        ModeArea = 3,
    };

    /// Runs the result dialog modally through the dialog service with the point (mode 0).
    static void ShowPoint(const gp_Pnt2d& point);
    /// The same with a length (mode 1), an angle in degrees (2) or an area (3).
    static void ShowValue(int mode, double value);

    /// Draws the feature (null: nothing) as the command's rubber band in colour number 3, line
    /// type number 1 and the current layer, with the line-width number (-1 with the width 0 mm).
    static int DrawPreviewFeature(CommandBase& command, std::unique_ptr<Feature2dBase> feature, short lineWidthNo);
    /// A line of the line-width number between two points more than 1e-7 apart.
    static int DrawPreviewLine(CommandBase& command, const gp_Pnt2d& start, const gp_Pnt2d& end, short lineWidthNo);
    /// The polyline (line-width number 1) through the points of the list item and the cursor
    /// point, unless that lies within 1e-7 of the last; closed back to the first point when
    /// asked. Nothing when fewer than two points result.
    static int DrawPreviewPointList(CommandBase& command, int id, bool closed);

    /// The Execute step of a point list: the track points cleared, then 2 (the points so far
    /// copied into the track points) until the list is finished, 2 for a finished list of fewer
    /// than the minimum of points, 1 with the points otherwise, 3 when it cannot be read.
    static int CollectPointList(CommandBase& command, int id, int minimum, TColgp_SequenceOfPnt2d& points);

    /// Removes every parameter after the first, with their command-bar rows.
    static void RemoveLaterParameters(CommandBase& command);
    /// Makes the alternative of the first parameter current without the manager's switch and
    /// drops the later parameters, for a command taking its selection: 0 when there is none.
    static int SwitchFirstParameter(CommandBase& command, int alternative);

    /// The number of selection groups, each made by a point pick whose first feature passes
    /// the type mask; 0 when any group fails.
    static int CountPointPickedGroups(const Draw2dDocument* document, DWORD mask);
    /// TakeSelection of one point-picked group: the first parameter switched to the feature
    /// alternative (SwitchFirstParameter), which takes the group's first feature and pick when
    /// it accepts the feature's type, and the command marked as started with the selection.
    /// 1, else 0.
    static int TakePickedFeature(CommandBase& command, const Draw2dDocument* document, int alternative);
};
