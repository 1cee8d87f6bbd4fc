/*
 * Holds a drawing's settings and its list of owned features, and moves both to and from an
 * archive. Positions handed to callers are 1-based and pass through NodeIndex, while the walks
 * share FindNext or loop over the nodes and skip empty ones. m_featureCount follows the non-null
 * nodes through AddFeature, SetFeature and DeleteFeature, and storing relies on it. Loading takes
 * the drawing record first and the features second, because in old files the record carries the
 * number of entries that follow.
 */
#include "DrawingFeatureBase.h"

#include "Feature2dBase.h"
#include "GridSetting.h"
#include "Paper2dFeature.h"
#include "PartDrawing2dFeature.h"
#include "Tolerance.h"

#include <climits>
#include <cmath>

IMPLEMENT_DYNCREATE(DrawingFeatureBase, CObject)

namespace {

// The drawing id is read from this version on; the feature count up to it.
constexpr DWORD kVersionDrawingID = 0x1003C;
// The print range is read from this version on.
constexpr DWORD kVersionPrintRange = 0x20000;
constexpr int kMaxNameBytes = 256;

// Reads a count and raises an archive exception for a negative one; 0 is valid. No upper limit is
// needed here because LoadFeatureEntries reserves no memory from the count.
int ReadCountField(CArchive& ar)
{
    int count = 0;
    ar >> count;
    if (count < 0)
        AfxThrowArchiveException(CArchiveException::genericException);
    return count;
}

bool IsClosedBox(const Bnd_Box2d& box)
{
    return !box.IsVoid() && !box.IsOpenXmin() && !box.IsOpenXmax() && !box.IsOpenYmin() && !box.IsOpenYmax();
}

} // namespace

DrawingFeatureBase::DrawingFeatureBase()
    : DrawingFeatureBase(DrawingTypeBase)
{
}

// The four state bits add up to 15, so a new drawing is displayed, editable and printable. The id
// stays -1 until it is set, copied or loaded, and the print range starts void.
DrawingFeatureBase::DrawingFeatureBase(DrawingType type)
    : m_drawingID(-1),
      m_drawingType(type),
      m_state(StateInitial | StateDisplay | StateEditable | StatePrintable),
      m_gridSetting(new GridSetting),
      m_featureCount(0),
      m_storedFeatureCount(0)
{
}

DrawingFeatureBase::~DrawingFeatureBase()
{
    // Emptied nodes hold null, which delete ignores. A feature must sit in one node only, or it
    // would be deleted twice.
    for (Feature2dBase* feature : m_features)
        delete feature;
    delete m_gridSetting;
}

void DrawingFeatureBase::Serialize(CArchive&)
{
}

// The caller owns the new drawing. DrawingTypeBase gives null like an unknown value.
DrawingFeatureBase* DrawingFeatureBase::CreateObject(DrawingType type)
{
    switch (type) {
    case DrawingTypePaper:
        return new Paper2dFeature;
    case DrawingTypePart:
        return new PartDrawing2dFeature;
    default:
        return nullptr;
    }
}

// The identity conversions of the base and the paper.

gp_Pnt2d DrawingFeatureBase::GetOrigin() const
{
    return gp_Pnt2d(0.0, 0.0);
}

void DrawingFeatureBase::GetScale(double& x, double& y) const
{
    x = 1.0;
    y = 1.0;
}

