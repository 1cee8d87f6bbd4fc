// JWW files written field by field with the platform's archive, for the tests, the fuzz seeds
// and the benchmark.
#pragma once

#include "Mfc.h"

#include <cstdint>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace jwwtest {

/// One JW layer group of the header.
struct Group {
    uint32_t state = 2;
    double scale = 1;
    std::string name;
    uint32_t layerStates[16] = {2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2, 2};
    std::string layerNames[16];
};

/// What a test sets in the header; the rest is written as zeros in its place.
struct Header {
    // The format has exactly eight bytes here. WriteHeader pads a shorter text with zero bytes and
    // cuts a longer one.
    std::string magic = "JwwData.";
    uint32_t version = 351;
    uint32_t paperCode = 3;
    Group groups[16];
    double pointRadius[10] = {0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3, 0.3};
    // Version 4.20 and later.
    uint32_t sxfScreenColors[257] = {};
    std::string userLineTypeNames[33];
    double userLineTypePitches[33][10] = {};
    // Values the version tests look for.
    double skyMapLevel = 7, lastLength = 11;
    uint32_t solidColorMode = 1, solidColor = 0x123456;
};

/// The common fields of a record.
struct Common {
    uint32_t group = 0;
    // Some values change the length of a record: pen style 100 adds fields to a point from version
    // 300 on, and pen colour 10 adds a colour to a solid.
    int penStyle = 1, penColor = 1, penWidth = 0, layer = 0, layerGroup = 0, flags = 0;
};

/// An archive storing into memory, with the JWW record forms on top.
class Writer {
public:
    // The version given here decides the form of the records, while WriteHeader goes by the
    // version in its Header. A caller has to give both the same value for a consistent file.
    explicit Writer(uint32_t version = 351)
        : m_archive(&m_file, CArchive::store)
        , m_version(version)
    {
    }
    // The archive keeps a pointer to this object's own m_file, so a copied Writer would store into
    // the file of another.
    Writer(const Writer&) = delete;
    Writer& operator=(const Writer&) = delete;

    uint32_t Version() const { return m_version; }
    // Objects stored directly through the archive are not counted in m_next, so later calls to Tag
    // would give wrong indices.
    CArchive& Ar() { return m_archive; }
    void U8(int v) { m_archive << static_cast<BYTE>(v); }
    // The cast keeps the low 16 bits, which lets callers pass tags such as 0x8001 as plain ints.
    void U16(int v) { m_archive << static_cast<WORD>(v); }
    void U32(uint32_t v) { m_archive << static_cast<UINT>(v); }
    void F64(double v) { m_archive << v; }
    /// A string given in UTF-8, stored in CP932.
    void Str(const std::string& text) { m_archive << CStringFromUtf8(text); }
    // No length goes before the bytes, unlike with Str.
    void Raw(const std::string& bytes) { m_archive.Write(bytes.data(), static_cast<UINT>(bytes.size())); }
    /// A string stored as UTF-16 units.
    void Utf16(const std::u16string& text)
    {
        // The byte FF and the word FFFE mark a string of UTF-16 units, and the length comes after
        // them. Two units give FF, FFFE, 02 and then the two words.
        U8(0xFF);
        U16(0xFFFE);
        // A length byte of FF announces a longer form, so a length of 255 can't use the single
        // byte. It is written as FF and then the word 00FF.
        if (text.size() < 0xFF) {
            U8(static_cast<int>(text.size()));
        } else {
            U8(0xFF);
            U16(static_cast<int>(text.size()));
        }
        for (char16_t unit : text)
            U16(unit);
    }
    void Count(uint32_t n) { m_archive.WriteCount(n); }

