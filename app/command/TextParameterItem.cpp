/*
 * Holds a text or a file path as a parameter item, in two classes built alike but independent of
 * each other. SetText stores the string and marks the item filled, and GetText yields it only
 * while the item is filled. SetValueFrom moves just the value from another item, whereas CopyFrom
 * also takes the base state and, for texts, the editor flags.
 */
#include "TextParameterItem.h"

IMPLEMENT_DYNCREATE(TextParameterItem, ParameterItemBase)
IMPLEMENT_DYNCREATE(FilePathParameterItem, ParameterItemBase)

TextParameterItem::TextParameterItem()
    : ParameterItemBase(ParameterItemTypeText), m_multiLine(0), m_emptyTextAllowed(0)
{
}

TextParameterItem::TextParameterItem(const TextParameterItem& other)
    : TextParameterItem()
{
    CopyFrom(&other);
}

TextParameterItem::~TextParameterItem() = default;

int TextParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    // The multi-line and empty-text flags are left out, so an item keeps its own editing rules
    // when it takes a value.
    return TakeValue<TextParameterItem>(other, [this](const TextParameterItem& source) {
        m_text = source.m_text;
    });
}

void TextParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const TextParameterItem* source = CopySource<TextParameterItem>(other);
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_text = source->m_text;
    m_multiLine = source->m_multiLine;
    m_emptyTextAllowed = source->m_emptyTextAllowed;
}

int TextParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<TextParameterItem>(other, [this](const TextParameterItem& source) {
        // The editor flags do not count: items with the same text but different flags have equal
        // values.
        return m_text == source.m_text;
    });
}

// An empty string fills the item as well: after SetText("") GetText answers 1 with "". The
// empty-text flag is not consulted here.
int TextParameterItem::SetText(const CString& text)
{
    m_text = text;
    m_empty = 0;
    return 1;
}

int TextParameterItem::GetText(CString& text) const
{
    // The caller's string keeps its former content in this case, so the result has to be checked
    // before it is used.
    if (IsEmpty())
        return 0;
    text = m_text;
    return 1;
}

FilePathParameterItem::FilePathParameterItem()
    : ParameterItemBase(ParameterItemTypeFilePath)
{
}

FilePathParameterItem::FilePathParameterItem(const FilePathParameterItem& other)
    : FilePathParameterItem()
{
    CopyFrom(&other);
}

FilePathParameterItem::~FilePathParameterItem() = default;

int FilePathParameterItem::Query3() const
{
    return 1;
}

int FilePathParameterItem::SetValueFrom(const ParameterItemBase* other)
{
    return TakeValue<FilePathParameterItem>(other, [this](const FilePathParameterItem& source) {
        m_path = source.m_path;
    });
}

void FilePathParameterItem::CopyFrom(const ParameterItemBase* other)
{
    const FilePathParameterItem* source = CopySource<FilePathParameterItem>(other);
    // Tested before the base copy, so a refused source leaves the whole item unchanged.
    if (source == nullptr)
        return;
    ParameterItemBase::CopyFrom(source);
    m_path = source->m_path;
}

int FilePathParameterItem::IsEqual(const ParameterItemBase* other) const
{
    return CompareValue<FilePathParameterItem>(other, [this](const FilePathParameterItem& source) {
        // Paths are compared as plain strings, so two spellings of one file, such as "a/b" and
        // "a/./b", differ.
        return m_path == source.m_path;
    });
}

// The path is stored as given, without a look at the disk or any normalising.
int FilePathParameterItem::SetText(const CString& path)
{
    m_path = path;
    m_empty = 0;
    return 1;
}

int FilePathParameterItem::GetText(CString& path) const
{
    if (IsEmpty())
        return 0;
    path = m_path;
    return 1;
}
