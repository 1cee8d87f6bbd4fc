#include "DxfGroupCheck.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace {

std::string_view Trim(std::string_view text)
{
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.front())))
        text.remove_prefix(1);
    while (!text.empty() && std::isspace(static_cast<unsigned char>(text.back())))
        text.remove_suffix(1);
    return text;
}

bool ParseInteger(std::string_view text, long& value)
{
    text = Trim(text);
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    if (text.empty() || text.front() == '+')
        return false;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value, 10);
    return error == std::errc() && end == text.data() + text.size() && value >= INT_MIN && value <= INT_MAX;
}

// The trimmed text with a comma read as a point, null-terminated in the buffer (every line is
// at most kDxfMaxLine long); false when it is empty.
bool RealText(std::string_view text, char (&buffer)[kDxfMaxLine + 1])
{
    text = Trim(text);
    if (text.empty() || text.size() > kDxfMaxLine)
        return false;
    for (size_t i = 0; i < text.size(); ++i)
        buffer[i] = text[i] == ',' ? '.' : text[i];
    buffer[text.size()] = '\0';
    return true;
}

// A decimal number as a whole: a sign, digits with a point (a comma as dxflib reads it) and an
// exponent; "1.2x5" is none, where dxflib would read 1.2 and drop the rest. It must be finite.
bool ParseReal(std::string_view text)
{
    char buffer[kDxfMaxLine + 1];
    if (!RealText(text, buffer))
        return false;
    const char* c = buffer;
    auto digits = [&c]() {
        const char* start = c;
        while (std::isdigit(static_cast<unsigned char>(*c)))
            ++c;
        return c != start;
    };
    if (*c == '+' || *c == '-')
        ++c;
    bool mantissa = digits();
    if (*c == '.') {
        ++c;
        mantissa = digits() || mantissa;
    }
    if (!mantissa)
        return false;
    if (*c == 'e' || *c == 'E') {
        ++c;
        if (*c == '+' || *c == '-')
            ++c;
        if (!digits())
            return false;
    }
    return *c == '\0' && std::isfinite(std::strtod(buffer, nullptr));
}

double RealValue(std::string_view text)
{
    char buffer[kDxfMaxLine + 1];
    return RealText(text, buffer) ? std::strtod(buffer, nullptr) : 0.0;
}

bool IsRealCode(int code)
{
    return (code >= 10 && code <= 59) || (code >= 110 && code <= 149) || (code >= 210 && code <= 239) || (code >= 460 && code <= 469) || (code >= 1010 && code <= 1059);
}

bool IsIntegerCode(int code)
{
    return (code >= 60 && code <= 99) || (code >= 170 && code <= 179) || (code >= 270 && code <= 289) || (code >= 370 && code <= 389) || (code >= 400 && code <= 409) || (code >= 420 && code <= 429) || (code >= 440 && code <= 459) || (code >= 1060 && code <= 1071);
}

bool EqualNoCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
        return std::toupper(static_cast<unsigned char>(x)) == std::toupper(static_cast<unsigned char>(y));
    });
}

// A count group and the groups it counts, in one kind of entity.
struct CountRule {
    const char* entity;
    int countCode;
    int countedCode;
};

const CountRule kCountRules[] = {
    {"LWPOLYLINE", 90, 10},
    {"SPLINE", 72, 40},
    {"SPLINE", 73, 10},
    {"SPLINE", 74, 11},
    {"LEADER", 76, 10},
    {"LTYPE", 73, 49},
};

// The state of one count rule within the current entity.
struct CountState {
    const CountRule* rule = nullptr;
    long count = -1; // -1 until the count group is met
    long counted = 0;
    bool refused = false;
};

