#include "StyleNameList.h"

#include "Cp932.h"

#include <QByteArray>
#include <QComboBox>
#include <QStringList>

#include <algorithm>
#include <vector>

namespace {

constexpr int kNameRole = Qt::UserRole;

QByteArray Bytes(const CString& name)
{
    return QByteArray(name.GetString(), name.GetLength());
}

bool Before(const CString& a, const CString& b)
{
    return a.CompareNoCase(b) < 0;
}

} // namespace

namespace StyleNameList {

void Fill(QComboBox* combo, const CStringArray& names)
{
    std::vector<CString> sorted;
    sorted.reserve(static_cast<size_t>(names.GetSize()));
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        sorted.push_back(names[i]);
    std::stable_sort(sorted.begin(), sorted.end(), Before);
    const QSignalBlocker blocker(combo);
    combo->clear();
    QStringList texts;
    texts.reserve(static_cast<qsizetype>(sorted.size()));
    for (const CString& name : sorted)
        texts << ToQString(name);
    combo->addItems(texts);
    for (int i = 0; i < static_cast<int>(sorted.size()); ++i)
        combo->setItemData(i, Bytes(sorted[static_cast<size_t>(i)]), kNameRole);
    combo->setCurrentIndex(-1);
}

int Insert(QComboBox* combo, const CString& name)
{
    // The first item the name does not come after.
    int low = 0;
    int high = combo->count();
    while (low < high) {
        const int middle = (low + high) / 2;
        if (Before(NameAt(combo, middle), name) || NameAt(combo, middle).CompareNoCase(name) == 0)
            low = middle + 1;
        else
            high = middle;
    }
    const QSignalBlocker blocker(combo);
    const bool unselected = combo->currentIndex() < 0;
    combo->insertItem(low, ToQString(name), Bytes(name));
    // A list without a selection gets none from the insertion either.
    if (unselected)
        combo->setCurrentIndex(-1);
    return low;
}

int Find(const QComboBox* combo, const CString& name)
{
    for (int i = 0; i < combo->count(); ++i) {
        if (NameAt(combo, i).CompareNoCase(name) == 0)
            return i;
    }
    return -1;
}

CString NameAt(const QComboBox* combo, int index)
{
    if (index < 0 || index >= combo->count())
        return CString();
    const QByteArray bytes = combo->itemData(index, kNameRole).toByteArray();
    return CString(bytes.constData(), static_cast<int>(bytes.size()));
}

} // namespace StyleNameList
