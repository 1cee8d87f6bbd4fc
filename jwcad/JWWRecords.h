// The record classes of a JWW drawing stream, under the names they carry in the stream.
#pragma once

#include "Mfc.h"

/// The version of the JWW file being read (351 for 3.51): set by the header reader before the
/// record lists are read, and tested by every record class. One value for the process.
DWORD GetJWWDataVersion();
void SetJWWDataVersion(DWORD version);

/// The common part of every record. Reading raises the archive's errors unchanged; nothing is
/// range-checked here (the conversion checks layers, groups and codes).
class CData : public CObject {
    DECLARE_SERIAL(CData)

public:
    CData() = default;
    ~CData() override = default;

    void Serialize(CArchive& ar) override;
    /// Takes the common fields of the other record.
    virtual CData& AssignCommon(const CData& other);

    DWORD m_group = 0;
    BYTE m_penStyle = 1;
    WORD m_penColor = 1;
    WORD m_penWidth = 0;
    WORD m_layer = 0;
    WORD m_layerGroup = 0;
    WORD m_flags = 0;

protected:
    /// The common fields, without claiming the record (embedded members).
    void SerializeCommon(CArchive& ar);

private:
    friend class JWWRecordList;
    // Taken when reading from a stream starts; 0 for a record not read from one.
    ULONGLONG m_readNumber = 0;
};

class CDataSen : public CData {
    DECLARE_SERIAL(CDataSen)

public:
    void Serialize(CArchive& ar) override;
    /// Reads the whole record as a member of another, without an object tag.
    void SerializeEmbedded(CArchive& ar);
    CDataSen& Assign(const CDataSen& other);

    double m_startX = 0, m_startY = 0, m_endX = 0, m_endY = 0;

private:
    void SerializeOwn(CArchive& ar);
};

/// An arc, circle or ellipse: angles in radians, flatness the second radius over the first.
class CDataEnko : public CData {
    DECLARE_SERIAL(CDataEnko)

public:
    void Serialize(CArchive& ar) override;

    double m_centerX = 0, m_centerY = 0, m_radius = 0;
    double m_startAngle = 0, m_arcAngle = 0, m_tiltAngle = 0, m_flatness = 0;
    DWORD m_full = 0;
};

class CDataTen : public CData {
    DECLARE_SERIAL(CDataTen)

public:
    void Serialize(CArchive& ar) override;
    void SerializeEmbedded(CArchive& ar);
    CDataTen& Assign(const CDataTen& other);

    double m_x = 0, m_y = 0;
    DWORD m_temporary = 0;
    DWORD m_code = 0;
    double m_rotation = 0, m_scale = 0;

private:
    void SerializeOwn(CArchive& ar);
};

class CDataMoji : public CData {
    DECLARE_SERIAL(CDataMoji)

public:
    void Serialize(CArchive& ar) override;
    void SerializeEmbedded(CArchive& ar);
    CDataMoji& Assign(const CDataMoji& other);

    double m_startX = 0, m_startY = 0, m_endX = 0, m_endY = 0;
    DWORD m_kind = 0;
    double m_width = 0, m_height = 0, m_spacing = 0;
    double m_angle = 0; // degrees
    CString m_fontName;
    CString m_text;

private:
    void SerializeOwn(CArchive& ar);
};

/// A dimension: its line and text, and from version 4.20 its SXF mode, auxiliary lines and
/// points.
class CDataSunpou : public CData {
    DECLARE_SERIAL(CDataSunpou)

public:
    void Serialize(CArchive& ar) override;

    CDataSen m_line;
    CDataMoji m_text;
    WORD m_sxfMode = 0;
    CDataSen m_auxLine1, m_auxLine2;
    CDataTen m_point1, m_point2, m_auxPoint1, m_auxPoint2;
};

/// A filled area: four corners (pen style 100 or less) or a filled arc; an RGB colour for pen
/// colour 10.
class CDataSolid : public CData {
    DECLARE_SERIAL(CDataSolid)

public:
    void Serialize(CArchive& ar) override;

    double m_values[8] = {};
    DWORD m_color = 0;
};

class CDataBlock : public CData {
    DECLARE_SERIAL(CDataBlock)

public:
    void Serialize(CArchive& ar) override;

    double m_baseX = 0, m_baseY = 0, m_scaleX = 1, m_scaleY = 1, m_rotation = 0;
    DWORD m_blockNumber = 0;
};

/// An owning list of records, as the stream holds it.
class JWWRecordList {
public:
    JWWRecordList() = default;
    ~JWWRecordList() { Clear(); }
    JWWRecordList(const JWWRecordList&) = delete;
    JWWRecordList& operator=(const JWWRecordList&) = delete;

    /// A count, then that many objects of the record classes. A null tag or a second reference
    /// to a record raises bad index.
    void Serialize(CArchive& ar);
    void Clear();
    INT_PTR GetSize() const { return m_records.GetSize(); }
    CData* GetAt(INT_PTR i) const { return m_records[i]; }
    void Add(CData* record) { m_records.Add(record); }

private:
    CArray<CData*, CData*> m_records;
};

/// A block definition and its records.
class CDataList : public CData {
    DECLARE_SERIAL(CDataList)

public:
    void Serialize(CArchive& ar) override;

    /// Block definitions nest at most this deep in a stream.
    static constexpr int kMaxNesting = 64;

    DWORD m_blockNumber = 0;
    DWORD m_referenced = 0;
    DWORD m_time = 0;
    CString m_name;
    JWWRecordList m_records;
};
