// Which record is the last of its key (surname, first name, test), for
// --latest over logs of any number of students: 16 bytes a key, whatever
// the length of the names.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace results {

class LatestIndex {
public:
    // A key's two hashes: which slot it takes, and a check that tells two
    // keys of one slot apart.
    using Hash = std::uint64_t (*)(std::string_view key, std::uint64_t seed);
    explicit LatestIndex(Hash hash = defaultHash) : hash_(hash) {}

    // Records are told in order; ordinal is the record's place in that order,
    // below 2^40 (std::length_error beyond).
    void add(std::string_view key, std::uint64_t ordinal);
    bool isLast(std::string_view key, std::uint64_t ordinal) const;

    static std::uint64_t defaultHash(std::string_view key, std::uint64_t seed);

private:
    // hash 0 and packed 0 is an empty slot; packed holds the ordinal + 1 in
    // the low 40 bits and the check in the high 24.
    struct Slot {
        std::uint64_t hash = 0, packed = 0;
    };
    // The slots are split by the hash's top bits into tables that grow one
    // at a time, so growing never holds twice the memory of the whole.
    static constexpr int kTableBits = 8;
    struct Table {
        std::vector<Slot> entries;
        std::size_t used = 0;
    };

    Slot* find(Table& t, std::uint64_t hash) const;
    const Slot* find(const Table& t, std::uint64_t hash) const;
    void grow(Table& t);

    Hash hash_;
    Table tables_[1 << kTableBits];
    // Hashes that two keys with different checks met at. Every key that
    // comes to such a hash after the meeting is kept by its text.
    std::unordered_set<std::uint64_t> shared_;
    std::unordered_map<std::string, std::uint64_t> byText_;
};

}  // namespace results
