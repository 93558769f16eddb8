/*
 * Checks, opens, commits and discards a run's five output files as one set. CheckOutputFiles fills
 * each AtomicFile's target and sets its Has flag. It refuses an output that is the same file as an
 * input or as an earlier output. The Has flags are the state the other calls share: Asked reads
 * them, so OpenOutputFiles, CommitOutputFiles and DiscardOutputFiles act only on the outputs
 * named, and they must follow CheckOutputFiles. Commit finishes every file before it commits any.
 */
#include "campaign/cli/output_files.h"

#include <array>
#include <string_view>

#include <unistd.h>

namespace campaign {

namespace {

// An input the outputs may not write over, and how messages name it.
struct InputFile {
  // Unknown (Known false) when the file is absent, and SameFile never matches an unknown identity.
  FileIdentity Identity;
  std::string_view What;
};

std::array<InputFile, 2> InputFiles(const CommandLine& options) {
  // For "-" the descriptor is compared, so a file redirected into standard input also counts as an
  // input.
  const FileIdentity observations = options.Observations == toolkit::StandardInputName
                                        ? IdentityOfDescriptor(STDIN_FILENO)
                                        : IdentityOf(options.Observations);
  // With no setup file the identity is unknown, so no output is refused against it.
  const FileIdentity setup =
      options.SetupFile.empty() ? FileIdentity{} : IdentityOf(options.SetupFile);
  return {{{observations, "the observations"}, {setup, "the setup file"}}};
}

// Each output: its option, its name, and where the files keep it, in the
// order they are checked.
struct Output {
  std::string_view Option;
  // These point into the caller's options and files: writing through Has sets the caller's flag,
  // so the array must not outlive either.
  const std::string* Name;
  AtomicFile* File;
  bool* Has;
};

// This order is the order of the check and of Asked, and it fixes the messages: a clash names the
// later option, e.g. --svg given the --csv path writes over the output of --csv.
std::array<Output, 5> Outputs(const CommandLine& options, OutputFiles& files) {
  return {
      {{"--csv", &options.CsvFile, &files.Csv, &files.HasCsv},
       {"--svg", &options.SvgFile, &files.Svg, &files.HasSvg},
       {"--residuals", &options.ResidualsFile, &files.Residuals, &files.HasResiduals},
       {"--json", &options.JsonFile, &files.Json, &files.HasJson},
       {"--residual-svg", &options.ResidualSvgFile, &files.ResidualSvg, &files.HasResidualSvg}}};
}

bool CheckOutput(const std::string& name, std::string_view option,
                 const std::array<InputFile, 2>& inputs, AtomicFile& file, std::string& error) {
  // The path itself is checked first; a target not yet there has no identity and passes the input
  // loop.
  if (!CheckOutputPath(name, file.Target, error)) return false;
  for (const InputFile& input : inputs) {
    if (SameFile(file.Target.Identity, input.Identity)) {
      error = name + ": " + std::string(option) + " would write over " + std::string(input.What);
      return false;
    }
  }
  return true;
}

// The files asked for, in the order of Outputs.
std::array<AtomicFile*, 5> Asked(OutputFiles& files) {
  return {files.HasCsv ? &files.Csv : nullptr, files.HasSvg ? &files.Svg : nullptr,
          files.HasResiduals ? &files.Residuals : nullptr, files.HasJson ? &files.Json : nullptr,
          files.HasResidualSvg ? &files.ResidualSvg : nullptr};
}

}  // namespace

bool CheckOutputFiles(const CommandLine& options, OutputFiles& files, std::string& error) {
  // Every flag and target is reset, so files used before start from nothing.
  files = {};
  const std::array<InputFile, 2> inputs = InputFiles(options);
  const std::array<Output, 5> outputs = Outputs(options, files);
  for (std::size_t i = 0; i < outputs.size(); ++i) {
    const Output& output = outputs[i];
    *output.Has = !output.Name->empty();
    if (!*output.Has) continue;
    if (!CheckOutput(*output.Name, output.Option, inputs, *output.File, error)) return false;
    // Each output is compared with the earlier ones only, so a clash is reported once.
    for (std::size_t j = 0; j < i; ++j) {
      // SameTarget compares identities when either file exists, else the resolved paths.
      if (*outputs[j].Has && SameTarget(outputs[j].File->Target, output.File->Target)) {
        error = *output.Name + ": " + std::string(output.Option) +
                " would write over the output of " + std::string(outputs[j].Option);
        return false;
      }
    }
  }
  return true;
}

bool OpenOutputFiles(OutputFiles& files, std::string& error) {
  const std::array<AtomicFile*, 5> asked = Asked(files);
  for (std::size_t i = 0; i < asked.size(); ++i) {
    // Entries not asked for are skipped; on a failure each file opened before it is discarded
    // before returning.
    if (asked[i] == nullptr || OpenAtomicFile(asked[i]->Target, *asked[i], error)) continue;
    for (std::size_t j = 0; j < i; ++j) {
      if (asked[j] != nullptr) DiscardAtomicFile(*asked[j]);
    }
    return false;
  }
  return true;
}

bool CommitOutputFiles(OutputFiles& files, std::string& error) {
  const std::array<AtomicFile*, 5> all = Asked(files);
  for (AtomicFile* file : all) {
    // Every file is finished before any is committed, so a failure here leaves every target as it
    // was.
    if (file != nullptr && !FinishAtomicFile(*file, error)) {
      DiscardOutputFiles(files);
      return false;
    }
  }
  // The files written through first: a rename cannot fail for want of space.
  for (OutputWay way : {OutputWay::WriteThrough, OutputWay::Replace}) {
    for (AtomicFile* file : all) {
      // Two passes over one list: write-through targets in the first, replacements in the second.
      if (file == nullptr || file->Target.Way != way) continue;
      if (!CommitAtomicFile(*file, error)) {
        DiscardOutputFiles(files);
        return false;
      }
    }
  }
  return true;
}

void DiscardOutputFiles(OutputFiles& files) {
  // DiscardAtomicFile is called on every file asked for.
  for (AtomicFile* file : Asked(files)) {
    if (file != nullptr) DiscardAtomicFile(*file);
  }
}

}  // namespace campaign
