#pragma once

#include <QString>

// The fixed three-digit arguments that guard the handset commands "LOD="
// (start of a configuration load), "USE=" (switch to the loaded
// configuration), "RET=" (hex-dump retrieval) and "UDP=" (switch to the
// binary protocol). They are link settings, kept in the profile group
// "ControllerLink"; the defaults are our own values.
struct HandsetGuardArguments {
  QString load = QStringLiteral("111");
  QString use = QStringLiteral("222");
  QString retrieve = QStringLiteral("333");
  QString binary = QStringLiteral("444");

  // Reads the settings; a value that is not exactly three digits keeps its default.
  static HandsetGuardArguments Load();
  void Save() const;

  QString LoadCommand() const { return QStringLiteral("LOD=") + load; }
  QString UseCommand() const { return QStringLiteral("USE=") + use; }
  QString RetrieveCommand() const { return QStringLiteral("RET=") + retrieve; }
  QString BinaryCommand() const { return QStringLiteral("UDP=") + binary; }

  static bool IsValidArgument(const QString& value);
};

// The two accepted spellings of the level-2 handset access command (three
// letters, "=", three digits), needed before items are written over the
// binary link; the first is the one sent. Settings in the same group, with
// the known values as defaults.
struct Level2AccessCodes {
  QString first = QStringLiteral("QTA=615");
  QString second = QStringLiteral("QTA=614");

  // Reads the settings; a value not of the command's form keeps its default.
  static Level2AccessCodes Load();
  void Save() const;

  static bool IsValidCode(const QString& code);
  // What an engineer typed matches one spelling, letters in any case.
  bool Accepts(const QString& typed) const;
  // The controller's confirmation of the first: ":" in place of "=".
  QString Confirmation() const;
};
