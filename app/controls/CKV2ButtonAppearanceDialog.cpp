/*
 * Two modal dialogs. The first paints a small bitmap: the mouse handlers of its pixel grid call
 * SetPixel, and each change to the image ends in ImageChanged, which refreshes the grid and the
 * preview. The second picks a button's style and image, and opens the first on a copy of a user
 * image. An accepted copy is written to the caller's UserToolbarImages at once, so cancelling the
 * outer dialog does not undo it, and m_imagesChanged records it. Style and image choice are only
 * read back through GetStyle and GetUserImage.
 */
#include "CKV2ButtonAppearanceDialog.h"

#include "CKV2ToolBar.h"
#include "DialogService.h"
#include "UserToolbarImages.h"

#include <QApplication>
#include <QButtonGroup>
#include <QClipboard>
#include <QDialogButtonBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The literals passed here hold Japanese text as UTF-8 bytes, so this source must stay saved in
// UTF-8.
QString U(const char* utf8)
{
    return QString::fromUtf8(utf8);
}

// The editor's palette: the sixteen colours of the standard toolbar bitmaps.
const QRgb kPalette[] = {
    qRgb(0, 0, 0),
    qRgb(128, 128, 128),
    qRgb(128, 0, 0),
    qRgb(128, 128, 0),
    qRgb(0, 128, 0),
    qRgb(0, 128, 128),
    qRgb(0, 0, 128),
    qRgb(128, 0, 128),
    qRgb(255, 255, 255),
    qRgb(192, 192, 192),
    qRgb(255, 0, 0),
    qRgb(255, 255, 0),
    qRgb(0, 255, 0),
    qRgb(0, 255, 255),
    qRgb(0, 0, 255),
    qRgb(255, 0, 255),
};

// A swatch of a colour; a null colour is the eraser (transparent).
QIcon Swatch(const QColor& color)
{
    QPixmap swatch(14, 14);
    swatch.fill(Qt::white);
    QPainter painter(&swatch);
    if (color.isValid()) {
        painter.fillRect(swatch.rect(), color);
    } else {
        // The eraser has no colour to fill with, so a red diagonal on the white ground marks it.
        painter.setPen(QColor(200, 0, 0));
        painter.drawLine(0, 13, 13, 0);
    }
    painter.setPen(Qt::black);
    // drawRect with a one-pixel pen covers one pixel more than the size given, so 13 by 13 frames
    // the whole 14 by 14 swatch.
    painter.drawRect(0, 0, 13, 13);
    return QIcon(swatch);
}

// The store's image size also drives the grid, the scaling and the list icons, so an edited image
// always fits the store.
constexpr int kImageSize = UserToolbarImages::ImageSize;

} // namespace

/// The enlarged pixels of the image: one cell per pixel with a grid between.
class CButtonImageEditDialog::PixelGrid : public QWidget {
public:
    explicit PixelGrid(CButtonImageEditDialog* dialog)
        : QWidget(dialog),
          m_dialog(dialog)
    {
        // The extra pixel leaves room for the closing grid line: with 16 cells of 12 pixels the
        // last line is drawn at 192, which needs a width of 193.
        setFixedSize(kImageSize * kCell + 1, kImageSize * kCell + 1);
        setCursor(Qt::CrossCursor);
    }

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter painter(this);
        const QImage& image = m_dialog->m_image;
        for (int y = 0; y < kImageSize; ++y) {
            for (int x = 0; x < kImageSize; ++x) {
                const QRect cell(x * kCell, y * kCell, kCell, kCell);
                // Transparent pixels as a checkerboard.
                const QColor ground = (x + y) % 2 ? QColor(224, 224, 224) : Qt::white;
                painter.fillRect(cell, ground);
                // fromRgba keeps the alpha, so this fill is blended over the checkerboard: a pixel
                // of alpha 0 leaves the ground visible, an opaque one hides it.
                painter.fillRect(cell, QColor::fromRgba(image.pixel(x, y)));
            }
        }
        // The lines are drawn after the cells, which would otherwise paint over them.
        painter.setPen(QColor(160, 160, 160));
        for (int i = 0; i <= kImageSize; ++i) {
            painter.drawLine(i * kCell, 0, i * kCell, kImageSize * kCell);
            painter.drawLine(0, i * kCell, kImageSize * kCell, i * kCell);
        }
    }
    void mousePressEvent(QMouseEvent* event) override { Paint(event); }
    // Mouse tracking is off by default, so moves arrive only while a button is held, and a drag
    // paints a stroke.
    void mouseMoveEvent(QMouseEvent* event) override { Paint(event); }

