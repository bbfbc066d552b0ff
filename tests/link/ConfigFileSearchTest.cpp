#include "link/ConfigFileSearch.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

void Touch(const QString& path) {
  QFile file(path);
  ASSERT_TRUE(file.open(QIODevice::WriteOnly)) << path.toStdString();
}

QStringList Paths(const std::vector<ConfigFileEntry>& files) {
  QStringList paths;
  for (const ConfigFileEntry& file : files) {
    EXPECT_TRUE(file.path.endsWith(u'/' + file.name)) << file.path.toStdString();
    paths.append(file.path);
  }
  return paths;
}

TEST(ConfigFileSearchTest, FoldersAreTheDataFolderThenEachListedPart) {
  struct Case {
    const char* profile;
    QStringList folders;
  };
  const std::vector<Case> cases = {
      {"", {"/data/"}},
      {"[CONFIG_FILES]\nPATH_LIST=/a/;;/b/c;\n", {"/data/", "/a/", "/b/c"}},
      {"[config_files]\r\npath_list = \"/a/;/b/\"\r\n", {"/data/", "/a/", "/b/"}},
      {"[OTHER]\nPATH_LIST=/x/\n", {"/data/"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(ReadConfigFolders(QStringLiteral("/data/"), QString::fromUtf8(c.profile)), c.folders)
        << c.profile;

  // The list is read into a buffer of 2,056 characters: what lies beyond is lost.
  const QString longFolder = u'/' + QString(2100, u'f') + u'/';
  const QStringList folders = ReadConfigFolders(
      QStringLiteral("/data/"), QStringLiteral("[CONFIG_FILES]\nPATH_LIST=/a/;") + longFolder);
  ASSERT_EQ(folders.size(), 3);
  EXPECT_EQ(folders[2].size(), 2056 - 4);
}

TEST(ConfigFileSearchTest, EachFolderIsSearchedAsWritten) {
  QTemporaryDir root;
  const QString d = root.path();
  ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("data/sub.QSD")));
  ASSERT_TRUE(QDir(d).mkpath(QStringLiteral("more")));
  Touch(d + QStringLiteral("/data/E1.QSD"));
  Touch(d + QStringLiteral("/data/e2.qsd"));
  Touch(d + QStringLiteral("/data/E3.QSD.bak"));
  Touch(d + QStringLiteral("/data/E4.QBN"));
  Touch(d + QStringLiteral("/more/E1.QSD"));
  Touch(d + QStringLiteral("/cfgA.QSD"));
  Touch(d + QStringLiteral("/cfg.qsd"));
  Touch(d + QStringLiteral("/other.QSD"));

  struct Case {
    QStringList folders;
    QStringList paths;
  };
  const std::vector<Case> cases = {
      // Folders are not listed, whatever their names; the extension in any case.
      {{d + "/data/"}, {d + "/data/E1.QSD", d + "/data/e2.qsd"}},
      // One name in two folders is listed twice, each with its own path.
      {{d + "/data/", d + "/more/"}, {d + "/data/E1.QSD", d + "/data/e2.qsd", d + "/more/E1.QSD"}},
      // Without a trailing separator the parent folder is searched for names
      // beginning with the last part.
      {{d + "/cfg"}, {d + "/cfg.qsd", d + "/cfgA.QSD"}},
      // A missing folder adds nothing.
      {{d + "/missing/", d + "/missing/cfg", d + "/more/"}, {d + "/more/E1.QSD"}},
  };
  for (const Case& c : cases)
    EXPECT_EQ(Paths(FindConfigFiles(c.folders)), c.paths) << c.folders.join(';').toStdString();
}

}  // namespace
