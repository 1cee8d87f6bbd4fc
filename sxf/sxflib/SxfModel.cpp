/*
 * Gives table entries their codes, checks records against those codes and gathers the parts of a
 * file into assemblies. SxfCodeBook hands out a code per entry and remembers it; SxfRecordChecker
 * holds a reference to such a book and walks a record's fields through SxfVisitRecord, asking the
 * book about each code it meets. An entry or curve therefore has to be entered in the book before
 * a record that refers to it is checked. SxfModel's Add functions do neither job: they only store
 * records in call order, leaving codes and indexes at 0, and CloseAssembly turns the features
 * collected so far into one assembly's members.
 */
#include "SxfModel.h"

#include "Part21Writer.h"
#include "SxfCodeTables.h"

#include <cmath>
#include <cstring>
#include <string_view>

// The record must be of the type that belongs to the table code, since it is cast without a check.
// Each limit is tested before its counter moves, so a refused entry uses up no code.
int SxfCodeBook::Assign(int table, const void* record, std::string& fault)
{
    switch (table) {
    case SxfTableLayer:
        if (m_layers >= kSxfMaxLayers) {
            fault = "レイヤが256を超えています";
            return 0;
        }
        return ++m_layers;
    case SxfTablePredefinedColour: {
        const int code = SxfCodeTables::GetPredefinedColourNo(static_cast<const SxfPredefinedColourRecord*>(record)->name);
        if (code == 0) {
            fault = "既定義色の名前が不正です";
            return 0;
        }
        // Declaring the same predefined name twice is no fault: the bit is set again and the same
        // code returned.
        m_colours.set(static_cast<size_t>(code));
        return code;
    }
    case SxfTableUserColour: {
        if (m_userColours >= kSxfMaxUserColours) {
            fault = "ユーザ定義色が240を超えています";
            return 0;
        }
        // Codes run on from the first user code: with 17 as the first, the 240th colour gets 256,
        // the last bit m_colours has.
        const int code = SxfCodeTables::kFirstUserColourCode + m_userColours++;
        m_colours.set(static_cast<size_t>(code));
        return code;
    }
    case SxfTablePredefinedLineType: {
        const int code = SxfCodeTables::GetPredefinedLineTypeNo(static_cast<const SxfPredefinedLineTypeRecord*>(record)->name);
        if (code == 0) {
            fault = "既定義線種の名前が不正です";
            return 0;
        }
        m_lineTypes.set(static_cast<size_t>(code));
        return code;
    }
    case SxfTableUserLineType: {
        if (m_userLineTypes >= kSxfMaxUserLineTypes) {
            fault = "ユーザ定義線種が16を超えています";
            return 0;
        }
        // The same scheme as for colours: the 16th user line type gets 17 + 15 = 32, the last bit
        // of m_lineTypes.
        const int code = SxfCodeTables::kFirstUserLineTypeCode + m_userLineTypes++;
        m_lineTypes.set(static_cast<size_t>(code));
        return code;
    }
    case SxfTableLineWidth: {
        const double width = static_cast<const SxfLineWidthRecord*>(record)->width;
        // Written as a negation so that NaN, which fails every comparison, is refused along with
        // negative widths.
        if (!(width >= 0.0)) {
            fault = "線幅が負の値です";
            return 0;
        }
        // A standard width maps to its fixed code however often it is declared; any other width
        // takes a new user code each time, even if an equal one came before.
        int code = SxfCodeTables::GetStandardLineWidthCode(width);
        if (code == 0) {
            if (m_userWidths >= kSxfMaxUserLineWidths) {
                fault = "線幅のコードが16を超えています";
                return 0;
            }
            code = SxfCodeTables::kFirstUserLineWidthCode + m_userWidths++;
        }
        m_widths.set(static_cast<size_t>(code));
        return code;
    }
    case SxfTableTextFont:
        if (m_fonts >= kSxfMaxTextFonts) {
            fault = "文字フォントが1024を超えています";
            return 0;
        }
        return ++m_fonts;
    default:
        fault = "表のコードが不正です";
        return 0;
    }
}

