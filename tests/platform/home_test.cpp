// The Zeti home and the atomic replacement of the program's files.
#include "platform/home.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <string>

#include "platform/atomic_file.h"
#include "support/temp_dir.h"

namespace {

// The rows run in order of precedence, each emptying the sources that won before it. An explicit
// directory and ZETI_HOME are used as they are, while XDG_DATA_HOME gets "/zeti" and HOME gets
// "/.local/share/zeti" appended. Trailing slashes go first: "/z//" gives "/z", and "/home/u/"
// gives no double slash in the middle.
TEST(Home, Resolve) {
  const struct {
    const char* what;
    const char* explicit_dir;
    // The three values stand for ZETI_HOME, XDG_DATA_HOME and HOME, in that order; null and ""
    // both count as not set.
    zeti::HomeEnvironment env;
    const char* dir;  // null: none
  } cases[] = {
      {"--home first", "/opt/z/", {"/z", "/x", "/home/u"}, "/opt/z"},
      {"then ZETI_HOME", "", {"/z//", "/x", "/home/u"}, "/z"},
      {"then XDG_DATA_HOME", "", {"", "/x/share", "/home/u"}, "/x/share/zeti"},
      {"a relative XDG_DATA_HOME is ignored",
       "",
       {nullptr, "rel", "/home/u"},
       "/home/u/.local/share/zeti"},
      {"then HOME", "", {nullptr, nullptr, "/home/u/"}, "/home/u/.local/share/zeti"},
      {"nothing", "", {nullptr, "", ""}, nullptr},
  };
  for (const auto& c : cases) {
    std::optional<zeti::ZetiHome> home = zeti::home_resolve(c.explicit_dir, c.env);
    if (!c.dir) {
      EXPECT_FALSE(home) << c.what;
    } else {
      // This has to be fatal, because the next line dereferences the optional.
      ASSERT_TRUE(home) << c.what;
      EXPECT_EQ(home->dir, c.dir) << c.what;
    }
  }
}

TEST(Home, CommandLineOption) {
  char prog[] = "zeti", home[] = "--home", dir[] = "/a", eq[] = "--home=/b", demo[] = "--demo";
  char* both[] = {prog, home, dir, demo};
  EXPECT_EQ(zeti::home_option(4, both), "/a");
  char* joined[] = {prog, eq};
  EXPECT_EQ(zeti::home_option(2, joined), "/b");
  char* none[] = {prog, demo};
  EXPECT_EQ(zeti::home_option(2, none), "");
  // An empty result alone can't tell a line without the option from one that ends in a bare
  // "--home"; the flag reports the second.
  bool missing = false;
  char* last[] = {prog, home};
  EXPECT_EQ(zeti::home_option(2, last, &missing), "");
  EXPECT_TRUE(missing);
}

TEST(Home, CreatedOnFirstUse) {
  zeti_test::TempDir tmp;
  // None of the three levels exists yet, so the parents have to be created along with the home
  // itself.
  zeti::ZetiHome home{tmp.file("a/b/zeti")};
  ASSERT_TRUE(zeti::home_ensure(home));
  struct stat st;
  ASSERT_EQ(::stat(home.dir.c_str(), &st), 0);
  EXPECT_TRUE(S_ISDIR(st.st_mode));
  EXPECT_EQ(st.st_mode & 0777, 0700u);
  EXPECT_TRUE(zeti::home_ensure(home));  // already there

  // A plain file blocks the path in two ways, as the home itself and as a parent of it; both must
  // be reported as failure, like the empty path.
  zeti_test::write_file(tmp.file("file"), "x");
  EXPECT_FALSE(zeti::home_ensure(zeti::ZetiHome{tmp.file("file")}));
  EXPECT_FALSE(zeti::home_ensure(zeti::ZetiHome{tmp.file("file/sub")}));
  EXPECT_FALSE(zeti::home_ensure(zeti::ZetiHome{""}));
}

TEST(AtomicFile, ReplacesWholeWithTheGivenMode) {
  zeti_test::TempDir tmp;
  std::string path = tmp.file("KURZWAHL.MAK");
  // The length is given because a string built from the literal alone would end at the NUL after
  // "a".
  ASSERT_TRUE(zeti::file_replace_atomically(path, std::string("a\0b", 3)));
  EXPECT_EQ(zeti_test::read_file(path), std::string("a\0b", 3));
  // Empty content is valid and must replace the three bytes written before, not leave them
  // standing.
  ASSERT_TRUE(zeti::file_replace_atomically(path, ""));
  EXPECT_EQ(zeti_test::read_file(path), "");
  struct stat st;
  ASSERT_EQ(::stat(path.c_str(), &st), 0);
  // No mode was passed for this path, so this is the default: access for the owner alone.
  EXPECT_EQ(st.st_mode & 0777, 0600u);
  ASSERT_TRUE(zeti::file_replace_atomically(tmp.file("other"), "x", 0644));
  ASSERT_EQ(::stat(tmp.file("other").c_str(), &st), 0);
  EXPECT_EQ(st.st_mode & 0777, 0644u);
}

}  // namespace
