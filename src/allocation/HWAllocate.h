#pragma once

#include <QString>
#include <cstdint>
#include <memory>

class CDConfigGeneral;
class CDInputsOutputs;
class CDLmu;
class CDSiteData;

// The I/O allocation step of the configuration build, one object per
// controller family: it gives every used I/O line and aspect drive its
// terminal block and number, writes a hardware layout report and writes the
// items list ("itemlist.txt" in the data folder), the kit bill made from the
// model's template whose "@nnn" placeholders become quantities.
//
// The view's I/O command makes the object with Create, calls Run once and
// deletes it; a result of 0 means the I/O is allocated.
//
// Step results are bytes: 0 success, any other value failure, 255 abandoned
// or impossible.
class CAHWAllocate {
 public:
  static constexpr std::uint8_t kDone = 0;
  static constexpr std::uint8_t kAbandoned = 255;
  // "Do you wish to optimise the I/O?..." (Yes/No/Cancel).
  static constexpr int kAskOptimise = 42195;
  // "Unable to open Items List INPUT File: %s"
  static constexpr int kTemplateNotOpened = 42196;
  // "Unable to open Items List OUTPUT File: %s"
  static constexpr int kOutputNotOpened = 42197;

  CAHWAllocate() = default;
  virtual ~CAHWAllocate() = default;
  CAHWAllocate(const CAHWAllocate&) = delete;
  CAHWAllocate& operator=(const CAHWAllocate&) = delete;

  // The allocator of the model in the general configuration; null without a
  // general configuration or for a model no allocator serves.
  static std::unique_ptr<CAHWAllocate> Create();

  // The whole step: takes the data objects, offers the map optimisation,
  // then runs AllocateIO, DoItems, FinishStep1 and FinishStep2, each whatever
  // the others gave, and returns the bitwise OR of their results. 255 at once
  // when a data object is missing or the user cancels the question.
  std::uint8_t Run();

  // Prepares the subclass's own state from the data objects; 1 to go on.
  virtual int Init() { return 1; }
  virtual std::uint8_t SpareOperation() { return kDone; }
  // Places the I/O and appends the layout report to the output.
  virtual std::uint8_t AllocateIO() { return kDone; }
  // Writes the items list: 0, the file-error cause of a file that could not
  // be opened or written, or 255.
  virtual std::uint8_t DoItems();
  virtual std::uint8_t FinishStep1() { return kDone; }
  virtual std::uint8_t FinishStep2() { return kDone; }
  // Bare file names of the template (working folder) and the items list (data folder).
  virtual QString GetTemplateFileName() const;
  virtual QString GetOutputFileName() const;
  // The text that replaces the placeholder of an item; never empty. A
  // subclass starts from four spaces, an item that is not needed.
  virtual QString GetItemQuantityText(std::uint16_t item) const;

 protected:
  // True when the I/O object, the general configuration and the site data are all there.
  bool HasDataObjects() const;
  // The PROM identification texts of items 901 ("Prom NUM:" as "%5d"), 902
  // ("Prom ID:" as "/%3d", blanks as zeros) and 903 ("PROM Issue:" and
  // "Answer File Issue:" as "%3d.%3d"); an empty text for any other item or
  // without the general configuration.
  QString GetPromIdentificationText(std::uint16_t item) const;

  // The items list built during a run: the layout report, then the template
  // lines; DoItems puts the EM line in front and writes it.
  QString m_strOutput;
  // Taken from the data objects at the start of every run; not owned.
  CDInputsOutputs* m_pInputsOutputs = nullptr;
  CDConfigGeneral* m_pConfigGeneral = nullptr;
  CDSiteData* m_pSiteData = nullptr;
  CDLmu* m_pLmu = nullptr;  // may be null

 private:
  bool TakeDataObjects();
};
