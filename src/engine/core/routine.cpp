/*
 * Advances a coroutine by one step and logs an exception that escapes it, so a failed routine ends
 * like a finished one and its caller sees no throw.
 */
#include "engine/core/routine.h"

#include <exception>

#include "engine/core/log.h"

namespace bt {

void Routine::promise_type::unhandled_exception() {
    try {
        throw;
    } catch (const std::exception& e) {
        log("Routine ended by an exception: ", e.what());
    } catch (...) {
        log("Routine ended by an unknown exception");
    }
}

WaitRequest Routine::resume() {
    if (done()) return {};
    // Cleared so that a suspension which sets no request reads as None instead of repeating the
    // previous wait.
    handle_.promise().wait = {};
    handle_.resume();
    return handle_.done() ? WaitRequest{} : handle_.promise().wait;
}

}  // namespace bt
