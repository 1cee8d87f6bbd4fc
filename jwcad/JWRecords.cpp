/*
 * Decodes the fixed-size binary records and 200-byte headers of JWC and JWK files into plain
 * member values. Small readers at the top fetch an exact number of bytes and turn them into
 * integers, reals or text, and the Read methods build on them, returning 1 or -1. Header blocks
 * hold comma-separated decimal text, while shape records hold little-endian binary fields. Nothing
 * here seeks, so the file position is the shared state and the caller has to read the parts in the
 * order they are stored. For drawings, the paper code, unit and group scales must be known before
 * any shape record is read, because coordinates are converted to millimetres as they are read.
 */
#include "JWRecords.h"

#include "File.h"

#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <string>

// Pairs with DECLARE_DYNAMIC in the header and gives these five classes MFC run-time class
// information, so that IsKindOf can tell them apart through a CObject pointer.
IMPLEMENT_DYNAMIC(JWHeader1, CObject)
IMPLEMENT_DYNAMIC(JWLine, CObject)
IMPLEMENT_DYNAMIC(JWArc, CObject)
IMPLEMENT_DYNAMIC(JWText, CObject)
IMPLEMENT_DYNAMIC(JWPoint, CObject)

namespace {

// Each drawing signature is exactly 40 characters and the symbol signature 20, matching the
// lengths compared in JWHeader1::Read. The dots are compared literally, and the two drawing
// signatures differ only in their 23rd character.
const char kDrawingSignatureIntScale[] = "jw_cad(c)data.......a...m...............";
const char kDrawingSignatureRealScale[] = "jw_cad(c)data.......a.f.m...............";
const char kSymbolSignature[] = "jw_cad(c)sym........";

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

bool IsDigit(char c)
{
    return c >= '0' && c <= '9';
}

int ReadByte(CFile* file, BYTE& value)
{
    return JWFile::ReadExact(file, &value, 1);
}

int ReadU16(CFile* file, WORD& value)
{
    BYTE bytes[2];
    if (JWFile::ReadExact(file, bytes, 2) < 0)
        return -1;
    value = JWFile::U16(bytes);
    return 1;
}

// A short read and a non-finite number both give -1, and value then keeps what it had.
int ReadReal(CFile* file, double& value)
{
    BYTE bytes[4];
    if (JWFile::ReadExact(file, bytes, 4) < 0)
        return -1;
    return JWFile::Real(bytes, value) ? 1 : -1;
}

// The buffer bounds n at 16, the length of a group name. A larger n fails before anything is read,
// so the file position does not move.
int ReadText(CFile* file, CString& text, UINT n)
{
    BYTE bytes[16];
    if (n > sizeof bytes || JWFile::ReadExact(file, bytes, n) < 0)
        return -1;
    text = JWFile::TextOfBytes(bytes, n);
    return 1;
}

// Angles are unsigned fields in 1/65536 degree.
float AngleOf(const BYTE* p)
{
    // For example, the field 0x005A0000 is 5898240, and 5898240 / 65536 = 90 degrees.
    return static_cast<float>(JWFile::U32(p) / 65536.0);
}

} // namespace

