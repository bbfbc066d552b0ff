#pragma once

#include <QString>
#include <cstdint>
#include <variant>
#include <vector>

// The application's own options, kept in the user's profile
// (QSettings "Veltrix plc"/"Jyx Vorn", groups "ToolOptions" and "ToolOptions2"):
// the program, data and archive folders, the serial settings of the PROM
// programmer and of the controller link, the programmer's command strings and
// the USB programmer's settings. One instance per process.
class CDToolOptions {
 public:
  // The instance, made on the first call.
  static CDToolOptions* GetInstance();
  // Deletes the instance; the next GetInstance makes a new one.
  static void DeleteInstance();

  // Options with their defaults; the installation's support files lie in the
  // running program's folder. The working folder, until the profile names
  // another, is "Jyx Vorn/Working" in the user's data folder.
  CDToolOptions();
  // The same with the given program folder; an empty one means the program's
  // folder could not be found (message 42059).
  explicit CDToolOptions(const QString& programFolder);
  virtual ~CDToolOptions();
  CDToolOptions(const CDToolOptions&) = delete;
  CDToolOptions& operator=(const CDToolOptions&) = delete;

  // Reads the profile, repairs missing data and archive folders, takes the
  // user's working folder when the profile names no existing one (making it
  // with the installation's support files when it is not there yet), saves
  // every option when it repaired or replaced a stored folder, reads the
  // programmer lists file when the profile holds no manufacturer list, and
  // makes the two folder links.
  void Load();
  // Writes every option. Returns false when everything was written, true when not.
  bool Save();
  // Takes the programmer type, command and response strings and USB
  // programmer settings from a profile-style text file the user chose. Saves nothing.
  void LoadProgrammerSettings(const QString& path);

  // Folders end in "/" unless empty.
  QString GetWorkingPath() const;
  QString GetDataPath() const;
  QString GetArchivePath() const;
  QString GetEmulatorPath() const;
  // Store the folder as given, then make the folder links that are missing.
  void SetWorkingPath(const QString& folder);
  void SetDataPath(const QString& folder);
  void SetArchivePath(const QString& folder);

  // The marker of the configuration being edited by a running copy of the
  // program ("BLANK" when none), read from and written to the profile at each call.
  QString GetCurrentEdit() const;
  bool SetCurrentEdit(const QString& path);

  // "Standard Configs Vorn" in the data folder leading to the working folder,
  // and "Data Files" in the working folder leading to the data folder, each
  // made only when no file of that name is there yet.
  void MakeShortcuts();
  // True when the path names an existing folder (one trailing "/" ignored).
  static bool SetApplicationPath(const QString& path);

  // Serial settings of the PROM programmer and the controller link, limits of the link, programmer type.
  std::uint8_t GetComPort() const { return comPort_; }
  void SetComPort(std::uint8_t value) { comPort_ = value; }
  std::uint16_t GetBaudRate() const { return baudRate_; }
  void SetBaudRate(std::uint16_t value) { baudRate_ = value; }
  std::uint8_t GetStartBits() const { return startBits_; }
  void SetStartBits(std::uint8_t value) { startBits_ = value; }
  std::uint8_t GetDataBits() const { return dataBits_; }
  void SetDataBits(std::uint8_t value) { dataBits_ = value; }
  std::uint8_t GetStopBits() const { return stopBits_; }
  void SetStopBits(std::uint8_t value) { stopBits_ = value; }
  std::int32_t GetParity() const { return parity_; }
  void SetParity(std::int32_t value) { parity_ = value; }
  std::uint8_t GetControllerComPort() const { return controllerComPort_; }
  void SetControllerComPort(std::uint8_t value) { controllerComPort_ = value; }
  std::uint16_t GetControllerBaudRate() const { return controllerBaudRate_; }
  void SetControllerBaudRate(std::uint16_t value) { controllerBaudRate_ = value; }
  std::uint8_t GetControllerStartBits() const { return controllerStartBits_; }
  void SetControllerStartBits(std::uint8_t value) { controllerStartBits_ = value; }
  std::uint8_t GetControllerDataBits() const { return controllerDataBits_; }
  void SetControllerDataBits(std::uint8_t value) { controllerDataBits_ = value; }
  std::uint8_t GetControllerStopBits() const { return controllerStopBits_; }
  void SetControllerStopBits(std::uint8_t value) { controllerStopBits_ = value; }
  std::int32_t GetControllerParity() const { return controllerParity_; }
  void SetControllerParity(std::int32_t value) { controllerParity_ = value; }
  std::uint16_t GetControllerConnectLimit() const { return controllerConnectLimit_; }
  void SetControllerConnectLimit(std::uint16_t value) { controllerConnectLimit_ = value; }
  std::int32_t GetControllerFileBufSize() const { return controllerFileBufSize_; }
  void SetControllerFileBufSize(std::int32_t value) { controllerFileBufSize_ = value; }
  std::int32_t GetControllerViewDiffsRetryLimit() const { return controllerViewDiffsRetryLimit_; }
  void SetControllerViewDiffsRetryLimit(std::int32_t value) { controllerViewDiffsRetryLimit_ = value; }
  std::uint8_t GetProgrammerType() const { return programmerType_; }
  void SetProgrammerType(std::uint8_t value) { programmerType_ = value; }

