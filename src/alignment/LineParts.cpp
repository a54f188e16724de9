/*
 * Cuts a job into stretches or takes a list of tasks, and runs them on threads with the calling
 * thread taking the last one. An exception is caught where it is thrown and stored in a slot of
 * its own; only after the joins are the slots read, in order, and the first one filled is raised
 * again.
 */
#include "alignment/LineParts.h"

#include <algorithm>
#include <exception>
#include <system_error>
#include <thread>

namespace {

// Letters a stretch of lines is worth a thread for.
constexpr qint64 WeightPerPart = 1 << 20;
constexpr int MostParts = 8;

struct Part {
    int first = 0;
    int end = 0;
    std::exception_ptr failure;
};

} // namespace

void runInParts(const std::vector<qsizetype>& weights,
                const std::function<void(int first, int end)>& work) {
    qint64 total = 0;
    for (qsizetype n : weights) total += n;
    const int cores = int(std::max(1u, std::thread::hardware_concurrency()));
    // The total is rounded down, so 5.9 times WeightPerPart gives 5 stretches on eight cores; a
    // small or empty job still gives one, so parts.back() exists.
    const int count = int(std::clamp<qint64>(total / WeightPerPart, 1, std::min(cores, MostParts)));
    std::vector<Part> parts;
    const int lines = int(weights.size());
    int line = 0;
    qint64 done = 0;
    for (int k = 1; k <= count; ++k) {
        Part p;
        p.first = line;
        // A stretch ends with the line that reaches its share: weights 3, 1, 4 in two stretches
        // have a first limit of 4, giving [0, 2) and [2, 3). After one very heavy line a stretch
        // can be empty. The last takes all that is left, lines of weight 0 included.
        const qint64 until = total * k / count;
        while (line < lines && (k == count || done < until)) done += weights[size_t(line++)];
        p.end = line;
        parts.push_back(p);
    }
    const auto run = [&work](Part& p) {
        // An exception leaving a thread's function would end the program.
        try {
            work(p.first, p.end);
        } catch (...) {
            p.failure = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(parts.size());
    for (size_t k = 0; k + 1 < parts.size(); ++k) {
        try {
            threads.emplace_back(run, std::ref(parts[k]));
        } catch (const std::system_error&) {
            run(parts[k]); // no thread to be had: the stretch runs here
        }
    }
    run(parts.back());
    for (std::thread& t : threads) t.join();
    for (const Part& p : parts)
        if (p.failure) std::rethrow_exception(p.failure);
}

void runAll(std::vector<std::function<void()>>& tasks) {
    // Without this, size() - 1 below would wrap around.
    if (tasks.empty()) return;
    std::vector<std::exception_ptr> failures(tasks.size());
    const auto guarded = [&](size_t i) {
        try {
            tasks[i]();
        } catch (...) {
            failures[i] = std::current_exception();
        }
    };
    std::vector<std::thread> threads;
    threads.reserve(tasks.size() - 1);
    for (size_t i = 0; i + 1 < tasks.size(); ++i) {
        try {
            threads.emplace_back(guarded, i);
        } catch (const std::system_error&) {
            guarded(i); // no thread to be had: the task runs here
        }
    }
    guarded(tasks.size() - 1);
    for (std::thread& t : threads) t.join();
    for (const std::exception_ptr& f : failures)
        if (f) std::rethrow_exception(f);
}
