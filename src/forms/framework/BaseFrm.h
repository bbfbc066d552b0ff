#pragma once

#include <QHash>
#include <QList>
#include <QPoint>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "datamodel/BaseScreenNav.h"
#include "forms/controls/CVCombo.h"
#include "forms/controls/CVEdit.h"
#include "forms/controls/CVGroupBox.h"
#include "forms/controls/CVPushButton.h"
#include "forms/controls/CVRadioButton.h"
#include "forms/controls/CVStatic.h"
#include "forms/framework/ExchangeTable.h"
#include "foundation/CommandGuard.h"

class QMenu;
class QAction;
class QFont;
class QPainter;
class CVGridContainer;

// Direction of one exchange between a form's controls and its members.
struct DataExchange {
  bool saving = false;  // true: controls to members (with checks); false: members to controls
};

// The base of every configuration screen: a widget in the main view's
// scrolling area (FormHost), built from its dialog template at construction.
// The edit mode keeps one current form and drives it through the virtual
// operations below; printing builds forms without showing them.
class CVBaseFrm : public QWidget {
  Q_OBJECT
 public:
  // Builds the controls of a dialog template on the form.
  using TemplateBuilder = std::function<void(CVBaseFrm& form)>;

  // The id of the group box that frames every screen; it carries the screen's title.
  static constexpr int kFrameGroupBoxId = 1862;
  // The plain base form's template (group box 1862 and one line of text).
  static constexpr int kBaseTemplateId = 135;
  // Commands of the related-screens menu: this plus the screen id.
  static constexpr int kNavigationCommandBase = 4000;
  static constexpr int kMaxMenus = 100;

  // The form on its template; without a builder, the plain base template 135.
  explicit CVBaseFrm(int templateId, const TemplateBuilder& buildTemplate = {});
  ~CVBaseFrm() override;

  // ---- the form's own virtual operations, in the order the screens rely on
  // A double-clicked line of a message window; forms that can show its place override.
  virtual void ShowErrorLocation(const QString& line);
  // The form's error text followed by the stored translation and conditioning errors.
  virtual QString& GetErrorsText();
  // 0 ends printing, 2 prints page `page`, anything else skips it.
  virtual int PreparePrintPage(int page, bool requiredDataOnly);
  // Prints one page in the area; non-zero when a further page follows.
  virtual int PrintForm(QPainter* painter, const QRect& area, bool withValues, bool saveState);
  virtual void Resize(unsigned type, int cx, int cy);
  virtual void IndentText(QWidget* control);
  virtual void TrimText(QWidget* control);
  // Edit > Undo (Form): reloads the stored data into the members and the
  // controls, discarding the edits. A form with data overrides it, mostly as
  // LoadFrmData(); the base form has nothing to reload.
  virtual void Undo();
  // Loads the data and, unless noShow, shows the form with the focus.
  virtual void ShowForm(bool noShow, int withValues);
  // Validates the controls and writes the values back; true when valid.
  virtual bool SaveFrmData();
  // The related-screens menu at a point of the form.
  virtual void ShowNavigationMenu(Qt::MouseButtons buttons, const QPoint& point);
  virtual void RefreshPage();
  // False (after a warning) when the facility of this kind is not enabled.
  virtual bool CheckFacilityEnabled(unsigned kind);
  // Whether a message is the notice CheckFacilityEnabled gives.
  static bool IsFacilityNotice(int stringId);
  // The form type of the screens whose data decide which screens apply; else 0.
  virtual std::uint16_t GetScreenId();
  virtual void LoadFrmData();
  // ---- pages: a screen that shows its data a part at a time (a page of
  // delays, a port, a unit, a set) tells how to reach each part, so that
  // what every part holds is judged, not only the part on show.
  // The number of parts; 1 for a screen that shows all it holds at once.
  virtual int FormPageCount();
  // Shows part `page` (0 first) of a form just loaded, as the screen's own
  // control for the part does, but without checking or storing the part
  // on show: nothing was typed there.
  virtual void ShowFormPage(int page);
  // The part as the engineer knows it ("Phase Delays 30-59", "Port 3"), for
  // the lines that name it; empty for a screen of one part.
  virtual QString FormPageName(int page);

  // ---- state every form shares
  bool m_bValid = true;
  QString m_strIntegerError;
  bool m_bDataChanged = false;
  QList<int> m_quietInitIds;
  QString m_strErrorsReport;
  QString m_strErrorText;
  bool m_bPrinting = false;

