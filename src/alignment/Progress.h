#pragma once

#include <QtGlobal>
#include <functional>

// Asked now and then during long work with how far it is (done of total, in
// any unit); answering false cancels the work.
using ProgressStep = std::function<bool(qint64 done, qint64 total)>;
