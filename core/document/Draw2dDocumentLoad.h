// Helpers of the document's file readers.
#pragma once

#include "DrawingFeatureBase.h"
#include "Feature2dBase.h"
#include "KV2ArchiveException.h"
#include "Mfc.h"
#include "OwnedFeature.h"

#include <Standard_Failure.hxx>

#include <exception>
#include <memory>
#include <new>

// Destroys a drawing that is still being read, with the image data of its features.
struct LoadedDrawingDeleter {
    void operator()(DrawingFeatureBase* drawing) const
    {
        for (int pos = drawing->GetNextFeaturePosition(-1); pos != -1; pos = drawing->GetNextFeaturePosition(pos)) {
            Feature2dBase* feature = drawing->GetFeature(pos);
            drawing->DeleteFeature(pos);
            OwnedFeature::Destroy(feature);
        }
        delete drawing;
    }
};
using LoadedDrawing = std::unique_ptr<DrawingFeatureBase, LoadedDrawingDeleter>;

// Runs a reader. On any exception it calls clear() and raises the exception again: the
// archive, version, file and memory exceptions as they are; with convertOthers, any other
// (an invalid argument met while reading, a geometry failure while the records are built)
// as CArchiveException (generic), so that a damaged file always ends in the archive's
// exception.
template <class Read, class Clear>
int RunGuardedLoad(Read read, Clear clear, bool convertOthers)
{
    try {
        return read();
    } catch (CException* e) {
        clear();
        const bool passes = e->IsKindOf(RUNTIME_CLASS(CArchiveException)) ||
            e->IsKindOf(RUNTIME_CLASS(CKV2ArchiveException)) || e->IsKindOf(RUNTIME_CLASS(CFileException)) ||
            e->IsKindOf(RUNTIME_CLASS(CMemoryException));
        if (passes || !convertOthers)
            throw;
        e->Delete();
        AfxThrowArchiveException(CArchiveException::genericException);
    } catch (const std::bad_alloc&) {
        clear();
        AfxThrowMemoryException();
    } catch (const Standard_Failure&) {
        clear();
        if (!convertOthers)
            throw;
        AfxThrowArchiveException(CArchiveException::genericException);
    } catch (const std::exception&) {
        clear();
        if (!convertOthers)
            throw;
        AfxThrowArchiveException(CArchiveException::genericException);
    }
}
