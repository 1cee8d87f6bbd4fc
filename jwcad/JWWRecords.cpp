/*
 * Reads the records of a JWW stream through MFC serialization. A list takes a count and has the
 * archive build the objects from their tags; an object's Serialize then reads the common fields
 * first and its own fields after them. A block definition holds a list of its own, so reading
 * recurses. Process-wide state steers this: the file version, set before the lists are read,
 * decides which fields exist, a counter tells new records from repeated references, and a depth
 * limits the recursion. A storing archive gets nothing written.
 */
#include "JWWRecords.h"

namespace {

// Until a version is set, records are read in the oldest layout: without pen width, point codes or
// the extra dimension parts. A value once set stays for the next file too.
DWORD g_dataVersion = 223;
// Block definitions being read, one inside another.
int g_listDepth = 0;
// Records read from streams so far: each takes the next number when its reading starts.
ULONGLONG g_readCount = 0;

// Every class takes any schema the stream gives: the file version decides the fields.
constexpr UINT kAnySchema = VERSIONABLE_SCHEMA | 0xFFFF;

// The smallest object in a list: its tag.
constexpr size_t kMinObjectBytes = 2;

} // namespace

DWORD GetJWWDataVersion()
{
    return g_dataVersion;
}

void SetJWWDataVersion(DWORD version)
{
    g_dataVersion = version;
}

// The macros tie each class to the name the stream carries, so renaming a class makes its records
// unreadable.
IMPLEMENT_SERIAL(CData, CObject, kAnySchema)
IMPLEMENT_SERIAL(CDataSen, CData, kAnySchema)
IMPLEMENT_SERIAL(CDataEnko, CData, kAnySchema)
IMPLEMENT_SERIAL(CDataTen, CData, kAnySchema)
IMPLEMENT_SERIAL(CDataMoji, CData, kAnySchema)
IMPLEMENT_SERIAL(CDataSunpou, CData, kAnySchema)
IMPLEMENT_SERIAL(CDataSolid, CData, kAnySchema)
IMPLEMENT_SERIAL(CDataBlock, CData, kAnySchema)
IMPLEMENT_SERIAL(CDataList, CData, kAnySchema)

void CData::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    // Taken before any field, so a block definition is numbered ahead of the records nested in it,
    // which the check in JWWRecordList::Serialize relies on.
    m_readNumber = ++g_readCount;
    SerializeCommon(ar);
}

void CData::SerializeCommon(CArchive& ar)
{
    ar >> m_group >> m_penStyle >> m_penColor;
    // Older files have no pen width, and the member keeps its 0. Reading it there would shift all
    // later fields by two bytes.
    if (GetJWWDataVersion() >= 351)
        ar >> m_penWidth;
    ar >> m_layer >> m_layerGroup >> m_flags;
}

// The read number is left out: it belongs to the object that was read, not to its content.
CData& CData::AssignCommon(const CData& other)
{
    m_group = other.m_group;
    m_penStyle = other.m_penStyle;
    m_penColor = other.m_penColor;
    m_penWidth = other.m_penWidth;
    m_layer = other.m_layer;
    m_layerGroup = other.m_layerGroup;
    m_flags = other.m_flags;
    return *this;
}

void CDataSen::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    CData::Serialize(ar);
    SerializeOwn(ar);
}

// Goes round CData::Serialize, so a member takes no number from the counter and keeps 0. The
// caller has already checked that the archive is loading.
void CDataSen::SerializeEmbedded(CArchive& ar)
{
    SerializeCommon(ar);
    SerializeOwn(ar);
}

void CDataSen::SerializeOwn(CArchive& ar)
{
    ar >> m_startX >> m_startY >> m_endX >> m_endY;
}

CDataSen& CDataSen::Assign(const CDataSen& other)
{
    AssignCommon(other);
    m_startX = other.m_startX;
    m_startY = other.m_startY;
    m_endX = other.m_endX;
    m_endY = other.m_endY;
    return *this;
}

void CDataEnko::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    CData::Serialize(ar);
    ar >> m_centerX >> m_centerY >> m_radius >> m_startAngle >> m_arcAngle >> m_tiltAngle >> m_flatness >> m_full;
}

void CDataTen::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    CData::Serialize(ar);
    SerializeOwn(ar);
}

void CDataTen::SerializeEmbedded(CArchive& ar)
{
    SerializeCommon(ar);
    SerializeOwn(ar);
}

