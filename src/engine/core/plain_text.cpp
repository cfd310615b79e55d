/*
 * Walks text one UTF-8 character at a time to find what could break a line or change its reading
 * order. Both public functions use the same decoder and the same two tests, so they agree on what
 * counts as plain. One writes each find out as an escape and goes on, while the other stops at the
 * first and describes it.
 */
#include "engine/core/plain_text.h"

#include <cstdint>
#include <cstdio>

namespace bt {
namespace {

// One character of `text` from byte `at`: its code point and length, or length 0 when the bytes
// there are not UTF-8 (overlong forms, surrogates and values past U+10FFFF included).
struct Decoded {
    std::uint32_t code = 0;
    // Failure shows only here: code 0 with length 1 is a valid NUL character.
    std::size_t length = 0;
};

// The caller must keep at below the size of the text, as the first byte is read unchecked.
Decoded decode(std::string_view text, std::size_t at) {
    // Without the cast a byte above 0x7F could turn negative where char is signed.
    const auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
    const unsigned char lead = byte(at);
    if (lead < 0x80) return {lead, 1};
    std::size_t length = 0;
    // The smallest code point that needs the chosen length. The bytes C0 80 decode to 0, below
    // 0x80, and are refused as overlong.
    std::uint32_t code = 0, least = 0;
    if ((lead & 0xE0) == 0xC0) length = 2, code = lead & 0x1F, least = 0x80;
    else if ((lead & 0xF0) == 0xE0) length = 3, code = lead & 0x0F, least = 0x800;
    else if ((lead & 0xF8) == 0xF0) length = 4, code = lead & 0x07, least = 0x10000;
    else return {};
    // A character cut off by the end of the text is refused before its missing bytes are read.
    if (at + length > text.size()) return {};
    for (std::size_t i = 1; i < length; ++i) {
        if ((byte(at + i) & 0xC0) != 0x80) return {};
        // Each following byte adds six bits: E2 82 AC goes from 0x2 to 0x82 to 0x20AC.
        code = (code << 6) | (byte(at + i) & 0x3F);
    }
    if (code < least || code > 0x10FFFF || (code >= 0xD800 && code <= 0xDFFF)) return {};
    return {code, length};
}

// Marks that change the order text is shown in, so a line can read other than it is stored.
bool is_bidirectional(std::uint32_t c) {
    return c == 0x061C || c == 0x200E || c == 0x200F || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069);
}

bool is_control(std::uint32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

std::string hex(const char* format, std::uint32_t value) {
    char out[16];
    std::snprintf(out, sizeof out, format, static_cast<unsigned>(value));
    return out;
}

}  // namespace

std::string escape_controls(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (std::size_t at = 0; at < text.size();) {
        const Decoded d = decode(text, at);
        if (d.length == 0) {
            // Only one byte is passed over, so a good character after a broken one survives: E2 41
            // becomes \xe2 and then A.
            out += hex("\\x%02x", static_cast<unsigned char>(text[at]));
            ++at;
            continue;
        }
        if (d.code == '\n') out += "\\n";
        else if (d.code == '\r') out += "\\r";
        else if (d.code == '\t') out += "\\t";
        else if (d.code < 0x20 || d.code == 0x7F) out += hex("\\x%02x", d.code);
        else if (is_control(d.code) || is_bidirectional(d.code)) out += hex("\\u{%04X}", d.code);
        else out.append(text.substr(at, d.length));
        at += d.length;
    }
    return out;
}

bool is_plain_text(std::string_view text, std::string& why) {
    for (std::size_t at = 0; at < text.size();) {
        const Decoded d = decode(text, at);
        if (d.length == 0) {
            // The position counts bytes, not characters, and why is left untouched when the text
            // passes.
            why = "a byte that is not UTF-8 at byte " + std::to_string(at);
            return false;
        }
        // Tabs and line breaks are refused as well, since they are control characters.
        if (is_control(d.code) || is_bidirectional(d.code)) {
            why = std::string(is_control(d.code) ? "a control character " : "a bidirectional mark ") +
                  hex("U+%04X", d.code) + " at byte " + std::to_string(at);
            return false;
        }
        at += d.length;
    }
    return true;
}

}  // namespace bt
