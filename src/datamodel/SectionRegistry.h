#pragma once

#include <QHash>
#include <QString>
#include <functional>
#include <type_traits>
#include <vector>

class CDConfigItem;

// The sections of a configuration source file: one table, in the fixed order
// in which the document saves and checksums the objects, that says for each
// section its header line, the class that reads it and the functions through
// which the document reaches that class's objects. The document's load,
// save, close and checksum passes only walk the lists made from this table.

// Called for each object a save or checksum pass visits; a non-zero result
// ends the pass with that result.
using ItemVisitor = std::function<int(CDConfigItem&)>;

using CreateFunction = CDConfigItem* (*)();         // GetInstance, or New of a collection
using ReleaseFunction = void (*)();                 // DeleteInstance or DeleteAll
using VisitFunction = int (*)(const ItemVisitor&);  // the objects of a section, in array order

// How the document reaches the objects of one section.
struct SectionBinding {
  CreateFunction create = nullptr;
  ReleaseFunction release = nullptr;
  // The save and checksum passes; null for the checksum section, which the
  // document writes itself.
  VisitFunction visit = nullptr;

  // False while the class of the section is not part of the program: its
  // sections are then skipped on load like unknown ones.
  bool IsBuilt() const { return create != nullptr; }
};

namespace section_binding {
template <class T>
CDConfigItem* GetInstance() {
  return T::GetInstance();
}
template <class T>
CDConfigItem* New() {
  return T::New();
}
template <class T>
int VisitSingleton(const ItemVisitor& visit) {
  CDConfigItem* object = T::GetPointer();
  return object != nullptr ? visit(*object) : 0;
}
template <class T>
int VisitSingletonCreating(const ItemVisitor& visit) {
  CDConfigItem* object = T::GetInstance();
  return object != nullptr ? visit(*object) : 0;
}
// An element of a collection's array: a plain or an owning pointer.
template <class P>
CDConfigItem* ItemOf(const P& element) {
  if constexpr (std::is_pointer_v<P>) {
    return element;
  } else {
    return element.get();
  }
}
template <class T>
int VisitCollection(const ItemVisitor& visit) {
  const auto* objects = T::GetPointer();
  if (objects == nullptr) return 0;
  for (const auto& element : *objects) {
    CDConfigItem* object = ItemOf(element);
    if (object == nullptr) continue;
    if (const int result = visit(*object)) return result;
  }
  return 0;
}
}  // namespace section_binding

// A singleton class (GetInstance, GetPointer, DeleteInstance): saved when it exists.
template <class T>
constexpr SectionBinding Singleton() {
  return {&section_binding::GetInstance<T>, &T::DeleteInstance, &section_binding::VisitSingleton<T>};
}
// A singleton that the save and checksum passes create with its defaults
// when it does not exist, so that every file written holds it.
template <class T>
constexpr SectionBinding SingletonAlwaysSaved() {
  return {&section_binding::GetInstance<T>, &T::DeleteInstance, &section_binding::VisitSingletonCreating<T>};
}
// The checksum section: created and released like a singleton, written by
// the document after everything else.
template <class T>
constexpr SectionBinding ChecksumSection() {
  return {&section_binding::GetInstance<T>, &T::DeleteInstance, nullptr};
}
// A collection (New, GetPointer returning the array of objects, DeleteAll).
template <class T>
constexpr SectionBinding Collection() {
  return {&section_binding::New<T>, &T::DeleteAll, &section_binding::VisitCollection<T>};
}
// A section whose class is not part of the program yet.
constexpr SectionBinding NotBuiltYet() { return {}; }
// A section of a facility object: the facility objects, which build on this
// library, bind it at start-up (RegisterFacilities); until then it is read
// like a section whose class is not part of the program.
constexpr SectionBinding Facility() { return {}; }

enum class SectionKind { Singleton, Collection };

// One row of the registry.
struct SectionRow {
  const char* header;     // the exact line that starts the section
  const char* className;  // the class of the object that reads it
  SectionKind kind;
  int registration;  // order of the header map and the delete list
  int mandatory;     // place in the mandatory list (1 first), 0 when not mandatory
  SectionBinding binding;
};

// Release functions that belong to no section, run in the delete list after
// the section of the given registration number.
struct ExtraRelease {
  const char* className;
  int after;
  ReleaseFunction release;  // null while the class is not part of the program
};

class SectionRegistry {
 public:
  // Every section, in save order (the checksum section last).
  static const std::vector<SectionRow>& Rows();
  static const std::vector<ExtraRelease>& ExtraReleases();
  // The row of a header, or null.
  static const SectionRow* Find(const QString& header);

  // Binds the class of a facility section to its row, which keeps its place
  // in the table; false when no row has that header.
  static bool BindFacility(const char* header, const SectionBinding& binding);
  // Binds the release function of a class that belongs to no section; false
  // when the table does not name the class.
  static bool BindFacilityRelease(const char* className, ReleaseFunction release);

  // The lists the document walks, made from the rows of built classes.
  static QHash<QString, CreateFunction> HeaderMap();
  static std::vector<ReleaseFunction> DeleteList();
  static std::vector<CreateFunction> MandatoryList();
  static std::vector<VisitFunction> SingletonList();
  static std::vector<VisitFunction> CollectionList();
};
