/*
 * Turns a table's entries into text and back, keeping no state between calls. Escaping leaves no
 * raw `=` or line break inside a key or value, so parsing can cut at line breaks first, then at
 * `=`, and only then decode each side. A line that fails to decode adds nothing, while the lines
 * around it still count.
 */
#include "platform/store/lines.h"

#include <algorithm>
#include <charconv>
#include <optional>

namespace korvath::store::lines {
namespace {

/// Some editors begin a file with it when they save it as UTF-8.
constexpr std::string_view BYTE_ORDER_MARK = "\xEF\xBB\xBF";

bool is_plain(char c) {
    return c >= ' ' && c <= '~';
}

/// Whatever could be mistaken for the file's own punctuation, or for damage, is written as %XX.
std::string escaped(std::string_view text) {
    constexpr std::string_view DIGITS = "0123456789ABCDEF";
    std::string result;
    // Unsigned, so that a byte such as 0xC3 indexes DIGITS with 12 and 3, giving `%C3`, never with
    // a negative number.
    for (const unsigned char c : text) {
        if (is_plain(c) && c != '=' && c != '%') {
            result += c;
        } else {
            result += {'%', DIGITS[c / 16], DIGITS[c % 16]};
        }
    }
    return result;
}

std::optional<std::string> unescaped(std::string_view text) {
    std::string result;
    for (std::size_t i = 0; i < text.size(); ++i) {
        if (!is_plain(text[i]) || text[i] == '=') return std::nullopt;
        unsigned char c = text[i];
        if (c == '%') {
            const auto code = text.substr(i + 1, 2);
            // Both digits must be consumed: `%4` at the end, or `%4G`, stops after one and is
            // refused.
            if (std::from_chars(code.begin(), code.end(), c, 16).ptr - code.begin() != 2) {
                return std::nullopt;
            }
            i += 2;
        }
        result += c;
    }
    return result;
}

bool parse_line(std::string_view line, entries& into) {
    if (line.ends_with('\r')) line.remove_suffix(1);
    if (line.empty()) return true;
    const auto equals = line.find('=');
    if (equals == line.npos) return false;
    const auto key = unescaped(line.substr(0, equals));
    const auto value = unescaped(line.substr(equals + 1));
    // A repeated key keeps its last readable value.
    if (key && value) into[*key] = *value;
    return key && value;
}

}  // namespace

bool parse(std::string_view text, entries& into) {
    if (text.starts_with(BYTE_ORDER_MARK)) text.remove_prefix(BYTE_ORDER_MARK.size());
    bool intact = true;
    while (!text.empty()) {
        const auto end = std::min(text.find('\n'), text.size());
        intact &= parse_line(text.substr(0, end), into);
        // Without a final line break `end` is already the size, and removing one more would be
        // undefined.
        text.remove_prefix(std::min(end + 1, text.size()));
    }
    return intact;
}

std::string serialized(const entries& all) {
    std::string text;
    for (const auto& [key, value] : all) text += escaped(key) + '=' + escaped(value) + '\n';
    return text;
}

}  // namespace korvath::store::lines
