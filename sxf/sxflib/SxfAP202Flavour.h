// The AP202 flavour of SXF files (.p21).
#pragma once

#include "SxfFlavour.h"

/// SXF level 2 AP202 files: the records as the ISO 10303-202 entities of SXF level 2 (units,
/// colours, curve fonts and widths as shared instances; curves, texts, symbols, callouts,
/// fill areas and subfigures as annotation occurrences; the sheet as a drawing sheet
/// revision), strings as plain ASCII with \X2\ escapes.
///
/// Writing turns each record into its graph (SxfAP202Writer.cpp); reading parses every
/// instance, resolves the references in any order and recognises the graphs back into
/// records (SxfAP202Reader.cpp). Entities the mapping does not know are skipped with a
/// message; an entity of the wrong kind where a reference leads is a damaged file.
class SxfAP202Flavour : public SxfFlavour {
public:
    int Mode() const override { return 2; }
    const char* OperationName(SxfOperation operation) const override;
    const char* LibraryName() const override { return "kvp21com"; }
    bool Parse(std::string_view bytes, SxfModel& model, std::string& fault) override;
    std::string Serialize(const SxfModel& model) override;
    bool AcceptsFeature(const SxfModel& model, SxfRecordKind kind, const void* record, std::string& fault) const override;
};