// The boundary of a HATCH as dxflib builds it, group by group: dxflib hands on an edge once a
// group of its kind has marked it complete, with the members no group set left unset. Such an
// arc edge, or a group that would complete an edge of a kind dxflib has not been told, makes
// the file a damaged one.
class HatchBoundaryCheck {
public:
    void Group(int code, std::string_view value)
    {
        long number = 0;
        const bool integer = ParseInteger(value, number);
        switch (code) {
        case 92:
            // Bit 2: a polyline loop, a loop of its own; the mode holds from the next group on.
            if (integer && (number & 2))
                AddLoop();
            m_polyline = integer && (number & 2);
            return;
        case 93:
            AddLoop();
            return;
        case 72:
            // In a polyline loop the bulge flag, which still sets the edge's kind.
            if (!m_polyline)
                Flush();
            m_type = integer ? number : kUnknown;
            return;
        case 78:
        case 98:
            Flush();
            m_type = integer ? number : kUnknown;
            return;
        default:
            break;
        }
        if (m_polyline) {
            if (code == 10) {
                m_type = 0;
                m_vertices = true;
            } else if ((code == 20 || code == 42) && m_vertices) {
                m_defined = true;
            }
            return;
        }
        if (m_type == kUnknown) {
            // A group that completes an edge of one kind or another; before the first loop
            // whatever dxflib makes of it is dropped with the loops.
            if (m_loops && (code == 20 || code == 21 || code == 73))
                m_refused = true;
            return;
        }
        switch (m_type) {
        case 1:
            m_defined = m_defined || code == 21;
            break;
        case 2:
            if (code == 10 || code == 20 || code == 40 || code == 50 || code == 51)
                m_arcGroups |= ArcBit(code);
            m_defined = m_defined || code == 73;
            break;
        case 3:
            m_defined = m_defined || code == 73;
            break;
        case 4:
            m_defined = m_defined || code == 20 || code == 21;
            break;
        default:
            break;
        }
    }

    /// Whether the hatch ended (at its next group 0) with nothing refused.
    bool Passes() const { return !m_refused && !HandsOnIncomplete(); }

private:
    static constexpr long kUnknown = LONG_MIN;

    static unsigned ArcBit(int code)
    {
        switch (code) {
        case 10:
            return 1;
        case 20:
            return 2;
        case 40:
            return 4;
        case 50:
            return 8;
        default:
            return 16;
        }
    }

    // An arc edge handed on without its centre, radius or angles.
    bool HandsOnIncomplete() const { return m_defined && m_loops && m_type == 2 && m_arcGroups != 31; }

    void AddLoop()
    {
        Flush();
        m_loops = true;
    }

    // dxflib hands on a complete edge (when a loop takes it) and starts a new one of no kind;
    // an incomplete one stays as it is.
    void Flush()
    {
        if (!m_defined)
            return;
        if (HandsOnIncomplete())
            m_refused = true;
        m_type = kUnknown;
        m_arcGroups = 0;
        m_vertices = false;
        m_defined = false;
    }

    bool m_polyline = false;
    bool m_loops = false;
    long m_type = kUnknown;
    unsigned m_arcGroups = 0;
    bool m_vertices = false;
    bool m_defined = false;
    bool m_refused = false;
};

class EntityCheck {
public:
    void Begin(std::string_view name)
    {
        m_name.assign(name);
        m_spline = m_name == "SPLINE";
        m_hatch = m_name == "HATCH";
        m_leader = m_name == "LEADER";
        m_states.clear();
        for (const CountRule& rule : kCountRules) {
            if (m_name == rule.entity) {
                CountState state;
                state.rule = &rule;
                m_states.push_back(state);
            }
        }
        m_weights = 0;
        m_blockName.clear();
        m_pattern = DxfHatchPattern();
        m_patternLineCount = -1;
        m_dashCount = -1;
        m_patternRefused = false;
        m_annotation = -1;
        m_boundary = HatchBoundaryCheck();
        m_width = 0;
    }

    void Group(int code, std::string_view value)
    {
        for (CountState& state : m_states) {
            if (code == state.rule->countCode) {
                long count = 0;
                // Given twice, negative, or after the groups it counts.
                if (state.count >= 0 || !ParseInteger(value, count) || count < 0 || state.counted > 0)
                    state.refused = true;
                state.count = count;
            } else if (code == state.rule->countedCode) {
                if (state.count < 0)
                    state.refused = true;
                ++state.counted;
            }
        }
        // dxflib keeps a spline's weights in an array of its control points.
        if (m_spline && code == 41)
            ++m_weights;
        if (code == 2 && m_blockName.empty())
            m_blockName.assign(value);
        if (m_hatch) {
            PatternGroup(code, value);
            m_boundary.Group(code, value);
        }
        else if (m_leader && code == 340)
            m_annotation = HandleValue(value);
        else if (code == 43 && m_name == "LWPOLYLINE")
            m_width = RealValue(value);
    }

