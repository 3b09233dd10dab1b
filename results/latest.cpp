#include "results/latest.h"

#include <QHashFunctions>
#include <stdexcept>

namespace results {

namespace {

constexpr int kOrdinalBits = 40;
constexpr std::uint64_t kOrdinalMask = (std::uint64_t(1) << kOrdinalBits) - 1;
constexpr std::uint64_t kCheckSeed = 0x9E3779B97F4A7C15ull;

std::uint64_t ordinalOf(std::uint64_t packed) {
    return (packed & kOrdinalMask) - 1;
}
std::uint64_t checkOf(std::uint64_t packed) {
    return packed >> kOrdinalBits;
}
std::uint64_t pack(std::uint64_t check, std::uint64_t ordinal) {
    return check << kOrdinalBits | (ordinal + 1);
}

}  // namespace

std::uint64_t LatestIndex::defaultHash(std::string_view key, std::uint64_t seed) {
    return qHashBits(key.data(), key.size(), static_cast<size_t>(seed ^ 0x51EDC0DEull));
}

const LatestIndex::Slot* LatestIndex::find(const Table& t, std::uint64_t hash) const {
    if (t.entries.empty()) return nullptr;
    const std::size_t mask = t.entries.size() - 1;
    for (std::size_t i = hash & mask;; i = (i + 1) & mask) {
        const Slot& s = t.entries[i];
        if (s.packed == 0 || s.hash == hash) return &s;
    }
}

LatestIndex::Slot* LatestIndex::find(Table& t, std::uint64_t hash) const {
    return const_cast<Slot*>(find(static_cast<const Table&>(t), hash));
}

void LatestIndex::grow(Table& t) {
    std::vector<Slot> old;
    old.swap(t.entries);
    t.entries.assign(old.empty() ? 16 : old.size() * 2, Slot{});
    for (const Slot& s : old)
        if (s.packed) *find(t, s.hash) = s;
}

void LatestIndex::add(std::string_view key, std::uint64_t ordinal) {
    if (ordinal >= kOrdinalMask) throw std::length_error("more than 2^40 records");
    const std::uint64_t hash = hash_(key, 0);
    if (!shared_.empty() && shared_.count(hash)) {
        byText_[std::string(key)] = ordinal;
        return;
    }
    const std::uint64_t check = hash_(key, kCheckSeed) >> kOrdinalBits;
    Table& t = tables_[hash >> (64 - kTableBits)];
    // Linear probing stays short up to four fifths full.
    if ((t.used + 1) * 5 > t.entries.size() * 4) grow(t);
    Slot* s = find(t, hash);
    if (s->packed == 0) {
        *s = Slot{hash, pack(check, ordinal)};
        ++t.used;
    } else if (checkOf(s->packed) == check) {
        s->packed = pack(check, ordinal);
    } else {
        // Another key has this hash: it keeps the slot with what it has had
        // so far, and both are told apart by their texts from now on.
        shared_.insert(hash);
        byText_[std::string(key)] = ordinal;
    }
}

bool LatestIndex::isLast(std::string_view key, std::uint64_t ordinal) const {
    const std::uint64_t hash = hash_(key, 0);
    if (!shared_.empty() && shared_.count(hash)) {
        // A key seen since the meeting is there by its text; the one that
        // held the slot before and was not seen since is in the slot.
        if (auto it = byText_.find(std::string(key)); it != byText_.end()) return it->second == ordinal;
    }
    const Slot* s = find(tables_[hash >> (64 - kTableBits)], hash);
    if (!s || s->packed == 0) return false;
    const std::uint64_t check = hash_(key, kCheckSeed) >> kOrdinalBits;
    return checkOf(s->packed) == check && ordinalOf(s->packed) == ordinal;
}

}  // namespace results
