/*
 * Tests the atomic output file on real files, each test in its own fresh folder. The checks are
 * that a replaced file changes only when committed and stays as it was after a discard, and that
 * the temporary name carries the process id. They also check that a replaced file keeps its mode,
 * and that a symbolic link and a hard link are written through rather than renamed over. The last
 * checks that a failed write reports the error and leaves no temporary file behind.
 */
#include "campaign/cli/atomic_file.h"

#include <cerrno>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include <gtest/gtest.h>
#include <sys/stat.h>

#include "campaign/cli/test_folder.h"

namespace campaign {

namespace TRANSIT_TEST_FILE {

namespace fs = std::filesystem;

// The file's bytes, read in binary so nothing is translated.
std::string Contents(const fs::path& path) {
  std::ifstream file(path, std::ios::binary);
  std::ostringstream bytes;
  bytes << file.rdbuf();
  return bytes.str();
}

// Counts the folder's entries, temporary files included, to show none is left behind.
std::size_t Entries(const fs::path& folder) {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator(folder), {}));
}

// Opens as the program does: the path is checked and classed by CheckOutputPath before the
// temporary file is made.
bool Open(const fs::path& path, AtomicFile& file, std::string& error) {
  OutputTarget target;
  return CheckOutputPath(path.string(), target, error) && OpenAtomicFile(target, file, error);
}

// Commit runs only if Finish succeeded.
bool Commit(AtomicFile& file, std::string& error) {
  return FinishAtomicFile(file, error) && CommitAtomicFile(file, error);
}

TEST(AtomicFileTest, ReplacesTheFileOnlyWhenCommitted) {
  const Folder folder{MakeFolderPath()};
  const fs::path path = folder.Path / "out.csv";
  std::ofstream(path) << "old";
  AtomicFile file;
  std::string error;
  ASSERT_TRUE(Open(path, file, error)) << error;
  toolkit::Write(file.Stream, "new");
  ASSERT_TRUE(FinishAtomicFile(file, error)) << error;
  // Finished but not committed: the temporary file holds the bytes and the target is untouched.
  EXPECT_EQ(Contents(path), "old");  // not yet
  ASSERT_TRUE(CommitAtomicFile(file, error)) << error;
  EXPECT_EQ(Contents(path), "new");
  // One entry: the temporary file was renamed to out.csv.
  EXPECT_EQ(Entries(folder.Path), 1u);  // no temporary file left

  // The same file object is reused; OpenAtomicFile resets it first.
  ASSERT_TRUE(Open(path, file, error));
  toolkit::Write(file.Stream, "discarded");
  DiscardAtomicFile(file);
  EXPECT_EQ(Contents(path), "new");
  EXPECT_EQ(Entries(folder.Path), 1u);
}

TEST(AtomicFileTest, TemporaryNameSaysWhoseItIs) {
  const Folder folder{MakeFolderPath()};
  AtomicFile file;
  std::string error;
  ASSERT_TRUE(Open(folder.Path / "pairs.csv", file, error)) << error;
  const std::string prefix =
      (folder.Path / ("pairs.csv.transit-campaign-" + std::to_string(getpid()) + ".")).string();
  EXPECT_EQ(file.TemporaryPath.rfind(prefix, 0), 0u) << file.TemporaryPath;
  // The prefix plus the six characters mkostemp put in place of XXXXXX.
  EXPECT_EQ(file.TemporaryPath.size(), prefix.size() + 6);
  EXPECT_TRUE(fs::exists(file.TemporaryPath));
  DiscardAtomicFile(file);
  // Discarding before any write leaves the folder empty: no target was ever made.
  EXPECT_EQ(Entries(folder.Path), 0u);
}

TEST(AtomicFileTest, KeepsTheModeOfTheFileReplaced) {
  const Folder folder{MakeFolderPath()};
  const fs::path path = folder.Path / "private.csv";
  std::ofstream(path) << "old";
  // 0444 too: the rename replaces the folder's entry, so a read-only target is still replaced.
  for (const mode_t mode : {0600, 0640, 0444}) {
    SCOPED_TRACE(mode);
    ASSERT_EQ(chmod(path.c_str(), mode), 0);
    AtomicFile file;
    std::string error;
    ASSERT_TRUE(Open(path, file, error)) << error;
    toolkit::Write(file.Stream, "new");
    ASSERT_TRUE(Commit(file, error)) << error;
    struct stat status;
    ASSERT_EQ(stat(path.c_str(), &status), 0);
    // 07777 keeps the permission bits and drops the file-type bits of st_mode.
    EXPECT_EQ(status.st_mode & 07777, mode);
  }
}

TEST(AtomicFileTest, WritesThroughALinkAndAHardLink) {
  const Folder folder{MakeFolderPath()};
  std::ofstream(folder.Path / "target.csv") << "old";
  fs::create_symlink("target.csv", folder.Path / "link.csv");
  fs::create_hard_link(folder.Path / "target.csv", folder.Path / "hard.csv");
  AtomicFile file;
  std::string error;
  ASSERT_TRUE(Open(folder.Path / "link.csv", file, error)) << error;
  EXPECT_EQ(file.Target.Way, OutputWay::WriteThrough);  // two hard links: not renamed over
  toolkit::Write(file.Stream, "new, and longer");
  ASSERT_TRUE(Commit(file, error)) << error;
  EXPECT_TRUE(fs::is_symlink(folder.Path / "link.csv"));
  EXPECT_EQ(fs::hard_link_count(folder.Path / "target.csv"), 2u);
  // hard.csv names the same file as target.csv, so it shows the new bytes.
  EXPECT_EQ(Contents(folder.Path / "hard.csv"), "new, and longer");
  // Three entries, the target and its two links: the unnamed temporary file leaves no name.
  EXPECT_EQ(Entries(folder.Path), 3u);
}

TEST(AtomicFileTest, ReportsAFailedWrite) {
  const Folder folder{MakeFolderPath()};
  AtomicFile file;
  std::string error;
  ASSERT_TRUE(Open(folder.Path / "x", file, error));
  // FinishAtomicFile reports Stream.Error, so setting it makes the flush fail with ENOSPC's
  // message.
  file.Stream.Error = ENOSPC;  // as if the disc were full
  EXPECT_FALSE(FinishAtomicFile(file, error));
  EXPECT_EQ(error, (folder.Path / "x").string() + ": No space left on device");
  // The failed finish removed the temporary file, and no target was ever made.
  EXPECT_EQ(Entries(folder.Path), 0u);
}

}  // namespace TRANSIT_TEST_FILE

}  // namespace campaign
