/*
 * Runs an index build in shares and connects it to a dialog's timer. Starting either loads a
 * stored index or begins a build, ticking advances it, and index_progress_use combines both and
 * hands the rest to the timer as a step. progress.running tells them apart: while it is false,
 * ticking and stopping do nothing.
 */
#include "ui/index_progress.h"

#include "ui/dialog_helpers.h"

namespace zeti {

bool index_progress_start(DialogHost& host, const ResourceFile& resources, Dbf& db,
                          IndexProgress& progress, unsigned field, bool rebuild, uint32_t now_ms) {
  progress.running = false;
  if (!db) return dbf_use_index(db, field, rebuild);  // reports the missing handle
  index_save(*db.handle);
  index_free(*db.handle);
  // True with progress.running still false means the index is ready and needs no ticks.
  if (!rebuild && index_load(*db.handle, field)) return true;
  if (!index_build_begin(db, progress.build, field)) return false;
  progress.window = dialog_create(host, resources, kIndexProgressTemplate,
                                  [](Dialog&, const DialogEvent&) { return true; });
  if (progress.window) {
    progress.window->set_caption(index_build_caption(db));
    set_item_text(*progress.window, kIndexProgressText, "%s", index_build_text(db, field).c_str());
  }
  progress.next_update = now_ms;
  progress.running = true;
  return true;
}

bool index_progress_tick(DialogHost& host, Dbf& db, IndexProgress& progress, uint32_t now_ms) {
  if (!progress.running) return false;
  progress.last_ms = now_ms;
  // The signed difference survives the wrap of the clock: at 4294967290 with the next update due
  // at 50 it is -56, so not yet due.
  if (progress.window && int32_t(now_ms - progress.next_update) >= 0) {
    set_item_text(*progress.window, kIndexProgressBar, "%s",
                  index_build_percent(progress.build).c_str());
    progress.next_update = now_ms + 200;
  }
  if (index_build_step(db, progress.build, progress.records_per_tick)) return true;
  if (progress.window) host.destroy(progress.window);
  progress.window = nullptr;
  progress.running = false;
  index_build_finish(db, progress.build);
  return false;
}

void index_progress_use(DialogHost& host, const ResourceFile& resources, Dbf& db,
                        IndexProgress& progress, unsigned field, bool rebuild, IndexStep* step,
                        std::function<void()> ready) {
  if (db && step) {
    index_progress_start(host, resources, db, progress, field, rebuild, progress.last_ms);
    // A build within one share ends at once, without waiting for the timer.
    if (progress.running && index_progress_tick(host, db, progress, progress.last_ms)) {
      *step = [&host, &db, &progress, ready = std::move(ready)](uint32_t now_ms) {
        if (index_progress_tick(host, db, progress, now_ms)) return true;
        ready();
        return false;
      };
      return;
    }
  } else if (db) {
    dbf_use_index(db, field, rebuild);
  }
  // This is also reached without an open database or after a failed start, so `ready` must not
  // assume an index.
  ready();
}

void index_progress_stop(DialogHost& host, Dbf& db, IndexProgress& progress, IndexStep* step) {
  if (!progress.running) return;
  if (progress.window) host.destroy(progress.window);
  progress.window = nullptr;
  progress.running = false;
  if (db) index_free(*db.handle);
  if (step) *step = nullptr;
}

void index_progress_release(DialogHost& host, Dbf& db, IndexProgress& progress, IndexStep* step) {
  // The stop comes first because it frees the half-built index through the handle that dbf_close
  // gives up.
  index_progress_stop(host, db, progress, step);
  if (db) dbf_close(db);
}

}  // namespace zeti
