// Playing a recording straight through, as the log-file driver does with a user who
// answers every page end with TER at once: header, layer 2 and the decoder, with a
// call at every page end (each counted SUB). Used by `zeti-tool play` and tests.
#pragma once

#include <cstdint>
#include <string>

#include "transport/transport.h"

namespace zeti {

using PageEndFn = void (*)(void* context, const Decoder& d, uint32_t page_number);

// Opens `path` with the log-file driver of t (which must be set up with the decoder)
// and pumps until the recording is played out. The number of page ends, or -1 when
// the file cannot be read.
int32_t play_recording(Transport& t, const std::string& path, PageEndFn page_end = nullptr,
                       void* context = nullptr);

}  // namespace zeti
