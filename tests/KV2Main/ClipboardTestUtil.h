// Helpers of the clipboard tests: a document's archive bytes and the private format read back
// as a paste reads it.
#pragma once

#include "CKV2Doc.h"
#include "Mfc.h"

#include <gtest/gtest.h>

#include <QByteArray>

#include <cstring>
#include <memory>

namespace clipboardtest {

/// The bytes a document's archive (items, model, view list) has when stored.
inline QByteArray DocumentBytes(CKV2Doc& doc)
{
    CMemFile file(4096);
    {
        CArchive ar(&file, CArchive::store | CArchive::bNoFlushOnDelete, 4096);
        ar.m_pDocument = &doc;
        doc.Serialize(ar);
        ar.Close();
    }
    return QByteArray(reinterpret_cast<const char*>(file.GetBufferPtr()), static_cast<qsizetype>(file.GetLength()));
}

/// The private format read back: a new document loaded from its archive, then the base point.
struct PastedDrawing {
    std::unique_ptr<CKV2Doc> doc;
    double x = 0.0;
    double y = 0.0;
    /// The bytes left once the document was read: the base point's 16.
    ULONGLONG leftAfterDocument = 0;
};

inline PastedDrawing ReadPrivateFormat(const QByteArray& bytes)
{
    PastedDrawing pasted;
    pasted.doc = std::make_unique<CKV2Doc>();
    EXPECT_TRUE(pasted.doc->OnNewDocument());
    QByteArray copy = bytes;
    CMemFile file(reinterpret_cast<BYTE*>(copy.data()), static_cast<UINT>(copy.size()));
    CArchive ar(&file, CArchive::load | CArchive::bNoFlushOnDelete, 4096);
    ar.m_pDocument = pasted.doc.get();
    pasted.doc->Serialize(ar);
    pasted.leftAfterDocument = ar.GetRemaining();
    ar >> pasted.x >> pasted.y;
    ar.Close();
    return pasted;
}

/// The little-endian double at the offset.
inline double LeDouble(const QByteArray& bytes, qsizetype offset)
{
    double value = 0.0;
    std::memcpy(&value, bytes.constData() + offset, sizeof value);
    return value;
}

} // namespace clipboardtest