namespace JWFile {

void SplitCommaSeparated(const CString& text, CStringArray& values)
{
    values.RemoveAll();
    const char* s = text.GetString();
    const int length = text.GetLength();
    int start = 0;
    for (int i = 0; i < length; ++i) {
        if (s[i] == ',') {
            values.Add(CString(s + start, i - start));
            start = i + 1;
        }
    }
    // Only text after the last comma is added here: "1,,3," gives "1", "" and "3", while "1,,3,4"
    // also gives "4".
    if (start < length)
        values.Add(CString(s + start, length - start));
}

int ToInt(const char* text)
{
    if (text == nullptr)
        return 0;
    while (IsBlank(*text))
        ++text;
    bool negative = false;
    if (*text == '+' || *text == '-')
        negative = *text++ == '-';
    long long value = 0;
    for (; IsDigit(*text); ++text) {
        value = value * 10 + (*text - '0');
        // Clamping inside the loop keeps a digit string of any length from overflowing. The limit
        // is one above INT_MAX so that -2147483648 can still be reached; a positive value is cut
        // to INT_MAX after the sign is applied.
        if (value > static_cast<long long>(INT_MAX) + 1)
            value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative)
        value = -value;
    if (value > INT_MAX)
        value = INT_MAX;
    return static_cast<int>(value);
}

// Scans the extent of the number by hand and hands just that stretch to from_chars. Words such as
// "inf" or "nan", which from_chars would accept, therefore end up as 0.
double ToReal(const char* text)
{
    if (text == nullptr)
        return 0;
    while (IsBlank(*text))
        ++text;
    const char* start = text;
    if (*text == '+' || *text == '-')
        ++text;
    const char* digits = text;
    while (IsDigit(*text))
        ++text;
    bool any = text != digits;
    if (*text == '.') {
        ++text;
        const char* fraction = text;
        while (IsDigit(*text))
            ++text;
        any = any || text != fraction;
    }
    if (!any)
        return 0;
    // The exponent belongs to the number only when at least one digit follows: "2e3" is 2000, but
    // "2e" and "2e+" are 2.
    if (*text == 'e' || *text == 'E') {
        const char* exponent = text + 1;
        if (*exponent == '+' || *exponent == '-')
            ++exponent;
        if (IsDigit(*exponent)) {
            text = exponent;
            while (IsDigit(*text))
                ++text;
        }
    }
    // from_chars takes no leading '+'.
    if (*start == '+')
        ++start;
    double value = 0;
    const auto result = std::from_chars(start, text, value);
    // A number outside the range of double is reported as an error and becomes 0, so "1e999" gives
    // 0 and not infinity.
    if (result.ec != std::errc())
        return 0;
    return value;
}

unsigned long HexToULong(const char* text)
{
    unsigned long value = 0;
    for (; text && *text; ++text) {
        const char c = *text;
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        if (digit < 0)
            break;
        value = (value << 4) | static_cast<unsigned long>(digit);
    }
    return value;
}

CString TextOfBytes(const BYTE* bytes, size_t n)
{
    // The search stops at n, so a field that fills its whole width needs no terminating zero.
    const void* zero = std::memchr(bytes, 0, n);
    const size_t length = zero ? static_cast<size_t>(static_cast<const BYTE*>(zero) - bytes) : n;
    return CString(reinterpret_cast<const char*>(bytes), static_cast<int>(length));
}

ULONGLONG BytesLeft(CFile* file)
{
    const ULONGLONG length = file->GetLength();
    const ULONGLONG position = file->GetPosition();
    // A position at or past the end gives 0; the unsigned subtraction would otherwise wrap to a
    // huge count.
    return position < length ? length - position : 0;
}

int ReadExact(CFile* file, void* buffer, UINT n)
{
    return file->Read(buffer, n) == n ? 1 : -1;
}

// The whole block is consumed even when its text ends early at a zero byte, which leaves the file
// at the start of whatever follows the block.
int ReadValueBlock(CFile* file, CStringArray& values)
{
    BYTE block[kBlockSize];
    if (ReadExact(file, block, kBlockSize) < 0)
        return -1;
    SplitCommaSeparated(TextOfBytes(block, kBlockSize), values);
    return 1;
}

BOOL Real(const BYTE* p, double& value)
{
    const DWORD bits = U32(p);
    float f;
    std::memcpy(&f, &bits, sizeof f);
    // Infinities and NaNs are refused here, so they never enter the coordinates; value is left
    // untouched in that case.
    if (!std::isfinite(f))
        return FALSE;
    value = f;
    return TRUE;
}

// Each group owns 16 consecutive layers, so layer 35 takes the scale of group 2. With paper code
// 3, unit 518 and scale 100, a value of 259 becomes 420 × (100 / 518 × 259) = 21000 mm. For other
// paper codes the unit cancels out and the result is scale × value. The groups must already be in
// the array with their scales read, and unit must not be zero.
double ConvertJWLength(double value, int jwLayer, int paperCode, int unit, const JWLayerGroupArray& groups)
{
    static const double kPaperLength[] = {1189, 841, 594, 420, 297};
    const double scale = groups.GetAt(jwLayer / 16)->m_scale;
    const double length = paperCode >= 0 && paperCode <= 4 ? kPaperLength[paperCode] : unit;
    return length * (scale / unit * value);
}

} // namespace JWFile

