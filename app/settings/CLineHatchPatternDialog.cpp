/*
 * Lets the user edit a line hatch pattern held by value in m_pattern, with a preview of the
 * result. The constructor builds the controls, and the first show runs OnInitDialog, which reads
 * the pattern and the document, so the setters belong before that. Each add, delete, picker choice
 * or complete number goes straight into m_pattern for the line chosen in m_lines, whose index is
 * also the line's index in the pattern; then the preview is redrawn. Only the name waits for
 * accept. After a cancel m_pattern still holds the line edits, so a caller should read it only
 * after OK.
 */
#include "CLineHatchPatternDialog.h"

#include "CDataExchange.h"
#include "CNumericEdit.h"
#include "CSelectColorComboBox.h"
#include "CSelectLineTypeComboBox.h"
#include "CSelectLineWidthComboBox.h"
#include "Cp932.h"
#include "Draw2dDocument.h"
#include "HatchPatternDialogSupport.h"
#include "LayerFeatureTable.h"
#include "LineHatchPatternLineItem.h"
#include "SettingDialogGuard.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShowEvent>
#include <QVBoxLayout>

using namespace hatchdialog;

namespace {

// Bounds both point coordinates on either side of zero and the spacing from above; the spacing row
// starts at 0 and the angle row has its own range, 0 to 360.
constexpr double kMaxCoordinate = 1e15;

// Takes the zero-based line index and shows it one higher: index 0 reads "線 1".
QString LineText(int index)
{
    return Utf8("線 %1").arg(index + 1);
}

} // namespace

CLineHatchPatternDialog::CLineHatchPatternDialog(QWidget* parent)
    : QDialog(parent)
{
    setObjectName(QString::number(IDD));
    setWindowTitle(Utf8("線のユーザ定義ハッチング設定"));
    BuildControls();
}

CLineHatchPatternDialog::~CLineHatchPatternDialog() = default;

void CLineHatchPatternDialog::SetExistingNames(const CStringArray& names)
{
    m_names.RemoveAll();
    m_names.Append(names);
}

// Finds a control by its object name, the id in decimal, so a control built without that name is
// not found and the result is null.
QWidget* CLineHatchPatternDialog::GetControl(UINT id) const
{
    return findChild<QWidget*>(QString::number(id));
}

void CLineHatchPatternDialog::BuildControls()
{
    auto* grid = new QGridLayout;
    auto* nameLabel = new QLabel(Utf8("名前(&N):"), this);
    auto* name = new QLineEdit(this);
    name->setObjectName(QString::number(IdName));
    nameLabel->setBuddy(name);
    grid->addWidget(nameLabel, 0, 0);
    grid->addWidget(name, 0, 1, 1, 3);

    auto* lineLabel = new QLabel(Utf8("線(&L):"), this);
    m_lines = new QComboBox(this);
    m_lines->setObjectName(QString::number(IdLine));
    lineLabel->setBuddy(m_lines);
    // Fires for changes made in code as well as by the user, which is why the methods that refill
    // or renumber this combo block its signals first.
    connect(m_lines, &QComboBox::currentIndexChanged, this, [this] { OnLineSelected(); });
    auto* add = MakeButton(this, Utf8("線を追加(&E)"), IdAddLine);
    connect(add, &QPushButton::clicked, this, [this] { SettingDialogGuarded([&] { OnAddLine(); }); });
    auto* remove = MakeButton(this, Utf8("削除(&D)"), IdDeleteLine);
    connect(remove, &QPushButton::clicked, this, [this] { SettingDialogGuarded([&] { OnDeleteLine(); }); });
    auto* lineRow = new QHBoxLayout;
    lineRow->addWidget(m_lines, 1);
    lineRow->addWidget(add);
    lineRow->addWidget(remove);
    grid->addWidget(lineLabel, 1, 0);
    grid->addLayout(lineRow, 1, 1, 1, 3);

    auto* color = new CSelectColorComboBox(true, true, false, true, this);
    color->setObjectName(QString::number(IdColor));
    connect(color, &CSelectColorComboBox::selEndOk, this, [this] { OnStyleChosen(IdColor); });
    auto* lineType = new CSelectLineTypeComboBox(this);
    lineType->setObjectName(QString::number(IdLineType));
    connect(lineType, &CSelectLineTypeComboBox::selChange, this, [this] { OnStyleChosen(IdLineType); });
    auto* lineWidth = new CSelectLineWidthComboBox(this);
    lineWidth->setObjectName(QString::number(IdLineWidth));
    connect(lineWidth, &CSelectLineWidthComboBox::selChange, this, [this] { OnStyleChosen(IdLineWidth); });
    const struct {
        const char* caption;
        QWidget* control;
    } pickers[] = {{"色(&C):", color}, {"線種(&T):", lineType}, {"線幅(&W):", lineWidth}};
    // Rows 0 and 1 hold the name and the line combo. The three pickers take rows 2 to 4, and the
    // number rows go on from 5 to 8 with the same counter.
    int row = 2;
    for (const auto& picker : pickers) {
        auto* label = new QLabel(Utf8(picker.caption), this);
        label->setBuddy(picker.control);
        grid->addWidget(label, row, 0);
        grid->addWidget(picker.control, row++, 1, 1, 3);
    }
    AddNumberRow(this, grid, row++, "通過点(&P):", IdPointX, IdPointXSpin, -kMaxCoordinate, kMaxCoordinate, "，");
    AddNumberRow(this, grid, row++, "", IdPointY, IdPointYSpin, -kMaxCoordinate, kMaxCoordinate, nullptr);
    AddNumberRow(this, grid, row++, "傾き(&A):", IdAngle, IdAngleSpin, 0.0, 360.0, "度");
    AddNumberRow(this, grid, row++, "間隔(&S):", IdSpace, IdSpaceSpin, 0.0, kMaxCoordinate, nullptr);
    // textEdited is sent for the user's typing but not for setText. The id is captured by value,
    // since the loop variable is gone when the handler runs.
    for (UINT id : {IdPointX, IdPointY, IdAngle, IdSpace})
        connect(findChild<QLineEdit*>(QString::number(id)), &QLineEdit::textEdited, this,
            [this, id] { OnValueChanged(static_cast<int>(id)); });

    m_previewLabel = new QLabel(this);
    m_previewLabel->setObjectName(QString::number(IdPreview));
    m_previewLabel->setFixedSize(180, 180);
    m_previewLabel->setAlignment(Qt::AlignCenter);
    m_previewLabel->setFrameShape(QFrame::Box);

    auto* body = new QHBoxLayout;
    body->addLayout(grid);
    body->addWidget(m_previewLabel);
    auto* main = new QVBoxLayout(this);
    main->addLayout(body);
    main->addLayout(MakeButtonRow(this, IDD));
}

