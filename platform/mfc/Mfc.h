// The MFC stand-ins in one include.
#pragma once

#include "types.h"
#include "MfcPoint.h"
#include "MfcSize.h"
#include "MfcRect.h"
#include "Object.h"
#include "MfcString.h"
#include "Exceptions.h"
#include "File.h"
#include "Archive.h"
#include "Collections.h"
#include "Cp932.h"
#include "Document.h"
