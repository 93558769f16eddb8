// Where an output file named on the command line is written, and how: found
// and checked before any work, so that a run that cannot write its outputs
// fails before it starts, and a run never writes over its own inputs.
#ifndef CAMPAIGN_CLI_OUTPUT_PATHS_H_
#define CAMPAIGN_CLI_OUTPUT_PATHS_H_

#include <string>

#include <sys/types.h>

namespace campaign {

enum class OutputWay {
  Replace,       // a regular file, or none yet: a temporary file beside it takes its name
  WriteThrough,  // a device, a FIFO, standard output or error, or a file with more
                 // than one hard link: the complete bytes are written into it
};

// A file's identity on its file system.
struct FileIdentity {
  bool Known = false;  // false when the file does not exist (or cannot be seen)
  dev_t Device = 0;
  ino_t Inode = 0;
};

struct OutputTarget {
  std::string Name;      // as given, for the messages
  std::string Path;      // the file written: Name with its symbolic links followed
  std::string Resolved;  // Path made absolute, its folders' links followed
  OutputWay Way = OutputWay::Replace;
  int StandardFd = -1;    // 1 or 2 when the file is the program's standard output or error
  FileIdentity Identity;  // Known when the file exists
  mode_t Mode = 0;        // of the existing file: its permission bits
  uid_t Owner = 0;
  gid_t Group = 0;
};

// CheckOutputPath: where and how an output file is written.
// Given:    name, the path as given.
// Returned: target; error, empty on success, else "NAME: why".
// Notes:    A symbolic link is followed to the file it names, which need not
//           exist.  A folder, a missing folder, or a folder or file that
//           cannot be written is an error, found here rather than after the
//           work.
bool CheckOutputPath(const std::string& name, OutputTarget& target, std::string& error);

// IdentityOf: the identity of an existing file (links followed), of a
// descriptor.
FileIdentity IdentityOf(const std::string& path);
FileIdentity IdentityOfDescriptor(int fd);

// SameFile: true when both are known and are one file.
bool SameFile(const FileIdentity& a, const FileIdentity& b);

// SameTarget: true when two outputs would write one file: the same existing
// file, or the same resolved path of a file not yet there.
bool SameTarget(const OutputTarget& a, const OutputTarget& b);

}  // namespace campaign

#endif  // CAMPAIGN_CLI_OUTPUT_PATHS_H_
