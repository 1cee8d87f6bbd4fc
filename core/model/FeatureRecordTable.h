// The document's table of feature records, which also issues the feature numbers.
#pragma once

#include "FeatureRecordInfo.h"
#include "Mfc.h"

#include <memory>
#include <vector>

class Feature2dList;

/// Owns one record per feature that the document has held since it was last emptied, and
/// issues feature numbers from 1 upward, never twice until the table is cleared. A record id
/// is the 1-based index of a record in the order of adding: it keeps naming the same record
/// until RemoveAll, also after the record is deleted. A record id of 0, or one never issued,
/// raises CInvalidArgException.
class FeatureRecordTable : public CObject {
    DECLARE_DYNCREATE(FeatureRecordTable)
public:
    FeatureRecordTable();
    ~FeatureRecordTable() override;
    FeatureRecordTable(const FeatureRecordTable&) = delete;
    FeatureRecordTable& operator=(const FeatureRecordTable&) = delete;

    /// Adds a record with a new feature number (passed out); -1 once the numbers are
    /// exhausted, with nothing added.
    int AddRecord(int drawingID, int layerID, int position, int& featureNo);
    /// Adds a record that keeps a stored feature number; duplicates are not checked.
    int AddRecordWithFeatureNo(int drawingID, int layerID, int position, int featureNo);
    /// Refills a record and clears its deleted flag; the selected flag is not touched.
    int RestoreRecord(int recordID, int drawingID, int layerID, int position, int featureNo);
    int SetRecordLayerID(int recordID, int layerID);
    /// Takes the list over, deleting the old one.
    int SetResolveFeatureList(int recordID, Feature2dList* list);
    void SetRecordBox(int recordID, const Bnd_Box2d& box);
    /// Copies the points in; a null pointer clears them.
    void SetRecordPoints(int recordID, const TColgp_SequenceOfPnt2d* points);
    /// Marks the record deleted: layer id and position -1, display data and selection
    /// cleared; the drawing id and feature number stay for RestoreRecord.
    int DeleteRecord(int recordID);
    /// 0 for a deleted record (nothing changes); otherwise sets the flag and returns 1.
    int SetRecordSelect(int recordID, int selected);
    /// Destroys every record; numbering starts again at 1.
    void RemoveAll();

    FeatureRecordInfo* GetRecord(int recordID);
    const FeatureRecordInfo* GetRecord(int recordID) const;
    /// The number of records; the record ids are 1 to this count.
    int GetRecordCount() const { return static_cast<int>(m_count); }
    int GetHighestFeatureNo() const { return m_highestFeatureNo; }
    int GetNextFeatureNo() const { return m_nextFeatureNo; }

private:
    int AppendRecord(int drawingID, int layerID, int position, int featureNo);
    void NoteIssuedNumber(int featureNo);

    // The records live in blocks of kBlockSize, in the order of adding: no record ever moves,
    // and none costs an allocation of its own.
    static constexpr size_t kBlockSize = 1024;
    std::vector<std::unique_ptr<FeatureRecordInfo[]>> m_blocks;
    size_t m_count = 0;
    int m_highestFeatureNo;
    int m_nextFeatureNo;
};