// Layers, fonts and curves are numbered without gaps, so comparing with the counter is enough. The
// other kinds can have gaps and need a bit per code; the size is compared first because
// bitset::test throws on an index out of range.
bool SxfCodeBook::IsDeclared(SxfCodeKind kind, int code) const
{
    if (code <= 0)
        return false;
    switch (kind) {
    case SxfCodeKind::Layer:
        return code <= m_layers;
    case SxfCodeKind::Colour:
        return code < static_cast<int>(m_colours.size()) && m_colours.test(static_cast<size_t>(code));
    case SxfCodeKind::LineType:
        return code < static_cast<int>(m_lineTypes.size()) && m_lineTypes.test(static_cast<size_t>(code));
    case SxfCodeKind::LineWidth:
        return code < static_cast<int>(m_widths.size()) && m_widths.test(static_cast<size_t>(code));
    case SxfCodeKind::Font:
        return code <= m_fonts;
    case SxfCodeKind::Curve:
        return code <= m_curves;
    }
    return false;
}

// ---- SxfRecordChecker ----

bool SxfRecordChecker::Check(SxfRecordKind kind, const void* record, std::string& fault)
{
    m_position = 0;
    m_failed = false;
    m_fault.clear();
    // The const_cast is sound because none of this visitor's functions write to the fields they
    // get. The walk doesn't stop at a fault; later fields are still visited.
    SxfVisitRecord(*this, kind, const_cast<void*>(record));
    if (m_failed)
        fault = m_fault;
    return !m_failed;
}

// Keeps the first fault only. The position is put into the text at once, as the walk goes on
// counting afterwards.
void SxfRecordChecker::Fail(const char* what)
{
    if (m_failed)
        return;
    m_failed = true;
    m_fault = std::to_string(m_position) + "番目の値: " + what;
}

// Every visitor function counts its field before testing it, so positions start at 1: in a line
// record the four attributes are 1 to 4 and startX is 5.
void SxfRecordChecker::Real(double value)
{
    ++m_position;
    if (!std::isfinite(value))
        Fail("有限の実数ではありません");
}

void SxfRecordChecker::Range(int& value, int min, int max)
{
    ++m_position;
    if (value < min || value > max)
        Fail("値が範囲外です");
}

// Refuses 0 as well, so callers that accept 0 as "none" must test for it first.
bool SxfRecordChecker::CodeOk(int value, SxfCodeKind kind) const
{
    return m_book.IsDeclared(kind, value);
}

void SxfRecordChecker::Code(int& value, SxfCodeKind kind)
{
    ++m_position;
    if (value != 0 && !CodeOk(value, kind))
        Fail(kind == SxfCodeKind::Curve ? "定義されていない複合曲線を参照しています" : "定義されていないコードです");
}

void SxfRecordChecker::Count(int& value, int min, int max, bool even)
{
    ++m_position;
    if (value < min || value > max || (even && value % 2 != 0))
        Fail("個数が範囲外です");
}

void SxfRecordChecker::Text(char (&text)[kSxfTextSize])
{
    ++m_position;
    // The search is bounded by the field size, because strlen would run past a text that lacks its
    // terminator.
    const void* end = std::memchr(text, '\0', kSxfTextSize);
    if (end == nullptr) {
        Fail("文字列が256バイトを超えています");
        return;
    }
    if (!Part21Writer::IsWholeCp932(std::string_view(text, static_cast<size_t>(static_cast<const char*>(end) - text))))
        Fail("文字列の最後の文字が欠けています");
}

void SxfRecordChecker::Reals(int count, SxfRealArray& values)
{
    ++m_position;
    // After an earlier fault, possibly in the count itself, the list is not read at all.
    if (m_failed)
        return;
    // Tested before the data is touched. An array longer than the count passes, and its surplus
    // elements are not looked at.
    if (count < 0 || values.GetSize() < count) {
        Fail("リストの要素が個数より少なくなっています");
        return;
    }
    const double* data = values.GetData();
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(data[i])) {
            Fail("有限の実数ではありません");
            return;
        }
}

