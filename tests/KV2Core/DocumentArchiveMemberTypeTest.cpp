// Drawings saved by the program with one member or edge record swapped for a record of a kind
// its owner never holds: the file is refused, and nothing of the swapped record is kept.
#include "DocumentArchiveTestUtil.h"
#include "fuzz/DocumentArchiveFuzz.h"

#include "Hatch2dFeature.h"
#include "HatchPatternTable.h"
#include "Image2dFeature.h"
#include "RegionTestUtil.h"
#include "ShapeHatchPattern.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <utility>

using archivetest::Bytes;

// The sanitiser's leak check, when the tests run under it.
extern "C" int __lsan_do_recoverable_leak_check() __attribute__((weak));

namespace {

// The type code and the record, as an owner stores its member.
Bytes MemberRecord(const Feature2dBase& feature)
{
    // The bytes have to equal what the owner wrote into the saved file, because Swapped finds the
    // record by comparing bytes. That is why the type code goes first and the version is the
    // current 0x20000.
    return kv2test::StoreBytes([&](CArchive& ar) {
        ar << static_cast<int32_t>(feature.GetFeatureType());
        const_cast<Feature2dBase&>(feature).Serialize(ar, 0x20000);
    });
}

// The record with its only occurrence in the bytes replaced.
Bytes Swapped(const Bytes& bytes, const Bytes& record, const Bytes& replacement)
{
    // A record that occurred twice would leave open which owner gets damaged, so a second match
    // fails the test.
    const auto at = std::search(bytes.begin(), bytes.end(), record.begin(), record.end());
    EXPECT_NE(at, bytes.end());
    EXPECT_EQ(std::search(at + 1, bytes.end(), record.begin(), record.end()), bytes.end());
    if (at == bytes.end())
        return bytes;
    Bytes swapped(bytes.begin(), at);
    swapped.insert(swapped.end(), replacement.begin(), replacement.end());
    swapped.insert(swapped.end(), at + static_cast<long>(record.size()), bytes.end());
    return swapped;
}

} // namespace

TEST(DocumentArchiveMemberTypes, AnImageAmongMembersOrEdgesIsRefusedWithoutALeak)
{
    doctest::DocumentProbe doc;
    const DrawingFeatureBase* paper = doc.GetPaperFeature();
    // The coordinates of the members differ from one another and from the rest of the document,
    // which makes each member's record unique in the saved bytes.
    const Line2dFeature inGroup = grouptest::Line(111, 222, 333, 444);
    const DrawGroup2dFeature group = grouptest::Group("G", {&inGroup});
    const int groupID = doc.AddFeature(&group, paper, 0);
    ASSERT_GT(groupID, 0);
    const Line2dFeature inDefine = grouptest::Line(555, 666, 777, 888);
    const DrawComponent2dFeatureDefine define = grouptest::Define("D", {&inDefine});
    const long defineID = doc.AddDrawComponentDefine(&define);
    ASSERT_NE(defineID, -1);
    Hatch2dFeature hatch;
    const Region2dFeature square = regiontest::Square(1000, 1000, 37);
    ASSERT_EQ(hatch.SetOuterRegion(&square), 1);
    const int hatchID = doc.AddFeature(&hatch, paper, 0);
    ASSERT_GT(hatchID, 0);

    ShapeHatchPattern pattern;
    pattern.SetPatternName("S");
    const Line2dFeature inPattern = grouptest::Line(0.25, 0.5, 0.75, 0.125);
    ASSERT_NE(pattern.AddFeature(&inPattern), -1);
    const LONG patternID = doc.AddHatchPattern(&pattern);
    ASSERT_NE(patternID, -1);

    // The members are taken from the document's stored objects and not from the locals above,
    // since the records searched for must be those the save writes.
    const auto* shapes = dynamic_cast<const ShapeHatchPattern*>(doc.GetHatchPatternTable()->GetHatchPattern(patternID));
    ASSERT_NE(shapes, nullptr);
    const std::pair<std::string, const Feature2dBase*> members[] = {
        {"pattern shape", shapes->GetFeature(0)},
        {"group member", dynamic_cast<const DrawGroup2dFeature*>(doc.GetFeature(groupID))->GetFeature(0)},
        {"definition member", doc.GetComponentDefineTable()->GetComponentDefine(defineID)->GetFeature(0)},
        {"region edge", dynamic_cast<const Hatch2dFeature*>(doc.GetFeature(hatchID))->GetOuterRegion().GetFeature(0)},
    };
    const Bytes saved = archivetest::Save(doc, nullptr);
    // The undamaged file has to load, or a refusal further down would say nothing about the
    // swapped record.
    ASSERT_EQ(kv2fuzz::LoadDocumentArchive(saved.data(), saved.size()), kv2fuzz::Loaded);

    // An image record whose picture loads.
    Image2dFeature image;
    // The image is complete and has a real picture, so that the refusal comes from its kind and
    // not from a record that cannot be read.
    image.SetPoint(gp_Pnt2d(0, 0));
    image.SetWidth(30);
    image.SetHeight(20);
    const std::unique_ptr<Gdiplus::Bitmap> picture = imagetest::Pattern(64, 48);
    image.SetImage(picture.get());
    const Bytes imageRecord = MemberRecord(image);
    // Locals are destroyed in reverse order, so picture goes before image. Clearing it here leaves
    // image without a reference to it by then.
    image.SetImage(nullptr);

    for (const auto& [name, member] : members) {
        SCOPED_TRACE(name);
        const Bytes damaged = Swapped(saved, MemberRecord(*member), imageRecord);
        // Equal bytes would mean that nothing was swapped.
        ASSERT_NE(damaged, saved);
        EXPECT_EQ(kv2fuzz::LoadDocumentArchive(damaged.data(), damaged.size()), kv2fuzz::Refused);
    }
    // The weak symbol has a null address when the leak checker is not linked in, so it is tested
    // before the call. A result other than 0 means leaks were found, such as a swapped-in image
    // that the refused load did not free.
    if (__lsan_do_recoverable_leak_check)
        EXPECT_EQ(__lsan_do_recoverable_leak_check(), 0);
}
