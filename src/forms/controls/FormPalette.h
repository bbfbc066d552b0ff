#pragma once

#include <QColor>
#include <QPalette>

// The colours of the view and of the forms in it. In the edit mode the forms
// stand on a grey background; the style's own grey for disabled text
// (about 190, 190, 190) vanishes on it, so disabled captions get a darker
// grey that keeps a contrast of at least 3:1 on the background, on edit
// boxes and on buttons, while enabled text keeps at least 4.5:1.
namespace FormPalette {

inline constexpr QColor kEditBackground{192, 192, 192};
inline constexpr QColor kDisabledText{88, 88, 88};
// Darker on buttons and combo boxes: the style shades a disabled button's face darker than the form.
inline constexpr QColor kDisabledButtonText{64, 64, 64};

// The view's palette for a frame mode (1: the edit mode), made from the palette it has.
QPalette ForFrameMode(const QPalette& base, int frameMode);

}  // namespace FormPalette