int JWHeader1::Read(CFile* file, int symbolFile)
{
    BYTE block[JWFile::kBlockSize];
    if (JWFile::ReadExact(file, block, JWFile::kBlockSize) < 0)
        return -1;
    // The three texts are stored before the signature is checked, so they are filled even when the
    // result is -1.
    m_signature = JWFile::TextOfBytes(block, 40);
    m_text1 = JWFile::TextOfBytes(block + 40, 32);
    m_text2 = JWFile::TextOfBytes(block + 72, 32);
    const char* signature = reinterpret_cast<const char*>(block);
    if (symbolFile) {
        m_realScale = 0;
        return std::memcmp(signature, kSymbolSignature, 20) == 0 ? 1 : -1;
    }
    // This flag later decides whether JWLayerGroup::ReadScale takes four bytes or two. A wrong
    // flag would shift every field read after the first scale.
    if (std::memcmp(signature, kDrawingSignatureRealScale, 40) == 0) {
        m_realScale = 1;
        return 1;
    }
    if (std::memcmp(signature, kDrawingSignatureIntScale, 40) == 0) {
        m_realScale = 0;
        return 1;
    }
    return -1;
}

int JWDataHeader::Read(CFile* file)
{
    CStringArray values;
    if (JWFile::ReadValueBlock(file, values) < 0 || values.GetSize() < 14)
        return -1;
    const auto i = [&values](int n) { return JWFile::ToInt(values[n]); };
    const auto r = [&values](int n) { return static_cast<float>(JWFile::ToReal(values[n])); };
    m_lineCount = i(0);
    m_arcCount = i(1);
    m_textCount = i(2);
    m_pointCount = i(3);
    m_value4 = i(4);
    for (int n = 0; n < 4; ++n)
        m_value5to8[n] = i(5 + n);
    m_value9 = r(9);
    m_value10 = i(10);
    m_paperCode = i(11);
    m_value12 = i(12);
    m_value13 = i(13);
    // The later values are taken in steps, depending on how many the block holds. With 14 to 29
    // values the members from m_value14to17 on keep their defaults, and m_unit stays 518 unless
    // there are at least 31.
    if (values.GetSize() >= 30) {
        for (int n = 0; n < 4; ++n)
            m_value14to17[n] = r(14 + n);
        m_value18 = static_cast<unsigned long>(i(18));
        for (int n = 0; n < 6; ++n)
            m_value19to24[n] = i(19 + n);
        for (int n = 0; n < 5; ++n)
            m_value25to29[n] = r(25 + n);
    }
    if (values.GetSize() >= 31)
        m_unit = i(30);
    if (values.GetSize() == 32)
        m_value31 = i(31);
    return 1;
}

int JWSettingHeader::Read(CFile* file)
{
    CStringArray values;
    if (JWFile::ReadValueBlock(file, values) < 0)
        return -1;
    // The 28 values are taken all together or not at all; a shorter list leaves them zero and
    // still counts as success.
    if (values.GetSize() >= 28) {
        for (int n = 0; n < 28; ++n)
            m_values[n] = JWFile::ToReal(values[n]);
    }
    return 1;
}

int JWTextBlockHeader::Read(CFile* file)
{
    CStringArray values;
    if (JWFile::ReadValueBlock(file, values) < 0 || values.GetSize() < 2)
        return -1;
    // Eight hexadecimal digits: the first four the high half, the last four the low half.
    const auto address = [](const CString& value) {
        const unsigned long high = JWFile::HexToULong(value.Left(4));
        // The low half is counted from the end of the text, so a separator between the halves does
        // no harm: "0012ABCD" and "0012:ABCD" both give 0x0012ABCD.
        const int length = value.GetLength();
        const unsigned long low = JWFile::HexToULong(value.Mid(length > 4 ? length - 4 : 0));
        return ((high & 0xFFFF) << 16) | (low & 0xFFFF);
    };
    m_areaStart = address(values[0]);
    m_areaEnd = address(values[1]);
    if (values.GetSize() >= 24) {
        for (int n = 0; n < 18; ++n)
            m_values[n] = static_cast<float>(JWFile::ToReal(values[2 + n]));
        m_ints[0] = JWFile::ToInt(values[20]);
        m_ints[1] = JWFile::ToInt(values[21]);
    }
    return 1;
}

