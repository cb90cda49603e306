// Feeds the library or the save reader with damaged copies of good files for a while:
//
//     fuzz library|save SECONDS [SEED] [FILE...]
//
// The files are the first inputs; without them the shipped art, or a save file, is used. All that
// it writes goes into a new folder under TMPDIR, which it names first, so that a crash or a kill
// leaves nothing elsewhere. The input under way is kept there as fuzz-current.svg (or .txt), so
// that it is left behind by a crash, and an alarm ends an input that hangs. An input that is
// refused with a message not seen before is kept to be damaged further, and is written beside it
// as fuzz-found-N. The folder stays only if it holds something.
#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstdio>
#include <iostream>
#include <limits>
#include <optional>
#include <random>
#include <set>
#include <stdexcept>
#include <vector>

#include "fuzz/inputs.h"
#include "lab/whole_number.h"
#include "platform/base/files.h"
#include "platform/store/files.h"

namespace {

constexpr unsigned SECONDS_TO_HANG = 20;
constexpr std::size_t MOST_KEPT = 400;
/// The most that is read of a FILE: all that the game reads of a save. The library sets no bound
/// of its own, but none of the shipped art comes near it, and the inputs kept from one stay within
/// memory.
constexpr std::size_t MOST_FILE_BYTES = korvath::store::files::MOST_SAVE_BYTES;

const std::vector<std::string> svg_words = {"<g id='a'>",
                                            "<g id='_p'>",
                                            "</g>",
                                            "<use xlink:href='#a'/>",
                                            "<use href='#_p' x='1e308'/>",
                                            " data-frames='",
                                            " data-show='1-3 ",
                                            " data-x='1:5 3:",
                                            " data-at='2:stop'",
                                            " transform='matrix(",
                                            " transform='rotate(",
                                            " scale(0 ",
                                            " d='M0 0",
                                            "L1e308",
                                            "c-1",
                                            "z",
                                            "A1 1 0 1 1",
                                            " nan",
                                            " inf",
                                            "-0",
                                            "\"",
                                            "'",
                                            "%",
                                            "url(#",
                                            "<linearGradient id='g'>",
                                            "</linearGradient>",
                                            "<stop offset='",
                                            " fill='url(#g)'",
                                            " clip-path='url(#c)'",
                                            "<clipPath id='c'>",
                                            "</clipPath>",
                                            " mask='url(#m)'",
                                            "<mask id='m'>",
                                            " style='",
                                            ";",
                                            " stroke-width='",
                                            " opacity='",
                                            " display='none'",
                                            " inkscape:label='",
                                            "<text>",
                                            "</text>",
                                            "<defs>",
                                            "</defs>",
                                            "99999999",
                                            "0",
                                            ".",
                                            "e",
                                            " ",
                                            "<circle r='",
                                            "<rect width='",
                                            " height='",
                                            "<ellipse rx='",
                                            "<polygon points='",
                                            "<!--",
                                            "-->",
                                            "<![CDATA[",
                                            "&amp;"};
const std::vector<std::string> save_words = {"=",
                                             "%",
                                             "%4",
                                             "%ZZ",
                                             "%00",
                                             "\n",
                                             "\r",
                                             std::string(1, '\0'),
                                             "l0rank",
                                             "-1",
                                             "unlocked",
                                             "\xff",
                                             "l9status=unlocked\n",
                                             "ap3=",
                                             "99999999999999999999",
                                             " "};

class damager {
public:
    damager(std::uint64_t seed, const std::vector<std::string>& words)
        : m_chance(seed), m_words(words) {}

    std::string damaged(std::string text) {
        for (int count = between(1, 8); count > 0; --count) damage(text);
        return text;
    }

private:
    void damage(std::string& text) {
        const std::size_t at = text.empty() ? 0 : between(0, text.size() - 1);
        const std::size_t length = between(1, 40);
        switch (between(0, 5)) {
            case 0:
                if (!text.empty()) text[at] = static_cast<char>(between(0, 255));
                break;
            case 1: text.erase(at, length); break;
            case 2: text.insert(at, text.substr(between(0, text.size()), length)); break;
            case 3:
            case 4: text.insert(at, m_words[between(0, m_words.size() - 1)]); break;
            default: text.resize(at); break;
        }
    }

    std::size_t between(std::size_t lowest, std::size_t highest) {
        return lowest + m_chance() % (highest - lowest + 1);
    }

