// The program's string table: texts looked up by their string id. Texts are UTF-8.
#pragma once

#include "types.h"

// The framework's messages: a command that failed, and those of the dialog data exchange.
enum : UINT {
    IDP_COMMAND_FAILURE = 0xF109,
    IDP_PARSE_INT = 0xF110,
    IDP_PARSE_REAL = 0xF111,
    IDP_PARSE_INT_RANGE = 0xF112,  // %1 the minimum, %2 the maximum
    IDP_PARSE_REAL_RANGE = 0xF113, // %1 the minimum, %2 the maximum
    IDP_PARSE_STRING_SIZE = 0xF114, // %1 the maximum length
    IDP_PARSE_UINT = 0xF117,
};

/// The text of the string id, or null when the table has none.
const char* FindStringResource(UINT id);
