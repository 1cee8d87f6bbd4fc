// The SXF library operations for AP202 files (.p21).
#pragma once

#include "SxfRecords.h"
#include "SxfSession.h"

// The eleven operations of the AP202 set, over one file at a time, with the records, the
// calling order and the results of the feature-comment set (SxfFeatureComment.h, SxfSession).
// The open's mode is 2.

int SXFopen_AP202(const char* path, int rwFlag, double tolerance, double angleTolerance, double reserved, int level,
    int mode, char* text1, char* text2, char* text3, char* text4, const char* logFolder = nullptr);
int SXFread_table_AP202(int table, void* record, int* end);
int SXFwrite_table_AP202(int table, const void* record);
int SXFread_assembly_name_AP202(int type, void** record, int* end);
int SXFwrite_assembly_name_AP202(int type, const void* record);
int SXFread_next_feature_AP202(char* featureName, void** record, int* end);
int SXFwrite_next_feature_AP202(const char* featureName, const void* record);
int SXFdelete_feature_AP202(const char* featureName, void* record);
int SXFdelete_assembly_AP202(int type, void* record);
int SXFclose_AP202();
int SXFPopMsg_AP202(char* where, int* number, char* message);

/// The one session behind the operations above.
SxfSession& SxfAP202Session();
