#include "StyleNameList.h"

#include "Cp932.h"

#include <QAbstractListModel>
#include <QComboBox>

#include <algorithm>
#include <string>
#include <vector>

namespace {

// The order of CString::CompareNoCase as bytes: single-byte letters folded to lower case,
// double-byte characters as they are. Equal keys are names equal without regard to case.
std::string SortKey(const CString& name)
{
    std::string key(name.GetString(), static_cast<size_t>(name.GetLength()));
    for (size_t i = 0; i < key.size(); ++i) {
        const auto c = static_cast<BYTE>(key[i]);
        if (IsCp932LeadByte(c) && i + 1 < key.size()) {
            ++i;
            continue;
        }
        if (c >= 'A' && c <= 'Z')
            key[i] = static_cast<char>(c + ('a' - 'A'));
    }
    return key;
}

bool KeyBefore(const std::string& a, const std::string& b)
{
    // As unsigned bytes, as CompareNoCase compares them.
    return std::lexicographical_compare(a.begin(), a.end(), b.begin(), b.end(),
        [](char x, char y) { return static_cast<BYTE>(x) < static_cast<BYTE>(y); });
}

/// The sorted names of a combo box. A name is converted for display only when the combo box
/// asks for its text, so that a list of a thousand styles is made in the time of its sort.
class StyleNameModel : public QAbstractListModel {
public:
    struct Entry {
        CString name;
        std::string key;
        mutable QString text;
        mutable bool converted = false;
    };

    explicit StyleNameModel(QObject* parent, std::vector<Entry> entries)
        : QAbstractListModel(parent)
        , m_entries(std::move(entries))
    {
    }

    int rowCount(const QModelIndex& parent) const override
    {
        return parent.isValid() ? 0 : static_cast<int>(m_entries.size());
    }
    QVariant data(const QModelIndex& index, int role) const override
    {
        if (!index.isValid() || index.row() >= static_cast<int>(m_entries.size()))
            return {};
        if (role != Qt::DisplayRole && role != Qt::EditRole)
            return {};
        const Entry& entry = m_entries[static_cast<size_t>(index.row())];
        if (!entry.converted) {
            entry.text = ToQString(entry.name);
            entry.converted = true;
        }
        return entry.text;
    }
    bool removeRows(int row, int count, const QModelIndex& parent) override
    {
        if (parent.isValid() || row < 0 || count <= 0 || row + count > static_cast<int>(m_entries.size()))
            return false;
        beginRemoveRows(parent, row, row + count - 1);
        m_entries.erase(m_entries.begin() + row, m_entries.begin() + row + count);
        endRemoveRows();
        return true;
    }

    // The place of the key in the sorted list: the first entry not before it.
    int LowerBound(const std::string& key) const
    {
        const auto found = std::lower_bound(m_entries.begin(), m_entries.end(), key,
            [](const Entry& entry, const std::string& k) { return KeyBefore(entry.key, k); });
        return static_cast<int>(found - m_entries.begin());
    }
    int Insert(const CString& name)
    {
        Entry entry {name, SortKey(name), QString(), false};
        // After the names it does not come before.
        const auto place = std::upper_bound(m_entries.begin(), m_entries.end(), entry.key,
            [](const std::string& k, const Entry& other) { return KeyBefore(k, other.key); });
        const int row = static_cast<int>(place - m_entries.begin());
        beginInsertRows(QModelIndex(), row, row);
        m_entries.insert(place, std::move(entry));
        endInsertRows();
        return row;
    }
    int Find(const CString& name) const
    {
        const std::string key = SortKey(name);
        const int row = LowerBound(key);
        return row < static_cast<int>(m_entries.size()) && m_entries[static_cast<size_t>(row)].key == key ? row : -1;
    }
    CString NameAt(int row) const
    {
        return row >= 0 && row < static_cast<int>(m_entries.size()) ? m_entries[static_cast<size_t>(row)].name : CString();
    }

private:
    std::vector<Entry> m_entries;
};

StyleNameModel* ModelOf(const QComboBox* combo)
{
    return dynamic_cast<StyleNameModel*>(combo->model());
}

} // namespace

namespace StyleNameList {

void Fill(QComboBox* combo, const CStringArray& names)
{
    const auto count = static_cast<size_t>(names.GetSize());
    std::vector<std::string> keys;
    keys.reserve(count);
    for (size_t i = 0; i < count; ++i)
        keys.push_back(SortKey(names[static_cast<INT_PTR>(i)]));
    // Sorted by index, so that the names move once.
    std::vector<size_t> order(count);
    for (size_t i = 0; i < count; ++i)
        order[i] = i;
    std::stable_sort(order.begin(), order.end(), [&keys](size_t a, size_t b) { return KeyBefore(keys[a], keys[b]); });
    std::vector<StyleNameModel::Entry> entries;
    entries.reserve(count);
    for (const size_t i : order)
        entries.push_back({names[static_cast<INT_PTR>(i)], std::move(keys[i]), QString(), false});
    const QSignalBlocker blocker(combo);
    // The combo box deletes the model it had.
    combo->setModel(new StyleNameModel(combo, std::move(entries)));
    combo->setCurrentIndex(-1);
}

int Insert(QComboBox* combo, const CString& name)
{
    if (ModelOf(combo) == nullptr)
        Fill(combo, CStringArray());
    const QSignalBlocker blocker(combo);
    const bool unselected = combo->currentIndex() < 0;
    const int row = ModelOf(combo)->Insert(name);
    // A list without a selection gets none from the insertion either.
    if (unselected)
        combo->setCurrentIndex(-1);
    return row;
}

int Find(const QComboBox* combo, const CString& name)
{
    const StyleNameModel* model = ModelOf(combo);
    return model != nullptr ? model->Find(name) : -1;
}

CString NameAt(const QComboBox* combo, int index)
{
    const StyleNameModel* model = ModelOf(combo);
    return model != nullptr ? model->NameAt(index) : CString();
}

} // namespace StyleNameList