int JWSymbolHeader::Read(CFile* file)
{
    CStringArray values;
    if (JWFile::ReadValueBlock(file, values) < 0 || values.GetSize() < 7)
        return -1;
    m_lineCount = JWFile::ToInt(values[0]);
    m_arcCount = JWFile::ToInt(values[1]);
    // Points come before texts here, whereas the main header of a drawing stores the text count
    // first.
    m_pointCount = JWFile::ToInt(values[2]);
    m_textCount = JWFile::ToInt(values[3]);
    for (int n = 0; n < 3; ++n)
        m_values[n] = static_cast<float>(JWFile::ToReal(values[4 + n]));
    if (values.GetSize() >= 9) {
        m_textAreaSize = JWFile::ToInt(values[7]);
        m_value8 = static_cast<float>(JWFile::ToReal(values[8]));
    }
    return 1;
}

// Like the other single-field readers below, this consumes one field at the current position, so
// the order of the calls must follow the order in the file.
int JWPositionEntry::ReadX(CFile* file)
{
    return ReadReal(file, m_x);
}

int JWPositionEntry::ReadY(CFile* file)
{
    return ReadReal(file, m_y);
}

int JWPositionEntry::ReadLayer(CFile* file)
{
    return ReadByte(file, m_layer);
}

// The three tables are indexed by kind: kind 3 gets pen 2, a size of 3 mm and a spacing of 0.5 mm.
// A kind outside 0 to 10 keeps the member defaults, which equal those of kind 0.
JWTextStyle::JWTextStyle(int kind)
{
    static const int kPens[] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    static const float kSizes[] = {2.0f, 2.0f, 2.5f, 3.0f, 4.0f, 5.0f, 6.0f, 7.0f, 8.0f, 9.0f, 10.0f};
    static const float kSpacings[] = {0, 0, 0, 0.5f, 0.5f, 0.5f, 1.0f, 1.0f, 1.0f, 1.0f, 1.0f};
    if (kind >= 0 && kind <= 10) {
        m_pen = kPens[kind];
        m_width = m_height = kSizes[kind];
        m_spacing = kSpacings[kind];
    }
}

int JWTextStyle::ReadPen(CFile* file)
{
    WORD value = 0;
    if (ReadU16(file, value) < 0)
        return -1;
    m_pen = value;
    return 1;
}

int JWTextStyle::ReadWidth(CFile* file)
{
    WORD value = 0;
    if (ReadU16(file, value) < 0)
        return -1;
    // Sizes are stored in tenths of a millimetre, so 25 means 2.5 mm; height and spacing follow
    // the same rule.
    m_width = static_cast<float>(value * 0.1);
    return 1;
}

int JWTextStyle::ReadHeight(CFile* file)
{
    WORD value = 0;
    if (ReadU16(file, value) < 0)
        return -1;
    m_height = static_cast<float>(value * 0.1);
    return 1;
}

int JWTextStyle::ReadSpacing(CFile* file)
{
    WORD value = 0;
    if (ReadU16(file, value) < 0)
        return -1;
    m_spacing = static_cast<float>(value * 0.1);
    return 1;
}

// The layer number starts at the first layer of the group, for example 32 for group 2. Groups 0 to
// 15 give 0 to 240, which fits a byte.
JWLayerGroup::JWLayerGroup(int group, int realScale)
    : m_realScale(realScale)
    , m_layerNumber(static_cast<BYTE>(group * 16))
{
}

int JWLayerGroup::ReadScale(CFile* file)
{
    if (m_realScale) {
        double value = 0;
        if (ReadReal(file, value) < 0)
            return -1;
        m_scale = static_cast<float>(value);
        return 1;
    }
    WORD value = 0;
    if (ReadU16(file, value) < 0)
        return -1;
    m_scale = value;
    return 1;
}

int JWLayerGroup::ReadEditable(CFile* file)
{
    return ReadByte(file, m_editable);
}

int JWLayerGroup::ReadVisible(CFile* file)
{
    return ReadByte(file, m_visible);
}

int JWLayerGroup::ReadLayerNumber(CFile* file)
{
    return ReadByte(file, m_layerNumber);
}

int JWLayerGroup::ReadName(CFile* file)
{
    return ReadText(file, m_name, 16);
}

int JWLayer::ReadEditable(CFile* file)
{
    return ReadByte(file, m_editable);
}

int JWLayer::ReadVisible(CFile* file)
{
    return ReadByte(file, m_visible);
}

int JWLayer::ReadName(CFile* file)
{
    return ReadText(file, m_name, 8);
}

