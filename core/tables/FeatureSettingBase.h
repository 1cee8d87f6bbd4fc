#pragma once

#include "Mfc.h"
#include "Tolerance.h"

#include <cfloat>
#include <cstring>

// Common base of the feature settings: plain records of the attributes a kind of feature takes.
// Every field of a setting has an undefined value, meaning "not given"; the merge (&=) turns
// fields in which two settings differ into it, the overlay (|=) copies only defined fields.
// The base holds the for-equal-XY-scale flag, which is never written to a drawing file.
class FeatureSettingBase : public CObject {
    DECLARE_DYNCREATE(FeatureSettingBase)

public:
    // Undefined values by kind of field.
    static constexpr int UNDEF_ENUM = -1;
    static constexpr short UNDEF_SHORT = 0x7FFF;
    static constexpr double UNDEF_DOUBLE = DBL_MAX;
    static constexpr float UNDEF_FLOAT = FLT_MAX;
    static constexpr BYTE UNDEF_FLAG = 2;
    static constexpr COLORREF UNDEF_COLORREF = 0xFFFFFFFF;
    static const char* const UNDEF_TEXT; // the two characters backslash and 'n', not a line feed

    static bool IsUndefDouble(double value);
    static bool IsUndefFloat(float value);
    static bool IsUndefText(const CString& value);

    FeatureSettingBase();
    FeatureSettingBase(const FeatureSettingBase& other) = default;
    FeatureSettingBase& operator=(const FeatureSettingBase& other);
    ~FeatureSettingBase() override;

    // Settings are written by their own Serialize(CArchive&, DWORD version).
    void Serialize(CArchive& ar) override;

    // The base bodies treat the flag alone; each setting class forwards to its operators.
    virtual void Copy(const FeatureSettingBase* source);
    virtual int IsEqual(const FeatureSettingBase* other) const;
    virtual void SettingAndSetting(const FeatureSettingBase* other);
    virtual void SetOnlyDefValue(const FeatureSettingBase* other);

    // A new object of this run-time class holding a copy of this one; the caller owns it.
    FeatureSettingBase* CopyObject() const;

    void SetForEqualXYScaleSettingFlg(int flag) { m_forEqualXYScaleFlg = static_cast<BYTE>(flag); }
    int IsForEqualXYScaleSetting() const { return m_forEqualXYScaleFlg == 1 ? 1 : 0; }

protected:
    // Range checks in double precision; a bound is inclusive when its flag is non-zero.
    // NaN lies in no range.
    static int IsValidDoubleValue(double value, double lower, double upper, int includeLower, int includeUpper);
    static int IsValidShortValue(short value, double lower, double upper, int includeLower, int includeUpper);
    static int IsValidLongValue(long value, double lower, double upper, int includeLower, int includeUpper);
    // A plain RGB value (top byte 0); the undefined 0xFFFFFFFF is not valid.
    static int IsValidColorRefValue(COLORREF value);

    // What the checking setters of the table-number and length fields accept: the values in
    // range and the undefined value.
    static int CanSetColorNo(short colorNo);         // 0 to 256, -1 (own colour value)
    static int CanSetLineTypeNo(short lineTypeNo);   // 0 to 32766
    static int CanSetLineWidthNo(short lineWidthNo); // 0 to 15, -1 (own width)
    static int CanSetDouble(double value, double lower, double upper, int includeLower, int includeUpper);
    static int CanSetFloat(float value, double lower, double upper, int includeLower, int includeUpper);
    static int CanSetLineWidth(double lineWidth); // (0, 1e15)
    // A line-width number of 0 to 15, or -1 with a width in (0, 1e15).
    static int IsValidLineWidthPair(short lineWidthNo, double lineWidth);
    // The colour, line type and line width fields: colour number 0 to 256, a plain colour,
    // line type 0 to 32766 and a valid line-width pair.
    static int IsValidLineFields(short colorNo, COLORREF color, short lineTypeNo, short lineWidthNo,
        double lineWidth);

    // The body of a checking setter: stores the value when canSet is non-zero and says so.
    template <class T>
    static int SetField(T& field, const T& value, int canSet)
    {
        if (!canSet)
            return 0;
        field = value;
        return 1;
    }

    // Field helpers of the merge and the overlay.
    template <class T>
    static void MergeField(T& field, const T& other, const T& undef)
    {
        if (!(field == other))
            field = undef;
    }
    static void MergeField(CString& field, const CString& other);

    template <class T>
    static void OverlayField(T& field, const T& other, const T& undef)
    {
        if (!(other == undef))
            field = other;
    }
    static void OverlayField(double& field, double other);
    static void OverlayField(float& field, float other);
    static void OverlayField(CString& field, const CString& other);

    // The argument of a virtual operation is used only when it is of the given class.
    template <class T>
    static const T* SameClass(const FeatureSettingBase* other)
    {
        if (other == nullptr || !other->IsKindOf(T::GetThisClass()))
            return nullptr;
        return static_cast<const T*>(other);
    }

    BYTE m_forEqualXYScaleFlg;
};
