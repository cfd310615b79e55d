/*
 * Passes the arguments after the program name to run_app.
 */
#include <iostream>

#include "app/app.h"

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    return bt::run_app(args, std::cout, std::cerr);
}
