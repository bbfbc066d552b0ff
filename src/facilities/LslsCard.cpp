/*
 * Guards access to a card's 32 positions; the card only refers to outputs, so overwriting or
 * clearing a position deletes nothing.
 */
#include "facilities/LslsCard.h"

CDLslsOutput* CDLslsCard::GetOutput(int position) const {
  if (position < 0 || position >= kOutputs) return nullptr;
  return m_outputs[static_cast<std::size_t>(position)];
}

void CDLslsCard::SetOutput(int position, CDLslsOutput* output) {
  if (position < 0 || position >= kOutputs) return;
  m_outputs[static_cast<std::size_t>(position)] = output;
}

void CDLslsCard::ClearOutputs() { m_outputs.fill(nullptr); }
