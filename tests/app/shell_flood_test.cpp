// A server that floods the line must not keep the window from its events: the page
// is painted at most once a tick however often the decoder flushes, and one tick
// decodes only its share, leaving the rest queued for the next.
#include <gtest/gtest.h>

#include "app/zeti.h"
#include "support/build_start_options.h"
#include "support/temp_dir.h"
#include "support/test_line_driver.h"

namespace {

// Counts the paints the shell asks for and composes the picture at each, as the
// program's window does.
struct CountingWindow final : zeti::PageWindowPort {
  zeti::Zeti* z = nullptr;
  int paints = 0;
  void invalidate(const zeti::PixelRect&) override {}
  void update_now() override {
    ++paints;
    zeti::zeti_page_image(*z);
  }
  void show_font_size(std::string_view) override {}
};

std::string repeated(const std::string& piece, size_t bytes) {
  std::string s;
  while (s.size() < bytes) s += piece;
  return s;
}

std::string repeats() {
  std::string s = "A";
  for (int i = 0; i < 50; ++i) s += "\x12\x7f";  // RPT: the A 127 times more
  return s;
}

TEST(ShellFlood, RepeatsAndFormatSwitchesArePaintedOnceATickAndDecodedInShares) {
  struct Case {
    const char* name;
    std::string stream;
  };
  const Case cases[] = {
      {"repeats", repeated(repeats(), 1000000)},
      {"format switches", repeated("\x1f\x2d\x41\x1f\x2d\x43", 1000000)},
      {"text", repeated("Weiter mit # ", 1000000)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    zeti_test::TempDir home;
    CountingWindow window;
    zeti::Zeti z;
    window.z = &z;
    z.page_window = &window;
    ASSERT_TRUE(zeti::zeti_start(z, zeti_test::build_start_options(home.path()))) << z.message;
    zeti_test::TestLine line;
    line.read_max = 65535;
    line.to_read = c.stream;
    line_close(z.transport);
    zeti_test::test_line_install(z.transport, line);
    line_open(z.transport);

    for (int tick = 0; tick < 10; ++tick) {
      window.paints = 0;
      zeti::zeti_tick(z);
      EXPECT_LE(window.paints, 1) << "tick " << tick;
      const zeti::Transport& t = z.transport;
      EXPECT_GT(t.fed_this_run, 0u) << "tick " << tick;
      EXPECT_LE(t.fed_this_run, zeti::kFeedBytesPerRun);
      size_t queued = 0;
      for (const auto* q : {&t.received, &t.presentation})
        for (const auto& b : zeti_test::queue_contents(*q)) queued += b.data.size();
      EXPECT_LE(queued, zeti::kReadAheadBytes + line.read_max) << "the rest waits in the line";
      // The last step may overrun the share by a layout with its redraw, and the blink
      // tick may draw a page more.
      EXPECT_LE(z.renderer.work, zeti::kFeedWorkPerRun + zeti::kLayoutWork + 2 * 80 * 24);
    }
    EXPECT_FALSE(line.to_read.empty() && z.transport.presentation.empty())
        << "the stream was decoded in ten ticks: it is no flood";
    zeti::zeti_stop(z);
  }
}

}  // namespace
