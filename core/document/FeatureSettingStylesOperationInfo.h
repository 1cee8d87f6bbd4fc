// The record of a change of the document's setting styles: a style added, changed or deleted,
// or another style made current.
#pragma once

#include "OperationInfoBase.h"

class FeatureSettingBase;
class FeatureSettingStylesBase;

/// The kind is 4 x family + operation. For a changed or deleted style it keeps the style's
/// old values; for a new current style the old current name and the family's setting before
/// the change.
class FeatureSettingStylesOperationInfo : public OperationInfoBase {
    DECLARE_DYNCREATE(FeatureSettingStylesOperationInfo)
public:
    enum : int {
        FamilyGeneral = 0,
        FamilyPointMarker = 1,
        FamilyText = 2,
        FamilyLeader = 3,
        FamilyBalloon = 4,
        FamilyDimension = 5,
        FamilyHatch = 6,
        FamilyCount = 7,
    };
    enum : int {
        OperationAdded = 0,
        OperationChanged = 1,
        OperationDeleted = 2,
        OperationCurrentName = 3,
    };

    FeatureSettingStylesOperationInfo();
    ~FeatureSettingStylesOperationInfo() override;
    FeatureSettingStylesOperationInfo& operator=(const FeatureSettingStylesOperationInfo& other)
    {
        OperationInfoBase::operator=(other);
        return *this;
    }

    // The fills.
    void SetAddOperation(int family, const CString& styleName);
    /// The style's values before they were replaced.
    void SetChangeOperation(int family, const CString& styleName, const FeatureSettingBase* style);
    void SetDeleteOperation(int family, const CString& styleName, const FeatureSettingBase* style);
    /// The current name and the family's setting before another style was made current.
    void SetCurrentNameOperation(int family, const CString& currentName, const FeatureSettingBase* setting);

    /// An added style is deleted (its values kept), a changed one exchanged, a deleted one
    /// added back, and the current name exchanged with its setting. 0 when the document
    /// refuses, with the record unchanged, and for a kind outside 0 to 27.
    int Undo(Draw2dDocument* document) override;
    /// The opposite of Undo; the current name is exchanged the same way.
    int Redo(Draw2dDocument* document) override;
    void Copy(const OperationInfoBase* other) override;

    int GetKind() const { return m_kind; }
    int GetFamily() const { return m_kind / 4; }
    int GetOperation() const { return m_kind % 4; }
    const CString& GetCurrentName() const { return m_currentName; }
    const CString& GetStyleName() const { return m_styleName; }
    const FeatureSettingBase* GetSetting() const { return m_setting; }

    /// The document's collection and setting of a family; null outside 0 to 6.
    static const FeatureSettingStylesBase* GetDocumentStyles(const Draw2dDocument& document, int family);
    static const FeatureSettingBase* GetDocumentSetting(const Draw2dDocument& document, int family);

protected:
    void SetOperation(int family, int operation, const FeatureSettingBase* setting);
    void StoreSetting(FeatureSettingBase* setting);
    // The style of the name is taken out and deleted; its values are kept.
    int TakeStyleOut(Draw2dDocument* document);
    // The kept values go back under the name; the copy is dropped.
    int PutStyleBack(Draw2dDocument* document);
    int ExchangeStyle(Draw2dDocument* document);
    int ExchangeCurrentName(Draw2dDocument* document);

    int m_kind;
    CString m_currentName;
    CString m_styleName;
    FeatureSettingBase* m_setting; // owned
};
