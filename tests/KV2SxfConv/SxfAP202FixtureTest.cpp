// A hand-written AP202 file reads as the records of the same drawing in feature comments.
#include "SxfFixtures.h"

#include <gtest/gtest.h>

using namespace sxftest;

// Checks the AP202 reader against one hand-written drawing in two ways. The first test drains the
// records from an in-memory session and compares them with those of the feature comment form; the
// second opens the file by path and looks at the header texts handed back through the caller's
// buffers.
TEST(SxfAP202Fixture, ReadsAsTheFeatureCommentFileOfTheSameDrawing)
{
    ASSERT_EQ(SxfFeatureCommentSession().OpenBytes(HandWrittenAP202FixtureAsFeatureComments()), 0) << PopAllMessages();
    const Content expected = Drain();
    // Guards the comparison below: two empty contents would also match.
    ASSERT_EQ(expected.assemblies.size(), 3u);

    ASSERT_EQ(SxfAP202Session().OpenBytes(HandWrittenAP202Fixture()), 0) << PopAllMessages(AP202Ops());
    EXPECT_EQ(CStringToUtf8(CString(PopAllMessages(AP202Ops()))), "") << "nothing skipped";
    // Opened again so that the records are drained from a new open, after the messages were taken.
    ASSERT_EQ(SxfAP202Session().OpenBytes(HandWrittenAP202Fixture()), 0);
    ExpectSameContent(expected, Drain(AP202Ops()));
}

TEST(SxfAP202Fixture, TheHeaderTextsComeFromFileName)
{
    QTemporaryDir dir;
    const std::string path = QDir(dir.path()).filePath("hand.p21").toStdString();
    WriteFile(path, HandWrittenAP202Fixture());
    char texts[4][kSxfHeaderTextSize];
    ASSERT_EQ(SXFopen_AP202(path.c_str(), 0, 0.00001, 1e-12, 0.0, 2, 2, texts[0], texts[1], texts[2], texts[3]), 0)
        << PopAllMessages(AP202Ops());
    EXPECT_EQ(std::string(texts[0]), Cp932("設計者")); // from \X2\ escapes
    EXPECT_EQ(std::string(texts[1]), Cp932("組織")); // left in CP932
    EXPECT_STREQ(texts[2], "Other CAD");
    EXPECT_STREQ(texts[3], "2023-06-01T09:00:00");
    SXFclose_AP202();
}
