// The steps that the point-marker commands share.
#pragma once

class CommandBase;
class Feature2dList;

/// Point markers take their look from the document's point-marker setting rather than from the
/// current colour, line type and width: this finishes them and adds or draws them in place of
/// DrawCommandTool::ApplyCurrentStyle and DrawCommandTool::AddFeature.
class PointMarkerCommandTool {
public:
    /// The most markers one step places; more answer a reset before any is made.
    static constexpr int kMaxMarkers = 10000;

    /// Gives every marker of the list the document's point-marker setting (when takeSetting;
    /// the plain point has it from its constructor), corrects its size when a part drawing is
    /// edited on the paper (scaled in place by the X factor, its point kept) and puts it on the
    /// current layer. 0 when the markers are not to be made: no document, no view, a drawing
    /// scale at most 1e-7, an element that is no marker or a setting a marker refuses.
    static int FinishMarkers(const CommandBase& command, Feature2dList& markers, bool takeSetting);

    /// Adds the markers to the active drawing inside one unnamed undo step: CommandStepRepeat
    /// when at least one was added, CommandStepReset when none was.
    static int AddMarkers(CommandBase& command, const Feature2dList& markers);

    /// Draws the markers, in their own look, as the command's rubber band.
    static void DrawMarkers(CommandBase& command, const Feature2dList& markers);
};
