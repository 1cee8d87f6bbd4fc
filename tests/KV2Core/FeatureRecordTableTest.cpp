/*
 * Checks the table that gives each feature record an id and a feature number, the single record,
 * and the lists of record ids per layer. Ids count up from 1 in the order of adding and address
 * the record in later calls, while feature numbers are a separate series that may be preset and
 * can run out. Deleting a record blanks it but keeps its id, so that it can be restored in place.
 * The layer lists are set up with the layer ids first and only then accept record ids.
 */
#include "Feature2dList.h"
#include "FeatureRecordLayerList.h"
#include "FeatureRecordTable.h"
#include "Line2dFeature.h"
#include "MfcTestUtil.h"

#include <gtest/gtest.h>

#include <climits>
#include <functional>

namespace {

// Returns the issued feature number, not the record id, or -1 if the table refuses. The odd start
// value would show up if a record were added without its number being written.
int AddNew(FeatureRecordTable& table, int drawingID = 0, int layerID = 1, int position = 1)
{
    int number = -99;
    const int id = table.AddRecord(drawingID, layerID, position, number);
    return id == -1 ? -1 : number;
}

} // namespace

// Id and number agree here only because both series start at 1 and no number has been preset.
TEST(FeatureRecordTable, IssuesNumbersFromOneAndIdsInOrder)
{
    FeatureRecordTable table;
    int first = 0;
    int second = 0;
    EXPECT_EQ(table.AddRecord(0, 1, 1, first), 1);
    EXPECT_EQ(table.AddRecord(0, 1, 2, second), 2);
    EXPECT_EQ(first, 1);
    EXPECT_EQ(second, 2);
    EXPECT_EQ(table.GetRecord(2)->GetFeatureNo(), 2);
    EXPECT_EQ(table.GetRecord(2)->GetPosition(), 2);
    EXPECT_TRUE(table.GetRecord(1)->GetBox().IsVoid());
    EXPECT_EQ(table.GetRecord(1)->GetPoints(), nullptr);
}

TEST(FeatureRecordTable, KeptNumbersMoveTheNextNumberOnlyForward)
{
    FeatureRecordTable table;
    EXPECT_EQ(table.AddRecordWithFeatureNo(0, 1, 1, 500), 1);
    // A preset number above the highest one pulls the series along: after 500 comes 501, although
    // this is only record 2.
    EXPECT_EQ(AddNew(table), 501);
    table.AddRecordWithFeatureNo(0, 1, 3, 7);
    // The lower number 7 is stored but does not pull the series back, which would issue 501 a
    // second time.
    EXPECT_EQ(table.GetHighestFeatureNo(), 501);
    EXPECT_EQ(AddNew(table), 502);
    // Duplicates are not checked.
    EXPECT_EQ(table.AddRecordWithFeatureNo(0, 1, 5, 7), 5);
}

TEST(FeatureRecordTable, NumbersAreExhaustedAtTheLargestInt)
{
    FeatureRecordTable table;
    table.AddRecordWithFeatureNo(0, 1, 1, INT_MAX);
    EXPECT_EQ(table.GetNextFeatureNo(), INT_MAX); // saturated, not wrapped
    int number = -5;
    // A refused record leaves the number argument as it was, and asking twice shows that the
    // refusal itself changes nothing.
    EXPECT_EQ(table.AddRecord(0, 1, 2, number), -1);
    EXPECT_EQ(table.AddRecord(0, 1, 2, number), -1);
    EXPECT_EQ(number, -5);
    EXPECT_EQ(table.GetRecordCount(), 1);

    // Emptying the table also restarts the numbers, so an exhausted table can be used again.
    table.RemoveAll();
    EXPECT_EQ(table.GetRecordCount(), 0);
    EXPECT_EQ(AddNew(table), 1);
}

TEST(FeatureRecordTable, TheLastNumberIsIssuedOnceWithoutOverflow)
{
    FeatureRecordTable table;
    table.AddRecordWithFeatureNo(0, 1, 1, INT_MAX - 1);
    EXPECT_EQ(AddNew(table), INT_MAX);
    // The next number reads INT_MAX both before and after that number is issued, so the value
    // alone does not tell whether one is left. Only the -1 from AddRecord does.
    EXPECT_EQ(table.GetNextFeatureNo(), INT_MAX);
    EXPECT_EQ(AddNew(table), -1);
}

