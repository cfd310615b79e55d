// Text that came from outside the game (content, scripts, an SDK, an address) as the log and
// the loaders see it: what of it could break a line or turn the way it reads.
#pragma once

#include <string>
#include <string_view>

namespace bt {

// The text with every control character written out, so it stays on one line and reads as
// stored: a newline is "\n", a tab "\t", a return "\r", other C0 bytes and DEL "\xHH", the C1
// controls and the bidirectional marks, embeddings, overrides and isolates "\u{HHHH}", and a
// byte that is not UTF-8 "\xHH". Everything else passes unchanged.
std::string escape_controls(std::string_view text);

// True when the text is UTF-8 with none of the characters escape_controls writes out; false
// with what is wrong in `why` ("a control character U+000A at byte 3").
bool is_plain_text(std::string_view text, std::string& why);

}  // namespace bt
