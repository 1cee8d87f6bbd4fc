/*
 * Reads DXF bytes into a drawing and writes a document as a DXF file with its image files beside
 * it. Reading checks the group pairs first, lets dxflib feed a DxfReader with what the check
 * collected, and only then builds the features in the document. Writing fixes the image names,
 * composes the DXF in memory, saves the images and replaces the drawing file last. The position of
 * an image in the list from ImageFeatures gives its number, which ties its file name to the name
 * inside the DXF.
 */
#include "AcadConvert.h"

#include "ACadConvSetting.h"
#include "AcadConvInterface.h"
#include "AtomicFile.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"
#include "DxfGroupCheck.h"
#include "DxfReader.h"
#include "DxfWriter.h"
#include "Feature2dBase.h"
#include "FileTool.h"
#include "Image2dFeature.h"
#include "ImageTool.h"

#include <dl_dxf.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstring>
#include <exception>
#include <fstream>
#include <iterator>
#include <memory>
#include <sstream>
#include <vector>

namespace {

// An unknown type gives null, which GetImageFilePath turns into FALSE. WriteFile therefore stops
// with -4 before WriteImage could append a null extension.
const char* ImageExtension(int type)
{
    switch (type) {
    case FileTypeBmp:
        return "bmp";
    case FileTypeJpg:
        return "jpg";
    case FileTypePng:
        return "png";
    case FileTypeTif:
        return "tif";
    default:
        return nullptr;
    }
}

// Saves the image through a temporary file, then replaces the target in one step.
bool WriteImage(const Image2dFeature& feature, int type, const char* target)
{
    // The edited image takes precedence; the original is used only when there is none.
    Gdiplus::Image* image = feature.GetEditedImage() ? feature.GetEditedImage() : feature.GetImage();
    if (image == nullptr)
        return false;
    char scratch[] = "/tmp/kv2-image-XXXXXX";
    const int fd = ::mkstemp(scratch);
    if (fd < 0)
        return false;
    ::close(fd);
    // mkstemp needs its six X at the end of the template, so the extension is added by renaming
    // afterwards.
    const std::string path = std::string(scratch) + "." + ImageExtension(type);
    std::rename(scratch, path.c_str());
    const int saved = type == FileTypeTif ? ImageTool::SaveTiffImageFileA(image, path.c_str(), TIFFCompressionCCITT4)
                                          : ImageTool::SaveImageFileA(image, path.c_str());
    std::vector<char> bytes;
    if (saved) {
        std::ifstream in(path, std::ios::binary);
        bytes.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    }
    // The bytes are in memory by now, so the temporary file goes whether or not the saving
    // succeeded.
    std::remove(path.c_str());
    return saved && !bytes.empty() && CAtomicFile::ReplaceFile(target, bytes.data(), bytes.size());
}

} // namespace

