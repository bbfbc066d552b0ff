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
