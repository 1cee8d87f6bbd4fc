// The fuzz harness of the DXF reader over the kept corpus and over mutations of the seeds:
// cuts, flipped bytes and digits pushed to their limits.
#include "DxfSamples.h"
#include "fuzz/DxfReaderFuzz.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

using namespace acadtest;

namespace {

std::vector<std::pair<std::string, std::string>> Seeds()
{
    return {
        {"sound", SoundFile()},
        {"annotations", AnnotationFile()},
        {"written", WrittenFile()},
    };
}

acadfuzz::Outcome Replay(const std::string& bytes)
{
    return acadfuzz::ReadDxfBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

TEST(DxfReaderFuzz, TheKeptCorpusEndsCleanly)
{
    const QDir corpus(QString(KV2_TEST_DATA) + "/dxf-corpus");
    const QStringList files = corpus.entryList(QDir::Files);
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_NE(Replay(data.toStdString()), acadfuzz::Finding) << name.toStdString();
    }
}

TEST(DxfReaderFuzz, SeedsReadAndTheirMutationsEndCleanly)
{
    for (const auto& [name, seed] : Seeds()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Replay(seed), acadfuzz::Read);
        const size_t stride = seed.size() / 200 + 1;
        for (size_t i = 0; i < seed.size(); i += stride) {
            // Short of the end's last line break, a cut file is refused.
            if (i + 1 < seed.size())
                ASSERT_EQ(Replay(seed.substr(0, i)), acadfuzz::Refused) << "cut at " << i;
            std::string flipped = seed;
            flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
            ASSERT_NE(Replay(flipped), acadfuzz::Finding) << "flipped at " << i;
            // A digit becomes a long run of nines: counts, codes and reals at their limits.
            if (seed[i] >= '0' && seed[i] <= '9') {
                std::string big = seed;
                big.replace(i, 1, "99999999999");
                ASSERT_NE(Replay(big), acadfuzz::Finding) << "nines at " << i;
            }
        }
    }
}

// With KV2_WRITE_DXF_CORPUS naming a folder, the seeds are written there.
TEST(DxfReaderFuzz, WritesTheSeedsWhenAsked)
{
    const char* folder = std::getenv("KV2_WRITE_DXF_CORPUS");
    if (folder == nullptr)
        GTEST_SKIP() << "KV2_WRITE_DXF_CORPUS is not set";
    for (const auto& [name, seed] : Seeds()) {
        std::ofstream out(std::string(folder) + "/" + name + ".dxf", std::ios::binary);
        out << seed;
    }
}
