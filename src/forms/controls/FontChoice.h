#pragma once

#include <QString>
#include <QStringList>
#include <functional>

// The fonts the forms and printing ask for by name, and what stands in for each
// where that font is not installed. "Arial" gives way to a font with Arial's
// metrics, so that sheets break where they break with Arial, and last to the
// sans font every installation has; the typewriter font of the text screens
// gives way to fixed-pitch fonts the same way.
namespace FontChoice {

// Arial, Liberation Sans, Arimo, DejaVu Sans.
const QStringList& SansFamilies();
// Elite, Liberation Mono, DejaVu Sans Mono.
const QStringList& FixedFamilies();

// The first family of the order that is installed; the last one when none is.
QString FirstInstalled(const QStringList& order, const std::function<bool(const QString&)>& installed);

// The first family of each list that this machine has (looked up once).
QString SansFamily();
QString FixedFamily();

}  // namespace FontChoice
