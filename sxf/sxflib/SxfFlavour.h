// One flavour of SXF file behind the shared operations: its file form and its names.
#pragma once

#include "SxfModel.h"

#include <string>
#include <string_view>

// The eleven operations, for the where-texts of messages.
enum class SxfOperation {
    Open,
    ReadTable,
    WriteTable,
    ReadAssemblyName,
    WriteAssemblyName,
    ReadNextFeature,
    WriteNextFeature,
    DeleteFeature,
    DeleteAssembly,
    Close,
    PopMessage,
};

/// A file form (feature comments, AP202) with the mode argument of open that selects it.
/// The operations (SxfSession) number the tables, check the records and serve them; the
/// flavour only turns files into models and back.
class SxfFlavour {
public:
    virtual ~SxfFlavour() = default;

    /// The mode argument of open for this flavour (1 feature comments, 2 AP202).
    virtual int Mode() const = 0;
    /// The name of an operation of this flavour's set ("SXFopen_part21").
    virtual const char* OperationName(SxfOperation operation) const = 0;
    /// The library's name as FILE_NAME carries it before "$$3.0".
    virtual const char* LibraryName() const = 0;

    /// Parses a whole file into an empty model, in file order, through SxfModel's Add
    /// functions; the session numbers and checks it afterwards. What was skipped goes into the
    /// model's notes. False, with the fault (UTF-8, naming #n or the line), for the first fault.
    virtual bool Parse(std::string_view bytes, SxfModel& model, std::string& fault) = 0;
    /// The bytes of the file for a complete, checked model: the header, the tables in table
    /// code order, then each assembly's members followed by its own entity.
    virtual std::string Serialize(const SxfModel& model) = 0;
    /// Whether the file form can hold a feature in the assembly the model has open (the last
    /// one); false with the fault (UTF-8). Called after the record passed its checks.
    virtual bool AcceptsFeature(const SxfModel& model, SxfRecordKind kind, const void* record, std::string& fault) const
    {
        (void)model;
        (void)kind;
        (void)record;
        (void)fault;
        return true;
    }
};
