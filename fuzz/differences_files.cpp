// Feeds bytes as the local PROM image and the three View Differences data
// files of the last Refresh (.QTD, .QDD, .QJD), split at "|||", and runs the
// comparison without a controller over them.
#include <QByteArray>
#include <QFile>
#include <QTemporaryDir>
#include <cstddef>
#include <cstdint>

#include "foundation/ToolOptions.h"
#include "link/CPProgController.h"
#include "prom/ItemDifference.h"

namespace {

// The ids 372, 774 and 775 stand both in a plain list and, with a format name, under
// [TimingItems].
const char kRules[] =
    "[Groups]\n900,901,902,\n[ConfigCheckItems]\n10,\n[IgnoredItems]\n50,\n[ReadOnlyItems]\n372,\n"
    "[PelicanItems]\n774,775,\n[TimingItems]\n"
    "371,5,0,MAX,FAZINT,Maximum\n372,5,0,EXT,XTSD,Extension\n374,5,0,PRE,XDGP,Preset\n"
    "375,5,2,PST,XCDT,Post\n376,5,2,PSF,XCDT1,Post flags\n380,5,1,JNC,FIXED,Junction\n"
    "774,5,2,RLM,RLMDATA,Red lamp\n775,5,0,PCX,XPCA,Priority\n";

// One folder serves every input of the process. The static initialiser runs on the first call
// only, so the rules file is written and the working path set before the first controller object
// is built.
QTemporaryDir& Folder() {
  static QTemporaryDir folder;
  static const bool prepared = [] {
    QFile rules(folder.filePath(QStringLiteral("TimingsIDs.txt")));
    if (rules.open(QIODevice::WriteOnly)) rules.write(kRules);
    CDToolOptions::GetInstance()->SetWorkingPath(folder.path() + u'/');
    return true;
  }();
  (void)prepared;
  return folder;
}

// WriteOnly alone truncates, so a short input leaves no tail of a longer earlier one.
void Write(const QString& path, const QByteArray& bytes) {
  QFile file(path);
  if (file.open(QIODevice::WriteOnly)) file.write(bytes);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  QTemporaryDir& folder = Folder();
  const QByteArray input(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
  QList<QByteArray> files;
  qsizetype from = 0;
  // At most three cuts are made, so a further separator stays inside the fourth piece. For
  // "ab|||c" the cut is at 2, from becomes 5, and the pieces are "ab", "c" and two empty ones.
  while (files.size() < 3) {
    const qsizetype at = input.indexOf("|||", from);
    if (at < 0) break;
    files.append(input.mid(from, at - from));
    from = at + 3;
  }
  files.append(input.mid(from));
  while (files.size() < 4) files.append(QByteArray());

  // No file is written under this name; it gives the base name the three data files share.
  const QString source = folder.filePath(QStringLiteral("E1.QSD"));
  Write(folder.filePath(QStringLiteral("E1.QTD")), files.at(1));
  Write(folder.filePath(QStringLiteral("E1.QDD")), files.at(2));
  Write(folder.filePath(QStringLiteral("E1.QJD")), files.at(3));
  CPProgController link;
  link.SetSourcePath(source);
  link.SetImageBytes(files.at(0));
  link.CompareStoredData(QStringLiteral("1 1.0"), nullptr);
  CIItemDifference::DeleteAll();
  return 0;
}
