#pragma once

#include <QByteArray>

#include <cstdint>
#include <functional>
#include <random>

namespace pixmoor::test {

// One part of a long run of damaged copies: copy i goes to part i % count. The parts of a run
// are separate tests, so they run side by side and together check every copy.
struct FuzzShard {
    int index = 0;
    int count = 1;
};

// Hands `check` every truncation of `seed` and then `mutations` damaged copies of it (bytes
// overwritten, set to boundary values, removed or inserted), from a fixed random seed so a
// failure repeats; with `shard`, only the copies of that part.
inline void ForEachDamagedCopy(const QByteArray& seed, int mutations,
                               const std::function<void(const QByteArray&)>& check,
                               FuzzShard shard = {}) {
    qsizetype copy = 0;
    auto mine = [&] { return copy++ % shard.count == shard.index; };
    for (qsizetype n = 0; n <= seed.size(); ++n)
        if (mine())
            check(seed.left(n));
    std::mt19937 random(20240611);
    const char boundary[] = {'\0', '\x01', '\x7F', '\x80', '\xFF', '\r', '\n', ' ', '0', '9'};
    for (int i = 0; i < mutations; ++i) {
        QByteArray data = seed;
        const int edits = 1 + int(random() % 4);
        for (int e = 0; e < edits && !data.isEmpty(); ++e) {
            const qsizetype at = qsizetype(random() % std::uint32_t(data.size()));
            switch (random() % 4) {
                case 0: data[at] = char(random()); break;
                case 1: data[at] = boundary[random() % sizeof boundary]; break;
                case 2: data.remove(at, 1 + qsizetype(random() % 8)); break;
                default: data.insert(at, QByteArray(1 + int(random() % 8), char(random()))); break;
            }
        }
        if (mine())
            check(data);
    }
}

}  // namespace pixmoor::test
