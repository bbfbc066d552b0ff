// A configuration's name and the files named after it.
#include "foundation/ConfigurationFiles.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QTemporaryDir>

#include "support/ConfigurationNameCases.h"
#include "support/TestFiles.h"

namespace {

using namespace ConfigurationFiles;

TEST(ConfigurationFiles, TheNameIsTheWholeFileNameBeforeItsExtension) {
  const QString folder = QStringLiteral("/home/j.smith/Jyx Vorn/Data/");
  for (const ConfigurationNameCase& c : kConfigurationNameCases) {
    SCOPED_TRACE(c.file);
    const QString path = folder + QString::fromUtf8(c.file);
    const QString own = path.left(path.lastIndexOf(QLatin1Char('/')) + 1);
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(NameOf(path), name);
    EXPECT_EQ(NameOf(QString::fromUtf8(c.file).section(QLatin1Char('/'), -1)), name) << "without a folder";
    EXPECT_EQ(SiblingOf(path, QStringLiteral("QBN")), own + name + QStringLiteral(".QBN"));
    EXPECT_EQ(FileOf(QStringLiteral("/data/"), NameOf(path), QStringLiteral("QIN")),
              QStringLiteral("/data/") + name + QStringLiteral(".QIN"));
  }
}

TEST(ConfigurationFiles, NamesWithoutAnExtensionAndFoldersWithoutASeparatorAreKeptWhole) {
  struct Case {
    const char* path;
    const char* name;
    const char* sibling;  // with "QUD"
  } cases[] = {
      {"/a.b/site", "site", "/a.b/site.QUD"},
      {"site", "site", "site.QUD"},
      {"/a/site.", "site", "/a/site.QUD"},
      {"/a/E1234.QBN", "E1234", "/a/E1234.QUD"},
      {"relative.dir/St. Peters.QSB", "St. Peters", "relative.dir/St. Peters.QUD"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    EXPECT_EQ(NameOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.name));
    EXPECT_EQ(SiblingOf(QString::fromUtf8(c.path), QStringLiteral("QUD")), QString::fromUtf8(c.sibling));
  }
  EXPECT_EQ(FileOf(QStringLiteral("/data"), QStringLiteral("a.b"), QStringLiteral("QBN")),
            QStringLiteral("/data/a.b.QBN"));
  EXPECT_EQ(FileOf(QString(), QStringLiteral("a.b"), QStringLiteral("QIN")), QStringLiteral("a.b.QIN"));
}

// A read finds the file of the whole name in the case written, or a copy whose
// extension is in another case; never the file of the first-dot name.
TEST(ConfigurationFiles, AReadFindsTheSiblingOfTheWholeNameInAnyCaseOfItsExtension) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const auto at = [&dir](const char* name) { return dir.filePath(QString::fromUtf8(name)); };
  WriteFile(at("St.QSD"), "an earlier site");
  WriteFile(at("St. Johns Rd.qsd"), "lower case");
  WriteFile(at("x.QSD"), "upper case");
  WriteFile(at("x.qsd"), "lower case");
  WriteFile(at("St. Johns Rd [1].Qsd"), "mixed case");
  struct Case {
    const char* image;
    const char* found;
  } cases[] = {
      {"St. Johns Rd.QBN", "St. Johns Rd.qsd"},
      {"x.QBN", "x.QSD"},  // the case written comes first
      {"St. Johns Rd [1].QBN", "St. Johns Rd [1].Qsd"},
      {"St. Peters.QBN", "St. Peters.QSD"},  // none: the name a build would write
      {"St. Johns.QBN", "St. Johns.QSD"},    // a longer name is another site
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.image);
    EXPECT_EQ(FindSiblingOf(at(c.image), QStringLiteral("QSD")), at(c.found));
  }
  // Beside a bare file name: the current folder.
  const QString previous = QDir::currentPath();
  ASSERT_TRUE(QDir::setCurrent(dir.path()));
  EXPECT_EQ(FindSiblingOf(QStringLiteral("St. Johns Rd.QBN"), QStringLiteral("QSD")),
            QStringLiteral("St. Johns Rd.qsd"));
  QDir::setCurrent(previous);
}

}  // namespace
