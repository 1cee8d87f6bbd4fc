#pragma once

#include "Mfc.h"

#include <TColgp_SequenceOfPnt2d.hxx>
#include <gp_Pnt2d.hxx>

#include <memory>

class CommandManager;
class CommandParameter;
class Drag;
class Draw2dDocument;
class DrawingFeatureBase;
class Feature2dBase;
class NotifyInfoBase;
class ParameterItemBase;
class ParameterModifierBase;
class Rubberband;

/// What Execute tells the manager to do next.
enum CommandStepResult : int {
    CommandStepFinished = 0,
    CommandStepRepeat = 1,
    CommandStepContinue = 2,
    CommandStepUnchanged = 3,
    CommandStepReset = 4,
};

/// The base of every interactive command: its parameters, which of them is current and which
/// takes the picks of the view, the pre-selection pick-up and the preview helpers. The manager
/// creates a command from its table row, drives it through the virtual operations and ends it.
class CommandBase : public CObject {
    DECLARE_DYNCREATE(CommandBase)

public:
    CommandBase();
    CommandBase(const CommandBase&) = delete;
    CommandBase& operator=(const CommandBase&) = delete;
    ~CommandBase() override;

    // What the manager and the subclasses override.
    virtual int TakeSelection(Draw2dDocument* document);
    virtual int GetParameterPoint(int index, gp_Pnt2d& point);
    virtual void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags);
    virtual void OnDocumentDeactivate(Draw2dDocument* document);
    virtual void OnDocumentNotify(NotifyInfoBase* notice);
    virtual void OnViewChanged();
    virtual void Reserved(int, int) { }
    virtual void SetUpParameters() { }
    /// 0 ends the command at once.
    virtual int Begin() { return 1; }
    /// 0 refuses the value for the parameter.
    virtual int CheckParameter(int /*index*/, ParameterItemBase* /*value*/) { return 1; }
    /// The work after the parameter (-1: none) received a value.
    virtual int Execute(int /*index*/) { return CommandStepContinue; }
    /// Makes the first empty editable parameter current; -1 when none is empty.
    virtual int ResetForRepeat();
    virtual void OnEnd() { }
    /// 0 refuses the switch to the alternative.
    virtual int OnSelectParameterItem(int /*index*/, int /*alternative*/) { return 1; }
    /// Called by the manager when features that the command holds left the document while it
    /// runs: deleted by a nested command (undo, redo, a setting dialog), by a change made
    /// outside the command (another view, a pane, the property bar) or with their drawing.
    /// When it is called the manager has already dropped them from the feature parameters and
    /// refreshed those rows; after it returns the manager redraws the feedback. The base
    /// clears the track points, deletes the drag copies of features that no longer exist and
    /// drops the drag preview, so the next DrawPreview is built without them. A command that
    /// keeps record ids, copies or a preview of its own drops the gone ones here and calls
    /// the base; it must not step or end itself from here.
    virtual void OnFeaturesRemoved();
    virtual void OnDrawingActivated(const DrawingFeatureBase* drawing, int value);
    virtual int OnResume() { return 1; }
    virtual void OnParametersRestored() { }

    // Set by the manager at creation.
    CommandManager* GetManager() const { return m_manager; }
    int GetKind() const { return m_kind; }
    const CString& GetName() const { return m_name; }
    void SetCreationData(CommandManager* manager, int kind, const CString& name);

    // Flags.
    int IsClearSelection() const { return m_clearSelection; }
    void SetClearSelection(int clear) { m_clearSelection = clear; }
    int IsStartedWithSelection() const { return m_startedWithSelection; }
    void SetStartedWithSelection(int started) { m_startedWithSelection = started; }
    int IsRememberParameters() const { return m_rememberParameters; }
    void SetRememberParameters(int remember) { m_rememberParameters = remember; }

    // Parameters. Guarded operations raise CInvalidArgException outside the array.
    void AddParameter(CommandParameter* parameter);
    void InsertParameter(int index, CommandParameter* parameter);
    int RemoveParameter(int index);
    void ClearParameters();
    int GetParameterCount() const { return static_cast<int>(m_parameters.GetSize()); }
    /// Guarded.
    CommandParameter* GetParameter(int index) const;
    /// Guarded; null when the parameter has no current alternative.
    ParameterItemBase* GetParameterItem(int index) const;
    /// Guarded; the low 16 bits of the current item's id.
    int GetParameterItemId(int index) const;
    /// Guarded; raises also when the parameter has no current alternative.
    int GetParameterItemType(int index) const;
    int FindParameterIndex(int id) const;
    ParameterItemBase* GetParameterItemById(int id) const;
    /// Guarded.
    int IsParameterEmpty(int index) const;
    ParameterItemBase* GetCurrentParameterItem() const;
    int GetCurrentParameterType() const;
    int GetCurrentParameter() const { return m_currentParameter; }
    int SetCurrentParameter(int index);
    int GetPointerInputParameter() const { return m_pointerInputParameter; }
    int SetPointerInputParameter(int index);
    int UpdatePointerInputParameter();
    int FindFirstEmptyParameter() const;
    int IsInputComplete() const;
    /// Guarded; the value of the parameter, else the modifier's, else the live value at the
    /// cursor.
    int GetParameterValue(int index, ParameterItemBase* out);
    int GetParameterValueById(int id, ParameterItemBase* out);

    // Track points.
    int AddTrackPoint(int stepResult, const gp_Pnt2d& point);
    void ClearTrackPoints() { m_trackPoints.Clear(); }
    const TColgp_SequenceOfPnt2d& GetTrackPoints() const { return m_trackPoints; }

    // Previews and drawings.
    Rubberband* GetRubberband() const { return m_rubberband.get(); }
    Drag* GetDrag() const { return m_drag.get(); }
    int DrawRubberbandFeature(const Feature2dBase* feature);
    int DrawRubberbandLine(const gp_Pnt2d& p1, const gp_Pnt2d& p2);
    int DrawRubberbandPolyline(const gp_Pnt2d& a, const gp_Pnt2d& b);
    Feature2dBase* ConvertFeatureToActiveDrawing(const DrawingFeatureBase* from, const Feature2dBase* feature) const;
    void ConvertPointToActiveDrawing(const DrawingFeatureBase* from, const gp_Pnt2d& in, gp_Pnt2d& out) const;
    int GetDrawingScaleFactor(double& x, double& y) const;
    int CheckParameterFeatureScales(int id) const;

    // The modifier chain: at most one modifier, serving one parameter; the active modifier is
    // the innermost of its chain.
    /// A new modifier of the code for the parameter, or null for an unknown code.
    ParameterModifierBase* CreateModifier(int code, int index);
    /// Guarded; 0 unless the parameter's item takes direct entry and fits the code. Replaces the
    /// modifier and makes its first empty editable sub-input current.
    int AttachModifier(int index, int code);
    int DetachModifier();
    int EndInnermostModifier();
    int HasModifier() const { return m_modifier != nullptr ? 1 : 0; }
    int IsModifierOnParameter(int index) const;
    int GetModifiedParameterIndex() const;
    ParameterModifierBase* GetActiveModifier() const;
    int GetModifierDepth() const;
    int HasModifierInput() const;
    int GetModifierParameterIndex() const;
    ParameterItemBase* GetModifierParameterItem() const;
    int GetCurrentModifierParameterType() const;
    ParameterItemBase* GetModifierParameter(int index) const;
    int GetModifierParameterType(int index) const;
    int ClearModifierParameter(int index);

    // Remembered sets.
    void CopyParametersFrom(const CommandBase* other);
    void RestoreParametersFrom(const CommandBase* other);

    /// Rubber band and drag made, parameters and modifier dropped, SetUpParameters.
    void SetUp();
    /// OnEnd, parameters and modifier dropped.
    void CleanUp();

    /// 1 when the record id names a feature that the document no longer has (deleted, or an
    /// id from before the document was emptied); 0 for a live feature and for -1 (no record).
    static int IsRemovedFeature(const Draw2dDocument* document, int recordID);
    /// Whether the command of the kind can run on the document's selection.
    static int CanExecuteWithSelection(int kind, Draw2dDocument* document);
    using SelectionTest = int (*)(int kind, Draw2dDocument* document);
    /// Where a command class plugs in its selection test for one of the kinds that dispatch
    /// to a class; other kinds are refused (0).
    static int SetSelectionTest(int kind, SelectionTest test);

protected:
    Draw2dDocument* GetDocument() const;

private:
    class RubberbandScope;

    void CheckIndex(int index) const;
    int NeedsPointerInput(int index) const;

    CommandManager* m_manager;
    int m_kind;
    CString m_name;
    int m_currentParameter;
    int m_pointerInputParameter;
    int m_clearSelection;
    int m_startedWithSelection;
    int m_rememberParameters;
    TColgp_SequenceOfPnt2d m_trackPoints;
    CObArray m_parameters;
    int m_modifierParameter;
    ParameterModifierBase* m_modifier;
    std::unique_ptr<Rubberband> m_rubberband;
    std::unique_ptr<Drag> m_drag;
};
