#pragma once

#include "CommandBase.h"

class CFeatureSettingTreeDialog;
class Draw2dDocument;

/// The setting commands "点設定" (kind 600), "文字設定" (601), "引き出し線設定" (602),
/// "バルーン設定" (603), "寸法設定" (604), "ハッチング設定" (605) and "一般図形設定" (606): the
/// feature setting dialog on the document's current settings and styles, opened at the kind's
/// page. OK (or the hatch page's result 100) writes them back in one undo step: a kind with a
/// current style takes the style's values through the style update, one without takes the
/// edited values. After result 100 the user-defined hatch setting (34665) is posted to the
/// main window. The command takes no input and ends after the dialog.
class FeatureSettingCommand : public CommandBase {
    DECLARE_DYNCREATE(FeatureSettingCommand)

public:
    /// 0: the command ends, whatever the answer.
    int Execute(int index) override;

    /// The page kind the command kind opens at; 0 for a kind outside 600 to 606.
    static int GetFirstPage(int kind);
    /// Loads every setting of the document, each followed by its style collection.
    static void LoadDocumentSettings(CFeatureSettingTreeDialog& dialog, const Draw2dDocument& document);
    /// Writes the closed dialog's settings and styles into the document in one undo step.
    static void StoreDocumentSettings(const CFeatureSettingTreeDialog& dialog, Draw2dDocument& document);
};
