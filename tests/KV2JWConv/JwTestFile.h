// JWC and JWK files written byte by byte for the tests, the fuzz seeds and the benchmark.
#pragma once

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace jwtest {

inline void PutU8(std::string& out, int value)
{
    out.push_back(static_cast<char>(value & 0xFF));
}

inline void PutU16(std::string& out, int value)
{
    PutU8(out, value);
    PutU8(out, value >> 8);
}

inline void PutU32(std::string& out, uint32_t value)
{
    PutU16(out, static_cast<int>(value & 0xFFFF));
    PutU16(out, static_cast<int>(value >> 16));
}

inline void PutReal(std::string& out, float value)
{
    uint32_t bits;
    std::memcpy(&bits, &value, sizeof bits);
    PutU32(out, bits);
}

/// n bytes: the text, then zero bytes (cut to n).
inline void PutText(std::string& out, const std::string& text, size_t n)
{
    std::string field = text.substr(0, n);
    field.resize(n, '\0');
    out += field;
}

/// A 200-byte value block of the values joined by commas.
inline void PutValueBlock(std::string& out, const std::vector<std::string>& values)
{
    std::string text;
    for (size_t i = 0; i < values.size(); ++i)
        text += (i ? "," : "") + values[i];
    PutText(out, text, 200);
}

inline std::string Hex8(uint32_t value)
{
    char text[16];
    std::snprintf(text, sizeof text, "%08X", value);
    return text;
}

constexpr const char* kIntScaleSignature = "jw_cad(c)data.......a...m...............";
constexpr const char* kRealScaleSignature = "jw_cad(c)data.......a.f.m...............";
constexpr const char* kSymbolSignature = "jw_cad(c)sym........";

struct Line {
    float x1 = 0, y1 = 0, x2 = 10, y2 = 0;
    int lineType = 1, pen = 1, layer = 0;
};

struct Arc {
    float cx = 0, cy = 0, radius = 10;
    int flatness = 10000; // ten-thousandths
    double start = 0, end = 360, tilt = 0; // degrees, written in 1/65536 degree
    int lineType = 1, pen = 1, layer = 0;
};

struct Text {
    float x1 = 0, y1 = 0, x2 = 1, y2 = 0;
    std::string text = "A";
    int kind = 3, layer = 0, flags = 0;
    /// Written as the string's address when not negative (the string itself is then not
    /// written), else the address of its string in the area.
    long long address = -1;
};

struct Point {
    float x = 0, y = 0;
    int layer = 0, pen = 1, flags = 0;
};

inline void PutLine(std::string& out, const Line& l)
{
    PutReal(out, l.x1);
    PutReal(out, l.y1);
    PutReal(out, l.x2);
    PutReal(out, l.y2);
    PutU8(out, l.lineType);
    PutU8(out, l.pen);
    PutU8(out, l.layer);
    PutText(out, "", 3);
}

inline void PutArc(std::string& out, const Arc& a)
{
    PutReal(out, a.cx);
    PutReal(out, a.cy);
    PutReal(out, a.radius);
    PutU16(out, a.flatness);
    PutU32(out, static_cast<uint32_t>(a.start * 65536));
    PutU32(out, static_cast<uint32_t>(a.end * 65536));
    PutU32(out, static_cast<uint32_t>(a.tilt * 65536));
    PutU8(out, a.lineType);
    PutU8(out, a.pen);
    PutU8(out, a.layer);
    PutText(out, "", 3);
}

inline void PutPoint(std::string& out, const Point& p)
{
    PutReal(out, p.x);
    PutReal(out, p.y);
    PutU8(out, p.layer);
    PutU8(out, p.pen);
    PutU8(out, p.flags);
    PutU8(out, 0);
}

/// The texts' strings one after the other, each with its zero byte; the offset of each.
inline std::string TextArea(const std::vector<Text>& texts, std::vector<uint32_t>& offsets)
{
    std::string area;
    for (const Text& t : texts) {
        offsets.push_back(static_cast<uint32_t>(area.size()));
        if (t.address >= 0)
            continue;
        area += t.text;
        area.push_back('\0');
    }
    return area;
}

inline void PutText(std::string& out, const Text& t, uint32_t address)
{
    PutReal(out, t.x1);
    PutReal(out, t.y1);
    PutReal(out, t.x2);
    PutReal(out, t.y2);
    PutU32(out, t.address >= 0 ? static_cast<uint32_t>(t.address) : address);
    PutU8(out, t.kind);
    PutU8(out, t.layer);
    PutU8(out, t.flags);
    PutU8(out, 0);
}

/// A JWC drawing. By default: the real-scale signature, paper code 3 (A3), unit 518, every
/// group at scale 100, editable and shown, positions on layer 0.
struct JwcFile {
    bool realScale = true;
    std::string signature; // overrides the one of realScale when set
    int paperCode = 3;
    int unit = 518;
    /// The main header as written; empty: built from the counts, paper code and unit.
    std::vector<std::string> mainHeader;
    uint32_t areaStart = 0x1000;
    /// Written as the area's end when set, else start + the area's size.
    long long areaEnd = -1;
    int positionLayer = 0;
    int textPens[11] = {0, 1, 1, 2, 2, 3, 3, 4, 4, 5, 5};
    int textWidths[11] = {20, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100}; // tenths of a mm
    int textHeights[11] = {20, 20, 25, 30, 40, 50, 60, 70, 80, 90, 100};
    int textSpacings[11] = {0, 0, 0, 5, 5, 5, 10, 10, 10, 10, 10};
    float groupScales[16] = {100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100, 100};
    int groupEditable[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    int groupVisible[16] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
    std::vector<int> layerEditable = std::vector<int>(256, 1);
    std::vector<int> layerVisible = std::vector<int>(256, 1);
    std::vector<std::string> layerNames = std::vector<std::string>(256);
    std::vector<std::string> groupNames = std::vector<std::string>(16);
    std::vector<Line> lines;
    std::vector<Arc> arcs;
    std::vector<Text> texts;
    std::vector<Point> points;

    std::string Bytes() const
    {
        std::string out;
        // Signature block.
        PutText(out, signature.empty() ? (realScale ? kRealScaleSignature : kIntScaleSignature) : signature, 40);
        PutText(out, "first", 32);
        PutText(out, "second", 32);
        PutText(out, "", 96);
        if (mainHeader.empty()) {
            std::vector<std::string> values = {std::to_string(lines.size()), std::to_string(arcs.size()),
                std::to_string(texts.size()), std::to_string(points.size())};
            for (int i = 4; i < 30; ++i)
                values.push_back(i == 11 ? std::to_string(paperCode) : (i == 9 ? "1.0" : "0"));
            values.push_back(std::to_string(unit));
            values.push_back("0");
            PutValueBlock(out, values);
        } else {
            PutValueBlock(out, mainHeader);
        }
        PutValueBlock(out, {"0", "0", "0"});
        std::vector<uint32_t> offsets;
        const std::string area = TextArea(texts, offsets);
        const uint32_t end = areaEnd >= 0 ? static_cast<uint32_t>(areaEnd) : areaStart + static_cast<uint32_t>(area.size());
        PutValueBlock(out, {Hex8(areaStart), Hex8(end)});
        for (int i = 0; i < 101; ++i)
            PutReal(out, static_cast<float>(i));
        for (int i = 0; i < 101; ++i)
            PutReal(out, static_cast<float>(-i));
        for (int i = 0; i < 101; ++i)
            PutU8(out, positionLayer);
        for (int v : textPens)
            PutU16(out, v);
        for (int v : textWidths)
            PutU16(out, v);
        for (int v : textHeights)
            PutU16(out, v);
        for (int v : textSpacings)
            PutU16(out, v);
        for (float scale : groupScales) {
            if (realScale)
                PutReal(out, scale);
            else
                PutU16(out, static_cast<int>(scale));
        }
        for (int v : groupEditable)
            PutU8(out, v);
        for (int v : layerEditable)
            PutU8(out, v);
        for (int v : groupVisible)
            PutU8(out, v);
        for (int v : layerVisible)
            PutU8(out, v);
        for (int g = 0; g < 16; ++g)
            PutU8(out, g * 16);
        for (const Line& l : lines)
            PutLine(out, l);
        for (const Arc& a : arcs)
            PutArc(out, a);
        for (size_t i = 0; i < texts.size(); ++i)
            PutText(out, texts[i], areaStart + offsets[i]);
        out += area;
        for (const Point& p : points)
            PutPoint(out, p);
        for (const std::string& name : layerNames)
            PutText(out, name, 8);
        for (const std::string& name : groupNames)
            PutText(out, name, 16);
        return out;
    }

    /// The byte where the line records begin.
    size_t LineRecordsOffset() const { return 800 + 101 * 9 + 88 + (realScale ? 64 : 32) + 16 + 256 + 16 + 256 + 16; }
};

/// A JWK symbol file; string addresses are offsets into its text area.
struct JwkFile {
    std::string signature = kSymbolSignature;
    /// The symbol header as written; empty: built from the counts and the area's size.
    std::vector<std::string> header;
    std::vector<Line> lines;
    std::vector<Arc> arcs;
    std::vector<Text> texts;
    std::vector<Point> points;

    std::string Bytes() const
    {
        std::string out;
        PutText(out, signature, 40);
        PutText(out, "", 160);
        std::vector<uint32_t> offsets;
        const std::string area = TextArea(texts, offsets);
        if (header.empty())
            PutValueBlock(out, {std::to_string(lines.size()), std::to_string(arcs.size()), std::to_string(points.size()),
                                   std::to_string(texts.size()), "0", "0", "1.0", std::to_string(area.size()), "1.0"});
        else
            PutValueBlock(out, header);
        for (const Line& l : lines)
            PutLine(out, l);
        for (const Arc& a : arcs)
            PutArc(out, a);
        for (size_t i = 0; i < texts.size(); ++i)
            PutText(out, texts[i], offsets[i]);
        out += area;
        for (const Point& p : points)
            PutPoint(out, p);
        return out;
    }
};

} // namespace jwtest