private:
    static constexpr int kCell = 12;

    // Tests buttons(), the buttons held down, because button() is empty for move events. When both
    // are held, the left one wins.
    void Paint(QMouseEvent* event)
    {
        const QPoint at = event->position().toPoint() / kCell;
        if (event->buttons() & Qt::LeftButton)
            m_dialog->SetPixel(at.x(), at.y(), m_dialog->m_color);
        else if (event->buttons() & Qt::RightButton)
            m_dialog->SetPixel(at.x(), at.y(), QColor());
    }

    CButtonImageEditDialog* m_dialog;
};

CButtonImageEditDialog::CButtonImageEditDialog(const QImage& image, QWidget* parent)
    : QDialog(parent),
      m_color(Qt::black)
{
    setWindowTitle(U("ボタン エディタ"));
    setObjectName(QStringLiteral("CButtonImageEditDialog"));
    // A null image gives a buffer whose pixels are uninitialised until the fill below makes them
    // transparent. Any other image is stretched to the square without keeping its proportions.
    m_image = image.isNull() ? QImage(kImageSize, kImageSize, QImage::Format_ARGB32)
                             : image.convertToFormat(QImage::Format_ARGB32).scaled(kImageSize, kImageSize);
    if (image.isNull())
        m_image.fill(Qt::transparent);

    m_grid = new PixelGrid(this);
    auto* colours = new QGroupBox(U("色"), this);
    auto* palette = new QGridLayout(colours);
    int index = 0;
    auto addSwatch = [&](const QColor& color) {
        auto* swatch = new QToolButton(colours);
        swatch->setIcon(Swatch(color));
        swatch->setAutoRaise(true);
        swatch->setToolTip(color.isValid() ? color.name() : U("透明"));
        // The colour is captured by value, since the lambda runs long after addSwatch has
        // returned. The eraser passes an invalid colour, after which the left button clears pixels
        // too.
        connect(swatch, &QToolButton::clicked, this, [this, color] { SetColor(color); });
        palette->addWidget(swatch, index / 4, index % 4);
        ++index;
    };
    for (QRgb rgb : kPalette)
        addSwatch(QColor::fromRgb(rgb));
    addSwatch(QColor());
    auto* other = new QPushButton(U("その他の色(&O)..."), colours);
    connect(other, &QPushButton::clicked, this, [this] {
        // After the eraser m_color is invalid and its components read as 0, so the colour dialog
        // then starts from black.
        COLORREF color = RGB(m_color.red(), m_color.green(), m_color.blue());
        if (DialogService::Current().ChooseColor(this, color) == IDOK)
            SetColor(QColor(GetRValue(color), GetGValue(color), GetBValue(color)));
    });
    // The button takes a row of its own below the swatches: 16 colours and the eraser leave index
    // at 17, the eraser sits in row 4, and 17 / 4 + 1 gives row 5.
    palette->addWidget(other, index / 4 + 1, 0, 1, 4);

    m_preview = new QLabel(this);
    m_preview->setFixedSize(kImageSize + 4, kImageSize + 4);
    m_preview->setAlignment(Qt::AlignCenter);
    auto* paste = new QPushButton(U("貼り付け(&P)"), this);
    connect(paste, &QPushButton::clicked, this, [this] { PasteImage(); });
    auto* clear = new QPushButton(U("クリア(&C)"), this);
    connect(clear, &QPushButton::clicked, this, [this] { ClearImage(); });

    auto* side = new QVBoxLayout;
    side->addWidget(colours);
    side->addWidget(new QLabel(U("プレビュー:"), this));
    side->addWidget(m_preview);
    side->addWidget(paste);
    side->addWidget(clear);
    side->addStretch(1);
    auto* top = new QHBoxLayout;
    top->addWidget(m_grid, 0, Qt::AlignTop);
    top->addLayout(side);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addWidget(buttons);
    // Must come after the grid and the preview exist, since ImageChanged uses both without a
    // check.
    ImageChanged();
}

CButtonImageEditDialog::~CButtonImageEditDialog() = default;

