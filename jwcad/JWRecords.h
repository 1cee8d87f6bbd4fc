// The records of Jw_cad's DOS files (JWC drawings, JWK symbols) and their readers.
#pragma once

#include "Mfc.h"

class CFile;
class JWLayerGroup;

using JWLayerGroupArray = CArray<JWLayerGroup*, JWLayerGroup*>;

/// Little helpers of the flat file: value blocks, numbers read by the runtime's decimal rules
/// of our own (no locale), exact reads.
namespace JWFile {

/// The size of the signature block and of each value block.
constexpr UINT kBlockSize = 200;

/// Splits at every ",": a value between two commas may be empty, nothing follows a final
/// comma, an empty text gives no value.
void SplitCommaSeparated(const CString& text, CStringArray& values);
/// Leading blanks skipped, an optional sign, then digits up to the first other character; 0
/// without digits. Saturates at the int range.
int ToInt(const char* text);
/// The same for a decimal real with an optional fraction and exponent; 0 without digits.
double ToReal(const char* text);
/// The text as hexadecimal digits up to the first other character.
unsigned long HexToULong(const char* text);
/// The bytes up to the first zero byte within the n bytes.
CString TextOfBytes(const BYTE* bytes, size_t n);
/// Bytes from the file position to its end.
ULONGLONG BytesLeft(CFile* file);
/// 1 when exactly n bytes were read, else -1.
int ReadExact(CFile* file, void* buffer, UINT n);
/// Reads one 200-byte value block and splits it: 1, or -1 for a short read.
int ReadValueBlock(CFile* file, CStringArray& values);
/// Little-endian fields of a byte record.
inline DWORD U32(const BYTE* p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<DWORD>(p[3]) << 24); }
inline WORD U16(const BYTE* p) { return static_cast<WORD>(p[0] | (p[1] << 8)); }
/// The 4-byte real at p; FALSE when it is not finite.
BOOL Real(const BYTE* p, double& value);

/// The length of a JWC record on the JW layer in millimetres: L × (S / U × v), S the scale of
/// the layer's group, U the unit, L the paper's long side for codes 0 to 4 and U for others.
double ConvertJWLength(double value, int jwLayer, int paperCode, int unit, const JWLayerGroupArray& groups);

} // namespace JWFile

/// The 200-byte signature block of both file kinds.
class JWHeader1 : public CObject {
    DECLARE_DYNAMIC(JWHeader1)
public:
    ~JWHeader1() override = default;
    /// Reads the block and checks the signature of the kind asked: 1, or -1.
    int Read(CFile* file, int symbolFile);

    CString m_signature;
    CString m_text1;
    CString m_text2;
    /// 1 for the drawing signature whose group scales are reals.
    int m_realScale = 1;
};

/// The main header of a JWC file (32 values).
class JWDataHeader : public CObject {
public:
    ~JWDataHeader() override = default;
    /// 1, or -1 for a short read or fewer than 14 values.
    int Read(CFile* file);

    int m_lineCount = 0;
    int m_arcCount = 0;
    int m_textCount = 0;
    int m_pointCount = 0;
    int m_value4 = 0;
    int m_value5to8[4] = {1, 1, 1, 1};
    float m_value9 = 1.0f;
    int m_value10 = 0;
    int m_paperCode = 3;
    int m_value12 = 2;
    int m_value13 = 1;
    float m_value14to17[4] = {0.0f, 0.0f, 5.0f, 10.0f};
    unsigned long m_value18 = 0;
    int m_value19to24[6] = {};
    float m_value25to29[5] = {5.0f, 5.0f, 0.0f, 0.0f, 0.0f};
    int m_unit = 518;
    int m_value31 = 0;
};

/// The second header of a JWC file: only its presence counts.
class JWSettingHeader : public CObject {
public:
    ~JWSettingHeader() override = default;
    int Read(CFile* file);

    double m_values[28] = {};
};

/// The header of the text area of a JWC file: the addresses of its first byte and of the
/// byte after it.
class JWTextBlockHeader : public CObject {
public:
    ~JWTextBlockHeader() override = default;
    /// 1, or -1 for a short read or fewer than 2 values.
    int Read(CFile* file);

    unsigned long m_areaStart = 0;
    unsigned long m_areaEnd = 0;
    float m_values[18] = {};
    int m_ints[2] = {};
};

/// The header of a JWK file.
class JWSymbolHeader : public CObject {
public:
    ~JWSymbolHeader() override = default;
    /// 1, or -1 for a short read or fewer than 7 values.
    int Read(CFile* file);

