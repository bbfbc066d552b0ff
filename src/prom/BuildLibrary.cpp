// The configuration build: I/O allocation, conditioning compiler, translation, PROM image.
namespace jv_build {
int LibraryMarker() { return 0; }
}  // namespace jv_build
