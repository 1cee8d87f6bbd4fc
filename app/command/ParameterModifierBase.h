// The base of the parameter modifiers: a length, angle or point input of a command given
// through inputs of its own.
#pragma once

#include "Mfc.h"

#include <gp_Pnt2d.hxx>

#include <memory>
#include <vector>

class CommandBase;
class CommandManager;
class ParameterItemBase;
class Rubberband;

/// The codes of the modifiers: 1 to 9 serve length inputs, 10 to 19 angles, 20 to 29 points
/// and point lists.
enum ParameterModifierCode : int {
    ParameterModifierLengthOf2Point = 1,
    ParameterModifierFeatureLength = 2,
    ParameterModifierAngleOf2Point = 10,
    ParameterModifierAngleOf3Point = 11,
    ParameterModifierFeatureAngle = 12,
    ParameterModifierRelativePoint = 20,
    ParameterModifierMiddlePointOf2Point = 21,
};

/// Fills one parameter of a command from sub-inputs of its own, which are parameter items as a
/// command's are: it collects them through the manager, computes the value (Execute) and
/// previews it meanwhile (GetCurrentValue, DrawPreview). A modifier may serve a sub-input of
/// another modifier instead (parent); nothing builds such a chain, but the operations follow it.
class ParameterModifierBase : public CObject {
    DECLARE_DYNCREATE(ParameterModifierBase)

public:
    ParameterModifierBase();
    ParameterModifierBase(CommandManager* manager, CommandBase* command, int parameterIndex);
    ParameterModifierBase(const ParameterModifierBase&) = delete;
    ParameterModifierBase& operator=(const ParameterModifierBase&) = delete;
    ~ParameterModifierBase() override;

    /// The base point of the sub-input: the point (or last point) of the sub-input its base-point
    /// id names; 0 when there is none or it is empty.
    virtual int GetParameterPoint(int index, gp_Pnt2d& point);
    /// The value from the sub-inputs as they stand, the pointer standing in for empty ones: 1
    /// and the out item filled, or 0.
    virtual int GetCurrentValue(ParameterItemBase* out);
    virtual void CopyFrom(const ParameterModifierBase* other);
    /// 0 refuses the value for the sub-input.
    virtual int CheckParameter(int index, ParameterItemBase* value);
    /// The final value into the out item (a copy of the served input): 1 done, 2 more input,
    /// 3 the picked feature is gone, 4 no value can be formed.
    virtual int Execute(int index, ParameterItemBase* out);
    virtual void SetUpParameters() { }
    virtual void OnFinish() { }
    /// The preview for the pointer (window pixels, paper and active-drawing coordinates).
    virtual void DrawPreview(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint,
        UINT keyFlags);

    CommandManager* GetManager() const { return m_manager; }
    /// The command, through the parents for a nested modifier.
    CommandBase* GetCommand() const;
    ParameterModifierBase* GetParent() const { return m_parent; }
    /// The served parameter; for a nested modifier the parent's current sub-input; -1 for none.
    int GetParameterIndex() const;
    int GetCode() const { return m_code; }
    const CString& GetName() const { return m_name; }
    /// The innermost modifier of the chain from this one.
    ParameterModifierBase* GetActiveModifier();
    ParameterModifierBase* GetNestedModifier() const { return m_nested.get(); }
    int GetNestedIndex() const { return m_nestedIndex; }
    /// The nested chain's preview first, then this one's.
    void DrawPreviewChain(const CPoint& cursor, const gp_Pnt2d& worldPoint, const gp_Pnt2d& localPoint, UINT keyFlags);

