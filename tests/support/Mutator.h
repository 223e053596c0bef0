#pragma once
// A small, seeded mutator for the fuzz tests of the game's outside inputs. No coverage feedback:
// each case is a corpus entry with one to a few stacked edits (bit flips, byte inserts and
// deletes, spliced tokens, repeated or dropped lines, cross-over with another entry). The same
// seed gives the same cases on every machine and run, so a failing case can be replayed by its
// iteration number.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

namespace fuzz {

/// Tokens that break parsers of text formats: separators, quotes, brackets, odd numbers, odd
/// line ends and NUL bytes.
inline std::vector<std::string> CommonTokens() {
    return {"REPEAT ",
            ",",
            ".",
            ";",
            ":",
            "{",
            "}",
            "[",
            "]",
            "\"",
            "\\",
            "-",
            "+",
            "e",
            " ",
            "\t",
            "#",
            "nan",
            "NaN",
            "inf",
            "-inf",
            "1e39",
            "-1e39",
            "1e-50",
            "3.4028235e38",
            "1e308",
            "0",
            "-0",
            "0.5",
            "2147483647",
            "2147483648",
            "-2147483649",
            "9223372036854775807",
            "9223372036854775808",
            "99999999999999999999999",
            "true",
            "null",
            "\n",
            "\n\n",
            "\r\n",
            "\r",
            std::string(1, '\0'),
            "\xC3\x28",
            "\xEF\xBB\xBF"};
}

class Mutator final {
  public:
    explicit Mutator(std::uint64_t seed, std::vector<std::string> tokens = CommonTokens(),
                     std::size_t maxSize = 4096)
        : state_(seed), tokens_(std::move(tokens)), maxSize_(maxSize) {}

    /// splitmix64: small, fast and well mixed.
    std::uint64_t Next() {
        std::uint64_t z = (state_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    /// A whole number in [0, n); 0 when n is 0.
    std::size_t Below(std::size_t n) { return n == 0 ? 0 : static_cast<std::size_t>(Next() % n); }
    bool OneIn(std::size_t n) { return Below(n) == 0; }
    const std::string& Token() { return tokens_[Below(tokens_.size())]; }

    /// A text case: `input` with one edit, or now and then a few; `corpus` feeds the
    /// cross-over edit.
    std::string Mutate(std::string input, std::span<const std::string> corpus) {
        const std::size_t edits = OneIn(2) ? 1 : 2 + Below(3);
        for (std::size_t i = 0; i < edits; ++i)
            EditText(input, corpus);
        if (input.size() > maxSize_)
            input.resize(maxSize_);
        return input;
    }

    /// A binary case that keeps the layout of `input` mostly in place: bit flips, overwritten
    /// bytes and words, a zeroed or repeated block, now and then a cut or a grown tail.
    std::string MutateBinary(std::string input) {
        const std::size_t edits = 1 + Below(3);
        for (std::size_t i = 0; i < edits && !input.empty(); ++i)
            EditBinary(input);
        return input;
    }

  private:
    void EditText(std::string& s, std::span<const std::string> corpus) {
        const std::size_t at = Below(s.size() + 1);
        switch (Below(10)) {
            case 0:
                if (!s.empty())
                    s[Below(s.size())] ^= static_cast<char>(1u << Below(8));
                break;
            case 1:
                s.insert(at, 1, static_cast<char>(Below(256)));
                break;
            case 2:
                if (!s.empty())
                    s.erase(Below(s.size()), 1 + Below(8));
                break;
            case 3:
            case 4:
                s.insert(at, Token());
                break;
            case 5: {  // a token in place of a run of bytes (often a number)
                if (s.empty())
                    break;
                const std::size_t from = Below(s.size());
                s.replace(from, 1 + Below(6), Token());
                break;
            }
            case 6: {  // a line repeated or dropped
                const auto [begin, end] = LineAround(s, at);
                if (OneIn(2))
                    s.insert(end, s.substr(begin, end - begin));
                else
                    s.erase(begin, end - begin);
                break;
            }
            case 7: {  // a piece of the case itself, copied elsewhere
                if (s.empty())
                    break;
                const std::size_t from = Below(s.size());
                s.insert(at, s.substr(from, 1 + Below(32)));
                break;
            }
            case 8: {  // cross-over: a piece of another corpus entry
                if (corpus.empty())
                    break;
                const std::string& other = corpus[Below(corpus.size())];
                if (other.empty())
                    break;
                const std::size_t from = Below(other.size());
                s.insert(at, other.substr(from, 1 + Below(64)));
                break;
            }
            default:
                if (!s.empty())
                    s.resize(Below(s.size()));
                break;
        }
    }

    void EditBinary(std::string& s) {
        const std::size_t at = Below(s.size());
        switch (Below(8)) {
            case 0:
            case 1:
            case 2:
                s[at] ^= static_cast<char>(1u << Below(8));
                break;
            case 3:
                s[at] = static_cast<char>(OneIn(2) ? 0xFF * Below(2) : Below(256));
                break;
            case 4: {  // a word of 0xFF or 0x00 bytes (sizes, counts, page numbers)
                const char fill = OneIn(2) ? '\xFF' : '\0';
                for (std::size_t i = at; i < std::min(s.size(), at + 4); ++i)
                    s[i] = fill;
                break;
            }
            case 5: {  // a block zeroed
                const std::size_t n = std::min(s.size() - at, 1 + Below(512));
                std::fill_n(s.begin() + static_cast<std::ptrdiff_t>(at), n, '\0');
                break;
            }
            case 6:
                s.resize(at);
                break;
            default:
                s.append(s.substr(at, 1 + Below(4096)));
                break;
        }
    }

    static std::pair<std::size_t, std::size_t> LineAround(const std::string& s, std::size_t at) {
        std::size_t begin = at == 0 ? 0 : s.rfind('\n', at - 1);
        begin = begin == std::string::npos ? 0 : begin + (at == 0 ? 0 : 1);
        std::size_t end = s.find('\n', at);
        end = end == std::string::npos ? s.size() : end + 1;
        return {std::min(begin, end), end};
    }

    std::uint64_t state_;
    std::vector<std::string> tokens_;
    std::size_t maxSize_;
};

/// The cases a fuzz test runs: the seeds first, then mutants of the seeds and of the earlier
/// mutants the test chose to Keep() (a pool of limited size, so edits pile up over the run
/// among the cases worth building on, typically those the input's reader took).
class CaseStream final {
  public:
    CaseStream(Mutator& mutator, std::vector<std::string> seeds, std::size_t poolSize = 64)
        : mutator_(mutator), seeds_(std::move(seeds)), pool_(seeds_), poolSize_(poolSize) {}

    std::string Next() {
        if (index_ < seeds_.size())
            return seeds_[index_++];
        std::string base = pool_[mutator_.Below(pool_.size())];
        last_ = mutator_.Mutate(std::move(base), seeds_);
        return last_;
    }

    /// Adds the case Next() returned last to the pool that later cases are made from.
    void Keep() {
        if (pool_.size() < poolSize_)
            pool_.push_back(last_);
        else
            pool_[mutator_.Below(pool_.size())] = last_;
    }

  private:
    Mutator& mutator_;
    std::vector<std::string> seeds_;
    std::vector<std::string> pool_;
    std::size_t poolSize_;
    std::size_t index_ = 0;
    std::string last_;
};

}  // namespace fuzz
