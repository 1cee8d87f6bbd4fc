// The record of a feature setting of the document replaced whole.
#pragma once

#include "OperationInfoBase.h"

class FeatureSettingBase;

/// A copy of the setting before it was replaced, with the current style name of its family
/// at that moment. Undo and redo exchange both with the document's.
class FeatureSettingOperationInfo : public OperationInfoBase {
    DECLARE_DYNCREATE(FeatureSettingOperationInfo)
public:
    enum : int {
        KindPointMarker = 0,
        KindText = 1,
        KindBalloon = 2,
        KindLeader = 3,
        KindDimension = 4,
        KindHatch = 5,
    };

    FeatureSettingOperationInfo();
    ~FeatureSettingOperationInfo() override;
    FeatureSettingOperationInfo& operator=(const FeatureSettingOperationInfo& other)
    {
        OperationInfoBase::operator=(other);
        return *this;
    }

    void SetSettingOperation(int kind, const FeatureSettingBase* setting, const CString& styleName);

    /// The stored setting goes back through the document's replacement and the stored name
    /// is chosen again; the document's setting and name are kept for the opposite direction.
    /// 0, with the record unchanged, when the document refuses the setting, and for a kind
    /// outside 0 to 5.
    int Undo(Draw2dDocument* document) override;
    int Redo(Draw2dDocument* document) override;
    void Copy(const OperationInfoBase* other) override;

    int GetKind() const { return m_kind; }
    const FeatureSettingBase* GetSetting() const { return m_setting; }
    const CString& GetStyleName() const { return m_styleName; }

protected:
    int Exchange(Draw2dDocument* document);
    void StoreSetting(FeatureSettingBase* setting);

    int m_kind;
    FeatureSettingBase* m_setting; // owned
    CString m_styleName;
};
