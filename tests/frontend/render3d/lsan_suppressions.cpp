// Leaks that belong to the system's libraries (the session bus SDL opens, Mesa's driver),
// not to the game: the leak checker of the sanitizer build skips them.
extern "C" const char* __lsan_default_suppressions();
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libdbus-1.so\n"
           "leak:_dri.so\n"
           "leak:libgallium\n"
           "leak:libGLX_mesa\n"
           "leak:libEGL_mesa\n"
           "leak:libLLVM\n";
}
