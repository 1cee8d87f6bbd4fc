// The fuzz harness over JWW drawings: the kept corpus, and cuts and flipped bytes of the seeds.
#include "JwwTestFile.h"
#include "fuzz/JwReaderFuzz.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

using namespace jwwtest;

namespace {

constexpr double kPi = 3.14159265358979323846;

// One record of every kind, a block and a reference to it.
std::string Drawing(uint32_t version)
{
    // The user line type is set for each version, but WriteHeader writes it from 420 on, so in the
    // older seeds it has no effect.
    Header h;
    h.version = version;
    h.groups[0].name = "G";
    h.groups[1].scale = 50;
    h.groups[1].layerNames[2] = "L";
    h.userLineTypeNames[17] = "user";
    h.userLineTypePitches[17][0] = 2;
    h.userLineTypePitches[17][1] = 1;
    Writer w(version);
    w.WriteHeader(h);
    Common c;
    Common other;
    // Layer group 1 has scale 50 and a named layer 2, so the records on it make use of header
    // values that differ from the defaults.
    other.layerGroup = 1;
    other.layer = 2;
    other.penColor = 10;
    // The count has to equal the number of records written below: a line, two arcs, a point, a
    // text, a dimension, two solids and a block reference.
    w.Count(9);
    w.Line(c, 0, 0, 10, 5);
    w.Arc(other, 1, 1, 3, 0, kPi, 0.2, 0.5, 0);
    w.Arc(c, 1, 1, 3, 0, 2 * kPi, 0, 1, 1);
    w.Point(other, 2, 2);
    w.Text(c, 0, 0, "text", 3, 3, 30, 10001);
    w.Dimension(c, 20, "20", 1);
    w.Solid(other, {0, 0, 4, 0, 4, 4, 0, 4}, 0x00FF00);
    Common sector;
    sector.penStyle = 101;
    w.Solid(sector, {0, 0, 5, 1, 0, 0, kPi / 3, 0});
    // The reference carries block number 1, the number of the definition written after the
    // records. It comes before its target in the stream.
    w.Block(c, 3, 3, 1, 2, 2, 0.5);
    w.Count(1);
    w.BlockDefinition(c, 1, "block");
    w.Count(2);
    w.Line(c, 0, 0, 1, 1);
    w.Text(c, 0, 0, "in block");
    return w.Bytes();
}

// Names and texts in CP932, as the format has them, and an image text whose image is not there.
std::string JapaneseNames()
{
    Header h;
    h.groups[0].name = "平面";
    h.groups[0].layerNames[1] = "壁";
    Writer w(h.version);
    w.WriteHeader(h);
    Common c;
    // Layer 1 of group 0 is the one given a Japanese name above.
    c.layer = 1;
    w.Count(2);
    w.Text(c, 0, 0, "寸法");
    w.Text(c, 5, 5, "^@BM図面.bmp,40,30");
    w.Count(1);
    w.BlockDefinition(c, 1, "部品");
    w.Count(1);
    w.Line(c, 0, 0, 1, 1);
    return w.Bytes();
}

std::vector<std::pair<std::string, std::string>> Seeds()
{
    // The versions cover different record forms: 300 has no pen width, 351 has it, and 420 adds
    // the tables in the header and the extra parts of a dimension.
    return {{"drawing351.jww", Drawing(351)}, {"drawing420.jww", Drawing(420)}, {"drawing300.jww", Drawing(300)},
        {"names.jww", JapaneseNames()}};
}

jwfuzz::Outcome Replay(const std::string& bytes)
{
    return jwfuzz::ReadJwwBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

TEST(JwwReaderFuzz, TheKeptCorpusEndsCleanly)
{
    const QDir corpus(QString(KV2_TEST_DATA) + "/jww-corpus");
    const QStringList files = corpus.entryList(QDir::Files);
    // Without this check an empty or absent folder would let the loop run zero times and the test
    // pass.
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        EXPECT_EQ(Replay(file.readAll().toStdString()), jwfuzz::Read) << name.toStdString();
    }
}

TEST(JwwReaderFuzz, SeedsReadAndTheirMutationsEndCleanly)
{
    for (const auto& [name, seed] : Seeds()) {
        SCOPED_TRACE(name);
        // An unchanged seed has to read, or the results for its cuts and flips would prove
        // nothing.
        ASSERT_EQ(Replay(seed), jwfuzz::Read);
        // The stride keeps the work to at most 400 positions per seed. A seed of 5000 bytes gives
        // a stride of 13 and 385 positions.
        const size_t stride = seed.size() / 400 + 1;
        for (size_t i = 0; i < seed.size(); i += stride) {
            // Each cut is shorter than the seed, starting with no bytes at all, and has to be
            // refused: a drawing that lost its end must not count as read.
            ASSERT_EQ(Replay(seed.substr(0, i)), jwfuzz::Refused) << "cut at " << i;
            std::string flipped = seed;
            flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
            // A flipped byte may sit in a coordinate and still read, or in a tag and be refused.
            // Both are accepted, and a finding fails the test.
            ASSERT_NE(Replay(flipped), jwfuzz::Finding) << "flipped at " << i;
        }
    }
}

// With KV2_WRITE_JWW_CORPUS naming a folder, the seeds are written there.
TEST(JwwReaderFuzz, WritesTheSeedsWhenAsked)
{
    const char* folder = std::getenv("KV2_WRITE_JWW_CORPUS");
    if (folder == nullptr)
        GTEST_SKIP() << "KV2_WRITE_JWW_CORPUS is not set";
    for (const auto& [name, seed] : Seeds()) {
        // Binary mode keeps the bytes as they are on platforms that would otherwise translate line
        // ends.
        std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
        out << seed;
    }
}
