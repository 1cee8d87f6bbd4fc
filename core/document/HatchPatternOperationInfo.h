// The record of a user hatch pattern added, deleted or changed.
#pragma once

#include "OperationInfoBase.h"

class HatchPatternBase;

/// The pattern's id and, for a deletion or a change, a copy of the pattern before it.
class HatchPatternOperationInfo : public OperationInfoBase {
    DECLARE_DYNCREATE(HatchPatternOperationInfo)
public:
    enum : int {
        KindAdded = 0,
        KindDeleted = 1,
        KindChanged = 2, // replaced or renamed
    };

    HatchPatternOperationInfo();
    ~HatchPatternOperationInfo() override;
    HatchPatternOperationInfo& operator=(const HatchPatternOperationInfo& other)
    {
        OperationInfoBase::operator=(other);
        return *this;
    }

    void SetAddOperation(LONG patternID);
    void SetDeleteOperation(LONG patternID, const HatchPatternBase* pattern);
    void SetChangeOperation(LONG patternID, const HatchPatternBase* pattern);

    /// Kind 0 deletes the pattern again (keeping a copy), kind 1 restores the copy, kind 2
    /// exchanges the copy with the document's pattern. 0 when the document refuses, with the
    /// record unchanged.
    int Undo(Draw2dDocument* document) override;
    /// Kind 0 restores the copy, kind 1 deletes the pattern, kind 2 exchanges.
    int Redo(Draw2dDocument* document) override;
    void Copy(const OperationInfoBase* other) override;

    int GetKind() const { return m_kind; }
    LONG GetPatternID() const { return m_patternID; }
    const HatchPatternBase* GetPattern() const { return m_pattern; }

protected:
    void StorePattern(HatchPatternBase* pattern);
    int DeletePattern(Draw2dDocument* document);
    int RestorePattern(Draw2dDocument* document) const;
    int Exchange(Draw2dDocument* document);

    int m_kind;
    LONG m_patternID;
    HatchPatternBase* m_pattern; // owned
};
