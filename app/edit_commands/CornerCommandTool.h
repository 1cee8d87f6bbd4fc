// The steps that the fillet and chamfer commands share.
#pragma once

#include "Mfc.h"

#include <gp_Pnt2d.hxx>

#include <functional>

class CommandBase;
class Draw2dDocument;
class Feature2dBase;

/// What the fillet and chamfer commands do alike: two point-picked features, a core call on
/// their paper copies, and the new piece and the re-trimmed features stored in one undo step.
class CornerCommandTool {
public:
    /// The core's results, owned by the core object of the caller.
    struct Result {
        const Feature2dBase* piece = nullptr;
        const Feature2dBase* trimmed1 = nullptr;
        const Feature2dBase* trimmed2 = nullptr;
    };
    /// The core call on the paper copies of both features with their pick points: nonzero with
    /// the results set.
    using CoreCall = std::function<int(const Feature2dBase& feature1, const gp_Pnt2d& pick1,
        const Feature2dBase& feature2, const gp_Pnt2d& pick2, Result& result)>;

    /// Exactly two selection groups, each made by a point pick with a first feature of the mask.
    static int CanExecuteWithSelection(const Draw2dDocument* document, DWORD mask);
    /// Puts the first feature and pick point of each of two point-picked groups into the
    /// feature items of the ids when both pass their item's filter and editability, and marks
    /// the command started on the selection: 1; else 0 and nothing filled.
    static int TakeSelection(CommandBase& command, Draw2dDocument* document, int itemId1, int itemId2);

    /// A length of the active drawing in paper units.
    static double ToWorldLength(const CommandBase& command, double length);

    /// The operation on records A and B picked at the paper points: fails (0, nothing changed,
    /// no undo step) for one record twice, a missing feature or drawing, no view, or a core
    /// call that answers 0. Else, in one undo step, the new piece (styled by StylePiece) goes to
    /// feature 1's drawing when both share one, else to the active drawing, and each re-trimmed
    /// feature replaces its record in its own drawing; 1.
    static int Apply(CommandBase& command, int recordA, const gp_Pnt2d& pickA, int recordB, const gp_Pnt2d& pickB,
        const CoreCall& call);

    /// The new piece's colour, line type, line width and layer: feature 1's where both agree,
    /// else the document's current ones.
    static void StylePiece(const Draw2dDocument& document, const Feature2dBase& feature1,
        const Feature2dBase& feature2, Feature2dBase& piece);
};
