#pragma once

#include <QString>
#include <QStringList>
#include <QWidget>
#include <cstdint>
#include <optional>

class QComboBox;
class QFormLayout;
class QLineEdit;
class QRadioButton;

// One page of the options sheet, as the sheet drives it: OnInitDialog the
// first time the page is shown, OnKillActive when it is left (the sheet's OK
// included), OnApply for every page that was shown when OK or Apply is
// pressed. Data move between the controls and the page's members in
// DoDataExchange, which fails when a number field does not read.
//
// The pages with hidden engineering fields reveal them by one gesture: a
// left double-click while the right button is held on the page; releasing the
// right button over the page hides them again.
class COOptionsPage : public QWidget {
  Q_OBJECT
 public:
  COOptionsPage(int templateId, const QString& caption, QWidget* parent = nullptr);

  QString Caption() const { return caption_; }
  bool IsInitialised() const { return initialised_; }
  // Runs OnInitDialog once.
  void Initialise();

  virtual void OnInitDialog() { DoDataExchange(false); }
  // save: controls to members. False when a field did not read (the focus is on it).
  virtual bool DoDataExchange(bool save) = 0;
  virtual bool OnKillActive() { return DoDataExchange(true); }
  virtual bool OnApply() {
    OnOK();
    return true;
  }
  virtual void OnOK() {}

  // Whether the sheet takes its size from this page (the page shown); a page
  // that is not shown asks for no room.
  void SetSizedBySheet(bool sized);
  QSize sizeHint() const override;
  QSize minimumSizeHint() const override;

  void SetModified(bool modified = true);
  bool IsModified() const { return modified_; }
  bool HiddenFieldsShown() const { return hiddenShown_; }

 signals:
  void ModifiedChanged();

 protected:
  // Shows or hides the page's hidden fields (the gesture).
  virtual void ShowHiddenFields(bool) {}

  void mousePressEvent(QMouseEvent* event) override;
  void mouseReleaseEvent(QMouseEvent* event) override;
  void mouseDoubleClickEvent(QMouseEvent* event) override;

  // Controls carrying their control ids.
  QLineEdit* MakeField(int controlId, bool digitsOnly = false);
  QComboBox* MakeCombo(int controlId, const QStringList& entries, bool editable);
  QRadioButton* MakeRadio(int controlId, const QString& text);

  // The serial line settings both communications pages show. The texts stay
  // as typed until the page's values are taken (OnOK), where a text that does
  // not read as a number of its option's size leaves that option as it was.
  struct SerialLineIds {
    int port, speed, dataBits, startBits, stopBits, none, odd, even;
  };
  struct SerialLineChoices {
    QStringList speeds, dataBits, startBits, stopBits;
  };
  struct SerialLine {
    QString port, speed, dataBits, startBits, stopBits;
    QString device;  // the device the port number stands for
    QLineEdit* portField = nullptr;
    QComboBox* deviceCombo = nullptr;
    QComboBox* speedCombo = nullptr;
    QComboBox* dataCombo = nullptr;
    QComboBox* startCombo = nullptr;
    QComboBox* stopCombo = nullptr;
    QRadioButton* none = nullptr;
    QRadioButton* odd = nullptr;
    QRadioButton* even = nullptr;
    // 1 odd, 2 even, 0 none, as the options keep it.
    int Parity() const;
    void CheckParity(int parity);
  };
  // Makes the fields and lays them out on the page; a choice or a parity click
  // takes the page's values and marks it modified. Returns the page's form for
  // further rows.
  QFormLayout* AddSerialLine(SerialLine& line, const SerialLineIds& ids, const SerialLineChoices& choices);
  static void ExchangeSerialLine(SerialLine& line, bool save);
  // Keeps the device shown beside the port number as that port's device
  // (a device path must be absolute; an empty one goes back to the default).
  static void StoreSerialDevice(const SerialLine& line);

  // Exchange helpers. A number field exchanged into a member must read as a
  // whole number within its limits, else 92151 is shown and the focus put on it.
  static void PutText(QLineEdit* field, const QString& text);
  static void PutText(QComboBox* combo, const QString& text);
  static QString TextOf(const QComboBox* combo);
  static bool ReadNumber(QLineEdit* field, long long low, long long high, long long* value);
  // A text that reads as a whole number within the limits; empty when not.
  static std::optional<long long> NumberIn(const QString& text, long long low, long long high);

  // Writes the options; a failure is reported with 40271.
  static void SaveOptions();

 private:
  QString caption_;
  bool initialised_ = false;
  bool sizedBySheet_ = true;
  bool modified_ = false;
  bool rightButton_ = false;
  bool hiddenShown_ = false;
};
