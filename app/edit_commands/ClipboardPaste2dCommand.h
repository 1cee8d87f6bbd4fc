#pragma once

#include "CommandBase.h"

#include <memory>

class CKV2PasteSpecialDialog;
class QMimeData;
class QString;

/// Places what the clipboard holds in the active drawing at a paste point while a drag preview
/// follows the cursor: kind 462 "貼り付け" takes the first usable format, kind 463
/// "形式を選択して貼り付け" lets the user choose one in CKV2PasteSpecialDialog first.
///
/// The parameters are fixed when the command starts: with the program's own drawing on the
/// clipboard "倍率" (1, 1) and "角度" (0), both kept after a paste, then always "配置点". The
/// clipboard is read anew at every paste and preview, in the dispatch order (GetPasteWay):
/// own drawing data become features again, scaled and turned about the paste point; a picture
/// (SVG) becomes a passive OLE object showing it; text a text feature; an image an image
/// feature of one drawing unit per pixel.
class ClipboardPaste2dCommand : public CommandBase {
    DECLARE_DYNCREATE(ClipboardPaste2dCommand)

public:
    enum : int {
        KindPaste = 462,
        KindPasteSpecial = 463,
    };
    /// What the clipboard's content becomes.
    enum PasteWay : int {
        WayNone = 0,
        WayDrawing = 1,
        WayObject = 2,
        WayText = 3,
        WayImage = 4,
    };

    ClipboardPaste2dCommand();
    ~ClipboardPaste2dCommand() override;

    /// Builds the drag preview when it has none (PrepareDragData), then draws it at the cursor.
    void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags) override;
    void SetUpParameters() override;
    /// The remembered list of an earlier run stays only while the clipboard's content calls for
    /// the same parameters; else they are set up afresh.
    void OnParametersRestored() override;
    /// Kind 463 shows the chooser, filled with "KV!!", the standard formats, "図 (拡張メタファイル)"
    /// and "テキスト" (those the clipboard offers): 0, ending the command, for any answer but OK
    /// or with nothing chosen. Kind 462 begins at once.
    int Begin() override;
    /// Accepts every value; a different scale (empty: 1, 1) or angle (empty: 0) drops the preview.
    int CheckParameter(int index, ParameterItemBase* value) override;
    /// 2 while the scale, the angle (when present) or the paste point is empty or unreadable;
    /// else the paste of the clipboard's content: 1 when something was pasted, 3 when nothing
    /// was (or a feature was refused: the others stay stored).
    int Execute(int index) override;

    /// The dispatch: the way of the chosen format's MIME type, or with none chosen (empty) of
    /// the first the data offer, in this order: the private format, the picture (SVG), text,
    /// then an image whatever was chosen.
    static int GetPasteWay(const QMimeData* data, const QString& chosen);
    /// Whether the data offer the program's own drawing (the private format).
    static bool HasOwnDrawing(const QMimeData* data);

    /// Pastes the data at the point of the active drawing: the way of the dispatch with the
    /// format chosen in the dialog (none for kind 462); 1 when something was pasted, else 0.
    int Paste(const QMimeData* data, double scaleX, double scaleY, double angle, const gp_Pnt2d& place);

    /// The chooser of kind 463 once Begin made it; null before and for kind 462.
    CKV2PasteSpecialDialog* GetPasteSpecialDialog() const { return m_dialog.get(); }

private:
    /// The format chosen in the dialog, or empty.
    QString GetChosenFormat() const;
    /// Every feature of the temporary document carried from the base point to the place,
    /// scaled and turned about it, checked as the move commands check, and stored in the
    /// active drawing with what it uses, all in one undo step. 1 when every one was stored.
    int PasteDrawing(const QMimeData* data, double scaleX, double scaleY, double angle, const gp_Pnt2d& place);
    /// A passive OLE object showing the SVG, of the object descriptor's extent or else the
    /// picture's own size (in mm, over the active drawing's X scale), in one undo step.
    int PasteObject(const QMimeData* data, const gp_Pnt2d& place);
    int PasteText(const QMimeData* data, double angle, const gp_Pnt2d& place);
    int PasteImage(const QMimeData* data, double scaleX, double scaleY, double angle, const gp_Pnt2d& place);
    /// Builds the drag preview from the clipboard: 0 when there is nothing to show.
    int PrepareDragData();
    /// The local point of the active drawing in world coordinates.
    gp_Pnt2d ToWorld(const gp_Pnt2d& local) const;

    std::unique_ptr<CKV2PasteSpecialDialog> m_dialog;
};
