#pragma once

#include <QPixmap>

// The program's own pictures, drawn when first needed.
namespace Pictures {
// Bitmap 229, the start picture with the product's name and version (437 × 317).
QPixmap SplashPicture();
// Bitmap 102, the About box's hidden picture (432 × 256).
QPixmap HiddenPicture();
// Icon 128, the program icon.
QPixmap ProgramIcon(int size);
}  // namespace Pictures
