// PNG files: pictures read back as written, and a write that fails leaves whatever was
// at the path before (a full disk, a device node given as output).
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <unistd.h>

#include <filesystem>

#include "display/png_file.h"
#include "support/temp_dir.h"

namespace {

using zeti_test::read_file;
using zeti_test::TempDir;
using zeti_test::write_file;

// 7919 shares no factor with the colour counts used in this file, and 64 * 48 = 3072 pixels exceed
// the largest, 3000, so each value from 0 to colours - 1 really occurs.
zeti::RgbImage test_image(int colours) {
  zeti::RgbImage image;
  image.width = 64;
  image.height = 48;
  image.rgb.resize(size_t{64} * 48 * 3);
  for (int i = 0; i < 64 * 48; ++i) {
    const int c = (i * 7919) % colours;  // scattered, so no row repeats another
    image.rgb[i * 3] = static_cast<uint8_t>(c);
    // The high byte keeps colours past 256 apart: with 257 of them, values 0 and 256 agree in red
    // and blue (0 and 255) and differ only here.
    image.rgb[i * 3 + 1] = static_cast<uint8_t>(c >> 8);
    image.rgb[i * 3 + 2] = static_cast<uint8_t>(255 - c);
  }
  return image;
}

size_t entries(const std::string& dir) {
  size_t n = 0;
  for ([[maybe_unused]] const auto& e : std::filesystem::directory_iterator(dir)) ++n;
  return n;
}

// A full disk, as the file size limit makes it: writes past it fail with EFBIG.
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    // Ignored before the limit is lowered: by default SIGXFSZ ends the process, and only when it
    // is ignored does the write return EFBIG.
    old_signal_ = ::signal(SIGXFSZ, SIG_IGN);
    ::getrlimit(RLIMIT_FSIZE, &old_);
    rlimit lower = old_;
    // Only the soft limit goes down. The hard limit stays, so the destructor can raise the soft
    // one again without privileges.
    lower.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &lower);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    ::signal(SIGXFSZ, old_signal_);
  }

 private:
  rlimit old_{};
  sighandler_t old_signal_;
};

TEST(PngFile, ReadsBackWhatWasWrittenWithFewAndManyColours) {
  TempDir tmp;
  // A PNG palette holds at most 256 entries, so 256 and 257 sit on either side of that border.
  for (int colours : {2, 40, 256, 257, 3000}) {
    SCOPED_TRACE(colours);
    const zeti::RgbImage image = test_image(colours);
    std::string error;
    ASSERT_TRUE(zeti::png_write(tmp.file("p.png"), image, &error)) << error;
    zeti::RgbImage back;
    ASSERT_TRUE(zeti::png_read(tmp.file("p.png"), back, &error)) << error;
    EXPECT_EQ(back.width, image.width);
    EXPECT_EQ(back.height, image.height);
    EXPECT_EQ(back.rgb, image.rgb);
  }
}

TEST(PngFile, AFailedWriteKeepsTheOldFileAndLeavesNoOther) {
  TempDir tmp;
  const std::string path = tmp.file("page.png");
  ASSERT_TRUE(write_file(path, "the old picture"));
  std::string error;
  bool written_old, written_new;
  {
    // The limit holds for the whole process, test output to a file included, so the results are
    // kept in variables and checked after the block has restored it.
    FileSizeLimit full_disk(100);
    written_old = zeti::png_write(path, test_image(3000), &error);
    written_new = zeti::png_write(tmp.file("new.png"), test_image(3000), &error);
  }
  EXPECT_FALSE(written_old);
  EXPECT_FALSE(written_new);
  // The second write comes last, so its path is the one to look for in the message.
  EXPECT_NE(error.find("new.png"), std::string::npos) << error;
  EXPECT_EQ(read_file(path), "the old picture");
  EXPECT_EQ(entries(tmp.path()), 1u);  // no half file, no sibling left behind
}

TEST(PngFile, ADeviceGivenAsOutputIsWrittenIntoAndStays) {
  TempDir tmp;
  const std::string full = tmp.file("full"), null = tmp.file("null");
  // On Linux these numbers are the devices known as /dev/full, where every write fails with
  // ENOSPC, and /dev/null, which swallows everything. Making nodes takes a privilege that ordinary
  // users lack, hence the skip.
  if (::mknod(full.c_str(), S_IFCHR | 0666, makedev(1, 7)) != 0 ||
      ::mknod(null.c_str(), S_IFCHR | 0666, makedev(1, 3)) != 0)
    GTEST_SKIP() << "no device nodes can be made here";
  std::string error;
  EXPECT_FALSE(zeti::png_write(full, test_image(2), &error));
  EXPECT_NE(error.find("full"), std::string::npos) << error;
  EXPECT_TRUE(zeti::png_write(null, test_image(2), &error)) << error;
  struct stat st;
  ASSERT_EQ(::stat(full.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  ASSERT_EQ(::stat(null.c_str(), &st), 0);
  EXPECT_TRUE(S_ISCHR(st.st_mode));
  // Just the two nodes: neither the failed nor the successful write left another file.
  EXPECT_EQ(entries(tmp.path()), 2u);
}

TEST(PngFile, ALinkStaysALinkAndADirectoryIsRefused) {
  TempDir tmp;
  ASSERT_TRUE(write_file(tmp.file("target.png"), "old"));
  // The relative target is resolved from the directory of the link, not from the working
  // directory.
  ASSERT_EQ(::symlink("target.png", tmp.file("link.png").c_str()), 0);
  std::string error;
  ASSERT_TRUE(zeti::png_write(tmp.file("link.png"), test_image(2), &error)) << error;
  struct stat st;
  // lstat looks at the link itself; stat would follow it and report the target.
  ASSERT_EQ(::lstat(tmp.file("link.png").c_str(), &st), 0);
  EXPECT_TRUE(S_ISLNK(st.st_mode));
  zeti::RgbImage back;
  // Reading by the target's own name shows that the write went through the link.
  EXPECT_TRUE(zeti::png_read(tmp.file("target.png"), back, &error)) << error;
  EXPECT_EQ(back.rgb, test_image(2).rgb);

  ASSERT_EQ(::mkdir(tmp.file("dir.png").c_str(), 0755), 0);
  EXPECT_FALSE(zeti::png_write(tmp.file("dir.png"), test_image(2), &error));
  // The message is in German; the word means directory.
  EXPECT_NE(error.find("Verzeichnis"), std::string::npos) << error;
  ASSERT_EQ(::stat(tmp.file("dir.png").c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
}

}  // namespace