  // Text sent to a serial PROM programmer for each step, and the answer expected, step by step.
  QString GetSelectIntelCmd() const { return selectIntelCmd_; }
  void SetSelectIntelCmd(const QString& value) { selectIntelCmd_ = value; }
  QString GetSelectDeviceCmd() const { return selectDeviceCmd_; }
  void SetSelectDeviceCmd(const QString& value) { selectDeviceCmd_ = value; }
  QString Get256DeviceCmd() const { return device256Cmd_; }
  void Set256DeviceCmd(const QString& value) { device256Cmd_ = value; }
  QString Get512DeviceCmd() const { return device512Cmd_; }
  void Set512DeviceCmd(const QString& value) { device512Cmd_ = value; }
  QString Get010DeviceCmd() const { return device010Cmd_; }
  void Set010DeviceCmd(const QString& value) { device010Cmd_ = value; }
  QString Get020DeviceCmd() const { return device020Cmd_; }
  void Set020DeviceCmd(const QString& value) { device020Cmd_ = value; }
  QString Get040DeviceCmd() const { return device040Cmd_; }
  void Set040DeviceCmd(const QString& value) { device040Cmd_ = value; }
  QString GetConfirmDeviceCmd() const { return confirmDeviceCmd_; }
  void SetConfirmDeviceCmd(const QString& value) { confirmDeviceCmd_ = value; }
  QString GetInputDataCmd() const { return inputDataCmd_; }
  void SetInputDataCmd(const QString& value) { inputDataCmd_ = value; }
  QString GetBlankCheckCmd() const { return blankCheckCmd_; }
  void SetBlankCheckCmd(const QString& value) { blankCheckCmd_ = value; }
  QString GetProgPromCmd() const { return progPromCmd_; }
  void SetProgPromCmd(const QString& value) { progPromCmd_ = value; }
  QString GetVerifyCmd() const { return verifyCmd_; }
  void SetVerifyCmd(const QString& value) { verifyCmd_ = value; }
  QString GetCarriageReturnCmd() const { return carriageReturnCmd_; }
  void SetCarriageReturnCmd(const QString& value) { carriageReturnCmd_ = value; }
  QString GetClearRamCmd() const { return clearRamCmd_; }
  void SetClearRamCmd(const QString& value) { clearRamCmd_ = value; }
  QString GetSelectIntelRes() const { return selectIntelRes_; }
  void SetSelectIntelRes(const QString& value) { selectIntelRes_ = value; }
  QString GetSelectDeviceRes() const { return selectDeviceRes_; }
  void SetSelectDeviceRes(const QString& value) { selectDeviceRes_ = value; }
  QString Get256DeviceRes() const { return device256Res_; }
  void Set256DeviceRes(const QString& value) { device256Res_ = value; }
  QString Get512DeviceRes() const { return device512Res_; }
  void Set512DeviceRes(const QString& value) { device512Res_ = value; }
  QString Get010DeviceRes() const { return device010Res_; }
  void Set010DeviceRes(const QString& value) { device010Res_ = value; }
  QString Get020DeviceRes() const { return device020Res_; }
  void Set020DeviceRes(const QString& value) { device020Res_ = value; }
  QString Get040DeviceRes() const { return device040Res_; }
  void Set040DeviceRes(const QString& value) { device040Res_ = value; }
  QString GetConfirmDeviceRes() const { return confirmDeviceRes_; }
  void SetConfirmDeviceRes(const QString& value) { confirmDeviceRes_ = value; }
  QString GetInputDataRes() const { return inputDataRes_; }
  void SetInputDataRes(const QString& value) { inputDataRes_ = value; }
  QString GetBlankCheckRes() const { return blankCheckRes_; }
  void SetBlankCheckRes(const QString& value) { blankCheckRes_ = value; }
  QString GetProgPromRes() const { return progPromRes_; }
  void SetProgPromRes(const QString& value) { progPromRes_ = value; }
  QString GetVerifyRes() const { return verifyRes_; }
  void SetVerifyRes(const QString& value) { verifyRes_ = value; }
  QString GetCarriageReturnRes() const { return carriageReturnRes_; }
  void SetCarriageReturnRes(const QString& value) { carriageReturnRes_ = value; }
  QString GetClearRamRes() const { return clearRamRes_; }
  void SetClearRamRes(const QString& value) { clearRamRes_ = value; }

