// The fuzz harness of the feature-comment reader over the kept corpus and over mutations of
// the seeds: cuts, flipped bytes and digits pushed to their limits.
#include "SxfFixtures.h"
#include "fuzz/SxfReaderFuzz.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace sxftest;

namespace {

std::vector<std::pair<std::string, std::string>> Seeds()
{
    return {
        {"hand-written", HandWrittenFixture()},
        {"every-kind-0", WrittenSample(0)},
        {"every-kind-256", WrittenSample(256)},
    };
}

sxffuzz::Outcome Replay(const std::string& bytes)
{
    return sxffuzz::ReadFeatureCommentBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

TEST(SxfReaderFuzz, TheKeptCorpusEndsCleanly)
{
    const QDir corpus(QString(KV2_TEST_DATA) + "/sfc-corpus");
    const QStringList files = corpus.entryList(QDir::Files);
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_NE(Replay(data.toStdString()), sxffuzz::Finding) << name.toStdString();
    }
}

TEST(SxfReaderFuzz, SeedsReadAndTheirMutationsEndCleanly)
{
    for (const auto& [name, seed] : Seeds()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Replay(seed), sxffuzz::Read);
        const size_t stride = seed.size() / 300 + 1;
        for (size_t i = 0; i < seed.size(); i += stride) {
            ASSERT_EQ(Replay(seed.substr(0, i)), sxffuzz::Refused) << "cut at " << i;
            std::string flipped = seed;
            flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
            ASSERT_NE(Replay(flipped), sxffuzz::Finding) << "flipped at " << i;
            // A digit becomes a long run of nines: counts, codes and reals at their limits.
            if (seed[i] >= '0' && seed[i] <= '9') {
                std::string big = seed;
                big.replace(i, 1, "99999999999");
                ASSERT_NE(Replay(big), sxffuzz::Finding) << "nines at " << i;
            }
        }
    }
}

// With KV2_WRITE_SFC_CORPUS naming a folder, the seeds are written there.
TEST(SxfReaderFuzz, WritesTheSeedsWhenAsked)
{
    const char* folder = std::getenv("KV2_WRITE_SFC_CORPUS");
    if (folder == nullptr)
        GTEST_SKIP() << "KV2_WRITE_SFC_CORPUS is not set";
    for (const auto& [name, seed] : Seeds())
        WriteFile(std::string(folder) + "/" + name + ".sfc", seed);
}
