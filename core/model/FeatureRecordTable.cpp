/*
 * Stores records in fixed-size blocks and hands out ids that are positions in them plus one. Both
 * ways of adding go through AppendRecord and then update two counters, the highest number seen and
 * the next to issue. The next number stays above the highest until both reach INT_MAX, where
 * issuing ends. Deleting only marks and empties a record, so ids after it do not shift, and
 * RestoreRecord can fill the same slot again.
 */
#include "FeatureRecordTable.h"

#include "Feature2dList.h"

#include <climits>

IMPLEMENT_DYNCREATE(FeatureRecordTable, CObject)

namespace {

// The numbers end here; the counters stop at it instead of overflowing.
constexpr int kLastFeatureNo = INT_MAX;

int Following(int featureNo)
{
    return featureNo < kLastFeatureNo ? featureNo + 1 : kLastFeatureNo;
}

} // namespace

FeatureRecordTable::FeatureRecordTable()
    : m_highestFeatureNo(0), m_nextFeatureNo(1)
{
}

FeatureRecordTable::~FeatureRecordTable()
{
    RemoveAll();
}

FeatureRecordInfo* FeatureRecordTable::GetRecord(int recordID)
{
    if (recordID < 1 || recordID > GetRecordCount())
        AfxThrowInvalidArgException();
    // Id 1 is block 0, slot 0; id 1024 is block 0, slot 1023; id 1025 is block 1, slot 0.
    const size_t index = static_cast<size_t>(recordID - 1);
    return &m_blocks[index / kBlockSize][index % kBlockSize];
}

const FeatureRecordInfo* FeatureRecordTable::GetRecord(int recordID) const
{
    return const_cast<FeatureRecordTable*>(this)->GetRecord(recordID);
}

int FeatureRecordTable::AppendRecord(int drawingID, int layerID, int position, int featureNo)
{
    // Ids are ints, so the count may not pass INT_MAX.
    if (GetRecordCount() == INT_MAX)
        return -1;
    // True when every block is full, also at the start with 0 records and 0 blocks. With 1024
    // records and one block, a second block is added.
    if (m_count == m_blocks.size() * kBlockSize)
        m_blocks.push_back(std::make_unique<FeatureRecordInfo[]>(kBlockSize));
    // The slot is still as default-constructed, neither deleted nor selected and with no display
    // data, so only the four values need setting.
    FeatureRecordInfo& record = m_blocks[m_count / kBlockSize][m_count % kBlockSize];
    record.SetDrawingFeatureID(drawingID);
    record.SetLayerID(layerID);
    record.SetPosition(position);
    record.SetFeatureNo(featureNo);
    ++m_count;
    return GetRecordCount();
}

void FeatureRecordTable::NoteIssuedNumber(int featureNo)
{
    if (featureNo > m_highestFeatureNo)
        m_highestFeatureNo = featureNo;
}

int FeatureRecordTable::AddRecord(int drawingID, int layerID, int position, int& featureNo)
{
    // The highest number is tested rather than the next one: a next number of INT_MAX may still be
    // waiting for its single use, and only the highest shows that it has been used.
    if (m_highestFeatureNo == kLastFeatureNo)
        return -1;
    const int number = m_nextFeatureNo;
    const int recordID = AppendRecord(drawingID, layerID, position, number);
    if (recordID == -1)
        return -1;
    // The counters move only after the append has succeeded, so a refused record uses up no
    // number.
    m_nextFeatureNo = Following(number);
    NoteIssuedNumber(number);
    featureNo = number;
    return recordID;
}

int FeatureRecordTable::AddRecordWithFeatureNo(int drawingID, int layerID, int position, int featureNo)
{
    const int recordID = AppendRecord(drawingID, layerID, position, featureNo);
    if (recordID == -1)
        return -1;
    NoteIssuedNumber(featureNo);
    // Keeps later numbers clear of the stored one: with 5 next, a stored 7 makes the next 8, while
    // a stored 3 leaves it at 5.
    if (featureNo >= m_nextFeatureNo)
        m_nextFeatureNo = Following(featureNo);
    return recordID;
}

int FeatureRecordTable::RestoreRecord(int recordID, int drawingID, int layerID, int position, int featureNo)
{
    FeatureRecordInfo* record = GetRecord(recordID);
    record->SetDrawingFeatureID(drawingID);
    record->SetLayerID(layerID);
    record->SetPosition(position);
    record->SetFeatureNo(featureNo);
    record->SetDelete(0);
    return 1;
}

int FeatureRecordTable::SetRecordLayerID(int recordID, int layerID)
{
    GetRecord(recordID)->SetLayerID(layerID);
    return 1;
}

int FeatureRecordTable::SetResolveFeatureList(int recordID, Feature2dList* list)
{
    GetRecord(recordID)->SetResolveFeatureList(list);
    return 1;
}

void FeatureRecordTable::SetRecordBox(int recordID, const Bnd_Box2d& box)
{
    GetRecord(recordID)->SetBox(box);
}

void FeatureRecordTable::SetRecordPoints(int recordID, const TColgp_SequenceOfPnt2d* points)
{
    FeatureRecordInfo* record = GetRecord(recordID);
    if (points == nullptr)
        record->ClearPoints();
    else
        record->SetPoints(*points);
}

int FeatureRecordTable::DeleteRecord(int recordID)
{
    FeatureRecordInfo* record = GetRecord(recordID);
    record->SetDelete(1);
    record->SetLayerID(-1);
    record->SetPosition(-1);
    record->ClearBox();
    record->ClearPoints();
    // Frees the resolved list, so pointers to it obtained earlier are invalid from here on.
    record->ClearResolveFeatureList();
    record->SetSelect(0);
    return 1;
}

int FeatureRecordTable::SetRecordSelect(int recordID, int selected)
{
    FeatureRecordInfo* record = GetRecord(recordID);
    if (record->IsDeleted())
        return 0;
    record->SetSelect(selected);
    return 1;
}

void FeatureRecordTable::RemoveAll()
{
    // Destroying the blocks destroys the records with their points and lists, so record pointers
    // held elsewhere dangle. The count must return to 0 with them, since AppendRecord compares it
    // with the block capacity.
    m_blocks.clear();
    m_count = 0;
    m_highestFeatureNo = 0;
    m_nextFeatureNo = 1;
}
