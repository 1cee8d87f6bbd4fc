// The steps that every drawing command shares.
#pragma once

#include "Mfc.h"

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
};

/// Reads a drawing command's inputs by item id, for Execute (stored values) or for the preview
/// (stored values, else the live cursor point or the feature under the cursor; numbers have
/// no live value). Each read answers 1 with the value, 2 when the input is still missing and 3
/// when it cannot be read (or the picked feature is gone), the command's step results.
class DrawCommandInputs {
public:
    DrawCommandInputs(CommandBase& command, bool preview)
        : m_command(command), m_preview(preview) { }

    int Point(int id, gp_Pnt2d& point) const;
    int Number(int id, double& value) const;
    /// Whole numbers have no live value either.
    int Integer(int id, int& value) const;
    /// A copy of the picked feature in the active drawing and the pick point there.
    int Feature(int id, std::unique_ptr<Feature2dBase>& copy, gp_Pnt2d& localPick) const;

private:
    CommandBase& m_command;
    bool m_preview;
};
