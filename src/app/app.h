// The barktown program: command line in, exit status out.
//   0  ran (a scenario: every expectation held; the monkey: every invariant held)
//   1  a scenario expectation failed, or an invariant the monkey checks broke
//   2  bad command line, content files that are refused, or a script that cannot be read or run
//   3  the data folder or the settings store cannot be used
//   4  the window, its GL context or a screenshot could not be made
#pragma once

#include <ostream>
#include <string>
#include <vector>

namespace bt {

int run_app(const std::vector<std::string>& args, std::ostream& out, std::ostream& err);

}  // namespace bt
