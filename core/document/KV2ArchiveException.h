// The exception raised when a file is not a drawing of this system or is too new to read.
#pragma once

#include "Mfc.h"

// Raised by the readers of the file version record: cause 1 for a file that is not a
// drawing of this system, cause 2 for a format newer than the one this library reads.
// The application raises cause 0 itself for an old flat drawing file it cannot read.
// Thrown as a pointer and deleted by the catcher with Delete(), as every CException.
class CKV2ArchiveException : public CException {
    DECLARE_DYNAMIC(CKV2ArchiveException)
public:
    enum {
        flatFileFailed = 0,
        notKV2File = 1,
        unknownVersion = 2,
    };

    CKV2ArchiveException();
    // A null text leaves the text empty.
    CKV2ArchiveException(int cause, const char* text);
    ~CKV2ArchiveException() override;

    int m_cause;
    CString m_strText;
};
