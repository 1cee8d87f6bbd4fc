// The record of a change of the document's component definitions.
#pragma once

#include "OperationInfoBase.h"

class DrawComponent2dFeatureDefine;
class FeatureAttribute;

/// What a definition change destroyed: for an addition nothing but the id (undo keeps a copy
/// for redo), for a deletion or a content change a copy of the definition, for a rename the
/// old name, for a new template the old template and prompt flag.
class DrawComponentOperationInfo : public OperationInfoBase {
    DECLARE_DYNCREATE(DrawComponentOperationInfo)
public:
    enum : int {
        OperationAdded = 0,
        OperationDeleted = 1,
        OperationNameChanged = 2,
        OperationAttributeSet = 3,
        OperationContentChanged = 4, // the attribute values of nested components removed
    };

    DrawComponentOperationInfo();
    ~DrawComponentOperationInfo() override;
    DrawComponentOperationInfo& operator=(const DrawComponentOperationInfo& other)
    {
        OperationInfoBase::operator=(other);
        return *this;
    }

    void SetAddOperation(long defineID);
    void SetDeleteOperation(const DrawComponent2dFeatureDefine* define);
    void SetNameOperation(long defineID, const CString& name);
    void SetAttributeOperation(long defineID, const FeatureAttribute& attribute, BOOL prompt);
    void SetContentOperation(const DrawComponent2dFeatureDefine* define);

    /// An added definition is deleted (a copy kept), a deleted one restored; name, template
    /// and content are exchanged with the document's. The document's result: 0 keeps the
    /// record as it was. A bad operation gives 0.
    int Undo(Draw2dDocument* document) override;
    int Redo(Draw2dDocument* document) override;
    void Copy(const OperationInfoBase* other) override;

    int GetOperation() const { return m_operation; }
    long GetDefineID() const { return m_defineID; }
    const DrawComponent2dFeatureDefine* GetDefine() const { return m_define; }
    const CString& GetName() const { return m_name; }
    const FeatureAttribute* GetAttribute() const { return m_attribute; }
    int GetAttributePrompt() const { return m_prompt; }

protected:
    int Play(Draw2dDocument* document, bool undo);
    void StoreDefine(DrawComponent2dFeatureDefine* define);
    void StoreAttribute(FeatureAttribute* attribute);
    // The definition is deleted and its copy kept.
    int TakeDefineOut(Draw2dDocument* document);
    int PutDefineBack(Draw2dDocument* document);
    int ExchangeName(Draw2dDocument* document);
    int ExchangeAttribute(Draw2dDocument* document);
    int ExchangeContent(Draw2dDocument* document);

    int m_operation;
    long m_defineID;
    DrawComponent2dFeatureDefine* m_define; // owned
    CString m_name;
    FeatureAttribute* m_attribute; // owned
    int m_prompt;
};
