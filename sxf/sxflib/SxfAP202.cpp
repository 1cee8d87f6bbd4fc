#include "SxfAP202.h"

#include "SxfAP202Flavour.h"

SxfSession& SxfAP202Session()
{
    static SxfSession session(std::make_unique<SxfAP202Flavour>());
    return session;
}

int SXFopen_AP202(const char* path, int rwFlag, double tolerance, double angleTolerance, double reserved, int level,
    int mode, char* text1, char* text2, char* text3, char* text4, const char* logFolder)
{
    return SxfAP202Session().Open(path, rwFlag, tolerance, angleTolerance, reserved, level, mode, text1, text2, text3,
        text4, logFolder);
}

int SXFread_table_AP202(int table, void* record, int* end)
{
    return SxfAP202Session().ReadTable(table, record, end);
}

int SXFwrite_table_AP202(int table, const void* record)
{
    return SxfAP202Session().WriteTable(table, record);
}

int SXFread_assembly_name_AP202(int type, void** record, int* end)
{
    return SxfAP202Session().ReadAssemblyName(type, record, end);
}

int SXFwrite_assembly_name_AP202(int type, const void* record)
{
    return SxfAP202Session().WriteAssemblyName(type, record);
}

int SXFread_next_feature_AP202(char* featureName, void** record, int* end)
{
    return SxfAP202Session().ReadNextFeature(featureName, record, end);
}

int SXFwrite_next_feature_AP202(const char* featureName, const void* record)
{
    return SxfAP202Session().WriteNextFeature(featureName, record);
}

int SXFdelete_feature_AP202(const char* featureName, void* record)
{
    return SxfAP202Session().DeleteFeature(featureName, record);
}

int SXFdelete_assembly_AP202(int type, void* record)
{
    return SxfAP202Session().DeleteAssembly(type, record);
}

int SXFclose_AP202()
{
    return SxfAP202Session().Close();
}

int SXFPopMsg_AP202(char* where, int* number, char* message)
{
    return SxfAP202Session().PopMessage(where, number, message);
}
