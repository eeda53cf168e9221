// The small window "Kleine Pause" (109) while an index is built from the records:
// the build runs a share of records per timer tick, so the program goes on painting
// and answering between the shares; the bar (10902) shows the percentage, updated
// every 200 ms of the program's clock.
#pragma once

#include <cstdint>
#include <functional>

#include "db/dbf_index.h"
#include "download/resource_file.h"
#include "platform/dialog_host.h"

namespace zeti {

constexpr int kIndexProgressTemplate = 109;
constexpr int kIndexProgressText = 10901;
constexpr int kIndexProgressBar = 10902;

struct IndexProgress {
  IndexBuild build;
  Dialog* window = nullptr;
  uint32_t next_update = 0;
  bool running = false;
  uint32_t records_per_tick = 5000;
  uint32_t last_ms = 0;  // the clock of the last step given by the timer
};

// The timer's step of a build a dialog started: true while it goes on.
using IndexStep = std::function<bool(uint32_t now_ms)>;

// What dbf_use_index does, with the build as a state: the present index saved and
// released; the field's index file loaded unless `rebuild`; else the build begins
// and the window opens, and the caller ticks it until it ends. False when the
// handle failed.
bool index_progress_start(DialogHost& host, const ResourceFile& resources, Dbf& db,
                          IndexProgress& progress, unsigned field, bool rebuild, uint32_t now_ms);
// One share of the build; at its end the window goes and the index is saved. True
// while the build goes on. The handle must not be used otherwise meanwhile.
bool index_progress_tick(DialogHost& host, Dbf& db, IndexProgress& progress, uint32_t now_ms);

// For a dialog: the field's index taken into use, and `ready` called once it is
// there. A build longer than one share runs in the timer's steps: `step` is set and
// the caller's timer calls it until it answers false, the window open meanwhile
// (`progress.running`: the dialog leaves the handle alone). Without `step` the
// build runs at once. `ready` must stay valid while the build runs.
void index_progress_use(DialogHost& host, const ResourceFile& resources, Dbf& db,
                        IndexProgress& progress, unsigned field, bool rebuild, IndexStep* step,
                        std::function<void()> ready);
// A build left unfinished when its dialog goes: the window closed, the half index
// dropped, the step cleared.
void index_progress_stop(DialogHost& host, Dbf& db, IndexProgress& progress, IndexStep* step);
// A database dialog lets its file go (at Destroy, and once more after its run for a
// host that never sent Destroy): an unfinished build stopped, the file closed.
void index_progress_release(DialogHost& host, Dbf& db, IndexProgress& progress, IndexStep* step);

}  // namespace zeti
