/*
 * Fills a combo box whose item index doubles as the value, so the order of the texts in the two
 * derived constructors fixes both a choice's number and its picture.
 */
#include "CLineStyleComboBox.h"

#include "ProgramBitmaps.h"

#include <QIcon>

CLineStyleComboBox::CLineStyleComboBox(int bitmapId, std::initializer_list<const char*> texts, QWidget* parent)
    : QComboBox(parent)
{
    setIconSize(QSize(kProgramBitmapCell, kProgramBitmapCell));
    int cell = 0;
    for (const char* text : texts)
        addItem(QIcon(LoadProgramBitmapCell(bitmapId, cell++)), QString::fromUtf8(text));
}

int CLineStyleComboBox::SetValue(int value)
{
    // With four items, 3 selects the last one, while 4 or -2 clears the selection and gives -1.
    setCurrentIndex(value >= 0 && value < count() ? value : -1);
    return currentIndex();
}

int CLineStyleComboBox::GetValue() const
{
    return currentIndex();
}

CLineCapComboBox::CLineCapComboBox(QWidget* parent)
    : CLineStyleComboBox(IDB_PROGRAM_LINE_CAP, {"フラット", "四角", "丸", "三角"}, parent)
{
}

CLineJoinComboBox::CLineJoinComboBox(QWidget* parent)
    : CLineStyleComboBox(IDB_PROGRAM_LINE_JOIN, {"マイター結合", "ベベル結合", "ラウンド結合"}, parent)
{
}
