#pragma once

#include <QHash>
#include <QString>
#include <vector>

// The menus, accelerators and toolbars of the main frame, read from their
// resource texts (resources/menus), with the texts of a language file laid over.
class MenuResource {
 public:
  enum class Kind { Popup, Command, Separator, RecentFiles };
  struct Item {
    Kind kind = Kind::Command;
    int id = 0;    // command id
    QString text;  // menu text, "&" marks the mnemonic, "\t" starts the shortcut shown
    QString path;  // popups: position path such as "2.5"
    std::vector<Item> children;
  };
  struct Accelerator {
    QString key;  // portable key text ("Ctrl+N", "Shift+F1", "Ins")
    int id = 0;
  };
  struct ToolButton {
    int id = 0;  // 0: separator
    QString icon;
  };

  // Reads the built-in resources.
  static MenuResource BuiltIn();
  // Parses the texts of the four resources. Lines that do not parse are skipped.
  static MenuResource Parse(const QString& menuText, const QString& acceleratorText,
                            const QString& mainToolbarText, const QString& editToolbarText);

  // Replaces item and popup texts from a language file's "M<id>" and "P<path>" lines.
  void ApplyLanguageText(const QString& languageFileText);

  const std::vector<Item>& Menus() const { return menus_; }
  const std::vector<Accelerator>& Accelerators() const { return accelerators_; }
  const std::vector<ToolButton>& MainToolbar() const { return mainToolbar_; }
  const std::vector<ToolButton>& EditToolbar() const { return editToolbar_; }

  // The menu text of a command, or empty when the menu has no such command.
  QString CommandText(int id) const;
  // Every command id in the menu, in menu order.
  std::vector<int> CommandIds() const;

 private:
  static std::vector<ToolButton> ParseToolbar(const QString& text);
  std::vector<Item> menus_;
  std::vector<Accelerator> accelerators_;
  std::vector<ToolButton> mainToolbar_;
  std::vector<ToolButton> editToolbar_;
};
