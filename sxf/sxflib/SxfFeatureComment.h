// The SXF library operations for feature-comment files (.sfc).
#pragma once

#include "SxfRecords.h"
#include "SxfSession.h"

// The eleven operations of the feature-comment set, over one file at a time (SxfSession
// describes each). Records are those of SxfRecords.h: table code 1 to 7 takes
// SxfLayerRecord … SxfTextFontRecord, assembly type 1 to 3 SxfSheetRecord, SxfFigureRecord,
// SxfCurveRecord, and a feature name ("LINE" … "FILL_AREA_STYLE_TILES") its feature record.
//
// Reading: open with rwFlag 0, then the tables 1 to 7, then the composite curves (type 3),
// composite figures (2) and sheets (1), each followed by its features until the end flag;
// every record handed over is freed with SXFdelete_assembly or SXFdelete_feature; close.
// Writing: open with rwFlag 1, tables as entries are needed (the results are the codes that
// features use), the composite curves (the results are the ids that hatches use), figures,
// the sheet, each followed by its features; the close writes the file.

int SXFopen_part21(const char* path, int rwFlag, double tolerance, double angleTolerance, double reserved, int level,
    int mode, char* text1, char* text2, char* text3, char* text4, const char* logFolder = nullptr);
int SXFread_table(int table, void* record, int* end);
int SXFwrite_table(int table, const void* record);
int SXFread_assembly_name(int type, void** record, int* end);
int SXFwrite_assembly_name(int type, const void* record);
int SXFread_next_feature(char* featureName, void** record, int* end);
int SXFwrite_next_feature(const char* featureName, const void* record);
int SXFdelete_feature(const char* featureName, void* record);
int SXFdelete_assembly(int type, void* record);
int SXFclose_part21();
int SXFPopMsg(char* where, int* number, char* message);

/// The one session behind the operations above.
SxfSession& SxfFeatureCommentSession();
