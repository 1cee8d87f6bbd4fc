/*
 * Runs each read or write through an object made for that call, handing it the path of a temporary
 * log folder. The folder is declared first, so it is destroyed last, after the reader or writer
 * that was given its path. The image query walks the document's records and needs no folder.
 */
#include "SxfFileConverter.h"

#include "Draw2dDocument.h"
#include "Feature2dBase.h"
#include "SxfFileReader.h"
#include "SxfFileWriter.h"

#include <cstdlib>
#include <filesystem>
#include <string>
#include <sys/stat.h>

namespace {

/// A folder of mode 0700 with a fresh name, removed with everything in it when it goes.
class PrivateLogFolder {
public:
    PrivateLogFolder()
    {
        std::error_code error;
        const char* runtime = std::getenv("XDG_RUNTIME_DIR");
        // An unset or empty variable falls back to the system's temporary folder; with the error
        // code, a failure there yields an empty path instead of an exception.
        std::filesystem::path base = runtime && *runtime ? std::filesystem::path(runtime)
                                                         : std::filesystem::temp_directory_path(error);
        if (base.empty())
            return;
        std::string pattern = (base / "kv2-sxf-XXXXXX").string();
        // mkdtemp replaces the X characters in place, so the string must be writable and holds the
        // real name only afterwards.
        if (::mkdtemp(pattern.data()))
            m_path = pattern;
    }
    ~PrivateLogFolder()
    {
        if (!m_path.empty()) {
            std::error_code error;
            // The error code keeps a failed removal from throwing out of the destructor.
            std::filesystem::remove_all(m_path, error);
        }
    }
    // A copy would remove the same folder a second time, possibly while the other object still
    // uses it.
    PrivateLogFolder(const PrivateLogFolder&) = delete;
    PrivateLogFolder& operator=(const PrivateLogFolder&) = delete;

    /// Empty when no folder could be made: the library then writes no log.
    const std::string& Path() const { return m_path; }

private:
    std::string m_path;
};

} // namespace

int SxfFileConverter::ReadFile(const CString& path, Draw2dDocument* document, const SXFSetting& setting,
    CString& errorText)
{
    PrivateLogFolder logFolder;
    SxfFileReader reader(logFolder.Path());
    return reader.Read(path, document, setting, errorText);
}

int SxfFileConverter::WriteFile(const CString& path, const Draw2dDocument* document, const SXFSetting& setting,
    CString& errorText)
{
    PrivateLogFolder logFolder;
    SxfFileWriter writer(logFolder.Path());
    return writer.Write(path, document, setting, errorText);
}

int SxfFileConverter::IsConvertableImageFeatureInKV(const Draw2dDocument* document)
{
    if (!document)
        return 0;
    for (int recordID = document->GetNextFeatureRecordID(-1); recordID != -1;
         recordID = document->GetNextFeatureRecordID(recordID)) {
        if (document->GetFeatureType(recordID) == FeatureTypeImage)
            return 1;
    }
    return 0;
}
