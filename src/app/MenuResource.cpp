/*
 * Turns tab-separated text into a tree of menu items plus flat lists of accelerators and toolbar
 * buttons. Parse splits each text into fields and builds the tree with a stack of open popups;
 * BuiltIn feeds it the embedded resources. ApplyLanguageText then overwrites texts in the finished
 * tree, finding popups by position path and commands by id, so it has to run after parsing. The
 * lookups at the end walk the same tree.
 */
#include "app/MenuResource.h"

#include <QFile>
#include <QStringList>
#include <functional>

#include "foundation/StringTable.h"

namespace {

// A resource that cannot be opened reads as empty text, which parses to an empty list instead of
// an error.
QString ReadResource(const QString& path) {
  QFile file(path);
  return file.open(QIODevice::ReadOnly) ? QString::fromUtf8(file.readAll()) : QString();
}

// The meaningful lines of a resource text, each split at its tabs.
std::vector<QStringList> Lines(const QString& text) {
  std::vector<QStringList> lines;
  for (QString line : text.split(QLatin1Char('\n'))) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
    // Skipping empty lines here means each result has at least one field, so callers may read
    // fields[0] unchecked.
    if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
    lines.push_back(line.split(QLatin1Char('\t')));
  }
  return lines;
}

// Visits a popup before its children, so items come in menu order.
void ForEachItem(std::vector<MenuResource::Item>& items, const std::function<void(MenuResource::Item&)>& f) {
  for (MenuResource::Item& item : items) {
    f(item);
    ForEachItem(item.children, f);
  }
}

void CollectIds(const std::vector<MenuResource::Item>& items, std::vector<int>& ids) {
  for (const MenuResource::Item& item : items) {
    if (item.kind == MenuResource::Kind::Command) ids.push_back(item.id);
    CollectIds(item.children, ids);
  }
}

}  // namespace

MenuResource MenuResource::BuiltIn() {
  return Parse(ReadResource(QStringLiteral(":/menus/menu128.txt")),
               ReadResource(QStringLiteral(":/menus/accel128.txt")),
               ReadResource(QStringLiteral(":/menus/toolbar128.txt")),
               ReadResource(QStringLiteral(":/menus/toolbar245.txt")));
}

MenuResource MenuResource::Parse(const QString& menuText, const QString& acceleratorText,
                                 const QString& mainToolbarText, const QString& editToolbarText) {
  MenuResource resource;
  // The innermost open level is last. The pointers stay valid because only that level grows, and
  // the popups inside it that could move are already closed.
  std::vector<std::vector<Item>*> open{&resource.menus_};
  for (const QStringList& fields : Lines(menuText)) {
    const QString& head = fields[0];
    std::vector<Item>& level = *open.back();
    if (head == QLatin1String("POPUP") && fields.size() == 2) {
      Item popup;
      popup.kind = Kind::Popup;
      popup.text = StringTable::Unescape(fields[1]);
      // The parent popup is the last entry of the level above. The index is zero-based and counts
      // separators and commands too: the sixth entry in popup "2" gets "2.5".
      const QString parentPath =
          open.size() > 1 ? (open.end()[-2]->back().path + QLatin1Char('.')) : QString();
      popup.path = parentPath + QString::number(level.size());
      level.push_back(popup);
      open.push_back(&level.back().children);
    } else if (head == QLatin1String("END")) {
      // The top level is never popped, so a surplus END is ignored.
      if (open.size() > 1) open.pop_back();
    } else if (head == QLatin1String("SEPARATOR")) {
      level.push_back({Kind::Separator, 0, {}, {}, {}});
    } else if (head == QLatin1String("RECENT")) {
      level.push_back({Kind::RecentFiles, 0, {}, {}, {}});
    } else if (fields.size() == 2) {
      bool ok = false;
      const int id = head.toInt(&ok);
      if (ok) level.push_back({Kind::Command, id, StringTable::Unescape(fields[1]), {}, {}});
    }
  }
  for (const QStringList& fields : Lines(acceleratorText)) {
    bool ok = false;
    // Here the key comes first and the id second, the reverse of menu and toolbar lines.
    const int id = fields.size() == 2 ? fields[1].toInt(&ok) : 0;
    if (ok) resource.accelerators_.push_back({fields[0], id});
  }
  resource.mainToolbar_ = ParseToolbar(mainToolbarText);
  resource.editToolbar_ = ParseToolbar(editToolbarText);
  return resource;
}

std::vector<MenuResource::ToolButton> MenuResource::ParseToolbar(const QString& text) {
  std::vector<ToolButton> buttons;
  for (const QStringList& fields : Lines(text)) {
    if (fields[0] == QLatin1String("SEPARATOR")) {
      buttons.push_back({0, {}});
      continue;
    }
    bool ok = false;
    const int id = fields.size() == 2 ? fields[0].toInt(&ok) : 0;
    if (ok) buttons.push_back({id, fields[1]});
  }
  return buttons;
}

void MenuResource::ApplyLanguageText(const QString& languageFileText) {
  QHash<QString, QString> texts;
  for (const QStringList& fields : Lines(languageFileText)) {
    if (fields.size() < 2) continue;
    const QString& key = fields[0];
    if (key.startsWith(QLatin1Char('M')) || key.startsWith(QLatin1Char('P')))
      texts.insert(key, StringTable::Unescape(fields[1]));
  }
  ForEachItem(menus_, [&texts](Item& item) {
    const QString key =
        item.kind == Kind::Popup ? QLatin1Char('P') + item.path : QLatin1Char('M') + QString::number(item.id);
    if (item.kind != Kind::Popup && item.kind != Kind::Command) return;
    const auto it = texts.constFind(key);
    // Items the language file does not mention keep their current text, including one set by an
    // earlier call.
    if (it != texts.constEnd()) item.text = *it;
  });
}

QString MenuResource::CommandText(int id) const {
  QString found;
  // ForEachItem needs mutable items, so this const method walks a copy.
  auto copy = menus_;
  ForEachItem(copy, [&](Item& item) {
    // The first non-empty text wins when an id occurs more than once.
    if (found.isEmpty() && item.kind == Kind::Command && item.id == id) found = item.text;
  });
  return found;
}

std::vector<int> MenuResource::CommandIds() const {
  std::vector<int> ids;
  // An id that occurs twice in the menu is listed twice.
  CollectIds(menus_, ids);
  return ids;
}
