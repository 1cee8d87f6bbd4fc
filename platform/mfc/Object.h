// CObject, run-time class records and dynamic creation by class name.
#pragma once

#include "types.h"

class CObject;
class CArchive;

// Set in a class's schema to let older schemas of it load (GetObjectSchema tells which).
constexpr UINT VERSIONABLE_SCHEMA = 0x80000000u;

/// Run-time class record: name, schema, factory and base class of a CObject class.
struct CRuntimeClass {
    // Serves as the registry key and is what Store writes, so renaming a class changes what its
    // archives refer to.
    const char* m_lpszClassName;
    int m_nObjectSize;
    UINT m_wSchema;                  // 0xFFFF: not serialisable
    CObject* (*m_pfnCreateObject)(); // null: not dynamically creatable
    // Null ends the chain that IsDerivedFrom climbs; in this file's macros it is the record of the
    // named base.
    CRuntimeClass* m_pBaseClass;

    CObject* CreateObject() const;
    // Compares record addresses, not names, and counts a class as derived from itself.
    BOOL IsDerivedFrom(const CRuntimeClass* pBaseClass) const;

    /// The class registered under this name, or null.
    static CRuntimeClass* FromName(const char* lpszClassName);
    // Null when the name is unknown or the class has no factory; otherwise a new object that the
    // caller receives as a plain pointer.
    static CObject* CreateObject(const char* lpszClassName);

    void Store(CArchive& ar) const;
    /// Reads a class reference; null when the name is unknown or too long.
    static CRuntimeClass* Load(CArchive& ar, UINT* pwSchemaNum);
};

/// Registers a run-time class under its name at load time.
struct AfxClassInit {
    explicit AfxClassInit(CRuntimeClass* pNewClass);
};

/// Root of the classes created by class name and written with WriteObject.
class CObject {
public:
    virtual ~CObject() = default;

    // Static, so it names the class it is called on, while the virtual GetRuntimeClass answers for
    // the actual object.
    static CRuntimeClass* GetThisClass() { return &classCObject; }
    virtual CRuntimeClass* GetRuntimeClass() const;
    BOOL IsKindOf(const CRuntimeClass* pClass) const;
    BOOL IsSerializable() const;
    virtual void Serialize(CArchive& ar);
    virtual void AssertValid() const { }

    static CRuntimeClass classCObject;

protected:
    // Protected, so a bare CObject can be neither created nor copied from outside; derived classes
    // still can.
    CObject() = default;
    CObject(const CObject&) = default;
    CObject& operator=(const CObject&) = default;
};

// Pastes the name twice: RUNTIME_CLASS(CFoo) becomes (&CFoo::classCFoo).
#define RUNTIME_CLASS(class_name) (&class_name::class##class_name)

// Leaves public access in force, so members declared after the macro need their own access
// specifier.
#define DECLARE_DYNAMIC(class_name)         \
public:                                     \
    static CRuntimeClass class##class_name; \
    static CRuntimeClass* GetThisClass();   \
    CRuntimeClass* GetRuntimeClass() const override;

#define DECLARE_DYNCREATE(class_name) \
    DECLARE_DYNAMIC(class_name)       \
    static CObject* CreateObject();

#define DECLARE_SERIAL(class_name) \
    DECLARE_DYNCREATE(class_name)  \
    friend CArchive& operator>>(CArchive& ar, class_name*& pOb);

// The record holds only constants and addresses, so with a constant schema it is filled before any
// dynamic initialisation, and a base in another source file may be pointed to at once. Only the
// registration runs as code at load time.
#define KV2_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, pfnNew)                      \
    CRuntimeClass class_name::class##class_name = {#class_name, static_cast<int>(sizeof(class_name)), \
        wSchema, pfnNew, RUNTIME_CLASS(base_class_name)};                                             \
    static AfxClassInit kv2_init_##class_name(RUNTIME_CLASS(class_name));                             \
    CRuntimeClass* class_name::GetThisClass()                                                         \
    {                                                                                                 \
        return RUNTIME_CLASS(class_name);                                                             \
    }                                                                                                 \
    CRuntimeClass* class_name::GetRuntimeClass() const                                                \
    {                                                                                                 \
        return RUNTIME_CLASS(class_name);                                                             \
    }

#define IMPLEMENT_DYNAMIC(class_name, base_class_name) \
    KV2_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, nullptr)

// Needs a default constructor. The schema stays 0xFFFF, so the class can be created by name but
// IsSerializable answers false.
#define IMPLEMENT_DYNCREATE(class_name, base_class_name) \
    CObject* class_name::CreateObject()                  \
    {                                                    \
        return new class_name;                           \
    }                                                    \
    KV2_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, 0xFFFF, class_name::CreateObject)

// Adds a real schema and a typed operator>>. The static_cast makes no check of its own; the match
// between object and pointer type rests on ReadObject, which is given the expected class.
#define IMPLEMENT_SERIAL(class_name, base_class_name, wSchema)                                 \
    CObject* class_name::CreateObject()                                                        \
    {                                                                                          \
        return new class_name;                                                                 \
    }                                                                                          \
    KV2_IMPLEMENT_RUNTIMECLASS(class_name, base_class_name, wSchema, class_name::CreateObject) \
    CArchive& operator>>(CArchive& ar, class_name*& pOb)                                       \
    {                                                                                          \
        pOb = static_cast<class_name*>(ar.ReadObject(RUNTIME_CLASS(class_name)));              \
        return ar;                                                                             \
    }

#ifndef ASSERT
#include <cassert>
// With NDEBUG defined the expression is not evaluated, so it must have no side effects that the
// program needs.
#define ASSERT(f) assert(f)
#endif
#ifndef VERIFY
// Evaluates the expression in every build and drops the result.
#define VERIFY(f) ((void)(f))
#endif
// Does not evaluate its argument or call AssertValid.
#define ASSERT_VALID(p) ((void)0)
