// The options of one SXF import or export.
#pragma once

#include "Cp932.h"
#include "Mfc.h"

#include <string>

/// Filled by the option dialog of the shell, read by the reader and the writer, never changed
/// by them. Every member is defined in this header, so the program fills it without linking
/// the converter; the converter's interface version covers its layout.
class SXFSetting : public CObject {
public:
    SXFSetting() = default;
    SXFSetting(const SXFSetting&) = default;
    SXFSetting& operator=(const SXFSetting&) = default;
    ~SXFSetting() override = default;

    /// Texts longer than 256 bytes or holding a "," are refused: 0 with the old text kept.
    CString GetAuthor() const { return m_author; }
    int SetAuthor(const CString& author) { return SetHeaderText(m_author, author); }
    CString GetOrganization() const { return m_organization; }
    int SetOrganization(const CString& organization) { return SetHeaderText(m_organization, organization); }

    int GetWhiteIsChagedKvBlack() const { return m_whiteIsChagedKvBlack; }
    void SetWhiteIsChagedKvBlack(int flag) { m_whiteIsChagedKvBlack = flag; }
    int GetKvBlackIsChagedWhite() const { return m_kvBlackIsChagedWhite; }
    void SetKvBlackIsChagedWhite(int flag) { m_kvBlackIsChagedWhite = flag; }
    int GetResolveDimensionWrite() const { return m_resolveDimensionWrite; }
    void SetResolveDimensionWrite(int flag) { m_resolveDimensionWrite = flag; }
    int GetResolveDifferPenCompWrite() const { return m_resolveDifferPenCompWrite; }
    void SetResolveDifferPenCompWrite(int flag) { m_resolveDifferPenCompWrite = flag; }
    int GetResolveMinusScaleCompWrite() const { return m_resolveMinusScaleCompWrite; }
    void SetResolveMinusScaleCompWrite(int flag) { m_resolveMinusScaleCompWrite = flag; }
    int GetOnlyDisplayDrawingFeatureWrite() const { return m_onlyDisplayDrawingFeatureWrite; }
    void SetOnlyDisplayDrawingFeatureWrite(int flag) { m_onlyDisplayDrawingFeatureWrite = flag; }

    /// The path is a name of this system (UTF-8). Only the file name with its extension is
    /// judged, in the CP932 form the SXF file names it in: 0 when that is longer than 246 bytes.
    CString GetTifFilePathName() const { return m_tifFilePathName; }
    int SetTifFilePathName(const CString& path)
    {
        const std::string text = path.GetString();
        const size_t cut = text.find_last_of('/');
        const CString name = CStringFromUtf8(cut == std::string::npos ? text : text.substr(cut + 1));
        if (name.GetLength() > kMaxTifFileNameLength)
            return 0;
        m_tifFilePathName = path;
        return 1;
    }

private:
    static constexpr int kMaxHeaderTextLength = 256;
    static constexpr int kMaxTifFileNameLength = 246;

    static int SetHeaderText(CString& field, const CString& text)
    {
        if (text.GetLength() > kMaxHeaderTextLength || text.Find(',') >= 0)
            return 0;
        field = text;
        return 1;
    }

    CString m_author;
    CString m_organization;
    int m_whiteIsChagedKvBlack = 1;
    int m_kvBlackIsChagedWhite = 0;
    int m_resolveDimensionWrite = 0;
    int m_resolveDifferPenCompWrite = 1;
    int m_resolveMinusScaleCompWrite = 1;
    int m_onlyDisplayDrawingFeatureWrite = 1;
    CString m_tifFilePathName;
};
