// The advert window tests open the game's window: as for tests/frontend, Mesa's GL driver and
// SDL's D-Bus connection keep allocations in libraries unloaded by the end of the process, which
// LeakSanitizer can neither name nor suppress, so this binary runs without the leak check.
extern "C" __attribute__((used)) const char* __lsan_default_options() { return "detect_leaks=0"; }
