/*
 * Replays archive bytes through kv2fuzz::LoadDocumentArchive and checks the outcome, both for a
 * corpus folder on disk and for seeds built in memory. Whole seeds have to load and truncated ones
 * have to be refused, while altered ones may do either as long as the outcome is not Finding. The
 * seeds are built afresh by each test that uses them, and can also be written out as files.
 */
#include "DocumentArchiveTestUtil.h"
#include "fuzz/DocumentArchiveFuzz.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>

using archivetest::Bytes;

namespace {

// The round-trip and gate fixtures, as seeds.
std::vector<std::pair<std::string, Bytes>> Seeds()
{
    std::vector<std::pair<std::string, Bytes>> seeds;
    {
        archivetest::RichDocument doc;
        DrawViewInfo views = archivetest::RichDocument::Views(doc.part1);
        seeds.emplace_back("rich-2.0", archivetest::Save(doc, &views));
    }
    // The low word is the minor version, so 0x10046 is 1.70; the versions lie on or next to the
    // gates where OldArchive::Build changes the layout. Layer 999 is missing from the archive, so
    // each seed also has a line on a layer that does not exist.
    for (DWORD version : {0x1003Cu, 0x10046u, 0x10047u, 0x10050u}) {
        archivetest::OldArchive old(version);
        old.lineLayers = {static_cast<int>(old.layer), 999};
        char name[32];
        std::snprintf(name, sizeof(name), "gate-%X", version);
        seeds.emplace_back(name, old.Build());
    }
    return seeds;
}

kv2fuzz::LoadOutcome Replay(const Bytes& bytes)
{
    return kv2fuzz::LoadDocumentArchive(bytes.data(), bytes.size());
}

} // namespace

TEST(DocumentArchiveFuzz, TheKeptCorpusEndsCleanly)
{
    const QDir corpus(QString(KV2_TEST_DATA) + "/archive-corpus");
    const QStringList files = corpus.entryList(QDir::Files);
    // With an empty or missing folder the loop would pass without replaying anything.
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_NE(kv2fuzz::LoadDocumentArchive(reinterpret_cast<const uint8_t*>(data.constData()),
                      static_cast<size_t>(data.size())),
            kv2fuzz::Finding)
            << name.toStdString();
    }
}

TEST(DocumentArchiveFuzz, SeedsLoadAndTheirMutationsEndCleanly)
{
    for (const auto& [name, seed] : Seeds()) {
        SCOPED_TRACE(name);
        ASSERT_EQ(Replay(seed), kv2fuzz::Loaded);
        // At most 150 positions per seed are tried: 1500 bytes give a stride of 11 and so 137
        // positions, while a seed under 150 bytes is tried at each byte.
        const size_t stride = seed.size() / 150 + 1;
        for (size_t i = 0; i < seed.size(); i += stride) {
            const Bytes cut(seed.begin(), seed.begin() + static_cast<long>(i));
            ASSERT_EQ(Replay(cut), kv2fuzz::Refused) << "cut at " << i;
            Bytes flipped = seed;
            flipped[i] ^= 0xFF;
            ASSERT_NE(Replay(flipped), kv2fuzz::Finding) << "flipped at " << i;
            // Counts and lengths pushed to their limits.
            for (uint32_t value : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu}) {
                // Fewer than four bytes are left here. The break leaves only the value loop, so
                // cuts and flips still go on to the end of the seed.
                if (i + 4 > seed.size())
                    break;
                Bytes big = seed;
                for (int b = 0; b < 4; ++b)
                    big[i + static_cast<size_t>(b)] = static_cast<BYTE>(value >> (8 * b));
                ASSERT_NE(Replay(big), kv2fuzz::Finding) << "value " << value << " at " << i;
            }
        }
    }
}

// With KV2_WRITE_ARCHIVE_CORPUS naming a folder, the seeds are written there.
TEST(DocumentArchiveFuzz, WritesTheSeedsWhenAsked)
{
    const char* folder = std::getenv("KV2_WRITE_ARCHIVE_CORPUS");
    if (folder == nullptr)
        GTEST_SKIP() << "KV2_WRITE_ARCHIVE_CORPUS is not set";
    for (const auto& [name, seed] : Seeds()) {
        std::ofstream out(std::string(folder) + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
}