// Reads the whole record first, so even a record refused for a non-finite coordinate leaves the
// file at the next one.
int JWLine::Read(CFile* file, int symbolFile, int paperCode, int unit, const JWLayerGroupArray& groups)
{
    BYTE b[kSize];
    if (JWFile::ReadExact(file, b, kSize) < 0)
        return -1;
    if (!JWFile::Real(b, m_x1) || !JWFile::Real(b + 4, m_y1) || !JWFile::Real(b + 8, m_x2) || !JWFile::Real(b + 12, m_y2))
        return -1;
    m_lineType = b[16];
    m_pen = b[17];
    m_layer = b[18];
    std::memcpy(m_spare, b + 19, 3);
    // The conversion needs m_layer to find the group scale, so it has to come after the layer byte
    // is taken. For symbol files the groups are not used.
    if (!symbolFile) {
        m_x1 = JWFile::ConvertJWLength(m_x1, m_layer, paperCode, unit, groups);
        m_y1 = JWFile::ConvertJWLength(m_y1, m_layer, paperCode, unit, groups);
        m_x2 = JWFile::ConvertJWLength(m_x2, m_layer, paperCode, unit, groups);
        m_y2 = JWFile::ConvertJWLength(m_y2, m_layer, paperCode, unit, groups);
    }
    return 1;
}

int JWArc::Read(CFile* file, int symbolFile, int paperCode, int unit, const JWLayerGroupArray& groups)
{
    BYTE b[kSize];
    if (JWFile::ReadExact(file, b, kSize) < 0)
        return -1;
    if (!JWFile::Real(b, m_cx) || !JWFile::Real(b + 4, m_cy) || !JWFile::Real(b + 8, m_radius))
        return -1;
    // Stored in ten-thousandths: 10000 gives 1.0 and 5000 gives 0.5. Being a ratio, it is not
    // converted with the lengths below, and neither are the angles.
    m_flatness = static_cast<float>(JWFile::U16(b + 12) * 0.0001);
    m_startAngle = AngleOf(b + 14);
    m_endAngle = AngleOf(b + 18);
    m_tilt = AngleOf(b + 22);
    m_lineType = b[26];
    m_pen = b[27];
    m_layer = b[28];
    std::memcpy(m_spare, b + 29, 3);
    if (!symbolFile) {
        m_cx = JWFile::ConvertJWLength(m_cx, m_layer, paperCode, unit, groups);
        m_cy = JWFile::ConvertJWLength(m_cy, m_layer, paperCode, unit, groups);
        m_radius = JWFile::ConvertJWLength(m_radius, m_layer, paperCode, unit, groups);
    }
    return 1;
}

int JWText::Read(CFile* file, int symbolFile, int paperCode, int unit, const JWLayerGroupArray& groups)
{
    BYTE b[kSize];
    if (JWFile::ReadExact(file, b, kSize) < 0)
        return -1;
    if (!JWFile::Real(b, m_x1) || !JWFile::Real(b + 4, m_y1) || !JWFile::Real(b + 8, m_x2) || !JWFile::Real(b + 12, m_y2))
        return -1;
    // Only the address is kept; m_text is not filled by this method.
    m_address = JWFile::U32(b + 16);
    m_kind = b[20];
    m_layer = b[21];
    m_flags = b[22];
    m_spare = b[23];
    if (!symbolFile) {
        m_x1 = JWFile::ConvertJWLength(m_x1, m_layer, paperCode, unit, groups);
        m_y1 = JWFile::ConvertJWLength(m_y1, m_layer, paperCode, unit, groups);
        m_x2 = JWFile::ConvertJWLength(m_x2, m_layer, paperCode, unit, groups);
        m_y2 = JWFile::ConvertJWLength(m_y2, m_layer, paperCode, unit, groups);
    }
    return 1;
}

int JWPoint::Read(CFile* file, int symbolFile, int paperCode, int unit, const JWLayerGroupArray& groups)
{
    BYTE b[kSize];
    if (JWFile::ReadExact(file, b, kSize) < 0)
        return -1;
    if (!JWFile::Real(b, m_x) || !JWFile::Real(b + 4, m_y))
        return -1;
    // The layer byte comes before the pen here, the reverse of line and arc records.
    m_layer = b[8];
    m_pen = b[9];
    m_flags = b[10];
    m_spare = b[11];
    if (!symbolFile) {
        m_x = JWFile::ConvertJWLength(m_x, m_layer, paperCode, unit, groups);
        m_y = JWFile::ConvertJWLength(m_y, m_layer, paperCode, unit, groups);
    }
    return 1;
}
