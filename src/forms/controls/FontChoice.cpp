/*
 * Picks a font family by testing a list of names, in order of preference, against the families Qt
 * lists. The list of families and both answers are kept in statics, so a font installed while the
 * program runs is not noticed, and the first call needs the application object to exist.
 */
#include "forms/controls/FontChoice.h"

#include <QFontDatabase>

namespace FontChoice {

const QStringList& SansFamilies() {
  static const QStringList families{QStringLiteral("Arial"), QStringLiteral("Liberation Sans"),
                                    QStringLiteral("Arimo"), QStringLiteral("DejaVu Sans")};
  return families;
}

const QStringList& FixedFamilies() {
  static const QStringList families{QStringLiteral("Elite"), QStringLiteral("Liberation Mono"),
                                    QStringLiteral("DejaVu Sans Mono")};
  return families;
}

QString FirstInstalled(const QStringList& order, const std::function<bool(const QString&)>& installed) {
  for (const QString& family : order)
    if (installed(family)) return family;
  // An empty order is tested first because last() may not be called on an empty list.
  return order.isEmpty() ? QString() : order.last();
}

namespace {

// Only a family the font database lists counts: an alias that the system would
// resolve to some other font does not.
bool IsInstalled(const QString& family) {
  static const QStringList installed = QFontDatabase::families();
  return installed.contains(family, Qt::CaseInsensitive);
}

}  // namespace

QString SansFamily() {
  static const QString family = FirstInstalled(SansFamilies(), IsInstalled);
  return family;
}

QString FixedFamily() {
  static const QString family = FirstInstalled(FixedFamilies(), IsInstalled);
  return family;
}

}  // namespace FontChoice