double DrawingFeatureBase::GetScaleX() const
{
    return 1.0;
}
double DrawingFeatureBase::GetScaleY() const
{
    return 1.0;
}
double DrawingFeatureBase::GetScaleDenominatorX() const
{
    return 1.0;
}
double DrawingFeatureBase::GetScaleNumeratorX() const
{
    return 1.0;
}
double DrawingFeatureBase::GetScaleDenominatorY() const
{
    return 1.0;
}
double DrawingFeatureBase::GetScaleNumeratorY() const
{
    return 1.0;
}
int DrawingFeatureBase::IsScaleYEnabled() const
{
    return 0;
}
double DrawingFeatureBase::GetAngle() const
{
    return 0.0;
}
// An empty body is the identity for the in-place form. The in-place and two-argument forms do not
// call each other, so a derived drawing with its own coordinates has to override both.
void DrawingFeatureBase::ConvertPointWorldToLocal(gp_Pnt2d&) const
{
}
void DrawingFeatureBase::ConvertPointWorldToLocal(const gp_Pnt2d& in, gp_Pnt2d& out) const
{
    out = in;
}
void DrawingFeatureBase::ConvertPointLocalToWorld(gp_Pnt2d&) const
{
}
void DrawingFeatureBase::ConvertPointLocalToWorld(const gp_Pnt2d& in, gp_Pnt2d& out) const
{
    out = in;
}
double DrawingFeatureBase::ConvertLengthWorldToLocal(double length) const
{
    return length;
}
double DrawingFeatureBase::ConvertLengthLocalToWorld(double length) const
{
    return length;
}
double DrawingFeatureBase::ConvertSizeWorldToLocal(double size) const
{
    return size;
}
double DrawingFeatureBase::ConvertSizeLocalToWorld(double size) const
{
    return size;
}
double DrawingFeatureBase::ConvertAngleWorldToLocal(double angle) const
{
    return angle;
}
double DrawingFeatureBase::ConvertAngleLocalToWorld(double angle) const
{
    return angle;
}
void DrawingFeatureBase::ConvertBoxWorldToLocal(Bnd_Box2d&) const
{
}
void DrawingFeatureBase::ConvertBoxWorldToLocal(const Bnd_Box2d& in, Bnd_Box2d& out) const
{
    out = in;
}
void DrawingFeatureBase::ConvertBoxLocalToWorld(Bnd_Box2d&) const
{
}
void DrawingFeatureBase::ConvertBoxLocalToWorld(const Bnd_Box2d& in, Bnd_Box2d& out) const
{
    out = in;
}

// Returns a copy even though the coordinates do not change, so a caller can delete the result
// whatever kind of drawing it has. A null feature gives null.
Feature2dBase* DrawingFeatureBase::ConvertFeatureLocalToWorld(const Feature2dBase* feature) const
{
    return feature ? feature->CopyObject(Feature2dBase::CopyWithoutAttributes) : nullptr;
}

Feature2dBase* DrawingFeatureBase::ConvertFeatureWorldToLocal(const Feature2dBase* feature) const
{
    return feature ? feature->CopyObject(Feature2dBase::CopyWithoutAttributes) : nullptr;
}

// The grid setting is copied by value, since each drawing deletes its own object. The id is copied
// too, so both drawings carry the same one until SetDrawingID is called. A null source or the
// drawing itself changes nothing.
void DrawingFeatureBase::CopyDrawingFeatureSetting(const DrawingFeatureBase* source)
{
    if (source == nullptr || source == this)
        return;
    m_drawingID = source->m_drawingID;
    m_name = source->m_name;
    m_state = source->m_state;
    *m_gridSetting = *source->m_gridSetting;
    m_printRange = source->m_printRange;
}

// A refused name leaves the old one in place; a length of 256 is accepted and 257 is not.
int DrawingFeatureBase::SetDrawingName(const CString& name)
{
    if (name.GetLength() == 0 || name.GetLength() > kMaxNameBytes)
        return 0;
    m_name = name;
    return 1;
}

// The order of the tests decides: editable wins over displayed, and the initial bit is looked at
// last. A new drawing set to hidden goes from 15 to 9 and is reported hidden because bit 1 is
// still set.
DrawingFeatureState DrawingFeatureBase::GetDrawingState() const
{
    if (m_state & StateEditable)
        return DrawingStateEditable;
    if (m_state & StateDisplay)
        return DrawingStateDisplayOnly;
    if (m_state & StateInitial)
        return DrawingStateHidden;
    return DrawingStateUnknown;
}

// Changes the display and editable bits together, so editable is never set here without display;
// the initial and printable bits stay. From 15, display only gives 11.
int DrawingFeatureBase::SetDrawingState(DrawingFeatureState state)
{
    switch (state) {
    case DrawingStateEditable:
        m_state |= StateDisplay | StateEditable;
        return 1;
    case DrawingStateDisplayOnly:
        m_state = (m_state | StateDisplay) & ~StateEditable;
        return 1;
    case DrawingStateHidden:
        m_state &= ~(StateDisplay | StateEditable);
        return 1;
    default:
        return 0;
    }
}

int DrawingFeatureBase::SetPrintable(int printable)
{
    if (printable)
        m_state |= StatePrintable;
    else
        m_state &= ~StatePrintable;
    return 1;
}

int DrawingFeatureBase::SetGridSetting(const GridSetting& setting)
{
    *m_gridSetting = setting;
    return 1;
}

// A refused box leaves the earlier range in place, so a range cannot be cleared by passing a void
// box.
int DrawingFeatureBase::SetPrintRange(const Bnd_Box2d& range)
{
    if (!IsClosedBox(range))
        return 0;
    m_printRange = range;
    return 1;
}

