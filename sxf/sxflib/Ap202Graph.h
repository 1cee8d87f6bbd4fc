// The data section of an exchange file as a graph of instances with resolved references.
#pragma once

#include "Ap202Schema.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

/// One parameter value, flat: lists and typed values hold a range of further values.
struct Ap202Value {
    enum Kind : uint8_t { String, Integer, Real, Enumeration, Binary, Reference, Null, Derived, List, Typed };
    Kind kind = Null;
    uint32_t a = 0; // text: offset into the file; reference: instance index; list, typed: first value
    uint32_t b = 0; // text: length; list, typed: value count
    uint32_t type = 0; // typed: the type's entity number
};

/// A data instance. A simple instance has its entity and its parameters; a complex one has
/// entity Ap202None and its partial entities as typed parameters.
struct Ap202Instance {
    long long number = 0;
    uint32_t entity = Ap202None;
    uint32_t first = 0; // its parameters
    uint32_t count = 0;
    uint32_t end = 0; // the end of all its values, nested ones included
    int line = 0;
};

/// A run of values.
struct Ap202Span {
    const Ap202Value* data = nullptr;
    uint32_t size = 0;
    const Ap202Value& operator[](uint32_t i) const { return data[i]; }
    const Ap202Value* begin() const { return data; }
    const Ap202Value* end() const { return data + size; }
};

/// Reads a whole file: the header's FILE_NAME, every data instance, then resolves every
/// reference and refuses a file with a reference to no instance, an instance named twice or
/// a cycle of references. Instances are kept in file order; nothing depends on that order.
class Ap202Graph {
public:
    struct Header {
        std::string fileName, timeStamp, author, organisation, translator; // CP932
    };

    /// False with the fault (UTF-8, naming #n or the line) for the first fault. Instances in
    /// SXF feature comments are counted in featureComments and left out.
    bool Load(std::string_view bytes, std::string& fault);

    const Header& FileHeader() const { return m_header; }
    size_t FeatureComments() const { return m_featureComments; }
    uint32_t Size() const { return static_cast<uint32_t>(m_instances.size()); }
    const Ap202Instance& At(uint32_t i) const { return m_instances[i]; }
    long long Number(uint32_t i) const { return m_instances[i].number; }
    /// How many references name the instance.
    uint32_t RefCount(uint32_t i) const { return m_refCounts[i]; }
    /// The instance's entity name as written ("" for a complex instance).
    std::string_view EntityNameOf(uint32_t i) const;
    std::string_view TypeName(uint32_t type) const;

    Ap202Span Params(uint32_t i) const { return Span(m_instances[i].first, m_instances[i].count); }
    Ap202Span Items(const Ap202Value& listOrTyped) const { return Span(listOrTyped.a, listOrTyped.b); }
    std::string_view Text(const Ap202Value& v) const { return m_bytes.substr(v.a, v.b); }
    /// Every value of the instance, nested ones included (for walks over its references).
    Ap202Span AllValues(uint32_t i) const { return Span(m_instances[i].first, m_instances[i].end - m_instances[i].first); }

    /// Whether the instance is a simple instance of the entity or a complex one with that part.
    bool Is(uint32_t i, uint32_t entity) const;
    /// The parameters of a simple instance of the entity, or of that part of a complex one.
    bool Part(uint32_t i, uint32_t entity, Ap202Span& params) const;
    /// The instances that are of the entity (as Is says), in the order of their numbers.
    const std::vector<uint32_t>& OfEntity(uint32_t entity) const;

private:
    class Collector;
    Ap202Span Span(uint32_t first, uint32_t count) const { return Ap202Span{m_values.data() + first, count}; }
    uint32_t Intern(std::string_view name);
    bool Resolve(std::string& fault);
    bool CheckCycles(std::string& fault);
    void IndexEntities();

    std::string_view m_bytes;
    Header m_header;
    size_t m_featureComments = 0;
    std::vector<Ap202Instance> m_instances;
    std::vector<Ap202Value> m_values;
    std::vector<uint32_t> m_refCounts;
    std::vector<std::string> m_unknownNames; // entity numbers from kAp202KnownCount up
    std::unordered_map<std::string, uint32_t> m_unknownIds;
    std::vector<std::vector<uint32_t>> m_ofEntity;
};

/// "#n": an instance as messages name it.
std::string Ap202Label(long long number);
