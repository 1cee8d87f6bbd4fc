// The options of a Jw_cad symbol (JWK) import.
#pragma once

#include "MfcString.h"

/// What the component import hands the symbol reader: the document layer of every component
/// feature, or the layers and text sizes of a reference JWC drawing. Defined wholly here, so
/// that the program builds it without linking the library.
class JWSetting {
public:
    /// The longest reference path, in bytes.
    static constexpr int kMaxReferencePathLength = 256;

    JWSetting() = default;
    JWSetting(const JWSetting&) = default;
    JWSetting& operator=(const JWSetting&) = default;
    virtual ~JWSetting() = default;

    long GetJwkLayerOfKvLayerID() const { return m_layerOfKvLayerID; }
    void SetJwkLayerOfKvLayerID(long id) { m_layerOfKvLayerID = id; }
    int GetJwkLayerUseReferenceJwc() const { return m_layerUseReferenceJwc; }
    void SetJwkLayerUseReferenceJwc(int use) { m_layerUseReferenceJwc = use; }
    int GetJwkSelectLayerGroupNo() const { return m_selectLayerGroupNo; }
    /// -1 (each record keeps its group) or a group 0 to 15; 0 and no change otherwise.
    int SetJwkSelectLayerGroupNo(int group)
    {
        if (group < -1 || group > 15)
            return 0;
        m_selectLayerGroupNo = group;
        return 1;
    }
    int GetJwkTextUseReferenceJwc() const { return m_textUseReferenceJwc; }
    void SetJwkTextUseReferenceJwc(int use) { m_textUseReferenceJwc = use; }
    CString GetJwkReferenceJwcFilePath() const { return m_referenceJwcFilePath; }
    /// 0 and no change for a path longer than 256 bytes.
    int SetJwkReferenceJwcFilePath(const CString& path)
    {
        if (path.GetLength() > kMaxReferencePathLength)
            return 0;
        m_referenceJwcFilePath = path;
        return 1;
    }

private:
    long m_layerOfKvLayerID = 1;
    int m_layerUseReferenceJwc = 0;
    int m_selectLayerGroupNo = -1;
    int m_textUseReferenceJwc = 0;
    CString m_referenceJwcFilePath;
};
