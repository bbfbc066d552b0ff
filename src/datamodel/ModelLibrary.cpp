// The configuration data objects and the document live in this library.
namespace jv_model {
int LibraryMarker() { return 0; }
}  // namespace jv_model
