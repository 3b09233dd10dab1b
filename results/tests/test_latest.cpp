// The index of --latest against a plain map of the keys' texts, also when
// keys share a hash: a hash made to collide drives the text fallback.
#include <gtest/gtest.h>

#include <map>
#include <random>
#include <string>
#include <vector>

#include "results/latest.h"

namespace {

using results::LatestIndex;

// Hashes that many keys share (three, or one), with checks that tell them
// apart, as the index needs.
std::uint64_t Colliding(std::string_view key, std::uint64_t seed) {
    const std::uint64_t h = LatestIndex::defaultHash(key, seed);
    return seed ? h : h % 3;
}

std::uint64_t Constant(std::string_view key, std::uint64_t seed) {
    return seed ? LatestIndex::defaultHash(key, seed) : 42;
}

void Agrees(LatestIndex::Hash hash, const std::vector<std::string>& keys) {
    LatestIndex index(hash);
    std::map<std::string, std::uint64_t> last;
    for (std::uint64_t i = 0; i < keys.size(); ++i) {
        index.add(keys[i], i);
        last[keys[i]] = i;
    }
    for (std::uint64_t i = 0; i < keys.size(); ++i)
        EXPECT_EQ(index.isLast(keys[i], i), last[keys[i]] == i) << "record " << i << " «" << keys[i] << "»";
    EXPECT_FALSE(index.isLast("never seen", 0));
    EXPECT_FALSE(index.isLast(keys[0], keys.size()));  // a record after the first pass
}

TEST(LatestIndex, LastOfEachKeyWhateverTheHashes) {
    std::mt19937 random(7);
    std::vector<std::string> keys;
    for (int i = 0; i < 20000; ++i) {
        std::string k = "Фамилия" + std::to_string(random() % 3000);
        k += '\0';
        k += random() % 2 ? "Пётр" : "Анна";
        k += '\0';
        k += "Тест" + std::to_string(random() % 5);
        keys.push_back(k);
    }
    for (LatestIndex::Hash hash : {&LatestIndex::defaultHash, &Colliding, &Constant}) {
        SCOPED_TRACE(hash == &Constant ? "constant" : hash == &Colliding ? "colliding" : "default");
        Agrees(hash, keys);
    }
}

// The key that held a shared slot before another key came keeps it, also
// when it never comes again; one that comes again is told by its text.
TEST(LatestIndex, KeyThatHeldTheSlot) {
    Agrees(&Constant, {"a", "a", "b", "a", "c", "b"});
    Agrees(&Constant, {"a", "b", "b", "c"});
    Agrees(&Constant, {"a"});
}

}  // namespace
