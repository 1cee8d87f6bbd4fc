// The fuzz harness of the JWC and JWK readers over the kept corpus and over mutations of the
// seeds: cuts, flipped bytes and counts pushed to their limits.
#include "Cp932.h"
#include "JwTestFile.h"
#include "fuzz/JwReaderFuzz.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace jwtest;

namespace {

std::vector<std::pair<std::string, std::string>> Seeds()
{
    JwcFile drawing;
    drawing.lines.push_back(Line {});
    Arc ellipse;
    ellipse.flatness = 5000;
    ellipse.start = 30;
    ellipse.end = 100;
    drawing.arcs = {Arc {}, ellipse};
    Text vertical;
    vertical.flags = 0x20;
    drawing.texts = {Text {}, vertical};
    Point temporary;
    temporary.flags = 0x40;
    drawing.points = {Point {}, temporary};
    drawing.layerNames[3] = "Layer";
    drawing.groupNames[0] = "Group";
    JwcFile intScale = drawing;
    intScale.realScale = false;
    JwkFile symbol;
    symbol.lines = drawing.lines;
    symbol.arcs = drawing.arcs;
    symbol.texts = drawing.texts;
    symbol.points = drawing.points;
    // Names and texts in CP932, as the format has them, and an image text whose image is not
    // there.
    JwcFile names = drawing;
    names.groupNames[1] = CStringFromUtf8("平面").str();
    names.layerNames[0x12] = CStringFromUtf8("壁").str();
    Text named;
    named.layer = 0x12;
    named.text = CStringFromUtf8("寸法").str();
    Text image;
    image.text = CStringFromUtf8("^@BM図面.bmp,40,30").str();
    names.texts = {named, image};
    return {
        {"drawing.jwc", drawing.Bytes()},
        {"intscale.jwc", intScale.Bytes()},
        {"symbol.jwk", symbol.Bytes()},
        {"names.jwc", names.Bytes()},
    };
}

jwfuzz::Outcome Replay(const std::string& bytes)
{
    return jwfuzz::ReadBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

TEST(JwReaderFuzz, TheKeptCorpusEndsCleanly)
{
    const QDir corpus(QString(KV2_TEST_DATA) + "/jwc-corpus");
    const QStringList files = corpus.entryList(QDir::Files);
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_NE(Replay(data.toStdString()), jwfuzz::Finding) << name.toStdString();
    }
}

TEST(JwReaderFuzz, SeedsReadAndTheirMutationsEndCleanly)
{
    for (const auto& [name, seed] : Seeds()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Replay(seed), jwfuzz::Read);
        const size_t stride = seed.size() / 300 + 1;
        for (size_t i = 0; i < seed.size(); i += stride) {
            ASSERT_EQ(Replay(seed.substr(0, i)), jwfuzz::Refused) << "cut at " << i;
            std::string flipped = seed;
            flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
            ASSERT_NE(Replay(flipped), jwfuzz::Finding) << "flipped at " << i;
            // A digit of a value block becomes a long run of nines: counts at their limits.
            if (i >= 200 && i < 800 && seed[i] >= '0' && seed[i] <= '9') {
                std::string big = seed;
                big.replace(i, 1, "99999999");
                big.resize(seed.size());
                ASSERT_NE(Replay(big), jwfuzz::Finding) << "nines at " << i;
            }
        }
    }
}

// With KV2_WRITE_JWC_CORPUS naming a folder, the seeds are written there.
TEST(JwReaderFuzz, WritesTheSeedsWhenAsked)
{
    const char* folder = std::getenv("KV2_WRITE_JWC_CORPUS");
    if (folder == nullptr)
        GTEST_SKIP() << "KV2_WRITE_JWC_CORPUS is not set";
    for (const auto& [name, seed] : Seeds()) {
        std::ofstream out(std::string(folder) + "/" + name, std::ios::binary);
        out << seed;
    }
}
