// The look of one toolbar button while the toolbars are customised: its display style and its
// image (the command's own or a user image), and the editor of the user images.
#pragma once

#include "Mfc.h"

#include <QDialog>
#include <QIcon>
#include <QImage>

class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class UserToolbarImages;

/// A 16 × 16 image drawn pixel by pixel: the left button paints with the chosen colour, the
/// right button clears to transparent.
class CButtonImageEditDialog : public QDialog {
    Q_OBJECT
public:
    CButtonImageEditDialog(const QImage& image, QWidget* parent = nullptr);
    ~CButtonImageEditDialog() override;

    QImage GetImage() const { return m_image; }
    /// Paints the pixel (image coordinates) with the colour (transparent clears it).
    void SetPixel(int x, int y, const QColor& color);
    void SetColor(const QColor& color);
    QColor GetColor() const { return m_color; }
    /// Takes the clipboard's image, made 16 × 16; FALSE when it holds none.
    BOOL PasteImage();
    void ClearImage();

private:
    class PixelGrid;
    void ImageChanged();

    QImage m_image;
    QColor m_color;
    PixelGrid* m_grid = nullptr;
    QLabel* m_preview = nullptr;
};

/// "ボタンのデザイン": the display style of a plain button and whether it shows the command's
/// own image or one of the user images, which can be added to and edited here.
class CKV2ButtonAppearanceDialog : public QDialog {
    Q_OBJECT
public:
    /// The style is a ToolbarButtonRecord style (the default counts as image only); the user
    /// image -1 for the command's own image (the images stay the caller's).
    CKV2ButtonAppearanceDialog(UserToolbarImages* images, const QIcon& defaultImage, int userImage, int style,
        QWidget* parent = nullptr);
    ~CKV2ButtonAppearanceDialog() override;

    /// The chosen user image, -1 for the command's own.
    int GetUserImage() const;
    int GetStyle() const;
    /// The user images were added to or edited.
    BOOL IsImagesChanged() const { return m_imagesChanged; }

    QListWidget* GetImageList() const { return m_imageList; }
    QRadioButton* GetDefaultImageButton() const { return m_defaultImage; }
    QRadioButton* GetUserImageButton() const { return m_userImage; }
    /// The image editor for a new image (appended and chosen) or for the chosen one.
    void OnNewImage();
    void OnEditImage();

private:
    void FillImages(int current);
    void UpdateControls();

    UserToolbarImages* m_images;
    BOOL m_imagesChanged = FALSE;
    QRadioButton* m_styles[3] = {};
    QRadioButton* m_defaultImage = nullptr;
    QRadioButton* m_userImage = nullptr;
    QListWidget* m_imageList = nullptr;
    QPushButton* m_edit = nullptr;
    QPushButton* m_new = nullptr;
};
