/*
 * Counts an alignment's codons on a background thread and derives column measures, usage rows and
 * plot values from the finished count. request() copies what the count needs into a Job, run()
 * stores the result under the job's mutex, and ready(), wait() and tally() read it under the same
 * mutex. values() builds on measures(), which builds on tally(), and each step keeps its last
 * answer. Those kept answers have no lock, so their callers must stay on one thread.
 */
#include "alignment/AlignmentProfile.h"

#include "alignment/AlignmentState.h"

#include <algorithm>
#include <chrono>
#include <system_error>

AlignmentProfile::~AlignmentProfile() {
    clear();
}

void AlignmentProfile::clear() {
    if (m_job) {
        // The order matters: cancel lets the count stop early, and the join must end before the
        // reset because run() works on this Job through a plain reference. A job counted without a
        // thread is not joinable.
        m_job->control.cancel.store(true);
        if (m_job->thread.joinable()) m_job->thread.join();
        m_job.reset();
    }
    m_measuresReading.reset();
    m_usageReading.reset();
    m_measures.clear();
    m_usage.clear();
    m_valuesMeasure = -1;
}

void AlignmentProfile::run(Job& job) {
    if (job.beforeCounting) job.beforeCounting();
    CodonTally t =
        CodonTally::count(job.lines, job.kind, job.frame, job.positionCount, &job.control);
    bool counted = false;
    {
        const std::lock_guard<std::mutex> lock(job.mutex);
        // A cancelled count leaves no result, but done is still set below so that a waiter wakes
        // up.
        counted = !t.cancelled();
        if (counted) job.result = std::move(t);
    }
    // The call comes before the count is done for wait(): whoever waited
    // for it finds the call made.
    if (counted && job.onDone && !job.control.cancel.load()) job.onDone();
    {
        const std::lock_guard<std::mutex> lock(job.mutex);
        job.done = true;
    }
    job.doneChanged.notify_all();
}

void AlignmentProfile::request(const AlignmentState& alignment, int frame,
                               std::function<void()> onDone, std::function<void()> beforeCounting) {
    const int kind = alignment.alignmentKind();
    // Only the kind and frame are compared, not the letters, so a new parse needs clear() first.
    // Going from frame 1 to 2 recounts kind 1, while kind 2 keeps its count.
    if (m_job && m_job->kind == kind && (kind == 2 || m_job->frame == frame)) return;
    clear();
    auto job = std::make_unique<Job>();
    job->lines = alignment.lineSequences().toVector(); // refer to the letters, which the store keeps
    job->store = alignment.sequenceStore();
    job->kind = kind;
    job->frame = frame;
    job->positionCount = alignment.positionCount();
    job->onDone = std::move(onDone);
    job->beforeCounting = std::move(beforeCounting);
    Job* j = job.get();
    try {
        job->thread = std::thread([j] { run(*j); });
    } catch (const std::system_error&) {
        // request() then returns only after the count has ended.
        run(*j); // no thread to be had: count here
    }
    m_job = std::move(job);
}

bool AlignmentProfile::ready() const {
    if (!m_job) return false;
    const std::lock_guard<std::mutex> lock(m_job->mutex);
    return m_job->result.has_value();
}

bool AlignmentProfile::wait(int ms) {
    if (!m_job) return false;
    std::unique_lock<std::mutex> lock(m_job->mutex);
    m_job->doneChanged.wait_for(lock, std::chrono::milliseconds(ms),
                                [this] { return m_job->done; });
    // After a timeout this can still be true: the result is stored before onDone runs, and done is
    // set after it.
    return m_job->result.has_value();
}

double AlignmentProfile::progress() const {
    if (!m_job) return 0;
    if (ready()) return 1;
    const qint64 total = m_job->control.total.load();
    // The total is 0 until the count has set it, which must not become a division by zero.
    return total > 0 ? double(m_job->control.done.load()) / double(total) : 0;
}

const CodonTally* AlignmentProfile::tally() const {
    if (!m_job) return nullptr;
    const std::lock_guard<std::mutex> lock(m_job->mutex);
    // Once there, the result is never written again.
    return m_job->result ? &*m_job->result : nullptr;
}

const std::vector<ColumnMeasures>& AlignmentProfile::measures(const CodonReading& reading) {
    const CodonTally* t = tally();
    if (!t) {
        m_measures.clear();
        m_measuresReading.reset();
    } else if (m_measuresReading != reading) {
        m_measures = ColumnProfile::measureAll(*t, reading);
        m_measuresReading = reading;
        // New measures can have the same number of columns as the old, so the size check in
        // values() would not notice the change.
        m_valuesMeasure = -1;
    }
    return m_measures;
}

const std::vector<UsageRow>& AlignmentProfile::usage(const CodonReading& reading) {
    const CodonTally* t = tally();
    if (!t) {
        m_usage.clear();
        m_usageReading.reset();
    } else if (m_usageReading != reading) {
        m_usage = CodonUsage::rows(*t, reading);
        m_usageReading = reading;
    }
    return m_usage;
}

const AlignmentProfile::Values& AlignmentProfile::values(const CodonReading& reading,
                                                         ColumnProfile::Measure m) {
    const std::vector<ColumnMeasures>& all = measures(reading);
    if (m_valuesMeasure == int(m) && m_values.values.size() == all.size()) return m_values;
    m_values = Values();
    m_values.values.reserve(all.size());
    if (m == ColumnProfile::Measure::Pairs) m_values.stacked.reserve(all.size());
    for (const ColumnMeasures& c : all) {
        double other = 0;
        const double v = ColumnProfile::value(c, m, &other);
        m_values.values.push_back(float(v));
        if (m == ColumnProfile::Measure::Pairs) m_values.stacked.push_back(float(other));
        // Stacked values reach their sum: 0.5 with 0.25 on top needs a scale up to 0.75.
        m_values.largest = std::max(m_values.largest, v + other);
    }
    m_valuesMeasure = int(m);
    return m_values;
}
