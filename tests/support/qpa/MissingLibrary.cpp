// A library that the unloadable platform plug-in needs and the loader
// never finds: it is built away from every folder the loader searches.
extern "C" int kit_missing_library_entry() {
    return 1;
}
