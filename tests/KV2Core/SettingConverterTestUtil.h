#pragma once

// Helpers of the setting converter tests: settings built from their records (so that any
// field value can be given, past the setters' checks) and feature records to compare.

#include "DocumentArchiveBytes.h"
#include "Feature2dBase.h"
#include "FeatureAttribute.h"
#include "FeatureSettingBase.h"
#include "Mfc.h"

#include <gtest/gtest.h>

#include <cfloat>
#include <functional>
#include <vector>

namespace converter_test {

using Bytes = std::vector<BYTE>;
constexpr DWORD kVersion = 0x20000;

constexpr short kUndefShort = FeatureSettingBase::UNDEF_SHORT;
constexpr COLORREF kUndefColor = FeatureSettingBase::UNDEF_COLORREF;
constexpr double kUndefDouble = FeatureSettingBase::UNDEF_DOUBLE;
constexpr float kUndefFloat = FeatureSettingBase::UNDEF_FLOAT;
constexpr BYTE kUndefFlag = FeatureSettingBase::UNDEF_FLAG;
constexpr int kUndefEnum = FeatureSettingBase::UNDEF_ENUM;
inline CString UndefText()
{
    return CString(FeatureSettingBase::UNDEF_TEXT);
}

// Loads the setting from the record that `write` stores.
template <class S>
void LoadSetting(S& setting, const std::function<void(CArchive&)>& write)
{
    kv2test::LoadBytes(kv2test::StoreBytes(write), [&](CArchive& ar) { setting.Serialize(ar, kVersion); });
}

// The feature's whole record; two features that differ anywhere but their attributes (which
// the record holds too) differ here.
inline Bytes RecordOf(Feature2dBase& feature)
{
    return kv2test::StoreBytes([&](CArchive& ar) { feature.Serialize(ar, kVersion); });
}

// Feature number, record id, layer and an attribute that no setting may touch.
inline void MarkIdentity(Feature2dBase& feature)
{
    feature.SetFeatureNo(41);
    feature.SetRecordID(17);
    feature.SetLayerID(3);
    FeatureAttribute attribute;
    attribute.AddAttribute(CString("part"), "A-1", TRUE);
    feature.SetAttribute(attribute);
}

inline void ExpectIdentityKept(const Feature2dBase& feature)
{
    EXPECT_EQ(feature.GetFeatureNo(), 41);
    EXPECT_EQ(feature.GetRecordID(), 17);
    EXPECT_EQ(feature.GetLayerID(), 3);
    EXPECT_EQ(feature.HasAttribute(CString("part")), 1);
}

// The fields of a text setting's record, every one undefined unless changed.
struct TextFields {
    CString font = UndefText();
    double height = kUndefDouble, ratio = kUndefDouble, space = kUndefDouble, lineSpace = kUndefDouble;
    BYTE bold = kUndefFlag;
    double slant = kUndefDouble;
    int orient = kUndefEnum, origin = kUndefEnum;
    short colorNo = kUndefShort;
    COLORREF color = kUndefColor;
    BYTE outline = kUndefFlag, upsideDown = kUndefFlag, mirrored = kUndefFlag;

    void Write(CArchive& ar) const
    {
        ar << font << height << ratio << space << lineSpace << bold << slant << orient << origin << colorNo << color
           << outline << upsideDown << mirrored;
    }
};

} // namespace converter_test