  bool IsDataChanged() const { return m_bDataChanged; }
  int TemplateId() const { return templateId_; }
  CDBaseScreenNav* Navigator() const { return m_pNav; }
  // Members to controls (false) or controls to members with their checks (true).
  virtual void UpdateData(bool saving);
  ExchangeTable& Exchange() { return m_exchange; }
  const ExchangeTable& Exchange() const { return m_exchange; }

  // ---- printing: any form prints its visible controls as drawn descriptors.
  // Forms with grids or several pages override PreparePrintPage and PrintForm
  // and use these for their fixed controls: ApplyPrintMapping, then
  // CollectPrintControls, DrawPrintControls and FreePrintControls.
  //
  // Copies every visible control into a descriptor of the six lists (emptied
  // first); without values, boxes are empty and buttons unchecked.
  void CollectPrintControls(bool withValues);
  void FreePrintControls();
  // The six lists in the order a page draws them.
  void DrawPrintControls(QPainter* painter);
  void DrawGroupBoxes(QPainter* painter);
  void DrawStatics(QPainter* painter);
  void DrawCheckButtons(QPainter* painter);
  void DrawEdits(QPainter* painter);
  void DrawCombos(QPainter* painter);
  void DrawPushButtons(QPainter* painter);
  // Maps the form's client coordinates into the area (its right and bottom
  // are the room from the painter's origin): the form keeps its on-screen
  // proportions, scaled in tenths of its screen size up to 12 (120 %), and
  // smaller where the room (within the sheet area) is smaller. The form's
  // top left is the area's top left. False, with the painter unchanged, when
  // the form has no size to scale.
  bool ApplyPrintMapping(QPainter* painter, const QRect& area);
  // The print scale in tenths that ApplyPrintMapping starts from; 0 when none can be had.
  static int PrintScale(const QSize& formSize, const QRect& area);
  // The part of the sheet the forms may print on, in the printer's device
  // pixels: the printing sets it around each sheet's form and empties it
  // after; an invalid rectangle leaves a form the whole area it is given.
  static void SetPrintSheetArea(const QRect& deviceArea);
  // The print font, built on the first print; null when the dialog font could not be read.
  const QFont* PrintFont() const { return m_pPrintFont.get(); }

  std::vector<std::unique_ptr<CVStatic>> m_staticList;
  std::vector<std::unique_ptr<CVRadioButton>> m_checkList;
  std::vector<std::unique_ptr<CVEdit>> m_editList;
  std::vector<std::unique_ptr<CVCombo>> m_comboList;
  std::vector<std::unique_ptr<CVGroupBox>> m_groupBoxList;
  std::vector<std::unique_ptr<CVPushButton>> m_pushButtonList;

  // ---- helpers for the forms
  // Connects a signal of a control to a slot body that runs through
  // RunCommand under the slot's name: an error escaping the body is shown and
  // the program goes on. Every button and box slot of a form goes through it.
  template <typename Sender, typename Signal, typename Body>
  void ConnectSlot(const Sender* sender, Signal signal, const char* slotName, Body body) {
    connect(sender, signal, this, [slotName, body] { RunCommand(slotName, body); });
  }
  QWidget* Control(int id) const;
  bool EnableItem(int id);
  bool DisableItem(int id);
  bool ShowItem(int id, bool show);
  void DDXText(const DataExchange& dx, int id, QString& value);
  void DDXIntOrBlank(const DataExchange& dx, int id, int& value);
  void DDXUInt(const DataExchange& dx, int id, unsigned& value);
  void DDXByte(const DataExchange& dx, int id, std::uint8_t& value);
  void DDXShort(const DataExchange& dx, int id, std::int16_t& value);
  void DDXCheck(const DataExchange& dx, int id, bool& value);
  static bool IsIntegerText(const QString& text);
  static bool ValidateFieldReference(const QString& text, bool allowEmpty, bool allowScr, bool allow1Scrt,
                                     bool allow2Scrt);
  static bool IsScrReference(const QString& text);
  static bool IsScrtSetReference(const QString& text, bool allow1, bool allow2);
  // The change filter of a time box with tenths: digits and one decimal point, one even decimal.
  void OnNumericEditChange(int id);
  // Binds the filter to the text changes of a time box.
  void FilterTenths(int id);
  // The text after one pass of the filter; `changed` tells whether it differs.
  static QString FilterTenthsText(const QString& text, bool* changed);
  static bool ByteArraysDiffer(const std::vector<std::uint8_t>& a, const std::vector<std::uint8_t>& b);
  static bool StringArraysDiffer(const QStringList& a, const QStringList& b);
  static bool UIntArraysDiffer(const std::vector<unsigned>& a, const std::vector<unsigned>& b);
  static QString GetPhaseLetter(int index);
  static bool HasOptionP();
  static bool HasOptionSE();
  void ApplyQuietInitialisation();
  bool IsQuietInitControl(int id) const { return m_quietInitIds.contains(id); }