    void WriteHeader(const Header& h)
    {
        const uint32_t v = h.version;
        // Eight zero bytes are appended before cutting to eight, so substr has enough to take
        // whatever the length of the magic.
        Raw(std::string(h.magic).append(8, '\0').substr(0, 8));
        U32(v);
        Str("memo");
        U32(h.paperCode);
        U32(0);
        // States and scales of all 16 groups come first. The names follow in a later run, with the
        // 256 layer names before the 16 group names.
        for (const Group& g : h.groups) {
            U32(g.state);
            U32(0);
            F64(g.scale);
            U32(0);
            for (uint32_t state : g.layerStates) {
                U32(state);
                U32(0);
            }
        }
        Zeros32(14 + 5 + 1 + 1);
        Zeros64(3);
        Zeros32(2);
        Zeros64(5);
        for (const Group& g : h.groups)
            for (const std::string& name : g.layerNames)
                Str(name);
        for (const Group& g : h.groups)
            Str(g.name);
        Zeros64(2);
        Zeros32(1);
        Zeros64(1);
        if (v >= 300) {
            F64(h.skyMapLevel);
            F64(0);
        }
        Zeros32(1);
        Zeros64(6);
        // Each view gets values of its own, 2 + i, i and -i, so a test can tell which view it has
        // read. From 300 on there are eight views and each is followed by a group number.
        for (int i = 0; i < (v >= 300 ? 8 : 4); ++i) {
            F64(2.0 + i);
            F64(i);
            F64(-i);
            if (v >= 300)
                U32(5);
        }
        if (v >= 300) {
            Zeros64(3);
            Zeros32(1);
            Zeros64(2);
            F64(0.5);
            // FieldsOfEachVersion looks for this 2 in m_textBackMode.
            U32(2);
        }
        Zeros64(11);
        Zeros32(20);
        for (double radius : h.pointRadius) {
            U32(0);
            U32(0);
            F64(radius);
        }
        // The sum gives 89 numbers in a row, kept as separate terms for the separate tables they
        // fill.
        Zeros32(8 * 4 + 5 * 5 + 4 * 4 + 16);
        Zeros64(5);
        // The four values differ by 1, so a reader that is one off shows up in the first of them.
        if (v >= 225)
            for (int i = 0; i < 4; ++i)
                F64(h.lastLength + i);
        if (v >= 230) {
            U32(h.solidColorMode);
            U32(h.solidColor);
        }
        if (v >= 420) {
            // Each colour is paired with a second number, and the colours are followed by 257
            // entries of a name, two numbers and a value.
            for (uint32_t color : h.sxfScreenColors) {
                U32(color);
                U32(1);
            }
            for (int i = 0; i < 257; ++i) {
                Str("");
                U32(0);
                U32(0);
                F64(0);
            }
            Zeros32(33 * 4);
            for (int i = 0; i < 33; ++i) {
                Str(h.userLineTypeNames[i]);
                U32(0);
                for (double pitch : h.userLineTypePitches[i])
                    F64(pitch);
            }
        }
        // This tail is written in every version. A reader that has gone wrong in an optional part
        // above takes the record count that follows from the wrong bytes.
        for (int i = 0; i < 10; ++i) {
            Zeros64(3);
            U32(0);
        }
        Zeros64(3);
        Zeros32(2);
        Zeros64(2);
        Zeros32(1);
        Zeros64(6);
    }

    /// An object tag: the class by name on its first use (or always with byName), else by its
    /// index. The object takes the next index.
    void Tag(const std::string& className, bool byName = false)
    {
        auto known = m_classes.find(className);
        if (known == m_classes.end() || byName) {
            // A class that is named has the word FFFF, a schema number, the length of the name and
            // the name without a closing zero.
            U16(0xFFFF);
            U16(1);
            U16(static_cast<int>(className.size()));
            Raw(className);
            // The class takes an index before its object does. The first line of a file gives
            // class 1 and object 2, and a second line is then tagged 0x8001 and becomes object 3.
            // With byName the map moves on to the newest index.
            m_classes[className] = m_next++;
        } else if (known->second < 0x7FFF) {
            U16(0x8000 | static_cast<int>(known->second));
        } else {
            // Indices past the word form take the big tag.
            U16(0x7FFF);
            // The word 7FFF announces the big tag, so index 0x7FFF itself already needs it: 7FFF,
            // then 80007FFF. The top bit marks a class, as 0x8000 does in the word form.
            U32(0x80000000u | known->second);
        }
        ++m_next;
    }
    /// A tag naming an object read before (or 0 for none).
    void ObjectRef(uint32_t index) { U16(static_cast<int>(index)); }
    uint32_t NextIndex() const { return m_next; }

