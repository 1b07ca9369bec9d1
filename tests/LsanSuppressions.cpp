// Linked into every test in the sanitizer build: leaks inside system libraries that the leak
// checker reports at exit and that no code of ours can free (fontconfig's caches, filled when
// Qt first lays out text).
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\n";
}
