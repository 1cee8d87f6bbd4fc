/*
 * Builds the rows and buttons of the hatch pattern dialogs with Qt widgets and checks what is
 * typed into them. Each control's numeric id is stored as its object name, so a dialog can find it
 * by that id. The widgets belong to the parent passed in, while layouts are filled or returned for
 * the caller to place.
 */
#include "HatchPatternDialogSupport.h"

#include "CDoubleSpinButtonCtrl.h"
#include "CNumericEdit.h"
#include "Cp932.h"
#include "DecimalNumberText.h"
#include "DialogHelp.h"
#include "DialogService.h"
#include "Draw2dDocument.h"
#include "DrawingManager.h"
#include "GdiplusImage.h"
#include "ProgramBitmaps.h"

#include <QApplication>
#include <QDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

#include <memory>

namespace hatchdialog {

QString Utf8(const char* text)
{
    return QString::fromUtf8(text);
}

QPushButton* MakeButton(QWidget* parent, const QString& text, UINT id)
{
    auto* button = new QPushButton(text, parent);
    button->setObjectName(QString::number(id));
    // Qt makes push buttons in a dialog auto-default, so Enter would press the one with the focus.
    // With this off, Enter goes to OK, the default button that MakeButtonRow sets.
    button->setAutoDefault(false);
    return button;
}

CNumericEdit* AddNumberRow(QWidget* parent, QGridLayout* grid, int row, const char* caption, UINT editId,
    UINT spinId, double minimum, double maximum, const char* unit)
{
    auto* label = new QLabel(Utf8(caption), parent);
    auto* edit = new CNumericEdit(parent);
    edit->setObjectName(QString::number(editId));
    // A minus sign is accepted only when the range reaches below zero: 0 to 100 rules it out, -90
    // to 90 allows it.
    edit->SetNegativeAllowed(minimum < 0.0);
    auto* spin = new CDoubleSpinButtonCtrl(parent);
    spin->setObjectName(QString::number(spinId));
    spin->SetBuddy(edit);
    spin->SetRange(minimum, maximum);
    spin->setFixedSize(16, edit->sizeHint().height());
    label->setBuddy(edit);
    grid->addWidget(label, row, 0);
    grid->addWidget(edit, row, 1);
    grid->addWidget(spin, row, 2);
    if (unit != nullptr)
        grid->addWidget(new QLabel(Utf8(unit), parent), row, 3);
    return edit;
}

QBoxLayout* MakeButtonRow(QWidget* dialog, UINT templateId)
{
    auto* help = MakeButton(dialog, QString(), 57670);
    help->setIcon(HelpButtonIcon());
    // The id is captured by value because the click comes after this function has returned.
    QObject::connect(help, &QPushButton::clicked, dialog, [templateId] { OpenDialogHelp(templateId); });
    auto* ok = MakeButton(dialog, Utf8("OK"), 1);
    ok->setDefault(true);
    auto* cancel = MakeButton(dialog, Utf8("キャンセル"), 2);
    // The cast is unchecked, so the caller must pass a QDialog although the parameter is a plain
    // widget.
    auto* box = static_cast<QDialog*>(dialog);
    QObject::connect(ok, &QPushButton::clicked, dialog, [box] { box->accept(); });
    QObject::connect(cancel, &QPushButton::clicked, dialog, [box] { box->reject(); });
    // Created without a parent; the layout the caller adds it to takes ownership.
    auto* row = new QHBoxLayout;
    row->addWidget(help);
    row->addStretch(1);
    row->addWidget(ok);
    row->addWidget(cancel);
    return row;
}

bool IsCompleteNumber(const QString& text)
{
    double value = 0.0;
    return ReadDecimalText(FromQString(text), value) != 0;
}

void Warn(QWidget* owner, const char* text)
{
    DialogService::Current().MessageBox(owner, Utf8(text), QApplication::applicationDisplayName(),
        MB_OK | MB_ICONWARNING);
}

bool IsNameTaken(const CStringArray& names, const CString& name)
{
    for (INT_PTR i = 0; i < names.GetSize(); ++i)
        if (ToQString(names[i]).compare(ToQString(name), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

QImage RenderPreview(const Draw2dDocument* document, const HatchPatternBase* pattern, const QSize& size)
{
    // A label not yet laid out may have no size, and a QImage of zero size is null and cannot be
    // filled. A 0 by 40 request becomes 1 by 40.
    QImage image(size.expandedTo(QSize(1, 1)), QImage::Format_ARGB32);
    image.fill(Qt::white);
    if (document == nullptr || pattern == nullptr)
        return image;
    // The unique_ptr deletes the returned bitmap on every way out.
    std::unique_ptr<Gdiplus::Bitmap> bitmap(DrawingManager::CreateHatchPatternImage(document, pattern,
        document->GetCurrentLayerID(), nullptr, image.width(), image.height(), RGB(255, 255, 255)));
    // Without a usable bitmap the white image stays. The conversion gives both results the same
    // pixel format.
    if (bitmap && !bitmap->GetQImage().isNull())
        image = bitmap->GetQImage().convertToFormat(QImage::Format_ARGB32);
    return image;
}

void SelectEdit(QWidget* edit)
{
    if (auto* line = qobject_cast<QLineEdit*>(edit)) {
        line->selectAll();
        line->setFocus();
    }
}

} // namespace hatchdialog
