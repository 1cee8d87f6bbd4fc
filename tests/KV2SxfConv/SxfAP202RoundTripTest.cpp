// Every record kind written through the AP202 operations and read back field by field, also
// from a file whose instances stand in another order.
#include "SxfTestUtil.h"

#include "Part21Reader.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <map>

using namespace sxftest;

namespace {

// Writes sample contents through the AP202 operations, reads them back and compares the result
// with what was written. WrittenAP202 turns a Content into file bytes and ReadAP202 turns bytes
// into a Content, so a test can change the text in between: reverse, rotate, renumber or add
// instances. The time stamp is fixed before a write and released after it. Reading from bytes goes
// through the shared AP202 session, which has to be opened before Drain takes its records.
std::string WrittenAP202(const Content& content, const std::string& path)
{
    SxfSession::SetTimeStampForTesting("2024-01-31T12:34:56");
    EXPECT_EQ(OpenForWriting(path, nullptr, AP202Ops()), 0) << PopAllMessages(AP202Ops());
    WriteContent(content, AP202Ops());
    EXPECT_EQ(SXFclose_AP202(), 0) << PopAllMessages(AP202Ops());
    SxfSession::SetTimeStampForTesting(nullptr);
    return ReadFile(path);
}

// A refused file fails the test without stopping it: the caller gets an empty Content and its
// comparison still runs.
Content ReadAP202(const std::string& bytes)
{
    if (SxfAP202Session().OpenBytes(bytes) != 0) {
        ADD_FAILURE() << PopAllMessages(AP202Ops());
        return Content();
    }
    return Drain(AP202Ops());
}

// The data lines "#n=...;" of a written file (one instance a line).
std::vector<std::string> DataLines(const std::string& file, std::string& head, std::string& tail)
{
    // 7 is the length of "DATA;" with its line break, so data is the offset of the first instance
    // and head ends with the section's opening line.
    const size_t data = file.find("DATA;\r\n") + 7;
    // Searched from the back, because the header section closes with the same word.
    const size_t end = file.rfind("ENDSEC;");
    head = file.substr(0, data);
    tail = file.substr(end);
    std::vector<std::string> lines;
    // Each piece keeps its line break, so head, the lines in another order and tail can be joined
    // as they are.
    for (size_t at = data; at < end;) {
        const size_t next = file.find("\r\n", at) + 2;
        lines.push_back(file.substr(at, next - at));
        at = next;
    }
    return lines;
}

// The parameter is the length handed to MixedText for the sample's text.
class SxfAP202RoundTrip : public ::testing::TestWithParam<size_t> {
protected:
    std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    QTemporaryDir dir;
};

} // namespace

TEST_P(SxfAP202RoundTrip, EveryRecordKindReadsBackFieldByField)
{
    const std::string text = MixedText(GetParam());
    const Content written = SampleOfEveryKind(text);
    const std::string path = Path("every.p21");
    WrittenAP202(written, path);
    ASSERT_EQ(OpenForReading(path, nullptr, AP202Ops()), 0) << PopAllMessages(AP202Ops());
    EXPECT_EQ(PopAllMessages(AP202Ops()), "") << "nothing skipped";
    ASSERT_EQ(OpenForReading(path, nullptr, AP202Ops()), 0);
    ExpectSameContent(written, Drain(AP202Ops()));
}

INSTANTIATE_TEST_SUITE_P(TextLengths, SxfAP202RoundTrip, ::testing::Values(size_t(0), size_t(1), size_t(256)));

TEST(SxfAP202Order, InstancesInAnyOrderAndNumberingReadTheSame)
{
    QTemporaryDir dir;
    const Content written = SampleOfEveryKind(MixedText(40));
    const std::string file = WrittenAP202(written, QDir(dir.path()).filePath("order.p21").toStdString());
    std::string head, tail;
    std::vector<std::string> lines = DataLines(file, head, tail);
    ASSERT_GT(lines.size(), 100u);

    // Reversed: every reference now points forward.
    std::string reversed = head;
    for (auto it = lines.rbegin(); it != lines.rend(); ++it)
        reversed += *it;
    ExpectSameContent(written, ReadAP202(reversed + tail));

    // Shuffled and renumbered so that names fall as the file goes on (#n becomes #(5000 - n)).
    std::string renumbered = head;
    std::vector<std::string> shuffled = lines;
    // Rotated by a third: of 300 lines, those at 100 to 299 come first, then 0 to 99.
    std::rotate(shuffled.begin(), shuffled.begin() + static_cast<long>(shuffled.size() / 3), shuffled.end());
    for (const std::string& line : shuffled) {
        std::string out;
        // A '#' is taken as the start of an instance name even inside quotes, so the sample's
        // texts must not hold one; std::stol throws when no digits follow.
        for (size_t i = 0; i < line.size(); ++i) {
            if (line[i] != '#') {
                out += line[i];
                continue;
            }
            size_t j = i + 1;
            while (j < line.size() && line[j] >= '0' && line[j] <= '9')
                ++j;
            // #12 becomes #4988. The written names must stay below 5000, or the new ones would be
            // zero or negative.
            out += "#" + std::to_string(5000 - std::stol(line.substr(i + 1, j - i - 1)));
            // The loop's own increment then lands on the first character after the digits.
            i = j - 1;
        }
        renumbered += out;
    }
    // Codes count by the order of instance names, and the sample has one entry a table where
    // that order could tell; entries coded by value (the widths) come in the new name order.
    Content expected = SampleOfEveryKind(MixedText(40));
    Content read = ReadAP202(renumbered + tail);
    // Sorting both sides by code takes the order of entries out of the comparison, while their
    // codes and values still have to match.
    for (Content* c : {&expected, &read})
        for (auto& table : c->tables)
            std::stable_sort(table.begin(), table.end(), [](const TableEntry& x, const TableEntry& y) { return x.code < y.code; });
    ExpectSameContent(expected, read);
}

TEST(SxfAP202Order, AnInstanceNeverReferredToIsSkippedWithAMessage)
{
    QTemporaryDir dir;
    const Content written = SampleOfEveryKind("x");
    std::string file = WrittenAP202(written, QDir(dir.path()).filePath("stray.p21").toStdString());
    // The strays go in as the first data lines, under names that must not clash with those the
    // writer gave out.
    file.insert(file.find("DATA;\r\n") + 7, "#90001=CARTESIAN_POINT('',(1.,2.));\r\n#90002=TOOL_PATH('x');\r\n");
    ASSERT_EQ(SxfAP202Session().OpenBytes(file), 0) << PopAllMessages(AP202Ops());
    const std::string messages = PopAllMessages(AP202Ops());
    EXPECT_NE(messages.find("#90001 CARTESIAN_POINT"), std::string::npos) << CStringToUtf8(CString(messages));
    EXPECT_NE(messages.find("#90002 TOOL_PATH"), std::string::npos) << CStringToUtf8(CString(messages));
    EXPECT_NE(messages.find("SXFopen_AP202 9 "), std::string::npos);
    ASSERT_EQ(SxfAP202Session().OpenBytes(file), 0);
    ExpectSameContent(written, Drain(AP202Ops()));
}
