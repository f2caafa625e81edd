#pragma once

#include "batch/BatchItem.h"

#include <optional>

// The batch output of image documents with its rows worked on side by side.
//
// Each worker works on its rows with a work box of its own, made from the run's box, and writes
// each file beside its target under another name. Everything that depends on the rows before
// (the failure count, files that earlier rows wrote, the settings an earlier row left on the
// box, the stop request) and everything the user sees (messages and error reports, the
// progress, the closing report) is taken, shown and settled on the calling thread in basket
// order: a row's messages are played back, its decisions taken again with the run as it then
// stands, and its file put in place of its target. A row whose work cannot stand as it is (it
// started from other box settings than the row before left, it read a file that a row before
// wrote, it asked the user something, its writer spoke or failed) is done again on the run's
// own box, as the run on one thread would do it; after a write that failed on a worker, the
// rest of the run goes on that way.
namespace pixmoor::BatchInParallel {

// Works on the rows of `run` with `workers` workers; the result as BatchItem::fncRunRows gives
// it, and the run's box left with the settings the rows one after the other would leave.
std::optional<bool> fncRunRows(BatchItem::Run& run, int workers);

}  // namespace pixmoor::BatchInParallel