    std::mt19937_64 m_chance;
    const std::vector<std::string>& m_words;
};

/// An argument that cannot be used, named with what was wanted instead.
struct refused_argument : std::runtime_error {
    using std::runtime_error::runtime_error;
};

/// The whole argument as a number of the type from `lowest` to `highest`, read as the lab reads
/// its own.
template <class T>
T whole_number(const std::string& name, std::string_view text, T lowest, T highest) {
    const auto value = korvath::lab::whole_number(text, lowest, highest);
    if (!value) {
        throw refused_argument(name + " \"" + std::string(text) + "\" is not " +
                               korvath::lab::whole_number_wanted(lowest, highest));
    }
    return *value;
}

/// The whole of a file that can be read, whatever it is: a pipe or a device is read to its end, but
/// never further than one byte past `most`, which tells one of `most` bytes from a longer one, so
/// that an endless one such as /dev/zero costs no more. Nothing if it cannot be opened or read, as
/// a folder cannot.
std::optional<std::string> whole_of(const char* path, std::size_t most) {
    const int file = open(path, O_RDONLY | O_CLOEXEC);
    if (file < 0) return std::nullopt;
    std::string content;
    char buffer[1 << 16];
    while (content.size() <= most) {
        const ssize_t got = read(file, buffer, std::min(sizeof buffer, most + 1 - content.size()));
        if (got == 0) break;
        if (got < 0 && errno == EINTR) continue;
        if (got < 0) {
            close(file);
            return std::nullopt;
        }
        content.append(buffer, static_cast<std::size_t>(got));
    }
    close(file);
    return content;
}

std::vector<std::string> first_inputs(bool library, int argc, char** argv) {
    std::vector<std::string> inputs;
    for (int i = 4; i < argc; ++i) {
        const std::string path = argv[i];
        auto input = whole_of(path.c_str(), MOST_FILE_BYTES);
        if (!input) throw refused_argument("FILE " + path + " cannot be read");
        if (input->size() > MOST_FILE_BYTES) {
            throw refused_argument("FILE " + path + " has more than the " +
                                   std::to_string(MOST_FILE_BYTES) + " bytes that are read of one");
        }
        inputs.push_back(*std::move(input));
    }
    if (!inputs.empty()) return inputs;
    if (!library) return {"l0rank=3\nl0status=unlocked\nl1rank=-1\nl1status=unlocked\n0ach=1\n"};
    for (const auto& entry :
         std::filesystem::directory_iterator(KORVATH_SOURCE_DIR "/assets/art")) {
        // The small files: a large one costs much and teaches little more.
        if (entry.path().extension() == ".svg" && entry.file_size() < 20000) {
            inputs.push_back(korvath::read_file(entry.path()).value_or(""));
        }
    }
    return inputs;
}

/// The message without its place, its numbers and what it quotes, which tell where rather than
/// what.
std::string kind_of(const std::string& message) {
    std::string kind;
    bool quoted = false;
    for (const char c : message.substr(message.find(':') + 1)) {
        if (c == '\'') quoted = !quoted;
        const bool digit = c >= '0' && c <= '9';
        if (quoted || (digit && kind.ends_with('#'))) continue;
        kind += digit ? '#' : c;
    }
    return kind;
}

/// The folder of the run, or nothing once it has said why there is none: a TMPDIR that cannot take
/// it is named with what is wrong, in a line.
std::optional<std::filesystem::path> folder_of_the_run() {
    try {
        return test::fresh_folder("korvath-fuzz-");
    } catch (const std::runtime_error& fault) {
        std::cerr << "fuzz: " << fault.what() << '\n';
        return std::nullopt;
    }
}

/// What the run is told to do.
struct arguments {
    bool library = false;
    std::chrono::seconds length{};
    std::uint64_t seed = 1;
    std::vector<std::string> inputs;
};

arguments arguments_of(int argc, char** argv) {
    arguments given;
    given.library = std::string_view(argv[1]) == "library";
    given.length =
        std::chrono::seconds(whole_number("SECONDS", argv[2], 0, std::numeric_limits<int>::max()));
    if (argc > 3) {
        given.seed = whole_number("SEED", argv[3], std::uint64_t{0},
                                  std::numeric_limits<std::uint64_t>::max());
    }
    given.inputs = first_inputs(given.library, argc, argv);
    return given;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string kind = argc > 2 ? argv[1] : "";
    if (kind != "library" && kind != "save") {
        std::cerr << "usage: fuzz library|save SECONDS [SEED] [FILE...]\n";
        return 2;
    }
    arguments given;
    try {
        given = arguments_of(argc, argv);
    } catch (const refused_argument& refusal) {
        std::cerr << "fuzz: " << refusal.what() << '\n';
        return 2;
    }
    const bool library = given.library;
    const auto end = std::chrono::steady_clock::now() + given.length;
    damager damage(given.seed, library ? svg_words : save_words);
    std::vector<std::string> inputs = std::move(given.inputs);
    const auto folder = folder_of_the_run();
    if (!folder) return 1;
    const std::filesystem::path& findings = *folder;
    const std::filesystem::path current =
        findings / (library ? "fuzz-current.svg" : "fuzz-current.txt");
    // Where each input is read from: in the folder of the run, so that a kill leaves it there too.
    const std::filesystem::path scratch = findings / "scratch";
    std::cout << "a crash or a hang leaves its input as " << current.string() << std::endl;
    // The save reader names every damaged file on the standard error.
    if (!library) std::freopen("/dev/null", "w", stderr);

    std::set<std::string> seen;
    long runs = 0;
    std::mt19937_64 pick(runs);
    for (; std::chrono::steady_clock::now() < end; ++runs) {
        const std::string input = damage.damaged(inputs[pick() % inputs.size()]);
        fuzz::write(current, input);
        alarm(SECONDS_TO_HANG);
        if (!library) {
            fuzz::save_input(input, scratch);
            continue;
        }
        const std::string fault = fuzz::library_input(input, scratch);
        if (!fault.empty() && seen.insert(kind_of(fault)).second) {
            std::cout << fault << '\n';
            fuzz::write(findings / ("fuzz-found-" + std::to_string(seen.size()) + ".svg"), input);
            if (inputs.size() < MOST_KEPT) inputs.push_back(input);
        }
    }
    alarm(0);
    std::filesystem::remove_all(scratch);
    std::filesystem::remove(current);
    std::cout << runs << " inputs, " << seen.size() << " kinds of refusal, none harmful\n";
    if (std::filesystem::is_empty(findings)) {
        std::filesystem::remove(findings);
    } else {
        std::cout << "the inputs that showed them are in " << findings.string() << '\n';
    }
}
