/*
 * Feeds whole, cut and altered compound files to the reader behind kv2fuzz::ReadCompoundFile,
 * which answers Read, Refused or Finding. Damaged input may be read or refused, but a Finding
 * fails the test. The input comes from a folder of kept files and from Seeds, which builds small
 * files in memory; the last test can write those seeds to disk.
 */
#include "fuzz/CompoundFileFuzz.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

namespace {

using Bytes = std::vector<BYTE>;

// Gives the section a code page of 932 and the texts "text 2" to "text 6" under the ids 2 to 6.
// The user-defined section below overwrites 3 to 6 with other types and keeps only 2 as text.
CPropertySection TextSection(const GUID& fmtid)
{
    CPropertySection section;
    section.fmtid = fmtid;
    PropVariant page;
    page.vt = VT_I2;
    page.integer = 932;
    section.SetValue(CPropertySection::PID_CODEPAGE, page);
    for (DWORD id = 2; id <= 6; ++id)
        section.SetValue(id, PropVariant::Text(CString("text ") + CString(std::to_string(id))));
    return section;
}

// Small drawing-like files: the property sets, a document stream in the mini stream and one
// in big sectors, an embedded object.
std::vector<std::pair<std::string, Bytes>> Seeds()
{
    std::vector<std::pair<std::string, Bytes>> seeds;
    CStorage root;
    root.SetClassID({0x5A6B0F6D, 0x063E, 0x4BBD, {0x95, 0xCE, 0x17, 0x53, 0x1B, 0x4F, 0xA2, 0x96}});
    CPropertySet summary;
    summary.clsid = FMTID_SummaryInformation;
    summary.sections.push_back(TextSection(FMTID_SummaryInformation));
    root.CreateStream("\005SummaryInformation")->SetData(summary.Serialize());
    CPropertySet document;
    document.sections.push_back(TextSection(FMTID_DocSummaryInformation));
    CPropertySection user = TextSection(FMTID_UserDefinedProperties);
    user.dictionary = {{2, "Name"}, {3, "Count"}, {4, "Real"}, {5, "Date"}, {6, "Big"}};
    user.SetValue(3, PropVariant::Int(3));
    user.SetValue(4, PropVariant::Real(0.5));
    user.SetValue(5, PropVariant::Date(45000.0));
    // 2^40 does not fit in 32 bits, so it needs the 64-bit type.
    user.SetValue(6, PropVariant::Int64(1LL << 40));
    document.sections.push_back(user);
    root.CreateStream("\005DocumentSummaryInformation")->SetData(document.Serialize());
    // 300 bytes are below the format's limit of 4096, so this stream goes into the mini stream.
    Bytes small(300);
    for (size_t i = 0; i < small.size(); ++i)
        small[i] = static_cast<BYTE>(i * 7);
    root.CreateStream("KV2Document")->SetData(small);
    seeds.emplace_back("document-small", CCompoundFile::WriteMemory(root));

    // Replaces the data in the same tree, so the second seed keeps the property sets. 5000 bytes
    // are past the limit of 4096 and take ordinary sectors.
    root.FindStream("KV2Document")->SetData(Bytes(5000, 0x5A));
    CStorage* embedding = root.CreateStorage("Embedding 1");
    embedding->SetClassID({0x00020906, 0, 0, {0xC0, 0, 0, 0, 0, 0, 0, 0x46}});
    embedding->CreateStream("\001Ole")->SetData(Bytes(20, 1));
    embedding->CreateStorage("ObjectPool");
    seeds.emplace_back("document-embedding", CCompoundFile::WriteMemory(root));

    seeds.emplace_back("empty-root", CCompoundFile::WriteMemory(CStorage()));
    return seeds;
}

} // namespace

TEST(CompoundFileFuzz, TheKeptCorpusEndsCleanly)
{
    const QDir corpus(QString(KV2_TEST_DATA) + "/compound-corpus");
    const QStringList files = corpus.entryList(QDir::Files);
    // Without this check an empty or missing folder would pass, as the loop would have nothing to
    // do.
    EXPECT_FALSE(files.isEmpty());
    for (const QString& name : files) {
        QFile file(corpus.filePath(name));
        ASSERT_TRUE(file.open(QIODevice::ReadOnly));
        const QByteArray data = file.readAll();
        EXPECT_NE(kv2fuzz::ReadCompoundFile(reinterpret_cast<const uint8_t*>(data.constData()), static_cast<size_t>(data.size())),
            kv2fuzz::Finding)
            << name.toStdString();
    }
}

TEST(CompoundFileFuzz, SeedsReadAndTheirMutationsEndCleanly)
{
    for (const auto& [name, seed] : Seeds()) {
        SCOPED_TRACE(name);
        // An unchanged seed has to read; otherwise the damage below would be tried on input that
        // is refused anyway.
        ASSERT_EQ(kv2fuzz::ReadCompoundFile(seed.data(), seed.size()), kv2fuzz::Read);
        // Keeps the number of positions to 100 at most, and the + 1 keeps the step above zero. A
        // seed of 5120 bytes gives a step of 52 and 99 positions.
        const size_t stride = seed.size() / 100 + 1;
        for (size_t i = 0; i < seed.size(); i += stride) {
            // The first i bytes alone, beginning with none at all. Here a mere absence of findings
            // is not enough: a cut file must be refused.
            ASSERT_EQ(kv2fuzz::ReadCompoundFile(seed.data(), i), kv2fuzz::Refused) << "cut at " << i;
            Bytes flipped = seed;
            flipped[i] ^= 0xFF;
            ASSERT_NE(kv2fuzz::ReadCompoundFile(flipped.data(), flipped.size()), kv2fuzz::Finding) << "flipped at " << i;
            // Both edges of the signed range, and the two largest unsigned values, which the
            // format uses as sector marks: 0xFFFFFFFF for a free sector and 0xFFFFFFFE for the end
            // of a chain.
            for (uint32_t value : {0x7FFFFFFFu, 0x80000000u, 0xFFFFFFFFu, 0xFFFFFFFEu}) {
                // Near the end four bytes no longer fit; this leaves only the loop over the
                // values.
                if (i + 4 > seed.size())
                    break;
                Bytes big = seed;
                for (int b = 0; b < 4; ++b)
                    big[i + static_cast<size_t>(b)] = static_cast<BYTE>(value >> (8 * b));
                ASSERT_NE(kv2fuzz::ReadCompoundFile(big.data(), big.size()), kv2fuzz::Finding) << "value " << value << " at " << i;
            }
        }
    }
}

// With KV2_WRITE_COMPOUND_CORPUS naming a folder, the seeds are written there.
TEST(CompoundFileFuzz, WritesTheSeedsWhenAsked)
{
    const char* folder = std::getenv("KV2_WRITE_COMPOUND_CORPUS");
    // GTEST_SKIP returns from the test, so folder is not null below.
    if (folder == nullptr)
        GTEST_SKIP() << "KV2_WRITE_COMPOUND_CORPUS is not set";
    for (const auto& [name, seed] : Seeds()) {
        std::ofstream out(std::string(folder) + "/" + name, std::ios::binary | std::ios::trunc);
        out.write(reinterpret_cast<const char*>(seed.data()), static_cast<std::streamsize>(seed.size()));
    }
}
