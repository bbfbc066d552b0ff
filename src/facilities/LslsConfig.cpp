#include "facilities/LslsConfig.h"

#include "datamodel/ConfigGeneral.h"

namespace {

bool IsPelkoElvHardware() {
  const CDConfigGeneral* general = CDConfigGeneral::GetPointer();
  return general != nullptr && general->IsPelkoElv();
}

}  // namespace

std::uint8_t CDLslsConfig::GetMaxSensors() { return IsPelkoElvHardware() ? 96 : 48; }

std::uint8_t CDLslsConfig::GetSensorCheckBound() { return IsPelkoElvHardware() ? 97 : 52; }