// The feature list.

size_t DrawingFeatureBase::NodeIndex(int position) const
{
    // With three nodes, positions 1 to 3 give indexes 0 to 2, while -1, 0 and 4 raise. The test
    // for less than 1 comes first so that a negative value is not converted to a huge size_t.
    if (position < 1 || static_cast<size_t>(position) > m_features.size())
        AfxThrowInvalidArgException();
    return static_cast<size_t>(position - 1);
}

// Scans the whole list on each call, unlike the overload without a layer, which returns the kept
// count.
int DrawingFeatureBase::GetFeatureCount(int layerID) const
{
    int count = 0;
    for (const Feature2dBase* feature : m_features)
        if (feature != nullptr && feature->GetLayerID() == layerID)
            ++count;
    return count;
}

// The new position is the list size after the append; emptied nodes are not reused, which keeps
// display order and issued positions. The size limit exists because positions are ints. On -1 the
// feature still belongs to the caller.
int DrawingFeatureBase::AddFeature(Feature2dBase* feature)
{
    if (feature == nullptr || m_features.size() >= static_cast<size_t>(INT_MAX))
        return -1;
    m_features.push_back(feature);
    ++m_featureCount;
    return static_cast<int>(m_features.size());
}

// The position is checked before the pointer, so a bad position raises even for a null feature.
// Fetch the old feature first if it has to be deleted, as its pointer is overwritten.
int DrawingFeatureBase::SetFeature(int position, Feature2dBase* feature)
{
    const size_t index = NodeIndex(position);
    if (feature == nullptr)
        return -1;
    // Filling an empty node makes a live feature: the count follows.
    if (m_features[index] == nullptr)
        ++m_featureCount;
    m_features[index] = feature;
    return 1;
}

int DrawingFeatureBase::DeleteFeature(int position)
{
    const size_t index = NodeIndex(position);
    if (m_features[index] == nullptr)
        return 0;
    // The drawing forgets the feature here and its destructor will not free it, so the caller
    // needs the pointer from GetFeature beforehand.
    m_features[index] = nullptr;
    --m_featureCount;
    return 1;
}

const Feature2dBase* DrawingFeatureBase::GetFeature(int position) const
{
    return m_features[NodeIndex(position)];
}

// The reference gives direct access to the node. Filling or emptying a node belongs to SetFeature
// and DeleteFeature, which adjust m_featureCount.
Feature2dBase*& DrawingFeatureBase::GetFeature(int position)
{
    return m_features[NodeIndex(position)];
}

// Starts just after the given position, or at the first node for -1. With a feature, an empty node
// and a feature, position 1 leads to 3, and 3 leads to -1. An emptied node is still a valid start,
// so a walk can delete the current feature and go on.
int DrawingFeatureBase::FindNext(int position, bool anyLayer, int layerID) const
{
    size_t index = 0;
    if (position != -1)
        index = NodeIndex(position) + 1;
    for (; index < m_features.size(); ++index) {
        const Feature2dBase* feature = m_features[index];
        if (feature != nullptr && (anyLayer || feature->GetLayerID() == layerID))
            return static_cast<int>(index + 1);
    }
    return -1;
}

int DrawingFeatureBase::GetFirstFeaturePosition() const
{
    return FindNext(-1, true, 0);
}

int DrawingFeatureBase::GetNextFeaturePosition(int position) const
{
    return FindNext(position, true, 0);
}

int DrawingFeatureBase::GetNextFeaturePosition(int layerID, int position) const
{
    return FindNext(position, false, layerID);
}

int DrawingFeatureBase::GetNextFeatureRecordID(int layerID, int& position) const
{
    const int next = FindNext(position, false, layerID);
    if (next == -1)
        return -1;
    position = next;
    // The node is known to be live, because FindNext returns only non-null ones.
    return m_features[static_cast<size_t>(next - 1)]->GetRecordID();
}

int DrawingFeatureBase::GetFeatureRecordID(int position) const
{
    const Feature2dBase* feature = m_features[NodeIndex(position)];
    return feature ? feature->GetRecordID() : -1;
}

// The callback may empty nodes but must not add features, since growing the vector would
// invalidate this loop. A 0 from it ends the walk, and the caller is not told.
void DrawingFeatureBase::EnumerateFeature(FeatureEnumerateProc proc, void* user1, void* user2) const
{
    if (proc == nullptr)
        return;
    for (const Feature2dBase* feature : m_features)
        if (feature != nullptr && proc(this, feature, user1, user2) == 0)
            return;
}

