// An SXF file in memory: its tables, assemblies and features, with the public numbering.
#pragma once

#include "SxfRecordFields.h"

#include <bitset>
#include <string>
#include <vector>

/// One entry of a definition table, with the code that features use for it.
struct SxfTableEntry {
    int code = 0;
    SxfRecordPtr record;
    long long instance = 0; // #n in the file, 0 when written
};

/// A feature of an assembly. An entity the operations pass only by name (a level 2 entity
/// they do not use) has no record.
struct SxfFeatureEntry {
    SxfRecordPtr record;
    std::string passedName;
    long long instance = 0;
};

/// A sheet, composite figure or composite curve with its members in file order. The index is
/// its position among the assemblies of its type, 1 up (for curves: the id hatches use).
struct SxfAssemblyEntry {
    int type = 0;
    int index = 0;
    SxfRecordPtr record;
    std::vector<SxfFeatureEntry> members;
    long long instance = 0;
};

/// The codes of the public numbering, as the tables are filled: layers and fonts 1 up in
/// order; colours 1 to 16 by their names and user colours 17 up; line types 1 to 15 by name
/// and user line types 17 up; standard widths 1 to 9 by value and others 11 up. Curve ids are
/// counted here too.
class SxfCodeBook {
public:
    /// The code of a new entry of a table; 0, with the fault (UTF-8) and nothing changed, when
    /// the entry passes a limit or names no predefined entry.
    int Assign(int table, const void* record, std::string& fault);
    /// Whether a code names a declared entry (or a curve id a curve assembly).
    bool IsDeclared(SxfCodeKind kind, int code) const;
    int AddCurve() { return ++m_curves; }
    int CurveCount() const { return m_curves; }
    void Reset() { *this = SxfCodeBook(); }

private:
    int m_layers = 0;
    int m_userColours = 0;
    int m_userLineTypes = 0;
    int m_userWidths = 0;
    int m_fonts = 0;
    int m_curves = 0;
    std::bitset<257> m_colours;
    std::bitset<33> m_lineTypes;
    std::bitset<17> m_widths;
};

/// Checks a record before it is written or after it is read: texts terminated within their
/// field and whole CP932, reals finite, counts within their bounds, lists as long as their
/// counts, codes declared in the book (0 names none).
class SxfRecordChecker {
public:
    explicit SxfRecordChecker(const SxfCodeBook& book)
        : m_book(book) { }

    /// False with the fault (UTF-8, naming the field's position) for the first fault.
    bool Check(SxfRecordKind kind, const void* record, std::string& fault);

    // The visitor of SxfVisitRecord.
    void Int(int&) { ++m_position; }
    void Range(int& value, int min, int max);
    void Code(int& value, SxfCodeKind kind);
    void Count(int& value, int min, int max, bool even);
    void Length(double& value) { Real(value); }
    void Angle(double& value) { Real(value); }
    void Ratio(double& value) { Real(value); }
    void Text(char (&text)[kSxfTextSize]);
    void Reals(int count, SxfRealArray& values);
    void FixedReals(int count, double* values);
    void Codes(int count, SxfIntArray& values, SxfCodeKind kind);
    void Families(int count, SxfHatchingRecord& record);

private:
    void Real(double value);
    bool CodeOk(int value, SxfCodeKind kind) const;
    void Fail(const char* what);

    const SxfCodeBook& m_book;
    int m_position = 0;
    bool m_failed = false;
    std::string m_fault;
};

/// The file's header texts (CP932).
struct SxfHeaderTexts {
    std::string fileName;
    std::string timeStamp;
    std::string author;
    std::string organisation;
    std::string translator;
};

/// The whole content of one SXF file. Reading, a codec fills it in file order through the
/// Add functions; writing, the operations fill it. Tables are kept by table code 1 to 7.
class SxfModel {
public:
    std::vector<SxfTableEntry> tables[8];
    std::vector<SxfAssemblyEntry> assemblies;
    /// Features read since the last assembly's org entity: the members of the next one.
    std::vector<SxfFeatureEntry> pending;
    SxfHeaderTexts header;
    /// What a read skipped (UTF-8): each becomes a message of a successful open.
    std::vector<std::string> notes;

    void AddTableEntry(int table, SxfRecordPtr record, long long instance);
    void AddFeature(SxfRecordPtr record, long long instance);
    void AddPassedByName(std::string name, long long instance);
    /// The org entity of an assembly: the pending features become its members.
    void CloseAssembly(SxfRecordPtr record, long long instance);
    /// The pending features belong to an assembly that is not served (an attribute figure).
    void DropPending() { pending.clear(); }
    void Clear();
};

/// Composite figures whose names begin with these hold attributes, which the operations do
/// not serve: their members are dropped and their placements passed by the prefix.
const char* SxfAttributeFigurePrefix(const char* figureName);
