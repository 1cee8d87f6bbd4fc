#pragma once

// The fuzz harness of the readers: opens bytes from memory and drains every operation in the
// calling order, freeing each record it is handed. A refused open must leave a message and
// serve nothing; a file that opens must serve a record for every feature it names and close
// cleanly. Shared by the libFuzzer entries and the replay tests.

#include "SxfAP202.h"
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

/// Drains bytes through one flavour's session (the operations of a set forward to it).
inline Outcome ReadSessionBytes(SxfSession& session, const uint8_t* data, size_t size)
{
    int end = 0;
    if (session.OpenBytes(std::string(reinterpret_cast<const char*>(data), size)) < 0) {
        char where[kSxfMessageSize];
        char message[kSxfMessageSize];
        int number = 0;
        if (session.PopMessage(where, &number, message) != 0 || message[0] == '\0')
            return Finding;
        SxfLayerRecord layer;
        void* record = nullptr;
        char name[kSxfFeatureNameSize];
        if (session.ReadTable(SxfTableLayer, &layer, &end) >= 0 || session.ReadAssemblyName(SxfAssemblySheet, &record, &end) >= 0
            || record != nullptr || session.ReadNextFeature(name, &record, &end) >= 0 || record != nullptr)
            return Finding;
        return Refused;
    }
    for (int table = SxfTableLayer; table <= SxfTableTextFont; ++table) {
        SxfRecordPtr entry = SxfRecordPtr::New(SxfKindOfTable(table));
        for (end = 0; !end;)
            if (session.ReadTable(table, entry.Get(), &end) < 0)
                return Finding;
    }
    for (int type : {SxfAssemblyCurve, SxfAssemblyFigure, SxfAssemblySheet}) {
        for (end = 0; !end;) {
            void* record = nullptr;
            if (session.ReadAssemblyName(type, &record, &end) < 0)
                break;
            if (record == nullptr)
                return Finding;
            session.DeleteAssembly(type, record);
            for (int featureEnd = 0; !featureEnd;) {
                char name[kSxfFeatureNameSize];
                void* feature = nullptr;
                const int result = session.ReadNextFeature(name, &feature, &featureEnd);
                if (result < 0)
                    return Finding;
                if (result == 0)
                    break;
                const bool known = SxfKindOfFeatureName(name) != SxfRecordKind::None;
                if (known != (feature != nullptr))
                    return Finding;
                session.DeleteFeature(name, feature);
            }
        }
    }
    return session.Close() == 0 ? Read : Finding;
}

inline Outcome ReadFeatureCommentBytes(const uint8_t* data, size_t size)
{
    return ReadSessionBytes(SxfFeatureCommentSession(), data, size);
}

inline Outcome ReadAP202Bytes(const uint8_t* data, size_t size)
{
    return ReadSessionBytes(SxfAP202Session(), data, size);
}

} // namespace sxffuzz
