// The feature-comment flavour of SXF files (.sfc).
#pragma once

#include "SxfFlavour.h"

/// SXF level 2 feature-comment files: a Part 21 file whose DATA section holds each record as
/// a comment of three lines, "/*SXF", "#n = <entity>(<parameters>)", "SXF*/".
///
/// Every parameter is quoted. Texts stand as \'...\' inside the quotes, with ' written ''
/// and \ written \\ by CP932 characters; integers as written; lengths with six decimals;
/// angles and ratios with at most 15 significant digits; lists as (a,b,...), a hatching's
/// line families as one list (colour,type,width,x,y,spacing,angle) each. Parameters follow
/// the record's fields (SxfRecordFields.h); table entities carry no code, which follows from
/// their order (SxfCodeBook).
///
/// Entities of level 2 that the records do not cover are passed by name: their name in
/// upper case without "_feature" ("clothoid_feature" as "CLOTHOID"), as is
/// "externally_defined_symbol_feature". Composite figures named "$$ATRU$$…", "$$ATRS$$…" or
/// "$$ATRF$$…" hold attributes: they are not served, and their placements are passed by
/// that prefix.
class SxfFeatureCommentFlavour : public SxfFlavour {
public:
    int Mode() const override { return 1; }
    const char* OperationName(SxfOperation operation) const override;
    const char* LibraryName() const override { return "kvsfccom"; }
    bool Parse(std::string_view bytes, SxfModel& model, std::string& fault) override;
    std::string Serialize(const SxfModel& model) override;

    /// The entity name of a record kind ("line_feature"); null for None.
    static const char* EntityNameOf(SxfRecordKind kind);
    /// The record kind of an entity name, in any case; None for an entity of no record.
    static SxfRecordKind KindOfEntityName(std::string_view name);
};