    bool Passes() const
    {
        long controlPoints = 0;
        for (const CountState& state : m_states) {
            if (state.refused || (state.count < 0 && state.counted > 0) || (state.count >= 0 && state.count != state.counted))
                return false;
            if (state.rule->countCode == 73 && m_name == "SPLINE")
                controlPoints = std::max(state.count, 0L);
        }
        if (m_name == "HATCH" && (m_patternRefused || !m_boundary.Passes() || !DashesComplete() || (m_patternLineCount >= 0 && m_patternLineCount != long(m_pattern.lines.size())) || (m_patternLineCount < 0 && !m_pattern.lines.empty())))
            return false;
        return m_weights <= controlPoints || m_name != "SPLINE";
    }

    /// The pattern of a HATCH that passed.
    DxfHatchPattern Pattern() const
    {
        DxfHatchPattern pattern = m_pattern;
        pattern.name = m_blockName;
        return pattern;
    }
    /// The annotation handle of a LEADER, -1 for none.
    long Annotation() const { return m_annotation; }
    /// The constant width of an LWPOLYLINE, 0 for none.
    double Width() const { return m_width; }

    const std::string& Name() const { return m_name; }
    /// The first group 2 of the entity (a block's or an insert's name).
    const std::string& BlockName() const { return m_blockName; }

private:
    static long HandleValue(std::string_view text)
    {
        const std::string digits(Trim(text));
        char* end = nullptr;
        errno = 0;
        const long value = std::strtol(digits.c_str(), &end, 16);
        return digits.empty() || errno != 0 || *end != '\0' || value < 0 ? -1 : value;
    }

    bool DashesComplete() const
    {
        return m_pattern.lines.empty() || m_dashCount == long(m_pattern.lines.back().dashes.size());
    }

    // The pattern lines: 78 their count, then for each 53 angle, 43/44 base point, 45/46
    // offset, 79 the dash count and that many 49 dashes.
    void PatternGroup(int code, std::string_view value)
    {
        switch (code) {
        case 78: {
            long count = 0;
            if (m_patternLineCount >= 0 || !ParseInteger(value, count) || count < 0 || !m_pattern.lines.empty())
                m_patternRefused = true;
            m_patternLineCount = count;
            break;
        }
        case 53:
            if (m_patternLineCount < 0 || !DashesComplete())
                m_patternRefused = true;
            m_pattern.lines.emplace_back();
            m_pattern.lines.back().angle = RealValue(value);
            m_dashCount = 0;
            break;
        case 43:
        case 44:
        case 45:
        case 46:
            if (m_pattern.lines.empty()) {
                m_patternRefused = true;
                break;
            }
            (code == 43          ? m_pattern.lines.back().x
                    : code == 44 ? m_pattern.lines.back().y
                    : code == 45 ? m_pattern.lines.back().dx
                                 : m_pattern.lines.back().dy) = RealValue(value);
            break;
        case 79: {
            long count = 0;
            if (m_pattern.lines.empty() || !ParseInteger(value, count) || count < 0 || !m_pattern.lines.back().dashes.empty())
                m_patternRefused = true;
            m_dashCount = count;
            break;
        }
        case 49:
            if (m_pattern.lines.empty() || long(m_pattern.lines.back().dashes.size()) >= m_dashCount)
                m_patternRefused = true;
            else
                m_pattern.lines.back().dashes.push_back(RealValue(value));
            break;
        default:
            break;
        }
    }

