#pragma once

#include "CommandBase.h"

class CommandTabViewSite;
class Draw2dDocument;
class DrawViewInfo;

/// Puts the chosen features on the clipboard with a base point: kind 461 "コピー" copies them,
/// kind 460 "切り取り" (editable features only) then deletes the features it copied in one
/// unnamed undo step.
///
/// A copy builds a clipboard document (CommandDocumentSite::NewClipboardDocument) that holds
/// only what the features need, fills it with FillClipboardDocument and hands it with the base
/// point to the document's server item (CommandDocumentSite::PutOnClipboard), which offers the
/// private format (the held document's archive followed by base x and y), the pictures, the
/// object descriptor and the texts. The base point is in paper coordinates when the active
/// view shows the paper, and in the part drawing's own coordinates when a part drawing's tab
/// is active; the current entry of the held document's view list says which.
class ClipboardCopy2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ClipboardCopy2dCommand)

public:
    enum : int {
        KindCut = 460,
        KindCopy = 461,
    };

    void SetUpParameters() override;
    int Begin() override { return 1; }
    /// 2 while the features or the base point are empty or the point is unreadable, 3 for an
    /// empty feature list, 4 without a document window with a tab view, 0 when the copy step
    /// fails (a table tab is active: nothing reaches the clipboard, nothing is deleted), 1
    /// after a copy (and the cut's deletion).
    int Execute(int index) override;

    /// The copy step: the features of the record ids, with the base point (already in the
    /// coordinates described above), put on the clipboard. Fills copied with the record ids
    /// that the clipboard document took. 0, with the clipboard left as it was, when no id is
    /// given, the active tab holds no drawing view, no clipboard document can be made or it
    /// took none of the features.
    int CopyToClipboard(const CDWordArray& recordIDs, const gp_Pnt2d& base, CDWordArray& copied);

    /// Fills a new clipboard document (target, with its view list) from the source, in this
    /// order: the paper size (as a free size) and the paper's name; the current colour,
    /// line-type and line-width numbers and the point-marker, text, lead, balloon, dimension
    /// and hatch settings; a part drawing of the same name, state, printable flag, grid,
    /// origin, scale and angle for every part drawing of the source, in display order, that
    /// holds one of the features (the target's own part drawings are deleted first); the features, in
    /// their drawings' display order and their order there, each through
    /// Draw2dDocument::AddFeature(feature, drawing, source, 1), which carries over the layer,
    /// line type, user hatch pattern and component definition it uses (an OLE object gets a
    /// clone of its item first, and is left out when the clone fails); the source's current
    /// layer when the target has a layer of that id, else the target's first layer; the view
    /// list: an entry for the window's paper tab and for each tab of a part drawing the target
    /// holds, in tab order, the active tab's entry current.
    /// Appends the record ids of the features taken to copied; answers their number. Changes
    /// that the target refuses are left out silently.
    static int FillClipboardDocument(const Draw2dDocument& source, const CDWordArray& recordIDs,
        const CommandTabViewSite* tabs, Draw2dDocument& target, DrawViewInfo& views, CDWordArray& copied);
};
