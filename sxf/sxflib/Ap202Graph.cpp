/*
 * Loads a Part 21 file into flat arrays of instances and values, where a reference ends up as the
 * index of its target. Collector fills the arrays while ReadPart21File runs; Resolve then swaps
 * instance numbers for indices, CheckCycles walks those indices, and IndexEntities groups the
 * instances by entity, so these steps must keep their order. Is, Part and OfEntity query the
 * result and need a finished Load. Plain values are kept as offsets into the loaded bytes.
 */
#include "Ap202Graph.h"

#include "Part21Reader.h"
#include "Part21Text.h"

#include <algorithm>
#include <numeric>
#include <unordered_map>

std::string Ap202Label(long long number)
{
    std::string label(1, '#');
    label += std::to_string(number);
    return label;
}

// Turns the reader's callbacks into graph entries. References keep their file numbers at this
// stage, because the instance they name may come later in the file.
class Ap202Graph::Collector : public Part21Handler {
public:
    explicit Collector(Ap202Graph& graph)
        : m_graph(graph) { }

    bool OnHeaderEntity(const Part21Instance& entity, std::string&) override
    {
        // FILE_NAME(name, time stamp, (author), (organisation), preprocessor, system, authorisation)
        if (!EqualsNoCase(entity.name, "FILE_NAME") || entity.params.size() < 6)
            return true;
        Header& header = m_graph.m_header;
        header.fileName = FirstText(entity.params[0]);
        header.timeStamp = FirstText(entity.params[1]);
        header.author = FirstText(entity.params[2]);
        header.organisation = FirstText(entity.params[3]);
        header.translator = FirstText(entity.params[5]);
        return true;
    }

    bool OnDataInstance(const Part21Instance& instance, std::string& fault) override
    {
        // Instances inside feature comments are only counted; they get no entry, so a reference to
        // one fails in Resolve unless another instance has that number.
        if (instance.inFeatureComment) {
            ++m_graph.m_featureComments;
            return true;
        }
        Ap202Instance entry;
        entry.number = instance.number;
        entry.line = instance.line;
        // An instance without a name of its own is a complex one: its entity is Ap202None and its
        // parts are the Typed values among its parameters.
        entry.entity = instance.name.empty() ? static_cast<uint32_t>(Ap202None) : m_graph.Intern(instance.name);
        entry.count = static_cast<uint32_t>(instance.params.size());
        if (!Flatten(instance.params, entry.first, fault))
            return false;
        // The range from first to end also covers nested values, while count covers the top level
        // only. Scans for references rely on this to reach those inside lists.
        entry.end = static_cast<uint32_t>(m_graph.m_values.size());
        m_graph.m_instances.push_back(entry);
        return true;
    }

private:
    static std::string FirstText(const Part21Value& value)
    {
        const Part21Value* text = &value;
        if (value.kind == Part21Value::List && !value.items.empty())
            text = &value.items[0];
        std::string decoded, fault;
        // Text that cannot be decoded gives an empty header field and does not fail the load.
        if (text->kind != Part21Value::String || !DecodePart21IsoString(text->text, decoded, fault))
            return std::string();
        return decoded;
    }

