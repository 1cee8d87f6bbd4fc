// The steps that the dimension commands share.
#pragma once

#include "Mfc.h"

#include <gp_Pnt2d.hxx>

#include <memory>

class CommandBase;
class Dimension2dFeatureBase;
class Feature2dBase;
class DimensionSetting;
class Draw2dDocument;
class DrawCommandInputs;

/// How a dimension build ends.
enum DimensionBuildMode : int {
    DimensionBuildAdd = 0,      // added to the active drawing in one unnamed undo step
    DimensionBuildPreview = 1,  // drawn as the command's rubber band
    DimensionBuildTextOnly = 2, // neither: only its value text is wanted
};

/// The item ids a dimension command gives its value rows. "寸法値の入力" (input) and
/// "寸法値の位置" (position) are lists that are always there; "(寸法値文字)" (text) is present
/// while the input is "手動", "寸法値配置点" (textPoint) while the position is free.
struct DimensionValueIds {
    int input;
    int text;
    int position;
    int textPoint;
};

/// The value rows as read: what the creators take besides the geometry.
struct DimensionValueChoice {
    int manual = 0;   // 1 when "寸法値の入力" is "手動"
    CString text;     // the typed text in manual mode (empty when that row is empty), else empty
    int position = 0; // "寸法値の位置": the DimTextPosFreeMode, 0 by the setting, 1 free, 2 with a leader
    gp_Pnt2d textPoint; // "寸法値配置点" for positions 1 and 2, else the placement point
};

/// What the five dimension commands (linear, radius, diameter, angular, arc length) do alike,
/// around their own geometry: the two value lists and the rows that come and go with them,
/// the reads of those rows, the pre-filled typed text, and the end of every build (the
/// drawing-scale compensation, the current layer, add, preview or text only, the value text
/// handed back). Like DrawCommandTool it keeps no state; everything works on the command.
class DimensionCommandTool {
public:
    /// The feature masks (one bit per FeatureType, as feature items take them) that more than
    /// one command gives its feature rows: lines, polylines, infinite lines and rays; circles
    /// and arcs.
    static constexpr DWORD kLineFilter = 3078;
    static constexpr DWORD kCircleFilter = 24;

    /// The document of the command's manager, or null.
    static Draw2dDocument* GetDocument(const CommandBase& command);
    /// The dimension setting of the command's document, or null.
    static const DimensionSetting* GetSetting(const CommandBase& command);

    /// Appends "寸法値の入力" ("自動|手動") and then "寸法値の位置" ("寸法設定に従う|自由に配置|
    /// 引き出し線付きで自由に配置"): lists with option 0 chosen and default, not clearable and
    /// kept over repeats and in the remembered set (retention 2).
    static void AddValueParameters(CommandBase& command, const DimensionValueIds& ids);

    /// Execute's first step, for the parameter just given (any index, -1 too): after
    /// "寸法値の入力", "手動" inserts "(寸法値文字)" right after it and "自動" removes it; after
    /// "寸法値の位置", options 1 and 2 append "寸法値配置点" and option 0 removes it. Through the
    /// manager while the command runs, so the command bar follows. 1, or CommandStepUnchanged
    /// when the list's option cannot be read.
    static int UpdateValueParameters(CommandBase& command, int index, const DimensionValueIds& ids);

    /// Whether the current item of the parameter at the index has the id (false outside the
    /// parameters): so a command tells that the list just given is "寸法値の入力".
    static bool IsParameterItem(const CommandBase& command, int index, int id);

    /// Reads "寸法値の入力" and, in manual mode, "(寸法値文字)" into manual and text: 1, or the
    /// step result of the read (2 for an empty list, 3 for one that cannot be read).
    static int ReadValueInput(const DrawCommandInputs& inputs, const DimensionValueIds& ids, DimensionValueChoice& choice);
    /// Reads "寸法値の位置" and, for a free position, "寸法値配置点" into position and textPoint;
    /// the placement point is the text point otherwise. 1, or the step result of the read
    /// (an option outside the three cannot be read).
    static int ReadValuePosition(const DrawCommandInputs& inputs, const DimensionValueIds& ids,
        const gp_Pnt2d& placement, DimensionValueChoice& choice);

