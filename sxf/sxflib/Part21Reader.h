// The structure of an ISO 10303-21 exchange file: header entities and data instances.
#pragma once

#include <string>
#include <string_view>
#include <vector>

/// One parameter of an entity. Texts are views into the file's bytes.
struct Part21Value {
    enum Kind : unsigned char {
        String, // text: the raw bytes between the quotes (DecodePart21String undoes escapes)
        Integer, // text: as written
        Real,
        Enumeration, // text: the name without the dots
        Binary, // text: the hex digits
        Reference, // text: the digits of #n
        Null, // $
        Derived, // *
        List, // items: the elements
        Typed, // text: the type name; items: its parameters
    };
    Kind kind = Null;
    std::string_view text;
    std::vector<Part21Value> items;
};

/// A header entity or a data instance. A complex instance has an empty name and its partial
/// entities as Typed parameters.
struct Part21Instance {
    long long number = 0; // #n; 0 for header entities
    std::string_view name;
    std::vector<Part21Value> params;
    bool inFeatureComment = false; // written as /*SXF #n = name(...) SXF*/
    int line = 0;
};

/// Where and why a read stopped (text in UTF-8).
struct Part21Fault {
    int line = 0;
    long long instance = 0; // the instance being read, 0 when none
    std::string text;
};

/// Receives the entities of a file in file order. A handler returns false, with its fault
/// text, to end the read.
class Part21Handler {
public:
    virtual ~Part21Handler() = default;
    virtual bool OnHeaderEntity(const Part21Instance& entity, std::string& fault) = 0;
    virtual bool OnDataInstance(const Part21Instance& instance, std::string& fault) = 0;
};

/// Reads "ISO-10303-21;", the HEADER section, one DATA section and "END-ISO-10303-21;";
/// whatever follows the end mark is ignored. Data instances stand as "#n = ...;" or, in SXF
/// feature comments, as "/*SXF #n = ... SXF*/" with no semicolon. False, with the fault, for
/// the first lexical, syntactic or handler fault; a file cut anywhere before its end mark is
/// such a fault. Lists nest at most 32 deep.
bool ReadPart21File(std::string_view bytes, Part21Handler& handler, Part21Fault& fault);

/// The text of a standard Part 21 string: '' becomes ' and \\ becomes \, by CP932
/// characters; other escapes are kept as written.
std::string DecodePart21String(std::string_view raw);

/// ASCII case-insensitive equality, for keywords and entity names.
bool EqualsNoCase(std::string_view a, std::string_view b);
