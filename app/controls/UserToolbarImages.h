// The images that the user gives toolbar buttons: a strip of 16 × 16 cells in a BMP file of
// the user's data folder, first written from the program's own user images.
#pragma once

#include "Mfc.h"

#include <QIcon>
#include <QImage>
#include <QString>

#include <vector>

/// The user images of the toolbar buttons. Without a file that loads, the program's own ones.
class UserToolbarImages {
public:
    enum : int {
        ImageSize = 16,
        /// The most images a file may hold.
        MaxImages = 1024,
    };

    /// The program's own user images.
    UserToolbarImages();

    /// The program's own user images, 16 × 16 each.
    static std::vector<QImage> BuiltInImages();

    /// Takes the images of the file: TRUE when it is a BMP strip of 16 × 16 cells (at most
    /// MaxImages of them). A missing, damaged or foreign file changes nothing and answers FALSE.
    /// The file's light grey (192, 192, 192) is transparent.
    BOOL Load(const QString& path);
    /// Writes the images as one BMP strip, transparent pixels light grey, replacing the file
    /// whole or leaving it as it was; FALSE when it cannot be written.
    BOOL Save(const QString& path) const;

    int GetCount() const { return static_cast<int>(m_images.size()); }
    /// The image of the index; a null image outside the images.
    QImage GetImage(int index) const;
    /// The image as an icon; a null icon outside the images.
    QIcon GetIcon(int index) const;
    /// Puts the image (made 16 × 16) at the index; FALSE outside the images.
    BOOL SetImage(int index, const QImage& image);
    /// Appends the image (made 16 × 16): its index, or -1 when the strip is full.
    int AddImage(const QImage& image);

private:
    std::vector<QImage> m_images;
};
