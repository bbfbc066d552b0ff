#include "forms/controls/FormPalette.h"

namespace FormPalette {

QPalette ForFrameMode(const QPalette& base, int frameMode) {
  QPalette colours = base;
  colours.setColor(QPalette::Window, frameMode == 1 ? kEditBackground : QPalette().color(QPalette::Base));
  for (QPalette::ColorRole role : {QPalette::WindowText, QPalette::Text, QPalette::ButtonText}) {
    colours.setColor(QPalette::Disabled, role,
                     role == QPalette::ButtonText ? kDisabledButtonText : kDisabledText);
    colours.setColor(QPalette::Active, role, Qt::black);
    colours.setColor(QPalette::Inactive, role, Qt::black);
  }
  // A style that etches disabled text draws it again in the light colour, one pixel down and right.
  colours.setColor(QPalette::Disabled, QPalette::Light, Qt::white);
  return colours;
}

}  // namespace FormPalette
