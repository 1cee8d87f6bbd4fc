// The steps that every drawing command shares.
#pragma once

#include "Mfc.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <initializer_list>
#include <memory>

class CommandBase;
class Draw2dDocument;
class Feature2dBase;
class FeatureParameterItem;
class ParameterItemBase;

/// What the drawing commands do alike: build their parameters, bring picked features into the
/// active drawing, give a new feature the document's current style and add it inside one undo
/// step. Commands keep no state of their own; everything here works on the command passed in.
class DrawCommandTool {
public:
    /// Sets an item's id, caption and prompt (UTF-8 texts) and returns it for further flags.
    template <class Item>
    static Item MakeItem(int id, const char* name, const char* description)
    {
        Item item;
        SetTexts(item, id, name, description);
        return item;
    }
    static void SetTexts(ParameterItemBase& item, int id, const char* name, const char* description);
    /// A feature item that lets only the types of the SelectionFeatureFilter mask be picked.
    static FeatureParameterItem MakeFeatureItem(int id, const char* name, const char* description, DWORD filter);

    /// Appends a parameter holding clones of the alternatives, the first current, through the
    /// command's manager (which adds its command-bar row) or straight to a command without one.
    static void AddParameter(CommandBase& command, std::initializer_list<const ParameterItemBase*> alternatives);
    /// Inserts such a parameter at the index (clamped) while the command runs or before.
    static void InsertParameter(CommandBase& command, int index, std::initializer_list<const ParameterItemBase*> alternatives);
    /// Removes the parameter at the index, with its command-bar row; 0 when there is none.
    static int RemoveParameter(CommandBase& command, int index);

    /// The document's current colour, line-type and line-width numbers and layer; a number the
    /// feature refuses leaves the feature's own.
    static void ApplyCurrentStyle(const Draw2dDocument& document, Feature2dBase& feature);

    /// A copy of the picked feature in the active drawing's coordinates and the pick point
    /// converted into them; null when the item is empty or the feature is gone.
    static std::unique_ptr<Feature2dBase> GetPickedFeature(const CommandBase& command,
        const FeatureParameterItem& item, gp_Pnt2d& localPick);

    /// Draws the feature (null: nothing) in the current style as the command's rubber band,
    /// then drops it.
    static int DrawPreviewFeature(CommandBase& command, std::unique_ptr<Feature2dBase> feature);

    /// Styles the feature and adds it to the active drawing inside one unnamed undo step:
    /// CommandStepRepeat when added, CommandStepUnchanged for null or a refusal.
    static int AddFeature(CommandBase& command, std::unique_ptr<Feature2dBase> feature);

    /// A message box (UTF-8 text, the design's button and icon flags) over the active view's
    /// window; the button pressed.
    static int MessageBox(const CommandBase& command, const char* text, UINT type);
};

/// One end of an arc or elliptic arc as the kind-taking creators take it: kind 0 an angle (or
/// another number), 1 a point, 2 a picked feature (a copy in the active drawing) with its pick
/// point there.
struct ArcEndValue {
    ArcEndValue();
    ~ArcEndValue();
    ArcEndValue(const ArcEndValue&) = delete;
    ArcEndValue& operator=(const ArcEndValue&) = delete;

    const void* Value() const;
    /// The pick point of a feature end; null for the other kinds.
    const void* Pick() const { return kind == 2 ? &point : nullptr; }

    int kind = 0;
    double number = 0.0; // the angle, or the length of a radius
    gp_Pnt2d point; // the point, or the pick point of a feature
    std::unique_ptr<Feature2dBase> feature;
};

/// Reads a drawing command's inputs by item id, for Execute (stored values) or for the preview
/// (the command's preview values: stored values, else the live cursor point or the feature
/// under the cursor, or the running value of a modifier on the input; numbers have no live
/// value of their own). Each read answers 1 with the value, 2 when the input is still missing
/// and 3 when it cannot be read (or the picked feature is gone), the command's step results.
class DrawCommandInputs {
public:
    DrawCommandInputs(CommandBase& command, bool preview)
        : m_command(command), m_preview(preview) { }

    int Point(int id, gp_Pnt2d& point) const;
    int Number(int id, double& value) const;
    /// A whole number.
    int Integer(int id, int& value) const;
    /// The X and Y factors of a scale item.
    int Scale(int id, double& x, double& y) const;
    /// The index of the chosen option.
    int Choice(int id, int& selection) const;
    /// The text of a text item (a filled item may hold an empty text); no live value.
    int Text(int id, CString& text) const;
    /// The points of a point list, which counts as given only once finished: an unfinished
    /// one answers 2 with the points so far (none when empty). The preview answers 1 with
    /// the stored points and, while the list is unfinished, the cursor point after them.
    int PointList(int id, TColgp_SequenceOfPnt2d& points) const;
    /// The record ids of a feature sequence in pick order with their (paper) pick points; it
    /// counts as given only once finished. No live value.
    int FeatureSequence(int id, CDWordArray& ids, TColgp_SequenceOfPnt2d& picks) const;
    /// A copy of the picked feature in the active drawing and the pick point there.
    int Feature(int id, std::unique_ptr<Feature2dBase>& copy, gp_Pnt2d& localPick) const;
    /// The record id of the picked feature and its pick point in paper coordinates, the feature
    /// not fetched; no live value.
    int PickedFeature(int id, int& recordID, gp_Pnt2d& worldPick) const;
    /// A multi item's point or number and which it holds (ParameterItemTypePoint or the number
    /// kind); a feature held there is not read (3).
    int Multi(int id, int& kind, gp_Pnt2d& point, double& number) const;
    /// The record ids of a feature group in pick order: its selection steps in turn, the ids
    /// of one step ascending; no live value.
    int FeatureGroup(int id, CDWordArray& ids) const;
    /// The definition id of a drawing-component item; no live value.
    int DrawComponent(int id, int& defineId) const;
    /// The end given by the current alternative of the parameter at the index: an angle item
    /// (kind 0), a point item (1) or a feature item (2). A number or length alternative reads
    /// as kind 0 too, so radii and rotations given as a value or a point read the same way.
    int ArcEnd(int index, ArcEndValue& end) const;

    /// The step result of several reads: 2 when any input is missing, else 3 when any could not
    /// be read, else 1; so that every input is asked for before a picked one is refused.
    static int Collect(std::initializer_list<int> states);

private:
    /// The value to read from the item: the item itself when filled (Execute), the command's
    /// preview value held in live (preview); null when there is none.
    const ParameterItemBase* ValueOf(const ParameterItemBase& item, std::unique_ptr<ParameterItemBase>& live) const;

    CommandBase& m_command;
    bool m_preview;
};
