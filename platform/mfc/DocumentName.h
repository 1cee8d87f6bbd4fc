// How a document's path name and title become text.
#pragma once

#include "MfcString.h"

class QString;

/// The text of a document's path name or title, for the screen and for messages. Both hold a
/// file name's bytes as the file system has them (UTF-8 here), whatever characters they carry,
/// and the program's own titles and title markers are kept in the same form.
QString DocumentNameText(const CString& name);
/// The stored form of a path name or title given as text.
CString DocumentNameBytes(const QString& text);
