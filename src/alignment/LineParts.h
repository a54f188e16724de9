#pragma once

#include <QtGlobal>
#include <functional>
#include <vector>

// Runs `work` over the lines [0, weights.size()) cut into stretches of about
// equal weight (their letters): a large job a few stretches at once, each on
// a thread of its own, a small one on the calling thread. Once all have
// ended it raises the failure of the first stretch that failed, so the
// failure raised is that of the first line, in line order, that failed
// (each stretch goes through its lines in order and stops at a failure).
void runInParts(const std::vector<qsizetype>& weights,
                const std::function<void(int first, int end)>& work);

// Runs the tasks at once, the last on the calling thread and each other on
// a thread of its own (or on the calling thread when no thread is to be
// had); once all have ended it raises the failure of the first task, in
// their order, that failed.
void runAll(std::vector<std::function<void()>>& tasks);
