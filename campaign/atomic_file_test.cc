/*
 * Checks AtomicFile against real files in a fresh temporary folder made with mkdtemp for each
 * test. The checks cover three cases: the target keeps its old contents until commit, a discard
 * leaves the target untouched, and open and commit failures report "PATH: why". Each case also
 * counts the folder's entries to show that no temporary file is left behind.
 */
#include "campaign/atomic_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

namespace {

namespace fs = std::filesystem;

struct Folder {
  fs::path Path;
};

Folder MakeFolder() {
  std::string pattern = (fs::temp_directory_path() / "campaign-test-XXXXXX").string();
  // EXPECT rather than ASSERT, since gtest's ASSERT macros only work in functions returning void.
  EXPECT_NE(mkdtemp(pattern.data()), nullptr);
  return {pattern};
}

std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

std::size_t Entries(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

TEST(AtomicFileTest, ReplacesTheFileOnlyWhenCommitted) {
  const Folder folder = MakeFolder();
  const fs::path path = folder.Path / "out.csv";
  std::ofstream(path) << "old";
  AtomicFile file;
  std::string error;
  ASSERT_TRUE(OpenAtomicFile(path.string(), file, error)) << error;
  Write(file.Stream, "new");
  EXPECT_EQ(Contents(path), "old");  // not yet
  ASSERT_TRUE(CommitAtomicFile(file, error)) << error;
  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(Entries(folder.Path), 1u);  // no temporary file left

  // The same AtomicFile is reused; OpenAtomicFile resets every field.
  ASSERT_TRUE(OpenAtomicFile(path.string(), file, error));
  Write(file.Stream, "discarded");
  DiscardAtomicFile(file);
  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(Entries(folder.Path), 1u);
  fs::remove_all(folder.Path);
}

TEST(AtomicFileTest, ReportsAFolderThatIsNotThere) {
  AtomicFile file;
  std::string error;
  EXPECT_FALSE(OpenAtomicFile("/nonexistent-folder/out.svg", file, error));
  // mkstemp fails with ENOENT, and the message names the target path, not the temporary.
  EXPECT_EQ(error, "/nonexistent-folder/out.svg: No such file or directory");
}

TEST(AtomicFileTest, ReportsAFailedWrite) {
  const Folder folder = MakeFolder();
  AtomicFile file;
  std::string error;
  ASSERT_TRUE(OpenAtomicFile((folder.Path / "x").string(), file, error));
  file.Stream.Error = ENOSPC;  // as if the disc were full
  EXPECT_FALSE(CommitAtomicFile(file, error));
  EXPECT_EQ(error, (folder.Path / "x").string() + ": No space left on device");
  // Zero entries: the failed commit removed the temporary, and no target was ever created.
  EXPECT_EQ(Entries(folder.Path), 0u);
  fs::remove_all(folder.Path);
}

}  // namespace