// Carries the four number members to or from their edits, the direction being set by pDX. The name
// and the pickers are not part of it: accept reads the name, OnStyleChosen the pickers.
void CLineHatchPatternDialog::DoDataExchange(CDataExchange* pDX)
{
    DDX_Text(pDX, IdPointX, m_pointX);
    DDX_Text(pDX, IdPointY, m_pointY);
    DDX_Text(pDX, IdAngle, m_angle);
    DDX_Text(pDX, IdSpace, m_space);
}

BOOL CLineHatchPatternDialog::UpdateData(BOOL saveAndValidate)
{
    return UpdateDialogData(this, saveAndValidate, [this](CDataExchange* pDX) { DoDataExchange(pDX); });
}

BOOL CLineHatchPatternDialog::OnInitDialog()
{
    // Set first so that showEvent, which comes again whenever the dialog is shown anew, does not
    // add a second first line or reset the selection.
    m_initialized = true;
    SettingDialogGuarded([&] {
        findChild<QLineEdit*>(QString::number(IdName))->setText(ToQString(m_pattern.GetPatternName()));
        const LayerFeatureTable* layers = m_document ? m_document->GetLayerTable() : nullptr;
        const long layer = m_document ? m_document->GetCurrentLayerID() : -1;
        // The layer's numbers are asked for only with a layer table and a current layer other than
        // -1; otherwise 0x7FFF is passed to all three pickers.
        const bool hasLayer = layers != nullptr && layer != -1;
        auto* color = static_cast<CSelectColorComboBox*>(GetControl(IdColor));
        color->SetColorTable(m_document ? m_document->GetColorFeatureTable() : nullptr);
        color->SetEntryZeroColorNo(hasLayer ? layers->GetLayerColorNo(layer) : 0x7FFF);
        auto* lineType = static_cast<CSelectLineTypeComboBox*>(GetControl(IdLineType));
        lineType->SetLineTypeTable(m_document ? m_document->GetLineTypeFeatureTable() : nullptr, true);
        lineType->SetEntryZeroLineTypeNo(hasLayer ? layers->GetLayerLineTypeNo(layer) : 0x7FFF);
        auto* lineWidth = static_cast<CSelectLineWidthComboBox*>(GetControl(IdLineWidth));
        lineWidth->SetLineWidthTable(m_document ? m_document->GetLineWidthFeatureTable() : nullptr, true);
        lineWidth->SetEntryZeroLineWidthNo(hasLayer ? layers->GetLayerLineWidthNo(layer) : 0x7FFF);
        {
            // Adding the first item to an empty combo makes it current and would call
            // OnLineSelected in the middle of the filling.
            const QSignalBlocker block(m_lines);
            m_lines->clear();
            for (int i = 0; i < m_pattern.GetLineItemCount(); ++i)
                m_lines->addItem(LineText(i));
        }
        // The flag alone decides, not the number of lines: a pattern that comes with 2 lines opens
        // with 3 while it is set. Pass 0 to SetAddFirstLine to open existing lines as they are.
        if (m_addFirstLine)
            OnAddLine();
        EnableLineControls(m_pattern.GetLineItemCount() > 0);
        // OnAddLine leaves the added line selected, so the first line is chosen again here. With
        // signals blocked the fields do not follow by themselves, hence the direct ShowLine.
        if (m_pattern.GetLineItemCount() > 0) {
            const QSignalBlocker block(m_lines);
            m_lines->setCurrentIndex(0);
            ShowLine(0);
        }
        m_previewOutOfDate = true;
        RenderPreview();
    });
    return TRUE;
}

