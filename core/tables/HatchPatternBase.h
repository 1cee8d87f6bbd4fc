#pragma once

#include "Mfc.h"

// A user-defined hatch pattern of the document's pattern table: its id and its name. The
// kinds are LineHatchPattern (0) and ShapeHatchPattern (1).
class HatchPatternBase : public CObject {
    DECLARE_DYNCREATE(HatchPatternBase)
public:
    enum : int {
        MaxPatternNameLength = 256
    }; // bytes

    HatchPatternBase();
    HatchPatternBase(const HatchPatternBase& other);
    HatchPatternBase& operator=(const HatchPatternBase& other);
    ~HatchPatternBase() override;

    using CObject::Serialize;

    // 0 line pattern, 1 shape pattern.
    virtual int GetUserDefinedType() const;
    // A new heap copy of the same class, owned by the caller; null for the base.
    virtual HatchPatternBase* CopyObject() const;
    // Takes the other pattern's fields; the base takes id and name.
    virtual void Copy(const HatchPatternBase* other);
    // int32 id and the name; subclasses follow with their own fields.
    virtual void Serialize(CArchive& ar, DWORD version);
    virtual int IsLineTypeNoUsed(short lineTypeNo) const;

    LONG GetPatternID() const { return m_patternID; }
    int SetPatternID(LONG id);
    const CString& GetPatternName() const { return m_patternName; }
    // Refuses an empty name and one longer than 256 bytes.
    int SetPatternName(const CString& name);

private:
    LONG m_patternID;
    CString m_patternName;
};