    // Sub-inputs.
    int GetSubParameterCount() const { return static_cast<int>(m_subParameters.size()); }
    /// Null outside the sub-inputs.
    ParameterItemBase* GetSubParameter(int index) const;
    int GetCurrentSubParameter() const { return m_currentSubParameter; }
    /// -1 or a valid index; anything else is ignored.
    void SetCurrentSubParameter(int index);
    /// The sub-input with the same low 16 bits of the id, or -1.
    int FindSubParameter(int id) const;
    ParameterItemBase* GetSubParameterById(int id) const;
    int FindFirstEmptyEditable() const;
    /// The sub-input a click fills: the current one when it is a point or feature item, else
    /// the first empty feature item or pointer-input point item; -1 for none.
    int GetPointInputIndex() const;
    /// The sub-input's value into the out item (an item of its class): its own, else the
    /// pointer's (a point: the cursor in the active drawing; a feature: the one under the
    /// cursor, picked at the cursor); 0 when there is none.
    int GetSubValue(int index, ParameterItemBase* out);
    int GetSubValueById(int id, ParameterItemBase* out);
    /// The item the value goes into: the command's current item of the served parameter, or the
    /// parent's current sub-input.
    ParameterItemBase* GetTargetItem() const;
    /// Appends a copy of the item.
    void AddSubParameter(const ParameterItemBase* item);
    void DeleteSubParameters();
    void ResetSubParameters();
    /// Ends the nested chain first, then OnFinish; the sub-inputs go.
    void Finish();
    /// A green rubber-band line between two paper points on the manager's active view.
    int DrawPreviewLine(const gp_Pnt2d& p1, const gp_Pnt2d& p2);

protected:
    void SetCodeAndName(int code, const char* utf8Name);
    /// The sub-input's point, the pointer's for an empty one; 0 when there is none.
    int GetSubPoint(int index, gp_Pnt2d& point);
    /// Converts a point of the active drawing to paper coordinates (unchanged without a view).
    gp_Pnt2d ToWorld(const gp_Pnt2d& local) const;
    // The sub-inputs of the classes: ids are given, every other field keeps its initial value.
    void AddPointSubParameter(int id, const char* utf8Name, int basePointId);
    void AddLengthSubParameter(int id, const char* utf8Name);
    void AddFeatureSubParameter(int id, const char* utf8Name, DWORD featureFilter);
    /// The point of a filled point sub-input; 0 when it is empty.
    int GetFilledPoint(int index, gp_Pnt2d& point) const;
    /// The preview line between two point sub-inputs, the pointer (active-drawing coordinates)
    /// standing in for an empty one.
    void DrawPreviewBetween(int first, int second, const gp_Pnt2d& localPoint);
    /// The length (angle 0) or angle (1) of a picked feature in the active drawing; for a
    /// polyline that of the segment nearest the pick point. 1 with the value, 2 without a
    /// pick, 3 when the record is gone, 4 when it cannot be brought into the active drawing.
    int MeasurePickedFeature(const ParameterItemBase* pick, int angle, double& value) const;
    /// Puts a number into a length or angle item.
    static int DeliverNumber(ParameterItemBase* out, double value);
    /// Puts a point into a point item, or appends it to an unfinished point list; other items
    /// are left alone. Always 1.
    static int DeliverPoint(ParameterItemBase* out, const gp_Pnt2d& point);

private:
    CommandManager* m_manager;
    CommandBase* m_command;
    ParameterModifierBase* m_parent;
    int m_parameterIndex;
    int m_code;
    CString m_name;
    int m_currentSubParameter;
    std::vector<ParameterItemBase*> m_subParameters; // owned
    int m_nestedIndex;
    std::unique_ptr<ParameterModifierBase> m_nested;
    std::unique_ptr<Rubberband> m_rubberband;
};

/// Points within this distance are one point for the modifiers; smaller results count as 0.
constexpr double kModifierTolerance = 1e-7;

// The three families; they add only their runtime class.
class LengthParameterModifierBase : public ParameterModifierBase {
    DECLARE_DYNCREATE(LengthParameterModifierBase)

public:
    using ParameterModifierBase::ParameterModifierBase;
};

class AngleParameterModifierBase : public ParameterModifierBase {
    DECLARE_DYNCREATE(AngleParameterModifierBase)

public:
    using ParameterModifierBase::ParameterModifierBase;
};

class PointParameterModifierBase : public ParameterModifierBase {
    DECLARE_DYNCREATE(PointParameterModifierBase)

public:
    using ParameterModifierBase::ParameterModifierBase;
};