TEST(FeatureRecordTable, DeletedRecordKeepsDrawingAndNumberOnly)
{
    FeatureRecordTable table;
    const int id = table.AddRecordWithFeatureNo(4, 9, 3, 77);
    Bnd_Box2d box;
    box.Update(0, 0, 1, 1);
    table.SetRecordBox(id, box);
    TColgp_SequenceOfPnt2d points;
    points.Append(gp_Pnt2d(1, 2));
    table.SetRecordPoints(id, &points);
    table.SetResolveFeatureList(id, new Feature2dList);
    // Any non-zero selection value is stored as 1.
    EXPECT_EQ(table.SetRecordSelect(id, 5), 1);
    EXPECT_EQ(table.GetRecord(id)->IsSelected(), 1);

    EXPECT_EQ(table.DeleteRecord(id), 1);
    // The same pointer is read again after the restore below, which shows that deleting and
    // restoring change the record in place.
    const FeatureRecordInfo* record = table.GetRecord(id);
    EXPECT_EQ(record->IsDeleted(), 1);
    EXPECT_EQ(record->GetDrawingFeatureID(), 4);
    EXPECT_EQ(record->GetFeatureNo(), 77);
    EXPECT_EQ(record->GetLayerID(), -1);
    EXPECT_EQ(record->GetPosition(), -1);
    EXPECT_TRUE(record->GetBox().IsVoid());
    EXPECT_EQ(record->GetPoints(), nullptr);
    EXPECT_EQ(record->GetResolveFeatureList(), nullptr);
    EXPECT_EQ(record->IsSelected(), 0);

    // A deleted record cannot be selected: the call reports 0 and leaves the state alone.
    EXPECT_EQ(table.SetRecordSelect(id, 1), 0);
    EXPECT_EQ(record->IsSelected(), 0);

    // Layer and position were wiped by the deletion, so the caller has to supply them again. They
    // may differ from the old ones, here layer 2 and position 8 instead of 9 and 3.
    EXPECT_EQ(table.RestoreRecord(id, 4, 2, 8, 77), 1);
    EXPECT_EQ(record->IsDeleted(), 0);
    EXPECT_EQ(record->GetLayerID(), 2);
    EXPECT_EQ(record->GetPosition(), 8);
    EXPECT_EQ(table.SetRecordSelect(id, 1), 1);
}

TEST(FeatureRecordTable, RecordIdsOutsideTheIssuedOnesRaise)
{
    FeatureRecordTable table;
    AddNew(table);
    AddNew(table);
    const Bnd_Box2d box;
    // Each operation that takes a record id is tried with the same bad ids.
    const std::function<void(int)> operations[] = {
        [&](int id) { table.GetRecord(id); },
        [&](int id) { table.RestoreRecord(id, 0, 1, 1, 1); },
        [&](int id) { table.SetRecordLayerID(id, 3); },
        [&](int id) { table.SetResolveFeatureList(id, nullptr); },
        [&](int id) { table.SetRecordBox(id, box); },
        [&](int id) { table.SetRecordPoints(id, nullptr); },
        [&](int id) { table.DeleteRecord(id); },
        [&](int id) { table.SetRecordSelect(id, 1); },
    };
    // Two records were issued, so 1 and 2 are valid. 0 and 3 lie directly outside that range, and
    // -1 is what AddRecord returns on failure.
    for (const auto& operation : operations)
        for (int id : {0, 3, -1}) {
            SCOPED_TRACE(id);
            EXPECT_MFC_THROW(operation(id), CInvalidArgException);
        }
    EXPECT_EQ(table.GetRecord(2)->IsDeleted(), 0);
}

TEST(FeatureRecordInfo, OwnsItsPointsAndResolvedFeatures)
{
    FeatureRecordInfo record(1, 2, 3, 4);
    EXPECT_EQ(record.GetFeatureNo(), 4);
    TColgp_SequenceOfPnt2d points;
    // A record without points gives an empty sequence through this overload, while the pointer
    // form returns null.
    record.GetPoints(points);
    EXPECT_TRUE(points.IsEmpty());

    points.Append(gp_Pnt2d(1, 1));
    points.Append(gp_Pnt2d(2, 3));
    record.SetPoints(points);
    // Clearing the caller's sequence must not affect the record, which holds its own copy.
    points.Clear();
    record.GetPoints(points);
    ASSERT_EQ(points.Length(), 2);
    EXPECT_DOUBLE_EQ(points.Value(2).Y(), 3.0);
    // Storing an empty sequence is the same as having no points: the pointer goes back to null.
    record.SetPoints(TColgp_SequenceOfPnt2d());
    EXPECT_EQ(record.GetPoints(), nullptr);

    auto* list = new Feature2dList;
    list->AddFeature(new Line2dFeature, 0);
    record.SetResolveFeatureList(list);
    // The setter deletes the list it replaces. Without a check for the same pointer it would free
    // this one and then keep a dangling pointer to it.
    record.SetResolveFeatureList(list); // taking the same list again keeps it
    EXPECT_EQ(record.GetResolveFeatureList(), list);
    record.SetResolveFeatureList(new Feature2dList); // deletes the first list
}

