// Every record kind written through the feature-comment operations, read back and compared
// field by field.
#include "SxfTestUtil.h"

#include <QDir>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace sxftest;

namespace {

// The parameter is the length in bytes of the text put into every free text field of the sample.
class SxfRoundTrip : public ::testing::TestWithParam<size_t> {
protected:
    std::string Path(const char* name) const { return QDir(dir.path()).filePath(name).toStdString(); }
    QTemporaryDir dir;
};

} // namespace

TEST_P(SxfRoundTrip, EveryRecordKindReadsBackFieldByField)
{
    const std::string text = MixedText(GetParam());
    // Guards the helper itself: if MixedText fell short, the run with 256 would no longer test the
    // longest text.
    ASSERT_EQ(text.size(), GetParam());
    const Content written = SampleOfEveryKind(text);
    const std::string path = Path("every.sfc");
    ASSERT_EQ(OpenForWriting(path), 0) << PopAllMessages();
    WriteContent(written);
    // The file is written at the close, and the session has to leave the writing state before the
    // same path can be opened for reading.
    ASSERT_EQ(SXFclose_part21(), 0) << PopAllMessages();

    ASSERT_EQ(OpenForReading(path), 0) << PopAllMessages();
    const Content read = Drain();
    ExpectSameContent(written, read);
}

// The lengths are the edges: an empty text, a single byte, and 256 bytes, the longest a field
// holds beside its terminator.
INSTANTIATE_TEST_SUITE_P(TextLengths, SxfRoundTrip, ::testing::Values(size_t(0), size_t(1), size_t(256)));

TEST(SxfWriteText, A257ByteTextIsRefusedWithAMessage)
{
    QTemporaryDir dir;
    ASSERT_EQ(OpenForWriting(QDir(dir.path()).filePath("long.sfc").toStdString()), 0);
    SxfLayerRecord layer;
    // Fills the byte meant for the terminator as well, so the field holds a text one byte too
    // long.
    std::memset(layer.name, 'a', sizeof(layer.name)); // no terminator within the field
    EXPECT_LT(SXFwrite_table(SxfTableLayer, &layer), 0);
    const std::string messages = PopAllMessages();
    EXPECT_NE(messages.find("SXFwrite_table"), std::string::npos) << messages;
    EXPECT_NE(messages.find(Cp932("256バイト")), std::string::npos) << messages;

    // A 256-byte text fits.
    SxfCopyText(layer.name, std::string(300, 'b').c_str());
    // SxfCopyText cuts the 300 bytes to 256 and terminates them, so a record filled through it
    // stays within the limit.
    EXPECT_EQ(std::strlen(layer.name), 256u);
    // Code 1 shows that the refused layer used up no code.
    EXPECT_EQ(SXFwrite_table(SxfTableLayer, &layer), 1) << PopAllMessages();
    SXFclose_part21();
}

TEST(SxfWriteText, AFeatureTextEndingInALoneLeadByteIsRefused)
{
    QTemporaryDir dir;
    ASSERT_EQ(OpenForWriting(QDir(dir.path()).filePath("lead.sfc").toStdString()), 0);
    SxfFigureRecord figure;
    SxfCopyText(figure.name, "f");
    // A feature needs an open assembly. Without this figure the write below would be refused for
    // its state and not for its text.
    ASSERT_EQ(SXFwrite_assembly_name(SxfAssemblyFigure, &figure), 1);
    SxfTextRecord text;
    text.text.string[0] = 'a';
    // In CP932 the byte 0x83 needs a second one, and here the text ends instead, leaving half a
    // character.
    text.text.string[1] = static_cast<char>(0x83); // the first byte of "ソ" alone
    EXPECT_LT(SXFwrite_next_feature("TEXT", &text), 0);
    EXPECT_NE(PopAllMessages().find("TEXT"), std::string::npos);
    SXFclose_part21();
}
