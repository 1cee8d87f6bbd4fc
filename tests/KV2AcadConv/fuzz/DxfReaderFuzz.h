#pragma once

// The fuzz harness of the DXF reader: reads bytes into a fresh document's new part drawing. A
// refused file must leave the drawing empty; a file that reads must hold as many features as
// the reading reports, and must write out and read back again. Shared by the libFuzzer entry
// and the replay tests.

#include "ACadConvSetting.h"
#include "AcadConvert.h"
#include "Draw2dDocument.h"
#include "DrawingFeatureBase.h"

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace acadfuzz {

enum Outcome : int {
    Read = 0,
    Refused = 1, // a negative result and nothing in the drawing
    Finding = 2,
};

inline Outcome ReadDxfBytes(const uint8_t* data, size_t size)
{
    Draw2dDocument document;
    document.InitDocument();
    const int drawingID = document.AddPartDrawingFeature(nullptr);
    ACadConvSetting setting;
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    const int result = AcadConvert().ReadData(bytes, &document, &setting, drawingID);
    const DrawingFeatureBase* drawing = document.GetDrawingFeatureByID(drawingID);
    if (drawing == nullptr)
        return Finding;
    if (result < 0)
        return result >= -3 && drawing->GetFeatureCount() == 0 ? Refused : Finding;
    if (drawing->GetFeatureCount() != result)
        return Finding;
    // What was read writes as a file that reads again.
    ACadConvSetting write;
    write.InitMapKVtoDWGColor(&document);
    write.drawingSaveType = 1;
    write.SetSelectDrawingNameA(drawing->GetDrawingName().GetString());
    std::string written;
    if (AcadConvert().WriteData(written, &document, &write) != 0)
        return Finding;
    Draw2dDocument again;
    again.InitDocument();
    const int againID = again.AddPartDrawingFeature(nullptr);
    return AcadConvert().ReadData(written, &again, &setting, againID) >= 0 ? Read : Finding;
}

} // namespace acadfuzz