int AcadConvert::ReadFile(const char* utf8Path, Draw2dDocument* document, const ACadConvSetting* setting, int drawingID)
{
    if (utf8Path == nullptr || document == nullptr || setting == nullptr)
        return -1;
    struct stat info { };
    // Only a regular file gets through, since the size from stat sets the length of the first read
    // below.
    if (::stat(utf8Path, &info) != 0 || !S_ISREG(info.st_mode))
        return -1;
    std::ifstream in(utf8Path, std::ios::binary);
    if (!in)
        return -1;
    std::string bytes;
    bytes.resize(static_cast<size_t>(info.st_size));
    in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
    // A file that has become shorter sets eofbit and failbit but not badbit, so it passes here and
    // gcount gives its real length.
    if (in.bad())
        return -1;
    // A file that changed meanwhile is read as far as it reaches, then to its end.
    bytes.resize(static_cast<size_t>(in.gcount()));
    if (in.peek() != std::char_traits<char>::eof())
        bytes.append(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
    const std::string path = utf8Path;
    const size_t slash = path.rfind('/');
    // The images are looked up beside the drawing: "a.dxf" gives ".", "/a.dxf" gives "/" and
    // "/d/a.dxf" gives "/d".
    return ReadData(bytes, document, setting, drawingID,
        slash == std::string::npos ? std::string(".") : slash == 0 ? std::string("/")
                                                                   : path.substr(0, slash));
}

int AcadConvert::ReadData(std::string_view bytes, Draw2dDocument* document, const ACadConvSetting* setting, int drawingID,
    const std::string& utf8Folder)
{
    if (document == nullptr || setting == nullptr)
        return -1;
    DxfFileInfo info;
    // A failed check returns its own code, -3 for DWG or -2, before the document is touched. Empty
    // input also ends here because it has no EOF group, so fmemopen below never gets a size of 0.
    const int checked = CheckDxfGroups(bytes, info);
    if (checked != 0)
        return checked;
    try {
        DxfReader reader(info, *setting);
        reader.SetFolder(utf8Folder);
        DL_Dxf dxf;
        // dxflib's stream reading reads a line in place with stdio, a third faster than through
        // an istream; the empty read first starts the parser as a whole read does.
        std::istringstream start;
        if (!dxf.in(start, &reader))
            return -2;
        // The stream reads directly from the caller's bytes, which must outlive it. The const_cast
        // only satisfies fmemopen's signature, as mode "r" does not write.
        const std::unique_ptr<FILE, int (*)(FILE*)> file(
            ::fmemopen(const_cast<char*>(bytes.data()), bytes.size(), "r"), &std::fclose);
        if (!file)
            return -2;
        // Each call takes one group pair and passes finished entities to the reader, so the loop
        // needs no body.
        while (dxf.readDxfGroups(file.get(), &reader)) {
        }
        // The document is first handed over here, so a parse that throws has not yet reached it.
        const int added = reader.Build(*document, drawingID);
        return added < 0 ? -2 : added;
    } catch (CException* e) {
        // MFC exceptions are thrown as pointers and must be released with Delete.
        e->Delete();
        return -2;
    } catch (const std::exception&) {
        return -2;
    }
}

int AcadConvert::WriteData(std::string& data, const Draw2dDocument* document, const ACadConvSetting* setting,
    const std::vector<std::string>& imageFileNames)
{
    if (document == nullptr || setting == nullptr)
        return -5;
    try {
        DxfDocumentWriter writer(*document, *setting);
        writer.SetImageFileNames(imageFileNames);
        return writer.Write(data);
    } catch (CException* e) {
        e->Delete();
        return -4;
    } catch (const std::exception&) {
        return -4;
    }
}

int AcadConvert::WriteFile(const char* utf8Path, const Draw2dDocument* document, const ACadConvSetting* setting)
{
    if (utf8Path == nullptr || document == nullptr || setting == nullptr)
        return -4;
    // Either sign of a DWG is enough to refuse: the setting's flag or the type of the path.
    if (!setting->isDxf || FileTool::GetFileType(utf8Path) == FileTypeDwg)
        return -3;
    // The image files' names, from the export's own name.
    const char* drawing = setting->drawingSaveType == 1 ? setting->GetSelectDrawingNameA().GetString() : "";
    // An empty name selects the images of all drawings, so only save type 1 narrows the list.
    const std::vector<const Image2dFeature*> images = DxfDocumentWriter::ImageFeatures(document, drawing);
    std::vector<std::string> paths, names;
    for (size_t i = 0; i < images.size(); ++i) {
        char path[kAcadImagePathSize];
        if (!GetImageFilePath(utf8Path, static_cast<int>(i + 1), setting->GetImageFileType(), path))
            return -4;
        paths.emplace_back(path);
        // For a path without a slash, npos + 1 wraps to 0 and the whole path is the name.
        const std::string name = paths.back().substr(paths.back().rfind('/') + 1);
        // WriteData expects CP932 names, while the paths used for saving stay UTF-8.
        names.push_back(CStringFromUtf8(name).str());
    }
    std::string data;
    // Everything is composed in memory first, so an error here leaves both the images and the
    // drawing file on disk unchanged.
    const int written = WriteData(data, document, setting, names);
    if (written < 0)
        return written;
    // The images first: a failed image keeps the drawing file as it was.
    for (size_t i = 0; i < images.size(); ++i) {
        // Images already replaced stay replaced when a later one fails.
        if (!WriteImage(*images[i], setting->GetImageFileType(), paths[i].c_str()))
            return -4;
    }
    return CAtomicFile::ReplaceFile(utf8Path, data.data(), data.size()) ? 0 : -4;
}

int AcadConvert::IsConvertableImageFeatureInKV(const Draw2dDocument* document, const char* drawingName)
{
    // This counts the same list that WriteFile numbers, so the valid numbers for GetImageFilePath
    // run from 1 to this result.
    return static_cast<int>(DxfDocumentWriter::ImageFeatures(document, drawingName).size());
}

BOOL AcadConvert::GetImageFilePath(const char* utf8ExportPath, int number, int imageFileType, char* buffer)
{
    const char* extension = ImageExtension(imageFileType);
    if (utf8ExportPath == nullptr || buffer == nullptr || extension == nullptr || number < 1)
        return FALSE;
    // The export's own folder and name; nothing of the feature's data enters the path.
    std::string path = utf8ExportPath;
    const size_t slash = path.rfind('/');
    const size_t dot = path.rfind('.');
    // A dot counts as the start of an extension only after the last slash. With number 2 and png,
    // "/a/plan.dxf" becomes "/a/plan_2.png", while "/a.b/plan" keeps its folder and becomes
    // "/a.b/plan_2.png".
    if (dot != std::string::npos && (slash == std::string::npos || dot > slash))
        path.resize(dot);
    path += "_" + std::to_string(number) + "." + extension;
    // The terminating null needs a byte too, so a path of 260 bytes still fits and one of 261 is
    // refused with the buffer unwritten.
    if (path.size() + 1 > kAcadImagePathSize)
        return FALSE;
    std::memcpy(buffer, path.c_str(), path.size() + 1);
    return TRUE;
}
