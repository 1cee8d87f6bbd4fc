#pragma once

// The fuzz harness of the feature-comment reader: opens bytes from memory and drains every
// operation in the calling order, freeing each record it is handed. A refused open must leave
// a message and serve nothing; a file that opens must serve a record for every feature it
// names and close cleanly. Shared by the libFuzzer entry and the replay test.

#include "SxfFeatureComment.h"

#include <cstddef>
#include <cstdint>
#include <string>

namespace sxffuzz {

enum Outcome : int {
    Read = 0,
    Refused = 1, // the open failed with a message and nothing was served
    Finding = 2,
};

inline Outcome ReadFeatureCommentBytes(const uint8_t* data, size_t size)
{
    SxfSession& session = SxfFeatureCommentSession();
    int end = 0;
    if (session.OpenBytes(std::string(reinterpret_cast<const char*>(data), size)) < 0) {
        char where[kSxfMessageSize];
        char message[kSxfMessageSize];
        int number = 0;
        if (SXFPopMsg(where, &number, message) != 0 || message[0] == '\0')
            return Finding;
        SxfLayerRecord layer;
        void* record = nullptr;
        char name[kSxfFeatureNameSize];
        if (SXFread_table(SxfTableLayer, &layer, &end) >= 0 || SXFread_assembly_name(SxfAssemblySheet, &record, &end) >= 0
            || record != nullptr || SXFread_next_feature(name, &record, &end) >= 0 || record != nullptr)
            return Finding;
        return Refused;
    }
    for (int table = SxfTableLayer; table <= SxfTableTextFont; ++table) {
        SxfRecordPtr entry = SxfRecordPtr::New(SxfKindOfTable(table));
        for (end = 0; !end;)
            if (SXFread_table(table, entry.Get(), &end) < 0)
                return Finding;
    }
    for (int type : {SxfAssemblyCurve, SxfAssemblyFigure, SxfAssemblySheet}) {
        for (end = 0; !end;) {
            void* record = nullptr;
            if (SXFread_assembly_name(type, &record, &end) < 0)
                break;
            if (record == nullptr)
                return Finding;
            SXFdelete_assembly(type, record);
            for (int featureEnd = 0; !featureEnd;) {
                char name[kSxfFeatureNameSize];
                void* feature = nullptr;
                const int result = SXFread_next_feature(name, &feature, &featureEnd);
                if (result < 0)
                    return Finding;
                if (result == 0)
                    break;
                const bool known = SxfKindOfFeatureName(name) != SxfRecordKind::None;
                if (known != (feature != nullptr))
                    return Finding;
                SXFdelete_feature(name, feature);
            }
        }
    }
    return SXFclose_part21() == 0 ? Read : Finding;
}

} // namespace sxffuzz
