/*
 * Checks and manages the optional --csv and --svg outputs, each written through an AtomicFile.
 * CheckOutputFiles resolves each target and refuses one that is the observations input, the setup
 * file or the other output. OpenOutputFiles then opens them, and CommitOutputFiles finishes and
 * commits them, discarding both outputs on any failure. The expected order is check, then open,
 * then commit or discard.
 */
#include "campaign/output_files.h"

#include <array>
#include <string_view>

#include <unistd.h>

namespace {

// An input the outputs may not write over, and how messages name it.
struct InputFile {
  FileIdentity Identity;
  std::string_view What;
};

std::array<InputFile, 2> InputFiles(const CommandLine& options) {
  // Standard input has no path to resolve, so its identity is taken from the descriptor.
  const FileIdentity observations = options.Observations == StandardInputName
                                        ? IdentityOfDescriptor(STDIN_FILENO)
                                        : IdentityOf(options.Observations);
  const FileIdentity setup =
      options.SetupFile.empty() ? FileIdentity{} : IdentityOf(options.SetupFile);
  return {{{observations, "the observations"}, {setup, "the setup file"}}};
}

bool CheckOutput(const std::string& name, std::string_view option,
                 const std::array<InputFile, 2>& inputs, AtomicFile& file, std::string& error) {
  // CheckOutputPath fills file.Target, whose identity and way the later steps use.
  if (!CheckOutputPath(name, file.Target, error)) return false;
  for (const InputFile& input : inputs) {
    if (SameFile(file.Target.Identity, input.Identity)) {
      error = name + ": " + std::string(option) + " would write over " + std::string(input.What);
      return false;
    }
  }
  return true;
}

}  // namespace

bool CheckOutputFiles(const CommandLine& options, OutputFiles& files, std::string& error) {
  files = {};
  const std::array<InputFile, 2> inputs = InputFiles(options);
  files.HasCsv = !options.CsvFile.empty();
  files.HasSvg = !options.SvgFile.empty();
  if (files.HasCsv && !CheckOutput(options.CsvFile, "--csv", inputs, files.Csv, error)) {
    return false;
  }
  if (files.HasSvg && !CheckOutput(options.SvgFile, "--svg", inputs, files.Svg, error)) {
    return false;
  }
  // Catches --csv and --svg naming one target, which the input checks alone would miss.
  if (files.HasCsv && files.HasSvg && SameTarget(files.Csv.Target, files.Svg.Target)) {
    error = options.SvgFile + ": --svg would write over the output of --csv";
    return false;
  }
  return true;
}

bool OpenOutputFiles(OutputFiles& files, std::string& error) {
  if (files.HasCsv && !OpenAtomicFile(files.Csv.Target, files.Csv, error)) return false;
  if (files.HasSvg && !OpenAtomicFile(files.Svg.Target, files.Svg, error)) {
    // Discards the opened CSV so a failed SVG open leaves neither output.
    if (files.HasCsv) DiscardAtomicFile(files.Csv);
    return false;
  }
  return true;
}

bool CommitOutputFiles(OutputFiles& files, std::string& error) {
  // A null entry stands for an output not asked for.
  AtomicFile* const all[] = {files.HasCsv ? &files.Csv : nullptr,
                             files.HasSvg ? &files.Svg : nullptr};
  for (AtomicFile* file : all) {
    // Every file is finished before any is committed, so a failed finish leaves every target
    // untouched.
    if (file != nullptr && !FinishAtomicFile(*file, error)) {
      DiscardOutputFiles(files);
      return false;
    }
  }
  // The files written through first: a rename cannot fail for want of space.
  for (OutputWay way : {OutputWay::WriteThrough, OutputWay::Replace}) {
    for (AtomicFile* file : all) {
      // Each pass commits only the files of its way, so write-through files come before replaced
      // ones.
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
  if (files.HasCsv) DiscardAtomicFile(files.Csv);
  if (files.HasSvg) DiscardAtomicFile(files.Svg);
}
