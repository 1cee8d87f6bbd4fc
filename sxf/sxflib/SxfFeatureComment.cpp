/*
 * Passes the eleven operations on to one shared session, arguments unchanged, and returns its
 * result. An open, the reads or writes after it and the close thus act on the same object, without
 * a handle passing between the calls. SxfFeatureCommentSession supplies that object, set up with
 * the flavour that parses and serializes feature-comment files.
 */
#include "SxfFeatureComment.h"

#include "SxfFeatureCommentFlavour.h"

SxfSession& SxfFeatureCommentSession()
{
    // A function-local static is built on the first call, whichever operation makes it, and lasts
    // until the program ends. The session takes over the flavour through the unique_ptr, so
    // callers must not delete either.
    static SxfSession session(std::make_unique<SxfFeatureCommentFlavour>());
    return session;
}

int SXFopen_part21(const char* path, int rwFlag, double tolerance, double angleTolerance, double reserved, int level,
    int mode, char* text1, char* text2, char* text3, char* text4, const char* logFolder)
{
    return SxfFeatureCommentSession().Open(path, rwFlag, tolerance, angleTolerance, reserved, level, mode, text1, text2,
        text3, text4, logFolder);
}

int SXFread_table(int table, void* record, int* end)
{
    return SxfFeatureCommentSession().ReadTable(table, record, end);
}

int SXFwrite_table(int table, const void* record)
{
    return SxfFeatureCommentSession().WriteTable(table, record);
}

int SXFread_assembly_name(int type, void** record, int* end)
{
    return SxfFeatureCommentSession().ReadAssemblyName(type, record, end);
}

int SXFwrite_assembly_name(int type, const void* record)
{
    return SxfFeatureCommentSession().WriteAssemblyName(type, record);
}

int SXFread_next_feature(char* featureName, void** record, int* end)
{
    return SxfFeatureCommentSession().ReadNextFeature(featureName, record, end);
}

int SXFwrite_next_feature(const char* featureName, const void* record)
{
    return SxfFeatureCommentSession().WriteNextFeature(featureName, record);
}

int SXFdelete_feature(const char* featureName, void* record)
{
    return SxfFeatureCommentSession().DeleteFeature(featureName, record);
}

int SXFdelete_assembly(int type, void* record)
{
    return SxfFeatureCommentSession().DeleteAssembly(type, record);
}

int SXFclose_part21()
{
    return SxfFeatureCommentSession().Close();
}

int SXFPopMsg(char* where, int* number, char* message)
{
    return SxfFeatureCommentSession().PopMessage(where, number, message);
}