    // Appends the values, then the contents of their lists after them; first: where they start.
    bool Flatten(const std::vector<Part21Value>& items, uint32_t& first, std::string& fault)
    {
        std::vector<Ap202Value>& values = m_graph.m_values;
        first = static_cast<uint32_t>(values.size());
        // All slots of one level are reserved before any nested list is appended, so siblings stay
        // adjacent. For (A, (B, C), D) starting at 0, slots 0 to 2 hold A, the list and D, slots 3
        // and 4 hold B and C, and the list gets a = 3, b = 2.
        values.resize(values.size() + items.size());
        for (size_t k = 0; k < items.size(); ++k) {
            const Part21Value& item = items[k];
            Ap202Value value;
            switch (item.kind) {
            case Part21Value::String:
                value.kind = Ap202Value::String;
                break;
            case Part21Value::Integer:
                value.kind = Ap202Value::Integer;
                break;
            case Part21Value::Real:
                value.kind = Ap202Value::Real;
                break;
            case Part21Value::Enumeration:
                value.kind = Ap202Value::Enumeration;
                break;
            case Part21Value::Binary:
                value.kind = Ap202Value::Binary;
                break;
            case Part21Value::Null:
                value.kind = Ap202Value::Null;
                break;
            case Part21Value::Derived:
                value.kind = Ap202Value::Derived;
                break;
            case Part21Value::Reference: {
                // At most 18 digits: the number fits in 64 bits. Resolved to an index later.
                if (item.text.size() > 18) {
                    fault = "インスタンス番号が大きすぎます";
                    return false;
                }
                unsigned long long number = 0;
                for (char c : item.text)
                    number = number * 10 + static_cast<unsigned>(c - '0');
                value.kind = Ap202Value::Reference;
                // Until Resolve runs, a and b hold the low and high halves of the number:
                // 4294967301 is stored as a = 5, b = 1.
                value.a = static_cast<uint32_t>(number);
                value.b = static_cast<uint32_t>(number >> 32);
                values[first + k] = value;
                continue;
            }
            case Part21Value::List:
            case Part21Value::Typed: {
                uint32_t nested = 0;
                if (!Flatten(item.items, nested, fault))
                    return false;
                value.kind = item.kind == Part21Value::List ? Ap202Value::List : Ap202Value::Typed;
                value.a = nested;
                value.b = static_cast<uint32_t>(item.items.size());
                if (item.kind == Part21Value::Typed)
                    value.type = m_graph.Intern(item.text);
                // Written by index because the recursive call may have grown the vector and moved
                // its elements.
                values[first + k] = value;
                continue;
            }
            }
            // The offset is only meaningful because the item's text points into the same buffer as
            // m_bytes.
            value.a = static_cast<uint32_t>(item.text.data() - m_graph.m_bytes.data());
            value.b = static_cast<uint32_t>(item.text.size());
            values[first + k] = value;
        }
        return true;
    }

    Ap202Graph& m_graph;
};

// Gives one id per entity name, whatever its case. Known names keep their fixed ids; others are
// numbered from kAp202KnownCount in order of first appearance, so id minus kAp202KnownCount is the
// position in m_unknownNames.
uint32_t Ap202Graph::Intern(std::string_view name)
{
    std::string upper;
    bool isUpper = true;
    for (char c : name)
        if (c >= 'a' && c <= 'z')
            isUpper = false;
    if (!isUpper) {
        upper.assign(name);
        for (char& c : upper)
            if (c >= 'a' && c <= 'z')
                c = static_cast<char>(c - 'a' + 'A');
        name = upper;
    }
    if (const Ap202Entity known = Ap202EntityOf(name); known != Ap202None)
        return known;
    const auto [found, added] = m_unknownIds.try_emplace(std::string(name), static_cast<uint32_t>(kAp202KnownCount + m_unknownNames.size()));
    if (added)
        m_unknownNames.emplace_back(name);
    return found->second;
}

// The view of an unknown name points into m_unknownNames, so it must not be kept across another
// Load.
std::string_view Ap202Graph::TypeName(uint32_t type) const
{
    if (const char* known = Ap202EntityName(type))
        return known;
    if (type >= kAp202KnownCount && type - kAp202KnownCount < m_unknownNames.size())
        return m_unknownNames[type - kAp202KnownCount];
    return std::string_view();
}

std::string_view Ap202Graph::EntityNameOf(uint32_t i) const
{
    return TypeName(m_instances[i].entity);
}

bool Ap202Graph::Load(std::string_view bytes, std::string& fault)
{
    // Everything from an earlier load is dropped first, so one graph can be loaded repeatedly.
    // After a failure m_ofEntity stays empty, but instances and values may be partly filled.
    m_bytes = bytes;
    m_header = Header();
    m_featureComments = 0;
    m_instances.clear();
    m_values.clear();
    m_refCounts.clear();
    m_unknownNames.clear();
    m_unknownIds.clear();
    m_ofEntity.clear();
    Collector collector(*this);
    Part21Fault where;
    if (!ReadPart21File(bytes, collector, where)) {
        if (where.instance != 0)
            fault = Ap202Label(where.instance) + " (" + std::to_string(where.line) + "行目): " + where.text;
        else
            fault = std::to_string(where.line) + "行目: " + where.text;
        return false;
    }
    if (!Resolve(fault) || !CheckCycles(fault))
        return false;
    IndexEntities();
    return true;
}