void DrawingFeatureBase::EnumerateFeature(int layerID, FeatureEnumerateProc proc, void* user1, void* user2) const
{
    if (proc == nullptr)
        return;
    // The layer test stands before the call, so the callback runs only for features on that layer.
    for (const Feature2dBase* feature : m_features)
        if (feature != nullptr && feature->GetLayerID() == layerID && proc(this, feature, user1, user2) == 0)
            return;
}

// Records.

void DrawingFeatureBase::SerializeDrawingFeature(CArchive& ar, DWORD version)
{
    // Storing does not look at the version for its own fields: it writes the id and print range
    // and no feature count, which is the layout loading expects from 0x20000 on.
    if (ar.IsStoring()) {
        ar << m_drawingID;
        ar << m_name;
        ar << m_state;
        m_gridSetting->Serialize(ar, version);
        double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
        // Get raises on a void box, so the zeros stay and are written instead.
        if (!m_printRange.IsVoid())
            m_printRange.Get(xmin, ymin, xmax, ymax);
        ar << xmin << ymin << xmax << ymax;
        return;
    }

    // Older records have no id, and the member keeps its value. At exactly 0x1003C both the id and
    // the feature count are read.
    if (version >= kVersionDrawingID)
        ar >> m_drawingID;
    ar >> m_name;
    ar >> m_state;
    // The count sits between the state bits and the grid setting, so this read cannot be moved. It
    // is kept for SerializeOldShapeFeature.
    if (version <= kVersionDrawingID)
        m_storedFeatureCount = ReadCountField(ar);
    m_gridSetting->Serialize(ar, version);
    if (version >= kVersionPrintRange) {
        double xmin = 0.0, ymin = 0.0, xmax = 0.0, ymax = 0.0;
        ar >> xmin >> ymin >> xmax >> ymax;
        // Update only enlarges a box, so the old range has to be cleared first. Stored corners
        // (10, 20) and (0, 5) are then put in order as 0, 5, 10, 20.
        m_printRange.SetVoid();
        // Corners that coincide stand for no print range (a void one is stored as zeros).
        if (gp_Pnt2d(xmin, ymin).Distance(gp_Pnt2d(xmax, ymax)) > POINT_TOLERANCE)
            m_printRange.Update(std::fmin(xmin, xmax), std::fmin(ymin, ymax), std::fmax(xmin, xmax),
                std::fmax(ymin, ymax));
    }
}

// The type code goes first because loading needs it to choose the class. The cast is there because
// one non-const Serialize serves both directions.
void DrawingFeatureBase::StoreFeatureEntry(CArchive& ar, const Feature2dBase* feature, DWORD version) const
{
    ar << static_cast<int>(feature->GetFeatureType());
    const_cast<Feature2dBase*>(feature)->Serialize(ar, version);
}

void DrawingFeatureBase::LoadFeatureEntries(CArchive& ar, DWORD version, int count)
{
    // One entry at a time: a damaged count ends in the archive's end of file.
    for (int i = 0; i < count; ++i) {
        // An entry that yields no object adds no node, so the list can end up shorter than the
        // count.
        Feature2dBase* feature = Feature2dBase::CreateObject(ar, version);
        if (feature != nullptr)
            AddFeature(feature);
    }
    // The nodes grew by doubling: a large drawing gives back what it does not fill.
    if (m_features.capacity() > m_features.size() + m_features.size() / 8)
        m_features.shrink_to_fit();
}

// The count written must equal the number of non-null nodes, or the reader loses its place. Empty
// nodes are not stored: features at positions 1 and 3 come back at 1 and 2. Loading appends to
// whatever the list already holds.
void DrawingFeatureBase::SerializeShapeFeature(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        ar << m_featureCount;
        for (const Feature2dBase* feature : m_features)
            if (feature != nullptr)
                StoreFeatureEntry(ar, feature, version);
        return;
    }
    LoadFeatureEntries(ar, version, ReadCountField(ar));
}

void DrawingFeatureBase::SerializeOldShapeFeature(CArchive& ar, DWORD version)
{
    if (ar.IsStoring()) {
        for (const Feature2dBase* feature : m_features)
            if (feature != nullptr)
                StoreFeatureEntry(ar, feature, version);
        return;
    }
    // SerializeDrawingFeature must have loaded a record of version 0x1003C or older into this
    // object first; otherwise the count is still 0 and nothing is read.
    LoadFeatureEntries(ar, version, m_storedFeatureCount);
}
