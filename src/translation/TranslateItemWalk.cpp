// The item walk of a translation run: every PROM item rebuilt through the
// item map, and the check of the conditioning item the walk keeps.
#include "datamodel/ConfigGeneral.h"
#include "facilities/Conditioning.h"
#include "foundation/StringTable.h"
#include "prom/PromDoc.h"
#include "prom/PromImage.h"
#include "translation/BusandEv.h"
#include "translation/General.h"
#include "translation/HurryandCallCan.h"
#include "translation/InputOutput.h"
#include "translation/ItemMap.h"
#include "translation/LRT.h"
#include "translation/LampMon.h"
#include "translation/Phase.h"
#include "translation/SWandCLF.h"
#include "translation/Sde.h"
#include "translation/Stage.h"
#include "translation/Translate.h"
#include "translation/UtcMova.h"
#include "translation/Utills.h"
#include "translation/ZipConfiguration.h"

namespace {

// Rebuilds the PROM image item by item and checks the one item it leaves in place. The walk
// deletes each other id up to the highest, looks it up in the item map, and lets the entry's
// builder fill a shared build record, which is then written in the form named by its store kind.
// Translator instances are obtained before the walk starts. The conditioning item is only tested
// against the conditioning data, and a failed test adds an error text.
constexpr int kConditioningNotCompiled = 41558;  // "Special Conditioning has not been successfully compiled"

// Makes a deep copy, so the result does not depend on the source array staying alive.
QByteArray AsBytes(const ByteArray& bytes) {
  return QByteArray(reinterpret_cast<const char*>(bytes.data()), static_cast<qsizetype>(bytes.size()));
}

bool FirmwareFrom47514Issue1() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general && general->IsFirmwareAtLeast(CDConfigGeneral::kPart47514, 1);
}

}  // namespace

// The returned pointers are dropped; the calls matter for making the instances.
void CTTranslate::ObtainTranslators() {
  CTPhase::GetInstance();
  CTStage::GetInstance();
  CTUtills::GetInstance();
  CTGeneral::GetInstance();
  CTSWandCLF::GetInstance();
  CTBusandEv::GetInstance();
  CTLampMon::GetInstance();
  CTSde::GetInstance();
  CTUtcMova::GetInstance();
  CTInputOutput::GetInstance();
  CTHurryandCallCan::GetInstance();
  CTZipConfiguration::GetInstance();
  CTLRT::GetInstance();
}

void CTTranslate::TranslateSwitchControl() {
  ObtainTranslators();
  ItemBuild build;
  build.newFirmware = FirmwareFrom47514Issue1();

  // A defaults record can name an id past 969 (up to 65535); the next run
  // walks up to it and removes it. The counter is wider than the ids so that
  // the walk ends after id 65535.
  std::uint32_t highest = kLastMappedItem;
  // A table of 1001 entries walks to id 1000; a shorter one never lowers the end below the last
  // mapped id.
  if (const PromItemTable* table = CIPromImage::GetImage(); table && table->size() > highest + 1)
    highest = static_cast<std::uint32_t>(table->size() - 1);

  for (std::uint32_t id = 0; id <= highest; ++id) {
    const auto itemId = static_cast<std::uint16_t>(id);
    // Must come before the delete, since the check looks for the item already in the image.
    if (id == kConditioningItem) {
      CheckConditioningItem();
      continue;
    }
    // Deleting before the lookup removes ids without a map entry and keeps old data out of rebuilt
    // ones.
    CIPromImage::DeleteItem(itemId);
    const ItemMapLookup found = FindItemMapEntry(id);
    if (!found.entry) continue;
    CIPromImage* item = CIPromImage::GetOrCreateItem(itemId);
    if (!item) continue;
    // One build record serves the whole walk, so it is cleared for each entry before its builder
    // runs.
    build.Clear(found.entry->store);
    if (found.entry->build) {
      found.entry->build(id, found.selector, build);
      StoreItem(*item, id, build);
    } else if (found.entry->store != ItemStore::FreshHeader) {
      item->WriteBytes(id, 0, {});  // stored empty
    }
  }
}

void CTTranslate::StoreItem(CIPromImage& item, unsigned itemId, const ItemBuild& build) {
  switch (build.store) {
    case ItemStore::Bytes: item.WriteBytes(itemId, 0, AsBytes(build.bytes)); break;
    case ItemStore::Words: item.WriteWords(itemId, 0, build.words); break;
    case ItemStore::Dwords: item.WriteDwords(itemId, 0, build.dwords); break;
    // Keeps the low eight bits only: 300 would be stored as 44.
    case ItemStore::ByteValue: item.WriteByte(itemId, 0, static_cast<std::uint8_t>(build.value)); break;
    case ItemStore::DwordValue: item.WriteDword(itemId, 0, build.value); break;
    case ItemStore::BytesChunked: item.WriteBytesChunked(itemId, AsBytes(build.bytes)); break;
    case ItemStore::FreshHeader: break;
  }
}

void CTTranslate::CheckConditioningItem() {
  const CDConditioning* conditioning = CDConditioning::GetPointer();
  bool compiled = conditioning != nullptr;
  if (conditioning && conditioning->HasText()) {
    const PromDocContext& context = CIPromDoc::Context();
    const bool emulatorBuild = context.isEmulatorBuild && context.isEmulatorBuild();
    // Changed text fails unless this is an emulator build; a missing item fails in both. Without
    // text, the object's existence is enough.
    compiled = CIPromImage::GetItem(kConditioningItem) && !(ConditioningChanged() && !emulatorBuild);
  }
  if (!compiled) AddErrorText(LoadText(kConditioningNotCompiled));
}
