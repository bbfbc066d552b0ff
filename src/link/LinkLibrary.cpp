// The controller link: serial port layer, protocols and programmer drivers.
namespace jv_link {
int LibraryMarker() { return 0; }
}  // namespace jv_link