    /// The pre-fill after "手動" was chosen: writes the measured text (from a text-only build)
    /// into "(寸法値文字)" and refreshes its command-bar row. 1, or CommandStepUnchanged when
    /// the row is missing or refuses the text.
    static int PrefillValueText(CommandBase& command, const DimensionValueIds& ids, const CString& measured);

    /// Takes over a dimension the creator just made (null: the build fails) and ends the build:
    /// in a part drawing shown on the paper at a uniform scale other than 1, the sizes are
    /// multiplied by the command's drawing scale factor (an automatic text is measured again,
    /// the text's horizontal position becomes 7 when the setting places it automatically) and
    /// the dimension is recomputed; it then takes the document's current layer (no colour,
    /// line type or width: the setting styles it) and is added, drawn or only measured as the
    /// mode says. valueText goes in as the text handed to the creator and comes back as the
    /// dimension's value text (in automatic mode the value as formatted). The dimension is
    /// deleted on every path. 1 when the build succeeded: added (a record id came back), drawn,
    /// or measured in text-only mode.
    static int FinishBuild(CommandBase& command, Dimension2dFeatureBase* created, const DimensionSetting& setting,
        DimensionBuildMode mode, CString& valueText);

    /// The first feature of a selection group that was picked at a single point, when the
    /// mask (one bit per FeatureType, as feature items take it) lets its type through: 1 with
    /// its record id and the group's first point (world coordinates), else 0. For the
    /// commands' selection tests and their TakeSelection.
    static int GetPointPickedFeature(const Draw2dDocument* document, int group, DWORD mask, int& id, gp_Pnt2d& worldPick);
    /// The same for a selection of exactly one group: the test of the commands that start at
    /// one selected feature, and the first step of their TakeSelection.
    static int GetSinglePickedFeature(const Draw2dDocument* document, DWORD mask, int& id, gp_Pnt2d& worldPick);
    /// GetSinglePickedFeature without its feature.
    static int HasSinglePickedFeature(const Draw2dDocument* document, DWORD mask);
    /// Fills the current item of the parameter at the index, a feature item, with the record id
    /// and its pick point (world coordinates): false when it is no feature item or refuses them.
    static bool SetFeatureItem(CommandBase& command, int index, int id, const gp_Pnt2d& worldPick);
    /// TakeSelection's fill for a command whose first parameter is one feature item: the feature
    /// of the single point-picked group goes into it. 1, else 0 (no parameter, no such
    /// selection, or the item refuses it); the caller marks the start with the selection.
    static int TakeSinglePickedFeature(CommandBase& command, const Draw2dDocument* document, DWORD mask);

    /// OnSelectParameterItem's question: whether the call switches the first parameter to
    /// another of its items. True with the ids of the current item and of the chosen one; false
    /// for another parameter, for an alternative outside the parameter's items and for the
    /// current one.
    static bool GetFirstParameterSwitch(const CommandBase& command, int index, int alternative, int& from, int& to);

    /// Reads the feature row of the id as a copy in the active drawing: it must be a circle or
    /// an arc. 1 with the copy, its centre and radius; the read's state otherwise, and
    /// CommandStepUnchanged for any other feature.
    static int ReadCircle(const DrawCommandInputs& inputs, int id, std::unique_ptr<Feature2dBase>& feature,
        gp_Pnt2d& centre, double& radius);

    /// The centre and radius of a circle or an arc; false for any other feature.
    static bool GetCircle(const Feature2dBase& feature, gp_Pnt2d& centre, double& radius);
    /// The ends of an arc in the order that it covers counter-clockwise: its start and end
    /// point, swapped for a clockwise arc. False for any other feature.
    static bool GetCounterClockwiseEnds(const Feature2dBase& feature, gp_Pnt2d& first, gp_Pnt2d& second);
};
