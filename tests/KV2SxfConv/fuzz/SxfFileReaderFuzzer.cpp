// libFuzzer entry: the fuzzer's bytes read into a fresh document through the converter, as a
// feature-comment file and as an AP202 file. Any result is fine; a crash or a sanitizer report
// is the finding.
#include "Draw2dDocument.h"
#include "SXFSetting.h"
#include "SxfFileConverter.h"

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const std::filesystem::path folder = [] {
        std::string pattern = (std::filesystem::temp_directory_path() / "kv2-sxf-fuzz-XXXXXX").string();
        return std::filesystem::path(::mkdtemp(pattern.data()) ? pattern : std::string("."));
    }();
    for (const char* name : {"input.sfc", "input.p21"}) {
        const std::string path = (folder / name).string();
        std::ofstream(path, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data),
            static_cast<std::streamsize>(size));
        Draw2dDocument document;
        SXFSetting setting;
        CString error;
        SxfFileConverter().ReadFile(path.c_str(), &document, setting, error);
        std::remove(path.c_str());
    }
    return 0;
}
