#pragma once

#include "ParameterItemBase.h"

/// A text input. Texts compare case-sensitively. The multi-line and empty-text flags are read
/// by the property list's editor only.
class TextParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(TextParameterItem)

public:
    TextParameterItem();
    TextParameterItem(const TextParameterItem& other);
    ~TextParameterItem() override;

    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    int IsEqual(const ParameterItemBase* other) const override;

    /// Stores the text and fills the item; 1.
    int SetText(const CString& text);
    /// 0 when empty, else 1 and the text.
    int GetText(CString& text) const;

    int IsMultiLine() const { return m_multiLine; }
    void SetMultiLine(int multiLine) { m_multiLine = multiLine; }
    int IsEmptyTextAllowed() const { return m_emptyTextAllowed; }
    void SetEmptyTextAllowed(int allowed) { m_emptyTextAllowed = allowed; }

private:
    CString m_text;
    int m_multiLine;
    int m_emptyTextAllowed;
};

/// A file path (CP932 text, as typed or chosen). Paths compare case-sensitively.
class FilePathParameterItem : public ParameterItemBase {
    DECLARE_DYNCREATE(FilePathParameterItem)

public:
    FilePathParameterItem();
    FilePathParameterItem(const FilePathParameterItem& other);
    ~FilePathParameterItem() override;

    /// Yes: the item holds a file path.
    int Query3() const override;
    int SetValueFrom(const ParameterItemBase* other) override;
    void CopyFrom(const ParameterItemBase* other) override;
    int IsEqual(const ParameterItemBase* other) const override;

    /// Stores the path and fills the item; 1.
    int SetText(const CString& path);
    /// 0 when empty, else 1 and the path.
    int GetText(CString& path) const;

private:
    CString m_path;
};
