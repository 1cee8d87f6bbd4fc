// The container side of embedded objects: a document's list of its client items, and the
// compound file the document lives in.
#pragma once

#include "Collections.h"
#include "Document.h"

#include <memory>
#include <string>

class CException;
class CFile;
class COleClientItem;
class CStorage;

/// The client items of a document, in the order they were added, and its root storage: the
/// storage tree of its file, held in memory, with the file's access and an advisory lock
/// (flock) on the file while the document has it open for writing. Items on the list when
/// the document is destroyed are destroyed with it.
class COleDocument : public CDocument {
    DECLARE_DYNAMIC(COleDocument)
public:
    COleDocument();
    ~COleDocument() override;

    /// Lists the item (once) and makes this its document; an item listed elsewhere moves here.
    virtual void AddItem(COleClientItem* pItem);
    /// Unlists the item; it no longer has a document.
    virtual void RemoveItem(COleClientItem* pItem);

    POSITION GetStartPosition() const { return m_items.GetHeadPosition(); }
    COleClientItem* GetNextItem(POSITION& pos) const;
    INT_PTR GetItemCount() const { return m_items.GetCount(); }

    /// The base's new document, then an empty root storage of its own (writable, no file).
    BOOL OnNewDocument() override;
    /// The compound-document open: the file is read whole into a new root storage, with
    /// read-write access and the lock when the file and its folder can be written and no one
    /// else holds the lock, else read-only; then LoadFromStorage. An exception is reported
    /// (ReportSaveLoadException), the contents are deleted and the storage released: FALSE.
    BOOL OnOpenDocument(const char* lpszPathName) override;
    /// The compound-document save: SaveToStorage fills a tree (a copy of the root storage when
    /// the path is the document's own file, else an empty one), which replaces the file at the
    /// path whole (CAtomicFile). With m_bRemember the tree becomes the root storage and the
    /// new file is held locked, and the modified flag is cleared. A target that another
    /// document holds locked is refused. On any failure the exception is reported and the
    /// file, the root storage and its lock stay as they were: FALSE.
    virtual BOOL OnSaveDocument(const char* lpszPathName);
    /// The base's closing, then the storage is released.
    void OnCloseDocument() override;
    /// Deletes every client item.
    void DeleteContents() override;

    /// Reads the document from the root storage; the base reads nothing. Raises exceptions.
    virtual void LoadFromStorage() { }
    /// Writes the document (or pObject) into the storage; the base writes nothing. Raises
    /// exceptions.
    virtual void SaveToStorage(CStorage& storage, CObject* pObject = nullptr);
    /// Tells the user of a failed read or write; the base only logs it.
    virtual void ReportSaveLoadException(const char* lpszPathName, CException* e, BOOL bSaving, UINT nIDPDefault);

    /// The root storage, or null.
    CStorage* GetRootStorage() const { return m_rootStorage.get(); }
    BOOL HasRootStorage() const { return m_rootStorage != nullptr; }
    /// Whether the root storage may be written back to its file.
    BOOL IsRootStorageWritable() const { return m_rootWritable; }
    /// The file the root storage was read from or last saved to (symbolic links followed);
    /// empty for a storage of its own.
    const std::string& GetStorageFilePath() const { return m_storagePath; }
    /// A new empty root storage, writable and of no file.
    void CreateRootStorage(BOOL bWritable = TRUE);
    /// Drops the root storage and the lock.
    void ReleaseRootStorage();

    /// Whether another document holds the file locked (opened for writing).
    static bool IsFileLocked(const char* lpszPathName);
    /// Whether the file, and the folder it is in, can be written: the system allows it and the
    /// permission bits hold a write bit (so that even the superuser keeps a read-only file).
    static bool IsFileWritable(const char* lpszPathName);

    /// FALSE saves a copy: the path, the root storage and the modified flag stay.
    BOOL m_bRemember = TRUE;

private:
    CPtrList m_items;
    std::unique_ptr<CStorage> m_rootStorage;
    BOOL m_rootWritable = FALSE;
    std::unique_ptr<CFile> m_lockFile;
    std::string m_storagePath;
};

// The platform's default messages of a failed open or save.
enum : UINT {
    AFX_IDP_FAILED_TO_OPEN_DOC = 61697,
    AFX_IDP_FAILED_TO_SAVE_DOC = 61698,
};