  // Holds every numeric cell of the grids the form shows to its grid's rule,
  // whatever brought the value in, as a typed entry is held: the first cell
  // refused is opened with its message, which also becomes the form's error
  // text. False when a cell is refused. Leaving a screen runs it before the
  // form's own checks, so no grid form has to.
  bool CommitShownGrids();
  // The grids the form shows now (on its part on show).
  QList<CVGridContainer*> ShownGrids() const;

  // Validation text: Start clears the state, AddErrorLine adds one rule that
  // failed, Finish builds m_strErrorText (40310 and the lines, or 40404) and
  // returns m_bValid.
  void StartValidation();
  void AddErrorLine(const QString& line);
  bool FinishValidation();
  // Stores a value that differs from the stored one and marks the form changed.
  template <typename T>
  void StoreIfChanged(T& stored, const T& value) {
    if (stored == value) return;
    stored = value;
    m_bDataChanged = true;
  }

  // The text of a control of any kind the forms use (edit, combo, label, button).
  static QString ControlText(const QWidget* control);
  static void SetControlText(QWidget* control, const QString& text);

  // The dialog template of the form constructed last (the help's fallback context).
  static int LastFormTemplateId();
  // True while the related-screens popup is open.
  static bool IsNavigationPopupOpen();
  // Shows a popup menu at a global point and returns the chosen action (null
  // when none). Tests replace it; the default runs the menu.
  using PopupRunner = std::function<QAction*(QMenu& menu, const QPoint& globalPoint)>;
  static void SetPopupRunner(PopupRunner runner);
  // The source of the conditioning compiler's stored error text, registered
  // by the conditioning errors object; empty until one is registered.
  static void SetConditioningErrorsSource(std::function<QString()> source);

 protected:
  void keyPressEvent(QKeyEvent* event) override;
  void mousePressEvent(QMouseEvent* event) override;
  // Builds popup m_menus[m_menuCount] from the children of a navigator entry;
  // true when every screen at this level and below is visited.
  bool BuildNavigationMenu(std::uint16_t parentIndex);
  // The applicable children of a navigator entry (the navigator's own list).
  virtual std::uint16_t ListChildScreens(std::uint16_t parentIndex,
                                         std::vector<CDBaseScreenNav::ChildScreen>& records);
  void OnNavigationCommand(int screenId);
  // The menus of the last right click (tests look at them while the popup runs).
  QMenu* Menu(int index) const;
  int MenuCount() const { return m_menuCount; }

  CDBaseScreenNav* m_pNav = nullptr;
  ExchangeTable m_exchange;

 private:
  void BuildBaseTemplate();
  void ExchangeField(const DataExchange& dx, const ::ExchangeField& field);
  void CheckLimits(const ::ExchangeField& field);
  void DestroyMenus();
  void BuildPrintFont();
  void CollectPrintControlsBelow(QWidget* parent, bool withValues);
  void AddPrintControl(QWidget* control, bool withValues);

  std::unique_ptr<QFont> m_pPrintFont;
  // The controls by id, as a scan of the form's widgets found them (the first
  // of an id): reading a widget's id is slow, and a screen asks for its
  // controls by id many times. Scanned again when a control asked for is
  // gone or the form's widgets changed in number.
  mutable QHash<int, QPointer<QWidget>> controlsById_;
  mutable qsizetype controlsScanned_ = -1;
  void ScanControls() const;
  int templateId_ = 0;
  std::array<std::unique_ptr<QMenu>, kMaxMenus> m_menus;
  int m_menuCount = 0;
  QStringList pendingErrorLines_;
};
