// oldnames.lib: Microsoft's maps the old POSIX names (open, fileno and the rest) to the runtime's
// underscored ones. The MSVC-mode build uses none, and the library only has to exist.
namespace {
[[maybe_unused]] const int oldnamesLibrary = 0;
}
