/*
 * Turns toolbar contents into a little-endian byte block and back. Writing builds each toolbar's
 * record separately and puts its length in front; reading uses that length to cut the record out,
 * so a bad toolbar can be dropped while the next one is still found. On both sides the button
 * class table decides which extra fields follow a button, so the writer and the reader must change
 * together. What is read is also checked against the caller's rules for known toolbars and
 * commands.
 */
#include "ToolbarContents.h"

#include <QtEndian>

#include <cstring>
#include <set>

namespace {

// The layout: a format word, a toolbar count, then per toolbar its byte length and record.
const quint16 kFormat = 1;

// Own records by class: combo boxes a version word and a width; plain buttons and separators a
// display style word; menu buttons nothing.
enum class OwnRecord {
    None,
    ComboBox,
    Plain,
};

struct ButtonClass {
    const char* name;
    OwnRecord record;
};
// The record kind given here fixes the byte layout of a button. Changing it for an existing class
// makes bytes already saved under the same format word read wrongly.
const ButtonClass kButtonClasses[] = {
    {"", OwnRecord::Plain},
    {"CKV2ToolbarComboBoxButton", OwnRecord::ComboBox},
    {"CColorToolbarComboBoxButton", OwnRecord::ComboBox},
    {"CLineTypeToolbarComboBoxButton", OwnRecord::ComboBox},
    {"CLineWidthToolbarComboBoxButton", OwnRecord::ComboBox},
    {"CAngularSnapToolbarComboBoxButton", OwnRecord::ComboBox},
    {"CKV2ToolbarMenuButton", OwnRecord::None},
    {"CCommandToolbarMenuButton", OwnRecord::None},
};

// Compares the whole name, case included. The result points into the static table, so it stays
// valid; null means an unknown class.
const ButtonClass* FindClass(const QString& name)
{
    for (const ButtonClass& c : kButtonClasses) {
        if (name == QLatin1String(c.name))
            return &c;
    }
    return nullptr;
}

// Widths beyond this are no toolbar's.
const qint32 kMaxWidth = 4096;

class Writer {
public:
    void Word(quint16 v) { Put(qToLittleEndian(v)); }
    void DWord(quint32 v) { Put(qToLittleEndian(v)); }
    void Byte(quint8 v) { m_bytes.append(static_cast<char>(v)); }
    // The count in front is in UTF-8 bytes, not characters: "レイヤ" has 3 characters and is written
    // with the count 9. The cut at 0xFFFF keeps the count within its word.
    void String(const QString& text)
    {
        QByteArray utf8 = text.toUtf8();
        utf8.truncate(0xFFFF);
        Word(static_cast<quint16>(utf8.size()));
        m_bytes.append(utf8);
    }
    void Bytes(const QByteArray& bytes) { m_bytes.append(bytes); }
    const QByteArray& Data() const { return m_bytes; }

private:
    template <class T>
    void Put(T v)
    {
        m_bytes.append(reinterpret_cast<const char*>(&v), sizeof v);
    }
    QByteArray m_bytes;
};

// Reads little-endian values and fails, without reading, once a value would pass the end.
class Reader {
public:
    // Holds only a pointer into the caller's bytes, which must outlive the reader and the blocks
    // cut from it.
    Reader(const char* data, qsizetype size)
        : m_data(data),
          m_left(size) { }

