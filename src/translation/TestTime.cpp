/*
 * Adds up a configuration complexity figure and, if a registered setting allows, writes it into
 * the special instructions. Run fetches the site data, lets the two Add methods raise m_figure in
 * turn, then formats the total. The figure is only ever added to, so each object is good for one
 * Run.
 */
#include "translation/TestTime.h"

#include <QByteArray>

#include "datamodel/SiteData.h"
#include "datamodel/SpecialInstructions.h"
#include "foundation/StringTable.h"
#include "foundation/UiServices.h"
#include "prom/PromImage.h"

namespace {

constexpr int kComplexityLine = 41766;  // "Configuration Complexity Number is %d"
// The item of the compiled conditioning code words.
constexpr std::uint16_t kConditioningItem = 823;

// A function-local static is built on first use, so a reader can be registered during start-up
// whatever the order of static initialisation.
std::function<int()>& TestTimeEnableReader() {
  static std::function<int()> reader;
  return reader;
}

int TestTimeEnable() {
  const std::function<int()>& reader = TestTimeEnableReader();
  return reader ? reader() : 0;
}

}  // namespace

void CTestTime::SetTestTimeEnableReader(std::function<int()> reader) {
  TestTimeEnableReader() = std::move(reader);
}

int CTestTime::Run() {
  m_pSiteData = CDSiteData::GetPointer();
  if (!m_pSiteData) {
    ShowDeveloperText(
        QStringLiteral("The Site Data object cannot be found to allow test time requirements to be "
                       "determined. Therefore, this "
                       "process cannot complete and will now exit."));
    return 1;
  }
  // Dereferences m_pSiteData unchecked, so the null test above must come first.
  AddFeatureWeights();
  AddConditioningWeight();
  m_pSpecialInstructions = CDSpecialInstructions::GetInstance();
  if (!m_pSpecialInstructions) {
    ShowDeveloperText(
        QStringLiteral("The Special Intructions object cannot be found to allow test time requirements to "
                       "added to the Special "
                       "Intructions. Therefore, this process cannot complete and will now exit."));
    return 1;
  }
  const QString line = StringTable::Instance().Format(kComplexityLine, {m_figure});
  // The setting gates only the inserted text; the figure is computed and 0 returned either way.
  if (TestTimeEnable() != 0)
    m_pSpecialInstructions->InsertAutoComplexity(QStringLiteral("\r\n") + line + QStringLiteral("\r\n"));
  return 0;
}

void CTestTime::AddFeatureWeights() {
  const CDSiteData& site = *m_pSiteData;
  struct Weight {
    bool configured;
    int weight;
  };
  // Facilities joined by || share one weight, so having both adds 3, not 6. With only MTC and RLM
  // configured the sum is 24 + 4 + 9 = 37.
  const Weight weights[] = {
      {true, kBaseWeight},
      {site.GetMCReqd() != 0, 3},
      {site.GetMSOReqd() != 0, 3},
      {site.GetNBTCLFReqd() != 0 || site.GetCLFReqd() != 0, 3},
      {site.GetUTCReqd() != 0, 3},
      {site.GetHCReqd() != 0, 3},
      {site.GetEVReqd() != 0 || site.GetBPReqd() != 0, 3},
      {site.GetPTReqd() != 0, 3},
      {site.GetMTCReqd() != 0, 4},
      {site.GetRLMReqd() != 0, 9},
      {site.GetIntegLMUReqd() != 0, 3},
      {site.IsSdeSaReqd(0) != 0, 3},
      {site.GetLevel3DownloadReqd() != 0, 3},
      {site.GetIntegOTUReqd() != 0, 3},
      {site.GetExtendAllRedReqd() != 0, 4},
      {site.GetFailToFlashReqd() != 0, 3},
  };
  for (const Weight& w : weights)
    if (w.configured) m_figure += w.weight;
}

void CTestTime::AddConditioningWeight() {
  const CIPromImage* item = CIPromImage::GetItem(kConditioningItem);
  if (!item) return;
  QByteArray payload;
  item->GetPayload(payload);
  // The code words that follow the payload's first byte.
  const long long words = (static_cast<long long>(payload.size()) - 1) / 2;
  // 401 to 600 words add 90, and each further 200 begun adds 60: 601 words give 90 + 60 * (200 /
  // 200) = 150. An empty payload gives -1 / 2, which truncates to 0 and adds nothing.
  if (words > 400)
    m_figure += 90 + 60 * static_cast<int>((words - 401) / 200);
  else if (words > 0)
    m_figure += 30;
}
