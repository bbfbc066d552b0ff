#pragma once

#include <QString>
#include <vector>

// Configurations that between them show every variant of the screens that a
// controller model or firmware makes: the models with 248 I/O lines (ELV,
// Pelko), the older firmware, light rail, and the largest structure (pages of
// phases beyond P, every stream).
struct FormVariant {
  const char* name;
  const char* hardware;  // "Con Hardware:"
  const char* firmware;  // "Con Type:"
  const char* options;   // "Con Options:"
  int realPhases;
  int dummyPhases;
  int stages;
  int streams;
  bool lightRail;
};

inline const std::vector<FormVariant>& FormVariants() {
  static const std::vector<FormVariant> variants = {
      {"Murv", "Murv", "KX512 ISS 25", "KTD", 8, 0, 6, 2, false},
      {"Murv, older firmware", "Murv", "KX512 ISS 6", "KTD", 8, 0, 6, 2, false},
      {"Murv, LRT", "Murv", "47514 ISS 6", "KTD", 8, 0, 6, 2, true},
      {"Pelko", "Pelko", "47514 ISS 8", "KTD P", 8, 0, 6, 2, false},
      {"Vimbo ELV (248 lines)", "Vimbo ELV", "KX513 ISS 3", "KTD", 8, 0, 6, 2, false},
      {"Kelmo ELV (248 lines)", "Kelmo ELV", "KX513 ISS 12", "KTD SE", 8, 0, 6, 2, false},
      {"Murv, 32 phases and 8 streams", "Murv", "KX513 ISS 12", "KTD", 28, 4, 32, 8, false},
  };
  return variants;
}

// Builds the variant into the open, empty configuration: identity,
// structure and every facility switched on, so that the screens show all they can.
void BuildFormVariant(const FormVariant& variant);