    qsizetype Left() const { return m_left; }
    bool Word(quint16& v) { return Get(v); }
    bool DWord(quint32& v) { return Get(v); }
    bool Byte(quint8& v) { return Get(v); }
    // When the count exceeds the bytes left, the count itself is already consumed, so the caller
    // has to give up the record rather than try again.
    bool String(QString& text)
    {
        quint16 size = 0;
        if (!Word(size) || size > m_left)
            return false;
        text = QString::fromUtf8(m_data, size);
        Skip(size);
        return true;
    }
    // Moves past the block at once, so this reader stands at the next record however far the block
    // is read. The negative check matters where qsizetype has 32 bits and a large length wraps in
    // the cast.
    bool Block(qsizetype size, Reader& block)
    {
        if (size < 0 || size > m_left)
            return false;
        block = Reader(m_data, size);
        Skip(size);
        return true;
    }

private:
    template <class T>
    bool Get(T& v)
    {
        if (static_cast<qsizetype>(sizeof v) > m_left)
            return false;
        T raw;
        // Copied rather than read through a cast pointer, because values follow strings of any
        // length and may lie unaligned.
        std::memcpy(&raw, m_data, sizeof raw);
        v = qFromLittleEndian(raw);
        Skip(sizeof v);
        return true;
    }
    void Skip(qsizetype n)
    {
        m_data += n;
        m_left -= n;
    }
    const char* m_data;
    qsizetype m_left;
};

// The fewest bytes a button takes: its class name's count, id and text's count.
const qsizetype kMinButtonSize = 2 + 4 + 2;

QByteArray WriteToolBar(const ToolbarContents& bar)
{
    Writer w;
    w.DWord(bar.barId);
    w.String(bar.name);
    w.Byte(bar.userDefined ? 1 : 0);
    w.Word(static_cast<quint16>(std::min<size_t>(bar.buttons.size(), 0xFFFF)));
    size_t written = 0;
    for (const ToolbarButtonRecord& button : bar.buttons) {
        // Stops after 0xFFFF buttons, matching the clamped count written above; the two must agree
        // or the reader would find bytes left over.
        if (written++ == 0xFFFF)
            break;
        w.String(button.className);
        w.DWord(button.id);
        w.String(button.text);
        const ButtonClass* kind = FindClass(button.className);
        // A class not in the table gets no own record, and ReadToolBar refuses a toolbar that
        // holds one.
        switch (kind ? kind->record : OwnRecord::None) {
        case OwnRecord::ComboBox:
            w.Word(static_cast<quint16>(button.version));
            w.DWord(static_cast<quint32>(button.width));
            break;
        case OwnRecord::Plain:
            w.Word(static_cast<quint16>(button.style));
            break;
        case OwnRecord::None:
            break;
        }
    }
    return w.Data();
}

// Returns false at the first check that fails and may leave the toolbar half filled, so the caller
// must discard it then.
bool ReadToolBar(Reader& r, const ToolbarContentsRules& rules, ToolbarContents& bar)
{
    quint32 barId = 0;
    quint8 user = 0;
    quint16 count = 0;
    if (!r.DWord(barId) || !r.String(bar.name) || !r.Byte(user) || !r.Word(count))
        return false;
    // Bounds the count before memory is reserved for it: with 40 bytes left at most 5 buttons of 8
    // bytes fit, so a count of 6 is refused.
    if (user > 1 || static_cast<qsizetype>(count) * kMinButtonSize > r.Left())
        return false;
    bar.barId = barId;
    bar.userDefined = user ? TRUE : FALSE;
    // An unset callback refuses the toolbar instead of being called, which would throw.
    if (!rules.isKnownBar || !rules.isKnownBar(barId, user != 0))
        return false;
    bar.buttons.reserve(count);
    for (int i = 0; i < count; ++i) {
        ToolbarButtonRecord button;
        quint32 id = 0;
        if (!r.String(button.className) || !r.DWord(id) || !r.String(button.text))
            return false;
        const ButtonClass* kind = FindClass(button.className);
        // Without a known class the length of the button's own record is unknown, so nothing after
        // it could be read.
        if (kind == nullptr)
            return false;
        button.id = id;
        // Only a plain record may be a separator (id 0).
        if (id == 0 ? kind->record != OwnRecord::Plain : !(rules.isKnownCommand && rules.isKnownCommand(id)))
            return false;
        if (kind->record == OwnRecord::ComboBox) {
            quint16 version = 0;
            quint32 width = 0;
            if (!r.Word(version) || !r.DWord(width))
                return false;
            button.version = version;
            // The width counts for the first version only.
            const auto signedWidth = static_cast<qint32>(width);
            // For other versions the width bytes are consumed but ignored, and button.width keeps
            // its default. For version 1, 0xFFFFFFFF becomes -1 and is refused.
            if (version == 1) {
                if (signedWidth <= 0 || signedWidth > kMaxWidth)
                    return false;
                button.width = signedWidth;
            }
        } else if (kind->record == OwnRecord::Plain) {
            quint16 style = 0;
            if (!r.Word(style) || style > ToolbarButtonRecord::StyleImageAndText)
                return false;
            button.style = style;
        }
        bar.buttons.push_back(button);
    }
    // A record holds its toolbar and nothing more.
    return r.Left() == 0;
}

} // namespace

bool IsKnownToolbarButtonClass(const QString& className)
{
    return FindClass(className) != nullptr;
}

bool IsComboBoxButtonClass(const QString& className)
{
    const ButtonClass* kind = FindClass(className);
    return kind && kind->record == OwnRecord::ComboBox;
}

QByteArray WriteToolbarContents(const std::vector<ToolbarContents>& toolBars)
{
    Writer w;
    w.Word(kFormat);
    w.Word(static_cast<quint16>(std::min<size_t>(toolBars.size(), 0xFFFF)));
    size_t written = 0;
    for (const ToolbarContents& bar : toolBars) {
        if (written++ == 0xFFFF)
            break;
        const QByteArray record = WriteToolBar(bar);
        // The length can only be written once the record is complete, which is why it is built in
        // a Writer of its own.
        w.DWord(static_cast<quint32>(record.size()));
        w.Bytes(record);
    }
    return w.Data();
}

std::vector<ToolbarContents> ReadToolbarContents(const QByteArray& data, const ToolbarContentsRules& rules)
{
    std::vector<ToolbarContents> bars;
    Reader r(data.constData(), data.size());
    quint16 format = 0;
    quint16 count = 0;
    // A short header or another format word gives an empty list.
    if (!r.Word(format) || format != kFormat || !r.Word(count))
        return bars;
    std::set<UINT> seen;
    int userBars = 0;
    for (int i = 0; i < count; ++i) {
        quint32 size = 0;
        Reader block(nullptr, 0);
        // A length beyond the bytes left leaves nothing after it to trust.
        if (!r.DWord(size) || !r.Block(static_cast<qsizetype>(size), block))
            break;
        ToolbarContents bar;
        // An exception, from a rule callback or an allocation for instance, costs only this
        // toolbar, since the outer reader has already passed its block.
        try {
            if (!ReadToolBar(block, rules, bar))
                continue;
        } catch (...) {
            continue;
        }
        // The first valid toolbar with an id wins. One that failed above has not entered its id,
        // so a later good record with the same id can still be taken.
        if (!seen.insert(bar.barId).second)
            continue;
        // Only user toolbars are counted: the 21st makes the count 21 and is skipped, while
        // ordinary toolbars after it are still taken.
        if (bar.userDefined && ++userBars > kMaxUserToolBars)
            continue;
        bars.push_back(std::move(bar));
    }
    return bars;
}
