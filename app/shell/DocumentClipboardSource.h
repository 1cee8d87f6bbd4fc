// The clipboard's owner when it holds a copy made from a drawing document.
#pragma once

class CKV2Doc;

/// The data source that owns the clipboard, as closing a document sees it.
class DocumentClipboardSource {
public:
    virtual ~DocumentClipboardSource() = default;

    /// Whether the source was made from the document.
    virtual bool IsFrom(const CKV2Doc* document) const = 0;
    /// The features of the drawing it carries (its own copy, else the document's).
    virtual int GetCarriedFeatureCount() const = 0;
    /// Hands the data to the clipboard so that it outlives the document.
    virtual void Flush() = 0;
    /// Drops the data.
    virtual void Empty() = 0;

    /// The source owning the clipboard, or null.
    static DocumentClipboardSource* Current() { return s_current; }
    static void SetCurrent(DocumentClipboardSource* source) { s_current = source; }

private:
    static inline DocumentClipboardSource* s_current = nullptr;
};