  // The USB PROM programmer.
  QString GetDPClientPath() const { return dpClientPath_; }
  void SetDPClientPath(const QString& value) { dpClientPath_ = value; }
  QString GetDPPromManuf() const { return dpPromManuf_; }
  void SetDPPromManuf(const QString& value) { dpPromManuf_ = value; }
  QString GetDPPromType() const { return dpPromType_; }
  void SetDPPromType(const QString& value) { dpPromType_ = value; }
  QString GetDPPromManufList() const { return dpPromManufList_; }
  void SetDPPromManufList(const QString& value) { dpPromManufList_ = value; }
  QString GetDPPromTypeList() const { return dpPromTypeList_; }
  void SetDPPromTypeList(const QString& value) { dpPromTypeList_ = value; }

 private:
  using NumberMember = std::variant<std::uint8_t CDToolOptions::*, std::uint16_t CDToolOptions::*,
                                    std::int32_t CDToolOptions::*>;
  struct NumberField {
    const char* key;
    NumberMember member;
  };
  struct TextField {
    const char* key;
    QString CDToolOptions::*member;
  };
  // The options in the order of the profile's description.
  static const std::vector<NumberField>& NumberFields();
  static const std::vector<TextField>& TextFields();

  // The working folder and the stored data and archive folders.
  void ReadFolders();
  void PrepareUserWorkingFolder();
  void PrepareSamplesFolder() const;
  bool RepairFolders();
  void ReadNumbers();
  void ReadTexts();
  void ReadProgrammerLists();
  void MakeShortcut(const QString& folder, const QString& name, const QString& target);

  QString archivePath_;
  QString workingPath_;
  QString missingWorkingPath_;  // the stored working folder that the user's own stands in for this run
  QString missingDataPath_;     // the stored data folder that the default one stands in for this run
  QString missingArchivePath_;  // likewise the archive folder
  QString dataPath_;
  QString emulatorPath_;                         // held in memory only; nothing sets it
  std::uint8_t comPort_ = 2;                     // PROM programmer serial port number (1 = the first port)
  std::uint16_t baudRate_ = 19200;               // PROM programmer line speed
  std::uint8_t startBits_ = 1;                   // PROM programmer start bits
  std::uint8_t dataBits_ = 8;                    // PROM programmer data bits
  std::uint8_t stopBits_ = 1;                    // PROM programmer stop bits
  std::int32_t parity_ = 0;                      // PROM programmer parity: 0 none, 1 odd, 2 even
  std::uint8_t controllerComPort_ = 2;           // controller serial port number (1 = the first port)
  std::uint16_t controllerBaudRate_ = 19200;     // controller line speed
  std::uint8_t controllerStartBits_ = 1;         // controller start bits
  std::uint8_t controllerDataBits_ = 7;          // controller data bits
  std::uint8_t controllerStopBits_ = 1;          // controller stop bits
  std::int32_t controllerParity_ = 2;            // controller parity: 0 none, 1 odd, 2 even
  std::uint16_t controllerConnectLimit_ = 10;    // connection retries of the controller link
  std::int32_t controllerFileBufSize_ = 300000;  // configuration file buffer of the controller link, in bytes
  std::int32_t controllerViewDiffsRetryLimit_ = 8;  // upload retries of View Differences
  std::uint8_t programmerType_ = 0;                 // 0 Elan 5000, 1 DataMan, 2 Elan C41, 3 Dataman Pro USB
  QString selectIntelCmd_;
  QString selectDeviceCmd_;
  QString device256Cmd_;
  QString device512Cmd_;
  QString device010Cmd_;
  QString device020Cmd_;
  QString device040Cmd_;
  QString confirmDeviceCmd_;
  QString inputDataCmd_;
  QString blankCheckCmd_;
  QString progPromCmd_;
  QString verifyCmd_;
  QString carriageReturnCmd_;
  QString clearRamCmd_;
  QString selectIntelRes_;
  QString selectDeviceRes_;
  QString device256Res_;
  QString device512Res_;
  QString device010Res_;
  QString device020Res_;
  QString device040Res_;
  QString confirmDeviceRes_;
  QString inputDataRes_;
  QString blankCheckRes_;
  QString progPromRes_;
  QString verifyRes_;
  QString carriageReturnRes_;
  QString clearRamRes_;
  QString dpClientPath_;
  QString dpPromManuf_;
  QString dpPromType_;
  QString dpPromManufList_;
  QString dpPromTypeList_;
  QString programFolder_;  // where the installation's support files lie
};