void CLineHatchPatternDialog::showEvent(QShowEvent* event)
{
    if (!m_initialized)
        OnInitDialog();
    QDialog::showEvent(event);
}

// Returns -1 when nothing is selected or the combo's index has no line in the pattern; the
// handlers take that as nothing to do.
int CLineHatchPatternDialog::GetSelectedLine() const
{
    const int index = m_lines->currentIndex();
    return index >= 0 && index < m_pattern.GetLineItemCount() ? index : -1;
}

void CLineHatchPatternDialog::ShowLine(int index)
{
    if (index < 0 || index >= m_pattern.GetLineItemCount())
        return;
    // While this is set OnValueChanged returns early, so filling the edits one after another
    // cannot write a mix of old and new values back into the pattern.
    m_showing = true;
    static_cast<CSelectColorComboBox*>(GetControl(IdColor))->SetColorNo(m_pattern.GetLineColorNo(index));
    static_cast<CSelectLineTypeComboBox*>(GetControl(IdLineType))->SetLineTypeNo(m_pattern.GetLineTypeNo(index));
    static_cast<CSelectLineWidthComboBox*>(GetControl(IdLineWidth))->SetLineWidthNo(m_pattern.GetLineWidthNo(index));
    const gp_Pnt2d point = m_pattern.GetLinePoint(index);
    m_pointX = point.X();
    m_pointY = point.Y();
    m_angle = m_pattern.GetLineAngle(index);
    m_space = m_pattern.GetLineSpace(index);
    UpdateData(FALSE);
    m_showing = false;
}

// The OK button is in the list, so a pattern without lines cannot be confirmed with it. The name
// and the add button are left out, as adding a line is the way back from that state.
void CLineHatchPatternDialog::EnableLineControls(bool enabled)
{
    for (UINT id : {IdLine, IdColor, IdLineType, IdLineWidth, IdPointX, IdPointXSpin, IdPointY, IdPointYSpin, IdAngle,
             IdAngleSpin, IdSpace, IdSpaceSpin, IdDeleteLine, IdOk})
        if (QWidget* control = GetControl(id))
            control->setEnabled(enabled);
}

void CLineHatchPatternDialog::OnAddLine()
{
    if (m_pattern.GetLineItemCount() >= LineHatchPattern::MaxLineItemCount) {
        Warn(this, "これ以上、線を追加できません。");
        return;
    }
    // A new line passes through the origin at angle 0 with a spacing of 10, and colour, line type
    // and line width numbers 0.
    LineHatchPatternLineItem line;
    line.SetColorNo(0);
    line.SetLineTypeNo(0);
    line.SetLineWidthNo(0);
    line.SetPoint(gp_Pnt2d(0.0, 0.0));
    line.SetAngle(0.0);
    line.SetSpace(10.0);
    // A negative result means the line was not taken; leaving before the combo is touched keeps
    // its items in step with the pattern's lines.
    if (m_pattern.AddLineItem(line) < 0)
        return;
    const int index = m_pattern.GetLineItemCount() - 1;
    {
        const QSignalBlocker block(m_lines);
        m_lines->addItem(LineText(index));
        m_lines->setCurrentIndex(index);
    }
    ShowLine(index);
    // Only the step from no line to one line finds the controls disabled.
    if (index == 0)
        EnableLineControls(true);
    m_previewOutOfDate = true;
    RenderPreview();
}

