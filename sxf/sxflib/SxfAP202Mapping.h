// The AP202 mapping of SXF records: records to entity graphs and graphs back to records.
#pragma once

#include "SxfModel.h"

#include <string>
#include <string_view>

/// The bytes of an AP202 file for a complete, checked model; libraryName goes into FILE_NAME.
std::string SxfAP202Serialize(const SxfModel& model, const char* libraryName);

/// Reads an AP202 file into an empty model: tables, composite curves, composite figures and
/// sheets with their members, numbered as SxfSession numbers them. Entities outside the
/// mapping are noted in model.notes. False, with the fault (UTF-8), for a damaged file.
bool SxfAP202Parse(std::string_view bytes, SxfModel& model, std::string& fault);

/// Whether the AP202 form can hold a feature in the assembly the model has open: composite
/// curves hold curves only, and a placement must name a composite figure written before it.
bool SxfAP202AcceptsFeature(const SxfModel& model, SxfRecordKind kind, const void* record, std::string& fault);
