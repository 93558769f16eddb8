// A fresh empty folder for a unit test of the campaign's files, removed with
// everything in it when the test ends.
#ifndef CAMPAIGN_CLI_TEST_FOLDER_H_
#define CAMPAIGN_CLI_TEST_FOLDER_H_

#include <filesystem>
#include <string>

#include <gtest/gtest.h>
#include <stdlib.h>

namespace campaign {

struct Folder {
  std::filesystem::path Path;
  ~Folder() { std::filesystem::remove_all(Path); }
};

inline std::string MakeFolderPath() {
  std::string pattern = (std::filesystem::temp_directory_path() / "campaign-test-XXXXXX").string();
  EXPECT_NE(mkdtemp(pattern.data()), nullptr);
  return pattern;
}

}  // namespace campaign

#endif  // CAMPAIGN_CLI_TEST_FOLDER_H_
