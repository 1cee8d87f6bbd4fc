// The saved contents of the toolbars: what is written is read back, and a damaged or foreign
// record costs only its own toolbar.
#include "ToolbarContents.h"

#include <gtest/gtest.h>

#include <QtEndian>

#include <set>

namespace {

// The commands that Rules accepts. A test that needs an unknown command uses an id outside this
// set.
const std::set<UINT> kCommands = {34646, 33924, 57601, 57600};

ToolbarContentsRules Rules()
{
    ToolbarContentsRules rules;
    rules.isKnownCommand = [](UINT id) { return kCommands.count(id) != 0; };
    // User toolbars have the twenty ids from 59600 to 59619, and only two other ids are known. The
    // flag takes part in the decision, so an id from one range is refused under the other flag.
    rules.isKnownBar = [](UINT barId, bool user) {
        return user ? barId >= 59600 && barId <= 59619 : barId == 59392 || barId == 59473;
    };
    return rules;
}

// Version 1 is the default because it is the version whose combo width is kept on reading.
ToolbarButtonRecord Button(const char* className, UINT id, int width = 0, int version = 1)
{
    ToolbarButtonRecord record;
    record.className = QString::fromLatin1(className);
    record.id = id;
    record.text = QStringLiteral("text %1").arg(id);
    record.width = width;
    record.version = version;
    return record;
}

ToolbarContents Bar(UINT barId, bool user, std::vector<ToolbarButtonRecord> buttons)
{
    ToolbarContents bar;
    bar.barId = barId;
    bar.name = QString::fromUtf8("ツール %1").arg(barId);
    bar.userDefined = user ? TRUE : FALSE;
    bar.buttons = std::move(buttons);
    return bar;
}

// Reduces the toolbars to their ids in reading order, so one comparison shows which were kept and
// how they are ordered.
std::vector<UINT> BarIds(const std::vector<ToolbarContents>& bars)
{
    std::vector<UINT> ids;
    for (const ToolbarContents& bar : bars)
        ids.push_back(bar.barId);
    return ids;
}

TEST(ToolbarContentsTest, WhatIsWrittenIsReadBack)
{
    ToolbarButtonRecord plain = Button("", 57601);
    plain.style = ToolbarButtonRecord::StyleImageAndText;
    // Covers a menu button, a separator with id 0, a plain button with a style of its own, and a
    // combo box with a width, spread over a known toolbar and a user one.
    const std::vector<ToolbarContents> written = {
        Bar(59392, false, {Button("CKV2ToolbarMenuButton", 57600), Button("", 0), plain}),
        Bar(59600, true, {Button("CCommandToolbarMenuButton", 33924), Button("CColorToolbarComboBoxButton", 34646, 222)}),
    };
    const std::vector<ToolbarContents> read = ReadToolbarContents(WriteToolbarContents(written), Rules());
    // Fatal, because the loops below index both vectors with the same counter.
    ASSERT_EQ(read.size(), 2u);
    for (size_t i = 0; i < read.size(); ++i) {
        EXPECT_EQ(read[i].barId, written[i].barId);
        EXPECT_EQ(read[i].name, written[i].name);
        EXPECT_EQ(read[i].userDefined, written[i].userDefined);
        ASSERT_EQ(read[i].buttons.size(), written[i].buttons.size());
        for (size_t j = 0; j < read[i].buttons.size(); ++j) {
            const ToolbarButtonRecord& a = read[i].buttons[j];
            const ToolbarButtonRecord& b = written[i].buttons[j];
            EXPECT_EQ(a.className, b.className);
            EXPECT_EQ(a.id, b.id);
            EXPECT_EQ(a.text, b.text);
            EXPECT_EQ(a.width, b.width);
            EXPECT_EQ(a.style, b.style);
        }
    }
}

TEST(ToolbarContentsTest, AComboWidthCountsForTheFirstVersionOnly)
{
    // Each pair holds the version written and the width expected back. The width written is 222
    // each time: version 1 returns it, versions 0 and 2 give 0, and the button itself is kept.
    for (const auto& [version, width] : {std::pair{1, 222}, std::pair{2, 0}, std::pair{0, 0}}) {
        const std::vector<ToolbarContents> read = ReadToolbarContents(
            WriteToolbarContents({Bar(59600, true, {Button("CColorToolbarComboBoxButton", 34646, 222, version)})}), Rules());
        ASSERT_EQ(read.size(), 1u) << version;
        EXPECT_EQ(read[0].buttons[0].width, width) << version;
    }
}

// Each damaged toolbar sits between two good ones; only it is lost.
TEST(ToolbarContentsTest, ABadToolbarCostsOnlyItself)
{
    const struct {
        const char* what;
        ToolbarContents bad;
    } cases[] = {
        {"unknown class", Bar(59473, false, {Button("CSomeOtherButton", 57601)})},
        {"unknown command", Bar(59473, false, {Button("", 12345)})},
        {"a combo class as separator", Bar(59473, false, {Button("CColorToolbarComboBoxButton", 0, 100)})},
        {"unknown toolbar", Bar(59999, false, {Button("", 57601)})},
        {"user flag on a resource toolbar", Bar(59473, true, {Button("", 57601)})},
        {"user toolbar without the flag", Bar(59601, false, {Button("", 57601)})},
        {"a width of no toolbar", Bar(59473, false, {Button("CColorToolbarComboBoxButton", 34646, -5)})},
        {"a repeated id", Bar(59392, false, {Button("", 57601)})},
    };
    for (const auto& c : cases) {
        // The good toolbar behind the bad one shows that reading finds the next record after it
        // has rejected one.
        const std::vector<ToolbarContents> bars = {Bar(59392, false, {Button("", 57601)}), c.bad,
            Bar(59600, true, {Button("", 57601)})};
        EXPECT_EQ(BarIds(ReadToolbarContents(WriteToolbarContents(bars), Rules())), (std::vector<UINT>{59392, 59600}))
            << c.what;
    }
}

TEST(ToolbarContentsTest, AtMostTwentyUserToolbarsAreRead)
{
    std::vector<ToolbarContents> bars;
    // Both ends are included, which makes twenty toolbars and uses up every user id that the rules
    // accept.
    for (UINT id = 59600; id <= 59619; ++id)
        bars.push_back(Bar(id, true, {Button("", 57601)}));
    // A twenty-first, under an id used already, and one more valid but beyond the limit.
    bars.push_back(Bar(59600, true, {}));
    bars.push_back(Bar(59619, true, {}));
    // Twenty-two toolbars are written and twenty come back.
    EXPECT_EQ(ReadToolbarContents(WriteToolbarContents(bars), Rules()).size(), 20u);
}

// Cut anywhere: what was read whole stays, nothing past the cut is made up, nothing throws.
TEST(ToolbarContentsTest, ACutRecordKeepsTheToolbarsBeforeTheCut)
{
    const QByteArray first = WriteToolbarContents({Bar(59392, false, {Button("CKV2ToolbarMenuButton", 57600)})});
    const QByteArray both = WriteToolbarContents({Bar(59392, false, {Button("CKV2ToolbarMenuButton", 57600)}),
        Bar(59600, true, {Button("CColorToolbarComboBoxButton", 34646, 180)})});
    // The first toolbar ends where the two-toolbar bytes have the same length as the
    // one-toolbar bytes (the count word aside).
    for (qsizetype cut = 0; cut < both.size(); ++cut) {
        const std::vector<ToolbarContents> read = ReadToolbarContents(both.left(cut), Rules());
        EXPECT_LE(read.size(), 1u) << cut;
        // first.size() is the length at which the first toolbar is complete. One byte less gives
        // none, and from there on it is exactly one.
        EXPECT_EQ(read.size(), cut >= first.size() ? 1u : 0u) << cut;
    }
}

// Counts larger than the bytes that follow are refused before anything is made of them.
TEST(ToolbarContentsTest, CountsBeyondTheBytesLeftAreRefused)
{
    QByteArray data = WriteToolbarContents({Bar(59392, false, {Button("", 57601)})});
    // Format word, toolbar count, record length, bar id, name (2 + bytes), user flag, then the
    // button count.
    const qsizetype nameSize = Bar(59392, false, {}).name.toUtf8().size();
    // The name takes 15 bytes in UTF-8: three characters of three bytes, a space and five digits.
    // The button count therefore starts at 2 + 2 + 4 + 4 + 2 + 15 + 1 = 30. This sum has to follow
    // any change of the written layout.
    const qsizetype buttonCount = 2 + 2 + 4 + 4 + 2 + nameSize + 1;
    // One more than the single button that is there, and the largest value the word can hold.
    for (quint16 count : {quint16(2), quint16(0xFFFF)}) {
        QByteArray damaged = data;
        qToLittleEndian(count, damaged.data() + buttonCount);
        EXPECT_TRUE(ReadToolbarContents(damaged, Rules()).empty()) << count;
    }
    QByteArray longName = data;
    // Offset 12, behind the format word, toolbar count, record length and bar id, is where the
    // length of the name stands.
    qToLittleEndian(quint16(0xFFFF), longName.data() + 2 + 2 + 4 + 4);
    EXPECT_TRUE(ReadToolbarContents(longName, Rules()).empty());
    QByteArray manyBars = data;
    qToLittleEndian(quint16(0xFFFF), manyBars.data() + 2);
    // A toolbar count that is too large does no harm to the toolbars present: the one that is
    // there is read, and reading ends with the data. The counts inside a record, above, cost that
    // record.
    EXPECT_EQ(ReadToolbarContents(manyBars, Rules()).size(), 1u);
    // A format word of 2 and a count of one toolbar, with no record behind them. The length is
    // passed because the bytes contain zeros, at which a plain string would end.
    EXPECT_TRUE(ReadToolbarContents(QByteArray("\x02\x00\x01\x00", 4), Rules()).empty());
}

} // namespace
