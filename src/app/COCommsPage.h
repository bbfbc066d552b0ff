#pragma once

#include "app/COOptionsPage.h"

class CDToolOptions;

// "PROM Programmer Communications": the serial port of a serial PROM
// programmer. A text that does not read as a number of its option's size
// leaves that option as it was.
class COCommsPage : public COOptionsPage {
  Q_OBJECT
 public:
  enum : int {
    kTemplateId = 136,
    kDataBits = 1008,
    kStartBits = 1011,
    kStopBits = 1012,
    kOdd = 1016,
    kEven = 1017,
    kSpeed = 1020,
    kNone = 1034,
    kPort = 1277,
  };

  explicit COCommsPage(QWidget* parent = nullptr);

  void OnInitDialog() override;
  bool DoDataExchange(bool save) override;
  void OnOK() override;

 private:
  CDToolOptions* options_;
  SerialLine line_;
};
