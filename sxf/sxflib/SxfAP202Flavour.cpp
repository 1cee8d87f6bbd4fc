#include "SxfAP202Flavour.h"

#include "SxfAP202Mapping.h"

namespace {

const char* const kOperationNames[] = {
    "SXFopen_AP202",
    "SXFread_table_AP202",
    "SXFwrite_table_AP202",
    "SXFread_assembly_name_AP202",
    "SXFwrite_assembly_name_AP202",
    "SXFread_next_feature_AP202",
    "SXFwrite_next_feature_AP202",
    "SXFdelete_feature_AP202",
    "SXFdelete_assembly_AP202",
    "SXFclose_AP202",
    "SXFPopMsg_AP202",
};

} // namespace

const char* SxfAP202Flavour::OperationName(SxfOperation operation) const
{
    return kOperationNames[static_cast<int>(operation)];
}

bool SxfAP202Flavour::Parse(std::string_view bytes, SxfModel& model, std::string& fault)
{
    return SxfAP202Parse(bytes, model, fault);
}

std::string SxfAP202Flavour::Serialize(const SxfModel& model)
{
    return SxfAP202Serialize(model, LibraryName());
}

bool SxfAP202Flavour::AcceptsFeature(const SxfModel& model, SxfRecordKind kind, const void* record, std::string& fault) const
{
    return SxfAP202AcceptsFeature(model, kind, record, fault);
}
