#pragma once

#include "alignment/CodonTally.h"
#include "alignment/ColumnProfile.h"

#include <QByteArray>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

class AlignmentState;

// The counts of a work window's alignment for the usage view, the column
// profile and their exports: made once per parse (and reading frame) on a
// thread of their own, and the numbers derived from them under a reading
// (genetic code and arrangement) kept until the counts or the reading change.
class AlignmentProfile {
public:
    AlignmentProfile() = default;
    ~AlignmentProfile();
    AlignmentProfile(const AlignmentProfile&) = delete;
    AlignmentProfile& operator=(const AlignmentProfile&) = delete;

    // Forgets the counts and gives up a count under way (a new parse, a reset).
    void clear();

    // Starts counting the state's alignment in the frame unless that is
    // counted or being counted already. `onDone` is called on the counting
    // thread once the counts are there and before wait() sees them done
    // (never after clear() or destruction has returned); `beforeCounting`,
    // when given, runs on that thread first.
    void request(const AlignmentState& alignment, int frame, std::function<void()> onDone = {},
                 std::function<void()> beforeCounting = {});

    // Whether there is a count, under way or done.
    bool requested() const { return bool(m_job); }
    bool ready() const;
    // Waits at most `ms` milliseconds for the count; true when it is there.
    bool wait(int ms);
    // How far the count has come, 0 to 1.
    double progress() const;

    // The counts, once ready; nullptr before.
    const CodonTally* tally() const;

    // The numbers under the reading (kept until the counts or the reading change).
    const std::vector<ColumnMeasures>& measures(const CodonReading& reading);
    const std::vector<UsageRow>& usage(const CodonReading& reading);

    // What the profile strip plots: a value per column (and for pairs the
    // second, stacked value) and the largest of them.
    struct Values {
        std::vector<float> values, stacked;
        double largest = 0;
    };
    const Values& values(const CodonReading& reading, ColumnProfile::Measure m);

private:
    struct Job {
        std::vector<QByteArray> lines;
        std::shared_ptr<const void> store;
        int kind = 0;
        int frame = 1;
        int positionCount = 0;
        CodonTally::Control control;
        std::mutex mutex;
        std::condition_variable doneChanged;
        bool done = false;
        std::optional<CodonTally> result;
        std::function<void()> onDone;
        std::function<void()> beforeCounting;
        std::thread thread;
    };
    static void run(Job& job);

    std::unique_ptr<Job> m_job;
    std::optional<CodonReading> m_measuresReading, m_usageReading;
    std::vector<ColumnMeasures> m_measures;
    std::vector<UsageRow> m_usage;
    Values m_values;
    int m_valuesMeasure = -1; // none made since the measures were
};