    std::string m_name;
    bool m_spline = false;
    bool m_hatch = false;
    bool m_leader = false;
    std::vector<CountState> m_states;
    long m_weights = 0;
    std::string m_blockName;
    DxfHatchPattern m_pattern;
    long m_patternLineCount = -1;
    long m_dashCount = -1;
    bool m_patternRefused = false;
    long m_annotation = -1;
    HatchBoundaryCheck m_boundary;
    double m_width = 0;
};

} // namespace

int CheckDxfGroups(std::string_view bytes, DxfFileInfo& info)
{
    info = DxfFileInfo();
    if (bytes.size() >= 3 && bytes.substr(0, 3) == "AC1")
        return -3;
    if (bytes.substr(0, 18) == "AutoCAD Binary DXF")
        return -2;

    std::string_view section;
    std::string currentBlock;
    std::string headerVariable;
    EntityCheck entity;
    bool inEntity = false;
    bool ended = false;
    size_t position = 0;
    // The next line without its line feed and carriage return; false at the end or for a line
    // longer than dxflib reads whole.
    bool tooLong = false;
    auto nextLine = [&](std::string_view& line) {
        if (position >= bytes.size())
            return false;
        const size_t end = bytes.find('\n', position);
        line = bytes.substr(position, (end == std::string_view::npos ? bytes.size() : end) - position);
        position = end == std::string_view::npos ? bytes.size() : end + 1;
        if (line.size() > kDxfMaxLine) {
            tooLong = true;
            return false;
        }
        if (!line.empty() && line.back() == '\r')
            line.remove_suffix(1);
        return true;
    };
    auto finishEntity = [&]() {
        if (!inEntity)
            return true;
        inEntity = false;
        if (!entity.Passes())
            return false;
        if (section == "BLOCKS" && entity.Name() == "BLOCK")
            currentBlock = entity.BlockName();
        else if (section == "BLOCKS" && entity.Name() == "ENDBLK")
            currentBlock.clear();
        else if (entity.Name() == "INSERT" && !currentBlock.empty() && EqualNoCase(entity.BlockName(), currentBlock))
            return false;
        if (entity.Name() == "DIMENSION")
            info.dimensionBlocks.push_back(entity.BlockName());
        else if (entity.Name() == "HATCH")
            info.hatchPatterns.push_back(entity.Pattern());
        else if (entity.Name() == "LEADER")
            info.leaderAnnotations.push_back(entity.Annotation());
        else if (entity.Name() == "LWPOLYLINE" || entity.Name() == "POLYLINE")
            info.polylineWidths.push_back(entity.Width());
        return true;
    };

    std::string sectionName;
    bool expectSectionName = false;
    std::string_view codeLine;
    while (nextLine(codeLine)) {
        if (ended) {
            // Only blank lines may follow the end.
            if (!Trim(codeLine).empty())
                return -2;
            continue;
        }
        std::string_view value;
        if (!nextLine(value))
            return -2;
        long code = 0;
        if (!ParseInteger(codeLine, code) || code < 0 || code > 1100)
            return -2;
        if (IsRealCode(static_cast<int>(code)) && !ParseReal(value))
            return -2;
        long integer = 0;
        if (IsIntegerCode(static_cast<int>(code)) && !ParseInteger(value, integer))
            return -2;
        const std::string_view text = Trim(value);
        if (code == 0) {
            if (!finishEntity())
                return -2;
            if (text == "EOF") {
                ended = true;
                continue;
            }
            if (text == "SECTION") {
                expectSectionName = true;
            } else if (text == "ENDSEC") {
                sectionName.clear();
                section = sectionName;
                currentBlock.clear();
            } else {
                entity.Begin(text);
                inEntity = true;
            }
            continue;
        }
        if (expectSectionName && code == 2) {
            sectionName.assign(text);
            section = sectionName;
            expectSectionName = false;
            continue;
        }
        if (section == "HEADER") {
            if (code == 9)
                headerVariable.assign(text);
            else if (headerVariable == "$ACADVER" && code == 1)
                info.acadVersion.assign(text);
            else if (headerVariable == "$DWGCODEPAGE" && code == 3)
                info.codePage.assign(text);
        }
        if (inEntity)
            entity.Group(static_cast<int>(code), text);
    }
    return ended && !tooLong ? 0 : -2;
}
