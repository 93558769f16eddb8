/*
 * Tests CheckOutputPath and SameTarget against real files in a temporary folder removed after each
 * test. The paths are plain, hard-linked, chained, dangling and looping links, a device, a
 * directory, and paths through a missing folder or a regular file. For each case the way, the path
 * followed and the exact error text are checked.
 */
#include "campaign/cli/output_paths.h"

#include <filesystem>
#include <fstream>
#include <string>

#include <gtest/gtest.h>

#include "campaign/cli/test_folder.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

namespace fs = std::filesystem;

// Where and how each kind of path is written.
TEST(OutputPathTest, EveryKindOfPath) {
  const Folder folder{MakeFolderPath()};
  const std::string f = folder.Path.string();
  std::ofstream(f + "/plain") << "x";
  std::ofstream(f + "/linked") << "x";
  // Two names for one file, so "linked" is written through.
  fs::create_hard_link(f + "/linked", f + "/linked2");
  fs::create_symlink("plain", f + "/to-plain");
  // The link dangles, since "sub/new" is never made; it is reached through "to-to-new", two links
  // deep.
  fs::create_symlink("sub/new", f + "/to-new");
  fs::create_symlink("to-new", f + "/to-to-new");
  // A link to itself, followed until ELOOP.
  fs::create_symlink("loop", f + "/loop");
  fs::create_directory(f + "/sub");
  struct Case {
    std::string Name;
    OutputWay Way;
    std::string Path;   // empty: the name itself
    std::string Error;  // empty: no error
  };
  const Case cases[] = {
      {f + "/plain", OutputWay::Replace, f + "/plain", ""},
      {f + "/new", OutputWay::Replace, f + "/new", ""},
      {f + "/to-plain", OutputWay::Replace, f + "/plain", ""},
      {f + "/to-to-new", OutputWay::Replace, f + "/sub/new", ""},
      {f + "/linked", OutputWay::WriteThrough, "", ""},
      {"/dev/null", OutputWay::WriteThrough, "", ""},
      {f + "/sub", OutputWay::Replace, "", f + "/sub: Is a directory"},
      {f + "/none/x", OutputWay::Replace, "", f + "/none/x: No such file or directory"},
      {f + "/plain/x", OutputWay::Replace, "", f + "/plain/x: Not a directory"},
      {f + "/loop", OutputWay::Replace, "", f + "/loop: Too many levels of symbolic links"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.Name);
    OutputTarget target;
    std::string error;
    const bool ok = CheckOutputPath(c.Name, target, error);
    EXPECT_EQ(error, c.Error);
    EXPECT_EQ(ok, c.Error.empty());
    if (!ok) continue;
    EXPECT_EQ(target.Way, c.Way);
    const std::string path = c.Path.empty() ? c.Name : c.Path;
    // Both sides are made canonical, so the check ignores how the followed path was spelled.
    EXPECT_EQ(fs::weakly_canonical(target.Path), fs::weakly_canonical(path));
  }
}

TEST(OutputPathTest, SameTargetByIdentityOrByResolvedPath) {
  const Folder folder{MakeFolderPath()};
  const std::string f = folder.Path.string();
  std::ofstream(f + "/a") << "x";
  fs::create_symlink("a", f + "/link-a");
  fs::create_directory(f + "/sub");
  const auto target = [](const std::string& name) {
    OutputTarget t;
    std::string error;
    EXPECT_TRUE(CheckOutputPath(name, t, error)) << error;
    return t;
  };
  EXPECT_TRUE(SameTarget(target(f + "/a"), target(f + "/link-a")));
  // Neither file exists, so the resolved paths are compared, and "sub/.." resolves to the folder
  // itself.
  EXPECT_TRUE(SameTarget(target(f + "/new"), target(f + "/sub/../new")));
  EXPECT_FALSE(SameTarget(target(f + "/new"), target(f + "/sub/new")));
  // Only "a" exists, so its identity is known on one side alone and the targets differ.
  EXPECT_FALSE(SameTarget(target(f + "/a"), target(f + "/new")));
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