void CDataTen::SerializeOwn(CArchive& ar)
{
    ar >> m_x >> m_y >> m_temporary;
    // Tests the pen style that the common part has just read, so that part must come first. For
    // other points the three members keep their defaults.
    if (GetJWWDataVersion() >= 300 && m_penStyle == 100)
        ar >> m_code >> m_rotation >> m_scale;
}

CDataTen& CDataTen::Assign(const CDataTen& other)
{
    AssignCommon(other);
    m_x = other.m_x;
    m_y = other.m_y;
    m_temporary = other.m_temporary;
    m_code = other.m_code;
    m_rotation = other.m_rotation;
    m_scale = other.m_scale;
    return *this;
}

void CDataMoji::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    CData::Serialize(ar);
    SerializeOwn(ar);
}

void CDataMoji::SerializeEmbedded(CArchive& ar)
{
    SerializeCommon(ar);
    SerializeOwn(ar);
}

void CDataMoji::SerializeOwn(CArchive& ar)
{
    ar >> m_startX >> m_startY >> m_endX >> m_endY >> m_kind >> m_width >> m_height >> m_spacing >> m_angle;
    ar >> m_fontName >> m_text;
}

CDataMoji& CDataMoji::Assign(const CDataMoji& other)
{
    AssignCommon(other);
    m_startX = other.m_startX;
    m_startY = other.m_startY;
    m_endX = other.m_endX;
    m_endY = other.m_endY;
    m_kind = other.m_kind;
    m_width = other.m_width;
    m_height = other.m_height;
    m_spacing = other.m_spacing;
    m_angle = other.m_angle;
    m_fontName = other.m_fontName;
    m_text = other.m_text;
    return *this;
}

void CDataSunpou::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    CData::Serialize(ar);
    m_line.SerializeEmbedded(ar);
    m_text.SerializeEmbedded(ar);
    // Older records end after the text, and the remaining members keep their defaults.
    if (GetJWWDataVersion() < 420)
        return;
    ar >> m_sxfMode;
    m_auxLine1.SerializeEmbedded(ar);
    m_auxLine2.SerializeEmbedded(ar);
    m_point1.SerializeEmbedded(ar);
    m_point2.SerializeEmbedded(ar);
    m_auxPoint1.SerializeEmbedded(ar);
    m_auxPoint2.SerializeEmbedded(ar);
}

void CDataSolid::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    CData::Serialize(ar);
    for (double& value : m_values)
        ar >> value;
    // The colour is in the stream just for pen colour 10; reading it for another would eat into
    // the next object.
    if (m_penColor == 10)
        ar >> m_color;
}

void CDataBlock::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    CData::Serialize(ar);
    ar >> m_baseX >> m_baseY >> m_scaleX >> m_scaleY >> m_rotation >> m_blockNumber;
}

void JWWRecordList::Clear()
{
    // Deleting a block definition clears its own list in turn. The array is emptied afterwards, so
    // a second Clear finds nothing to delete.
    for (INT_PTR i = 0; i < m_records.GetSize(); ++i)
        delete m_records[i];
    m_records.RemoveAll();
}

void JWWRecordList::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    const DWORD count = ar.ReadCountChecked(kMinObjectBytes);
    for (DWORD i = 0; i < count; ++i) {
        // Taken afresh for each object, because nested records advance the counter too. From 10, a
        // definition with three plain records gets 11 and they get 12 to 14; the next object must
        // then get 15.
        const ULONGLONG before = g_readCount;
        auto* record = static_cast<CData*>(ar.ReadObject(RUNTIME_CLASS(CData)));
        // Only the record this tag made is new: the null tag, or a tag of a record met before
        // (even one still being read), would leave the list short or a record owned twice.
        if (record == nullptr || record->m_readNumber != before + 1)
            AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
        // From here the list owns the record, so those added before a later exception are freed
        // with the list.
        m_records.Add(record);
    }
}

void CDataList::Serialize(CArchive& ar)
{
    if (!ar.IsLoading())
        return;
    CData::Serialize(ar);
    ar >> m_blockNumber >> m_referenced >> m_time >> m_name;
    // The outermost definition sees depth 0 and the 64th sees 63; a 65th sees 64 and raises the
    // exception.
    if (g_listDepth >= kMaxNesting)
        AfxThrowArchiveException(CArchiveException::badIndex, ar.m_strFileName);
    // The destructor also runs when an exception passes through, so a failed read leaves no depth
    // behind for the next file.
    struct DepthGuard {
        DepthGuard() { ++g_listDepth; }
        ~DepthGuard() { --g_listDepth; }
    } guard;
    m_records.Serialize(ar);
}