TEST(FeatureRecordLayerList, ListsRecordIdsPerLayer)
{
    FeatureRecordLayerList lists;
    CDWordArray layers;
    layers.Add(3);
    layers.Add(5);
    lists.SetLayerIDList(layers);
    ASSERT_EQ(lists.GetLayerCount(), 2);
    EXPECT_EQ(lists.GetLayerID(1), 5);

    // Layer 4 was not listed, so the id is dropped and 0 returned. Adding a record does not create
    // a layer.
    EXPECT_EQ(lists.AddFeatureRecordID(4, 1), 0);
    EXPECT_EQ(lists.AddFeatureRecordID(5, 10), 1);
    EXPECT_EQ(lists.AddFeatureRecordID(5, 11), 1);
    EXPECT_EQ(lists.IsExistFeatureRecordID(5, 11), 1);
    EXPECT_EQ(lists.IsExistFeatureRecordID(3, 11), 0);
    EXPECT_EQ(lists.IsExistFeatureRecordID(4, 11), 0);
    EXPECT_EQ(lists.IsExistLayerID(3), 1);
    EXPECT_EQ(lists.IsExistLayerID(4), 0);
    // Looking up an unknown layer id gives null, whereas an index out of range raises, as checked
    // further down.
    EXPECT_EQ(lists.GetFeatureRecordIDListByLayer(4), nullptr);
    const CDWordArray* ids = lists.GetFeatureRecordIDListByLayer(5);
    ASSERT_NE(ids, nullptr);
    ASSERT_EQ(ids->GetSize(), 2);
    EXPECT_EQ(ids->GetAt(0), 10u);
    EXPECT_EQ(lists.GetFeatureRecordIDList(0)->GetSize(), 0);

    // A duplicate layer gets a list of its own, but records go to the first.
    lists.AddLayerID(3);
    lists.AddFeatureRecordID(3, 7);
    // The layers are now 3, 5, 3. Lookup by layer id stops at the first match, so the list at
    // index 2 stays empty.
    EXPECT_EQ(lists.GetFeatureRecordIDList(0)->GetSize(), 1);
    EXPECT_EQ(lists.GetFeatureRecordIDList(2)->GetSize(), 0);

    EXPECT_MFC_THROW(lists.GetLayerID(3), CInvalidArgException);
    EXPECT_MFC_THROW(lists.GetFeatureRecordIDList(-1), CInvalidArgException);

    // An empty layer list drops the layers together with their record ids.
    lists.SetLayerIDList(CDWordArray());
    EXPECT_EQ(lists.GetLayerCount(), 0);
    EXPECT_EQ(lists.IsExistLayerID(3), 0);
    EXPECT_EQ(lists.AddFeatureRecordID(3, 8), 0);
}

TEST(FeatureRecordLayerList, ListingAgainGrowsNoArray)
{
    FeatureRecordLayerList lists;
    CDWordArray layers;
    layers.Add(3);
    layers.Add(5);
    lists.SetLayerIDList(layers);
    for (int i = 1; i <= 1000; ++i)
        lists.AddFeatureRecordID(5, i);
    lists.AddFeatureRecordID(3, 1001);

    // Listed again, in another order: each layer's ids go where the same layer's went before,
    // and no array is moved while they come in, however many.
    CDWordArray reordered;
    reordered.Add(5);
    reordered.Add(3);
    lists.SetLayerIDList(reordered);
    ASSERT_EQ(lists.GetLayerCount(), 2);
    // Listing the layers again empties their lists but keeps the memory they had.
    EXPECT_EQ(lists.GetFeatureRecordIDList(0)->GetSize(), 0);
    EXPECT_EQ(lists.GetFeatureRecordIDList(1)->GetSize(), 0);
    lists.AddFeatureRecordID(5, 1);
    // Read once the first id is in. Any growth during the remaining 999 would move the buffer and
    // change this address.
    const DWORD* storage = lists.GetFeatureRecordIDListByLayer(5)->GetData();
    for (int i = 2; i <= 1000; ++i) {
        lists.AddFeatureRecordID(5, i);
        ASSERT_EQ(lists.GetFeatureRecordIDListByLayer(5)->GetData(), storage) << i;
    }
    // Layer 5 now stands at index 0. Its buffer has to follow the layer id and not the index, or
    // it would get the small one of layer 3.
    EXPECT_EQ(lists.GetFeatureRecordIDList(0)->GetAt(999), 1000u);
    EXPECT_EQ(lists.GetFeatureRecordIDList(1)->GetSize(), 0);
    EXPECT_EQ(lists.GetLayerID(1), 3);
}
