// Mesa's GL driver and SDL's D-Bus connection keep small allocations to the end of the
// process, in libraries unloaded by then, which LeakSanitizer can neither name nor suppress;
// the display tests run with ASan and UBSan but without the leak check.
extern "C" __attribute__((used)) const char* __lsan_default_options() { return "detect_leaks=0"; }
