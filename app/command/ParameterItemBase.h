#pragma once

#include "Mfc.h"
#include "ParameterItemType.h"

/// One input value of a command: the value of one kind, the texts that prompt for it and the
/// flags that say how it takes input. Items are made by CreateParameterItem or Clone, own their
/// texts and value, and only point at the documents, tables and drawings they refer to.
///
/// The base holds no value: its virtual operations give the defaults that the item classes
/// override. Value operations (SetValueFrom, IsEqual, MergeValue) take items of the same kind;
/// CopyFrom takes items of the same class; anything else is left alone.
class ParameterItemBase : public CObject {
    DECLARE_DYNCREATE(ParameterItemBase)

public:
    ParameterItemBase();
    /// Constructs the item, then copies the other into it (CopyFrom).
    ParameterItemBase(const ParameterItemBase& other);
    ParameterItemBase& operator=(const ParameterItemBase&) = delete;
    ~ParameterItemBase() override;

    /// The empty flag: 1 when the item holds no value.
    virtual int IsEmpty() const;
    /// Empties a clearable item (1); 0 and no change otherwise. The value fields stay.
    virtual int Clear();
    /// Forgets the default value.
    virtual void ClearDefault();
    /// Copies the default into the value and fills the item, when it has a default.
    virtual void ApplyDefault();
    /// Three yes/no queries of the item's kind; the base answers no to all.
    virtual int Query1() const;
    virtual int Query2() const;
    virtual int Query3() const;
    /// Takes the value of an item of the same kind (an empty one clears this item); the id,
    /// the texts and the flags stay. 1 when taken; the base takes nothing (0).
    virtual int SetValueFrom(const ParameterItemBase* other);
    /// Copies everything of an item of the same class: id, type, texts, flags, value, default
    /// and the class's own settings. Nothing for itself or another class.
    virtual void CopyFrom(const ParameterItemBase* other);
    /// 1 when both are empty or both hold equal values; 0 when only one is empty. The base
    /// compares no values and answers 0.
    virtual int IsEqual(const ParameterItemBase* other) const;
    /// For a row that shows several objects: clears the item unless its value equals the
    /// other's; 1.
    virtual int MergeValue(const ParameterItemBase* other);

    /// A new item of this item's type code holding a copy of it; null for the base class. The
    /// caller owns it.
    ParameterItemBase* Clone() const;

    int GetId() const { return m_id; }
    void SetId(int id) { m_id = id; }
    int GetType() const { return m_type; }
    const CString& GetName() const { return m_name; }
    void SetName(const CString& name) { m_name = name; }
    const CString& GetDescription() const { return m_description; }
    void SetDescription(const CString& description) { m_description = description; }
    const CString& GetMessageText() const { return m_messageText; }
    void SetMessageText(const CString& text) { m_messageText = text; }

    int IsEditable() const { return m_editable; }
    void SetEditable(int editable) { m_editable = editable; }
    int IsOptional() const { return m_optional; }
    void SetOptional(int optional) { m_optional = optional; }
    int IsDirectEntry() const { return m_directEntry; }
    void SetDirectEntry(int directEntry) { m_directEntry = directEntry; }
    int IsClearable() const { return m_clearable; }
    void SetClearable(int clearable) { m_clearable = clearable; }
    /// 0: cleared on reset and take-over; 1: kept on reset; 2: kept always.
    int GetRetention() const { return m_retention; }
    void SetRetention(int retention) { m_retention = retention; }
    int HasNoDefault() const { return m_noDefault; }
    /// The id of the sibling item whose point is this item's base point; 0xFFFF for none.
    WORD GetBasePointItemId() const { return static_cast<WORD>(m_basePointItemId); }
    void SetBasePointItemId(int id) { m_basePointItemId = id; }

protected:
    explicit ParameterItemBase(int type);

    /// The other item when it is of the class T or derived from it (a value source), else null.
    template <class T>
    static const T* ValueSource(const ParameterItemBase* other)
    {
        if (other == nullptr || !other->IsKindOf(T::GetThisClass()))
            return nullptr;
        return static_cast<const T*>(other);
    }
    /// The other item when CopyFrom may copy it: not this item and of this item's class.
    template <class T>
    const T* CopySource(const ParameterItemBase* other) const
    {
        if (other == nullptr || other == this || other->GetRuntimeClass() != GetRuntimeClass())
            return nullptr;
        return static_cast<const T*>(other);
    }
    /// The frame of SetValueFrom: 0 for an item of another kind, Clear (1) for an empty one;
    /// else take(source) copies the value and the item is filled (1).
    template <class T, class Take>
    int TakeValue(const ParameterItemBase* other, Take take)
    {
        const T* source = ValueSource<T>(other);
        if (source == nullptr)
            return 0;
        if (source->IsEmpty()) {
            Clear();
            return 1;
        }
        take(*source);
        m_empty = 0;
        return 1;
    }
    /// The frame of IsEqual: 0 for an item of another kind or when one of the two is empty,
    /// 1 when both are; else the answer of equal(source).
    template <class T, class Equal>
    int CompareValue(const ParameterItemBase* other, Equal equal) const
    {
        const T* source = ValueSource<T>(other);
        if (source == nullptr)
            return 0;
        if (IsEmpty() || source->IsEmpty())
            return IsEmpty() && source->IsEmpty() ? 1 : 0;
        return equal(*source) ? 1 : 0;
    }

    int m_id;
    int m_type;
    CString m_name;
    CString m_description;
    CString m_messageText;
    int m_editable;
    int m_optional;
    int m_directEntry;
    int m_clearable;
    int m_retention;
    int m_empty;
    int m_noDefault;
    int m_basePointItemId;
};