bool Ap202Graph::Resolve(std::string& fault)
{
    // Needs a full pass of its own before the references are looked up, since they may point
    // forward in the file.
    std::unordered_map<long long, uint32_t> byNumber;
    byNumber.reserve(m_instances.size());
    for (uint32_t i = 0; i < m_instances.size(); ++i)
        if (!byNumber.emplace(m_instances[i].number, i).second) {
            fault = Ap202Label(m_instances[i].number) + ": インスタンス名が重複しています";
            return false;
        }
    m_refCounts.assign(m_instances.size(), 0);
    for (const Ap202Instance& instance : m_instances)
        for (uint32_t v = instance.first; v < instance.end; ++v) {
            Ap202Value& value = m_values[v];
            if (value.kind != Ap202Value::Reference)
                continue;
            const long long number = static_cast<long long>((static_cast<unsigned long long>(value.b) << 32) | value.a);
            const auto found = byNumber.find(number);
            if (found == byNumber.end()) {
                fault = Ap202Label(instance.number) + ": 存在しないインスタンス " + Ap202Label(number) + " を参照しています";
                return false;
            }
            value.a = found->second;
            value.b = 0;
            // Counts occurrences, not referring instances: an instance that names the same target
            // twice adds two.
            ++m_refCounts[found->second];
        }
    return true;
}

// Relies on Resolve having put indices in the references. A Black instance is finished and not
// entered again, so a shared one is walked once; meeting a Grey one closes a loop. With #1
// referring to #2 and #2 to #1, the walk from #1 finds it Grey while at #2 and reports #2. A
// self-reference is caught the same way.
bool Ap202Graph::CheckCycles(std::string& fault)
{
    // Depth first over the references, without recursion: grey instances are on the path.
    enum : uint8_t { White, Grey, Black };
    std::vector<uint8_t> state(m_instances.size(), White);
    struct Frame {
        uint32_t instance;
        uint32_t next; // the next value to look at
    };
    std::vector<Frame> path;
    for (uint32_t root = 0; root < m_instances.size(); ++root) {
        if (state[root] != White)
            continue;
        state[root] = Grey;
        path.push_back({root, m_instances[root].first});
        while (!path.empty()) {
            Frame& frame = path.back();
            const uint32_t end = m_instances[frame.instance].end;
            while (frame.next < end && m_values[frame.next].kind != Ap202Value::Reference)
                ++frame.next;
            if (frame.next >= end) {
                state[frame.instance] = Black;
                path.pop_back();
                continue;
            }
            // The position is advanced before the push below, which may move the frames and leave
            // the frame reference dangling.
            const uint32_t target = m_values[frame.next++].a;
            if (state[target] == Grey) {
                fault = Ap202Label(m_instances[frame.instance].number) + ": 参照が循環しています (" + Ap202Label(m_instances[target].number) + ")";
                return false;
            }
            if (state[target] == White) {
                state[target] = Grey;
                path.push_back({target, m_instances[target].first});
            }
        }
    }
    return true;
}

void Ap202Graph::IndexEntities()
{
    std::vector<uint32_t> order(m_instances.size());
    std::iota(order.begin(), order.end(), 0u);
    // File order need not follow the numbers; sorting makes each entity's list ascend by instance
    // number.
    std::sort(order.begin(), order.end(), [&](uint32_t x, uint32_t y) { return m_instances[x].number < m_instances[y].number; });
    m_ofEntity.assign(kAp202KnownCount + m_unknownNames.size(), {});
    for (uint32_t i : order) {
        const Ap202Instance& instance = m_instances[i];
        if (instance.entity != Ap202None) {
            m_ofEntity[instance.entity].push_back(i);
            continue;
        }
        // A complex instance is listed under the type of each of its parts. Comparing with the
        // last entry is enough to keep it from being listed twice, because its parts are handled
        // in one run.
        for (const Ap202Value& part : Params(i))
            if (part.kind == Ap202Value::Typed && (m_ofEntity[part.type].empty() || m_ofEntity[part.type].back() != i))
                m_ofEntity[part.type].push_back(i);
    }
}

bool Ap202Graph::Is(uint32_t i, uint32_t entity) const
{
    Ap202Span ignored;
    return Part(i, entity, ignored);
}

// A simple instance matches by its own entity, a complex one by the first part of that type. Ids
// are compared exactly, so a supertype does not match its subtypes. When nothing matches, params
// is left unchanged.
bool Ap202Graph::Part(uint32_t i, uint32_t entity, Ap202Span& params) const
{
    const Ap202Instance& instance = m_instances[i];
    if (instance.entity != Ap202None) {
        if (instance.entity != entity)
            return false;
        params = Params(i);
        return true;
    }
    for (const Ap202Value& part : Params(i))
        if (part.kind == Ap202Value::Typed && part.type == entity) {
            params = Items(part);
            return true;
        }
    return false;
}

const std::vector<uint32_t>& Ap202Graph::OfEntity(uint32_t entity) const
{
    // The result is a reference, so an id beyond the table needs an empty list that outlives the
    // call.
    static const std::vector<uint32_t> none;
    return entity < m_ofEntity.size() ? m_ofEntity[entity] : none;
}
