/*
 * Holds the parts of a record that manage memory: the points and the resolved list are raw
 * pointers, null when there is nothing cached, and are freed here on replacement, on clearing and
 * on destruction. Feature2dList.h is included because deleting the list needs its complete type.
 */
#include "FeatureRecordInfo.h"

#include "Feature2dList.h"

FeatureRecordInfo::FeatureRecordInfo()
    : FeatureRecordInfo(-1, -1, -1, -1)
{
}

FeatureRecordInfo::FeatureRecordInfo(int drawingID, int layerID, int position, int featureNo)
    : m_drawingID(drawingID),
      m_layerID(layerID),
      m_position(position),
      m_deleted(0),
      m_selected(0),
      m_points(nullptr),
      m_resolved(nullptr),
      m_featureNo(featureNo)
{
}

FeatureRecordInfo::~FeatureRecordInfo()
{
    ClearPoints();
    ClearResolveFeatureList();
}

void FeatureRecordInfo::GetPoints(TColgp_SequenceOfPnt2d& points) const
{
    if (m_points == nullptr)
        points.Clear();
    else
        points = *m_points;
}

void FeatureRecordInfo::SetPoints(const TColgp_SequenceOfPnt2d& points)
{
    if (points.IsEmpty()) {
        ClearPoints();
        return;
    }
    // The first points allocate a sequence; later ones are assigned into it, so the pointer given
    // out by GetPoints stays the same until the points are cleared.
    if (m_points == nullptr)
        m_points = new TColgp_SequenceOfPnt2d(points);
    else
        *m_points = points;
}

void FeatureRecordInfo::ClearPoints()
{
    delete m_points;
    m_points = nullptr;
}

void FeatureRecordInfo::SetResolveFeatureList(Feature2dList* list)
{
    // Without this test, handing back the list already held would delete it and then store the
    // dangling pointer.
    if (list == m_resolved)
        return;
    delete m_resolved;
    m_resolved = list;
}

void FeatureRecordInfo::ClearResolveFeatureList()
{
    delete m_resolved;
    m_resolved = nullptr;
}
