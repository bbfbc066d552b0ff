// The foreign-format importers.
namespace jv_import {
int LibraryMarker() { return 0; }
}  // namespace jv_import