void SxfRecordChecker::FixedReals(int count, double* values)
{
    ++m_position;
    if (m_failed || count < 0 || count > kSxfMaxPitches)
        return; // the count itself was refused
    for (int i = 0; i < count; ++i)
        if (!std::isfinite(values[i])) {
            Fail("有限の実数ではありません");
            return;
        }
}

// Unlike a single code field, a list element of 0 is a fault here, since CodeOk gets it directly.
void SxfRecordChecker::Codes(int count, SxfIntArray& values, SxfCodeKind kind)
{
    ++m_position;
    if (m_failed)
        return;
    if (count < 0 || values.GetSize() < count) {
        Fail("リストの要素が個数より少なくなっています");
        return;
    }
    const int* data = values.GetData();
    for (int i = 0; i < count; ++i)
        if (!CodeOk(data[i], kind)) {
            Fail(kind == SxfCodeKind::Curve ? "定義されていない複合曲線を参照しています" : "定義されていないコードです");
            return;
        }
}

// Each family counts as one position, whichever of its seven values is at fault. With two
// families, the layer is 1, the count 2, the families 3 and 4, and the outer curve id 5.
void SxfRecordChecker::Families(int count, SxfHatchingRecord& r)
{
    // The bound protects the fixed number of families a record can hold.
    if (m_failed || count < 0 || count > kSxfMaxHatchFamilies)
        return;
    for (int i = 0; i < count; ++i) {
        ++m_position;
        const bool codes = (r.colours[i] == 0 || CodeOk(r.colours[i], SxfCodeKind::Colour))
            && (r.lineTypes[i] == 0 || CodeOk(r.lineTypes[i], SxfCodeKind::LineType))
            && (r.lineWidths[i] == 0 || CodeOk(r.lineWidths[i], SxfCodeKind::LineWidth));
        if (!codes) {
            Fail("定義されていないコードです");
            return;
        }
        for (double value : {r.startX[i], r.startY[i], r.spacings[i], r.angles[i]})
            if (!std::isfinite(value)) {
                Fail("有限の実数ではありません");
                return;
            }
    }
}

// ---- SxfModel ----

void SxfModel::AddTableEntry(int table, SxfRecordPtr record, long long instance)
{
    SxfTableEntry entry;
    entry.record = std::move(record);
    entry.instance = instance;
    tables[table].push_back(std::move(entry));
}

void SxfModel::AddFeature(SxfRecordPtr record, long long instance)
{
    SxfFeatureEntry entry;
    entry.record = std::move(record);
    entry.instance = instance;
    pending.push_back(std::move(entry));
}

// The entry's record stays empty; that is how it differs from a feature added with its record.
void SxfModel::AddPassedByName(std::string name, long long instance)
{
    SxfFeatureEntry entry;
    entry.passedName = std::move(name);
    entry.instance = instance;
    pending.push_back(std::move(entry));
}

void SxfModel::CloseAssembly(SxfRecordPtr record, long long instance)
{
    SxfAssemblyEntry entry;
    // The kind has to be read before the record is moved away on the next line.
    entry.type = SxfAssemblyTypeOf(record.Kind());
    entry.record = std::move(record);
    entry.instance = instance;
    entry.members = std::move(pending);
    // A moved-from vector is only promised to be in a valid state; clearing it makes sure the next
    // assembly starts with no members.
    pending.clear();
    assemblies.push_back(std::move(entry));
}

// Resets the content only; a code book filled from this model is a separate object and keeps its
// counts.
void SxfModel::Clear()
{
    for (auto& table : tables)
        table.clear();
    assemblies.clear();
    pending.clear();
    header = SxfHeaderTexts();
    notes.clear();
}

// Returns the matching prefix itself, not a pointer into the name, so the result outlives the
// argument: "$$ATRU$$abc" gives "$$ATRU$$". The match is case-sensitive, and null means no match
// or a null name.
const char* SxfAttributeFigurePrefix(const char* figureName)
{
    static const char* const kPrefixes[] = {"$$ATRU$$", "$$ATRS$$", "$$ATRF$$"};
    if (figureName == nullptr)
        return nullptr;
    for (const char* prefix : kPrefixes)
        if (std::strncmp(figureName, prefix, std::strlen(prefix)) == 0)
            return prefix;
    return nullptr;
}