    void CommonFields(const Common& c)
    {
        U32(c.group);
        U8(c.penStyle);
        U16(c.penColor);
        // The record has to be two bytes shorter before 351, or each field after this one would be
        // read from the wrong place.
        if (m_version >= 351)
            U16(c.penWidth);
        U16(c.layer);
        U16(c.layerGroup);
        U16(c.flags);
    }
    void LineFields(const Common& c, double x1, double y1, double x2, double y2)
    {
        // The fields are written without a tag so that Dimension can embed a line, which has no
        // tag and takes no index there.
        CommonFields(c);
        F64(x1);
        F64(y1);
        F64(x2);
        F64(y2);
    }
    void Line(const Common& c, double x1, double y1, double x2, double y2)
    {
        Tag("CDataSen");
        LineFields(c, x1, y1, x2, y2);
    }
    void Arc(const Common& c, double cx, double cy, double r, double start, double sweep, double tilt, double flatness, uint32_t full)
    {
        Tag("CDataEnko");
        CommonFields(c);
        for (double value : {cx, cy, r, start, sweep, tilt, flatness})
            F64(value);
        U32(full);
    }
    void PointFields(const Common& c, double x, double y)
    {
        CommonFields(c);
        F64(x);
        F64(y);
        U32(0);
        if (m_version >= 300 && c.penStyle == 100) {
            U32(7);
            F64(45);
            F64(2);
        }
    }
    void Point(const Common& c, double x, double y)
    {
        Tag("CDataTen");
        PointFields(c, x, y);
    }
    void TextFields(const Common& c, double x, double y, const std::string& text, double height = 5, double width = 5,
        double angle = 0, uint32_t kind = 1, const std::string& font = "ＭＳ 明朝")
    {
        // The end point is put 10 to the right of the start, whatever the length of the text. The
        // stream has width before height, the reverse of the parameters.
        CommonFields(c);
        F64(x);
        F64(y);
        F64(x + 10);
        F64(y);
        U32(kind);
        F64(width);
        F64(height);
        F64(1);
        F64(angle);
        Str(font);
        Str(text);
    }
    void Text(const Common& c, double x, double y, const std::string& text, double height = 5, double width = 5,
        double angle = 0, uint32_t kind = 1)
    {
        Tag("CDataMoji");
        TextFields(c, x, y, text, height, width, angle, kind);
    }
    void Solid(const Common& c, const std::vector<double>& values, uint32_t color = 0)
    {
        Tag("CDataSolid");
        CommonFields(c);
        // Eight values are written in any case: a shorter list is filled up with zeros and further
        // values are ignored.
        for (size_t i = 0; i < 8; ++i)
            F64(i < values.size() ? values[i] : 0.0);
        // With another pen colour the colour argument is dropped, as the format has no place for
        // it.
        if (c.penColor == 10)
            U32(color);
    }
    void Block(const Common& c, double x, double y, uint32_t number, double scaleX = 1, double scaleY = 1, double rotation = 0)
    {
        Tag("CDataBlock");
        CommonFields(c);
        for (double value : {x, y, scaleX, scaleY, rotation})
            F64(value);
        // The reference goes by the number given to BlockDefinition and not by an object index, so
        // it can be written before the block.
        U32(number);
    }
    /// A dimension from (0, 0) to (length, 0) with its text; from 4.20 the SXF parts.
    void Dimension(const Common& c, double length, const std::string& text, int sxfMode)
    {
        Tag("CDataSunpou");
        CommonFields(c);
        Common part;
        part.layer = 15; // the dimension's layer wins
        LineFields(part, 0, 0, length, 0);
        TextFields(part, 0, 1, text);
        // The record ends here for older versions. The mode, two lines and four points follow from
        // 420 on.
        if (m_version < 420)
            return;
        U16(sxfMode);
        LineFields(part, 0, 0, 0, -5);
        LineFields(part, length, 0, length, -5);
        PointFields(part, 0, 0);
        PointFields(part, length, 0);
        PointFields(part, 0, -5);
        PointFields(part, length, -5);
    }
    /// A block definition's fields up to its list; the caller writes the list.
    void BlockDefinition(const Common& c, uint32_t number, const std::string& name)
    {
        // The caller must go on with Count and that many records, and with Count(0) for an empty
        // block.
        Tag("CDataList");
        CommonFields(c);
        U32(number);
        U32(0);
        U32(0);
        Str(name);
    }

    std::string Bytes()
    {
        // The archive buffers what it stores, so without the flush the end of the drawing would
        // not be in the file yet.
        m_archive.Flush();
        // The length is taken before Detach, which leaves the file without its buffer.
        const ULONGLONG length = m_file.GetLength();
        BYTE* data = m_file.Detach();
        std::string bytes(reinterpret_cast<const char*>(data), static_cast<size_t>(length));
        // Detach hands the buffer over to the caller, who has to free it. Bytes is therefore the
        // last call on a Writer.
        std::free(data);
        return bytes;
    }

private:
    void Zeros32(int n)
    {
        for (int i = 0; i < n; ++i)
            U32(0);
    }
    void Zeros64(int n)
    {
        for (int i = 0; i < n; ++i)
            F64(0);
    }

    // The file is declared before the archive because the archive is built on its address. On
    // destruction the archive goes first, while the file still exists.
    CMemFile m_file;
    CArchive m_archive;
    uint32_t m_version;
    std::map<std::string, uint32_t> m_classes;
    // Numbering starts at 1 because 0 is the tag for no object.
    uint32_t m_next = 1;
};

} // namespace jwwtest
