// The fuzz harness of the AP202 reader over the kept corpus and over mutations of the seeds:
// cuts, flipped bytes and digits pushed to their limits.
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
        {"hand-written", HandWrittenAP202Fixture()},
        {"every-kind-0", WrittenAP202Sample(0)},
        {"every-kind-256", WrittenAP202Sample(256)},
    };
}

sxffuzz::Outcome Replay(const std::string& bytes)
{
    return sxffuzz::ReadAP202Bytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

} // namespace

TEST(SxfAP202ReaderFuzz, TheKeptCorpusEndsCleanly)
{
    const QDir corpus(QString(KV2_TEST_DATA) + "/p21-corpus");
    const QStringList files = corpus.entryList(QDir::Files);
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_NE(Replay(data.toStdString()), sxffuzz::Finding) << name.toStdString();
    }
}

TEST(SxfAP202ReaderFuzz, SeedsReadAndTheirMutationsEndCleanly)
{
    for (const auto& [name, seed] : Seeds()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Replay(seed), sxffuzz::Read) << PopAllMessages(AP202Ops());
        const size_t stride = seed.size() / 300 + 1;
        for (size_t i = 0; i < seed.size(); i += stride) {
            ASSERT_EQ(Replay(seed.substr(0, i)), sxffuzz::Refused) << "cut at " << i;
            std::string flipped = seed;
            flipped[i] = static_cast<char>(flipped[i] ^ 0xFF);
            ASSERT_NE(Replay(flipped), sxffuzz::Finding) << "flipped at " << i;
            // A digit becomes a long run of nines: counts, codes, names and reals at their limits.
            if (seed[i] >= '0' && seed[i] <= '9') {
                std::string big = seed;
                big.replace(i, 1, "99999999999");
                ASSERT_NE(Replay(big), sxffuzz::Finding) << "nines at " << i;
            }
            // A reference turns to another instance: wrong kinds and cycles.
            if (seed[i] == '#' && i > 0 && seed[i - 1] != '\n') {
                std::string moved = seed;
                moved.insert(i + 1, "1");
                ASSERT_NE(Replay(moved), sxffuzz::Finding) << "reference moved at " << i;
            }
        }
    }
}

// With KV2_WRITE_P21_CORPUS naming a folder, the seeds are written there.
TEST(SxfAP202ReaderFuzz, WritesTheSeedsWhenAsked)
{
    const char* folder = std::getenv("KV2_WRITE_P21_CORPUS");
    if (folder == nullptr)
        GTEST_SKIP() << "KV2_WRITE_P21_CORPUS is not set";
    for (const auto& [name, seed] : Seeds())
        WriteFile(std::string(folder) + "/" + name + ".p21", seed);
}