void CButtonImageEditDialog::SetPixel(int x, int y, const QColor& color)
{
    // A drag can go on outside the grid while the button is held, so positions beyond the image
    // are dropped here.
    if (x < 0 || y < 0 || x >= kImageSize || y >= kImageSize)
        return;
    // rgb() yields an opaque value whatever the alpha of the colour, so a painted pixel is either
    // fully opaque or, for an invalid colour, fully transparent.
    m_image.setPixel(x, y, color.isValid() ? color.rgb() : qRgba(0, 0, 0, 0));
    ImageChanged();
}

void CButtonImageEditDialog::SetColor(const QColor& color)
{
    m_color = color;
}

BOOL CButtonImageEditDialog::PasteImage()
{
    const QImage pasted = QApplication::clipboard()->image();
    if (pasted.isNull())
        return FALSE;
    // Smooth scaling suits pictures of arbitrary size from the clipboard. The current image is
    // replaced only after the null check, so a failed paste leaves it as it was.
    m_image = pasted.convertToFormat(QImage::Format_ARGB32).scaled(kImageSize, kImageSize, Qt::IgnoreAspectRatio,
        Qt::SmoothTransformation);
    ImageChanged();
    return TRUE;
}

void CButtonImageEditDialog::ClearImage()
{
    m_image.fill(Qt::transparent);
    ImageChanged();
}

void CButtonImageEditDialog::ImageChanged()
{
    m_grid->update();
    m_preview->setPixmap(QPixmap::fromImage(m_image));
}

CKV2ButtonAppearanceDialog::CKV2ButtonAppearanceDialog(
    UserToolbarImages* images, const QIcon& defaultImage, int userImage, int style, QWidget* parent)
    : QDialog(parent),
      m_images(images)
{
    setWindowTitle(U("ボタンのデザイン"));
    setObjectName(QStringLiteral("CKV2ButtonAppearanceDialog"));

    auto* look = new QGroupBox(this);
    auto* lookRow = new QHBoxLayout(look);
    const char* const styleTexts[] = {"イメージのみ(&I)", "テキストのみ(&T)", "イメージおよびテキスト(&A)"};
    // The group keeps exactly one style checked. GetStyle depends on the order of the buttons: 0
    // image, 1 text, 2 both.
    auto* styleGroup = new QButtonGroup(this);
    for (int i = 0; i < 3; ++i) {
        m_styles[i] = new QRadioButton(U(styleTexts[i]), look);
        styleGroup->addButton(m_styles[i]);
        lookRow->addWidget(m_styles[i]);
    }
    // Any style other than the two named here falls to 0, so GetStyle then returns StyleImageOnly
    // even if the user changes nothing.
    const int shown = style == ToolbarButtonRecord::StyleTextOnly       ? 1
        : style == ToolbarButtonRecord::StyleImageAndText               ? 2
                                                                        : 0;
    m_styles[shown]->setChecked(true);

    m_defaultImage = new QRadioButton(U("既定のイメージ(&D)"), this);
    m_defaultImage->setIcon(defaultImage);
    // Without an icon of its own the command has no default image to offer, and the selection
    // below falls through to the user images.
    m_defaultImage->setEnabled(!defaultImage.isNull());
    m_userImage = new QRadioButton(U("ユーザー定義のイメージ(&U)"), this);
    auto* imageGroup = new QButtonGroup(this);
    imageGroup->addButton(m_defaultImage);
    imageGroup->addButton(m_userImage);
    m_imageList = new QListWidget(this);
    m_imageList->setViewMode(QListView::IconMode);
    m_imageList->setIconSize(QSize(kImageSize, kImageSize));
    m_imageList->setGridSize(QSize(kImageSize + 10, kImageSize + 10));
    m_imageList->setMovement(QListView::Static);
    m_imageList->setResizeMode(QListView::Adjust);
    m_imageList->setMinimumSize(280, 120);
    m_new = new QPushButton(U("新規作成(&N)..."), this);
    m_edit = new QPushButton(U("編集(&E)..."), this);

    auto* imageButtons = new QHBoxLayout;
    imageButtons->addStretch(1);
    imageButtons->addWidget(m_new);
    imageButtons->addWidget(m_edit);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(look);
    layout->addWidget(m_defaultImage);
    layout->addWidget(m_userImage);
    layout->addWidget(m_imageList, 1);
    layout->addLayout(imageButtons);
    layout->addWidget(buttons);

    // The list is filled before the radio buttons are set. With 5 images, user image 2 selects row
    // 2 and the user button. Number 7 selects row 0, but the default button if it is enabled, so
    // GetUserImage gives -1.
    FillImages(userImage);
    if (userImage >= 0 && m_images && userImage < m_images->GetCount())
        m_userImage->setChecked(true);
    else if (m_defaultImage->isEnabled())
        m_defaultImage->setChecked(true);
    else
        m_userImage->setChecked(true);

    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    connect(m_new, &QPushButton::clicked, this, &CKV2ButtonAppearanceDialog::OnNewImage);
    connect(m_edit, &QPushButton::clicked, this, &CKV2ButtonAppearanceDialog::OnEditImage);
    // Both image buttons share an exclusive group, so this one toggles whichever of the two is
    // clicked, and one connection is enough.
    connect(m_userImage, &QRadioButton::toggled, this, [this] { UpdateControls(); });
    connect(m_imageList, &QListWidget::currentRowChanged, this, [this] { UpdateControls(); });
    connect(m_imageList, &QListWidget::itemDoubleClicked, this, [this] { OnEditImage(); });
    // The connections are made after the initial selection, so the controls get their first state
    // from this call.
    UpdateControls();
}

