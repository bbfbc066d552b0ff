#pragma once

#include "app/COOptionsPage.h"

class CDToolOptions;
class QLabel;

// "Controller Communications": the serial port of the controller link, tested
// when the page's values are taken. Hidden behind the gesture: the link's
// connect retries, configuration file size and View Differences upload retries.
class COControllerPage : public COOptionsPage {
  Q_OBJECT
 public:
  enum : int {
    kTemplateId = 218,
    kConnectRetries = 1277,
    kFileSize = 1278,
    kUploadRetries = 1347,
    kPort = 1348,
    kSpeed = 2450,
    kDataBits = 2452,
    kStartBits = 2453,
    kStopBits = 2454,
    kNone = 2455,
    kOdd = 2456,
    kEven = 2457,
  };

  explicit COControllerPage(QWidget* parent = nullptr);

  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override;

  // True when the port opens with the controller's line settings; it is closed again at once.
  static bool PortOpens(int portNumber);

 protected:
  void ShowHiddenFields(bool show) override;

 private:
  CDToolOptions* options_;
  SerialLine line_;
  long long connectRetries_ = 0;
  long long fileSize_ = 0;
  long long uploadRetries_ = 0;
  QLineEdit* numberFields_[3] = {};
  QLabel* numberLabels_[3] = {};
};