void CLineHatchPatternDialog::OnDeleteLine()
{
    const int index = GetSelectedLine();
    if (index < 0)
        return;
    m_pattern.DeleteLineItem(index);
    const int remaining = m_pattern.GetLineItemCount();
    {
        const QSignalBlocker block(m_lines);
        m_lines->removeItem(index);
        // The items after the deleted one move up and need new numbers: deleting index 1 of 4
        // turns "線 3" and "線 4" into "線 2" and "線 3".
        for (int i = index; i < m_lines->count(); ++i)
            m_lines->setItemText(i, LineText(i));
        // Keeps the same position, or takes the new last line: of 4 lines, deleting index 1
        // selects index 1 again, deleting index 3 selects 2. With none left it is -1.
        m_lines->setCurrentIndex(remaining > 0 ? std::min(index, remaining - 1) : -1);
    }
    if (remaining > 0)
        ShowLine(std::min(index, remaining - 1));
    else
        EnableLineControls(false);
    m_previewOutOfDate = true;
    RenderPreview();
}

void CLineHatchPatternDialog::OnLineSelected()
{
    SettingDialogGuarded([&] { ShowLine(GetSelectedLine()); });
}

void CLineHatchPatternDialog::OnValueChanged(int id)
{
    SettingDialogGuarded([&] {
        const int index = GetSelectedLine();
        auto* edit = findChild<QLineEdit*>(QString::number(id));
        // The order matters: the text must be a complete number before UpdateData reads the edits,
        // so a half-typed value leaves the pattern at its last complete one. UpdateData then
        // refreshes all four members, though only the edited value is stored below.
        if (m_showing || index < 0 || edit == nullptr || !IsCompleteNumber(edit->text()) || !UpdateData(TRUE))
            return;
        // The pattern stores the point as a whole, so a change of either coordinate writes both.
        if (id == IdPointX || id == IdPointY)
            m_pattern.SetLinePoint(index, gp_Pnt2d(m_pointX, m_pointY));
        else if (id == IdAngle)
            m_pattern.SetLineAngle(index, m_angle);
        else
            m_pattern.SetLineSpace(index, m_space);
        m_previewOutOfDate = true;
        RenderPreview();
    });
}

// Reads the chosen number back from the picker that the id names and stores it in the selected
// line; an id other than colour or line type counts as line width.
void CLineHatchPatternDialog::OnStyleChosen(int id)
{
    SettingDialogGuarded([&] {
        const int index = GetSelectedLine();
        if (index < 0)
            return;
        if (id == IdColor)
            m_pattern.SetLineColorNo(index, static_cast<short>(static_cast<CSelectColorComboBox*>(GetControl(IdColor))->GetColorNo()));
        else if (id == IdLineType)
            m_pattern.SetLineTypeNo(index, static_cast<short>(static_cast<CSelectLineTypeComboBox*>(GetControl(IdLineType))->GetLineTypeNo()));
        else
            m_pattern.SetLineWidthNo(index, static_cast<short>(static_cast<CSelectLineWidthComboBox*>(GetControl(IdLineWidth))->GetLineWidthNo()));
        m_previewOutOfDate = true;
        RenderPreview();
    });
}

// Draws only when the flag is set, so a method that changes the pattern must set it before
// calling. The namespace is spelled out below because this member hides the helper of the same
// name.
void CLineHatchPatternDialog::RenderPreview()
{
    if (!m_previewOutOfDate)
        return;
    m_preview = hatchdialog::RenderPreview(m_document, &m_pattern, m_previewLabel->contentsRect().size());
    m_previewLabel->setPixmap(QPixmap::fromImage(m_preview));
    m_previewOutOfDate = false;
}

void CLineHatchPatternDialog::accept()
{
    // Stays false when the name is empty or taken, which keeps the dialog open with the name edit
    // ready for correction. The number edits are not read again here; their values are already in
    // the pattern.
    bool done = false;
    SettingDialogGuarded([&] {
        auto* nameEdit = findChild<QLineEdit*>(QString::number(IdName));
        const CString name = FromQString(nameEdit->text());
        if (name.IsEmpty()) {
            Warn(this, "パターン名を入力してください。");
            nameEdit->setFocus();
            return;
        }
        if (IsNameTaken(m_names, name)) {
            Warn(this, "指定されたパターン名はすでに存在します。別のパターン名を入力してください。");
            SelectEdit(nameEdit);
            return;
        }
        m_pattern.SetPatternName(name);
        done = true;
    });
    if (done)
        QDialog::accept();
}