CKV2ButtonAppearanceDialog::~CKV2ButtonAppearanceDialog() = default;

int CKV2ButtonAppearanceDialog::GetUserImage() const
{
    // The list keeps a current row even while the default image is chosen, so the button decides.
    // The result is also -1 when the user button is checked over an empty list.
    return m_userImage->isChecked() ? m_imageList->currentRow() : -1;
}

int CKV2ButtonAppearanceDialog::GetStyle() const
{
    if (m_styles[1]->isChecked())
        return ToolbarButtonRecord::StyleTextOnly;
    if (m_styles[2]->isChecked())
        return ToolbarButtonRecord::StyleImageAndText;
    return ToolbarButtonRecord::StyleImageOnly;
}

void CKV2ButtonAppearanceDialog::OnNewImage()
{
    if (m_images == nullptr)
        return;
    CButtonImageEditDialog editor(QImage(), this);
    if (DialogService::Current().DoModal(&editor) != QDialog::Accepted)
        return;
    // The store may refuse the image with a negative index; the list and the changed flag then
    // stay as they were.
    const int index = m_images->AddImage(editor.GetImage());
    if (index < 0)
        return;
    m_imagesChanged = TRUE;
    FillImages(index);
    m_userImage->setChecked(true);
    // setChecked emits nothing when the button is already checked, so the state is refreshed
    // explicitly; the new image may have reached MaxImages.
    UpdateControls();
}

void CKV2ButtonAppearanceDialog::OnEditImage()
{
    const int index = m_imageList->currentRow();
    // A double click arrives here without passing the Edit button, so the conditions are checked
    // again.
    if (m_images == nullptr || index < 0 || !m_userImage->isChecked())
        return;
    CButtonImageEditDialog editor(m_images->GetImage(index), this);
    if (DialogService::Current().DoModal(&editor) != QDialog::Accepted)
        return;
    if (m_images->SetImage(index, editor.GetImage())) {
        m_imagesChanged = TRUE;
        FillImages(index);
    }
}

// Rebuilds the list so that row i stands for user image i; GetUserImage and OnEditImage use the
// row as the image index, so the list must not be sorted or filtered.
void CKV2ButtonAppearanceDialog::FillImages(int current)
{
    m_imageList->clear();
    const int count = m_images ? m_images->GetCount() : 0;
    for (int i = 0; i < count; ++i)
        m_imageList->addItem(new QListWidgetItem(m_images->GetIcon(i), QString()));
    // An index out of range falls back to the first image, and an empty store to no row: with 3
    // images, 2 stays 2 and 5 becomes 0.
    m_imageList->setCurrentRow(current >= 0 && current < count ? current : count > 0 ? 0 : -1);
}

void CKV2ButtonAppearanceDialog::UpdateControls()
{
    const bool user = m_userImage->isChecked();
    m_imageList->setEnabled(user);
    m_new->setEnabled(user && m_images != nullptr && m_images->GetCount() < UserToolbarImages::MaxImages);
    m_edit->setEnabled(user && m_imageList->currentRow() >= 0);
}