    int m_lineCount = 0;
    int m_arcCount = 0;
    int m_textCount = 0;
    int m_pointCount = 0;
    float m_values[3] = {0.0f, 0.0f, 1.0f};
    int m_textAreaSize = 0;
    float m_value8 = 1.0f;
};

/// A remembered position of a JWC drawing.
class JWPositionEntry : public CObject {
public:
    ~JWPositionEntry() override = default;
    int ReadX(CFile* file);
    int ReadY(CFile* file);
    int ReadLayer(CFile* file);

    double m_x = 0;
    double m_y = 0;
    BYTE m_layer = 0;
};

/// One of the eleven text kinds: pen and sizes in millimetres.
class JWTextStyle : public CObject {
public:
    /// The defaults of the kind 0 to 10.
    explicit JWTextStyle(int kind);
    ~JWTextStyle() override = default;
    int ReadPen(CFile* file);
    int ReadWidth(CFile* file);
    int ReadHeight(CFile* file);
    int ReadSpacing(CFile* file);

    int m_pen = 0;
    float m_width = 2.0f;
    float m_height = 2.0f;
    float m_spacing = 0.0f;
};

/// One of the 16 layer groups of a JWC drawing.
class JWLayerGroup : public CObject {
public:
    JWLayerGroup(int group, int realScale);
    ~JWLayerGroup() override = default;
    /// A 4-byte real, or a 2-byte integer without the real-scale flag.
    int ReadScale(CFile* file);
    int ReadEditable(CFile* file);
    int ReadVisible(CFile* file);
    int ReadLayerNumber(CFile* file);
    int ReadName(CFile* file);

    int m_realScale = 1;
    float m_scale = 100.0f;
    BYTE m_editable = 1;
    BYTE m_visible = 1;
    BYTE m_layerNumber = 0;
    CString m_name;
};

/// One of the 256 layers of a JWC drawing.
class JWLayer : public CObject {
public:
    ~JWLayer() override = default;
    int ReadEditable(CFile* file);
    int ReadVisible(CFile* file);
    int ReadName(CFile* file);

    BYTE m_editable = 1;
    BYTE m_visible = 1;
    CString m_name;
};

/// A line record (22 bytes).
class JWLine : public CObject {
    DECLARE_DYNAMIC(JWLine)
public:
    static constexpr UINT kSize = 22;
    ~JWLine() override = default;
    /// Lengths converted for a drawing file, taken as they stand for a symbol file.
    int Read(CFile* file, int symbolFile, int paperCode, int unit, const JWLayerGroupArray& groups);

    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    BYTE m_lineType = 0;
    BYTE m_pen = 0;
    BYTE m_layer = 0;
    BYTE m_spare[3] = {};
};

/// An arc record (32 bytes): circles, arcs, ellipses and elliptic arcs.
class JWArc : public CObject {
    DECLARE_DYNAMIC(JWArc)
public:
    static constexpr UINT kSize = 32;
    ~JWArc() override = default;
    int Read(CFile* file, int symbolFile, int paperCode, int unit, const JWLayerGroupArray& groups);

    double m_cx = 0, m_cy = 0;
    double m_radius = 1.0;
    float m_flatness = 1.0f;
    float m_startAngle = 0.0f;
    float m_endAngle = 360.0f;
    float m_tilt = 0.0f;
    BYTE m_lineType = 0;
    BYTE m_pen = 0;
    BYTE m_layer = 0;
    BYTE m_spare[3] = {};
};

/// A text record (24 bytes); its string comes from the text area.
class JWText : public CObject {
    DECLARE_DYNAMIC(JWText)
public:
    static constexpr UINT kSize = 24;
    ~JWText() override = default;
    int Read(CFile* file, int symbolFile, int paperCode, int unit, const JWLayerGroupArray& groups);

    double m_x1 = 0, m_y1 = 0, m_x2 = 0, m_y2 = 0;
    unsigned long m_address = 0;
    BYTE m_kind = 0;
    BYTE m_layer = 0;
    BYTE m_flags = 0;
    BYTE m_spare = 0;
    CString m_text;
};

/// A point record (12 bytes).
class JWPoint : public CObject {
    DECLARE_DYNAMIC(JWPoint)
public:
    static constexpr UINT kSize = 12;
    ~JWPoint() override = default;
    int Read(CFile* file, int symbolFile, int paperCode, int unit, const JWLayerGroupArray& groups);

    double m_x = 0, m_y = 0;
    BYTE m_layer = 0;
    BYTE m_pen = 0;
    BYTE m_flags = 0;
    BYTE m_spare = 0;
};
